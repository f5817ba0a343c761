/*
 * Follows the ad and safe-area options from the command line to where they act: Parse turns the
 * arguments into options, SceneOptions hands the ad mode to the scene, and ConfigureDevice applies
 * the insets to a headless device. Bad values must stop at Parse.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/game_app.h"
#include "backends/headless/headless_device.h"

namespace liftload {
namespace {

class AdOptionsRejected : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(AdOptionsRejected, ExitsWithTwo) {
  // Parse expects the program name first, so it is put before the arguments of the case.
  std::vector<std::string> args{"liftload"};
  args.insert(args.end(), GetParam().begin(), GetParam().end());
  ParseResult result = CommandLine::Parse(args);
  EXPECT_FALSE(result.options.has_value());
  EXPECT_EQ(result.exitCode, 2);
}

// An inset list needs four plain non-negative numbers without spaces. On the 1080 x 1920 canvas,
// 540 + 540 uses up the whole width and 1000 + 920 the whole height, which is refused too.
INSTANTIATE_TEST_SUITE_P(
    Table, AdOptionsRejected,
    ::testing::Values(std::vector<std::string>{"--ads", "maybe"},
                      std::vector<std::string>{"--safe-area", "0,80,0"},
                      std::vector<std::string>{"--safe-area", "0,-80,0,60"},
                      std::vector<std::string>{"--safe-area", "0, 80,0,60"},
                      std::vector<std::string>{"--safe-area", "540,0,540,0"},   // nothing safe
                      std::vector<std::string>{"--safe-area", "0,1000,0,920"},  // nothing safe
                      std::vector<std::string>{"--safe-area", "0,99999,0,60"}));

TEST(AdOptions, DefaultsServeAdsOnTheWholeScreen) {
  ParseResult result = CommandLine::Parse({"liftload"});
  ASSERT_TRUE(result.options);
  EXPECT_EQ(GameApp::SceneOptions(*result.options).ads, AdsMode::Ok);
  HeadlessDevice device;
  GameApp::ConfigureDevice(*result.options, device);
  const ScreenRect safe = device.SafeArea();
  EXPECT_FLOAT_EQ(safe.y, 0.0f);
  EXPECT_FLOAT_EQ(safe.height, 1920.0f);
}

TEST(AdOptions, ModesReachTheScene) {
  for (auto [text, mode] : {std::pair{"ok", AdsMode::Ok}, std::pair{"fail", AdsMode::Fail},
                            std::pair{"off", AdsMode::Off}}) {
    ParseResult result = CommandLine::Parse({"liftload", "--ads", text});
    ASSERT_TRUE(result.options) << text;
    EXPECT_EQ(GameApp::SceneOptions(*result.options).ads, mode) << text;
  }
}

TEST(AdOptions, InsetsAreCanvasPixelsScaledToTheScreen) {
  ParseResult result = CommandLine::Parse({"liftload", "--safe-area", "20,80,40,60"});
  ASSERT_TRUE(result.options);
  HeadlessDevice device({540, 960});
  GameApp::ConfigureDevice(*result.options, device);
  const ScreenRect safe = device.SafeArea();
  // The screen is half the canvas size, so each inset is halved: x 20 / 2 = 10, y 80 / 2 = 40,
  // width 540 - 10 - 20 = 510, height 960 - 40 - 30 = 890.
  EXPECT_FLOAT_EQ(safe.x, 10.0f);
  EXPECT_FLOAT_EQ(safe.y, 40.0f);
  EXPECT_FLOAT_EQ(safe.width, 510.0f);
  EXPECT_FLOAT_EQ(safe.height, 890.0f);
}

}  // namespace
}  // namespace liftload
