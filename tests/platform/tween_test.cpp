/*
 * Starts tweens on a headless engine, steps it frame by frame and checks where the transforms end
 * up and which callbacks ran. Time passes only through engine steps of 1/60 s, so durations turn
 * into exact frame counts: 0.5 s is 30 frames. The parameterized tests run the same moves over
 * several curves and durations, and the rest look at delays, stopping, destruction, chaining and
 * facing. Callbacks write into locals or the fixture's log, which are read after the frames have
 * run.
 */
#include "platform/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/headless_device.h"
#include "platform/engine.h"
#include "platform/tween_manager.h"

namespace liftload {
namespace {

using Log = std::vector<std::string>;

// Allows for rounding part-way through a motion; end positions are compared with EXPECT_EQ
// instead, since a finished tween must land on its target exactly.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TweenTest : public ::testing::Test {
 protected:
  // A failed ASSERT_TRUE returns from this helper alone, so the calling test carries on with fewer
  // frames than it asked for.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      ASSERT_TRUE(engine.Step());
    }
  }
  TweenManager& tweens() { return engine.tweens(); }

  // Members are built in this order: the engine takes the device by reference, and the object is
  // created in the engine's scene. Reordering them would use something not yet constructed.
  HeadlessDevice device;
  Engine engine{device};
  GameObject& object = engine.scene().CreateObject("mover");
  Log log;
};

struct EndCase {
  const char* name;
  Ease ease;
  float duration;  // not always a whole number of 1/60 s steps
};

class TweenEndTest : public TweenTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TweenEndTest, MovesAndScalesEndExactlyOnTheirTargets) {
  // Neither 0.1 nor 1/3 has an exact float form, and -12345.678 is large beside them, so a final
  // step that computed start plus difference could miss by a rounding error. The exact comparisons
  // below would show it.
  const glm::vec3 target{0.1f, 1.0f / 3.0f, -12345.678f};
  GameObject& scaled = engine.scene().CreateObject("scaled");
  // The child hangs under an object that is itself moving, so its local position is the value to
  // check, not its world position.
  GameObject& local = engine.scene().CreateObject("local", &object);
  TweenOptions options;
  options.ease = GetParam().ease;
  tweens().MoveTo(object.transform(), target, GetParam().duration, options);
  tweens().LocalMoveTo(local.transform(), target, GetParam().duration, options);
  tweens().ScaleTo(scaled.transform(), target, GetParam().duration, options);
  // The cast drops the fraction and the extra frame makes up for it: 0.37 s is 22.2 steps, so 23
  // frames run. An instant tween, with duration 0, still gets the one frame it needs to land.
  Frames(static_cast<int>(GetParam().duration * 60.0f) + 1);
  EXPECT_EQ(object.transform().position(), target);
  EXPECT_EQ(local.transform().localPosition, target);
  EXPECT_EQ(scaled.transform().localScale, target);
  EXPECT_EQ(tweens().activeCount(), 0);
}

TEST_P(TweenEndTest, RotationsEndExactlyOnTheirTargets) {
  const glm::vec3 euler{-15.0f, 33.3f, 0.0f};
  GameObject& local = engine.scene().CreateObject("local", &object);
  TweenOptions options;
  options.ease = GetParam().ease;
  tweens().RotateTo(object.transform(), euler, GetParam().duration, options);
  tweens().LocalRotateTo(local.transform(), euler, GetParam().duration, options);
  Frames(static_cast<int>(GetParam().duration * 60.0f) + 1);
  // Compared component by component with what QuatFromEuler gives, so the tween must end on that
  // very quaternion, not on its negative or a nearly equal one.
  EXPECT_EQ(object.transform().rotation(), QuatFromEuler(euler));
  EXPECT_EQ(local.transform().localRotation, QuatFromEuler(euler));
}

INSTANTIATE_TEST_SUITE_P(Curves, TweenEndTest,
                         ::testing::Values(EndCase{"ExpoHalfSecond", Ease::EaseOutExpo, 0.5f},
                                           EndCase{"ExpoOddTime", Ease::EaseOutExpo, 0.37f},
                                           EndCase{"LinearHalfSecond", Ease::Linear, 0.5f},
                                           EndCase{"LinearOddTime", Ease::Linear, 0.37f},
                                           EndCase{"SmoothOddTime", Ease::Smooth, 0.37f},
                                           EndCase{"LinearInstant", Ease::Linear, 0.0f}),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                           // The name becomes part of the test's name, so it must be unique in the
                           // list and hold only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

TEST(Ease, CurvesRunFromZeroToOne) {
  for (Ease ease : {Ease::Linear, Ease::EaseOutExpo}) {
    EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f);
    EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f);
    // Time past the end is held at 1, so a frame that overshoots the duration does not carry the
    // object beyond its target.
    EXPECT_EQ(EvaluateEase(ease, 2.0f), 1.0f);
  }
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::Linear, 0.25f), 0.25f);
  // Out-expo covers most of the way early: 1 - 2^-5 of it at half time.
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::EaseOutExpo, 0.5f), 0.96875f);
}

TEST_F(TweenTest, HalfSecondMoveCompletesThirtyFramesAfterItWasAsked) {
  int updates = 0;
  std::int64_t completedAt = 0;
  TweenOptions options;
  options.ease = Ease::Linear;
  options.onUpdate = [&] { ++updates; };
  options.onComplete = [&] { completedAt = engine.frameCount(); };
  // Three idle frames first set the frame counter apart from the tween's own time: asked for at
  // frame 3, a 30-frame move must complete at frame 33.
  Frames(3);
  tweens().MoveTo(object.transform(), {3, 0, 0}, 0.5f, options);
  // 15 frames are 0.25 s, half of the duration, so a linear move to x = 3 stands at 1.5.
  Frames(15);
  ExpectNear(object.transform().position(), {1.5f, 0, 0});
  Frames(15);
  EXPECT_EQ(completedAt, 33);
  EXPECT_EQ(updates, 30);
}

TEST_F(TweenTest, CallbacksSeeTheMovedTransformAndCompletionComesLast) {
  TweenOptions options;
  options.onUpdate = [&] {
    log.push_back("update x=" + std::to_string(object.transform().position().x));
  };
  options.onComplete = [&] { log.push_back("complete"); };
  // Two frames long, so exactly two updates and one completion are due. Running five frames shows
  // that nothing is called after the end.
  tweens().MoveTo(object.transform(), {1, 0, 0}, 2.0f / 60.0f, options);
  Frames(5);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NE(log[0], "update x=0.000000");
  EXPECT_EQ(log[1], "update x=1.000000");
  EXPECT_EQ(log[2], "complete");
}

TEST_F(TweenTest, DelayedTweenStartsFromWhereTheObjectIsWhenTheDelayEnds) {
  TweenOptions options;
  options.ease = Ease::Linear;
  options.delay = 0.5f;
  tweens().MoveTo(object.transform(), {10, 0, 0}, 1.0f, options);
  // The delay lasts 30 frames, so after 20 the object has not moved and can still be put
  // elsewhere.
  Frames(20);
  EXPECT_EQ(object.transform().position(), glm::vec3(0.0f));
  object.transform().localPosition = {4, 0, 0};
  // Ten frames use up the delay and 30 more are half of the one-second move. Starting from x = 4,
  // that gives 4 + (10 - 4) * 0.5 = 7; a start taken when the tween was asked for would give 5.
  Frames(10 + 30);
  ExpectNear(object.transform().position(), {7, 0, 0});
  Frames(30);
  EXPECT_EQ(object.transform().position(), glm::vec3(10, 0, 0));
}

TEST_F(TweenTest, StopTweensHaltsTheObjectWithoutCompletionAndSparesOthers) {
  GameObject& other = engine.scene().CreateObject("other");
  bool completed = false;
  TweenOptions options;
  options.onComplete = [&] { completed = true; };
  tweens().MoveTo(object.transform(), {5, 0, 0}, 1.0f, options);
  tweens().ScaleTo(object.transform(), {2, 2, 2}, 1.0f, options);
  tweens().MoveTo(other.transform(), {5, 0, 0}, 1.0f);
  Frames(10);
  // Ends both the move and the scale of this object. The 60 frames that follow are long enough for
  // either to have finished, so an unchanged position and no completion prove the stop, while the
  // other object reaches its target.
  tweens().StopTweens(object);
  glm::vec3 stoppedAt = object.transform().position();
  Frames(60);
  EXPECT_EQ(object.transform().position(), stoppedAt);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(tweens().HasTweens(object));
  EXPECT_EQ(other.transform().position(), glm::vec3(5, 0, 0));
}

TEST_F(TweenTest, TweenOfADestroyedObjectVanishesSilently) {
  bool called = false;
  TweenOptions options;
  options.onUpdate = [&] { called = true; };
  options.onComplete = [&] { called = true; };
  TweenHandle handle = tweens().MoveTo(object.transform(), {5, 0, 0}, 1.0f, options);
  // The object goes before the tween's first frame, and 70 frames run past its one-second end. The
  // handle stays usable after that and simply reports that nothing is running.
  engine.scene().Destroy(&object);
  Frames(70);
  EXPECT_FALSE(called);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(tweens().activeCount(), 0);
}

TEST_F(TweenTest, CompletionMayStartTheNextMotion) {
  TweenOptions second;
  second.ease = Ease::Linear;
  second.onComplete = [&] { log.push_back("second"); };
  TweenOptions first;
  first.onComplete = [&] {
    log.push_back("first");
    // Runs inside the completion of a tween on the same object, so stopping and adding tweens must
    // both work while the manager is still handling that one, and the stop must not swallow the
    // move added right after it.
    tweens().StopTweens(object);  // what a walk does before it sets off again
    tweens().MoveTo(object.transform(), {0, 0, 2}, 0.5f, second);
  };
  tweens().MoveTo(object.transform(), {1, 0, 0}, 0.5f, first);
  // The first move ends on frame 30 and the second is not advanced in that same frame, so the
  // object stands exactly at the first target and the second needs its own full 30 frames.
  Frames(30);
  EXPECT_EQ(log, (Log{"first"}));
  EXPECT_EQ(object.transform().position(), glm::vec3(1, 0, 0));
  Frames(30);
  EXPECT_EQ(log, (Log{"first", "second"}));
  EXPECT_EQ(object.transform().position(), glm::vec3(0, 0, 2));
}

TEST_F(TweenTest, HandleStopsOneTween) {
  TweenHandle move = tweens().MoveTo(object.transform(), {5, 0, 0}, 1.0f);
  TweenHandle scale = tweens().ScaleTo(object.transform(), {2, 2, 2}, 1.0f);
  // Stopped before any frame has run, so the position must still be exactly zero, while the scale
  // tween on the same object runs to its end.
  move.Stop();
  Frames(60);
  EXPECT_EQ(object.transform().position(), glm::vec3(0.0f));
  EXPECT_EQ(object.transform().localScale, glm::vec3(2.0f));
  EXPECT_FALSE(move.IsRunning());
  EXPECT_FALSE(scale.IsRunning());
}

TEST_F(TweenTest, OrientToPathFacesTheWayOfTheMove) {
  TweenOptions options;
  options.orientToPath = true;
  tweens().MoveTo(object.transform(), {-3, 0, 0}, 0.5f, options);
  // A third of the 30 frames, so the facing is checked while the object is still on its way.
  Frames(10);
  ExpectNear(object.transform().forward(), {-1, 0, 0});
}

TEST_F(TweenTest, LookTargetKeepsFacingThePoint) {
  TweenOptions options;
  options.lookTarget = glm::vec3(0, 0, -10);
  tweens().MoveTo(object.transform(), {5, 0, 0}, 0.5f, options);
  Frames(30);
  // At the end the object stands at x = 5, from where the point lies in direction (-5, 0, -10). A
  // facing worked out once at the start would still be (0, 0, -1).
  ExpectNear(object.transform().forward(), glm::normalize(glm::vec3(-5, 0, -10)));
}

TEST_F(TweenTest, RotateToReachesAWorldOrientationUnderATurnedParent) {
  GameObject& parent = engine.scene().CreateObject("parent");
  // With the parent turned by 90 degrees, writing the target into the child's local rotation would
  // give a wrong world rotation, so the tween has to take the parent into account.
  parent.transform().localRotation = QuatFromEuler({0, 90, 0});
  GameObject& child = engine.scene().CreateObject("child", &parent);
  tweens().RotateTo(child.transform(), {-15, 0, 0}, 1.0f);
  Frames(60);
  glm::quat expected = QuatFromEuler({-15, 0, 0});
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_NEAR(std::abs(glm::dot(child.transform().rotation(), expected)), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace liftload
