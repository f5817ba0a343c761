// The atlas keeps pictures in equal slots; when all are taken, the picture used least recently
// gives way, and a picture used in the frame being drawn never does. In a real window (skipped
// where none can be opened).
#include "backends/gl/impostor_atlas.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "test_window.h"

namespace liftload {
namespace {

class ImpostorAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<testing::TestWindow>(64, 64);
    if (window_->device() == nullptr) {
      GTEST_SKIP() << "no window here: " << window_->whyNot();
    }
    // One row of wide slots: a few dozen pictures at most.
    atlas_ = ImpostorAtlas::Create({200, 40}, 1);
    ASSERT_NE(atlas_, nullptr);
    ASSERT_GT(atlas_->capacity(), 2);
  }

  static ImpostorAtlas::Key KeyOf(int look) { return {look, {look % 24, 1}}; }

  // Draws nothing into the picture: the rules about slots do not depend on what it shows.
  bool Paint(int look, long frame) {
    ImpostorView::Frame square{{-0.5f, -1.0f}, {0.5f, 1.0f}};
    if (!atlas_->BeginPicture(square, glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, frame)) {
      return false;
    }
    atlas_->EndPicture(KeyOf(look));
    return true;
  }

  std::unique_ptr<testing::TestWindow> window_;
  std::unique_ptr<ImpostorAtlas> atlas_;
};

TEST_F(ImpostorAtlasTest, APictureIsFoundUnderItsKeyWithinItsSlot) {
  ASSERT_TRUE(Paint(7, 1));
  const ImpostorAtlas::Picture* picture = atlas_->Find(KeyOf(7), 1);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(atlas_->Find(KeyOf(8), 1), nullptr);
  EXPECT_LT(picture->uvMin.x, picture->uvMax.x);
  EXPECT_LT(picture->uvMin.y, picture->uvMax.y);
  // Widened to whole pixels, never narrowed: the picture holds the whole square.
  EXPECT_LE(picture->frame.min.x, -0.5f);
  EXPECT_GE(picture->frame.max.x, 0.5f);
  EXPECT_GE(picture->frame.max.y, 1.0f);
}

TEST_F(ImpostorAtlasTest, TheLeastRecentlyUsedPictureGivesWay) {
  const int slots = atlas_->capacity();
  for (int look = 0; look < slots; ++look) {
    ASSERT_TRUE(Paint(look, 1));
  }
  // In frame 2 every picture but look 0 is used again; a new one takes look 0's slot.
  for (int look = 1; look < slots; ++look) {
    ASSERT_NE(atlas_->Find(KeyOf(look), 2), nullptr);
  }
  ASSERT_TRUE(Paint(slots, 2));
  EXPECT_EQ(atlas_->Find(KeyOf(0), 2), nullptr);
  EXPECT_NE(atlas_->Find(KeyOf(slots), 2), nullptr);
  EXPECT_EQ(atlas_->pictures(), slots);
  // Every slot now holds a picture of frame 2: nothing may give way in it.
  EXPECT_FALSE(Paint(slots + 1, 2));
  for (int look = 1; look <= slots; ++look) {
    EXPECT_NE(atlas_->Find(KeyOf(look), 2), nullptr) << look;
  }
}

TEST_F(ImpostorAtlasTest, APictureLongUnusedGivesWayBeforeAFreshSlotIsTaken) {
  const long later = 2 + ImpostorAtlas::STALE_FRAMES;
  ASSERT_TRUE(Paint(0, 1));
  ASSERT_TRUE(Paint(1, later));
  EXPECT_EQ(atlas_->pictures(), 1);
  EXPECT_EQ(atlas_->Find(KeyOf(0), later), nullptr);
  // A picture used lately keeps its slot: the next one takes a fresh slot.
  ASSERT_TRUE(Paint(2, later + 1));
  EXPECT_NE(atlas_->Find(KeyOf(1), later + 1), nullptr);
  EXPECT_EQ(atlas_->pictures(), 2);
}

TEST(ImpostorAtlasPagesTest, PagesAreMadeAsSlotsAreNeededAndPicturesTellTheirPage) {
  testing::TestWindow window(64, 64);
  if (window.device() == nullptr) {
    GTEST_SKIP() << "no window here: " << window.whyNot();
  }
  // Small slots wanted by the thousand: far more than one page holds.
  std::unique_ptr<ImpostorAtlas> atlas = ImpostorAtlas::Create({40, 40}, 4000);
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->pages(), 1);
  ImpostorView::Frame square{{-0.5f, -1.0f}, {0.5f, 1.0f}};
  std::vector<GLuint> textures;
  for (int look = 0; look < atlas->capacity(); ++look) {
    ASSERT_TRUE(atlas->BeginPicture(square, glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 1)) << look;
    textures.push_back(atlas->EndPicture({look, {look % 24, 1}}).texture);
  }
  EXPECT_GT(atlas->pages(), 1);
  EXPECT_NE(textures.front(), textures.back());
  for (int look = 0; look < atlas->capacity(); ++look) {
    const ImpostorAtlas::Picture* picture = atlas->Find({look, {look % 24, 1}}, 1);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->texture, textures[static_cast<std::size_t>(look)]);
    EXPECT_GE(picture->uvMin.y, 0.0f);
    EXPECT_LE(picture->uvMax.y, 1.0f);
  }
}

TEST_F(ImpostorAtlasTest, ClearingForgetsEveryPicture) {
  ASSERT_TRUE(Paint(1, 1));
  ASSERT_TRUE(Paint(2, 1));
  atlas_->Clear();
  EXPECT_EQ(atlas_->pictures(), 0);
  EXPECT_EQ(atlas_->Find(KeyOf(1), 2), nullptr);
  EXPECT_TRUE(Paint(3, 2));
}

}  // namespace
}  // namespace liftload
