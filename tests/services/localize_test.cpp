/*
 * Checks the text tables from three sides: the line parser on small made-up inputs, the lookup
 * under a chosen language, and the en and ja resources. The lookup tests share static state in
 * Locale and Localize, so the language has to be set before Localize is reset, and this is done
 * again after each of them. The resource tests go round the lookup: they load a resource's text
 * and check its keys, placeholders and break marks. The last one scans the game's sources for
 * literal keys and looks them up in both tables.
 */
#include "services/localize.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>

#include "platform/locale.h"
#include "platform/resources.h"
#include "platform/ui/text_fitter.h"
#include "platform/ui/utf8.h"

namespace liftload {
namespace {

using Table = std::unordered_map<std::string, std::string>;

struct ParseCase {
  const char* name;
  std::string resource;
  Table expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in a
// failure instead of a dump of the struct's bytes.
void PrintTo(const ParseCase& c, std::ostream* out) {
  *out << c.name;
}

class LocalizeParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(LocalizeParse, ReadsLinesByTheResourceRules) {
  EXPECT_EQ(Localize::ParseTable(GetParam().resource), GetParam().expected);
}

// A line is cut at its first '=', and one character on each side of it is dropped, whatever it is.
// So "KEY= text" gives the key "KE", while two blanks leave one behind. The character dropped is a
// whole one, not a byte: "キー=テキスト" loses ー and テ. A line with no '=' or with '=' in front gives no
// entry, and the two characters /n in a text become a line break.
INSTANTIATE_TEST_SUITE_P(
    Lines, LocalizeParse,
    ::testing::Values(
        ParseCase{"WellFormed", "KEY = text", {{"KEY", "text"}}},
        ParseCase{"LineBreakMark", "KEY = one/ntwo", {{"KEY", "one\ntwo"}}},
        ParseCase{"LaterEqualsBelongToText", "KEY = a = b=c", {{"KEY", "a = b=c"}}},
        ParseCase{"LeadingEqualsSkipped", "= text", {}},
        ParseCase{"NoEqualsSkipped", "just words", {}},
        ParseCase{"TwoBlanksBeforeKeepOne", "KEY  = text", {{"KEY ", "text"}}},
        ParseCase{"TwoBlanksAfterKeepOne", "KEY =  text", {{"KEY", " text"}}},
        ParseCase{"NoBlankLosesLastKeyCharacter", "KEY= text", {{"KE", "text"}}},
        ParseCase{"NoBlankAfterLosesFirstTextCharacter", "KEY =text", {{"KEY", "ext"}}},
        ParseCase{"EndsAtBlankAfterEquals", "KEY = ", {{"KEY", ""}}},
        ParseCase{"EndsAtEquals", "KEY =", {{"KEY", ""}}},
        ParseCase{"SingleCharacterKeyBecomesEmpty", "K= text", {{"", "text"}}},
        ParseCase{"JapaneseNextToEqualsDroppedWhole", "キー=テキスト", {{"キ", "キスト"}}},
        ParseCase{"JapaneseText", "STAGE = ステージ", {{"STAGE", "ステージ"}}},
        ParseCase{"AllLineEnds",
                  "A = 1\nB = 2\r\nC = 3\rD = 4",
                  {{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}}},
        ParseCase{"EmptyLinesSkipped", "\n\nA = 1\n\n", {{"A", "1"}}},
        ParseCase{"KeysAreCaseSensitive", "a = 1\nA = 2", {{"a", "1"}, {"A", "2"}}},
        ParseCase{"LaterDuplicateWins", "A = 1\nA = 2", {{"A", "2"}}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

// Runs with the language given, from a fresh start of the class.
class LocalizeLanguage : public ::testing::Test {
 protected:
  // The language override outlives a test, so it is set anew here and the next test does not
  // inherit this one's language.
  void TearDown() override { UseLanguage(""); }
  // Reset has to follow the override: Localize reads the language once and keeps it, so without
  // the reset a table loaded earlier would go on answering.
  static void UseLanguage(const std::string& language) {
    Locale::SetLanguageOverride(language);
    Localize::Reset();
  }
};

TEST_F(LocalizeLanguage, JapaneseDeviceUsesJapaneseResource) {
  UseLanguage("ja");
  EXPECT_EQ(Localize::systemLanguage(), "ja");
  EXPECT_TRUE(Localize::IsJapanese());
  EXPECT_EQ(Localize::GetString("STAGE"), "ステージ");
}

TEST_F(LocalizeLanguage, EveryOtherLanguageUsesEnglish) {
  for (const char* language : {"en", "de", "fr"}) {
    UseLanguage(language);
    EXPECT_FALSE(Localize::IsJapanese());
    EXPECT_EQ(Localize::GetString("STAGE"), "Stage") << language;
  }
}

TEST_F(LocalizeLanguage, LanguageIsReadOncePerRun) {
  UseLanguage("ja");
  EXPECT_EQ(Localize::GetString("STAGE"), "ステージ");
  Locale::SetLanguageOverride("en");
  EXPECT_EQ(Localize::systemLanguage(), "ja");
  EXPECT_EQ(Localize::GetString("STAGE"), "ステージ");
}

// Keys match exactly: a lower-case key and one with a trailing blank are as absent as an unknown
// one, and absence is nullopt, not an empty text.
TEST_F(LocalizeLanguage, MissingKeyIsAbsentNotTheKey) {
  UseLanguage("en");
  EXPECT_EQ(Localize::GetString("NO_SUCH_KEY"), std::nullopt);
  EXPECT_EQ(Localize::GetString("stage"), std::nullopt);
  EXPECT_EQ(Localize::GetString("STAGE "), std::nullopt);
}

TEST_F(LocalizeLanguage, UnitsSpaceComesFromEnglishTextsOnly) {
  // The coin notice puts a blank between number and unit only in Japanese; English units
  // bring their own.
  UseLanguage("en");
  EXPECT_EQ(Localize::GetString("UNIT_COIN"), " coin");
  EXPECT_EQ(Localize::GetString("UNIT_COINS"), " coins");
  UseLanguage("ja");
  EXPECT_EQ(Localize::GetString("UNIT_COINS"), "コイン");
}

TEST_F(LocalizeLanguage, SoundLabelsReadWellWhenJoined) {
  UseLanguage("en");
  // The two texts are joined with nothing between them, so the colon and the blank must come from
  // the texts themselves.
  EXPECT_EQ(*Localize::GetString("MUSIC") + *Localize::GetString("ON"), "Music: ON");
  EXPECT_EQ(*Localize::GetString("EFFECT") + *Localize::GetString("OFF"), "Effects: OFF");
  UseLanguage("ja");
  EXPECT_EQ(*Localize::GetString("MUSIC") + *Localize::GetString("ON"), "BGM：オン");
}

// A resource that fails to load is reported here but does not stop the caller, which goes on with
// the table of an empty text.
Table LoadResource(const char* name) {
  const std::optional<std::string> text = Resources::LoadText(name);
  EXPECT_TRUE(text.has_value()) << name;
  return Localize::ParseTable(text.value_or(""));
}

std::set<std::string> KeysOf(const Table& table) {
  std::set<std::string> keys;
  for (const auto& [key, text] : table) {
    keys.insert(key);
  }
  return keys;
}

// Keys that code builds at run time or joins, which no literal in the sources shows whole.
const std::set<std::string> CODE_KEYS{"MUSIC",      "EFFECT",       "ON",
                                      "OFF",        "STAGE",        "STAGE_CLEAR",
                                      "NEXT_STAGE", "TRY_AGAIN",    "GET_COINS",
                                      "UNIT_COIN",  "UNIT_COINS",   "CLEAR100",
                                      "CLEAR200",   "CLEAR300",     "ENJOY100",
                                      "ENJOY200",   "ENJOY300",     "SHARE_MESSAGE",
                                      "GET_HINT",   "MOVIE_REWARD", "FIND_NEW_CHARACTER"};

const std::set<std::string> PLACEHOLDER_KEYS{
    "STAGE_CLEAR",        "GET_COINS",       "GET_HINT",        "MOVIE_REWARD",
    "FIND_NEW_CHARACTER", "AD_REWARD_READY", "RECORD_REPAIRED", "RECORD_SET_ASIDE"};

TEST(LocalizeResources, BothLanguagesHaveTheSameKeys) {
  EXPECT_EQ(KeysOf(LoadResource("en")), KeysOf(LoadResource("ja")));
}

TEST(LocalizeResources, EveryKeyOfTheCodeIsThere) {
  for (const char* name : {"en", "ja"}) {
    const Table table = LoadResource(name);
    for (const std::string& key : CODE_KEYS) {
      EXPECT_TRUE(table.contains(key)) << key << " missing in " << name;
    }
  }
}

TEST(LocalizeResources, PlaceholdersWhereCallersFillThem) {
  for (const char* name : {"en", "ja"}) {
    for (const auto& [key, text] : LoadResource(name)) {
      const bool hasPlaceholder = text.find("%1") != std::string::npos;
      const bool wanted = PLACEHOLDER_KEYS.contains(key) || key == "VERSION" ||
                          key == "AD_REWARD_IN" || key == "AD_STAGE_TITLE" ||
                          key == "SCREENSHOT_SAVED";
      // Compared both ways: a text that lacks %1 fails, and so does one that has it where these
      // keys do not expect a value.
      EXPECT_EQ(hasPlaceholder, wanted) << key << " in " << name;
    }
  }
}

// Japanese paragraphs mark the points between their phrases where a line may break
// (zero-width spaces); English needs none. A mark never starts or ends a text, never doubles,
// and never stands where a line may not break (before a closing mark, after an opening one).
TEST(LocalizeResources, JapaneseParagraphsMarkWhereTheirLinesMayBreak) {
  const std::string mark = "\u200B";
  for (const auto& [key, text] : LoadResource("en")) {
    EXPECT_EQ(text.find(mark), std::string::npos) << key << " in en";
  }
  const Table ja = LoadResource("ja");
  for (const char* key : {"HELP_PAGE1", "HELP_PAGE2", "HINT_MESSAGE", "INFO_TEXT", "SAVE_FAILED",
                          "RECORD_UNREADABLE", "AD_TIP_TEXT", "KEYS_BOARD"}) {
    EXPECT_NE(ja.at(key).find(mark), std::string::npos) << key << " has no break marks";
  }
  for (const auto& [key, text] : ja) {
    // Decoded first, so that the neighbours of a mark are whole characters and not bytes of one.
    const std::u32string points = Utf8::Decode(text);
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (points[i] != TextFitter::BREAK_MARK) {
        continue;
      }
      // These two must be ASSERTs: they end the test before points[i - 1] or points[i + 1] reads
      // outside the text.
      ASSERT_GT(i, 0u) << key;
      ASSERT_LT(i + 1, points.size()) << key;
      EXPECT_NE(points[i + 1], TextFitter::BREAK_MARK) << key;
      EXPECT_TRUE(TextFitter::CanBreakBetween(points[i - 1], points[i + 1]))
          << key << " marks a break that Japanese does not allow, at " << i;
    }
  }
}

TEST(LocalizeResources, NoKeyIsWrittenTwiceAndNoLineIsMalformed) {
  for (const char* name : {"en", "ja"}) {
    // Reads the raw text, because ParseTable lets a later duplicate win and would hide it.
    std::istringstream lines(Resources::LoadText(name).value_or(""));
    std::set<std::string> seen;
    const std::regex wellFormed("^[A-Z][A-Z0-9_]* = .*$");
    for (std::string line; std::getline(lines, line);) {
      if (line.empty() || line[0] == '#') {
        // The parser cases skip a line for want of an '=', not for a '#', so a note must not
        // contain one.
        EXPECT_EQ(line.find('='), std::string::npos) << "comment with '=' in " << name;
        continue;
      }
      EXPECT_TRUE(std::regex_match(line, wellFormed)) << line;
      const std::string key = line.substr(0, line.find(" = "));
      EXPECT_TRUE(seen.insert(key).second) << key << " twice in " << name;
    }
  }
}

// Every text key that the game's sources name literally: GetString("KEY"), TextOf("KEY") (not
// the start of a longer key, "CLEAR" + number) and the keys given to UILocalize in the screen
// set-up.
std::set<std::string> KeysNamedInSources() {
  // The negative lookahead leaves out a literal followed by +, so TextOf("CLEAR" + number) yields
  // no key; keys built that way are listed by hand in CODE_KEYS. The \s* also lets the literal
  // stand on the next line. The re delimiter is needed because the pattern itself contains )".
  const std::regex lookup(
      R"re((?:Localize::GetString|Localize::TextOf|UILocalize>)\(\s*"([^"]*)"(?!\s*\+))re");
  std::set<std::string> keys;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(LIFTLOAD_SOURCE_DIR)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) {
      continue;
    }
    std::ifstream file(entry.path());
    std::stringstream text;
    text << file.rdbuf();
    const std::string source = text.str();
    // The iterator and its matches point into source, so the text must be held in a named string
    // for the whole loop.
    for (std::sregex_iterator it(source.begin(), source.end(), lookup), end; it != end; ++it) {
      keys.insert((*it)[1].str());
    }
  }
  return keys;
}

TEST(LocalizeResources, EveryKeyNamedInTheSourcesIsThere) {
  const std::set<std::string> named = KeysNamedInSources();
  // An empty set would let the loops below pass without checking anything.
  EXPECT_TRUE(named.contains("SHARE_COPIED"));  // the scan itself finds keys
  for (const char* name : {"en", "ja"}) {
    const Table table = LoadResource(name);
    for (const std::string& key : named) {
      EXPECT_TRUE(table.contains(key)) << key << " missing in " << name;
    }
  }
}

}  // namespace
}  // namespace liftload
