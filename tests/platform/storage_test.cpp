/*
 * Exercises file storage against a real temporary directory, and against a file system that fails
 * on a chosen call. Storage is reached through static functions, so an installed file system is
 * state shared by the whole process and must be put back after use. The plain tests cover reading,
 * writing, deleting and moving aside. The fault tests go through an atomic write call by call: a
 * temporary file beside the target is written, synced and closed, then renamed over it, and the
 * directory is synced last.
 */
#include "platform/storage.h"

#include <gtest/gtest.h>

#include "platform/temp_dir.h"
#include "support/fault_file_system.h"

namespace liftload {
namespace {

using testing::FileExists;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

class StorageTest : public ::testing::Test {
 protected:
  // Runs even when an assertion ends the test early, so a substituted file system cannot leak into
  // the next test.
  void TearDown() override { Storage::SetFileSystem(nullptr); }
  TempDir dir;
};

TEST_F(StorageTest, ConfigureCreatesTheInternalDirectory) {
  // None of the three levels exists yet, so Configure has to create the parents as well.
  std::string internal = dir.File("a/b/internal");
  Storage::Configure(internal, "");
  EXPECT_TRUE(std::filesystem::is_directory(internal));
  EXPECT_EQ(Storage::InternalDir(), internal);
  EXPECT_EQ(Storage::ExternalDir(), "");
}

// Reads stop at the size cap and never open what is not a regular file.
TEST_F(StorageTest, ReadsAreCappedAndOnlyOfRegularFiles) {
  using Fault = FileSystem::ReadFault;
  struct Case {
    std::string name;
    std::size_t size;  // bytes written; SIZE_MAX: none (absent)
    Fault fault;
  };
  // The cap is inclusive: 10 bytes are read in full and 11 are refused outright, not cut down to
  // 10.
  constexpr std::size_t LIMIT = 10;
  const Case cases[] = {{"empty", 0, Fault::NONE},
                        {"at-limit", LIMIT, Fault::NONE},
                        {"over-limit", LIMIT + 1, Fault::TOO_LARGE},
                        {"far-over", 100000, Fault::TOO_LARGE},
                        {"absent", SIZE_MAX, Fault::ABSENT}};
  for (const Case& c : cases) {
    const std::string path = dir.File(c.name);
    if (c.size != SIZE_MAX) {
      WriteFile(path, std::string(c.size, 'x'));
    }
    FileSystem::ReadResult read = PosixFileSystem::ReadRegular(path, LIMIT);
    EXPECT_EQ(read.fault, c.fault) << c.name;
    // Bytes are present exactly when there is no fault. An empty file therefore yields a present
    // value of size 0, which differs from an absent file.
    EXPECT_EQ(read.bytes.has_value(), c.fault == Fault::NONE) << c.name;
    if (read.bytes) {
      EXPECT_EQ(read.bytes->size(), c.size) << c.name;
    }
  }
  // A directory and an endless device. Both must be reported by their kind, not as too large.
  EXPECT_EQ(PosixFileSystem::ReadRegular(dir.Path(), LIMIT).fault, Fault::NOT_REGULAR);
  EXPECT_EQ(PosixFileSystem::ReadRegular("/dev/zero", LIMIT).fault, Fault::NOT_REGULAR);
  EXPECT_EQ(Storage::ReadOrWhy(dir.File("absent")).fault, Fault::ABSENT);
}

TEST_F(StorageTest, WriteReadDeleteRoundTrip) {
  std::string path = dir.File("f.dat");
  EXPECT_FALSE(Storage::Exists(path));
  EXPECT_FALSE(Storage::Read(path).has_value());
  // The explicit length of 5 is needed: without it the string would end at the embedded zero byte,
  // after one character.
  std::string bytes("a\0b\nc", 5);
  ASSERT_TRUE(Storage::WriteAtomic(path, bytes));
  EXPECT_TRUE(Storage::Exists(path));
  EXPECT_EQ(Storage::Read(path), bytes);
  EXPECT_FALSE(FileExists(path + ".new"));
  // Replacing with nothing leaves an empty file, which reads as an empty string and not as
  // missing.
  ASSERT_TRUE(Storage::WriteAtomic(path, ""));
  EXPECT_EQ(Storage::Read(path), "");
  EXPECT_TRUE(Storage::Delete(path));
  EXPECT_FALSE(Storage::Exists(path));
  EXPECT_FALSE(Storage::Delete(path));
}

TEST_F(StorageTest, ShortWritesAreLoopedOver) {
  auto fs = std::make_shared<FaultFileSystem>(0);
  // At most 3 bytes go through per call, so 1000 bytes take at least 334 writes. A writer that
  // trusted a single call would store only the first 3.
  fs->SetMaxWriteBytes(3);
  Storage::SetFileSystem(fs);
  std::string path = dir.File("f.dat");
  std::string bytes(1000, 'x');
  // A different last byte shows that the tail arrived and landed in its place.
  bytes[999] = 'y';
  ASSERT_TRUE(Storage::WriteAtomic(path, bytes));
  EXPECT_EQ(ReadFile(path), bytes);
}

TEST_F(StorageTest, MoveAsideTakesTheFirstFreeName) {
  std::string path = dir.File("UserData.dat");
  WriteFile(path, "one");
  EXPECT_EQ(Storage::MoveAside(path), path + ".damaged-1");
  // The move freed the original name, so a second damaged file can appear there; the first copy
  // must not be overwritten by it.
  WriteFile(path, "two");
  EXPECT_EQ(Storage::MoveAside(path), path + ".damaged-2");
  EXPECT_FALSE(FileExists(path));
  EXPECT_EQ(ReadFile(path + ".damaged-1"), "one");
  EXPECT_EQ(ReadFile(path + ".damaged-2"), "two");
  EXPECT_FALSE(Storage::MoveAside(path).has_value());  // nothing there to move
}

// A failure at every step of one atomic write, as an error (ONCE) and as a crash (CRASH): the
// file afterwards holds exactly the old or the new content, the result says which, and an error
// leaves no temporary file behind.
struct FaultCase {
  // Counts file system calls from 1. A number beyond the last call means that nothing fails.
  long failAt;
  FaultFileSystem::Mode mode;
};

class StorageFaults : public ::testing::TestWithParam<FaultCase> {
 protected:
  void TearDown() override { Storage::SetFileSystem(nullptr); }
  TempDir dir;
};

TEST_P(StorageFaults, LeavesOldOrNew) {
  const std::string path = dir.File("UserData.dat");
  const std::string oldBytes(5000, 'o');
  // Another letter and another length than the old content, so a truncated or mixed file can equal
  // neither.
  const std::string newBytes(7000, 'n');
  WriteFile(path, oldBytes);
  auto fs = std::make_shared<FaultFileSystem>(GetParam().failAt, GetParam().mode);
  // 7000 bytes go out as 2048 + 2048 + 2048 + 856, which makes the four writes counted in
  // AllFaults.
  fs->SetMaxWriteBytes(2048);  // several writes, so that a failure can fall between them
  Storage::SetFileSystem(fs);
  bool ok = Storage::WriteAtomic(path, newBytes);
  // The result is inspected without the faulty file system in place.
  Storage::SetFileSystem(nullptr);
  std::string after = ReadFile(path);
  EXPECT_TRUE(after == oldBytes || after == newBytes) << "damaged: " << after.size() << " bytes";
  if (!fs->Failed()) {
    EXPECT_TRUE(ok);
  }
  if (ok) {
    EXPECT_EQ(after, newBytes);
  } else if (after != newBytes) {
    EXPECT_EQ(after, oldBytes);
  }
  // Only an error leaves the program running to clean up; after a crash the temporary file may
  // remain.
  if (GetParam().mode == FaultFileSystem::Mode::ONCE) {
    EXPECT_FALSE(FileExists(path + ".new"));  // an error is cleaned up after
  }
}

std::vector<FaultCase> AllFaults() {
  // open, write x4, sync, close, rename, sync dir = 9 calls; 10 means "no failure".
  std::vector<FaultCase> cases;
  // The calls must be recounted if the write gains or loses a step or the sizes change, or the
  // last steps would go untested.
  for (long n = 1; n <= 10; ++n) {
    cases.push_back({n, FaultFileSystem::Mode::ONCE});
    cases.push_back({n, FaultFileSystem::Mode::CRASH});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryStep, StorageFaults, ::testing::ValuesIn(AllFaults()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                           return std::string(info.param.mode == FaultFileSystem::Mode::ONCE
                                                  ? "Error"
                                                  : "Crash") +
                                  "At" + std::to_string(info.param.failAt);
                         });

TEST_F(StorageTest, ErrorBeforeRenameRemovesTheTemporaryFile) {
  const std::string path = dir.File("f.dat");
  WriteFile(path, "old");
  // With no limit on the write size, three bytes need one write, so close is call 4 here and not
  // 7.
  for (long n = 1; n <= 4; ++n) {  // open, write, sync, close
    // A new instance for each round, so that its count of calls starts again.
    Storage::SetFileSystem(std::make_shared<FaultFileSystem>(n));
    EXPECT_FALSE(Storage::WriteAtomic(path, "new")) << n;
    Storage::SetFileSystem(nullptr);
    EXPECT_EQ(ReadFile(path), "old") << n;
    EXPECT_FALSE(FileExists(path + ".new")) << n;
  }
}

TEST_F(StorageTest, WriteIntoMissingDirectoryFails) {
  // Unlike Configure, a write does not create the directories on the way.
  EXPECT_FALSE(Storage::WriteAtomic(dir.File("no/such/dir/f.dat"), "x"));
}

}  // namespace
}  // namespace liftload
