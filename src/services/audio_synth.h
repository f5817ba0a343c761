#pragma once

#include <memory>

#include "platform/audio_clip.h"
#include "services/audio_score.h"

namespace liftload {

class AudioManager;

// The game's sounds, made in code by additive synthesis (sine partials with envelopes, a little
// shaped noise) from AudioScore recipes. No sound files ship with the game. Each effect renders
// whole when it is first played, so a sound that never plays costs nothing; the two music pieces
// are never kept whole but rendered in blocks as they play (AudioScoreStream), at a fixed gain
// each, and loop without a seam (tails that run past the end sound again at the beginning).
class AudioSynth {
 public:
  AudioSynth() = delete;

  // A soft bell, for a rider entering or leaving an elevator.
  static std::shared_ptr<const AudioClip> SoftBell();
  // A bright rising major chord, for an elevator that is exactly full.
  static std::shared_ptr<const AudioClip> RisingChord();
  // A short low double buzz, for an overloaded elevator.
  static std::shared_ptr<const AudioClip> Buzz();
  // A crisp click, for buttons.
  static std::shared_ptr<const AudioClip> Click();
  // A falling blip, for a person going back to the floor.
  static std::shared_ptr<const AudioClip> FallingBlip();
  // A whoosh of swept noise, for people moving.
  static std::shared_ptr<const AudioClip> Whoosh();
  // A short tick, for turning a page.
  static std::shared_ptr<const AudioClip> Tick();
  // A short brass-like fanfare, for a cleared stage.
  static std::shared_ptr<const AudioClip> Fanfare();
  // A two-note jingle, for a stage starting.
  static std::shared_ptr<const AudioClip> StartJingle();
  // A short rising bloop, for picking a person up.
  static std::shared_ptr<const AudioClip> PickUp();
  // Two struck bars a fifth apart, for choosing a stage.
  static std::shared_ptr<const AudioClip> StageChoice();
  // A rising bell sweep over air, for the stage select sliding in.
  static std::shared_ptr<const AudioClip> SlideIn();
  // Calm looping music for the title and stage select (24 s).
  static std::shared_ptr<const AudioClip> TitleMusic();
  // Lively looping music for a stage in play (16 s).
  static std::shared_ptr<const AudioClip> StageMusic();

  // The music's recipes (made once, shared by every stream) and their fixed gains.
  static std::shared_ptr<const AudioScore> TitleMusicScore();
  static std::shared_ptr<const AudioScore> StageMusicScore();
  static float TitleMusicGain();
  static float StageMusicGain();

  // Gives the manager its two music clips and twelve effect clips.
  static void AssignClips(AudioManager& manager);
};

}  // namespace liftload
