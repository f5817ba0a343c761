#pragma once

#include <string>
#include <vector>

namespace liftload {

class Engine;

// Tells the player, with a short notice in their language, what they would otherwise never
// learn of: that the record had to be repaired or set aside (and where the copy was kept), or
// cannot be written this run; that the preferences cannot be read; that saves fail (the first
// time, and again at most once a minute of game time while they go on failing), and when saving
// works again after that. Also makes a pause or a quit request wait for the last write, since
// the system may end the app right after either.
class SaveNotice {
 public:
  // One notice as it was shown.
  struct Shown {
    std::string key;
    std::string text;
    float time = 0.0f;  // game seconds (Engine::time) when it was shown
  };

  // Polls once a frame and flushes the writer at a pause or a quit request.
  static void Attach(Engine& engine);
  // Shows what the last load found (once) and what the finished writes since the last call
  // mean; now is the game time in seconds.
  static void Poll(float now = 0.0f);
  // Forgets what was told (a new run in the same process).
  static void Reset();
  // Every notice shown since the last Reset, oldest first.
  static const std::vector<Shown>& ShownSoFar();

  // The shortest game time between two notices of failing saves.
  static constexpr float FAILURE_REPEAT_SECONDS = 60.0f;

  // The text keys of the notices.
  static constexpr const char* SAVE_FAILED = "SAVE_FAILED";
  static constexpr const char* SAVE_WORKS_AGAIN = "SAVE_WORKS_AGAIN";
  static constexpr const char* RECORD_REPAIRED = "RECORD_REPAIRED";
  static constexpr const char* RECORD_SET_ASIDE = "RECORD_SET_ASIDE";
  static constexpr const char* RECORD_UNREADABLE = "RECORD_UNREADABLE";
  static constexpr const char* RECORD_NOT_KEPT_ASIDE = "RECORD_NOT_KEPT_ASIDE";
  static constexpr const char* PREFS_UNREADABLE = "PREFS_UNREADABLE";

 private:
  static void TellLoad(float now);
  static void Show(const char* key, const std::string& value, float now);
};

}  // namespace liftload
