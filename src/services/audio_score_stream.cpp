/*
 * Renders a score in consecutive blocks by keeping a player for each sounding line. The cursor
 * next_, together with turn_, walks the lines by start time; Render starts those due in the block,
 * mixes the sounding ones, drops the finished ones and moves now_ on. Time runs forward only.
 */
#include "services/audio_score_stream.h"

#include <algorithm>
#include <numeric>

namespace liftload {

AudioScoreStream::AudioScoreStream(std::shared_ptr<const AudioScore> score, float gain)
    : score_(std::move(score)), gain_(gain) {
  const std::vector<AudioScore::Line>& lines = score_->lines();
  byFirst_.resize(lines.size());
  std::iota(byFirst_.begin(), byFirst_.end(), std::size_t{0});
  std::stable_sort(byFirst_.begin(), byFirst_.end(),
                   [&](std::size_t a, std::size_t b) { return lines[a].first < lines[b].first; });
  // Room for every line at once, so that playing never allocates.
  sounding_.reserve(2 * lines.size());
  if (score_->loop()) {
    // The previous turn's tails that reach into this one.
    for (std::size_t line = 0; line < lines.size(); ++line) {
      // In a loop of 1000, a line at 900 with 300 samples gets start -100. It ends at 200, so
      // Start skips 100 samples and the rest opens the stream.
      const long start = lines[line].first - score_->size();
      if (start + lines[line].total > 0) {
        Start(line, start);
      }
    }
  }
}

void AudioScoreStream::Start(std::size_t line, long start) {
  Sounding sounding{line, start, AudioLinePlayer(score_->lines()[line])};
  if (start < now_) {
    sounding.player.Skip(now_ - start);
  }
  // Kept in score order, not start order, because floating-point sums depend on the order of
  // adding.
  const auto after =
      std::upper_bound(sounding_.begin(), sounding_.end(), line,
                       [](std::size_t index, const Sounding& other) { return index < other.line; });
  sounding_.insert(after, std::move(sounding));
}

void AudioScoreStream::StartLinesBefore(long end) {
  const std::vector<AudioScore::Line>& lines = score_->lines();
  const long size = score_->size();
  while (true) {
    if (next_ == byFirst_.size()) {
      // With size 0 each turn would start at the same sample and the loop would never reach end.
      if (!score_->loop() || size <= 0) {
        return;
      }
      next_ = 0;
      ++turn_;
    }
    const std::size_t line = byFirst_[next_];
    const long start = lines[line].first + turn_ * size;
    if (start >= end) {
      return;
    }
    Start(line, start);
    ++next_;
  }
}

void AudioScoreStream::Render(float* out, int count) {
  std::fill(out, out + count, 0.0f);
  const long end = now_ + count;
  StartLinesBefore(end);
  const std::vector<AudioScore::Line>& lines = score_->lines();
  for (Sounding& sounding : sounding_) {
    // A line may begin inside the block: with now_ 100 and start 150, it is added from out + 50.
    const long from = std::max(sounding.start + sounding.player.played(), now_);
    const long to = std::min(sounding.start + lines[sounding.line].total, end);
    if (from < to) {
      sounding.player.Add(out + (from - now_), to - from);
    }
  }
  std::erase_if(sounding_, [&](const Sounding& sounding) {
    return sounding.start + lines[sounding.line].total <= end;
  });
  for (int i = 0; i < count; ++i) {
    out[i] *= gain_;
  }
  now_ = end;
}

}  // namespace liftload
