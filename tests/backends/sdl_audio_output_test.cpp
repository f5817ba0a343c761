// Our mixer on SDL's audio device through SDL's dummy driver, which calls the callback in real
// time without a sound card, and through a driver that does not exist, which leaves the output
// silent.
#include "backends/sdl/sdl_audio_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "services/audio_synth.h"

namespace liftload {
namespace {

// A square wave that changes sign every 50 samples: samples 0 to 49 are 0.25, 50 to 99 are -0.25,
// and so on. The length is seconds times the sample rate, cut to a whole number.
std::shared_ptr<const AudioClip> Tone(const char* name, double seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * AudioClip::SAMPLE_RATE));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = (i / 50) % 2 == 0 ? 0.25f : -0.25f;
  }
  return std::make_shared<const AudioClip>(name, std::move(samples));
}

// SDL reads the variable when its audio starts, so it must be set before Open. It is removed
// afterwards so that the choice does not reach a later open. The output is returned even when no
// device opened; audible() tells the two apart, and whyNot then holds the reason.
std::shared_ptr<SdlAudioOutput> OpenWithDriver(const char* driver, std::string& whyNot) {
  ::setenv("SDL_AUDIODRIVER", driver, 1);
  std::shared_ptr<SdlAudioOutput> output = SdlAudioOutput::Open(whyNot);
  ::unsetenv("SDL_AUDIODRIVER");
  return output;
}

class SdlAudioOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    output_ = OpenWithDriver("dummy", whyNot);
    // A fatal failure in SetUp keeps the test's body from running, so no test goes on with a
    // silent output.
    ASSERT_TRUE(output_->audible()) << "SDL's dummy audio driver did not open: " << whyNot;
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
  // The last argument starts the sound muted. Muting silences a sound without stopping it, so it
  // counts as playing before and after the mute is lifted.
  output_->Play("BGM", Tone("music", 2.0), 1.0f, true, true);
  EXPECT_TRUE(output_->IsPlaying("BGM"));
  output_->SetMute("BGM", false);
  output_->SetVolume("BGM", 0.2f);
  EXPECT_TRUE(output_->IsPlaying("BGM"));
}

TEST_F(SdlAudioOutputTest, OneShotsOverlapWithoutTakingTheMainSound) {
  auto chime = Tone("chime", 1.0);
  for (int i = 0; i < 6; ++i) {
    output_->PlayOneShot("SE", chime, 0.8f, false);
  }
  // IsPlaying answers for the sound started with Play; one-shots on the same source show up in
  // voices() alone.
  EXPECT_FALSE(output_->IsPlaying("SE"));
  EXPECT_GE(output_->voices(), 1);
  output_->Play("SE", Tone("step", 1.0), 1.0f, false, false);
  EXPECT_TRUE(output_->IsPlaying("SE"));
  output_->Stop("SE");
  EXPECT_FALSE(output_->IsPlaying("SE"));
  // The one-second chimes were started just before, so reaching zero shows that Stop ends a
  // source's one-shots along with its main sound.
  EXPECT_EQ(output_->voices(), 0);
}

TEST_F(SdlAudioOutputTest, TheGamesMusicPlaysFromItsStreamWithoutBeingRenderedWhole) {
  const std::shared_ptr<const AudioClip> music = AudioSynth::TitleMusic();
  output_->Play("BGM", music, 1.0f, true, false);
  EXPECT_TRUE(output_->IsPlaying("BGM"));
  EXPECT_FALSE(music->rendered());
  output_->Stop("BGM");
}

TEST_F(SdlAudioOutputTest, AnEffectIsRenderedWhenFirstPlayedAndKept) {
  const std::shared_ptr<const AudioClip> chime = AudioSynth::SoftBell();
  // Relies on SoftBell() giving a clip not yet rendered. If its calls shared one clip, the silent
  // test below would find it already rendered when run after this one in the same process.
  EXPECT_FALSE(chime->rendered());
  output_->PlayOneShot("SE", chime, 1.0f, false);
  EXPECT_TRUE(chime->rendered());
}

TEST(SdlAudioOutputSilentTest, WithoutADeviceTheGameCarriesOnSilently) {
  std::string whyNot;
  std::shared_ptr<SdlAudioOutput> output = OpenWithDriver("no-such-driver", whyNot);
  EXPECT_FALSE(output->audible());
  EXPECT_FALSE(whyNot.empty());
  const std::shared_ptr<const AudioClip> music = AudioSynth::TitleMusic();
  const std::shared_ptr<const AudioClip> chime = AudioSynth::SoftBell();
  output->Play("BGM", music, 1.0f, true, false);
  output->PlayOneShot("SE", chime, 1.0f, false);
  output->SetVolume("BGM", 0.3f);
  output->SetMute("SE", true);
  // What is playing is tracked without a device too, so game code that asks gets the same answer
  // as on a machine with sound, though no voice is mixed.
  EXPECT_TRUE(output->IsPlaying("BGM"));
  EXPECT_EQ(output->voices(), 0);
  output->Stop("BGM");
  EXPECT_FALSE(output->IsPlaying("BGM"));
  EXPECT_FALSE(chime->rendered()) << "nothing is synthesised for a machine that cannot play it";
}

}  // namespace
}  // namespace liftload
