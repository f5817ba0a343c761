// A record cut short anywhere, or too large to be one, is set aside and the player is told where
// the copy was kept; nothing is lost without a word.

#include <gtest/gtest.h>

#include <filesystem>

#include "backends/headless/recording_system_services.h"
#include "data/save_notice.h"
#include "data/user_data.h"
#include "data/xml_util.h"
#include "platform/placeholder.h"
#include "platform/save_writer.h"
#include "platform/storage.h"
#include "platform/system_services.h"
#include "platform/temp_dir.h"
#include "services/localize.h"

namespace liftload {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// A record with progress in every field, as the game writes it.
const std::string REAL_RECORD =
    std::string(LIFTLOAD_TEST_FIXTURES) + "/userdata/internal_wins_by_clears/internal.dat";
// One offset in so many is tried here; bench/record_truncation.sh tries them all.
constexpr std::size_t OFFSET_STEP = 37;

class RecordSetAsideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SystemServices::Set(system_);
    Storage::Configure(dir.Path(), "");
    UserData::SetStageCountSource(nullptr);
    UserData::SetModelCountSource(nullptr);
    Localize::Reset();
  }
  void TearDown() override {
    UserData::Reset();
    SaveNotice::Reset();
    SystemServices::Set(nullptr);
  }

  // A new start on a record file holding bytes: the record it loads, rendered, and the notices.
  std::string StartOn(const std::string& bytes) {
    std::filesystem::remove_all(dir.Path());
    std::filesystem::create_directories(dir.Path());
    WriteFile(Record(), bytes);
    UserData::Reset();
    SaveNotice::Reset();
    system_ = std::make_shared<RecordingSystemServices>();
    SystemServices::Set(system_);
    const std::string loaded = XmlUtil::Render(UserData::GetInstance());
    SaveNotice::Poll();
    return loaded;
  }
  std::vector<std::string> Notices() const {
    std::vector<std::string> texts;
    for (const auto& request : system_->requests()) {
      texts.push_back(request.text);
    }
    return texts;
  }
  std::string Record() const { return dir.File(UserData::FILE_NAME); }
  std::string Aside() const { return Record() + Storage::DAMAGED_INFIX + "1"; }
  static std::string SetAsideText() {
    return Placeholder::Replace(Localize::TextOf(SaveNotice::RECORD_SET_ASIDE),
                                std::string(UserData::FILE_NAME) + Storage::DAMAGED_INFIX + "1");
  }

  TempDir dir;
  std::shared_ptr<RecordingSystemServices> system_ = std::make_shared<RecordingSystemServices>();
};

TEST_F(RecordSetAsideTest, ARecordCutShortAnywhereIsToldOrWhole) {
  const std::string whole = ReadFile(REAL_RECORD);
  ASSERT_GT(whole.size(), 1000u);
  const std::string intact = StartOn(whole);
  EXPECT_TRUE(Notices().empty());
  int told = 0;
  for (std::size_t cut = 0; cut < whole.size(); cut += OFFSET_STEP) {
    const std::string bytes = whole.substr(0, cut);
    const std::string loaded = StartOn(bytes);
    if (loaded == intact && Notices().empty()) {
      continue;  // only what carries no meaning was cut (the last line end)
    }
    ++told;
    EXPECT_EQ(Notices(), std::vector<std::string>{SetAsideText()}) << "cut at " << cut;
    EXPECT_EQ(ReadFile(Aside()), bytes) << "the copy is the file as it was, cut at " << cut;
  }
  EXPECT_GE(told, static_cast<int>(whole.size() / OFFSET_STEP) - 1);
}

// The size cap: a record of FileSystem::MAX_READ_BYTES loads, one byte more is never loaded but
// kept aside whole, and the player is told.
TEST_F(RecordSetAsideTest, ARecordOverTheSizeCapIsSetAsideNeverLoaded) {
  const std::string whole = ReadFile(REAL_RECORD);
  const std::size_t close = whole.rfind("</UserData>");
  ASSERT_NE(close, std::string::npos);
  const std::string padding(FileSystem::MAX_READ_BYTES - whole.size(), ' ');
  const std::string atCap = whole.substr(0, close) + padding + whole.substr(close);
  ASSERT_EQ(atCap.size(), FileSystem::MAX_READ_BYTES);
  const std::string intact = StartOn(whole);
  EXPECT_EQ(StartOn(atCap), intact);
  EXPECT_TRUE(Notices().empty());

  const std::string overCap = whole.substr(0, close) + padding + " " + whole.substr(close);
  EXPECT_NE(StartOn(overCap), intact) << "a fresh record";
  EXPECT_EQ(UserData::GetInstance().coins, 0);
  EXPECT_EQ(UserData::LastLoadOutcome(), UserData::LoadOutcome::SET_ASIDE);
  EXPECT_EQ(Notices(), std::vector<std::string>{SetAsideText()});
  EXPECT_EQ(ReadFile(Aside()), overCap) << "kept aside as it was";
}

}  // namespace
}  // namespace liftload
