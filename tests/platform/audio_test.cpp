/*
 * Checks what an audio source asks of the audio output, and how clips are measured and encoded as
 * WAV. The source plays into a recording output, which notes each request and keeps a clock that
 * moves only with Advance, so no sound or waiting is needed. The fixture sets this output before
 * each test and takes it away afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "backends/headless/recording_audio_output.h"
#include "platform/audio_clip.h"
#include "platform/audio_output.h"
#include "platform/audio_source.h"
#include "platform/scene.h"

namespace liftload {
namespace {

using Kind = RecordingAudioOutput::Kind;

// The samples are all alike, since only their number matters: at 44100 per second, 1.5 s are 66150
// samples.
std::shared_ptr<const AudioClip> ClipOfSeconds(const char* name, double seconds) {
  return std::make_shared<const AudioClip>(
      name, std::vector<float>(static_cast<std::size_t>(seconds * AudioClip::SAMPLE_RATE), 0.1f));
}

// A source on a scene object, playing into a recording device.
class AudioSourceTest : public ::testing::Test {
 protected:
  // The source is a member and exists before this runs, so it must look for the output when it
  // plays, not when it is made.
  void SetUp() override { AudioOutput::Set(output_); }
  void TearDown() override { AudioOutput::Set(nullptr); }

  std::shared_ptr<RecordingAudioOutput> output_ = std::make_shared<RecordingAudioOutput>();
  Scene scene_;
  GameObject& object_ = scene_.CreateObject("Audio");
  AudioSource& source_ = object_.AddComponent<AudioSource>("music");
  std::shared_ptr<const AudioClip> song_ = ClipOfSeconds("song", 2.0);
  std::shared_ptr<const AudioClip> ding_ = ClipOfSeconds("ding", 0.5);
};

TEST_F(AudioSourceTest, PlayStartsTheClipWithTheSourceSettings) {
  source_.clip = song_;
  source_.loop = true;
  source_.SetVolume(0.5f);
  // Drops whatever the settings above may have sent, so the play is the only event left.
  output_->Clear();
  source_.Play();
  ASSERT_EQ(output_->events().size(), 1u);
  const RecordingAudioOutput::Event& play = output_->events()[0];
  EXPECT_EQ(play.kind, Kind::PLAY);
  EXPECT_EQ(play.channel, "music");
  EXPECT_EQ(play.clip, "song");
  EXPECT_FLOAT_EQ(play.volume, 0.5f);
  EXPECT_TRUE(play.loop);
  EXPECT_FALSE(play.mute);
  EXPECT_TRUE(source_.isPlaying());
}

// Hours of play keep the newest requests only, and the playing state is untouched by that.
TEST_F(AudioSourceTest, TheRecordOfALongRunStaysBounded) {
  source_.clip = song_;
  source_.loop = true;
  output_->Clear();
  // More than the record may hold, and no multiple of it. The final Play makes one request more,
  // hence the + 1 below. Held and dropped events together must give this total, while the number
  // held stays below twice KEPT_EVENTS.
  const std::size_t requests = 5 * RecordingAudioOutput::KEPT_EVENTS + 7;
  for (std::size_t i = 0; i < requests; ++i) {
    source_.PlayOneShot(ding_);
  }
  source_.Play();
  EXPECT_GE(output_->events().size(), RecordingAudioOutput::KEPT_EVENTS);
  EXPECT_LT(output_->events().size(), 2 * RecordingAudioOutput::KEPT_EVENTS);
  EXPECT_EQ(output_->events().size() + output_->Dropped(), requests + 1);
  EXPECT_EQ(output_->events().back().kind, Kind::PLAY) << "the newest is kept";
  EXPECT_EQ(output_->PlayingClip("music"), "song");
}

TEST_F(AudioSourceTest, PlayWithoutClipDoesNothing) {
  source_.Play();
  EXPECT_TRUE(output_->Plays().empty());
  EXPECT_FALSE(source_.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndEachOther) {
  source_.clip = song_;
  source_.loop = true;
  source_.Play();
  source_.PlayOneShot(ding_);
  source_.PlayOneShot(ding_, 0.5f);
  const auto plays = output_->Plays();
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_EQ(plays[1].kind, Kind::PLAY_ONE_SHOT);
  // Without a volume of its own a one-shot plays at 1. Neither one-shot replaces the song as the
  // channel's playing clip.
  EXPECT_FLOAT_EQ(plays[1].volume, 1.0f);
  EXPECT_FLOAT_EQ(plays[2].volume, 0.5f);
  EXPECT_EQ(output_->PlayingClip("music"), "song");
}

TEST_F(AudioSourceTest, MutedSourceStillPlaysSilently) {
  source_.clip = song_;
  source_.SetMute(true);
  source_.Play();
  source_.PlayOneShot(ding_);
  const auto plays = output_->Plays();
  ASSERT_EQ(plays.size(), 2u);
  // Muting does not hold requests back. They reach the output with the mute flag set.
  EXPECT_TRUE(plays[0].mute);
  EXPECT_TRUE(plays[1].mute);
}

TEST_F(AudioSourceTest, ClipThatDoesNotLoopEndsWithItsLength) {
  source_.clip = song_;
  source_.Play();
  // The song lasts 2 s: it is still playing at 1.9 s and over at 2.1 s.
  output_->Advance(1.9);
  EXPECT_TRUE(source_.isPlaying());
  output_->Advance(0.2);
  EXPECT_FALSE(source_.isPlaying());
}

TEST_F(AudioSourceTest, LoopingClipPlaysUntilStopped) {
  source_.clip = song_;
  source_.loop = true;
  source_.Play();
  // Thirty times the length of the clip, so only Stop can end it.
  output_->Advance(60.0);
  EXPECT_TRUE(source_.isPlaying());
  source_.Stop();
  EXPECT_FALSE(source_.isPlaying());
}

TEST_F(AudioSourceTest, VolumeIsKeptWithinZeroToOne) {
  source_.SetVolume(3.0f);
  EXPECT_FLOAT_EQ(source_.volume(), 1.0f);
  source_.SetVolume(-1.0f);
  EXPECT_FLOAT_EQ(source_.volume(), 0.0f);
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsSound) {
  source_.clip = song_;
  source_.loop = true;
  source_.Play();
  scene_.Destroy(&object_);
  // Destroy only marks the object; the flush removes it, and the sound has to end with it.
  scene_.FlushDestroyed();
  EXPECT_FALSE(output_->IsPlaying("music"));
}

TEST(AudioSourceChannel, UnnamedSourcesGetDistinctChannels) {
  AudioSource first;
  AudioSource second;
  EXPECT_FALSE(first.channel().empty());
  EXPECT_NE(first.channel(), second.channel());
}

// Starts at the highest byte and shifts the others in below it: the bytes 44 AC 00 00 (hex) become
// 0xAC44, which is 44100. At most four bytes fit, and all of them must lie within the vector.
uint32_t ReadLittleEndian(const std::vector<uint8_t>& bytes, std::size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
  }
  return value;
}

TEST(AudioClipWav, EncodesMonoSixteenBitPcm) {
  const AudioClip clip("c", {0.0f, 1.0f, -1.0f, 2.0f});
  const std::vector<uint8_t> wav = clip.EncodeWav();
  // A header of 44 bytes and four samples of two bytes each.
  ASSERT_EQ(wav.size(), 44u + 8u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  // The RIFF size leaves out the first 8 bytes of the file: 52 - 8 = 44.
  EXPECT_EQ(ReadLittleEndian(wav, 4, 4), 36u + 8u);
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(ReadLittleEndian(wav, 22, 2), 1u);  // mono
  EXPECT_EQ(ReadLittleEndian(wav, 24, 4), 44100u);
  EXPECT_EQ(ReadLittleEndian(wav, 34, 2), 16u);
  EXPECT_EQ(ReadLittleEndian(wav, 40, 4), 8u);
  EXPECT_EQ(ReadLittleEndian(wav, 44, 2), 0u);
  EXPECT_EQ(ReadLittleEndian(wav, 46, 2), 32767u);
  // Full scale is 32767 both ways, so -1 gives -32767 and not -32768. The cast gives the same 16
  // bits without a sign, as the reader returns them.
  EXPECT_EQ(ReadLittleEndian(wav, 48, 2), static_cast<uint16_t>(-32767));
  EXPECT_EQ(ReadLittleEndian(wav, 50, 2), 32767u);  // clamped
}

TEST(AudioClipLength, IsSamplesOverRate) {
  EXPECT_DOUBLE_EQ(ClipOfSeconds("x", 1.5)->length(), 1.5);
}

}  // namespace
}  // namespace liftload
