/*
 * Checks how the folder for screenshots is chosen and how the next picture in it is named.
 * FromUserDirs is tested on plain text, while Find and NextFile work on real files in a temporary
 * folder. Find gets its environment as a function, so the tests describe a machine through a map
 * and leave the variables of the process alone. It falls back to the data folder when no pictures
 * folder can be used.
 */
#include "backends/sdl/screenshot_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/temp_dir.h"

namespace liftload {
namespace {

using testing::TempDir;
using testing::WriteFile;

// One user-dirs text and the folder it must give; nullopt means the text names no usable folder.
// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct UserDirsCase {
  const char* name;
  const char* text;
  std::optional<std::string> folder;
};

class UserDirsTest : public ::testing::TestWithParam<UserDirsCase> {};

TEST_P(UserDirsTest, ReadsThePicturesLineAsTheFileMeansIt) {
  EXPECT_EQ(ScreenshotFolder::FromUserDirs(GetParam().text, "/home/ann"), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserDirsTest,
    ::testing::Values(
        UserDirsCase{"UnderHome",
                     "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                     "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                     "/home/ann/Bilder"},
        UserDirsCase{"Absolute", "XDG_PICTURES_DIR=\"/data/photos\"", "/data/photos"},
        UserDirsCase{"HomeItselfSwitchesItOff", "XDG_PICTURES_DIR=\"$HOME/\"", std::nullopt},
        UserDirsCase{"Commented", "# XDG_PICTURES_DIR=\"$HOME/Pictures\"", std::nullopt},
        UserDirsCase{"ALongerKey", "XDG_PICTURES_DIRS=\"$HOME/Other\"", std::nullopt},
        UserDirsCase{"Unquoted", "XDG_PICTURES_DIR=$HOME/Pictures", std::nullopt},
        UserDirsCase{"Relative", "XDG_PICTURES_DIR=\"Pictures\"", std::nullopt},
        UserDirsCase{"TheLastLineHolds",
                     "XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_PICTURES_DIR=\"$HOME/New\"",
                     "/home/ann/New"},
        UserDirsCase{"NoLine", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

class ScreenshotFolderTest : public ::testing::Test {
 protected:
  // The map is read at each call, so a variable set later in a test is still seen. The function
  // holds a pointer to the fixture and must not outlive it.
  ScreenshotFolder::Environment Environment() const {
    return [this](const char* name) -> std::optional<std::string> {
      auto found = variables_.find(name);
      return found == variables_.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
  }

  // Must stay declared before the two members below, whose initialisers use its path.
  TempDir dir_;
  std::map<std::string, std::string> variables_{{"HOME", dir_.Path()}};
  const std::string data_ = dir_.File("data");
};

TEST_F(ScreenshotFolderTest, ThePicturesFolderOfTheEnvironmentIsMadeAndUsed) {
  // Nothing exists at this path yet, so Find has to create the folder.
  variables_["XDG_PICTURES_DIR"] = dir_.File("Pictures");
  EXPECT_EQ(ScreenshotFolder::Find(Environment(), data_), dir_.File("Pictures"));
  EXPECT_TRUE(std::filesystem::is_directory(dir_.File("Pictures")));
}

TEST_F(ScreenshotFolderTest, TheUserDirsFileNamesItOtherwise) {
  std::filesystem::create_directories(dir_.File(".config"));
  WriteFile(dir_.File(".config/user-dirs.dirs"), "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
  EXPECT_EQ(ScreenshotFolder::Find(Environment(), data_), dir_.File("Fotos"));

  // The file under .config is still there, but XDG_CONFIG_HOME replaces that folder instead of
  // adding to it, so the data folder is the answer.
  variables_["XDG_CONFIG_HOME"] = dir_.File("elsewhere");  // a config folder without the file
  EXPECT_EQ(ScreenshotFolder::Find(Environment(), data_), data_);
}

// A FIFO where the file should be would hold the start up for good if it were opened to be read.
TEST_F(ScreenshotFolderTest, AUserDirsFileThatIsNoFileIsPassedOver) {
  std::filesystem::create_directories(dir_.File(".config"));
  ASSERT_EQ(::mkfifo(dir_.File(".config/user-dirs.dirs").c_str(), 0600), 0);
  EXPECT_EQ(ScreenshotFolder::Find(Environment(), data_), data_);
}

TEST_F(ScreenshotFolderTest, WithoutAPicturesFolderTheDataFolderTakesThem) {
  // HOME alone is set here and no user-dirs file exists; a Pictures folder under HOME is not
  // assumed.
  EXPECT_EQ(ScreenshotFolder::Find(Environment(), data_), data_);
  // A file where the folder should be cannot take pictures.
  WriteFile(dir_.File("taken"), "");
  variables_["XDG_PICTURES_DIR"] = dir_.File("taken");
  EXPECT_EQ(ScreenshotFolder::Find(Environment(), data_), data_);
}

TEST_F(ScreenshotFolderTest, EachShotGetsTheNextFreeNumber) {
  EXPECT_EQ(ScreenshotFolder::NextFile(dir_.Path()), dir_.File("liftload-screenshot-1.png"));
  WriteFile(dir_.File("liftload-screenshot-1.png"), "");
  // Numbers 1 and 3 are taken, so the first gap, 2, is expected and not the highest plus one, 4.
  WriteFile(dir_.File("liftload-screenshot-3.png"), "");
  EXPECT_EQ(ScreenshotFolder::NextFile(dir_.Path()), dir_.File("liftload-screenshot-2.png"));
}

}  // namespace
}  // namespace liftload
