/*
 * Checks that preferences survive in their text file, that a damaged file is set aside and that a
 * failed write loses nothing. Prefs and Storage are used through static calls, so what they hold
 * would carry over from one test to the next; the tests therefore open, close and reset them
 * around their work. Opening the same path again is how a test shows that a value came from the
 * file and not from memory.
 */
#include "platform/prefs.h"

#include "platform/file_system.h"

#include <gtest/gtest.h>

#include "platform/storage.h"
#include "platform/temp_dir.h"
#include "support/fault_file_system.h"

namespace liftload {
namespace {

using testing::FileExists;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { Prefs::Open(path); }
  void TearDown() override {
    Prefs::Close();
    // Puts the ordinary file system back, so that the faulty one set by a test does not reach the
    // next test.
    Storage::SetFileSystem(nullptr);
  }
  TempDir dir;
  // Must stay declared after dir, since its initial value is made from it.
  std::string path = dir.File("preferences.txt");
};

TEST_F(PrefsTest, DefaultsWhenAbsent) {
  EXPECT_EQ(Prefs::GetInt("currentPage"), 0);
  EXPECT_EQ(Prefs::GetInt("currentPage", 7), 7);
  EXPECT_EQ(Prefs::GetString("LastVersion"), "");
  EXPECT_EQ(Prefs::GetString("LastVersion", "x"), "x");
  EXPECT_FALSE(Prefs::HasKey("currentPage"));
  EXPECT_FALSE(FileExists(path));  // nothing written until something is set
}

TEST_F(PrefsTest, ValuesSurviveReopening) {
  const std::string awkwardKey = "a key\nwith \\ breaks\t\x01";
  // The value holds real spaces and line breaks, but also a backslash followed by an s or an n.
  // These look like the file's own escapes and must come back as two characters, not as a space or
  // a line break.
  const std::string awkwardValue = " lead\r\n\\s and \\n trail \x7f ";
  Prefs::SetInt("currentPage", 2);
  // Written as a subtraction because 2147483648 does not fit an int, so the lowest value cannot be
  // written as one int literal.
  Prefs::SetInt("negative", -2147483647 - 1);
  Prefs::SetString("LastVersion", "0.1.0");
  Prefs::SetString(awkwardKey, awkwardValue);
  Prefs::SetString("empty", "");
  Prefs::SetString("", "empty key");
  Prefs::Open(path);
  EXPECT_EQ(Prefs::GetInt("currentPage"), 2);
  EXPECT_EQ(Prefs::GetInt("negative"), -2147483647 - 1);
  EXPECT_EQ(Prefs::GetString("LastVersion"), "0.1.0");
  EXPECT_EQ(Prefs::GetString(awkwardKey), awkwardValue);
  EXPECT_TRUE(Prefs::HasKey("empty"));
  // A stored empty string is a value, so the default must not take its place.
  EXPECT_EQ(Prefs::GetString("empty", "d"), "");
  EXPECT_EQ(Prefs::GetString(""), "empty key");
  EXPECT_TRUE(Prefs::IsSaved());
}

TEST_F(PrefsTest, FileFormatIsTheDocumentedOne) {
  Prefs::SetString("Last Version", "a b");
  Prefs::SetInt("isMuteBGM", 1);
  // A header line with the format's number, then a line per entry: the type's letter, the key and
  // the value. Spaces separate the fields, so a space inside one is written as \s.
  EXPECT_EQ(ReadFile(path), "liftload-prefs 1\ns Last\\sVersion a\\sb\ni isMuteBGM 1\n");
}

// A key holds one value with one type. Reading it as the other type gives the default, with no
// conversion of "12" to 12, and setting it as the other type replaces it.
TEST_F(PrefsTest, TypesDoNotMix) {
  Prefs::SetString("k", "12");
  EXPECT_EQ(Prefs::GetInt("k", 5), 5);
  Prefs::SetInt("k", 3);
  EXPECT_EQ(Prefs::GetString("k", "d"), "d");
  EXPECT_EQ(Prefs::GetInt("k"), 3);
}

TEST_F(PrefsTest, DeleteKeyRemovesFromTheFile) {
  Prefs::SetInt("a", 1);
  Prefs::SetInt("b", 2);
  Prefs::DeleteKey("a");
  EXPECT_FALSE(Prefs::HasKey("a"));
  Prefs::Open(path);
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_EQ(Prefs::GetInt("b"), 2);
}

// Unlike PrefsTest this does not open anything in SetUp, because the damaged file has to be on the
// disk before Prefs::Open reads it.
class PrefsDamaged : public ::testing::TestWithParam<std::string> {
 protected:
  void TearDown() override { Prefs::Close(); }
  TempDir dir;
};

TEST_P(PrefsDamaged, IsMovedAsideAndDefaultsAreUsed) {
  std::string path = dir.File("preferences.txt");
  WriteFile(path, GetParam());
  Prefs::Open(path);
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_EQ(Prefs::GetInt("a", 9), 9);
  EXPECT_FALSE(FileExists(path));
  // The damaged file is kept byte for byte under a new name, so its contents can still be looked
  // at.
  EXPECT_EQ(ReadFile(path + ".damaged-1"), GetParam());
  Prefs::SetInt("a", 1);  // and the game carries on with a fresh file
  Prefs::Open(path);
  EXPECT_EQ(Prefs::GetInt("a"), 1);
}

// The last case has a value as long as the read limit by itself, so the header and key push the
// file over it.
INSTANTIATE_TEST_SUITE_P(Table, PrefsDamaged,
                         ::testing::Values("", "garbage", "liftload-prefs 2\n",
                                           "liftload-prefs 1\ni a 1",              // cut short
                                           "liftload-prefs 1\ni a\n",              // missing value
                                           "liftload-prefs 1\ni a 1 2\n",          // extra field
                                           "liftload-prefs 1\ni a x\n",            // not a number
                                           "liftload-prefs 1\ni a 99999999999\n",  // too large
                                           "liftload-prefs 1\nf a 1\n",            // unknown type
                                           "liftload-prefs 1\ns a \\q\n",          // bad escape
                                           "liftload-prefs 1\ns a \\x4\n",         // short hex
                                           "liftload-prefs 1\ns a \n",             // empty token
                                           // over the size cap, though every line is good
                                           "liftload-prefs 1\ns a " +
                                               std::string(FileSystem::MAX_READ_BYTES, 'b') +
                                               "\n"));

TEST_F(PrefsTest, AFailedWriteKeepsTheValueAndTheNextSetWritesAgain) {
  Prefs::SetInt("a", 1);
  // From here on writes fail, while the value set before is already in the file.
  Storage::SetFileSystem(std::make_shared<FaultFileSystem>(1));
  Prefs::SetInt("b", 2);
  EXPECT_FALSE(Prefs::IsSaved());
  EXPECT_EQ(Prefs::GetInt("b"), 2);
  // The failed write must leave the old file whole, neither emptied nor half written.
  EXPECT_EQ(ReadFile(path), "liftload-prefs 1\ni a 1\n");
  Storage::SetFileSystem(nullptr);
  // Setting c writes out all the values, and so b reaches the file as well, as the reopening below
  // shows.
  Prefs::SetInt("c", 3);
  EXPECT_TRUE(Prefs::IsSaved());
  Prefs::Open(path);
  EXPECT_EQ(Prefs::GetInt("b"), 2);
  EXPECT_EQ(Prefs::GetInt("c"), 3);
}

TEST(PrefsUnbound, KeepsValuesInMemoryOnly) {
  // An earlier test may have left a file open, so this one makes sure that none is.
  Prefs::Close();
  Prefs::SetInt("a", 4);
  EXPECT_EQ(Prefs::GetInt("a"), 4);
  // With no file behind them, closing drops the values for good.
  Prefs::Close();
  EXPECT_FALSE(Prefs::HasKey("a"));
}

}  // namespace
}  // namespace liftload
