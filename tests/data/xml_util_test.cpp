/*
 * Checks how a UserData record passes through XmlUtil::Serialize and Deserialize. The fixture
 * cases compare the written bytes with stored files, then read the same output back and compare
 * field by field. The other file cases put small documents into a temporary directory: broken
 * structure must give no record and an error text, while a bad value inside sound XML must give a
 * record with the repaired flag set. The last test calls the text conversions directly, without a
 * file.
 */
#include "data/xml_util.h"

#include <gtest/gtest.h>

#include "data/user_data.h"
#include "platform/temp_dir.h"

namespace liftload {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

const std::string FIXTURES = std::string(LIFTLOAD_TEST_FIXTURES) + "/userdata";

// The records of tests/fixtures/userdata/serialize, built in memory.
void FillEmptyArrays(UserData& r) {
  r.coins = -5;
  r.clears.clear();
  // Entry 1 is absent, entry 2 holds a single true and the other six are present but empty, so the
  // round trip fails if an absent inner list and an empty one are mixed up.
  r.listIsUnlockCharacters = UserData::UnlockLists{
      std::vector<bool>{}, std::nullopt,        std::vector<bool>{true}, std::vector<bool>{},
      std::vector<bool>{}, std::vector<bool>{}, std::vector<bool>{},     std::vector<bool>{}};
  // The largest 32-bit value; one more is refused by ParseInt in NumberForms.
  r.unlockCharacters = 2147483647;
  // The result is dereferenced unchecked, so the text must parse. It carries seven fractional
  // digits and a negative half-hour offset, which must both come back unchanged.
  r.timeLastWatchMovie = *DateTime::ParseRoundTrip("1999-12-31T23:59:59.9999999-03:30");
}

// Leaves listIsUnlockCharacters unset, as a new record has it, and shortens clears from the new
// record's 300 entries to three.
void FillNoLists(UserData& r) {
  r.coins = 999999999;
  r.isPound = true;
  r.clears = {1, 2, 3};
  r.timeLastWatchMovie =
      *DateTime::FromParts(2021, 3, 4, 5, 6, 7, 5'000'000, DateTimeKind::LOCAL, 9 * 60);
}

struct SerializeCase {
  const char* file;
  void (*fill)(UserData&);
};

class XmlUtilFixture : public ::testing::TestWithParam<SerializeCase> {
 protected:
  TempDir dir;
};

TEST_P(XmlUtilFixture, WritesTheFixtureByteForByteAndReadsItBack) {
  const std::string expected = ReadFile(FIXTURES + "/serialize/" + GetParam().file);
  // An empty expected text would let an empty output file pass the comparison below.
  ASSERT_FALSE(expected.empty());
  UserData record;
  GetParam().fill(record);
  const std::string path = dir.File("out.dat");
  ASSERT_TRUE(XmlUtil::Serialize(path, record));
  EXPECT_EQ(ReadFile(path), expected);

  std::string error;
  // Reads the file just written, not the fixture, so this half checks the reader against the
  // writer.
  std::unique_ptr<UserData> read = XmlUtil::Deserialize<UserData>(path, &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->coins, record.coins);
  EXPECT_EQ(read->isPound, record.isPound);
  EXPECT_EQ(read->clears, record.clears);
  EXPECT_EQ(read->listIsUnlockCharacters, record.listIsUnlockCharacters);
  EXPECT_EQ(read->unlockCharacters, record.unlockCharacters);
  EXPECT_TRUE(read->timeLastWatchMovie.IsIdentical(record.timeLastWatchMovie))
      << read->timeLastWatchMovie;
}

INSTANTIATE_TEST_SUITE_P(Files, XmlUtilFixture,
                         ::testing::Values(SerializeCase{"empty_arrays.dat", &FillEmptyArrays},
                                           SerializeCase{"no_lists.dat", &FillNoLists}));

TEST(XmlUtil, FileWithoutByteOrderMarkReadsTheSame) {
  TempDir dir;
  const std::string withBom = ReadFile(FIXTURES + "/serialize/no_lists.dat");
  // The mark is three bytes long; the substr(3) below relies on finding exactly that at the start.
  ASSERT_EQ(withBom.substr(0, 3), "\xEF\xBB\xBF");
  WriteFile(dir.File("a.dat"), withBom.substr(3));
  std::unique_ptr<UserData> read = XmlUtil::Deserialize<UserData>(dir.File("a.dat"));
  ASSERT_TRUE(read);
  EXPECT_TRUE(XmlUtil::Serialize(dir.File("b.dat"), *read));
  // The writer puts the mark back, so the copy equals the fixture and not the shorter a.dat.
  EXPECT_EQ(ReadFile(dir.File("b.dat")), withBom);
}

TEST(XmlUtil, MissingElementsKeepNewRecordValues) {
  TempDir dir;
  // Space and newline around 12 must be skipped, and 1 must count as true.
  WriteFile(dir.File("a.dat"), "<UserData><coins> 12\n</coins><isPound>1</isPound></UserData>");
  std::unique_ptr<UserData> read = XmlUtil::Deserialize<UserData>(dir.File("a.dat"));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->coins, 12);
  EXPECT_TRUE(read->isPound);
  EXPECT_EQ(read->clears, std::vector<int32_t>(300, 0));
  EXPECT_FALSE(read->listIsUnlockCharacters);
  EXPECT_TRUE(read->timeLastWatchMovie.IsIdentical(DateTime::MinValue()));
}

class XmlUtilRejects : public ::testing::TestWithParam<std::string> {};

// Each parameter is the content of a whole file. Null alone is not enough: the reader must also
// fill in the error text.
TEST_P(XmlUtilRejects, DamagedDocument) {
  TempDir dir;
  WriteFile(dir.File("a.dat"), GetParam());
  std::string error;
  EXPECT_FALSE(XmlUtil::Deserialize<UserData>(dir.File("a.dat"), &error));
  EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, XmlUtilRejects,
                         ::testing::Values("", "   ", "\xEF\xBB\xBF", "not xml", "<UserData>",
                                           "<UserData><coins>1", "<Other />",
                                           "<UserData /><UserData />", "<UserData />junk",
                                           "junk<UserData />"));

// A well-formed record with a field that does not parse is read, not thrown away: that field
// keeps its new-record value, the others their stored ones, and the reader says it repaired.
class XmlUtilRepairs : public ::testing::TestWithParam<std::string> {};

// The bad field stands between two good ones, so reading must go on past it. In the coins cases
// the element occurs twice, and the later, valid 3 is the value that remains.
TEST_P(XmlUtilRepairs, BadFieldTakesItsNewRecordValue) {
  TempDir dir;
  WriteFile(dir.File("a.dat"), "<UserData><unlockCharacters>6</unlockCharacters>" + GetParam() +
                                   "<coins>3</coins></UserData>");
  std::string error;
  bool repaired = false;
  std::unique_ptr<UserData> read =
      XmlUtil::Deserialize<UserData>(dir.File("a.dat"), &error, &repaired);
  ASSERT_TRUE(read);
  EXPECT_TRUE(repaired);
  // The error text is filled even though a record is returned, so a caller must judge failure by
  // the null result and not by the text.
  EXPECT_NE(error.find("bad value"), std::string::npos) << error;
  EXPECT_EQ(read->unlockCharacters, 6);
  EXPECT_EQ(read->coins, 3);
  EXPECT_FALSE(read->isPound);
  EXPECT_TRUE(read->timeLastWatchMovie.IsIdentical(DateTime::MinValue()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, XmlUtilRepairs,
    ::testing::Values("<coins>1.5</coins>", "<coins>2147483648</coins>", "<coins />",
                      "<coins></coins>", "<isPound>yes</isPound>", "<isPound>True</isPound>",
                      "<clears><int>x</int></clears>",
                      "<listIsUnlockCharacters><ArrayOfBoolean><boolean>2</boolean>"
                      "</ArrayOfBoolean></listIsUnlockCharacters>",
                      "<timeLastWatchMovie>yesterday</timeLastWatchMovie>"));

TEST(XmlUtil, BadArrayEntryKeepsTheOthers) {
  TempDir dir;
  WriteFile(dir.File("a.dat"),
            "<UserData><clears><int>4</int><int>x</int><int>6</int></clears>"
            "<listIsUnlockCharacters><ArrayOfBoolean><boolean>true</boolean><boolean>maybe"
            "</boolean></ArrayOfBoolean></listIsUnlockCharacters></UserData>");
  bool repaired = false;
  std::unique_ptr<UserData> read =
      XmlUtil::Deserialize<UserData>(dir.File("a.dat"), nullptr, &repaired);
  ASSERT_TRUE(read);
  EXPECT_TRUE(repaired);
  // A bad entry keeps its place with a default value: 4, x, 6 becomes 4, 0, 6, so later entries do
  // not shift to another index.
  EXPECT_EQ(read->clears, (std::vector<int32_t>{4, 0, 6}));
  ASSERT_TRUE(read->listIsUnlockCharacters);
  EXPECT_EQ((*read->listIsUnlockCharacters)[0], (std::vector<bool>{true, false}));
}

TEST(XmlUtil, MissingFileIsAnError) {
  std::string error;
  EXPECT_FALSE(XmlUtil::Deserialize<UserData>("/no/such/file.dat", &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST(XmlUtil, NumberForms) {
  // Written as a subtraction because the literal 2147483648 does not fit an int before the minus
  // sign is applied.
  EXPECT_EQ(XmlUtil::ParseInt("-2147483648"), -2147483647 - 1);
  EXPECT_EQ(XmlUtil::ParseInt("+7"), 7);
  EXPECT_EQ(XmlUtil::ParseInt(" \t42\r\n"), 42);
  EXPECT_EQ(XmlUtil::ParseInt("007"), 7);
  // The two long numbers lie one step outside the 32-bit range on either side; the others break
  // the form, such as a sign without digits or a space between digits.
  for (const char* bad : {"", "-", "1,000", "1 2", "0x10", "2147483648", "-2147483649", "1e3"}) {
    EXPECT_FALSE(XmlUtil::ParseInt(bad)) << bad;
  }
  EXPECT_EQ(XmlUtil::ParseBool(" true "), true);
  EXPECT_EQ(XmlUtil::ParseBool("0"), false);
  EXPECT_FALSE(XmlUtil::ParseBool("True"));
  EXPECT_EQ(XmlUtil::IntText(-5), "-5");
}

}  // namespace
}  // namespace liftload
