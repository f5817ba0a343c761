/*
 * Checks where Resources looks for asset files and which names it agrees to load. The fixture
 * points LIFTLOAD_ASSETS at a temporary directory before each test and puts the old value back
 * afterwards, because the environment is shared by the whole process. Tests place small files
 * there and read them through LoadText, or compare the directories that AssetsDir and SearchedDirs
 * return.
 */
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/temp_dir.h"

namespace liftload {
namespace {

// Points LIFTLOAD_ASSETS at a fresh directory for one test.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("LIFTLOAD_ASSETS");
    // Copied before setenv, which may invalidate the pointer from getenv. An unset variable
    // becomes nullopt, distinct from one set to an empty value, so TearDown knows to unset it
    // again.
    saved_ = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("LIFTLOAD_ASSETS", dir_.Path().c_str(), 1);
  }
  void TearDown() override {
    if (saved_) {
      ::setenv("LIFTLOAD_ASSETS", saved_->c_str(), 1);
    } else {
      ::unsetenv("LIFTLOAD_ASSETS");
    }
  }

  liftload::testing::TempDir dir_;
  std::optional<std::string> saved_;
};

TEST_F(ResourcesTest, EnvironmentDirectoryComesFirst) {
  EXPECT_TRUE(std::filesystem::equivalent(Resources::AssetsDir(), dir_.Path()));
}

TEST_F(ResourcesTest, LoadsPlainNameThenTxt) {
  liftload::testing::WriteFile(dir_.File("en"), "A = plain");
  liftload::testing::WriteFile(dir_.File("ja.txt"), "A = txt");
  EXPECT_EQ(Resources::LoadText("en"), "A = plain");
  EXPECT_EQ(Resources::LoadText("ja"), "A = txt");
}

TEST_F(ResourcesTest, DropsByteOrderMark) {
  liftload::testing::WriteFile(dir_.File("en"), "\xEF\xBB\xBFKEY = text");
  EXPECT_EQ(Resources::LoadText("en"), "KEY = text");
}

TEST_F(ResourcesTest, MissingOrOutsideNamesGiveNothing) {
  liftload::testing::WriteFile(dir_.File("en"), "A = plain");
  EXPECT_EQ(Resources::LoadText("fr"), std::nullopt);
  EXPECT_EQ(Resources::LoadText(""), std::nullopt);
  // The file en exists, so a loader that cut these names down to their last part would find it and
  // fail the test.
  EXPECT_EQ(Resources::LoadText("../en"), std::nullopt);
  EXPECT_EQ(Resources::LoadText("sub/en"), std::nullopt);
  EXPECT_EQ(Resources::LoadText(".."), std::nullopt);
}

TEST_F(ResourcesTest, DirectoryThatDoesNotExistIsPassedOver) {
  ::setenv("LIFTLOAD_ASSETS", dir_.File("missing").c_str(), 1);
  // Tests run from the build tree, where only the source tree's assets exist.
  EXPECT_TRUE(std::filesystem::equivalent(Resources::AssetsDir(), LIFTLOAD_SOURCE_ASSETS));
  EXPECT_TRUE(Resources::LoadText("en").has_value());
}

TEST_F(ResourcesTest, SearchGoesFromTheEnvironmentPastTheExecutableToThePrefixAndTheSources) {
  const std::filesystem::path executableDir =
      std::filesystem::read_symlink("/proc/self/exe").parent_path();
  // lexically_normal works on the text alone, so these directories need not exist: with the
  // program in /b/bin, the third entry is /b/share/liftload.
  const std::vector<std::string> expected = {
      std::filesystem::path(dir_.Path()).lexically_normal().string(),
      (executableDir / "assets").lexically_normal().string(),
      (executableDir / ".." / "share" / "liftload").lexically_normal().string(),
      std::filesystem::path(LIFTLOAD_INSTALLED_ASSETS).lexically_normal().string(),
      std::filesystem::path(LIFTLOAD_SOURCE_ASSETS).lexically_normal().string(),
  };
  EXPECT_EQ(Resources::SearchedDirs(), expected);
}

}  // namespace
}  // namespace liftload
