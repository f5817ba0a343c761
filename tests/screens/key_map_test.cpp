/*
 * Checks the key table from two sides: the help text made from it, and the lookup from a key to
 * its actions. The language override is shared state, so the first test clears it at the end.
 */
#include "screens/key_map.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/locale.h"
#include "services/localize.h"

namespace liftload {
namespace {

TEST(KeyMapTest, EveryLineHasItsTextInBothLanguages) {
  for (const char* language : {"en", "ja"}) {
    Locale::SetLanguageOverride(language);
    // Drops the loaded texts so that the next lookup uses the language just set.
    Localize::Reset();
    for (const KeyMapRow& row : KeyMap::Rows()) {
      EXPECT_TRUE(Localize::GetString(std::string(row.textKey)).has_value())
          << language << " " << row.textKey;
    }
    std::vector<std::string> lines = KeyMap::HelpLines();
    ASSERT_EQ(lines.size(), KeyMap::Rows().size());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(lines[4].rfind("Esc: ", 0), 0u) << lines[4];
  }
  Locale::SetLanguageOverride("");
  Localize::Reset();
}

// Only Left and Right mean two things, and the screen shown tells which.
TEST(KeyMapTest, AKeyHasOneActionButTheArrowsThatTurnPages) {
  std::map<std::string, int> bindings;
  for (const KeyMapRow& row : KeyMap::Rows()) {
    for (const KeyEvent& key : row.keys) {
      bindings[key.Name()] += 1;
    }
  }
  for (const auto& [name, count] : bindings) {
    EXPECT_EQ(count, name == "Left" || name == "Right" ? 2 : 1) << name;
  }
  EXPECT_EQ(KeyMap::ActionsOf({Key::Digit3, false}), std::vector<KeyAction>{KeyAction::Board});
  EXPECT_TRUE(KeyMap::ActionsOf({Key::Digit7, false}).empty());
  EXPECT_TRUE(KeyMap::ActionsOf({Key::Enter, true}).empty());
}

}  // namespace
}  // namespace liftload
