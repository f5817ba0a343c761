/*
 * Exercises the start, merge, repair and saving of the player record against real files in a
 * temporary directory. The usual path is to write an internal or external file, call
 * UserData::GetInstance, which loads on first use, and then compare the record and the files left
 * behind. UserData and Storage keep process-wide state, so a second start is played by calling
 * UserData::Reset and then GetInstance again. Failures come from file systems put into Storage
 * before the call under test and taken out before the result is read back.
 */
#include "data/user_data.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/xml_util.h"
#include "platform/save_writer.h"
#include "platform/storage.h"
#include "platform/temp_dir.h"
#include "support/fault_file_system.h"

namespace liftload {
namespace {

using testing::FileExists;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

const std::string FIXTURES = std::string(LIFTLOAD_TEST_FIXTURES) + "/userdata";

// Takes a path below FIXTURES, such as "external_only/external.dat", and returns the bytes of that
// file.
std::string Fixture(const std::string& relative) {
  return ReadFile(FIXTURES + "/" + relative);
}

// Four models in each of the eight classes. A new record unlocks two per class, which is where the
// 16 of FirstStartRecordHoldsTheNewRecordValues comes from: 8 x 2.
std::array<int, 8> FourModelsEach() {
  return {4, 4, 4, 4, 4, 4, 4, 4};
}

// A data directory with an external directory inside, Storage pointed at both, and the record
// forgotten before and after.
class UserDataTest : public ::testing::Test {
 protected:
  // Nothing is loaded here. A test can therefore still write files, change the sources or swap the
  // file system before its first GetInstance, which is when these settings take effect.
  void SetUp() override {
    UserData::Reset();
    UserData::SetModelCountSource(&FourModelsEach);
    UserData::SetStageCountSource(nullptr);
    Storage::Configure(dir.Path(), externalDir);
    std::filesystem::create_directories(externalDir);
  }
  // Runs even when an ASSERT ends a test early, so a fault file system or a count source set by
  // one test does not reach the next.
  void TearDown() override {
    UserData::Reset();
    UserData::SetModelCountSource(nullptr);
    UserData::SetStageCountSource(nullptr);
    Storage::SetFileSystem(nullptr);
  }
  std::string InternalFile() const { return dir.File("UserData.dat"); }
  std::string ExternalFile() const { return externalDir + "/UserData.dat"; }

  TempDir dir;
  // Must stay below dir: members are initialized in the order of their declaration, and this
  // initializer calls dir.File.
  std::string externalDir = dir.File("external");
};

// ---- The start-up cases of tests/fixtures/userdata (the same ones the e2e test runs). ----

class UserDataLoadCase : public UserDataTest, public ::testing::WithParamInterface<std::string> {};

// Each fixture folder holds expected.dat and those of the four input files that its case needs. An
// input that is not there becomes nullopt, which also switches off the checks that belong to it.
TEST_P(UserDataLoadCase, LeavesTheExpectedFile) {
  const std::string caseDir = FIXTURES + "/" + GetParam();
  auto input = [&](const char* name) {
    std::string path = caseDir + "/" + name;
    return FileExists(path) ? std::optional<std::string>(ReadFile(path)) : std::nullopt;
  };
  std::optional<std::string> internal = input("internal.dat");
  std::optional<std::string> external = input("external.dat");
  std::optional<std::string> asideInternal = input("aside-internal.dat");
  std::optional<std::string> asideExternal = input("aside-external.dat");
  // An aside file is input and expectation in one: without an internal.dat it is stored as the
  // record file, and further down the same bytes must turn up under ".damaged-1".
  if (internal || asideInternal)
    WriteFile(InternalFile(), internal ? *internal : *asideInternal);
  if (external || asideExternal)
    WriteFile(ExternalFile(), external ? *external : *asideExternal);

  // The first GetInstance does the whole start, so the input files have to be in place before this
  // line and the checks on files must come after it.
  UserData& record = UserData::GetInstance();
  EXPECT_EQ(UserData::FilePath(), InternalFile());
  // Compares the whole file and not single fields, so the merge, the repair and the way the record
  // is written back are all covered by this one check.
  EXPECT_EQ(ReadFile(InternalFile()), Fixture(GetParam() + "/expected.dat"));
  // 300 is the length without a stage count source; ClearsFollowStagesAtLoad shows a source
  // changing it.
  EXPECT_EQ(record.clears.size(), 300u);
  ASSERT_TRUE(record.listIsUnlockCharacters);
  ASSERT_EQ(record.listIsUnlockCharacters->size(), 8u);
  for (const auto& inner : *record.listIsUnlockCharacters) {
    // A null inner list has to stop the test here, because the next line dereferences it.
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->size(), 4u);
  }
  if (external) {
    EXPECT_FALSE(FileExists(ExternalFile())) << "a migrated external file is deleted";
  }
  if (asideInternal) {
    EXPECT_EQ(ReadFile(InternalFile() + ".damaged-1"), *asideInternal) << "moved aside unchanged";
  }
  if (asideExternal) {
    EXPECT_EQ(ReadFile(ExternalFile() + ".damaged-1"), *asideExternal) << "moved aside unchanged";
    EXPECT_FALSE(FileExists(ExternalFile()));
  }
  EXPECT_EQ(&UserData::GetInstance(), &record) << "one record per process";
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, UserDataLoadCase,
    ::testing::Values("first_start", "external_only", "internal_wins_by_clears",
                      "internal_wins_by_unlocks", "tie_keeps_external", "short_clears",
                      "grown_weight_class", "long_arrays_cut", "no_unlock_lists", "nil_inner_array",
                      "no_bom", "unknown_element", "damaged_internal",
                      "damaged_internal_good_external", "damaged_external_good_internal",
                      "wrong_root", "bad_number", "trailing_garbage", "empty_file",
                      "bad_field_repaired"));

TEST_F(UserDataTest, FirstStartRecordHoldsTheNewRecordValues) {
  UserData& record = UserData::GetInstance();
  EXPECT_EQ(record.coins, 0);
  EXPECT_FALSE(record.isPound);
  EXPECT_EQ(record.clears, std::vector<int32_t>(300, 0));
  // The unlock lists hold 16 unlocked models, two in each of eight classes, while the separate
  // number unlockCharacters starts at 0. The one is not derived from the other.
  EXPECT_EQ(record.UnlockedCount(), 16);
  EXPECT_EQ(*(*record.listIsUnlockCharacters)[0], (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(record.unlockCharacters, 0);
  EXPECT_TRUE(record.timeLastWatchMovie.IsIdentical(DateTime::MinValue()));
}

TEST_F(UserDataTest, ExternalRecordIsAdoptedWithItsLocalTime) {
  WriteFile(ExternalFile(), Fixture("external_only/external.dat"));
  UserData& record = UserData::GetInstance();
  EXPECT_EQ(record.coins, 25);
  EXPECT_TRUE(record.isPound);
  EXPECT_EQ(record.clears[0], 3);
  EXPECT_EQ(record.clears[41], 2);
  // The sum is 6 and the two entries above give 3 + 2 = 5, so the remaining 1 lies in an entry
  // that is not checked by itself.
  EXPECT_EQ(record.ClearsSum(), 6);
  EXPECT_EQ(record.unlockCharacters, 2);
  EXPECT_TRUE((*(*record.listIsUnlockCharacters)[5])[3]);
  const DateTime& t = record.timeLastWatchMovie;
  EXPECT_EQ(t.Kind(), DateTimeKind::LOCAL);
  // The offset is in minutes: 540 / 60 = 9 hours, written as "+09:00" below. The fraction is in
  // ticks of 100 nanoseconds, so 5,000,000 of them are half a second, the ".5" of the same string.
  EXPECT_EQ(t.OffsetMinutes(), 540);
  EXPECT_EQ(t.Year(), 2021);
  EXPECT_EQ(t.Hour(), 5);
  EXPECT_EQ(t.FractionTicks(), 5'000'000);
  EXPECT_EQ(t.ToRoundTripString(), "2021-03-04T05:06:07.5+09:00");
}

TEST_F(UserDataTest, KindsOfTimeAreKept) {
  WriteFile(InternalFile(), Fixture("internal_wins_by_clears/internal.dat"));
  EXPECT_EQ(UserData::GetInstance().timeLastWatchMovie.Kind(), DateTimeKind::UTC);
  // Without this Reset the next GetInstance would return the record already in memory, and the
  // file written below would not be read.
  UserData::Reset();
  WriteFile(InternalFile(), Fixture("tie_keeps_external/external.dat"));
  EXPECT_EQ(UserData::GetInstance().timeLastWatchMovie.Kind(), DateTimeKind::UNSPECIFIED);
  // An unspecified time is written with neither "Z" nor an offset, so that reading it again gives
  // the same kind.
  EXPECT_EQ(UserData::GetInstance().timeLastWatchMovie.ToRoundTripString(), "2020-01-02T03:04:05");
}

TEST_F(UserDataTest, NoExternalDirectoryMeansNoExternalFile) {
  Storage::Configure(dir.Path(), "");
  WriteFile(ExternalFile(), Fixture("external_only/external.dat"));
  // The external fixture holds 25 coins, as ExternalRecordIsAdoptedWithItsLocalTime shows, so 0
  // means that it was not read.
  EXPECT_EQ(UserData::GetInstance().coins, 0);
  EXPECT_TRUE(FileExists(ExternalFile())) << "an unreachable directory is left alone";
}

TEST_F(UserDataTest, WithoutModelCountsPresentListsKeepTheirLengths) {
  UserData::SetModelCountSource(nullptr);
  WriteFile(InternalFile(), Fixture("nil_inner_array/internal.dat"));
  UserData& record = UserData::GetInstance();
  EXPECT_EQ((*record.listIsUnlockCharacters)[0]->size(), 4u);
  // Class 6 keeps its two stored entries. With FourModelsEach the same fixture is brought to four
  // entries in every class, which the nil_inner_array case checks.
  EXPECT_EQ(*(*record.listIsUnlockCharacters)[6], (std::vector<bool>{true, true}));
}

TEST_F(UserDataTest, ClearsFollowStagesAtLoad) {
  UserData::SetStageCountSource([] { return 100; });
  WriteFile(InternalFile(), Fixture("short_clears/expected.dat"));
  EXPECT_EQ(UserData::GetInstance().clears.size(), 100u);
  // Index 99 is the last one left after the cut to 100 entries; its value shows that the front of
  // the list is kept.
  EXPECT_EQ(UserData::GetInstance().clears[99], 4);
  UserData::SetStageCountSource(nullptr);
}

// ---- Saving, and what a failing file system does to it. ----

struct AddCoinsCase {
  // The balance before the call, the amount added, and the balance expected both in memory and
  // after a reload.
  int32_t coins;
  int32_t add;
  int32_t expected;
};

class UserDataAddCoins : public UserDataTest, public ::testing::WithParamInterface<AddCoinsCase> {};

// AddCoins saves by itself, so no Save is called here. The Reset drops the record in memory, and
// the second comparison therefore tests what reached the file.
TEST_P(UserDataAddCoins, CapsAndSaves) {
  UserData& record = UserData::GetInstance();
  record.coins = GetParam().coins;
  EXPECT_TRUE(record.AddCoins(GetParam().add));
  EXPECT_EQ(record.coins, GetParam().expected);
  UserData::Reset();
  EXPECT_EQ(UserData::GetInstance().coins, GetParam().expected);
}

// The cap is 999,999,999. 999,999,995 + 10 would pass it and is cut, while 999,999,989 + 10 lands
// exactly on it. 2,000,000,000 twice makes 4,000,000,000, more than an int32_t holds. At the lower
// end, the smallest int32_t less 10 stays at the smallest; it is spelled as a subtraction because
// 2,147,483,648 does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(
    Table, UserDataAddCoins,
    ::testing::Values(AddCoinsCase{999'999'995, 10, 999'999'999}, AddCoinsCase{5, 10, 15},
                      AddCoinsCase{999'999'999, 1, 999'999'999},
                      AddCoinsCase{999'999'989, 10, 999'999'999},
                      AddCoinsCase{2'000'000'000, 2'000'000'000, 999'999'999},  // no overflow
                      AddCoinsCase{2'147'483'647, 1, 999'999'999}, AddCoinsCase{10, -3, 7},
                      AddCoinsCase{-2'147'483'647 - 1, -10, -2'147'483'647 - 1}));

TEST_F(UserDataTest, FailedSaveKeepsThePreviousFileAndTheNextSaveTriesAgain) {
  UserData& record = UserData::GetInstance();
  record.coins = 1;
  ASSERT_TRUE(record.Save());
  const std::string before = ReadFile(InternalFile());
  // The argument is the number of the file call that fails, counted from 1, so the very first call
  // of the save fails.
  Storage::SetFileSystem(std::make_shared<FaultFileSystem>(1));
  EXPECT_FALSE(record.AddCoins(10));
  EXPECT_EQ(record.coins, 11) << "the game goes on with the new value";
  EXPECT_EQ(ReadFile(InternalFile()), before);
  Storage::SetFileSystem(nullptr);
  // The coins are not added again: the failed AddCoins left 11 in memory, and this save only has
  // to bring that value to the file.
  EXPECT_TRUE(record.Save());
  UserData::Reset();
  EXPECT_EQ(UserData::GetInstance().coins, 11);
}

// A save that fails at each step, as an error and as a crash: the next start finds the old
// record or the new one, never a damaged file.
struct SaveFault {
  // Which file call fails, counted from 1. A number beyond the last call makes nothing fail.
  long failAt;
  FaultFileSystem::Mode mode;
};

class UserDataSaveFaults : public UserDataTest, public ::testing::WithParamInterface<SaveFault> {};

// Coins and clears[7] change together and go out in one save. A file with 150 coins but clears[7]
// still 0 would match neither isNew nor isOld, so a mixture of the two records fails the test.
TEST_P(UserDataSaveFaults, NextStartReadsOldOrNew) {
  UserData& record = UserData::GetInstance();
  record.coins = 100;
  ASSERT_TRUE(record.Save());
  auto fs = std::make_shared<FaultFileSystem>(GetParam().failAt, GetParam().mode);
  fs->SetMaxWriteBytes(1000);  // the record takes several writes
  Storage::SetFileSystem(fs);
  record.clears[7] = 3;
  bool saved = record.AddCoins(50);
  // The working file system has to be back before the Reset, so that the next start reads what the
  // fault left behind without meeting a fault itself.
  Storage::SetFileSystem(nullptr);
  UserData::Reset();
  UserData& next = UserData::GetInstance();
  EXPECT_FALSE(FileExists(InternalFile() + ".damaged-1")) << "the record file was damaged";
  const bool isNew = next.coins == 150 && next.clears[7] == 3;
  const bool isOld = next.coins == 100 && next.clears[7] == 0;
  EXPECT_TRUE(isNew || isOld) << next.coins;
  // A save that reported success must be found again. One that reported failure may leave either
  // record, since the failing step can come after the rename that puts the new file in place.
  if (saved) {
    EXPECT_TRUE(isNew);
  }
}

// The steps named below add up to 1 + 7 + 1 + 1 + 1 + 1 = 12, so 13 and 14 lie beyond the end.
// Each number appears once per mode, which makes 28 cases; FaultTablesCoverEveryCall relies on
// there being two entries per number.
std::vector<SaveFault> SaveFaults() {
  std::vector<SaveFault> cases;
  for (long n = 1; n <= 14; ++n) {  // open, 7 writes, sync, close, rename, sync dir, and beyond
    cases.push_back({n, FaultFileSystem::Mode::ONCE});
    cases.push_back({n, FaultFileSystem::Mode::CRASH});
  }
  return cases;
}

// Googletest wants unique names of letters, digits and underscores. The case {3, ONCE} becomes
// "ErrorAt3", and {3, CRASH} becomes "CrashAt3".
std::string FaultName(const ::testing::TestParamInfo<SaveFault>& info) {
  return std::string(info.param.mode == FaultFileSystem::Mode::ONCE ? "Error" : "Crash") + "At" +
         std::to_string(info.param.failAt);
}

INSTANTIATE_TEST_SUITE_P(EveryStep, UserDataSaveFaults, ::testing::ValuesIn(SaveFaults()),
                         FaultName);

// Every file operation of a whole start (merge of both files, save, delete) failing in turn:
// the start still yields a record and never throws, and the files left behind lead the next
// start to one of the two records or the merged one, with nothing lost.
class UserDataStartFaults : public UserDataTest, public ::testing::WithParamInterface<SaveFault> {};

TEST_P(UserDataStartFaults, StartAlwaysYieldsARecord) {
  WriteFile(InternalFile(), Fixture("internal_wins_by_unlocks/internal.dat"));
  WriteFile(ExternalFile(), Fixture("internal_wins_by_unlocks/external.dat"));
  Storage::SetFileSystem(std::make_shared<FaultFileSystem>(GetParam().failAt, GetParam().mode));
  // This start runs with the fault in place and must still give a whole record. The second start,
  // after the Reset, has a working file system and shows what the first one left.
  UserData& record = UserData::GetInstance();
  EXPECT_EQ(record.clears.size(), 300u);
  Storage::SetFileSystem(nullptr);
  UserData::Reset();
  UserData& next = UserData::GetInstance();
  // 22 and 11 can come from the stored files; 0 is the value of a new record and needs the proof
  // below that a file was set aside.
  EXPECT_TRUE(next.coins == 22 || next.coins == 11 || next.coins == 0) << next.coins;
  if (next.coins == 0) {
    // Only when a read failed: the unreadable file was moved aside, not lost.
    EXPECT_TRUE(FileExists(InternalFile() + ".damaged-1") ||
                FileExists(ExternalFile() + ".damaged-1"));
  }
  EXPECT_FALSE(FileExists(ExternalFile())) << "the second start finishes the migration";
}

std::vector<SaveFault> StartFaults() {
  std::vector<SaveFault> cases;
  for (long n = 1; n <= 24; ++n) {
    cases.push_back({n, FaultFileSystem::Mode::ONCE});
    cases.push_back({n, FaultFileSystem::Mode::CRASH});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryStep, UserDataStartFaults, ::testing::ValuesIn(StartFaults()),
                         FaultName);

// The two tables above reach past the last file call of what they break.
TEST_F(UserDataTest, FaultTablesCoverEveryCall) {
  WriteFile(InternalFile(), Fixture("internal_wins_by_unlocks/internal.dat"));
  WriteFile(ExternalFile(), Fixture("internal_wins_by_unlocks/external.dat"));
  // No call has the number 0, so this file system fails nothing and only counts.
  auto counting = std::make_shared<FaultFileSystem>(0);
  Storage::SetFileSystem(counting);
  UserData& record = UserData::GetInstance();
  // With two entries per number, half the table's size is its highest number: 48 / 2 = 24 here and
  // 28 / 2 = 14 below. The strict comparison demands at least one case past the last call. If a
  // start or a save gains file calls, the loop bounds in the tables have to grow with it.
  EXPECT_LT(counting->Calls(), static_cast<long>(StartFaults().size() / 2));
  auto saving = std::make_shared<FaultFileSystem>(0);
  // Has to be the same limit as in NextStartReadsOldOrNew; with another one the number of writes,
  // and so the count, would not be that of the tested saves.
  saving->SetMaxWriteBytes(1000);
  Storage::SetFileSystem(saving);
  EXPECT_TRUE(record.Save());
  EXPECT_LT(saving->Calls(), static_cast<long>(SaveFaults().size() / 2));
  EXPECT_GT(saving->Calls(), 8) << "several writes";
}

TEST_F(UserDataTest, MigrationKeepsTheExternalFileWhenTheSaveFails) {
  WriteFile(ExternalFile(), Fixture("external_only/external.dat"));
  // Calls: exists(external), read(external), exists(internal), then the save's open fails.
  Storage::SetFileSystem(std::make_shared<FaultFileSystem>(4));
  UserData::Load();
  Storage::SetFileSystem(nullptr);
  // Returns the record that Load made. Loading again here, with a working file system, would
  // finish the migration and delete the external file that the next line expects to find.
  EXPECT_EQ(UserData::GetInstance().coins, 25);
  EXPECT_TRUE(FileExists(ExternalFile())) << "deleted only once it is safe inside";
  // Only now does a new start read the external file again, save it inside and delete it.
  UserData::Reset();
  EXPECT_EQ(UserData::GetInstance().coins, 25);
  EXPECT_FALSE(FileExists(ExternalFile()));
}

TEST_F(UserDataTest, SaveBeforeLoadReportsFalse) {
  // Built directly and not by GetInstance, so no load has taken place. Storage is configured by
  // SetUp, which means the missing load is what makes Save return false.
  UserData record;
  EXPECT_FALSE(record.Save());
}

// ---- Unlock lists. ----

TEST(UserDataUnlockLists, OneClass) {
  // The arguments of InitListIsUnlockCharacters are the class index and its number of models. No
  // file is needed, so this is a plain TEST, without the fixture's set-up and clean-up.
  UserData::SetModelCountSource(nullptr);
  UserData record;
  EXPECT_FALSE(record.listIsUnlockCharacters);
  record.InitListIsUnlockCharacters(2, 5);  // absent: created, models 0 and 1 unlocked
  ASSERT_TRUE(record.listIsUnlockCharacters);
  EXPECT_EQ(record.listIsUnlockCharacters->size(), 8u);
  EXPECT_EQ(*(*record.listIsUnlockCharacters)[2],
            (std::vector<bool>{true, true, false, false, false}));
  (*(*record.listIsUnlockCharacters)[2])[4] = true;
  (*(*record.listIsUnlockCharacters)[2])[1] = false;
  // The two assignments above differ from what a new list holds, so a call that built the list
  // anew instead of leaving it alone would show.
  record.InitListIsUnlockCharacters(2, 5);  // same length: unchanged
  EXPECT_EQ(*(*record.listIsUnlockCharacters)[2],
            (std::vector<bool>{true, false, false, false, true}));
  record.InitListIsUnlockCharacters(2, 6);  // grown: new model locked, others kept
  EXPECT_EQ(*(*record.listIsUnlockCharacters)[2],
            (std::vector<bool>{true, false, false, false, true, false}));
  // The unlocked model 4 is cut off here, which leaves model 0 as the only unlocked one of this
  // class.
  record.InitListIsUnlockCharacters(2, 2);  // shrunk: first entries kept
  EXPECT_EQ(*(*record.listIsUnlockCharacters)[2], (std::vector<bool>{true, false}));
  record.InitListIsUnlockCharacters(3, 1);  // fewer than two models: no out-of-range write
  EXPECT_EQ(*(*record.listIsUnlockCharacters)[3], (std::vector<bool>{true}));
  // A negative count gives an empty list, not an absent one.
  record.InitListIsUnlockCharacters(4, -1);
  EXPECT_TRUE((*record.listIsUnlockCharacters)[4]->empty());
  record.InitListIsUnlockCharacters(-1, 3);  // ignored
  // Class 2 has one unlocked model and class 3 has one. Class 4 is empty, and classes that were
  // not initialized add nothing.
  EXPECT_EQ(record.UnlockedCount(), 2);
}

TEST(UserDataUnlockLists, AllClassesFollowTheModelCounts) {
  // Class k gets k + 2 models, from 2 up to 9, so lists given to the wrong class would have the
  // wrong size.
  UserData::SetModelCountSource([] { return std::array<int, 8>{2, 3, 4, 5, 6, 7, 8, 9}; });
  UserData record;
  record.InitListIsUnlockCharacters();
  for (std::size_t k = 0; k < 8; ++k) {
    EXPECT_EQ((*record.listIsUnlockCharacters)[k]->size(), k + 2);
  }
  // Two per class whatever its number of models: 8 x 2 = 16.
  EXPECT_EQ(record.UnlockedCount(), 16);
  // A plain TEST has no TearDown, so the process-wide source is put back by hand.
  UserData::SetModelCountSource(nullptr);
}

}  // namespace
}  // namespace liftload

namespace liftload {
namespace {

// The POSIX file layer with two refusals a test can switch on: reading one path (an unreadable
// file: permissions, an I/O error) and renaming anything to a name with ".damaged-" in it.
class RefusingFileSystem : public PosixFileSystem {
 public:
  // Only reading is refused. The file stays on the disk, which is what separates this case from an
  // absent record.
  ReadResult ReadFile(const std::string& path) override {
    if (path == unreadable) {
      return std::nullopt;
    }
    return PosixFileSystem::ReadFile(path);
  }
  // Looks at the target name alone, so renames to other names, such as that of the record file
  // itself, still go through.
  bool Rename(const std::string& from, const std::string& to) override {
    if (refuseAside && to.find(Storage::DAMAGED_INFIX) != std::string::npos) {
      return false;
    }
    return PosixFileSystem::Rename(from, to);
  }
  // Creating a file under such a name is refused too; otherwise a damaged file could still be kept
  // aside by writing a copy of it.
  Handle OpenForWrite(const std::string& path) override {
    if (refuseAside && path.find(Storage::DAMAGED_INFIX) != std::string::npos) {
      return INVALID_HANDLE;
    }
    return PosixFileSystem::OpenForWrite(path);
  }

  // Compared with the whole path. Tests set and clear it while the file system is in use.
  std::string unreadable;
  bool refuseAside = false;
};

class UserDataKeepTest : public UserDataTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it resets the record and configures the directories.
    // Storage shares the object with fs_, so a switch flipped later in a test takes effect at
    // once, and the inherited TearDown removes it from Storage.
    UserDataTest::SetUp();
    Storage::SetFileSystem(fs_);
  }
  // A record with progress in it, as the game wrote it.
  std::string Progress() { return Fixture("damaged_external_good_internal/internal.dat"); }

  std::shared_ptr<RefusingFileSystem> fs_ = std::make_shared<RefusingFileSystem>();
};

// With the writer thread on, Save still means: what the record holds when Save returns is what
// the file will hold, whatever the record does afterwards.
TEST_F(UserDataTest, SaveTakesTheRecordAsItIsWhenCalled) {
  UserData& record = UserData::GetInstance();
  SaveWriter::Start();
  record.coins = 5;
  EXPECT_TRUE(record.Save());
  record.coins = 6;  // changed, not saved
  // Has to come before the Reset and the new start, which count on the save being in the file. Had
  // Save kept only a reference to the record, the writer could have stored 6.
  SaveWriter::Stop();
  UserData::Reset();
  EXPECT_EQ(UserData::GetInstance().coins, 5);
}

TEST_F(UserDataKeepTest, UnreadableRecordIsKeptAndNeverOverwritten) {
  WriteFile(InternalFile(), Progress());
  fs_->unreadable = InternalFile();
  UserData& record = UserData::GetInstance();
  EXPECT_TRUE(UserData::HeldInMemory());
  EXPECT_EQ(UserData::LastLoadOutcome(), UserData::LoadOutcome::UNREADABLE);
  record.AddCoins(5);
  EXPECT_FALSE(record.Save());
  // This ReadFile is the test helper, which does not go through fs_, so it can read the file that
  // the record could not.
  EXPECT_EQ(ReadFile(InternalFile()), Progress()) << "the player's file is left as it was";
  EXPECT_FALSE(FileExists(InternalFile() + ".damaged-1")) << "a read error is not damage";
  fs_->unreadable.clear();
  UserData::Reset();
  EXPECT_EQ(UserData::GetInstance().coins, 40) << "the next start reads the progress";
}

TEST_F(UserDataKeepTest, UnreadableRecordIsNotReplacedByAnExternalOne) {
  WriteFile(InternalFile(), Progress());
  WriteFile(ExternalFile(), Fixture("external_only/external.dat"));
  fs_->unreadable = InternalFile();
  UserData::GetInstance();
  EXPECT_EQ(ReadFile(InternalFile()), Progress());
  // Deleting the external file now would lose its progress, since nothing was merged into the
  // internal one.
  EXPECT_TRUE(FileExists(ExternalFile())) << "merged again once the record can be read";
}

TEST_F(UserDataKeepTest, DamagedRecordThatCannotBeMovedAsideIsNeverOverwritten) {
  const std::string damaged = "<UserData><coins>12";
  WriteFile(InternalFile(), damaged);
  fs_->refuseAside = true;
  UserData& record = UserData::GetInstance();
  EXPECT_TRUE(UserData::HeldInMemory());
  EXPECT_EQ(UserData::LastLoadOutcome(), UserData::LoadOutcome::NOT_KEPT_ASIDE);
  EXPECT_EQ(record.coins, 0) << "the game runs on a new record in memory";
  // The coin is added in memory, but the save is refused for as long as the damaged file has no
  // copy aside.
  EXPECT_FALSE(record.AddCoins(1));
  EXPECT_EQ(ReadFile(InternalFile()), damaged);
}

TEST_F(UserDataKeepTest, DamagedRecordFindsAFreeNameWhenTheNumberedOnesAreTaken) {
  // Takes the names from ".damaged-1" to ".damaged-999", so the copy needs a name outside that
  // range.
  for (int n = 1; n < 1000; ++n) {
    WriteFile(InternalFile() + Storage::DAMAGED_INFIX + std::to_string(n), "older");
  }
  const std::string damaged = "not a record";
  WriteFile(InternalFile(), damaged);
  UserData::GetInstance();
  EXPECT_FALSE(UserData::HeldInMemory());
  int keptAside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    // Adds 1 for each entry other than the record file that holds the damaged bytes. The search
    // goes by content, so the test does not depend on how the free name is formed.
    keptAside += entry.path().string() != InternalFile() && ReadFile(entry.path()) == damaged;
  }
  EXPECT_EQ(keptAside, 1) << "the damaged file was moved aside, not overwritten";
  EXPECT_EQ(ReadFile(InternalFile()), Fixture("first_start/expected.dat"));
}

// A bad field costs that field only: everything else keeps its stored value, the file as it was
// stays aside, and the next start finds the repaired record without complaint.
struct BadField {
  // Text that must occur in the fixture, and what takes its place. The ASSERT_NE below stops a row
  // whose text is not found, which would otherwise test nothing.
  std::string from;
  std::string to;
};

class UserDataRepair : public UserDataTest, public ::testing::WithParamInterface<BadField> {};

TEST_P(UserDataRepair, KeepsEveryOtherField) {
  std::string stored = Fixture("damaged_external_good_internal/internal.dat");
  const std::size_t at = stored.find(GetParam().from);
  ASSERT_NE(at, std::string::npos);
  stored.replace(at, GetParam().from.size(), GetParam().to);
  WriteFile(InternalFile(), stored);
  UserData& record = UserData::GetInstance();
  EXPECT_EQ(UserData::LastLoadOutcome(), UserData::LoadOutcome::REPAIRED);
  EXPECT_FALSE(UserData::HeldInMemory());
  EXPECT_EQ(record.clears[5], 1) << "the progress is kept";
  // In the row with "True" the stored value and the fallback are both false, so there it is the
  // REPAIRED outcome that shows the field was rejected.
  EXPECT_EQ(record.isPound, false);
  // The two rows that spoil the coins lose them and get 0; the others keep the stored 40.
  EXPECT_EQ(record.coins, GetParam().from.find("coins") != std::string::npos ? 0 : 40);
  EXPECT_EQ(ReadFile(InternalFile() + ".damaged-1"), stored) << "the original is kept aside";
  UserData::Reset();
  UserData::GetInstance();
  // FINE on the second start means that the repaired record was written back, not just held in
  // memory.
  EXPECT_EQ(UserData::LastLoadOutcome(), UserData::LoadOutcome::FINE);
  EXPECT_EQ(UserData::GetInstance().clears[5], 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UserDataRepair,
    ::testing::Values(BadField{"<isPound>false</isPound>", "<isPound>True</isPound>"},
                      BadField{"<coins>40</coins>", "<coins></coins>"},
                      BadField{"<coins>40</coins>", "<coins>forty</coins>"},
                      BadField{"<unlockCharacters>0</unlockCharacters>",
                               "<unlockCharacters>-</unlockCharacters>"},
                      BadField{"<timeLastWatchMovie>0001-01-01T00:00:00</timeLastWatchMovie>",
                               "<timeLastWatchMovie>soon</timeLastWatchMovie>"}));

}  // namespace
}  // namespace liftload
