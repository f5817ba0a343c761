#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace liftload {

// A sound in memory: mono float samples in -1..1 at SAMPLE_RATE. Clips are made once (the game
// synthesises its own) and shared read-only between sources.
class AudioClip {
 public:
  static constexpr int SAMPLE_RATE = 44100;

  AudioClip(std::string name, std::vector<float> samples);

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const { return samples_; }
  int sampleCount() const { return static_cast<int>(samples_.size()); }
  // Seconds.
  double length() const { return static_cast<double>(samples_.size()) / SAMPLE_RATE; }

  // The clip as a RIFF/WAVE file (16-bit PCM, mono, SAMPLE_RATE): the form audio libraries load
  // from memory. Samples beyond -1..1 are clamped.
  std::vector<uint8_t> EncodeWav() const;

 private:
  std::string name_;
  std::vector<float> samples_;
};

}  // namespace liftload
