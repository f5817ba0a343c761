#pragma once

namespace liftload {

// Sound made as it plays, a block at a time, instead of kept whole: the game's music. A stream
// starts at its clip's beginning and, for a looping piece, runs on past the end from the
// beginning again without a seam. Streams are not shared: each playing sound opens its own.
class AudioStream {
 public:
  virtual ~AudioStream() = default;

  // Writes the next count samples (mono, -1..1, at AudioClip::SAMPLE_RATE) over out.
  virtual void Render(float* out, int count) = 0;
};

}  // namespace liftload
