// The player record's start on any file content: the internal record, the external one, or
// both (merged). The first byte chooses which; for both, the first NUL byte ends the internal
// file and the rest is the external one. Every start
// must end with a whole record, written back so that it reads as the same record, and a second
// start must find nothing more to repair.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "data/user_data.h"
#include "data/xml_util.h"
#include "memory_file_system.h"
#include "platform/storage.h"

namespace {

using liftload::Storage;
using liftload::UserData;
using liftload::XmlUtil;

const std::string INTERNAL_DIR = "/data";
const std::string EXTERNAL_DIR = "/data/external";

void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

std::array<int, UserData::WEIGHT_CLASSES> Models() {
  return {4, 4, 4, 4, 4, 4, 3, 2};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) {
    return 0;
  }
  // The record's own stderr lines about damage would drown the fuzzer's output.
  static std::ostringstream quiet;
  std::cerr.rdbuf(quiet.rdbuf());
  quiet.str("");
  const int which = data[0] % 3;  // 0: internal, 1: external, 2: both
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t split = std::min(bytes.find('\0'), bytes.size());
  auto fs = std::make_shared<liftload::fuzz::MemoryFileSystem>();
  const std::string internal = INTERNAL_DIR + "/" + UserData::FILE_NAME;
  const std::string external = EXTERNAL_DIR + "/" + UserData::FILE_NAME;
  if (which == 0) {
    fs->files[internal] = bytes;
  } else if (which == 1) {
    fs->files[external] = bytes;
  } else {
    fs->files[internal] = bytes.substr(0, split);
    fs->files[external] = bytes.substr(std::min(split + 1, bytes.size()));
  }
  Storage::SetFileSystem(fs);
  Storage::Configure(INTERNAL_DIR, EXTERNAL_DIR);
  UserData::SetStageCountSource(nullptr);
  UserData::SetModelCountSource(&Models);
  UserData::Reset();

  const UserData& record = UserData::GetInstance();
  Check(record.clears.size() == 300);
  Check(record.listIsUnlockCharacters && record.listIsUnlockCharacters->size() == 8);
  for (std::size_t k = 0; k < 8; ++k) {
    const auto& inner = (*record.listIsUnlockCharacters)[k];
    Check(inner && static_cast<int>(inner->size()) == Models()[k]);
  }
  const std::string written = XmlUtil::Render(record);
  Check(fs->files[internal] == written);
  Check(!fs->files.contains(external));

  UserData::Reset();
  const UserData& again = UserData::GetInstance();
  Check(UserData::LastLoadOutcome() == UserData::LoadOutcome::FINE);
  Check(XmlUtil::Render(again) == written);

  UserData::Reset();
  UserData::SetModelCountSource(nullptr);
  Storage::SetFileSystem(nullptr);
  return 0;
}
