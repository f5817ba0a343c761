// The atlas keeps pictures in equal slots; when all are taken, the picture used least recently
// gives way, and a picture used in the frame being drawn never does. Its pages are made as the
// pictures in use need them. In a real window (skipped where none can be opened).
#include "backends/gl/impostor_atlas.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "backends/gl/gl_object.h"

#include "test_window.h"

namespace liftload {
namespace {

class ImpostorAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<testing::TestWindow>(64, 64);
    if (window_->device() == nullptr) {
      FAIL() << "no window here: " << window_->whyNot();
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
    FAIL() << "no window here: " << window.whyNot();
  }
  // Small slots wanted by the thousand: far more than one page holds.
  std::unique_ptr<ImpostorAtlas> atlas = ImpostorAtlas::Create({40, 40}, 4000);
  ASSERT_NE(atlas, nullptr);
  // No page before the first picture: a size nobody is drawn at costs nothing.
  EXPECT_EQ(atlas->pages(), 0);
  EXPECT_EQ(atlas->pageBytes(), 0);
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

// Pictures all in use in one frame: a page is made only when every slot made so far holds one,
// and later pages are no smaller than earlier ones, whatever the slots' shape.
class ImpostorAtlasGrowthTest : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(ImpostorAtlasGrowthTest, PagesFollowThePicturesInUse) {
  testing::TestWindow window(64, 64);
  if (window.device() == nullptr) {
    FAIL() << "no window here: " << window.whyNot();
  }
  std::unique_ptr<ImpostorAtlas> atlas = ImpostorAtlas::Create(GetParam(), 2048);
  ASSERT_NE(atlas, nullptr);
  ImpostorView::Frame square{{-0.5f, -1.0f}, {0.5f, 1.0f}};
  int slotsBefore = 0;
  long bytesBefore = 0;
  long lastPageBytes = 0;
  const int pictures = 3 * ImpostorAtlas::PAGE_SLOTS + 1;
  for (int look = 0; look < pictures; ++look) {
    ASSERT_TRUE(atlas->BeginPicture(square, glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 1)) << look;
    atlas->EndPicture({look, {look % 24, 1}});
    if (atlas->slotsMade() != slotsBefore) {
      EXPECT_EQ(look, slotsBefore) << "a page made while a slot was still free";
      long pageBytes = atlas->pageBytes() - bytesBefore;
      EXPECT_GE(pageBytes, lastPageBytes) << "page " << atlas->pages();
      lastPageBytes = pageBytes;
    }
    slotsBefore = atlas->slotsMade();
    bytesBefore = atlas->pageBytes();
  }
  EXPECT_GE(atlas->slotsMade(), pictures);
  EXPECT_GE(atlas->slotsMade(), ImpostorAtlas::FIRST_PAGE_SLOTS);
  EXPECT_EQ(atlas->pictures(), pictures);
}

INSTANTIATE_TEST_SUITE_P(SlotShapes, ImpostorAtlasGrowthTest,
                         ::testing::Values(glm::ivec2{40, 40}, glm::ivec2{28, 40},
                                           glm::ivec2{54, 76}, glm::ivec2{300, 20}));

// With the first page full, a new picture at frame `at` (every other was used in frame 1).
struct IdleCase {
  const char* name;
  long at;
  int pages;  // made by then
};

class ImpostorAtlasIdleTest : public ImpostorAtlasTest,
                              public ::testing::WithParamInterface<IdleCase> {};

TEST_P(ImpostorAtlasIdleTest, AnIdlePictureGivesWayBeforeAPageIsMade) {
  atlas_ = ImpostorAtlas::Create({40, 40}, 2048);
  ASSERT_NE(atlas_, nullptr);
  ASSERT_TRUE(Paint(0, 1));
  const int firstPage = atlas_->slotsMade();
  for (int look = 1; look < firstPage; ++look) {
    ASSERT_TRUE(Paint(look, 1));
  }
  ASSERT_EQ(atlas_->pages(), 1);
  ASSERT_TRUE(Paint(firstPage, GetParam().at));
  EXPECT_EQ(atlas_->pages(), GetParam().pages);
  EXPECT_EQ(atlas_->pictures(), GetParam().pages == 1 ? firstPage : firstPage + 1);
  EXPECT_NE(atlas_->Find(KeyOf(firstPage), GetParam().at), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ages, ImpostorAtlasIdleTest,
                         ::testing::Values(IdleCase{"SameFrame", 1, 2}, IdleCase{"NextFrame", 2, 2},
                                           IdleCase{"JustInUse", 1 + ImpostorAtlas::IDLE_FRAMES, 2},
                                           IdleCase{"Idle", 2 + ImpostorAtlas::IDLE_FRAMES, 1},
                                           IdleCase{"Stale", 2 + ImpostorAtlas::STALE_FRAMES, 1}),
                         [](const ::testing::TestParamInfo<IdleCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ImpostorAtlasTest, ClearedPicturesLeaveTheirPagesForTheNext) {
  ASSERT_TRUE(Paint(1, 1));
  const int pages = atlas_->pages();
  const long bytes = atlas_->pageBytes();
  atlas_->Clear();
  ASSERT_TRUE(Paint(2, 2));
  EXPECT_EQ(atlas_->pages(), pages);
  EXPECT_EQ(atlas_->pageBytes(), bytes);
}

// The colour at the middle of a picture, read back from its page.
std::array<unsigned char, 4> MiddleOf(const ImpostorAtlas::Picture& picture, glm::ivec2 pageSize) {
  GlObject framebuffer = GlObject::Framebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.texture, 0);
  glm::ivec2 middle = glm::ivec2((picture.uvMin + picture.uvMax) * 0.5f * glm::vec2(pageSize));
  std::array<unsigned char, 4> pixel{};
  glReadPixels(middle.x, middle.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return pixel;
}

// Pictures on pages of every size made are found where their corners say, each its own.
TEST(ImpostorAtlasPagesTest, EveryPageShowsItsPicturesWhereTheySay) {
  testing::TestWindow window(64, 64);
  if (window.device() == nullptr) {
    FAIL() << "no window here: " << window.whyNot();
  }
  std::unique_ptr<ImpostorAtlas> atlas = ImpostorAtlas::Create({20, 30}, 2048);
  ASSERT_NE(atlas, nullptr);
  ImpostorView::Frame square{{-0.5f, -1.0f}, {0.5f, 1.0f}};
  auto colourOf = [](int look) {
    return std::array<unsigned char, 4>{static_cast<unsigned char>(look % 251),
                                        static_cast<unsigned char>(look / 251 * 40), 200, 255};
  };
  const int pictures = 4 * ImpostorAtlas::PAGE_SLOTS;
  for (int look = 0; look < pictures; ++look) {
    ASSERT_TRUE(atlas->BeginPicture(square, glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 1));
    std::array<unsigned char, 4> colour = colourOf(look);
    glClearColor(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    atlas->EndPicture({look, {look % 24, 1}});
  }
  ASSERT_GT(atlas->pages(), 3);
  for (int look = 0; look < pictures; ++look) {
    const ImpostorAtlas::Picture* picture = atlas->Find({look, {look % 24, 1}}, 1);
    ASSERT_NE(picture, nullptr);
    GLint width = 0;
    GLint height = 0;
    glBindTexture(GL_TEXTURE_2D, picture->texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(MiddleOf(*picture, {width, height}), colourOf(look)) << look;
  }
}

}  // namespace
}  // namespace liftload
