#pragma once

#include <memory>
#include <vector>

#include "platform/audio_stream.h"
#include "services/audio_line_player.h"
#include "services/audio_score.h"

namespace liftload {

// A piece of music rendered as it plays: each block sums the lines of the score that sound in
// it, in the score's order, so the samples are those of AudioScore::RenderWhole (times gain),
// block after block, turn after turn of the loop. Only the lines sounding now are held, never
// the piece. A looping piece starts with the tails of its last notes already sounding, as they
// do at every later turn.
class AudioScoreStream : public AudioStream {
 public:
  AudioScoreStream(std::shared_ptr<const AudioScore> score, float gain);

  void Render(float* out, int count) override;

  // Lines sounding at the moment.
  int sounding() const { return static_cast<int>(sounding_.size()); }

 private:
  struct Sounding {
    std::size_t line;  // in the score's order
    long start;        // sample of the stream where this line starts
    AudioLinePlayer player;
  };

  // Starts the lines that begin before sample end.
  void StartLinesBefore(long end);
  void Start(std::size_t line, long start);

  std::shared_ptr<const AudioScore> score_;
  float gain_;
  std::vector<std::size_t> byFirst_;  // the lines' indices, sorted by their first sample
  std::vector<Sounding> sounding_;    // sorted by line
  long now_ = 0;                      // the stream's next sample
  std::size_t next_ = 0;              // in byFirst_
  long turn_ = 0;                     // of the loop, for next_
};

}  // namespace liftload
