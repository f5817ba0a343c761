/*
 * Fills a clip's 16-bit samples at most once, behind one once_flag. The float constructor spends
 * the flag itself; the other two store a renderer that the first Samples() call runs. The release
 * store to rendered_ follows the write of samples_, so a thread that sees true also sees the
 * samples.
 */
#include "platform/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace liftload {

namespace {

constexpr float PCM_FULL_SCALE = 32767.0f;

std::vector<int16_t> ToPcm(const std::vector<float>& samples) {
  std::vector<int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(),
                 [](float sample) { return AudioClip::ToPcm(sample); });
  return pcm;
}

}  // namespace

AudioClip::AudioClip(std::string name, const std::vector<float>& samples)
    : name_(std::move(name)), sampleCount_(static_cast<int>(samples.size())) {
  // The qualified name is needed: inside the class, the member ToPcm hides the vector version.
  std::call_once(once_, [&] { samples_ = ::liftload::ToPcm(samples); });
  rendered_.store(true, std::memory_order_release);
}

AudioClip::AudioClip(std::string name, int sampleCount, Renderer renderer)
    : name_(std::move(name)), sampleCount_(sampleCount), renderer_(std::move(renderer)) {}

AudioClip::AudioClip(std::string name, int sampleCount, StreamOpener opener, Streamed)
    : name_(std::move(name)), sampleCount_(sampleCount), opener_(std::move(opener)) {
  // Capturing this holds because a clip can be neither copied nor moved.
  renderer_ = [this] {
    std::vector<float> whole(static_cast<std::size_t>(sampleCount_));
    OpenStream()->Render(whole.data(), sampleCount_);
    return ::liftload::ToPcm(whole);
  };
}

std::unique_ptr<AudioStream> AudioClip::OpenStream() const {
  return opener_ ? opener_() : nullptr;
}

const std::vector<int16_t>& AudioClip::Samples() const {
  std::call_once(once_, [this] {
    samples_ = renderer_ ? renderer_() : std::vector<int16_t>();
    // Whatever the renderer made, the clip keeps the length it announced.
    samples_.resize(static_cast<std::size_t>(sampleCount_), 0);
    // The spent flag rules out a second run, so whatever the renderer captured can be freed.
    renderer_ = nullptr;
    rendered_.store(true, std::memory_order_release);
  });
  return samples_;
}

float AudioClip::SampleAt(int index) const {
  // A negative index wraps to a huge one, so at() throws for it as it does past the end.
  return static_cast<float>(Samples().at(static_cast<std::size_t>(index))) / PCM_FULL_SCALE;
}

int16_t AudioClip::ToPcm(float sample) {
  // 1.0 gives 32767 and -1.0 gives -32767; 0.5 gives 16383.5, rounded to 16384.
  return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * PCM_FULL_SCALE));
}

}  // namespace liftload
