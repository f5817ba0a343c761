#include "platform/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace liftload {

namespace {

void PutBytes(std::vector<uint8_t>& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<uint8_t>((value >> (8 * i)) & 0xFFu));
  }
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {}

std::vector<uint8_t> AudioClip::EncodeWav() const {
  constexpr uint32_t CHANNELS = 1;
  constexpr uint32_t BYTES_PER_SAMPLE = 2;
  const auto dataBytes = static_cast<uint32_t>(samples_.size() * BYTES_PER_SAMPLE);
  std::vector<uint8_t> wav;
  wav.reserve(44 + dataBytes);
  PutBytes(wav, "RIFF");
  PutLittleEndian(wav, 36 + dataBytes, 4);
  PutBytes(wav, "WAVE");
  PutBytes(wav, "fmt ");
  PutLittleEndian(wav, 16, 4);  // size of the format chunk
  PutLittleEndian(wav, 1, 2);   // integer PCM
  PutLittleEndian(wav, CHANNELS, 2);
  PutLittleEndian(wav, SAMPLE_RATE, 4);
  PutLittleEndian(wav, SAMPLE_RATE * CHANNELS * BYTES_PER_SAMPLE, 4);
  PutLittleEndian(wav, CHANNELS * BYTES_PER_SAMPLE, 2);
  PutLittleEndian(wav, 8 * BYTES_PER_SAMPLE, 2);
  PutBytes(wav, "data");
  PutLittleEndian(wav, dataBytes, 4);
  for (float sample : samples_) {
    const float clamped = std::clamp(sample, -1.0f, 1.0f);
    const auto pcm = static_cast<int16_t>(std::lround(clamped * 32767.0f));
    PutLittleEndian(wav, static_cast<uint16_t>(pcm), 2);
  }
  return wav;
}

}  // namespace liftload
