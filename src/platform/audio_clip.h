#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio_stream.h"

namespace liftload {

// A sound: mono 16-bit samples at SAMPLE_RATE. Clips are shared read-only between sources. A
// clip the game synthesises is made when it is first needed (the first Samples() call, from any
// thread, renders it once); its name and length are known from the start without rendering, so
// that a device that only records what plays never pays for the sound itself. A streamed clip
// (the music) is never kept whole: each sound of it opens a stream that renders blocks as they
// are played.
class AudioClip {
 public:
  static constexpr int SAMPLE_RATE = 44100;
  // Makes the samples of a clip; called once, on the thread that first asks for them.
  using Renderer = std::function<std::vector<int16_t>()>;
  // Opens a stream of a streamed clip from its beginning.
  using StreamOpener = std::function<std::unique_ptr<AudioStream>()>;
  struct Streamed {};

  // Float samples in -1..1, converted at once (beyond the range clamped).
  AudioClip(std::string name, const std::vector<float>& samples);
  // A clip of sampleCount samples that renderer makes on first use.
  AudioClip(std::string name, int sampleCount, Renderer renderer);
  // A clip of sampleCount samples (one turn of a loop) that plays from streams opener opens.
  AudioClip(std::string name, int sampleCount, StreamOpener opener, Streamed);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  int sampleCount() const { return sampleCount_; }
  // Seconds.
  double length() const { return static_cast<double>(sampleCount_) / SAMPLE_RATE; }

  bool streamed() const { return static_cast<bool>(opener_); }
  // A new stream from the beginning; nullptr for a clip that is not streamed.
  std::unique_ptr<AudioStream> OpenStream() const;

  // True once the samples exist; Samples() then returns at once. A streamed clip is rendered
  // whole only when its samples are asked for, which playing it never does.
  bool rendered() const { return rendered_.load(std::memory_order_acquire); }
  // The samples, rendered now if they were not yet (other callers wait for the first).
  const std::vector<int16_t>& Samples() const;
  // One sample back in -1..1.
  float SampleAt(int index) const;

  // -1..1 to a 16-bit sample, clamped.
  static int16_t ToPcm(float sample);

 private:
  std::string name_;
  int sampleCount_;
  mutable Renderer renderer_;
  StreamOpener opener_;
  mutable std::once_flag once_;
  mutable std::vector<int16_t> samples_;
  mutable std::atomic<bool> rendered_{false};
};

}  // namespace liftload
