/*
 * Loads the player record from an internal and an external XML file, keeps one of the two, fits
 * its arrays to the current lengths and hands copies to the save writer. Load runs MergeUserData,
 * which reads both files through ReadRecordFile, and then resizes the clears, fills the unlock
 * lists and saves. The held record, its path and the load outcome are shared by the whole process,
 * and heldInMemory is the switch that stops Save from writing over a file that must stay. The
 * count sources have to be set before the first Load, because it cuts and pads the arrays to their
 * numbers.
 */
#include "data/user_data.h"

#include <algorithm>
#include <iostream>
#include <pugixml.hpp>

#include "data/xml_util.h"
#include "platform/save_writer.h"
#include "platform/storage.h"

namespace liftload {

namespace {

std::unique_ptr<UserData> userData;
std::string filePath;
std::function<std::array<int, UserData::WEIGHT_CLASSES>()> modelCountSource;
std::function<int()> stageCountSource;
bool heldInMemory = false;
UserData::LoadOutcome lastLoadOutcome = UserData::LoadOutcome::FINE;
std::string lastAsidePath;  // where the load kept the copy the player is told of

// What reading one record file gave.
struct RecordFile {
  std::unique_ptr<UserData> record;  // nullptr: no usable record in that file
  bool mustKeep = false;             // the file is still in place and must not be overwritten
};

// Relies on LoadOutcome being declared from the least to the worst news. A tie keeps the first
// entry, and the external file is read first, so when both files are set aside the path kept is
// that of the external copy.
void Note(UserData::LoadOutcome outcome, const std::string& aside = "") {
  // The worst news of a load is the one the player hears.
  if (static_cast<int>(outcome) > static_cast<int>(lastLoadOutcome)) {
    lastLoadOutcome = outcome;
    lastAsidePath = aside;
  }
}

// Hands back the flag without a record, so the caller goes on as if the file held none but knows
// not to write over it.
RecordFile KeepInPlace(UserData::LoadOutcome outcome) {
  Note(outcome);
  RecordFile kept;
  kept.mustKeep = true;
  return kept;
}

// The record in the file at path. A file that cannot be read (also one that is no file at all:
// a FIFO, a socket, a device, a directory) stays where it is (mustKeep). One that is no record
// (not XML, cut short, wrong root) or too large to be one is moved aside; one with fields that do
// not parse is repaired and kept aside as a copy. When it cannot be kept aside, it stays where it
// is (mustKeep). Every way but a plain load is noted for the player.
RecordFile ReadRecordFile(const std::string& path) {
  RecordFile result;
  if (path.empty() || !Storage::Exists(path)) {
    return result;
  }
  FileSystem::ReadResult read = Storage::ReadOrWhy(path);
  if (read.fault == FileSystem::ReadFault::ABSENT) {
    return result;  // gone since it was seen: as if it had never been there
  }
  // A file over the size limit passes this check although it has no bytes: its size alone shows
  // that it is no record, so it is moved aside further down.
  if (!read.bytes && read.fault != FileSystem::ReadFault::TOO_LARGE) {
    std::cerr << "liftload: the player record " << path << " "
              << PosixFileSystem::Describe(read.fault)
              << "; it is left as it is and this run keeps the record in memory\n";
    return KeepInPlace(UserData::LoadOutcome::UNREADABLE);
  }
  std::string error;
  bool repaired = false;
  if (read.bytes) {
    pugi::xml_document document;
    if (XmlUtil::Parse(*read.bytes, document, &error)) {
      result.record = UserData::ReadXml(document, &error, &repaired);
    }
  } else {
    error = "larger than " + std::to_string(FileSystem::MAX_READ_BYTES) + " bytes";
  }
  if (result.record && !repaired) {
    return result;
  }
  // A repaired record needs only a copy, as a later save replaces the file itself, while a file
  // without a record has to leave its place. A parsed record implies that read.bytes is set, so
  // the dereference holds.
  std::optional<std::string> aside =
      result.record ? Storage::CopyAside(path, *read.bytes) : Storage::MoveAside(path);
  if (!aside) {
    std::cerr << "liftload: the player record " << path << " is damaged (" << error
              << ") and could not be kept aside; it is left as it is and this run keeps the "
                 "record in memory\n";
    return KeepInPlace(UserData::LoadOutcome::NOT_KEPT_ASIDE);
  }
  if (result.record) {
    std::cerr << "liftload: the player record " << path << " was repaired (" << error
              << "); the file as it was is kept as " << *aside << "\n";
    Note(UserData::LoadOutcome::REPAIRED, *aside);
  } else {
    std::cerr << "liftload: the player record " << path << " is damaged (" << error
              << "); moved to " << *aside << "\n";
    Note(UserData::LoadOutcome::SET_ASIDE, *aside);
  }
  return result;
}

// An empty element gives an empty string, not null. The pointer belongs to the document and must
// not outlive it.
const char* Text(const pugi::xml_node& element) {
  return element.text().get();
}

}  // namespace

UserData::UserData() : clears(static_cast<std::size_t>(StageCount()), 0) {}

// Load always leaves a record behind, so the dereference holds. The reference ends with the next
// Load, MergeUserData or Reset, since they drop the held object; do not keep it across them.
UserData& UserData::GetInstance() {
  if (!userData) {
    Load();
  }
  return *userData;
}

void UserData::Load() {
  lastLoadOutcome = LoadOutcome::FINE;
  lastAsidePath.clear();
  // Without an internal directory the bare file name is used, relative to the working directory.
  // An empty external path instead makes ReadRecordFile report that there is no file.
  filePath = Storage::InternalDir().empty() ? FILE_NAME : Storage::InternalDir() + "/" + FILE_NAME;
  const std::string externalFilePath =
      Storage::ExternalDir().empty() ? std::string() : Storage::ExternalDir() + "/" + FILE_NAME;
  MergeUserData(filePath, externalFilePath);
  const std::size_t stages = static_cast<std::size_t>(StageCount());
  if (userData) {
    // Lengths are fitted after the merge, so the merge compares the arrays as they were stored.
    // With 300 stored entries and 320 stages the last 20 become 0; with 280 stages the last 20
    // stored ones are dropped.
    if (userData->clears.size() != stages) {
      std::vector<int32_t> resized(stages, 0);
      std::copy_n(userData->clears.begin(), std::min(stages, userData->clears.size()),
                  resized.begin());
      userData->clears = std::move(resized);
    }
  } else {
    userData = std::make_unique<UserData>();
  }
  userData->InitListIsUnlockCharacters();
  userData->Save();
}

void UserData::MergeUserData(const std::string& internalFilePath,
                             const std::string& externalFilePath) {
  if (filePath.empty()) {
    filePath = internalFilePath;
  }
  userData.reset();
  heldInMemory = false;
  std::unique_ptr<UserData> external = ReadRecordFile(externalFilePath).record;
  RecordFile internal = ReadRecordFile(internalFilePath);
  // Only the internal file's flag counts, because Save writes to the internal path alone. An
  // external file that could not be read gives no record, so the early return below leaves it
  // untouched.
  heldInMemory = internal.mustKeep;
  if (!external) {
    userData = std::move(internal.record);
    return;
  }
  // The external record wins only when it is behind in neither measure, and a full tie goes to it.
  // With 50 clears and 6 unlocked outside against 40 and 7 inside, 6 < 7 keeps the internal
  // record. The loser is dropped whole; no fields are mixed. An absent unlock list counts as 0
  // here, since the defaults are filled in later.
  if (internal.record && (external->ClearsSum() < internal.record->ClearsSum() ||
                          external->UnlockedCount() < internal.record->UnlockedCount())) {
    userData = std::move(internal.record);
  } else {
    userData = std::move(external);
  }
  // The external file goes only once the merged record is on disk; until then (a failed save, a
  // record held in memory) it is merged again at the next start. So this save is made at once,
  // after anything the writer still has queued, and its own result decides.
  SaveWriter::Flush();
  if (!heldInMemory && SaveWriter::Submit(
                           filePath, [&] { return XmlUtil::Render(*userData); },
                           "liftload: could not save the migrated player record to " + filePath,
                           SaveWriter::When::NOW)) {
    if (!Storage::Delete(externalFilePath)) {
      std::cerr << "liftload: could not delete the migrated record " << externalFilePath << "\n";
    }
  }
}

bool UserData::Save() {
  if (filePath.empty()) {
    std::cerr << "liftload: could not save the player record: no record file path (Load has not "
                 "run)\n";
    return false;
  }
  if (heldInMemory) {
    return false;  // the file on disk is the player's and must not be overwritten
  }
  // The lambda shares ownership of the copy, so changes to the live record, or its end in Reset,
  // cannot reach what is still to be rendered.
  std::shared_ptr<const UserData> snapshot = Snapshot();
  return SaveWriter::Submit(
      filePath, [snapshot] { return XmlUtil::Render(*snapshot); },
      "liftload: could not save the player record: cannot write " + filePath);
}

// The class cannot be copied, so the fields are carried over by hand. A new persistent field has
// to be added here as well as in WriteXml and ReadXml; left out here, it would be saved with its
// new-record value.
std::shared_ptr<const UserData> UserData::Snapshot() const {
  auto copy = std::make_shared<UserData>();
  copy->coins = coins;
  copy->isPound = isPound;
  copy->clears = clears;
  copy->listIsUnlockCharacters = listIsUnlockCharacters;
  copy->unlockCharacters = unlockCharacters;
  copy->timeLastWatchMovie = timeLastWatchMovie;
  return copy;
}

bool UserData::AddCoins(int32_t _coins) {
  RaiseCoins(_coins);
  return Save();
}

void UserData::RaiseCoins(int32_t _coins) {
  // The sum is taken in 64 bits so that it cannot overflow before the clamp: 999,999,990 + 20
  // gives 1,000,000,010, which is stored as 999,999,999. A negative amount lowers the coins and
  // may take them below zero.
  int64_t sum = int64_t{coins} + int64_t{_coins};
  sum = std::clamp<int64_t>(sum, INT32_MIN, COINS_MAX);
  coins = static_cast<int32_t>(sum);
}

void UserData::InitListIsUnlockCharacters() {
  if (!listIsUnlockCharacters) {
    listIsUnlockCharacters = UnlockLists(WEIGHT_CLASSES);
  }
  // Missing weight classes are added as absent arrays, and those past the eighth are cut.
  listIsUnlockCharacters->resize(WEIGHT_CLASSES);
  std::array<int, WEIGHT_CLASSES> counts{};
  if (modelCountSource) {
    counts = modelCountSource();
  } else {
    for (int k = 0; k < WEIGHT_CLASSES; ++k) {
      const auto& inner = (*listIsUnlockCharacters)[static_cast<std::size_t>(k)];
      // The present length makes the call below a no-op for that class; 2 matches the number of
      // models that a newly created array has unlocked.
      counts[static_cast<std::size_t>(k)] = inner ? static_cast<int>(inner->size()) : 2;
    }
  }
  for (int k = 0; k < WEIGHT_CLASSES; ++k) {
    InitListIsUnlockCharacters(k, counts[static_cast<std::size_t>(k)]);
  }
}

void UserData::InitListIsUnlockCharacters(int index, int length) {
  if (index < 0) {
    return;
  }
  if (!listIsUnlockCharacters) {
    listIsUnlockCharacters = UnlockLists(WEIGHT_CLASSES);
  }
  if (static_cast<std::size_t>(index) >= listIsUnlockCharacters->size()) {
    listIsUnlockCharacters->resize(static_cast<std::size_t>(index) + 1);
  }
  const std::size_t size = static_cast<std::size_t>(std::max(0, length));
  // Taken only after the resize above, which may move the elements and would leave an earlier
  // reference dangling.
  std::optional<std::vector<bool>>& inner =
      (*listIsUnlockCharacters)[static_cast<std::size_t>(index)];
  if (inner && inner->size() == size) {
    return;
  }
  // A stored {true, true, false} brought to length 5 becomes {true, true, false, false, false};
  // brought to length 2 it becomes {true, true}. An absent array with length 1 gets just {true},
  // and a negative length gives an empty array.
  std::vector<bool> resized(size, false);
  if (inner) {
    std::copy_n(inner->begin(), std::min(size, inner->size()), resized.begin());
  } else {
    for (std::size_t i = 0; i < std::min<std::size_t>(2, size); ++i) {
      resized[i] = true;
    }
  }
  inner = std::move(resized);
}

int64_t UserData::ClearsSum() const {
  int64_t sum = 0;
  for (int32_t c : clears) {
    sum += c;
  }
  return sum;
}

int UserData::UnlockedCount() const {
  int count = 0;
  if (listIsUnlockCharacters) {
    for (const auto& inner : *listIsUnlockCharacters) {
      if (inner) {
        count += static_cast<int>(std::count(inner->begin(), inner->end(), true));
      }
    }
  }
  return count;
}

void UserData::SetModelCountSource(std::function<std::array<int, WEIGHT_CLASSES>()> source) {
  modelCountSource = std::move(source);
}

void UserData::SetStageCountSource(std::function<int()> source) {
  stageCountSource = std::move(source);
}

int UserData::StageCount() {
  return std::max(0, stageCountSource ? stageCountSource() : STAGES_WITHOUT_SOURCE);
}

const std::string& UserData::FilePath() {
  return filePath;
}

UserData* UserData::Held() {
  return userData.get();
}

// The two count sources stay set, so the next Load uses them again.
void UserData::Reset() {
  userData.reset();
  filePath.clear();
  heldInMemory = false;
  lastLoadOutcome = LoadOutcome::FINE;
  lastAsidePath.clear();
}

bool UserData::HeldInMemory() {
  return heldInMemory;
}

UserData::LoadOutcome UserData::LastLoadOutcome() {
  return lastLoadOutcome;
}

const std::string& UserData::LastAsidePath() {
  return lastAsidePath;
}

// Writes the fields in the order of their declaration. ReadXml finds them by element name, so a
// renamed element here would no longer be read back.
void UserData::WriteXml(pugi::xml_document& document) const {
  pugi::xml_node root = XmlUtil::NewDocument(document, "UserData");
  root.append_child("coins").text().set(XmlUtil::IntText(coins).c_str());
  root.append_child("isPound").text().set(XmlUtil::BoolText(isPound));
  pugi::xml_node clearsNode = root.append_child("clears");
  for (int32_t c : clears) {
    clearsNode.append_child("int").text().set(XmlUtil::IntText(c).c_str());
  }
  if (listIsUnlockCharacters) {
    pugi::xml_node lists = root.append_child("listIsUnlockCharacters");
    for (const auto& inner : *listIsUnlockCharacters) {
      pugi::xml_node array = lists.append_child("ArrayOfBoolean");
      if (!inner) {
        // An inner array's position is its weight class, so an absent one is written as a nil
        // element instead of being skipped, which would shift the classes after it.
        XmlUtil::SetNil(array);
        continue;
      }
      for (bool unlocked : *inner) {
        array.append_child("boolean").text().set(XmlUtil::BoolText(unlocked));
      }
    }
  }
  root.append_child("unlockCharacters").text().set(XmlUtil::IntText(unlockCharacters).c_str());
  root.append_child("timeLastWatchMovie")
      .text()
      .set(timeLastWatchMovie.ToRoundTripString().c_str());
}

std::unique_ptr<UserData> UserData::ReadXml(const pugi::xml_document& document, std::string* error,
                                            bool* repaired) {
  // Steps over a declaration or comments before the root. A document without any element gives a
  // null node with an empty name, which fails the check below.
  pugi::xml_node root = document.find_child(
      [](const pugi::xml_node& node) { return node.type() == pugi::node_element; });
  if (std::string(root.name()) != "UserData") {
    XmlUtil::SetError(error, std::string("root element is <") + root.name() + ">, not <UserData>");
    return nullptr;
  }
  // The constructor has already set every field to its new-record value, so an element that is
  // missing from the file needs no handling and does not count as a repair.
  auto record = std::make_unique<UserData>();
  bool anyBad = false;
  // A value that does not parse leaves the new-record value in place; the first is named.
  auto bad = [&](const pugi::xml_node& element) {
    if (!anyBad) {
      XmlUtil::SetError(
          error, std::string("bad value \"") + Text(element) + "\" in <" + element.name() + ">");
    }
    anyBad = true;
  };
  auto readInt = [&](const pugi::xml_node& element, int32_t& into) {
    std::optional<int32_t> value = XmlUtil::ParseInt(Text(element));
    // Both branches are cast to void because bad returns nothing and the two sides of the
    // conditional must agree in type.
    value ? void(into = *value) : bad(element);
  };
  auto readBool = [&](const pugi::xml_node& element, bool fallback) {
    std::optional<bool> value = XmlUtil::ParseBool(Text(element));
    if (!value) {
      bad(element);
    }
    return value.value_or(fallback);
  };
  for (pugi::xml_node field : root.children()) {
    if (field.type() != pugi::node_element) {
      continue;
    }
    const std::string name = field.name();
    if (name == "coins") {
      readInt(field, record->coins);
    } else if (name == "unlockCharacters") {
      readInt(field, record->unlockCharacters);
    } else if (name == "isPound") {
      record->isPound = readBool(field, false);
    } else if (name == "clears") {
      if (XmlUtil::IsNil(field)) {
        continue;
      }
      std::vector<int32_t> values;
      for (pugi::xml_node entry : field.children("int")) {
        // The entry is added as 0 before it is parsed, so a bad one keeps its place: 3, x, 5 is
        // read as 3, 0, 5 and the later stages keep their own clears.
        readInt(entry, values.emplace_back(0));
      }
      record->clears = std::move(values);
    } else if (name == "listIsUnlockCharacters") {
      if (XmlUtil::IsNil(field)) {
        // A nil list stays absent in the record; InitListIsUnlockCharacters creates it during
        // Load.
        continue;
      }
      UnlockLists lists;
      for (pugi::xml_node array : field.children("ArrayOfBoolean")) {
        if (XmlUtil::IsNil(array)) {
          lists.emplace_back(std::nullopt);
          continue;
        }
        std::vector<bool> flags;
        for (pugi::xml_node entry : array.children("boolean")) {
          flags.push_back(readBool(entry, false));
        }
        lists.emplace_back(std::move(flags));
      }
      record->listIsUnlockCharacters = std::move(lists);
    } else if (name == "timeLastWatchMovie") {
      std::optional<DateTime> value = DateTime::ParseRoundTrip(Text(field));
      value ? void(record->timeLastWatchMovie = *value) : bad(field);
    }
    // Unknown elements are ignored, as XmlSerializer does.
  }
  // Written only when a record is returned; with a wrong root the caller's flag keeps the value it
  // had.
  if (repaired != nullptr) {
    *repaired = anyBad;
  }
  return record;
}

}  // namespace liftload
