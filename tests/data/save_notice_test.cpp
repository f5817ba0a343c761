/*
 * Saves and loads the player's record on a disk that can be made to fail, and checks which notices
 * are shown, how often and in which language. A change to the record goes to SaveWriter, Flush
 * waits for the write, and SaveNotice::Poll turns the outcome into a notice whose text the
 * recording services keep. Poll therefore comes after Flush; the other way round it could miss the
 * outcome. The classes involved hold process-wide state, so the fixture resets it around each
 * test.
 */
#include "data/save_notice.h"

#include <gtest/gtest.h>

#include "backends/headless/headless_device.h"
#include "backends/headless/recording_system_services.h"
#include "data/user_data.h"
#include "platform/engine.h"
#include "platform/file_system.h"
#include "platform/locale.h"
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

// A disk that refuses writes while full is set: as a full disk (every write fails) or as a
// read-only directory (no file can be created).
class BrokenDisk : public PosixFileSystem {
 public:
  // The two faults stop a save at different steps: READ_ONLY at the opening of the file, FULL once
  // it is open and its bytes are being written.
  enum class Fault { NONE, FULL, READ_ONLY };

  Handle OpenForWrite(const std::string& path) override {
    return fault == Fault::READ_ONLY ? INVALID_HANDLE : PosixFileSystem::OpenForWrite(path);
  }
  long Write(Handle handle, const char* data, std::size_t size) override {
    return fault == Fault::FULL ? -1 : PosixFileSystem::Write(handle, data, size);
  }

  // Tests change this while no write is pending: before the writer starts, or after a Flush.
  Fault fault = Fault::NONE;
};

struct NoticeCase {
  BrokenDisk::Fault fault;
  const char* language;
};

// Each test runs once per case, even one that leaves the disk working; for such a test just the
// language differs.
class SaveNoticeTest : public ::testing::TestWithParam<NoticeCase> {
 protected:
  // The disk and the directory are set before the record is reset, so that the first GetInstance()
  // in a test loads from this test's own directory.
  void SetUp() override {
    Locale::SetLanguageOverride(GetParam().language);
    Localize::Reset();
    SystemServices::Set(system_);
    Storage::SetFileSystem(disk_);
    Storage::Configure(dir.Path(), "");
    UserData::SetStageCountSource(nullptr);
    UserData::Reset();
    SaveNotice::Reset();
    // Results left by earlier saves are dropped here, or the first Poll could report them as this
    // test's.
    SaveWriter::TakeResults();
  }
  void TearDown() override {
    // The writer stops first, while the disk and the services it may still need are in place.
    SaveWriter::Stop();
    SystemServices::Set(nullptr);
    Storage::SetFileSystem(nullptr);
    UserData::Reset();
    SaveNotice::Reset();
    Locale::SetLanguageOverride("");
    Localize::Reset();
  }
  // Gives the notices since SetUp, oldest first; nothing clears them between steps, so later
  // checks list the earlier ones again.
  std::vector<std::string> Notices() {
    std::vector<std::string> texts;
    for (const auto& request : system_->requests()) {
      texts.push_back(request.text);
    }
    return texts;
  }
  // value() throws on a missing key, so a text without a translation fails the test instead of
  // matching an equally missing one.
  static std::string Text(const char* key) { return Localize::GetString(key).value(); }

  TempDir dir;
  std::shared_ptr<BrokenDisk> disk_ = std::make_shared<BrokenDisk>();
  std::shared_ptr<RecordingSystemServices> system_ = std::make_shared<RecordingSystemServices>();
};

TEST_P(SaveNoticeTest, TheFirstFailureAndTheRecoveryAreTold) {
  UserData& record = UserData::GetInstance();
  record.AddCoins(3);
  SaveNotice::Poll();
  EXPECT_TRUE(Notices().empty()) << "nothing to tell while saving works";
  // The writer has not been started yet, so the save is already in the file without a Flush.
  const std::string saved = ReadFile(UserData::FilePath());

  disk_->fault = GetParam().fault;
  SaveWriter::Start();
  record.AddCoins(4);
  SaveWriter::Flush();
  SaveNotice::Poll();
  record.AddCoins(5);
  SaveWriter::Flush();
  SaveNotice::Poll();
  EXPECT_EQ(Notices(), std::vector<std::string>{Text(SaveNotice::SAVE_FAILED)}) << "told once";
  EXPECT_EQ(ReadFile(UserData::FilePath()), saved) << "the old record is kept";

  disk_->fault = BrokenDisk::Fault::NONE;
  record.AddCoins(6);
  SaveWriter::Flush();
  SaveNotice::Poll();
  EXPECT_EQ(Notices(), (std::vector<std::string>{Text(SaveNotice::SAVE_FAILED),
                                                 Text(SaveNotice::SAVE_WORKS_AGAIN)}));
  // Dropping the record in memory forces a load from disk. The total is 3 + 4 + 5 + 6 = 18: the
  // coins added while writes failed stayed in memory and went out with the first save that worked.
  UserData::Reset();
  EXPECT_EQ(UserData::GetInstance().coins, 18);
}

TEST_P(SaveNoticeTest, ARepairedRecordIsToldOnce) {
  WriteFile(dir.File(UserData::FILE_NAME),
            "<UserData><coins>7</coins><isPound>True</isPound></UserData>");
  EXPECT_EQ(UserData::GetInstance().coins, 7);
  SaveNotice::Poll();
  // The second Poll has nothing new to tell, which the single expected notice proves.
  SaveNotice::Poll();
  EXPECT_EQ(Notices(), std::vector<std::string>{Placeholder::Replace(
                           Text(SaveNotice::RECORD_REPAIRED), "UserData.dat.damaged-1")});
}

// A record that is no record at all (here: not XML) is moved aside, and the player is told
// where the copy is, in their language.
TEST_P(SaveNoticeTest, ARecordSetAsideIsToldWithWhereTheCopyIs) {
  WriteFile(dir.File(UserData::FILE_NAME), "not a record");
  EXPECT_EQ(UserData::GetInstance().coins, 0);
  SaveNotice::Poll();
  SaveNotice::Poll();
  // at(0) throws when no notice came, where [0] would read past the end.
  const std::string told = Notices().at(0);
  EXPECT_EQ(Notices().size(), 1u);
  EXPECT_NE(told.find("UserData.dat.damaged-1"), std::string::npos) << told;
  EXPECT_EQ(told,
            Placeholder::Replace(Text(SaveNotice::RECORD_SET_ASIDE), "UserData.dat.damaged-1"));
  EXPECT_EQ(ReadFile(dir.File("UserData.dat.damaged-1")), "not a record");
  ASSERT_EQ(SaveNotice::ShownSoFar().size(), 1u);
  EXPECT_EQ(SaveNotice::ShownSoFar()[0].key, SaveNotice::RECORD_SET_ASIDE);
}

// While saves go on failing the player hears of it again, but at most once a minute of game
// time; the notices shown are kept with their keys and times.
TEST_P(SaveNoticeTest, FailingSavesAreToldAgainAtMostOnceAMinute) {
  UserData& record = UserData::GetInstance();
  SaveNotice::Poll(0.0f);
  disk_->fault = GetParam().fault;
  SaveWriter::Start();
  // The first failure is told at 10. 30 and 69.9 fall within a minute of it, 70 is exactly 60
  // later and is told, and 100 and 129.9 fall within the minute that starts at 70.
  for (float now : {10.0f, 30.0f, 69.9f, 70.0f, 100.0f, 129.9f}) {
    record.AddCoins(1);
    SaveWriter::Flush();
    SaveNotice::Poll(now);
  }
  disk_->fault = BrokenDisk::Fault::NONE;
  record.AddCoins(1);
  SaveWriter::Flush();
  SaveNotice::Poll(140.0f);
  std::vector<std::pair<std::string, float>> shown;
  for (const SaveNotice::Shown& notice : SaveNotice::ShownSoFar()) {
    shown.emplace_back(notice.key, notice.time);
  }
  EXPECT_EQ(shown,
            (std::vector<std::pair<std::string, float>>{{SaveNotice::SAVE_FAILED, 10.0f},
                                                        {SaveNotice::SAVE_FAILED, 70.0f},
                                                        {SaveNotice::SAVE_WORKS_AGAIN, 140.0f}}));
  // Three notices reached the system as well, matching the three in SaveNotice's own list.
  EXPECT_EQ(Notices().size(), 3u);
}

// The system may end the app right after a pause or a quit request: both wait for the write.
TEST_P(SaveNoticeTest, APauseWaitsForTheLastWrite) {
  HeadlessDevice device;
  Engine engine(device);
  SaveNotice::Attach(engine);
  UserData& record = UserData::GetInstance();
  SaveWriter::Start();
  for (AppEvent event : {AppEvent::Paused, AppEvent::QuitRequested}) {
    record.AddCoins(1);
    device.InjectAppEvent(event);
    // No Flush follows the step: the file is read at once, so the check holds only if handling the
    // event has waited for the writer.
    engine.Step();
    // The closing "<" ends the number, so a count of 1 cannot match a record holding 10.
    EXPECT_NE(ReadFile(UserData::FilePath()).find("<coins>" + std::to_string(record.coins) + "<"),
              std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveNoticeTest,
                         ::testing::Values(NoticeCase{BrokenDisk::Fault::FULL, "en"},
                                           NoticeCase{BrokenDisk::Fault::READ_ONLY, "en"},
                                           NoticeCase{BrokenDisk::Fault::FULL, "ja"}));

}  // namespace
}  // namespace liftload
