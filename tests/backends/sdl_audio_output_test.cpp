// SDL_mixer through SDL's dummy audio driver, which mixes in real time without a sound card,
// and through a driver that does not exist, which leaves the output silent.
#include "backends/sdl/sdl_audio_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace liftload {
namespace {

// A square wave that changes sign every 50 samples. Its samples exist from the start, unlike those
// of LazyTone.
std::shared_ptr<const AudioClip> Tone(const char* name, double seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * AudioClip::SAMPLE_RATE));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = (i / 50) % 2 == 0 ? 0.25f : -0.25f;
  }
  return std::make_shared<const AudioClip>(name, std::move(samples));
}

// SDL takes the driver's name from the environment when audio is opened, so the variable is set
// just before Open and removed right after; a later test then does not inherit it. When the output
// stays silent, whyNot holds the reason.
std::shared_ptr<SdlAudioOutput> OpenWithDriver(const char* driver, std::string& whyNot) {
  ::setenv("SDL_AUDIODRIVER", driver, 1);
  std::shared_ptr<SdlAudioOutput> output = SdlAudioOutput::Open(whyNot);
  ::unsetenv("SDL_AUDIODRIVER");
  return output;
}

// Gives each test a newly opened output on the dummy driver, so channels and loaded clips start
// from nothing.
class SdlAudioOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    output_ = OpenWithDriver("dummy", whyNot);
    // Open returns an object even when no device could be opened, so audible() is asked here
    // instead of testing the pointer.
    if (!output_->audible()) {
      GTEST_SKIP() << "SDL's dummy audio driver is not available: " << whyNot;
    }
  }

  std::shared_ptr<SdlAudioOutput> output_;
};

TEST_F(SdlAudioOutputTest, LoopingMusicPlaysUntilStopped) {
  output_->Play("BGM", Tone("music", 2.0), 0.5f, true, false);
  EXPECT_TRUE(output_->IsPlaying("BGM"));
  EXPECT_FALSE(output_->IsPlaying("SE"));
  output_->Stop("BGM");
  EXPECT_FALSE(output_->IsPlaying("BGM"));
}

TEST_F(SdlAudioOutputTest, MutedMusicKeepsPlayingSilently) {
  output_->Play("BGM", Tone("music", 2.0), 1.0f, true, true);
  // Mute silences the channel without ending it, so the music still counts as playing before and
  // after the mute is lifted.
  EXPECT_TRUE(output_->IsPlaying("BGM"));
  output_->SetMute("BGM", false);
  output_->SetVolume("BGM", 0.2f);
  EXPECT_TRUE(output_->IsPlaying("BGM"));
}

TEST_F(SdlAudioOutputTest, OneShotsOverlapWithoutTakingTheMainSound) {
  auto chime = Tone("chime", 1.0);
  // Twice as many one-shots as a group has channels, so they cannot each have a channel of their
  // own.
  for (int i = 0; i < SdlAudioOutput::CHANNELS_PER_GROUP * 2; ++i) {
    output_->PlayOneShot("SE", chime, 0.8f, false);
  }
  // One-shots do not count as the channel's main sound. Play must still find room for one after
  // the crowd above.
  EXPECT_FALSE(output_->IsPlaying("SE"));
  output_->Play("SE", Tone("step", 1.0), 1.0f, false, false);
  EXPECT_TRUE(output_->IsPlaying("SE"));
  output_->Stop("SE");
  EXPECT_FALSE(output_->IsPlaying("SE"));
}

TEST_F(SdlAudioOutputTest, EachClipIsConvertedOnce) {
  auto chime = Tone("chime", 0.2);
  output_->PlayOneShot("SE", chime, 1.0f, false);
  output_->PlayOneShot("SE", chime, 1.0f, false);
  output_->Play("BGM", Tone("music", 0.5), 1.0f, true, false);
  // Three requests but two different clips: the second chime reuses what the first one converted.
  EXPECT_EQ(output_->loadedClips(), 2);
}

// A clip that renders on first use, as the game's music does.
std::shared_ptr<const AudioClip> LazyTone(const char* name, double seconds) {
  const auto count = static_cast<int>(seconds * AudioClip::SAMPLE_RATE);
  // The length is handed over at once and the samples come from the function later. It captures
  // count by value because it runs after LazyTone has returned.
  return std::make_shared<const AudioClip>(name, count, [count] {
    std::vector<int16_t> samples(static_cast<size_t>(count));
    for (size_t i = 0; i < samples.size(); ++i) {
      samples[i] = (i / 50) % 2 == 0 ? 8000 : -8000;
    }
    return samples;
  });
}

TEST_F(SdlAudioOutputTest, AClipNotYetRenderedPlaysOnceReadyAndCountsAsPlayingMeanwhile) {
  auto music = LazyTone("music", 1.0);
  auto chime = LazyTone("chime", 0.2);
  output_->Play("BGM", music, 0.5f, true, false);
  output_->PlayOneShot("SE", chime, 1.0f, false);
  // This must hold whether or not the render has finished by now.
  EXPECT_TRUE(output_->IsPlaying("BGM"));
  // Without this wait the checks below would race the renders.
  output_->WaitForRenders();
  EXPECT_TRUE(music->rendered());
  EXPECT_TRUE(chime->rendered());
  EXPECT_EQ(output_->loadedClips(), 2);
  EXPECT_TRUE(output_->IsPlaying("BGM"));
  output_->Stop("BGM");
  EXPECT_FALSE(output_->IsPlaying("BGM"));
}

TEST_F(SdlAudioOutputTest, AStopBeforeTheClipIsReadyKeepsItSilent) {
  auto music = LazyTone("music", 2.0);
  output_->Play("BGM", music, 1.0f, true, false);
  output_->Stop("BGM");
  // Lets the render end before looking, since a finished clip that ignored the stop would start
  // playing only then.
  output_->WaitForRenders();
  EXPECT_FALSE(output_->IsPlaying("BGM"));
}

TEST(SdlAudioOutputSilentTest, WithoutADeviceNothingIsRendered) {
  std::string whyNot;
  std::shared_ptr<SdlAudioOutput> output = OpenWithDriver("no-such-driver", whyNot);
  auto music = LazyTone("music", 1.0);
  output->Play("BGM", music, 1.0f, true, false);
  output->WaitForRenders();
  // The silent output still keeps track of what was asked to play, but spares the work of
  // rendering it.
  EXPECT_TRUE(output->IsPlaying("BGM"));
  EXPECT_FALSE(music->rendered());
}

TEST_F(SdlAudioOutputTest, MoreNamedChannelsThanGroupsStillPlay) {
  // The indices run up to MAX_GROUPS + 1. Checking the first and the last shows that a late name
  // is neither refused nor takes the place of the first.
  for (int i = 0; i < SdlAudioOutput::MAX_GROUPS + 2; ++i) {
    output_->Play("channel" + std::to_string(i), Tone("loop", 1.0), 1.0f, true, false);
  }
  EXPECT_TRUE(output_->IsPlaying("channel0"));
  EXPECT_TRUE(output_->IsPlaying("channel" + std::to_string(SdlAudioOutput::MAX_GROUPS + 1)));
}

TEST(SdlAudioOutputSilentTest, WithoutADeviceTheGameCarriesOnSilently) {
  std::string whyNot;
  std::shared_ptr<SdlAudioOutput> output = OpenWithDriver("no-such-driver", whyNot);
  EXPECT_FALSE(output->audible());
  EXPECT_FALSE(whyNot.empty());
  output->Play("BGM", Tone("music", 30.0), 1.0f, true, false);
  output->PlayOneShot("SE", Tone("chime", 0.5), 1.0f, false);
  output->SetVolume("BGM", 0.3f);
  EXPECT_TRUE(output->IsPlaying("BGM"));
  output->Stop("BGM");
  EXPECT_FALSE(output->IsPlaying("BGM"));
  // Even a clip whose samples are ready is not converted when nothing can be heard.
  EXPECT_EQ(output->loadedClips(), 0);
}

}  // namespace
}  // namespace liftload
