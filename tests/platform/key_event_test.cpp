/*
 * Checks that key names survive a round trip through KeyEvent, that parsing is lenient about case
 * and short forms but rejects malformed names, and that digits are read from number keys alone.
 */
#include "platform/key_event.h"

#include <gtest/gtest.h>

namespace liftload {
namespace {

TEST(KeyEventTest, NamesComeBackAsTheSameKey) {
  // Walks the enum by value, so a key placed outside Tab to Digit9 is not covered.
  for (int k = static_cast<int>(Key::Tab); k <= static_cast<int>(Key::Digit9); ++k) {
    for (bool shift : {false, true}) {
      const KeyEvent key{static_cast<Key>(k), shift};
      EXPECT_EQ(KeyEvent::FromName(key.Name()), key) << key.Name();
    }
  }
}

TEST(KeyEventTest, ScriptsMayWriteNamesInAnyCaseAndTheShortForms) {
  EXPECT_EQ(KeyEvent::FromName("esc"), (KeyEvent{Key::Escape, false}));
  EXPECT_EQ(KeyEvent::FromName("RETURN"), (KeyEvent{Key::Enter, false}));
  EXPECT_EQ(KeyEvent::FromName("shift+tab"), (KeyEvent{Key::Tab, true}));
  EXPECT_EQ(KeyEvent::FromName("h"), (KeyEvent{Key::H, false}));
  // Among these are a modifier without a key, a two-digit number and a modifier after its key.
  for (const char* bad : {"", "Shift+", "F1", "10", "Tab+Shift", "Ctrl+Tab"}) {
    EXPECT_FALSE(KeyEvent::FromName(bad).has_value()) << bad;
  }
}

TEST(KeyEventTest, OnlyNumberKeysHaveADigit) {
  EXPECT_EQ((KeyEvent{Key::Digit0, false}).Digit(), 0);
  EXPECT_EQ((KeyEvent{Key::Digit6, true}).Digit(), 6);
  EXPECT_EQ((KeyEvent{Key::H, false}).Digit(), std::nullopt);
  EXPECT_EQ((KeyEvent{Key::Tab, false}).Digit(), std::nullopt);
}

}  // namespace
}  // namespace liftload
