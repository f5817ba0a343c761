#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/date_time.h"

namespace pugi {
class xml_document;
}

namespace liftload {

// The player record: one per process, reached with GetInstance(), kept in the XML
// file UserData.dat of the internal files directory. Whoever changes a field calls Save().
//
// Beyond the plain load-and-save rules, all covered by the tests:
// - Saves are atomic (Storage::WriteAtomic) and go through the SaveWriter: Save copies the record
//   and hands the copy over, so what it returns the file will hold. A failed save leaves the
//   previous file as it was and prints one line to stderr; the game goes on, the next Save tries
//   again, and the player hears of it through SaveNotice.
// - A record file that is not a record at all (not XML, cut short, wrong root, larger than
//   FileSystem::MAX_READ_BYTES) is moved aside (Storage::MoveAside, never deleted, the large one
//   never read whole) and the load goes on as if that file were absent.
// - A record with fields that do not parse (a bad number, a bad boolean, an empty element) is
//   repaired: each such field, or array entry, takes its new-record value and every other field
//   keeps its stored value. The file as it was is kept aside as a copy before the repaired record
//   replaces it.
// - A record file that exists but cannot be read (permissions, an I/O error, a FIFO, socket,
//   device or directory in its place, none of them ever opened for reading), or a damaged one
//   that cannot be kept aside, is never overwritten: the game runs on a record in memory and
//   Save writes nothing for the rest of the run.
// - With no external files directory (Storage::ExternalDir() empty) the external file is absent.
// - The external file is deleted only after the merged record was saved internally.
// - Stored arrays longer than the current length (clears over StageCount(), an unlock array over
//   its model count, more than 8 unlock arrays) keep their first entries and are cut.
class UserData {
 public:
  static inline const std::string FILE_NAME = "UserData.dat";
  static constexpr int32_t COINS_MAX = 999'999'999;
  static constexpr int WEIGHT_CLASSES = 8;
  // Stages a record holds clears for while no stage count source is set (the whole set).
  static constexpr int STAGES_WITHOUT_SOURCE = 300;

  using UnlockLists = std::vector<std::optional<std::vector<bool>>>;

  // Persistent fields, in file order.
  int32_t coins = 0;
  bool isPound = false;
  std::vector<int32_t> clears;  // entry s - 1: clears of stage s
  // Absent until InitListIsUnlockCharacters; after Load 8 inner arrays, all present.
  std::optional<UnlockLists> listIsUnlockCharacters;
  int32_t unlockCharacters = 0;
  DateTime timeLastWatchMovie;  // MinValue() in a new record

  // A new record: clears = StageCount() zeros.
  UserData();
  UserData(const UserData&) = delete;
  UserData& operator=(const UserData&) = delete;

  // The record; the first call runs Load().
  static UserData& GetInstance();
  // Takes the record from the files (merge, repair, unlock lists) and saves it.
  static void Load();
  // Reads whichever of the two files exist and holds the winning record (none when neither
  // could be read). An external record is saved to FilePath() (set to internalFilePath when
  // still empty), and then the external file is deleted.
  static void MergeUserData(const std::string& internalFilePath,
                            const std::string& externalFilePath);

  // Hands a copy of the record to the SaveWriter for FilePath(). False when nothing will be
  // written (no path, or the record is held in memory only) or, without a writer thread, when the
  // write failed (with one line on stderr).
  bool Save();
  // RaiseCoins(_coins), then Save(); returns Save's result.
  bool AddCoins(int32_t _coins);
  // coins + _coins, capped at COINS_MAX (and never below the 32-bit minimum), without saving:
  // for a change of several fields that reaches the disk as one save.
  void RaiseCoins(int32_t _coins);
  // Brings the unlock lists in line with the model counts (SetModelCountSource).
  void InitListIsUnlockCharacters();
  // Brings inner array index to length entries: kept when already that long; resized
  // keeping its first entries (new ones locked); created with entries 0 and 1 unlocked.
  void InitListIsUnlockCharacters(int index, int length);

  // The two merge measures: sum of clears, number of unlocked models.
  int64_t ClearsSum() const;
  int UnlockedCount() const;

  // Where the model count of each weight class comes from (the character generator's lists).
  // Without a source, InitListIsUnlockCharacters keeps each present inner array's length and
  // gives absent ones 2 entries.
  static void SetModelCountSource(std::function<std::array<int, WEIGHT_CLASSES>()> source);
  // Where the number of stages comes from (the stage select screen's STAGES): a new record has
  // that many clears, and a loaded one is cut or padded to it.
  static void SetStageCountSource(std::function<int()> source);
  // The source's number of stages, or STAGES_WITHOUT_SOURCE; never below 0.
  static int StageCount();
  // Full path of the internal record file; empty until Load.
  static const std::string& FilePath();
  // The held record, or nullptr before Load.
  static UserData* Held();
  // Forgets the held record and the file path (as a new process would start).
  static void Reset();
  // True when this run must not write the record file (it could not be read, or a damaged one
  // could not be kept aside): the record lives in memory only.
  static bool HeldInMemory();

  // What the last Load found in the files, for the player's notice, from the least to the worst
  // news: repaired (a copy of the file as it was kept aside), set aside (no record in it, moved
  // aside), unreadable (kept in place), damaged but not kept aside (kept in place).
  enum class LoadOutcome { FINE, REPAIRED, SET_ASIDE, UNREADABLE, NOT_KEPT_ASIDE };
  static LoadOutcome LastLoadOutcome();
  // Where the copy of LastLoadOutcome is (REPAIRED, SET_ASIDE); empty otherwise.
  static const std::string& LastAsidePath();

  // XmlUtil's record interface.
  void WriteXml(pugi::xml_document& document) const;
  // Fields that do not parse take their new-record value and set *repaired (when not null).
  static std::unique_ptr<UserData> ReadXml(const pugi::xml_document& document, std::string* error,
                                           bool* repaired = nullptr);

 private:
  std::shared_ptr<const UserData> Snapshot() const;
};

}  // namespace liftload
