// The music as the game plays it, a block at a time, against the same recipe rendered whole.
#include "services/audio_score.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "services/audio_score_stream.h"
#include "services/audio_synth.h"

namespace liftload {
namespace {

struct Piece {
  const char* name;
  std::shared_ptr<const AudioScore> (*score)();
  float (*gain)();
};

const Piece PIECES[] = {
    {"title", &AudioSynth::TitleMusicScore, &AudioSynth::TitleMusicGain},
    {"stage", &AudioSynth::StageMusicScore, &AudioSynth::StageMusicGain},
};

// Renders count samples through a stream in blocks of the given sizes, taken in turn.
std::vector<float> Streamed(const Piece& piece, long count, const std::vector<int>& blocks) {
  AudioScoreStream stream(piece.score(), piece.gain());
  std::vector<float> samples(static_cast<std::size_t>(count));
  long done = 0;
  for (std::size_t b = 0; done < count; ++b) {
    const int block = static_cast<int>(std::min<long>(blocks[b % blocks.size()], count - done));
    stream.Render(samples.data() + done, block);
    done += block;
  }
  return samples;
}

TEST(AudioScore, EachPieceOfMusicPeaksAtAboutMinusOneDecibelAtFullVolume) {
  for (const Piece& piece : PIECES) {
    const double peakDb = 20.0 * std::log10(piece.score()->Peak() * piece.gain());
    EXPECT_NEAR(peakDb, -1.0, 0.1) << piece.name;
  }
}

// Blocks of the callback's size, of odd sizes and of a single sample: the same samples as the
// whole piece, exactly, over the first seconds and across the end of the loop.
TEST(AudioScore, MusicRenderedInBlocksIsTheWholePieceSampleForSample) {
  const std::vector<std::vector<int>> blockings{{1024}, {441, 7, 2000, 1}, {512}};
  for (const Piece& piece : PIECES) {
    const std::vector<float> whole = piece.score()->RenderWhole();
    const long size = piece.score()->size();
    const float gain = piece.gain();
    for (const std::vector<int>& blocks : blockings) {
      // Five seconds, and then on through the end into the second turn.
      const long count = size + 5 * 44100;
      const std::vector<float> streamed = Streamed(piece, count, blocks);
      long differing = 0;
      for (long i = 0; i < count; ++i) {
        differing += streamed[static_cast<std::size_t>(i)] !=
                     whole[static_cast<std::size_t>(i % size)] * gain;
      }
      EXPECT_EQ(differing, 0) << piece.name << " in blocks of " << blocks[0];
    }
  }
}

TEST(AudioScore, AStreamHoldsOnlyTheLinesSoundingNow) {
  for (const Piece& piece : PIECES) {
    AudioScoreStream stream(piece.score(), piece.gain());
    std::vector<float> block(1024);
    int most = 0;
    for (long done = 0; done < piece.score()->size(); done += 1024) {
      stream.Render(block.data(), 1024);
      most = std::max(most, stream.sounding());
    }
    EXPECT_LT(most, static_cast<int>(piece.score()->lines().size()) / 4) << piece.name;
  }
}

TEST(AudioScore, APieceThatDoesNotLoopEndsAtItsEnd) {
  AudioScore score(0.1, false);
  score.Note(0.05, 440.0, 0.2, 0.5, {{{1.0, 1.0, 0.0}}, 0.001, 0.1});
  const std::vector<float> whole = score.RenderWhole();
  ASSERT_EQ(whole.size(), 4410u);
  EXPECT_EQ(whole[100], 0.0f);
  EXPECT_NE(whole[4409], 0.0f);
  auto shared = std::make_shared<const AudioScore>(score);
  AudioScoreStream stream(shared, 1.0f);
  std::vector<float> streamed(8820, 1.0f);
  stream.Render(streamed.data(), 8820);
  for (std::size_t i = 0; i < whole.size(); ++i) {
    ASSERT_EQ(streamed[i], whole[i]) << i;
  }
  EXPECT_NE(streamed[5000], 0.0f) << "the stream goes on with the note's tail past the end";
}

}  // namespace
}  // namespace liftload
