#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/audio_source.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui/text.h"

namespace liftload {

// The game's music and sound effects, the two mute switches (kept in the preferences
// "isMuteBGM" and "isMuteSE") and the sound-settings panel. Other code plays sound only through
// the static operations here. The manager's object carries at least two AudioSources, attached
// before the manager wakes: the first is the music channel (set to loop), the second the
// effects channel. Without a manager in the scene the static operations do nothing.
class AudioManager : public Component {
 public:
  Ref<GameObject> soundUI;
  Ref<Text> textMusic;
  Ref<Text> textEffect;

  std::shared_ptr<const AudioClip> titleBGM;
  std::shared_ptr<const AudioClip> gameBGM;
  std::shared_ptr<const AudioClip> buttonSE;
  std::shared_ptr<const AudioClip> showStageSelectSE;
  std::shared_ptr<const AudioClip> stageSelectSE;
  std::shared_ptr<const AudioClip> stageStartSE;
  std::shared_ptr<const AudioClip> characterClickSE;
  std::shared_ptr<const AudioClip> characterBackSE;
  std::shared_ptr<const AudioClip> elevatorChimeSE;
  std::shared_ptr<const AudioClip> elevatorJustChimeSE;
  std::shared_ptr<const AudioClip> elevatorOverAlertSE;
  std::shared_ptr<const AudioClip> moveSE;
  std::shared_ptr<const AudioClip> pageSE;
  std::shared_ptr<const AudioClip> clearSE;

  // Title and stage select music at full volume; game music at half. Calling the one already
  // set changes nothing, so the music runs on from screen to screen. A muted channel takes the
  // clip and volume but stays silent until switched on.
  static void PlayTitleBGM();
  static void PlayGameBGM();
  // Plays clip once over the effects still sounding, unless effects are muted (then nothing
  // happens and nothing is queued).
  static void PlaySE(std::shared_ptr<const AudioClip> clip);

  static void PlayButtonSE();
  static void PlayShowStageSelectSE();
  static void PlayStageSelectSE();
  static void PlayStageStartSE();
  static void PlayCharacterClickSE();
  static void PlayCharacterBackSE();
  // The three elevator names are spelled as every caller spells them.
  static void PlayelEvatorChimeSE();
  static void PlayelElevatorJustChimeSE();
  static void PlayelElevatorOverAlertSE();
  static void PlayMoveSE();
  static void PlayPageSE();
  static void PlayClearSE();

  // The sound button of a screen: hides that screen and opens the panel.
  void OnClickSound(Ref<GameObject> _orgUI);
  // The panel's switches. The preference is written before the music stops or starts again.
  void ToggleMuteBGM();
  void ToggleMuteSE();
  // Closes the panel, back to the screen that opened it, and reports the settings (every
  // close, changed or not).
  void OnClickOK();
  void UpdateLabelBGM();
  void UpdateLabelSE();

  // The twelve effect clips, in the order of their fields above (buttonSE first, clearSE last).
  std::vector<std::shared_ptr<const AudioClip>> EffectClips() const;

  // The panel's label texts: "MUSIC" or "EFFECT" followed directly by "ON" or "OFF".
  static std::string LabelText(const std::string& labelKey, bool isMuted);

  // Takes the sources and applies the stored mute flags.
  void Awake() override;
  void OnDestroy() override;

  static constexpr const char* PREF_MUTE_BGM = "isMuteBGM";
  static constexpr const char* PREF_MUTE_SE = "isMuteSE";
  static constexpr float TITLE_BGM_VOLUME = 1.0f;
  static constexpr float GAME_BGM_VOLUME = 0.5f;

 private:
  static void PlayBGM(const std::shared_ptr<const AudioClip>& clip, float volume);
  // The manager with its two channels, or nullptr when there is none to play through.
  static AudioManager* Ready();
  static AudioSource& MusicChannel() { return *audioSources[0]; }
  static AudioSource& EffectsChannel() { return *audioSources[1]; }

  static inline Ref<AudioManager> audioManager;
  static inline std::vector<Ref<AudioSource>> audioSources;
  Ref<GameObject> orgUI;
};

}  // namespace liftload
