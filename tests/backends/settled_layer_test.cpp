/*
 * Feeds SettledLayer lists of items frame by frame, with no window or drawing, and checks the plan
 * it returns and which items it puts in the layer. Each frame passes the view, the items and the
 * inLayer_ flags to Update, so a test changes an item or the view and then reads the plan and the
 * flags. A plan of Direct means the layer is not used, Rebuild that it is drawn again, and Reuse
 * that it serves as it is. Many tests call SettleLayer first, since a layer appears only after
 * enough still frames.
 */
#include "backends/gl/settled_layer.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

namespace liftload {
namespace {

using Plan = SettledLayer::Plan;

// Three walls that stand still and a person who may walk, each known by its id.
class SettledLayerTest : public ::testing::Test {
 protected:
  // The items stand at x 0, 2, 4 and 6 with ids 1 to 4, so the item at index i has id i + 1. They
  // share one mesh, which makes the pointer equal from frame to frame.
  SettledLayerTest() {
    for (int i = 0; i < 4; ++i) {
      LitItem& item = items_.emplace_back();
      item.mesh = mesh_;
      item.model = glm::translate(glm::mat4(1.0f), {i * 2.0f, 0.0f, 0.0f});
      item.id = static_cast<ItemId>(i + 1);
    }
  }

  // The flags line up with items_ by index, so after an erase they are one shorter too.
  Plan Frame() { return layer_.Update(view_, items_, inLayer_); }
  // Runs frames until the layer is first drawn; the plan of every frame before must be Direct.
  void SettleLayer() {
    for (int frame = 0; frame < SettledLayer::SETTLE_FRAMES; ++frame) {
      ASSERT_EQ(Frame(), Plan::Direct) << "frame " << frame;
    }
    ASSERT_EQ(Frame(), Plan::Rebuild);
  }
  // Takes an index, not an id. Column 3 of the matrix holds the translation, so this shifts the
  // item by 0.1 along x.
  void Walk(int item) { items_[static_cast<std::size_t>(item)].model[3].x += 0.1f; }

  std::shared_ptr<const Mesh> mesh_ = std::make_shared<const Mesh>(Mesh::Box({1, 1, 1}));
  std::vector<LitItem> items_;
  SettledLayer::ViewKey view_{1.0f, 2.0f, 3.0f};
  SettledLayer layer_;
  std::vector<bool> inLayer_;
};

TEST_F(SettledLayerTest, StillObjectsAreDrawnOnceThenReused) {
  SettleLayer();
  EXPECT_EQ(inLayer_, std::vector<bool>(4, true));
  for (int frame = 0; frame < 100; ++frame) {
    ASSERT_EQ(Frame(), Plan::Reuse);
  }
  EXPECT_EQ(inLayer_, std::vector<bool>(4, true));
}

TEST_F(SettledLayerTest, AWalkerStaysOutWhileTheWallsJoin) {
  for (int frame = 0; frame < 50; ++frame) {
    Walk(3);
    Frame();
  }
  EXPECT_EQ(inLayer_, (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(layer_.members(), 3);
}

TEST_F(SettledLayerTest, AMemberThatMovesIsDrawnAgainWithoutIt) {
  SettleLayer();
  Walk(1);
  EXPECT_EQ(Frame(), Plan::Rebuild) << "the others are still settled: drawn again at once";
  EXPECT_EQ(inLayer_, (std::vector<bool>{true, false, true, true}));
  // The moved item stands still again but does not join at once, so the layer without it is
  // reused.
  EXPECT_EQ(Frame(), Plan::Reuse);
}

TEST_F(SettledLayerTest, AMemberThatDisappearsIsDrawnAgainWithoutIt) {
  SettleLayer();
  // The last item slides from index 2 + 1 to index 2. All the flags being true below shows that
  // items are matched by id and not by position.
  items_.erase(items_.begin() + 2);
  EXPECT_EQ(Frame(), Plan::Rebuild);
  EXPECT_EQ(inLayer_, std::vector<bool>(3, true));
  EXPECT_EQ(layer_.members(), 3);
}

// Any change to how a member looks draws the layer again, without that member.
TEST_F(SettledLayerTest, EveryChangeOfLookCounts) {
  struct Change {
    const char* what;
    void (*apply)(LitItem&);
  };
  const Change changes[] = {
      {"recoloured", [](LitItem& item) { item.tint.g = 0.5f; }},
      {"turned",
       [](LitItem& item) {
         item.model = glm::rotate(item.model, 0.1f, {0, 1, 0});
       }},
      {"given a shadow", [](LitItem& item) { item.castsShadowBlob = true; }},
      {"given another mesh",
       [](LitItem& item) {
         item.mesh = std::make_shared<const Mesh>(Mesh::Box({2, 1, 1}));
       }},
  };
  SettleLayer();
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply(items_[0]);
    EXPECT_EQ(Frame(), Plan::Rebuild);
    EXPECT_FALSE(inLayer_[0]);
    // Long enough for the changed item to settle and then for a refresh to take it in, so each
    // change starts from a full layer.
    for (int frame = 0; frame < SettledLayer::REFRESH_FRAMES + SettledLayer::SETTLE_FRAMES;
         ++frame) {
      Frame();
    }
    ASSERT_TRUE(inLayer_[0]) << "settled again before the next change";
  }
}

TEST_F(SettledLayerTest, AMovingViewDrawsEverythingUntilItRests) {
  SettleLayer();
  for (int frame = 0; frame < 10; ++frame) {
    view_[0] += 1.0f;
    ASSERT_EQ(Frame(), Plan::Direct) << "frame " << frame;
  }
  // The view's last change was a frame of its own; it rests from the next one.
  for (int frame = 1; frame < SettledLayer::SETTLE_FRAMES; ++frame) {
    ASSERT_EQ(Frame(), Plan::Direct) << "frame " << frame;
  }
  EXPECT_EQ(Frame(), Plan::Rebuild);
}

TEST_F(SettledLayerTest, SeeThroughObjectsNeverJoin) {
  items_[2].tint.a = 0.5f;
  items_[2].seeThrough = true;
  SettleLayer();
  EXPECT_EQ(inLayer_, (std::vector<bool>{true, true, false, true}));
}

TEST_F(SettledLayerTest, ObjectsThatSettleLaterJoinAtTheNextRefresh) {
  for (int frame = 0; frame < SettledLayer::SETTLE_FRAMES; ++frame) {
    Walk(3);
    ASSERT_EQ(Frame(), Plan::Direct);
  }
  Walk(3);
  ASSERT_EQ(Frame(), Plan::Rebuild);
  EXPECT_FALSE(inLayer_[3]);
  // The walker stops; it is settled a few frames later but waits for the refresh.
  int rebuiltAfter = 0;
  // Stops at the first rebuild. The bound goes one frame beyond the expected one, so a late
  // rebuild shows up as a wrong number and a missing one as 0.
  for (int frame = 1; frame <= SettledLayer::REFRESH_FRAMES + 1 && rebuiltAfter == 0; ++frame) {
    if (Frame() == Plan::Rebuild) {
      rebuiltAfter = frame;
    }
  }
  EXPECT_EQ(rebuiltAfter, SettledLayer::REFRESH_FRAMES);
  EXPECT_EQ(inLayer_, std::vector<bool>(4, true));
}

TEST_F(SettledLayerTest, DropForgetsTheLayerButNotWhatIsSettled) {
  SettleLayer();
  layer_.Drop();
  // The items' still frames are remembered, so the layer is drawn again at once instead of after
  // another run of Direct frames.
  EXPECT_EQ(Frame(), Plan::Rebuild);
}

}  // namespace
}  // namespace liftload
