/*
 * Tests that SaveWriter writes snapshots in order, drops outdated ones and reports how the writes
 * went. Submit takes a path, a function that yields the bytes and a message for failure; without
 * the thread the write happens inside the call, otherwise it is queued. Storage does the writing,
 * so a test swaps in a file system there to hold or fail a write. Both keep state between tests,
 * which the fixture clears.
 */
#include "platform/save_writer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "platform/storage.h"
#include "platform/temp_dir.h"
#include "support/fault_file_system.h"

namespace liftload {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The POSIX layer, noting the order in which files are opened for writing, and able to hold the
// writer inside its first write until the test lets it go: a queue can then be built up
// behind a write in progress, with no timing involved.
class GateFileSystem : public PosixFileSystem {
 public:
  Handle OpenForWrite(const std::string& path) override {
    std::unique_lock lock(mutex_);
    opened_.push_back(path);
    entered_ = true;
    changed_.notify_all();
    // The wait releases mutex_, so the test can still get into WaitUntilEntered and Open. open_
    // stays true once set, so later writes pass without stopping.
    changed_.wait(lock, [&] { return open_; });
    return PosixFileSystem::OpenForWrite(path);
  }
  void WaitUntilEntered() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return entered_; });
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  std::vector<std::string> Opened() {
    std::lock_guard lock(mutex_);
    return opened_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> opened_;
  bool entered_ = false;
  bool open_ = false;
};

SaveWriter::Render Bytes(std::string text) {
  // The closure owns a copy of the text, so it can still be called on the writer's thread after
  // the caller's string is gone.
  return [text] { return text; };
}

class SaveWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { SaveWriter::TakeResults(); }
  void TearDown() override {
    // Stop comes first, so that no write is under way when the file system is taken out and the
    // last results are dropped.
    SaveWriter::Stop();
    Storage::SetFileSystem(nullptr);
    SaveWriter::TakeResults();
  }
  TempDir dir;
};

TEST_F(SaveWriterTest, WithoutTheThreadAWriteHappensAtOnce) {
  EXPECT_FALSE(SaveWriter::IsRunning());
  EXPECT_TRUE(SaveWriter::Submit(dir.File("a"), Bytes("one"), "failed"));
  EXPECT_EQ(ReadFile(dir.File("a")), "one");
  std::vector<SaveWriter::Result> results = SaveWriter::TakeResults();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].path, dir.File("a"));
  EXPECT_TRUE(results[0].ok);
}

TEST_F(SaveWriterTest, WritesInOrderAndANewerSnapshotDropsAQueuedOne) {
  auto gate = std::make_shared<GateFileSystem>();
  Storage::SetFileSystem(gate);
  SaveWriter::Start();
  const std::string record = dir.File("record");
  const std::string prefs = dir.File("prefs");
  SaveWriter::Submit(record, Bytes("record 1"), "failed");
  gate->WaitUntilEntered();  // record 1 is being written; the rest queues behind it
  SaveWriter::Submit(prefs, Bytes("prefs 1"), "failed");
  SaveWriter::Submit(record, Bytes("record 2"), "failed");
  SaveWriter::Submit(record, Bytes("record 3"), "failed");
  gate->Open();
  SaveWriter::Flush();
  const std::string temp = Storage::TEMP_SUFFIX;
  // record 2 was still queued when record 3 arrived for the same path, so it is never opened: four
  // submits give three opens and three results. The names carry the suffix because a write goes to
  // a temporary file first.
  EXPECT_EQ(gate->Opened(), (std::vector<std::string>{record + temp, prefs + temp, record + temp}));
  EXPECT_EQ(ReadFile(record), "record 3");
  EXPECT_EQ(ReadFile(prefs), "prefs 1");
  EXPECT_EQ(SaveWriter::TakeResults().size(), 3u);
}

TEST_F(SaveWriterTest, StopWaitsForTheLastWrite) {
  SaveWriter::Start();
  for (int i = 1; i <= 20; ++i) {
    SaveWriter::Submit(dir.File("a"), Bytes("version " + std::to_string(i)), "failed");
  }
  // Queued versions may be replaced by newer ones, so only the last content is certain.
  SaveWriter::Stop();
  EXPECT_FALSE(SaveWriter::IsRunning());
  EXPECT_EQ(ReadFile(dir.File("a")), "version 20");
}

TEST_F(SaveWriterTest, AFailedWriteIsReportedAndLeavesTheOldFile) {
  WriteFile(dir.File("a"), "old");
  Storage::SetFileSystem(std::make_shared<FaultFileSystem>(1));
  SaveWriter::Start();
  ::testing::internal::CaptureStderr();
  // True does not mean written: the write fails on the thread, and that shows in the Result and on
  // stderr. Capturing starts before this call because the thread may fail at any time after it.
  EXPECT_TRUE(SaveWriter::Submit(dir.File("a"), Bytes("new"), "could not write a"));
  SaveWriter::Flush();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "could not write a\n");
  EXPECT_EQ(ReadFile(dir.File("a")), "old");
  std::vector<SaveWriter::Result> results = SaveWriter::TakeResults();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].ok);
  SaveWriter::Submit(dir.File("a"), Bytes("newer"), "could not write a");
  SaveWriter::Flush();
  EXPECT_EQ(ReadFile(dir.File("a")), "newer") << "the next write tries again";
}

TEST_F(SaveWriterTest, OnlyTheNewestResultsAreKept) {
  for (std::size_t i = 0; i < SaveWriter::RESULTS_KEPT + 10; ++i) {
    // No thread is running, so each write finishes inside its call and none is replaced in a
    // queue; only the limit can lower the count.
    SaveWriter::Submit(dir.File("a"), Bytes("x"), "failed");
  }
  EXPECT_EQ(SaveWriter::TakeResults().size(), SaveWriter::RESULTS_KEPT);
}

}  // namespace
}  // namespace liftload
