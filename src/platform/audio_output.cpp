#include "platform/audio_output.h"

namespace liftload {

namespace {

// Used where no sound device exists (a machine without audio, a test that does not listen).
class SilentAudioOutput : public AudioOutput {
 public:
  void Play(const std::string&, std::shared_ptr<const AudioClip>, float, bool, bool) override {}
  void PlayOneShot(const std::string&, std::shared_ptr<const AudioClip>, float, bool) override {}
  void Stop(const std::string&) override {}
  void SetVolume(const std::string&, float) override {}
  void SetMute(const std::string&, bool) override {}
  bool IsPlaying(const std::string&) const override { return false; }
};

std::shared_ptr<AudioOutput>& Current() {
  static std::shared_ptr<AudioOutput> output = std::make_shared<SilentAudioOutput>();
  return output;
}

}  // namespace

void AudioOutput::Set(std::shared_ptr<AudioOutput> output) {
  Current() = output ? std::move(output) : std::make_shared<SilentAudioOutput>();
}

AudioOutput& AudioOutput::Get() {
  return *Current();
}

}  // namespace liftload
