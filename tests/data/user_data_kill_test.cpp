// The process killed (SIGKILL) at every file call of a scripted run of saves, one kill per child
// process: each time, the next start must load the last save the run had seen finished, or the
// one in flight, with no record damaged and no coin lost. The same for the migration of an
// external record. LIFTLOAD_KILL_STEPS sets how many steps of saves the run has (default 12).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "data/user_data.h"
#include "data/xml_util.h"
#include "platform/file_system.h"
#include "platform/prefs.h"
#include "platform/save_writer.h"
#include "platform/storage.h"
#include "platform/temp_dir.h"

namespace liftload {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

const std::string FIXTURES = std::string(LIFTLOAD_TEST_FIXTURES) + "/userdata";

// The POSIX layer that kills its own process at call number killAt (0: never).
class KillingFileSystem : public PosixFileSystem {
 public:
  explicit KillingFileSystem(long killAt) : killAt_(killAt) {}

  long Calls() const { return calls_; }

  bool Exists(const std::string& path) override { return Count(), PosixFileSystem::Exists(path); }
  bool MakeDirectories(const std::string& path) override {
    return Count(), PosixFileSystem::MakeDirectories(path);
  }
  ReadResult ReadFile(const std::string& path) override {
    return Count(), PosixFileSystem::ReadFile(path);
  }
  Handle OpenForWrite(const std::string& path) override {
    return Count(), PosixFileSystem::OpenForWrite(path);
  }
  long Write(Handle handle, const char* data, std::size_t size) override {
    // Short writes, so that a kill can fall between two parts of one file.
    return Count(), PosixFileSystem::Write(handle, data, std::min<std::size_t>(size, 4096));
  }
  bool Sync(Handle handle) override { return Count(), PosixFileSystem::Sync(handle); }
  bool Close(Handle handle) override { return Count(), PosixFileSystem::Close(handle); }
  bool Rename(const std::string& from, const std::string& to) override {
    return Count(), PosixFileSystem::Rename(from, to);
  }
  bool Remove(const std::string& path) override { return Count(), PosixFileSystem::Remove(path); }
  bool SyncDirectory(const std::string& path) override {
    return Count(), PosixFileSystem::SyncDirectory(path);
  }

 private:
  void Count() {
    if (++calls_ == killAt_) {
      ::kill(::getpid(), SIGKILL);
    }
  }

  long killAt_;
  std::atomic<long> calls_ = 0;
};

int Steps() {
  const char* steps = std::getenv("LIFTLOAD_KILL_STEPS");
  return steps != nullptr ? std::max(1, std::atoi(steps)) : 12;
}

std::array<int, 8> FourModelsEach() {
  return {4, 4, 4, 4, 4, 4, 4, 4};
}

class UserDataKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UserData::SetStageCountSource(nullptr);
    UserData::SetModelCountSource(&FourModelsEach);
  }
  void TearDown() override {
    SaveWriter::Stop();
    Storage::SetFileSystem(nullptr);
    Prefs::Close();
    UserData::Reset();
    UserData::SetModelCountSource(nullptr);
  }

  // The files a run starts from: none, or an internal and an external record to merge.
  void PlaceStartFiles(const std::string& dataDir) {
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir + "/external");
    if (migrate_) {
      WriteFile(dataDir + "/UserData.dat",
                ReadFile(FIXTURES + "/internal_wins_by_clears/internal.dat"));
      WriteFile(dataDir + "/external/UserData.dat",
                ReadFile(FIXTURES + "/internal_wins_by_clears/external.dat"));
    }
  }

  // A start as the game makes it: the record and the preferences, the writer thread on.
  void Start(const std::string& dataDir, std::shared_ptr<FileSystem> fs) {
    Storage::SetFileSystem(std::move(fs));
    Storage::Configure(dataDir, dataDir + "/external");
    UserData::Reset();
    Prefs::Open(dataDir + "/preferences.txt");
    UserData::GetInstance();
    SaveWriter::Start();
  }

  // Step i of the run: a clear with its reward and a preference, acknowledged once written.
  static void Step(int i) {
    UserData& record = UserData::GetInstance();
    record.clears[static_cast<std::size_t>(i % 300)] += 1;
    record.RaiseCoins(i);
    record.Save();
    Prefs::SetInt("step", i);
    SaveWriter::Flush();
  }

  // What the record file holds after each step (entry 0: after the start), from a run without
  // kills.
  std::vector<std::string> Snapshots(const std::string& dataDir) {
    PlaceStartFiles(dataDir);
    Start(dataDir, nullptr);
    std::vector<std::string> snapshots{XmlUtil::Render(UserData::GetInstance())};
    for (int i = 1; i <= Steps(); ++i) {
      Step(i);
      snapshots.push_back(ReadFile(dataDir + "/UserData.dat"));
    }
    SaveWriter::Stop();
    return snapshots;
  }

  long CallsOfARun(const std::string& dataDir) {
    PlaceStartFiles(dataDir);
    auto counting = std::make_shared<KillingFileSystem>(0);
    Start(dataDir, counting);
    for (int i = 1; i <= Steps(); ++i) {
      Step(i);
    }
    SaveWriter::Stop();
    return counting->Calls();
  }

  // Runs the script in a child killed at call killAt; returns the last acknowledged step (-1:
  // the start itself did not finish).
  int RunKilledAt(const std::string& dataDir, long killAt) {
    PlaceStartFiles(dataDir);
    int acks[2];
    EXPECT_EQ(::pipe(acks), 0);
    pid_t child = ::fork();
    if (child == 0) {
      ::close(acks[0]);
      Start(dataDir, std::make_shared<KillingFileSystem>(killAt));
      for (int i = 0; i <= Steps(); ++i) {
        if (i > 0) {
          Step(i);
        }
        if (::write(acks[1], &i, sizeof i) != sizeof i) {
          ::_exit(3);
        }
      }
      SaveWriter::Stop();
      ::_exit(0);
    }
    ::close(acks[1]);
    int last = -1;
    for (int step; ::read(acks[0], &step, sizeof step) == sizeof step;) {
      last = step;
    }
    ::close(acks[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "the child failed at call " << killAt;
    return last;
  }

  void KillAtEveryCall() {
    TempDir dir;
    const std::string dataDir = dir.File("data");
    const std::vector<std::string> snapshots = Snapshots(dataDir);
    const long calls = CallsOfARun(dataDir);
    ASSERT_GT(calls, 10 * Steps());
    int lost = 0;
    for (long killAt = 1; killAt <= calls; ++killAt) {
      const int acknowledged = RunKilledAt(dataDir, killAt);
      // The next start, with the real file layer and no thread.
      Storage::SetFileSystem(nullptr);
      Storage::Configure(dataDir, dataDir + "/external");
      UserData::Reset();
      Prefs::Open(dataDir + "/preferences.txt");
      const std::string loaded = XmlUtil::Render(UserData::GetInstance());
      const std::size_t done = static_cast<std::size_t>(std::max(0, acknowledged));
      const bool lastDone = loaded == snapshots[done];
      const bool inFlight = done + 1 < snapshots.size() && loaded == snapshots[done + 1];
      if (!lastDone && !inFlight) {
        ++lost;
        ADD_FAILURE() << "killed at call " << killAt << " after step " << acknowledged
                      << ": the next start lost progress";
      }
      const int step = Prefs::GetInt("step", 0);
      EXPECT_TRUE(step == acknowledged || step == acknowledged + 1 || acknowledged <= 0)
          << "killed at call " << killAt << ": preference of step " << step;
      for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
        EXPECT_EQ(entry.path().string().find(Storage::DAMAGED_INFIX), std::string::npos)
            << "killed at call " << killAt << ": a damaged file";
      }
      EXPECT_FALSE(std::filesystem::exists(dataDir + "/external/UserData.dat"));
    }
    std::cout << calls << " kills, " << lost << " with progress lost\n";
  }

  bool migrate_ = false;
};

TEST_F(UserDataKillTest, EveryKillLeavesTheLastSave) {
  KillAtEveryCall();
}

TEST_F(UserDataKillTest, EveryKillDuringAMigrationLeavesTheMergedRecord) {
  migrate_ = true;
  KillAtEveryCall();
}

}  // namespace
}  // namespace liftload
