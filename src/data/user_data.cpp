#include "data/user_data.h"

#include <algorithm>
#include <iostream>
#include <pugixml.hpp>

#include "data/xml_util.h"
#include "platform/storage.h"
#include "stage/stage_count.h"

namespace liftload {

namespace {

std::unique_ptr<UserData> userData;
std::string filePath;
std::function<std::array<int, UserData::WEIGHT_CLASSES>()> modelCountSource;

// The record in the file at path: nullptr when there is no file, or when the file cannot be read
// as a record, in which case it is moved aside.
std::unique_ptr<UserData> ReadRecordFile(const std::string& path) {
  if (path.empty() || !Storage::Exists(path)) {
    return nullptr;
  }
  std::string error;
  std::unique_ptr<UserData> record = XmlUtil::Deserialize<UserData>(path, &error);
  if (!record) {
    std::optional<std::string> aside = Storage::MoveAside(path);
    std::cerr << "liftload: the player record " << path << " is damaged (" << error << "); "
              << (aside ? "moved to " + *aside : std::string("could not move it aside")) << "\n";
  }
  return record;
}

const char* Text(const pugi::xml_node& element) {
  return element.text().get();
}

}  // namespace

UserData::UserData() : clears(static_cast<std::size_t>(std::max(0, StageCount::STAGES)), 0) {}

UserData& UserData::GetInstance() {
  if (!userData) {
    Load();
  }
  return *userData;
}

void UserData::Load() {
  filePath = Storage::InternalDir().empty() ? FILE_NAME : Storage::InternalDir() + "/" + FILE_NAME;
  const std::string externalFilePath =
      Storage::ExternalDir().empty() ? std::string() : Storage::ExternalDir() + "/" + FILE_NAME;
  MergeUserData(filePath, externalFilePath);
  const std::size_t stages = static_cast<std::size_t>(std::max(0, StageCount::STAGES));
  if (userData) {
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
  std::unique_ptr<UserData> external = ReadRecordFile(externalFilePath);
  if (external) {
    std::unique_ptr<UserData> internal = ReadRecordFile(internalFilePath);
    if (internal && (external->ClearsSum() < internal->ClearsSum() ||
                     external->UnlockedCount() < internal->UnlockedCount())) {
      userData = std::move(internal);
    } else {
      userData = std::move(external);
    }
    if (userData->Save()) {
      if (!Storage::Delete(externalFilePath)) {
        std::cerr << "liftload: could not delete the migrated record " << externalFilePath << "\n";
      }
    }
    // When the save failed the external file stays: it is merged again at the next start.
    return;
  }
  userData = ReadRecordFile(internalFilePath);
}

bool UserData::Save() {
  std::string error;
  if (filePath.empty()) {
    error = "no record file path (Load has not run)";
  } else if (XmlUtil::Serialize(filePath, *this, &error)) {
    return true;
  }
  std::cerr << "liftload: could not save the player record: " << error << "\n";
  return false;
}

bool UserData::AddCoins(int32_t _coins) {
  int64_t sum = int64_t{coins} + int64_t{_coins};
  sum = std::clamp<int64_t>(sum, INT32_MIN, COINS_MAX);
  coins = static_cast<int32_t>(sum);
  return Save();
}

void UserData::InitListIsUnlockCharacters() {
  if (!listIsUnlockCharacters) {
    listIsUnlockCharacters = UnlockLists(WEIGHT_CLASSES);
  }
  listIsUnlockCharacters->resize(WEIGHT_CLASSES);
  std::array<int, WEIGHT_CLASSES> counts{};
  if (modelCountSource) {
    counts = modelCountSource();
  } else {
    for (int k = 0; k < WEIGHT_CLASSES; ++k) {
      const auto& inner = (*listIsUnlockCharacters)[static_cast<std::size_t>(k)];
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
  std::optional<std::vector<bool>>& inner =
      (*listIsUnlockCharacters)[static_cast<std::size_t>(index)];
  if (inner && inner->size() == size) {
    return;
  }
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

const std::string& UserData::FilePath() {
  return filePath;
}

UserData* UserData::Held() {
  return userData.get();
}

void UserData::Reset() {
  userData.reset();
  filePath.clear();
}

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

std::unique_ptr<UserData> UserData::ReadXml(const pugi::xml_document& document,
                                            std::string* error) {
  pugi::xml_node root = document.find_child(
      [](const pugi::xml_node& node) { return node.type() == pugi::node_element; });
  if (std::string(root.name()) != "UserData") {
    XmlUtil::SetError(error, std::string("root element is <") + root.name() + ">, not <UserData>");
    return nullptr;
  }
  auto record = std::make_unique<UserData>();
  auto bad = [error](const pugi::xml_node& element) {
    XmlUtil::SetError(
        error, std::string("bad value \"") + Text(element) + "\" in <" + element.name() + ">");
    return nullptr;
  };
  for (pugi::xml_node field : root.children()) {
    if (field.type() != pugi::node_element) {
      continue;
    }
    const std::string name = field.name();
    if (name == "coins" || name == "unlockCharacters") {
      std::optional<int32_t> value = XmlUtil::ParseInt(Text(field));
      if (!value) {
        return bad(field);
      }
      (name == "coins" ? record->coins : record->unlockCharacters) = *value;
    } else if (name == "isPound") {
      std::optional<bool> value = XmlUtil::ParseBool(Text(field));
      if (!value) {
        return bad(field);
      }
      record->isPound = *value;
    } else if (name == "clears") {
      if (XmlUtil::IsNil(field)) {
        continue;
      }
      std::vector<int32_t> values;
      for (pugi::xml_node entry : field.children("int")) {
        std::optional<int32_t> value = XmlUtil::ParseInt(Text(entry));
        if (!value) {
          return bad(entry);
        }
        values.push_back(*value);
      }
      record->clears = std::move(values);
    } else if (name == "listIsUnlockCharacters") {
      if (XmlUtil::IsNil(field)) {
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
          std::optional<bool> value = XmlUtil::ParseBool(Text(entry));
          if (!value) {
            return bad(entry);
          }
          flags.push_back(*value);
        }
        lists.emplace_back(std::move(flags));
      }
      record->listIsUnlockCharacters = std::move(lists);
    } else if (name == "timeLastWatchMovie") {
      std::optional<DateTime> value = DateTime::ParseRoundTrip(Text(field));
      if (!value) {
        return bad(field);
      }
      record->timeLastWatchMovie = *value;
    }
    // Unknown elements are ignored, as XmlSerializer does.
  }
  return record;
}

}  // namespace liftload
