#include "backends/gl/impostor_view.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>

namespace liftload {
namespace {

using Pose = ImpostorView::Pose;

glm::mat4 Placed(glm::vec3 position, float yawDegrees, float tiltDegrees = 0.0f) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
  return glm::rotate(m, glm::radians(tiltDegrees), glm::vec3(1, 0, 0));
}

struct PoseCase {
  const char* name;
  float yawDegrees;   // the object's heading (0: facing +Z)
  float tiltDegrees;  // leaning forward
  glm::vec3 eye;      // the object stands at the origin
  std::optional<Pose> expected;
};

class PoseCases : public ::testing::TestWithParam<PoseCase> {};

// One yaw step is 15 degrees, one elevation step 7.5.
TEST_P(PoseCases, TellsTheSideTheCameraSees) {
  const PoseCase& c = GetParam();
  EXPECT_EQ(ImpostorView::PoseOf(Placed({0, 0, 0}, c.yawDegrees, c.tiltDegrees), {0, 0, 0}, c.eye),
            c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    ImpostorView, PoseCases,
    ::testing::Values(
        // The camera behind the object on -Z looks along +Z, the way the object faces.
        PoseCase{"SeenFromBehind", 0.0f, 0.0f, {0, 0, -10}, Pose{0, 0}},
        PoseCase{"SeenFromTheFront", 180.0f, 0.0f, {0, 0, -10}, Pose{12, 0}},
        PoseCase{"TurnedAQuarter", 90.0f, 0.0f, {0, 0, -10}, Pose{6, 0}},
        PoseCase{"TurnedTheOtherWay", -90.0f, 0.0f, {0, 0, -10}, Pose{18, 0}},
        PoseCase{"JustUnderHalfAStep", 7.0f, 0.0f, {0, 0, -10}, Pose{0, 0}},
        PoseCase{"JustOverHalfAStep", 8.0f, 0.0f, {0, 0, -10}, Pose{1, 0}},
        // Turning the object and the camera together round it changes nothing.
        PoseCase{"BothTurned", 90.0f, 0.0f, {-10, 0, 0}, Pose{0, 0}},
        PoseCase{"FromFortyFiveDegreesAbove", 0.0f, 0.0f, {0, 10, -10}, Pose{0, 6}},
        PoseCase{"FromBelow", 0.0f, 0.0f, {0, -10, -10}, Pose{0, -6}},
        PoseCase{"LeaningALittle", 0.0f, 5.0f, {0, 0, -10}, Pose{0, 0}},
        PoseCase{"Tilted", 0.0f, 10.0f, {0, 0, -10}, std::nullopt},
        PoseCase{"LyingDown", 0.0f, 90.0f, {0, 0, -10}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture drawn for a pose must show the object as PoseOf would sort it: the object placed by
// PictureModel, seen along PictureDirection, has that very pose.
TEST(ImpostorViewTest, APictureShowsThePoseItIsFiledUnder) {
  for (float azimuth : {0.0f, 0.7f, -2.5f, 3.1f}) {
    for (Pose pose : {Pose{0, 0}, Pose{5, 6}, Pose{12, 3}, Pose{23, -2}, Pose{7, 11}}) {
      glm::mat4 model = ImpostorView::PictureModel(pose, azimuth, glm::vec3(1.0f));
      glm::vec3 eye = -ImpostorView::PictureDirection(pose, azimuth) * 10.0f;
      EXPECT_EQ(ImpostorView::PoseOf(model, glm::vec3(0.0f), eye), pose)
          << "yaw " << pose.yaw << " elevation " << pose.elevation << " azimuth " << azimuth;
    }
  }
}

TEST(ImpostorViewTest, PictureModelKeepsTheScale) {
  glm::mat4 model = ImpostorView::PictureModel({3, 2}, 1.0f, {2.0f, 3.0f, 0.5f});
  EXPECT_NEAR(glm::length(glm::vec3(model[0])), 2.0f, 1e-5f);
  EXPECT_NEAR(glm::length(glm::vec3(model[1])), 3.0f, 1e-5f);
  EXPECT_NEAR(glm::length(glm::vec3(model[2])), 0.5f, 1e-5f);
  EXPECT_NEAR(glm::dot(glm::normalize(glm::vec3(model[1])), glm::vec3(0, 1, 0)), 1.0f, 1e-5f);
}

TEST(ImpostorViewTest, LookRotationIsACameraTurnWithUpKeptUp) {
  for (glm::vec3 forward :
       {glm::vec3(0, 0, 1), glm::vec3(1, -1, 2), glm::vec3(-3, 0.2f, -1), glm::vec3(0, -1, 0)}) {
    glm::mat3 look = ImpostorView::LookRotation(forward);
    EXPECT_NEAR(glm::length(look[2] - glm::normalize(forward)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::determinant(look), 1.0f, 1e-5f) << "a turn, not a mirror";
    EXPECT_NEAR(glm::dot(look[0], look[1]), 0.0f, 1e-5f);
    EXPECT_NEAR(look[0].y, 0.0f, 1e-5f) << "right stays level";
    EXPECT_GE(look[1].y, 0.0f) << "up stays up";
  }
  // Straight ahead it is the scene camera's own frame: x right, y up.
  glm::mat3 ahead = ImpostorView::LookRotation({0, 0, 1});
  EXPECT_NEAR(glm::length(ahead[0] - glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(ahead[1] - glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
}

TEST(ImpostorViewTest, TheFrameHoldsTheBoxAsSeen) {
  Bounds cube{{0.0f, 1.0f, 0.0f}, {0.5f, 0.5f, 0.5f}};
  glm::mat4 placed = glm::translate(glm::mat4(1.0f), {4.0f, 0.0f, 2.0f});
  ImpostorView::Frame ahead = ImpostorView::FrameAround(cube, placed, {0, 0, 1});
  EXPECT_NEAR(ahead.min.x, -0.5f, 1e-5f);
  EXPECT_NEAR(ahead.max.x, 0.5f, 1e-5f);
  EXPECT_NEAR(ahead.min.y, -0.5f, 1e-5f);
  EXPECT_NEAR(ahead.max.y, 0.5f, 1e-5f);
  // From 45 degrees above, the top face adds its depth to the height seen.
  ImpostorView::Frame above = ImpostorView::FrameAround(cube, placed, {0, -1, 1});
  EXPECT_NEAR(above.max.x - above.min.x, 1.0f, 1e-5f);
  EXPECT_NEAR(above.max.y - above.min.y, std::sqrt(2.0f), 1e-5f);
}

}  // namespace
}  // namespace liftload
