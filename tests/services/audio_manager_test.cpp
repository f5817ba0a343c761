/*
 * Runs the sound manager against a recording audio device and checks what reached the device, the
 * panel labels, the stored mutes and the analytics file. A test first writes the preferences it
 * needs, then calls CreateManager, which builds the scene and empties the recording. After that
 * the static play functions reach the manager through the class, while toggles and panel clicks go
 * through the returned reference. Device, language, clock, analytics and preferences are shared by
 * the whole process, so the fixture sets up what it needs and TearDown puts them back for the next
 * test.
 */
#include "services/audio_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/headless/recording_audio_output.h"
#include "platform/analytics_client.h"
#include "platform/clock.h"
#include "platform/locale.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/temp_dir.h"
#include "platform/ui/text.h"
#include "services/localize.h"

namespace liftload {
namespace {

using Kind = RecordingAudioOutput::Kind;
using Event = RecordingAudioOutput::Event;

// The samples are a constant 0.1, since the tests tell clips apart by name alone.
std::shared_ptr<const AudioClip> TestClip(const std::string& name) {
  return std::make_shared<const AudioClip>(name, std::vector<float>(4410, 0.1f));
}

// Notes, at each stop of a channel, what the preferences said at that moment.
class PrefsWatchingOutput : public RecordingAudioOutput {
 public:
  void Stop(const std::string& channel) override {
    // The default -1 keeps a key that was never written apart from a stored 0 or 1.
    muteBgmAtStop.push_back(Prefs::GetInt("isMuteBGM", -1));
    RecordingAudioOutput::Stop(channel);
  }
  // One entry per Stop on any channel, in call order. Clear() of the base class does not empty it,
  // so a stop during the scene build would show up here as well.
  std::vector<int> muteBgmAtStop;
};

// A scene holding the manager on an object with its music and effects sources, a sound panel and
// a screen that opens it, playing into a recording device. Preferences live in memory.
class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Close();
    AudioOutput::Set(output_);
    // The expected labels are English. Reset has to follow the override, because Localize keeps
    // the language it has once read.
    Locale::SetLanguageOverride("en");
    Localize::Reset();
  }

  void TearDown() override {
    // The scene goes first, while the recorder is still installed, so that anything its objects do
    // on destruction still finds a device.
    scene_.reset();
    AudioOutput::Set(nullptr);
    AnalyticsClient::Close();
    Clock::ResetSource();
    Locale::SetLanguageOverride("");
    Localize::Reset();
    Prefs::Close();
  }

  // The build bracket lets the manager be added before its sources and have its fields filled in
  // afterwards. On return the labels already show the stored mutes, so a preference meant to count
  // at start must be written before this call.
  AudioManager& CreateManager() {
    scene_ = std::make_unique<Scene>();
    scene_->BeginBuild();
    screen_ = &scene_->CreateObject("TitleUI");
    panel_ = &scene_->CreateObject("SoundUI");
    // The panel starts hidden, yet tests read its labels right after the build, so the labels may
    // not depend on the panel being shown.
    panel_->SetActive(false);
    textMusic_ = &scene_->CreateObject("TextMusic", panel_).AddComponent<Text>();
    textEffect_ = &scene_->CreateObject("TextEffect", panel_).AddComponent<Text>();
    GameObject& object = scene_->CreateObject("AudioManager");
    AudioManager& manager = object.AddComponent<AudioManager>();
    // The string given to a source is the channel name under which PlaysOn and PlayingClip find
    // its events.
    AudioSource& music = object.AddComponent<AudioSource>("music");
    music.loop = true;
    object.AddComponent<AudioSource>("effects");
    manager.soundUI = panel_;
    manager.textMusic = textMusic_;
    manager.textEffect = textEffect_;
    // Clips are named after the fields that hold them, so a play function that picks the wrong
    // field shows up as a wrong name.
    manager.titleBGM = TestClip("titleBGM");
    manager.gameBGM = TestClip("gameBGM");
    manager.buttonSE = TestClip("buttonSE");
    manager.showStageSelectSE = TestClip("showStageSelectSE");
    manager.stageSelectSE = TestClip("stageSelectSE");
    manager.stageStartSE = TestClip("stageStartSE");
    manager.characterClickSE = TestClip("characterClickSE");
    manager.characterBackSE = TestClip("characterBackSE");
    manager.elevatorChimeSE = TestClip("elevatorChimeSE");
    manager.elevatorJustChimeSE = TestClip("elevatorJustChimeSE");
    manager.elevatorOverAlertSE = TestClip("elevatorOverAlertSE");
    manager.moveSE = TestClip("moveSE");
    manager.pageSE = TestClip("pageSE");
    manager.clearSE = TestClip("clearSE");
    music_ = &music;
    manager_ = &manager;
    scene_->EndBuild();
    // Drops whatever the build itself recorded, so that a test counts from an empty recording.
    output_->Clear();
    return manager;
  }

  // Keeps order and repeats, so comparing one vector checks number and sequence of plays together.
  // Kind, volume and mute are lost here; tests that need them read PlaysOn directly.
  std::vector<std::string> ClipsPlayedOn(const std::string& channel) const {
    std::vector<std::string> clips;
    for (const Event& play : output_->PlaysOn(channel)) {
      clips.push_back(play.clip);
    }
    return clips;
  }

  // Kept under its own type so that tests can read muteBgmAtStop from the same object that is
  // installed as the device.
  std::shared_ptr<PrefsWatchingOutput> output_ = std::make_shared<PrefsWatchingOutput>();
  std::unique_ptr<Scene> scene_;
  // These pointers do not own anything. They are null until CreateManager and dangle once scene_
  // is reset.
  GameObject* screen_ = nullptr;
  GameObject* panel_ = nullptr;
  Text* textMusic_ = nullptr;
  Text* textEffect_ = nullptr;
  AudioSource* music_ = nullptr;
  AudioManager* manager_ = nullptr;
};

TEST_F(AudioManagerTest, FirstRunHasBothChannelsOn) {
  CreateManager();
  AudioManager::PlayTitleBGM();
  AudioManager::PlayButtonSE();
  EXPECT_EQ(ClipsPlayedOn("music"), std::vector<std::string>{"titleBGM"});
  EXPECT_EQ(ClipsPlayedOn("effects"), std::vector<std::string>{"buttonSE"});
  EXPECT_EQ(textMusic_->text, "Music: ON");
  EXPECT_EQ(textEffect_->text, "Effects: ON");
}

TEST_F(AudioManagerTest, StoredMutesShowOnThePanel) {
  Prefs::SetInt("isMuteBGM", 1);
  // A value other than 0 or 1 has to count as muted too.
  Prefs::SetInt("isMuteSE", 7);
  CreateManager();
  EXPECT_EQ(textMusic_->text, "Music: OFF");
  EXPECT_EQ(textEffect_->text, "Effects: OFF");
}

TEST_F(AudioManagerTest, SwitchesUpdateTheirLabels) {
  AudioManager& manager = CreateManager();
  manager.ToggleMuteBGM();
  EXPECT_EQ(textMusic_->text, "Music: OFF");
  // The other label is checked as well, so a toggle that writes to the wrong text fails.
  EXPECT_EQ(textEffect_->text, "Effects: ON");
  manager.ToggleMuteSE();
  EXPECT_EQ(textEffect_->text, "Effects: OFF");
  manager.ToggleMuteBGM();
  EXPECT_EQ(textMusic_->text, "Music: ON");
}

TEST_F(AudioManagerTest, MusicMutedAtStartTakesClipButStaysSilent) {
  Prefs::SetInt("isMuteBGM", 1);
  AudioManager& manager = CreateManager();
  AudioManager::PlayTitleBGM();
  EXPECT_TRUE(output_->PlaysOn("music").empty());
  // The source already holds the clip and its volume although the device heard nothing; that is
  // what lets the later toggle start the right piece.
  EXPECT_EQ(music_->clip->name(), "titleBGM");
  EXPECT_FLOAT_EQ(music_->volume(), 1.0f);

  manager.ToggleMuteBGM();
  const auto plays = output_->PlaysOn("music");
  // An assertion that ends the test, because plays[0] below would be out of range on an empty
  // list.
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].kind, Kind::PLAY);  // from the beginning, not a resume
  EXPECT_EQ(plays[0].clip, "titleBGM");
  EXPECT_FLOAT_EQ(plays[0].volume, 1.0f);
  // The event carries the mute state, so the mute has to be lifted by the time the play reaches
  // the device.
  EXPECT_FALSE(plays[0].mute);
  EXPECT_EQ(Prefs::GetInt("isMuteBGM", -1), 0);
}

TEST_F(AudioManagerTest, SameMusicTwiceDoesNotRestart) {
  CreateManager();
  AudioManager::PlayGameBGM();
  AudioManager::PlayGameBGM();
  const auto plays = output_->PlaysOn("music");
  ASSERT_EQ(plays.size(), 1u);
  // The game music plays at 0.5, the title music at 1.0.
  EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
  EXPECT_TRUE(plays[0].loop);
}

TEST_F(AudioManagerTest, SwitchingMusicStartsTheOtherPiece) {
  CreateManager();
  AudioManager::PlayTitleBGM();
  AudioManager::PlayTitleBGM();
  AudioManager::PlayGameBGM();
  AudioManager::PlayTitleBGM();
  // Four calls give three plays: the repeated title is ignored, but the title after the game music
  // starts again. The outer parentheses keep the macro from splitting the list at its commas.
  EXPECT_EQ(ClipsPlayedOn("music"), (std::vector<std::string>{"titleBGM", "gameBGM", "titleBGM"}));
  EXPECT_EQ(output_->PlayingClip("music"), "titleBGM");
  // The volume belongs to the piece: it must return to 1.0 and not stay at the 0.5 of the game
  // music.
  EXPECT_FLOAT_EQ(music_->volume(), 1.0f);
}

TEST_F(AudioManagerTest, SwitchingEffectsOffPlaysNoClickAndOnPlaysOne) {
  AudioManager& manager = CreateManager();
  manager.ToggleMuteSE();
  // The mute takes effect before the click of the button would sound, so switching off is silent;
  // switching on is followed by one click for the same reason.
  EXPECT_TRUE(output_->PlaysOn("effects").empty());
  EXPECT_EQ(Prefs::GetInt("isMuteSE", -1), 1);
  manager.ToggleMuteSE();
  EXPECT_EQ(ClipsPlayedOn("effects"), std::vector<std::string>{"buttonSE"});
  EXPECT_EQ(Prefs::GetInt("isMuteSE", -1), 0);
}

TEST_F(AudioManagerTest, MutedEffectsAreDroppedNotQueued) {
  Prefs::SetInt("isMuteSE", 1);
  AudioManager& manager = CreateManager();
  AudioManager::PlayClearSE();
  AudioManager::PlayelElevatorOverAlertSE();
  manager.ToggleMuteSE();
  // The two effects asked for while muted are gone for good; the one clip heard is the click of
  // the toggle itself.
  EXPECT_EQ(ClipsPlayedOn("effects"), std::vector<std::string>{"buttonSE"});
}

TEST_F(AudioManagerTest, MutingMusicWritesThePreferenceBeforeTheMusicStops) {
  AudioManager& manager = CreateManager();
  AudioManager::PlayTitleBGM();
  manager.ToggleMuteBGM();
  // Exactly one stop, with the stored value already 1. A 0 or -1 here would mean that the music
  // stopped before the preference was written.
  EXPECT_EQ(output_->muteBgmAtStop, std::vector<int>{1});
  EXPECT_FALSE(output_->IsPlaying("music"));
  EXPECT_TRUE(music_->mute());
  // The click still sounds: only the music was muted.
  EXPECT_EQ(ClipsPlayedOn("effects"), std::vector<std::string>{"buttonSE"});
}

TEST_F(AudioManagerTest, MusicChosenWhileMutedStartsWhenSwitchedOn) {
  Prefs::SetInt("isMuteBGM", 1);
  AudioManager& manager = CreateManager();
  AudioManager::PlayTitleBGM();
  AudioManager::PlayGameBGM();
  manager.ToggleMuteBGM();
  const auto plays = output_->PlaysOn("music");
  // Of the two pieces chosen while muted only the last may start, with its own volume.
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "gameBGM");
  EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
}

struct EffectCase {
  // A plain function pointer is enough because the play functions are static members.
  void (*play)();
  const char* clip;
};

TEST_F(AudioManagerTest, EachEffectPlaysItsClip) {
  CreateManager();
  const EffectCase cases[] = {
      {&AudioManager::PlayButtonSE, "buttonSE"},
      {&AudioManager::PlayShowStageSelectSE, "showStageSelectSE"},
      {&AudioManager::PlayStageSelectSE, "stageSelectSE"},
      {&AudioManager::PlayStageStartSE, "stageStartSE"},
      {&AudioManager::PlayCharacterClickSE, "characterClickSE"},
      {&AudioManager::PlayCharacterBackSE, "characterBackSE"},
      {&AudioManager::PlayelEvatorChimeSE, "elevatorChimeSE"},
      {&AudioManager::PlayelElevatorJustChimeSE, "elevatorJustChimeSE"},
      {&AudioManager::PlayelElevatorOverAlertSE, "elevatorOverAlertSE"},
      {&AudioManager::PlayMoveSE, "moveSE"},
      {&AudioManager::PlayPageSE, "pageSE"},
      {&AudioManager::PlayClearSE, "clearSE"},
  };
  std::vector<std::string> expected;
  // The expected list grows in playing order, so a swapped, doubled or silent effect fails in the
  // one comparison below.
  for (const EffectCase& c : cases) {
    c.play();
    expected.push_back(c.clip);
  }
  EXPECT_EQ(ClipsPlayedOn("effects"), expected);
  for (const Event& play : output_->PlaysOn("effects")) {
    EXPECT_EQ(play.kind, Kind::PLAY_ONE_SHOT);
  }
}

TEST_F(AudioManagerTest, PanelCloseAlwaysReports) {
  liftload::testing::TempDir dir;
  const std::string path = dir.File(AnalyticsClient::FILE_NAME);
  // A clock fixed at zero gives both records the time 0001-01-01T00:00:00.000+00:00, so the whole
  // file can be compared as text.
  Clock::SetSource([] { return DateTime(0, DateTimeKind::LOCAL, 0); });
  ASSERT_TRUE(AnalyticsClient::Open(path));
  AudioManager& manager = CreateManager();

  // Opening hides the screen passed in and shows the panel; OK must remember that screen and
  // reverse both. Each of the two clicks plays the button sound.
  manager.OnClickSound(screen_);
  EXPECT_FALSE(screen_->activeSelf());
  EXPECT_TRUE(panel_->activeSelf());
  manager.OnClickOK();
  EXPECT_TRUE(screen_->activeSelf());
  EXPECT_FALSE(panel_->activeSelf());
  EXPECT_EQ(ClipsPlayedOn("effects"), (std::vector<std::string>{"buttonSE", "buttonSE"}));

  // The first round changed nothing and still has to be reported; this second one mutes the music,
  // so only mute_music differs between the two records.
  manager.OnClickSound(screen_);
  manager.ToggleMuteBGM();
  manager.OnClickOK();
  AnalyticsClient::Close();
  EXPECT_EQ(liftload::testing::ReadFile(path),
            "{\"time\":\"0001-01-01T00:00:00.000+00:00\",\"name\":\"SoundSetting\","
            "\"params\":{\"mute_music\":false,\"mute_effect\":false}}\n"
            "{\"time\":\"0001-01-01T00:00:00.000+00:00\",\"name\":\"SoundSetting\","
            "\"params\":{\"mute_music\":true,\"mute_effect\":false}}\n");
}

TEST_F(AudioManagerTest, SwitchesAloneReportNothing) {
  liftload::testing::TempDir dir;
  const std::string path = dir.File(AnalyticsClient::FILE_NAME);
  ASSERT_TRUE(AnalyticsClient::Open(path));
  AudioManager& manager = CreateManager();
  manager.ToggleMuteBGM();
  manager.ToggleMuteSE();
  // The log is closed before it is read, so the empty text means that toggling wrote nothing, not
  // that a record was still pending.
  AnalyticsClient::Close();
  EXPECT_EQ(liftload::testing::ReadFile(path), "");
}

TEST_F(AudioManagerTest, WithoutManagerNothingPlays) {
  AudioManager::PlayTitleBGM();
  AudioManager::PlayButtonSE();
  CreateManager();
  // Once the scene is gone, the static functions must no longer reach the destroyed manager; the
  // calls below have to do nothing.
  scene_.reset();
  AudioManager::PlayGameBGM();
  AudioManager::PlayClearSE();
  EXPECT_TRUE(output_->Plays().empty());
}

// Works without the fixture, because LabelText is static and needs no manager; the test therefore
// sets and clears the language itself. The flag means muted, so false gives ON.
TEST(AudioManagerLabels, LabelJoinsKeyAndState) {
  Locale::SetLanguageOverride("en");
  Localize::Reset();
  EXPECT_EQ(AudioManager::LabelText("MUSIC", false), "Music: ON");
  EXPECT_EQ(AudioManager::LabelText("EFFECT", true), "Effects: OFF");
  Locale::SetLanguageOverride("ja");
  Localize::Reset();
  EXPECT_EQ(AudioManager::LabelText("EFFECT", false), "効果音：オン");
  Locale::SetLanguageOverride("");
  Localize::Reset();
}

}  // namespace
}  // namespace liftload
