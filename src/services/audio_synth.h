#pragma once

#include <memory>

#include "platform/audio_clip.h"

namespace liftload {

class AudioManager;

// The game's sounds, made in code by additive synthesis (sine partials with envelopes, a little
// shaped noise). No sound files ship with the game. Each clip renders when it is first played
// (the music in the background, see SdlAudioOutput), so a sound that never plays costs nothing;
// the two music pieces loop without a seam (tails that run past the end are folded back onto
// the beginning).
class AudioSynth {
 public:
  AudioSynth() = delete;

  // A soft bell, for a rider entering or leaving an elevator.
  static std::shared_ptr<const AudioClip> SoftBell();
  // A bright rising major chord, for an elevator that is exactly full.
  static std::shared_ptr<const AudioClip> RisingChord();
  // A short low double buzz, for an overloaded elevator.
  static std::shared_ptr<const AudioClip> Buzz();
  // A crisp click, for buttons and picking a person up.
  static std::shared_ptr<const AudioClip> Click();
  // A falling blip, for a person going back to the floor.
  static std::shared_ptr<const AudioClip> FallingBlip();
  // A whoosh of swept noise, for people moving and for the stage select sliding in.
  static std::shared_ptr<const AudioClip> Whoosh();
  // A short tick, for turning a page.
  static std::shared_ptr<const AudioClip> Tick();
  // A short brass-like fanfare, for a cleared stage.
  static std::shared_ptr<const AudioClip> Fanfare();
  // A two-note jingle, for a stage starting.
  static std::shared_ptr<const AudioClip> StartJingle();
  // Calm looping music for the title and stage select (24 s).
  static std::shared_ptr<const AudioClip> TitleMusic();
  // Lively looping music for a stage in play (16 s).
  static std::shared_ptr<const AudioClip> StageMusic();

  // Gives the manager its two music clips and twelve effect clips.
  static void AssignClips(AudioManager& manager);
};

}  // namespace liftload
