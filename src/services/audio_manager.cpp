/*
 * Routes music, effects and the sound panel through one registered manager and its two channels.
 * Awake registers the instance and collects its live sources in component order; after that the
 * static operations find them through Ready. The channel accessors index the list unchecked, so a
 * successful Ready has to come before their use. The mute flags in force are those of the
 * channels, and the preferences keep a copy for the next Awake.
 */
#include "services/audio_manager.h"

#include "platform/prefs.h"
#include "services/analytics_manager.h"
#include "services/localize.h"

namespace liftload {

void AudioManager::Awake() {
  // The last manager to wake takes over. The static list is emptied first, so that positions 0 and
  // 1 are this object's sources and not those of an earlier manager.
  audioManager = this;
  audioSources.clear();
  for (const auto& component : gameObject().components()) {
    if (auto* source = dynamic_cast<AudioSource*>(component.get());
        source != nullptr && source->IsAlive()) {
      audioSources.emplace_back(source);
    }
  }
  if (Ready() == nullptr) {
    return;
  }
  MusicChannel().SetMute(Prefs::GetInt(PREF_MUTE_BGM, 0) != 0);
  EffectsChannel().SetMute(Prefs::GetInt(PREF_MUTE_SE, 0) != 0);
  UpdateLabelBGM();
  UpdateLabelSE();
}

void AudioManager::OnDestroy() {
  // Only the registered manager clears the shared state: if B woke after A, destroying A leaves B
  // and its channels in place.
  if (audioManager.get() == this) {
    audioManager.Reset();
    audioSources.clear();
  }
}

AudioManager* AudioManager::Ready() {
  AudioManager* manager = audioManager.get();
  if (manager == nullptr || audioSources.size() < 2 || !audioSources[0] || !audioSources[1]) {
    return nullptr;
  }
  return manager;
}

void AudioManager::PlayBGM(const std::shared_ptr<const AudioClip>& clip, float volume) {
  if (Ready() == nullptr) {
    return;
  }
  AudioSource& music = MusicChannel();
  // Compares the clip objects, not their contents. On a match the volume argument is ignored as
  // well.
  if (music.clip == clip) {
    return;
  }
  music.clip = clip;
  music.SetVolume(volume);
  // While muted, the clip is only put in place; the Play in ToggleMuteBGM starts it later.
  if (!music.mute()) {
    music.Play();
  }
}

void AudioManager::PlayTitleBGM() {
  if (AudioManager* manager = Ready()) {
    PlayBGM(manager->titleBGM, TITLE_BGM_VOLUME);
  }
}

void AudioManager::PlayGameBGM() {
  if (AudioManager* manager = Ready()) {
    PlayBGM(manager->gameBGM, GAME_BGM_VOLUME);
  }
}

void AudioManager::PlaySE(std::shared_ptr<const AudioClip> clip) {
  if (Ready() == nullptr || EffectsChannel().mute()) {
    return;
  }
  EffectsChannel().PlayOneShot(std::move(clip));
}

namespace {

// Plays one named effect clip of the manager, when there is one.
template <class ClipField>
void PlayEffect(AudioManager* manager, ClipField field) {
  // Callers pass the field as a member pointer, so the clip is read after this null check and
  // Ready() can be handed in as it is.
  if (manager != nullptr) {
    AudioManager::PlaySE(manager->*field);
  }
}

}  // namespace

void AudioManager::PlayButtonSE() {
  PlayEffect(Ready(), &AudioManager::buttonSE);
}

void AudioManager::PlayShowStageSelectSE() {
  PlayEffect(Ready(), &AudioManager::showStageSelectSE);
}

void AudioManager::PlayStageSelectSE() {
  PlayEffect(Ready(), &AudioManager::stageSelectSE);
}

void AudioManager::PlayStageStartSE() {
  PlayEffect(Ready(), &AudioManager::stageStartSE);
}

void AudioManager::PlayCharacterClickSE() {
  PlayEffect(Ready(), &AudioManager::characterClickSE);
}

void AudioManager::PlayCharacterBackSE() {
  PlayEffect(Ready(), &AudioManager::characterBackSE);
}

void AudioManager::PlayelEvatorChimeSE() {
  PlayEffect(Ready(), &AudioManager::elevatorChimeSE);
}

void AudioManager::PlayelElevatorJustChimeSE() {
  PlayEffect(Ready(), &AudioManager::elevatorJustChimeSE);
}

void AudioManager::PlayelElevatorOverAlertSE() {
  PlayEffect(Ready(), &AudioManager::elevatorOverAlertSE);
}

void AudioManager::PlayMoveSE() {
  PlayEffect(Ready(), &AudioManager::moveSE);
}

void AudioManager::PlayPageSE() {
  PlayEffect(Ready(), &AudioManager::pageSE);
}

void AudioManager::PlayClearSE() {
  PlayEffect(Ready(), &AudioManager::clearSE);
}

void AudioManager::OnClickSound(Ref<GameObject> _orgUI) {
  PlaySE(buttonSE);
  // Remembered so that OnClickOK can show the same screen again. An empty reference is accepted:
  // the panel then opens with nothing to hide.
  orgUI = _orgUI;
  if (orgUI) {
    orgUI->SetActive(false);
  }
  if (soundUI) {
    soundUI->SetActive(true);
  }
}

void AudioManager::ToggleMuteBGM() {
  if (Ready() == nullptr) {
    return;
  }
  AudioSource& music = MusicChannel();
  music.SetMute(!music.mute());
  Prefs::SetInt(PREF_MUTE_BGM, music.mute() ? 1 : 0);
  // Muting stops the channel instead of letting it run silently, which is why unmuting has to call
  // Play.
  if (music.mute()) {
    music.Stop();
  } else {
    music.Play();
  }
  UpdateLabelBGM();
  PlaySE(buttonSE);
}

void AudioManager::ToggleMuteSE() {
  if (Ready() == nullptr) {
    return;
  }
  AudioSource& effects = EffectsChannel();
  effects.SetMute(!effects.mute());
  Prefs::SetInt(PREF_MUTE_SE, effects.mute() ? 1 : 0);
  UpdateLabelSE();
  // Goes through the flag just set: switching effects on is confirmed by a sound, switching them
  // off is silent.
  PlaySE(buttonSE);
}

void AudioManager::OnClickOK() {
  PlaySE(buttonSE);
  if (soundUI) {
    soundUI->SetActive(false);
  }
  if (orgUI) {
    orgUI->SetActive(true);
  }
  // The panel closes even without working channels; only the report needs them.
  if (Ready() != nullptr) {
    AnalyticsManager::SoundSetting(MusicChannel().mute(), EffectsChannel().mute());
  }
}

std::string AudioManager::LabelText(const std::string& labelKey, bool isMuted) {
  // A text that is not found counts as empty, so a missing name still leaves the ON or OFF part of
  // the label.
  return Localize::GetString(labelKey).value_or("") +
         Localize::GetString(isMuted ? "OFF" : "ON").value_or("");
}

void AudioManager::UpdateLabelBGM() {
  if (Ready() == nullptr) {
    return;
  }
  if (textMusic) {
    textMusic->text = LabelText("MUSIC", MusicChannel().mute());
  }
}

void AudioManager::UpdateLabelSE() {
  if (Ready() == nullptr) {
    return;
  }
  if (textEffect) {
    textEffect->text = LabelText("EFFECT", EffectsChannel().mute());
  }
}

std::vector<std::shared_ptr<const AudioClip>> AudioManager::EffectClips() const {
  // Fields without a clip are returned as empty pointers, so the positions in the list stay fixed.
  return {buttonSE,
          showStageSelectSE,
          stageSelectSE,
          stageStartSE,
          characterClickSE,
          characterBackSE,
          elevatorChimeSE,
          elevatorJustChimeSE,
          elevatorOverAlertSE,
          moveSE,
          pageSE,
          clearSE};
}

}  // namespace liftload
