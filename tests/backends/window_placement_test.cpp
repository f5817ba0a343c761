/*
 * Checks how a saved window rectangle is fitted to the displays that are present, and how a
 * placement is written as a line of text and read back. The fitting cases run as one parameterised
 * test over a table of windows and displays. The text form is checked by a round trip and by a
 * list of lines that must be refused.
 */
#include "backends/sdl/window_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace liftload {
namespace {

const DesktopRect WIDE{0, 0, 1920, 1080};
const DesktopRect SECOND{1920, 0, 1280, 1024};
const DesktopRect SMALL{0, 0, 800, 600};

struct FitCase {
  const char* what;
  DesktopRect window;
  std::vector<DesktopRect> displays;
  DesktopRect expected;
};

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, TheWholeWindowIsOnADisplay) {
  const FitCase& c = GetParam();
  WindowPlacement placement{c.window, true};
  WindowPlacement fitted = placement.FitTo(c.displays);
  EXPECT_EQ(fitted.rect, c.expected);
  EXPECT_TRUE(fitted.fullscreen);
}

// A window too big for its display is cut to it, and one that sticks out is pushed in just far
// enough: with only WIDE left, x 2000 becomes 1920 - 540 = 1380. The larger share picks the
// display: 1700 to 2240 has 220 columns on WIDE and 320 on SECOND, so the window moves to 1920.
INSTANTIATE_TEST_SUITE_P(
    Displays, FitTest,
    ::testing::Values(
        FitCase{"on screen stays", {100, 50, 540, 960}, {WIDE}, {100, 50, 540, 960}},
        FitCase{"on the second display stays",
                {2000, 10, 540, 960},
                {WIDE, SECOND},
                {2000, 10, 540, 960}},
        FitCase{"the second display gone", {2000, 10, 540, 960}, {WIDE}, {1380, 10, 540, 960}},
        FitCase{"hanging off the bottom", {100, 900, 540, 960}, {WIDE}, {100, 120, 540, 960}},
        FitCase{"mostly on the second", {1700, 0, 540, 960}, {WIDE, SECOND}, {1920, 0, 540, 960}},
        FitCase{"the display shrank", {300, 200, 1080, 1920}, {SMALL}, {0, 0, 800, 600}},
        FitCase{"far away", {-50000, -50000, 540, 960}, {SMALL}, {0, 0, 540, 600}},
        // Out of a full screen it was opened in: as tall as the screen, below its top panel.
        FitCase{"restored from full screen",
                {590, 0, 420, 1200},
                {{0, 30, 1600, 1170}},
                {590, 30, 420, 1170}}),
    [](const auto& info) {
      std::string name = info.param.what;
      // Test names take only letters, digits and underscores; the cast keeps negative chars out of
      // std::isalnum.
      for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      }
      return name;
    });

TEST(WindowPlacementTest, NoDisplayKnownLeavesItAsItWas) {
  // With no display to fit to, even x = -5000 has to stay.
  WindowPlacement placement{{-5000, 7, 540, 960}, false};
  EXPECT_EQ(placement.FitTo({}), placement);
}

TEST(WindowPlacementTest, ALineComesBackAsItWasWritten) {
  for (const WindowPlacement& placement :
       {WindowPlacement{{10, -20, 540, 960}, false}, WindowPlacement{{0, 0, 1080, 1920}, true}}) {
    std::optional<WindowPlacement> read = WindowPlacement::Decode(placement.Encode());
    ASSERT_TRUE(read.has_value()) << placement.Encode();
    EXPECT_EQ(*read, placement);
  }
}

TEST(WindowPlacementTest, ADamagedLineIsNotUsed) {
  // A line needs four numbers and a flag of 0 or 1 with nothing after them; sizes that are zero,
  // negative or huge are refused, as are numbers that overflow.
  for (const char* text : {"", "10 20 540 960", "10 20 540 960 1 7", "10 20 540 960 2",
                           "10 20 0 960 0", "10 20 540 -960 0", "10 20 540 999999 0", "a b c d e",
                           "10 20 540 960 0x", "99999999999 0 540 960 0"}) {
    EXPECT_FALSE(WindowPlacement::Decode(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace liftload
