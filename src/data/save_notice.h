#pragma once

#include <string>

namespace liftload {

class Engine;

// Tells the player, with a short notice in their language, what they would otherwise never
// learn of: that the record had to be repaired or cannot be written this run, the first time a
// save fails, and when saving works again after that. Also makes a pause or a quit request wait
// for the last write, since the system may end the app right after either.
class SaveNotice {
 public:
  // Polls once a frame and flushes the writer at a pause or a quit request.
  static void Attach(Engine& engine);
  // Shows what the last load found (once) and what the finished writes since the last call mean.
  static void Poll();
  // Forgets what was told (a new run in the same process).
  static void Reset();

  // The text keys of the notices.
  static constexpr const char* SAVE_FAILED = "SAVE_FAILED";
  static constexpr const char* SAVE_WORKS_AGAIN = "SAVE_WORKS_AGAIN";
  static constexpr const char* RECORD_REPAIRED = "RECORD_REPAIRED";
  static constexpr const char* RECORD_UNREADABLE = "RECORD_UNREADABLE";
  static constexpr const char* RECORD_NOT_KEPT_ASIDE = "RECORD_NOT_KEPT_ASIDE";

 private:
  static void Show(const char* key);
};

}  // namespace liftload
