// A FIFO, a socket, a device or a directory where one of the game's four files belongs (the
// record, the preferences, the analytics log, a script): none is ever opened in a way that could
// block, none is overwritten, and each gives what its file's rule says (the record and the
// preferences held in memory with the player told, analytics off for the run, the script
// refused naming it).

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "app/script_runner.h"
#include "backends/headless/recording_system_services.h"
#include "data/save_notice.h"
#include "data/user_data.h"
#include "platform/analytics_client.h"
#include "platform/prefs.h"
#include "platform/save_writer.h"
#include "platform/storage.h"
#include "platform/system_services.h"
#include "platform/temp_dir.h"
#include "platform/ui/ui_fixture.h"
#include "services/localize.h"

namespace liftload {
namespace {

// The order of the values in both enums is the index order of the word tables in Name, so a new
// value needs its word at the same position there.
enum class Special { FIFO, SOCKET, DEVICE, DIRECTORY };
enum class GameFile { RECORD, PREFERENCES, ANALYTICS, SCRIPT };

struct SpecialCase {
  Special special;
  GameFile file;
};

// Joins the two words into the test's name, FifoRecord for the first case of AllCases. googletest
// needs these names to be unique and free of spaces and punctuation.
std::string Name(const ::testing::TestParamInfo<SpecialCase>& info) {
  static const char* specials[] = {"Fifo", "Socket", "Device", "Directory"};
  static const char* files[] = {"Record", "Preferences", "Analytics", "Script"};
  return std::string(specials[static_cast<int>(info.param.special)]) +
         files[static_cast<int>(info.param.file)];
}

// The type of what is at path itself (a symbolic link stays one).
mode_t TypeAt(const std::string& path) {
  struct stat info;
  // 0 means that lstat failed, as for a path that no longer exists. SetUp asserts against it, and
  // the comparison at the end of the test also notices a file that was removed.
  return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

class NonRegularFileTest : public ::testing::TestWithParam<SpecialCase> {
 protected:
  void SetUp() override {
    SystemServices::Set(system_);
    // The record case hands no path to UserData, which finds its file through this directory; the
    // other three cases are given path_.
    Storage::Configure(dir.Path(), "");
    UserData::SetStageCountSource(nullptr);
    UserData::Reset();
    SaveNotice::Reset();
    Localize::Reset();
    SaveWriter::TakeResults();
    path_ = dir.File(FileName());
    MakeSpecial(path_);
    type_ = TypeAt(path_);
    // A failed ASSERT in MakeSpecial leaves only that function, so SetUp still arrives here. After
    // a fatal failure in SetUp googletest skips the test body but still calls TearDown.
    ASSERT_NE(type_, 0u);
  }
  void TearDown() override {
    SaveWriter::Stop();
    AnalyticsClient::Close();
    Prefs::Close();
    UserData::Reset();
    SaveNotice::Reset();
    SystemServices::Set(nullptr);
    // Only the socket case opens a descriptor. 0 is a valid one, so -1 marks none.
    if (socket_ >= 0) {
      ::close(socket_);
    }
  }

  std::string FileName() const {
    switch (GetParam().file) {
      case GameFile::RECORD:
        // Has to be the very name UserData looks for, or the load would find no file instead of
        // the special one.
        return UserData::FILE_NAME;
      case GameFile::PREFERENCES:
        return "preferences.txt";
      case GameFile::ANALYTICS:
        return AnalyticsClient::FILE_NAME;
      case GameFile::SCRIPT:
        break;
    }
    return "play.script";
  }

  void MakeSpecial(const std::string& path) {
    switch (GetParam().special) {
      case Special::FIFO:
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        break;
      case Special::SOCKET: {
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path is a small fixed array, 108 bytes on Linux. Strictly less leaves room for the
        // ending zero, which the copy of size + 1 bytes includes; a long temporary directory fails
        // here instead of writing past the array.
        ASSERT_LT(path.size(), sizeof address.sun_path);
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        // bind is what creates the socket's entry in the file system; socket alone leaves nothing
        // at the path.
        ASSERT_EQ(::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(socket_, 1), 0);
        break;
      }
      case Special::DEVICE:
        // A device that gives bytes without end to whoever reads it.
        ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
        break;
      case Special::DIRECTORY:
        ASSERT_TRUE(std::filesystem::create_directory(path));
        break;
    }
  }

  // Polls first, so that a notice still waiting reaches the recorder before its requests are read.
  // The recorder is new for each test, so comparing with a list of one text also shows that no
  // second notice came.
  std::vector<std::string> Notices() {
    SaveNotice::Poll();
    std::vector<std::string> texts;
    for (const auto& request : system_->requests()) {
      texts.push_back(request.text);
    }
    return texts;
  }

  testing::TempDir dir;
  std::string path_;
  mode_t type_ = 0;
  int socket_ = -1;
  std::shared_ptr<RecordingSystemServices> system_ = std::make_shared<RecordingSystemServices>();
};

TEST_P(NonRegularFileTest, IsRefusedWithoutBlockingAndKeptAsItIs) {
  switch (GetParam().file) {
    case GameFile::RECORD: {
      UserData& record = UserData::GetInstance();
      // Read after GetInstance, since the Reset in SetUp leaves the load to that call, when the
      // special file is already in place.
      EXPECT_EQ(UserData::LastLoadOutcome(), UserData::LoadOutcome::UNREADABLE);
      EXPECT_TRUE(UserData::HeldInMemory());
      EXPECT_FALSE(record.AddCoins(5)) << "nothing is written over it";
      EXPECT_EQ(Notices(),
                std::vector<std::string>{Localize::TextOf(SaveNotice::RECORD_UNREADABLE)});
      break;
    }
    case GameFile::PREFERENCES:
      Prefs::Open(path_);
      EXPECT_EQ(Prefs::LastOpenFault(), Prefs::OpenFault::UNREADABLE);
      Prefs::SetInt("isMuteBGM", 1);
      EXPECT_FALSE(Prefs::IsSaved()) << "nothing is written over it";
      EXPECT_EQ(Prefs::GetInt("isMuteBGM"), 1) << "the run keeps its settings in memory";
      EXPECT_EQ(Notices(),
                std::vector<std::string>{Localize::TextOf(SaveNotice::PREFS_UNREADABLE)});
      break;
    case GameFile::ANALYTICS:
      EXPECT_FALSE(AnalyticsClient::Open(path_));
      EXPECT_FALSE(AnalyticsClient::IsOpen()) << "off for the run";
      // Logging and flushing on a closed client have no result to check: they must return, and the
      // checks after the switch must still hold.
      AnalyticsClient::LogEvent("StageStart");
      AnalyticsClient::Flush();
      break;
    case GameFile::SCRIPT: {
      UIFixture ui;
      ScriptRunner runner(ui.engine, ui.device);
      std::ostringstream output;
      runner.SetOutput(output);
      EXPECT_EQ(runner.Run(path_), 2);
      EXPECT_EQ(output.str(),
                "script: " + path_ + " is a directory, FIFO, socket or device, not a file\n");
      break;
    }
  }
  // For the device case this compares the link itself, not /dev/zero behind it, so a link replaced
  // by a regular file would show as a changed type.
  EXPECT_EQ(TypeAt(path_), type_) << "left where it is, as it is";
  EXPECT_FALSE(testing::FileExists(path_ + Storage::DAMAGED_INFIX + "1")) << "not moved aside";
}

// The full product of 4 kinds and 4 files, 16 cases, with the file changing fastest.
std::vector<SpecialCase> AllCases() {
  std::vector<SpecialCase> cases;
  for (Special special : {Special::FIFO, Special::SOCKET, Special::DEVICE, Special::DIRECTORY}) {
    for (GameFile file :
         {GameFile::RECORD, GameFile::PREFERENCES, GameFile::ANALYTICS, GameFile::SCRIPT}) {
      cases.push_back({special, file});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, NonRegularFileTest, ::testing::ValuesIn(AllCases()), Name);

}  // namespace
}  // namespace liftload
