/*
 * Checks the clips that AudioSynth makes, first one by one and then as AssignClips hands them to
 * an AudioManager. The clips built directly are read sample by sample for loudness, length and
 * loop join. The manager's clips are checked for when they are rendered: an effect on the first
 * call of Samples(), music through a stream that leaves rendered() false. The order within those
 * tests matters, because asking for samples changes the state that rendered() reports.
 */
#include "services/audio_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "services/audio_manager.h"

namespace liftload {
namespace {

// Takes the absolute value, so a trough counts as much as a crest. A clip without samples gives 0,
// which fails the 0.3 floor below.
float Peak(const AudioClip& clip) {
  float peak = 0.0f;
  for (int i = 0; i < clip.sampleCount(); ++i) {
    peak = std::max(peak, std::fabs(clip.SampleAt(i)));
  }
  return peak;
}

struct ClipCase {
  std::shared_ptr<const AudioClip> (*make)();
  double minSeconds;
  double maxSeconds;
};

TEST(AudioSynth, EverySoundIsAudibleUnclippedAndOfItsLength) {
  const ClipCase cases[] = {
      {&AudioSynth::SoftBell, 0.8, 2.0},     {&AudioSynth::RisingChord, 0.8, 2.0},
      {&AudioSynth::Buzz, 0.2, 0.6},         {&AudioSynth::Click, 0.01, 0.1},
      {&AudioSynth::FallingBlip, 0.1, 0.3},  {&AudioSynth::Whoosh, 0.2, 0.6},
      {&AudioSynth::Tick, 0.01, 0.1},        {&AudioSynth::Fanfare, 1.0, 2.5},
      {&AudioSynth::StartJingle, 0.3, 1.0},  {&AudioSynth::PickUp, 0.05, 0.3},
      {&AudioSynth::StageChoice, 0.1, 0.5},  {&AudioSynth::SlideIn, 0.2, 0.8},
      {&AudioSynth::TitleMusic, 16.0, 60.0}, {&AudioSynth::StageMusic, 16.0, 60.0},
  };
  std::set<std::string> names;
  for (const ClipCase& c : cases) {
    const std::shared_ptr<const AudioClip> clip = c.make();
    EXPECT_GE(clip->length(), c.minSeconds) << clip->name();
    EXPECT_LE(clip->length(), c.maxSeconds) << clip->name();
    EXPECT_GT(Peak(*clip), 0.3f) << clip->name();
    EXPECT_LE(Peak(*clip), 1.0f) << clip->name();
    names.insert(clip->name());
  }
  // The set drops duplicates, so 14 entries mean that no two clips share a name.
  EXPECT_EQ(names.size(), std::size(cases));
}

TEST(AudioSynth, SoundsAreTheSameOnEveryRun) {
  EXPECT_EQ(AudioSynth::Whoosh()->Samples(), AudioSynth::Whoosh()->Samples());
}

// In a loop the last sample is followed by the first, so a large step between them would be heard
// as a click.
TEST(AudioSynth, MusicLoopsWithoutAJump) {
  for (const auto& music : {AudioSynth::TitleMusic(), AudioSynth::StageMusic()}) {
    const float first = music->SampleAt(0);
    const float last = music->SampleAt(music->sampleCount() - 1);
    EXPECT_LT(std::fabs(last - first), 0.1f) << music->name();
  }
}

TEST(AudioSynth, NothingIsSynthesisedUntilASoundIsFirstNeeded) {
  AudioManager manager;
  AudioSynth::AssignClips(manager);
  EXPECT_FALSE(manager.clearSE->rendered());
  EXPECT_EQ(static_cast<int>(manager.clearSE->Samples().size()), manager.clearSE->sampleCount());
  // Rendering one effect must leave this other one untouched, so the check has to come after the
  // Samples() call on clearSE.
  EXPECT_FALSE(manager.buttonSE->rendered());
}

TEST(AudioSynth, MusicIsStreamedAndNeverRenderedWholeToPlay) {
  AudioManager manager;
  AudioSynth::AssignClips(manager);
  for (const auto& music : {manager.titleBGM, manager.gameBGM}) {
    EXPECT_TRUE(music->streamed()) << music->name();
    std::unique_ptr<AudioStream> stream = music->OpenStream();
    ASSERT_NE(stream, nullptr);
    std::vector<float> block(1024);
    stream->Render(block.data(), static_cast<int>(block.size()));
    EXPECT_GT(*std::max_element(block.begin(), block.end()), 0.0f) << music->name();
    // Checked after a block has been played; before that, it would prove nothing about streaming.
    EXPECT_FALSE(music->rendered()) << music->name();
  }
  EXPECT_NEAR(manager.titleBGM->length(), 24.0, 1e-9);
  EXPECT_NEAR(manager.gameBGM->length(), 16.0, 1e-9);
}

TEST(AudioSynth, EveryManagerClipIsAssigned) {
  AudioManager manager;
  AudioSynth::AssignClips(manager);
  std::vector<std::shared_ptr<const AudioClip>> clips = manager.EffectClips();
  EXPECT_EQ(clips.size(), 12u);
  clips.push_back(manager.titleBGM);
  clips.push_back(manager.gameBGM);
  for (const auto& clip : clips) {
    EXPECT_NE(clip, nullptr);
  }
  EXPECT_NE(manager.titleBGM, manager.gameBGM);
  EXPECT_NE(manager.elevatorChimeSE, manager.elevatorJustChimeSE);
}

}  // namespace
}  // namespace liftload
