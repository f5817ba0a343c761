#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/user_data.h"
#include "platform/date_time.h"

namespace liftload {

class AudioOutput;
class FileSystem;
class SystemServices;
class TextMeasurer;

// What a run of the game starts with before its first scene object exists. Every field has the
// value a player's run uses; a test changes only what it needs (a fixed clock, a seed, sounds
// into a recording device, a file system that fails).
struct GameServicesDescription {
  // The player record, the preferences and the analytics file live here.
  std::string dataDir;
  // Where an older install left its record; none: "external" inside the data directory, "":
  // there is none to merge.
  std::optional<std::string> externalDir;
  // The preferences file inside the data directory; "": kept in memory only, never written.
  std::string prefsFileName = "preferences.txt";
  // "" follows the system's language.
  std::string language;
  // none: a seed from the clock, so that two runs differ.
  std::optional<uint32_t> seed;
  // none: the system clock.
  std::function<DateTime()> clock;
  // Each none: the quiet stand-in until a front end sets its own (the window sets its sound
  // device once it is open).
  std::shared_ptr<AudioOutput> audio;
  std::shared_ptr<SystemServices> system;
  std::shared_ptr<FileSystem> fileSystem;
  std::shared_ptr<TextMeasurer> textMeasurer;
  // How many models each weight class has; none: the catalogue's.
  std::function<std::array<int, UserData::WEIGHT_CLASSES>()> modelCounts;
  // Saves leave the frame on a writer thread; the end of the run waits for the last one.
  bool saveThread = false;
};

// Starts the class-wide services of the game from a description and undoes every one of them
// when it ends, so that a test leaves the next one the state a fresh process has. One at a time.
class GameServices {
 public:
  explicit GameServices(const GameServicesDescription& description);
  ~GameServices();
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  const GameServicesDescription& description() const { return description_; }
  std::string DataFile(const std::string& name) const;

 private:
  GameServicesDescription description_;
};

}  // namespace liftload
