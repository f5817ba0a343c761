#include "platform/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace liftload {

namespace {

// Writes into a buffer sized up front; appending to a growing vector trips a false
// -Wstringop-overflow in GCC 12 at -O3.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}

  void Text(std::string_view text) {
    for (char c : text) {
      out_[at_++] = static_cast<uint8_t>(c);
    }
  }

  void LittleEndian(uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      out_[at_++] = static_cast<uint8_t>((value >> (8 * i)) & 0xFFu);
    }
  }

 private:
  std::vector<uint8_t>& out_;
  size_t at_ = 0;
};

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {}

std::vector<uint8_t> AudioClip::EncodeWav() const {
  constexpr uint32_t CHANNELS = 1;
  constexpr uint32_t BYTES_PER_SAMPLE = 2;
  const auto dataBytes = static_cast<uint32_t>(samples_.size() * BYTES_PER_SAMPLE);
  std::vector<uint8_t> wav(44 + static_cast<size_t>(dataBytes));
  ByteWriter out(wav);
  out.Text("RIFF");
  out.LittleEndian(36 + dataBytes, 4);
  out.Text("WAVE");
  out.Text("fmt ");
  out.LittleEndian(16, 4);  // size of the format chunk
  out.LittleEndian(1, 2);   // integer PCM
  out.LittleEndian(CHANNELS, 2);
  out.LittleEndian(SAMPLE_RATE, 4);
  out.LittleEndian(SAMPLE_RATE * CHANNELS * BYTES_PER_SAMPLE, 4);
  out.LittleEndian(CHANNELS * BYTES_PER_SAMPLE, 2);
  out.LittleEndian(8 * BYTES_PER_SAMPLE, 2);
  out.Text("data");
  out.LittleEndian(dataBytes, 4);
  for (float sample : samples_) {
    const float clamped = std::clamp(sample, -1.0f, 1.0f);
    const auto pcm = static_cast<int16_t>(std::lround(clamped * 32767.0f));
    out.LittleEndian(static_cast<uint16_t>(pcm), 2);
  }
  return wav;
}

}  // namespace liftload
