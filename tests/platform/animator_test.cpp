/*
 * Runs animators in a real engine on a headless device, with frames of a fixed length, and checks
 * state, pose and events after a counted number of them. The fixture gives each test a root
 * object, which gets the animator, and a child "Leaf" that the clips move by name. A test
 * describes a controller, sets triggers and steps frames. The frame that takes a trigger shows the
 * new clip at time 0, so reaching time t needs one frame more than t divided by the step. Many
 * frame counts below, such as 31 for half a second, rest on this.
 */
#include "platform/animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "backends/headless/headless_device.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/mesh_renderer.h"
#include "platform/ui/image.h"

namespace liftload {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// This is also where a new object stands, so a leaf that was never animated compares equal to it.
const glm::vec3 kShut{0.0f, 0.0f, 0.0f};
const glm::vec3 kOpen{-0.45f, 0.0f, 0.1f};

// The load label of the help example: remembers every load an event passed, with the clip
// time it was called at.
class LoadLabel : public Component {
 public:
  // The time is read inside the call, so it shows what the animator reports while it is handing
  // out events, not after the frame.
  void ChangeTextElevator1HUD(int weight) {
    loads.push_back(weight);
    calledAt.push_back(GetComponent<Animator>()->StateTime());
  }
  std::vector<int> loads;
  std::vector<double> calledAt;
};

// A door with two leaves that opens on "door1open", stands open, and closes on "door1close".
AnimatorController DoorController(float openTime = 0.5f) {
  // "Closed" has no tracks and leaves the leaf where it is, while "Open" holds it with a single
  // key. Only "Open" listens for "door1close". The opening time can be changed to get a clip that
  // does not end on a whole frame.
  return AnimatorController()
      .State("Closed", AnimationClip("closed"))
      .State("Opening", AnimationClip("open").Position("Leaf", {{0.0f, kShut}, {openTime, kOpen}},
                                                       Ease::Smooth))
      .State("Open", AnimationClip("standOpen").Position("Leaf", {{0.0f, kOpen}}))
      .State("Closing",
             AnimationClip("close").Position("Leaf", {{0.0f, kOpen}, {0.5f, kShut}}, Ease::Smooth))
      .Transition("Closed", "door1open", "Opening")
      .WhenFinished("Opening", "Open")
      .Transition("Open", "door1close", "Closing")
      .WhenFinished("Closing", "Closed");
}

class AnimatorTest : public ::testing::Test {
 protected:
  // A failed ASSERT leaves only this helper, not the test that called it.
  void Frames(int count, float step = kFrame) {
    device.SetStep(step);
    for (int i = 0; i < count; ++i) {
      ASSERT_TRUE(engine.Step());
    }
  }
  // Track names are looked up from the object that carries the animator, so "Leaf" finds the child
  // of root.
  Animator& Animate(AnimatorController controller) {
    return root.AddComponent<Animator>(std::move(controller));
  }

  // The order of these members matters: the engine is built on the device, and both objects are
  // made in the engine's scene.
  HeadlessDevice device;
  Engine engine{device};
  GameObject& root = engine.scene().CreateObject("Door1");
  GameObject& leaf = engine.scene().CreateObject("Leaf", &root);
};

TEST_F(AnimatorTest, StartsInTheFirstStateAndWaitsForItsTrigger) {
  Animator& animator = Animate(DoorController());
  Frames(10);
  EXPECT_EQ(animator.CurrentState(), "Closed");
  EXPECT_EQ(leaf.transform().localPosition, kShut);
}

TEST_F(AnimatorTest, TriggerPlaysTheClipWhoseLastKeyIsReachedExactlyAtItsEnd) {
  Animator& animator = Animate(DoorController());
  Frames(1);
  animator.SetTrigger("door1open");
  Frames(1);  // the frame that takes the trigger shows the clip's first key
  EXPECT_EQ(animator.CurrentState(), "Opening");
  // Taking a trigger uses it up, otherwise it would fire again the next time a state listens for
  // it.
  EXPECT_FALSE(animator.IsTriggerSet("door1open"));
  EXPECT_EQ(leaf.transform().localPosition, kShut);
  // 29 steps bring the clip to 29/60 = 0.483 s, just short of its end at 0.5 s.
  Frames(29);
  EXPECT_EQ(animator.CurrentState(), "Opening");
  // The leaf moves from x = 0 towards -0.45, so a greater x means it has not arrived yet.
  EXPECT_GT(leaf.transform().localPosition.x, kOpen.x);
  Frames(1);  // 0.5 s after the trigger was taken
  EXPECT_EQ(leaf.transform().localPosition, kOpen);
  // The finished clip hands over within the same frame: the last key is shown and the state is
  // already "Open".
  EXPECT_EQ(animator.CurrentState(), "Open");
  Frames(20);
  EXPECT_EQ(leaf.transform().localPosition, kOpen);
}

TEST_F(AnimatorTest, ClipOfOddLengthEndsOnTheFirstFrameAtOrPastItsEnd) {
  Animator& animator = Animate(DoorController(0.37f));
  // The trigger is set before the first frame, so that frame takes it and shows time 0. The 24th
  // frame is at 23/60 = 0.383 s, past the end at 0.37 s, and must show the last key exactly
  // instead of running beyond it.
  animator.SetTrigger("door1open");
  Frames(23);  // 22 steps: 0.367 s
  EXPECT_NE(leaf.transform().localPosition, kOpen);
  Frames(1);
  EXPECT_EQ(leaf.transform().localPosition, kOpen);
}

TEST_F(AnimatorTest, TriggerTheStateDoesNotListenForWaitsForOneThatDoes) {
  Animator& animator = Animate(DoorController());
  animator.SetTrigger("door1open");
  Frames(10);
  animator.SetTrigger("door1close");  // still opening: the close waits until it stands open
  // 20 frames in all are 19 steps, or 0.317 s, so the door is still opening.
  Frames(10);
  EXPECT_EQ(animator.CurrentState(), "Opening");
  EXPECT_TRUE(animator.IsTriggerSet("door1close"));
  // These 11 steps make 30, exactly 0.5 s. The frame that finishes the opening does not take the
  // waiting trigger as well; the one after it does.
  Frames(11);
  EXPECT_EQ(animator.CurrentState(), "Open");
  Frames(1);
  EXPECT_EQ(animator.CurrentState(), "Closing");
  Frames(30);
  EXPECT_EQ(animator.CurrentState(), "Closed");
  EXPECT_EQ(leaf.transform().localPosition, kShut);
}

TEST_F(AnimatorTest, LayersRunSideBySideAndShareTriggers) {
  GameObject& other = engine.scene().CreateObject("Other", &root);
  // State names need to be unique only within a layer, and each layer starts in its own first
  // state. "door1open" is listened for by the first and the third layer, and both must take it in
  // the same frame: the first to do so may not use it up for the other. The second layer waits for
  // a different trigger and stays closed.
  AnimatorController controller =
      AnimatorController()
          .Layer("Door1")
          .State("Closed", AnimationClip())
          .State("Open", AnimationClip().Position("Leaf", {{0.0f, kOpen}}))
          .Transition("Closed", "door1open", "Open")
          .Layer("Door2")
          .State("Closed", AnimationClip())
          .State("Open", AnimationClip().Position("Other", {{0.0f, kOpen}}))
          .Transition("Closed", "door2open", "Open")
          .Layer("Lights")
          .State("Off", AnimationClip())
          .State("On", AnimationClip())
          .FromAnyState("door1open", "On");
  Animator& animator = Animate(controller);
  animator.SetTrigger("door1open");
  Frames(1);
  EXPECT_EQ(animator.CurrentState(0), "Open");
  EXPECT_EQ(animator.CurrentState(1), "Closed");
  EXPECT_EQ(animator.CurrentState(animator.LayerIndex("Lights")), "On");
  EXPECT_EQ(leaf.transform().localPosition, kOpen);
  EXPECT_EQ(other.transform().localPosition, kShut);
}

// Pulls the door's trigger from Update and notes where LateUpdate sees the leaf.
class FrameProbe : public Component {
 public:
  // The trigger is pulled during Update, so a change seen by LateUpdate of the same frame proves
  // that the animator ran between the two.
  void Update() override {
    if (pull) {
      GetComponent<Animator>()->SetTrigger("door1open");
      pull = false;
    }
  }
  void LateUpdate() override { seen = gameObject().Find("Leaf")->transform().localPosition; }
  bool pull = false;
  glm::vec3 seen{0.0f};
};

TEST_F(AnimatorTest, RunsAfterTheNavigationCrowdAndBeforeLateUpdateInTheTriggersFrame) {
  const glm::vec3 walkedTo{9.0f, 0.0f, 9.0f};
  Animator& animator = Animate(DoorController());
  FrameProbe& probe = root.AddComponent<FrameProbe>();
  // The hook moves the leaf in every frame, standing in for a crowd that walks it. In the first
  // frame the closed door has no track and the hook's position remains. In the second the opening
  // clip writes its first key over it, which works only if the animator runs after the hook.
  engine.AddFrameHook(FrameHookStage::Navigation,
                      [&](float) { leaf.transform().localPosition = walkedTo; });
  Frames(1);
  EXPECT_EQ(probe.seen, walkedTo);  // the closed door animates nothing
  probe.pull = true;
  Frames(1);
  EXPECT_EQ(animator.CurrentState(), "Opening");
  EXPECT_EQ(probe.seen, kShut);
}

TEST_F(AnimatorTest, RotationKeysBlendAngleByAngleSoThatAFullTurnSpins) {
  // The keys are angles in degrees. As rotations, 0 and 360 degrees are the same, so blending
  // between rotations would never turn the leaf. Blending the angles gives 180 degrees at 0.5 s,
  // which turns forward from +z to -z.
  Animate(AnimatorController().State(
      "Spin", AnimationClip().Rotation("Leaf", {{0.0f, {0, 0, 0}}, {1.0f, {0, 360, 0}}})));
  Frames(31);  // half way: facing backwards, not the short way round (which is no turn at all)
  glm::vec3 forward = leaf.transform().localRotation * glm::vec3(0, 0, 1);
  EXPECT_NEAR(forward.z, -1.0f, 1e-4f);
}

struct EventCase {
  const char* name;
  float step;  // seconds per frame
};

// Adds a parameter to the fixture, so that the same events can be run with frames of different
// lengths.
class AnimatorEventTest : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimatorEventTest, EventsFireOnceAtTheirTimeWithTheirArgument) {
  LoadLabel& label = root.AddComponent<LoadLabel>();
  // The event named "Unbound" has no handler. It stands before the last one at the same time, so
  // it must be passed over without holding up those that follow.
  Animator& animator =
      Animate(AnimatorController()
                  .State("Idle", AnimationClip())
                  .State("Boarding", AnimationClip("boarding")
                                         .Event(0.0f, "ChangeTextElevator1HUD", 0)
                                         .Event(0.25f, "ChangeTextElevator1HUD", 40)
                                         .Event(0.5f, "Unbound", 1)
                                         .Event(0.5f, "ChangeTextElevator1HUD", 80))
                  .FromAnyState("play", "Boarding"));
  animator.BindEvent("ChangeTextElevator1HUD", label, &LoadLabel::ChangeTextElevator1HUD);
  animator.SetTrigger("play");
  float step = GetParam().step;
  // Enough frames for about two seconds, well past the last event at 0.5 s, so an event that fired
  // twice would show up as well.
  Frames(static_cast<int>(std::ceil(2.0f / step)), step);

  ASSERT_EQ(label.loads, (std::vector<int>{0, 40, 80}));
  const std::vector<double> times{0.0, 0.25, 0.5};
  for (size_t i = 0; i < times.size(); ++i) {
    // Called in the first frame at or past its time, with the clip's time of that frame.
    EXPECT_GE(label.calledAt[i], times[i] - 1e-4) << i;
    EXPECT_LT(label.calledAt[i], times[i] + step) << i;
  }
}

// With steps of 0.3 s the clip is seen at 0, 0.3 and 0.6 s, so the event at 0.25 s is called at
// 0.3 and the one at 0.5 s at 0.6. With steps of 1 s both fall into the second frame and must
// still come in their order.
INSTANTIATE_TEST_SUITE_P(Steps, AnimatorEventTest,
                         ::testing::Values(EventCase{"SixtiethSecond", kFrame},
                                           EventCase{"TenthSecond", 0.1f},
                                           EventCase{"StepsOverOneEvent", 0.3f},
                                           EventCase{"StepsOverTheWholeClip", 1.0f}),
                         [](const ::testing::TestParamInfo<EventCase>& info) {
                           // The name becomes part of the test's name, so it must be unique and
                           // made of letters, digits or underscores.
                           return info.param.name;
                         });

TEST_F(AnimatorTest, LoopingClipCallsItsEventsOncePerPass) {
  std::vector<int> passes;
  Animator& animator = Animate(AnimatorController().State(
      "Spin", AnimationClip("spin").Event(0.5f, "Tick", 7).Length(1.0f).Loop()));
  animator.BindEvent("Tick", [&](int argument) { passes.push_back(argument); });
  Frames(1);         // shown at 0
  Frames(16, 0.2f);  // 3.2 s: passes at 0.5, 1.5 and 2.5
  EXPECT_EQ(passes, (std::vector<int>{7, 7, 7}));
  // The time starts over with each pass: 3.2 s less three passes of 1 s leaves 0.2 s, too early
  // for a fourth call.
  EXPECT_NEAR(animator.StateTime(), 0.2, 1e-4);
}

TEST_F(AnimatorTest, DisabledAnimatorKeepsItsPoseAndHoldsTriggersUntilEnabled) {
  Animator& animator = Animate(DoorController());
  animator.SetTrigger("door1open");
  // One frame to take the trigger and 9 steps, so the door is stopped in the middle of its
  // movement.
  Frames(10);
  animator.SetEnabled(false);
  glm::vec3 reached = leaf.transform().localPosition;
  double time = animator.StateTime();
  Frames(60);
  EXPECT_EQ(leaf.transform().localPosition, reached);
  EXPECT_EQ(animator.StateTime(), time);

  animator.SetEnabled(true);
  // The 9 steps before the pause and these 21 make the 30 that the clip needs. The 60 frames spent
  // disabled count for nothing.
  Frames(21);  // stands open
  animator.SetEnabled(false);
  // A trigger can be set while the animator is disabled. It stays set through the 30 frames and is
  // taken in the first frame after enabling.
  animator.SetTrigger("door1close");
  Frames(30);
  EXPECT_EQ(animator.CurrentState(), "Open");
  EXPECT_EQ(leaf.transform().localPosition, kOpen);
  EXPECT_TRUE(animator.IsTriggerSet("door1close"));

  animator.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(animator.CurrentState(), "Closing");
  Frames(30);
  EXPECT_EQ(leaf.transform().localPosition, kShut);
}

TEST_F(AnimatorTest, InactiveObjectIgnoresTimeLikeADisabledAnimator) {
  Animator& animator = Animate(DoorController());
  animator.SetTrigger("door1open");
  root.SetActive(false);
  Frames(60);
  EXPECT_EQ(animator.CurrentState(), "Closed");
  root.SetActive(true);
  // One frame takes the trigger that waited through the inactive time, and 30 steps play the clip
  // to its end.
  Frames(31);
  EXPECT_EQ(leaf.transform().localPosition, kOpen);
}

TEST_F(AnimatorTest, ResetRestoresTheInitialPoseAndState) {
  const glm::vec3 start{2.0f, 0.5f, -1.0f};
  const glm::quat turned = QuatFromEuler({0.0f, 30.0f, 0.0f});
  // The pose is set before the animator is added and before any frame runs, so these are the
  // values that Reset has to bring back, not zeros or the clip's first keys.
  leaf.transform().localPosition = start;
  leaf.transform().localRotation = turned;
  MeshRenderer& paint = leaf.AddComponent<MeshRenderer>();
  paint.color = {0.2f, 0.4f, 0.6f, 1.0f};
  // "Show" has a track for each of position, rotation, scale and colour, so Reset is tested on all
  // four. "Rest" has none, so nothing but Reset itself can put the values back.
  Animator& animator = Animate(
      AnimatorController()
          .State("Rest", AnimationClip())
          .State("Show", AnimationClip("show")
                             .Position("Leaf", {{0.0f, kShut}, {1.0f, kOpen}})
                             .Rotation("Leaf", {{0.0f, {0, 0, 0}}, {1.0f, {0, 90, 0}}})
                             .Scale("Leaf", {{0.0f, {1, 1, 1}}, {1.0f, {2, 2, 2}}})
                             .Color("Leaf", {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 0, 0, 0.5f}}}))
          .FromAnyState("show", "Show"));
  animator.SetTrigger("show");
  Frames(30);
  ASSERT_NE(leaf.transform().localPosition, start);
  animator.SetTrigger("show");  // set, not yet taken: Reset clears it

  animator.Reset();
  EXPECT_EQ(animator.CurrentState(), "Rest");
  EXPECT_EQ(animator.StateTime(), 0.0);
  EXPECT_FALSE(animator.IsTriggerSet("show"));
  EXPECT_EQ(leaf.transform().localPosition, start);
  EXPECT_EQ(leaf.transform().localRotation, turned);
  EXPECT_EQ(leaf.transform().localScale, glm::vec3(1.0f));
  EXPECT_EQ(paint.color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));

  Frames(10);  // the rest state animates nothing
  EXPECT_EQ(leaf.transform().localPosition, start);
  animator.SetTrigger("show");
  // One frame takes the trigger and 60 steps reach the last keys at 1 s. These are given without
  // blending, so exact comparison works. It also shows that the animator still runs after Reset.
  Frames(61);
  EXPECT_EQ(leaf.transform().localPosition, kOpen);
  EXPECT_EQ(leaf.transform().localRotation, QuatFromEuler({0, 90, 0}));
  EXPECT_EQ(paint.color, glm::vec4(1, 0, 0, 0.5f));
}

TEST_F(AnimatorTest, TreeAlphaFadesEveryRendererUnderTheObjectFromItsOwnAlpha) {
  GameObject& walls = engine.scene().CreateObject("Walls", &root);
  GameObject& glass = engine.scene().CreateObject("Glass", &walls);
  GameObject& hidden = engine.scene().CreateObject("Sign", &walls);
  // The renderers have no mesh, as only their colours matter here. The pane starts at an alpha of
  // 0.5 to tell scaling from overwriting: half way through the fade it must be at 0.5 * 0.5 =
  // 0.25. The sign is an Image on an inactive object and has to fade along with the others.
  MeshRenderer& wall = walls.AddComponent<MeshRenderer>(nullptr, glm::vec4(0.8f, 0.8f, 0.7f, 1.0f));
  MeshRenderer& pane = glass.AddComponent<MeshRenderer>(nullptr, glm::vec4(0.6f, 0.8f, 1.0f, 0.5f));
  Image& sign = hidden.AddComponent<Image>();
  hidden.SetActive(false);
  Animator& animator = Animate(
      AnimatorController()
          .State("Shown", AnimationClip())
          .State("FadeOut",
                 AnimationClip("fadeOut").TreeAlpha("Walls", {{0.0f, 1.0f}, {1.0f, 0.0f}}))
          .State("FadeIn", AnimationClip("fadeIn").TreeAlpha("Walls", {{0.0f, 0.0f}, {1.0f, 1.0f}}))
          .FromAnyState("alpha0", "FadeOut")
          .FromAnyState("alpha1", "FadeIn"));
  animator.SetTrigger("alpha0");
  Frames(31);  // half way
  EXPECT_NEAR(wall.color.a, 0.5f, 1e-5f);
  EXPECT_NEAR(pane.color.a, 0.25f, 1e-5f);
  EXPECT_NEAR(sign.color.a, 0.5f, 1e-5f);
  EXPECT_EQ(glm::vec3(pane.color), glm::vec3(0.6f, 0.8f, 1.0f));
  Frames(30);
  EXPECT_EQ(wall.color.a, 0.0f);
  EXPECT_EQ(pane.color.a, 0.0f);
  EXPECT_EQ(sign.color.a, 0.0f);

  // All alphas are 0 now, so the way back cannot be worked out from the current colours. The pane
  // returns to 0.5 only if its own alpha was remembered from before the first fade.
  animator.SetTrigger("alpha1");
  Frames(61);
  EXPECT_EQ(wall.color.a, 1.0f);
  EXPECT_EQ(pane.color.a, 0.5f);
  EXPECT_EQ(sign.color.a, 1.0f);
}

TEST_F(AnimatorTest, TreeAlphaFollowsRenderersThatComeAndGoAndResetRestoresThoseLeft) {
  MeshRenderer& wall = root.AddComponent<MeshRenderer>(nullptr, glm::vec4(1.0f, 1.0f, 1.0f, 0.8f));
  Animator& animator = Animate(AnimatorController().State(
      "Fade", AnimationClip().TreeAlpha("", {{0.0f, 0.0f}, {10.0f, 1.0f}}).Loop()));
  // Hundreds of walkers pass through the fading tree, each seen by the animator for a frame.
  for (int i = 0; i < 600; ++i) {
    // A new renderer appears for each frame and is gone again after it. Its alpha must be its own
    // 0.5 times the track's value: at 5 s, half way up the 10 s ramp, that is 0.25.
    GameObject& walker = engine.scene().CreateObject("Walker", &root);
    MeshRenderer& body = walker.AddComponent<MeshRenderer>(nullptr, glm::vec4(0.5f));
    Frames(1);
    ASSERT_NEAR(body.color.a, 0.5f * static_cast<float>(animator.StateTime()) / 10.0f, 1e-5f);
    engine.scene().Destroy(&walker);
  }
  // This one has an alpha of 0.25, unlike the walkers before it, so a value still remembered from
  // one of them would show after Reset.
  GameObject& last = engine.scene().CreateObject("Walker", &root);
  MeshRenderer& stays = last.AddComponent<MeshRenderer>(nullptr, glm::vec4(0.25f));
  Frames(1);
  animator.Reset();
  EXPECT_EQ(wall.color.a, 0.8f);
  EXPECT_EQ(stays.color, glm::vec4(0.25f));
}

TEST_F(AnimatorTest, AlphaTrackSetsTheAlphaOfTheObjectsOwnRenderers) {
  Image& label = leaf.AddComponent<Image>();
  label.color = {0.1f, 0.2f, 0.3f, 1.0f};
  // Only the alpha is replaced; red, green and blue stay as they were set.
  Animate(AnimatorController().State("Fade", AnimationClip().Alpha("Leaf", {{0.0f, 0.25f}})));
  Frames(1);
  EXPECT_EQ(label.color, glm::vec4(0.1f, 0.2f, 0.3f, 0.25f));
}

// The time is in seconds and may lie outside the keys; the expected value is the x of the sampled
// scale.
struct EaseCase {
  Ease ease;
  double time;
  float expected;
};

class TrackSampleTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(TrackSampleTest, BlendsBetweenNeighbouringKeysAlongTheCurve) {
  // 0 → 10 over the first 2 s, then 10 → 20 over 2 s more.
  AnimationClip clip = AnimationClip().Scale(
      "", {{0.0f, glm::vec3(0)}, {2.0f, glm::vec3(10)}, {4.0f, glm::vec3(20)}}, GetParam().ease);
  EXPECT_NEAR(clip.tracks()[0].Sample(GetParam().time).x, GetParam().expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, TrackSampleTest,
    ::testing::Values(EaseCase{Ease::Linear, -1.0, 0.0f}, EaseCase{Ease::Linear, 0.5, 2.5f},
                      EaseCase{Ease::Linear, 1.0, 5.0f}, EaseCase{Ease::Linear, 1.5, 7.5f},
                      EaseCase{Ease::Linear, 3.0, 15.0f}, EaseCase{Ease::Linear, 9.0, 20.0f},
                      EaseCase{Ease::Smooth, -1.0, 0.0f}, EaseCase{Ease::Smooth, 0.5, 1.5625f},
                      EaseCase{Ease::Smooth, 1.0, 5.0f}, EaseCase{Ease::Smooth, 1.5, 8.4375f},
                      EaseCase{Ease::Smooth, 2.0, 10.0f}, EaseCase{Ease::Smooth, 2.5, 11.5625f},
                      EaseCase{Ease::Smooth, 3.0, 15.0f}, EaseCase{Ease::Smooth, 9.0, 20.0f}));

TEST_F(AnimatorTest, FinishedStatesChainWithTheLeftOverTime) {
  std::vector<int> calls;
  // "B" has only an event at 0 and therefore no length, so it is entered and left within one step.
  // Its event must be called all the same, and the time left over from "A" must pass through it to
  // "C": 0.7 - 0.5 = 0.2 s.
  Animator& animator = Animate(AnimatorController()
                                   .State("A", AnimationClip().Length(0.5f))
                                   .State("B", AnimationClip().Event(0.0f, "Entered", 2))
                                   .State("C", AnimationClip().Length(1.0f))
                                   .WhenFinished("A", "B")
                                   .WhenFinished("B", "C")
                                   .WhenFinished("C", "A"));
  animator.BindEvent("Entered", [&](int argument) { calls.push_back(argument); });
  Frames(1);
  Frames(1, 0.7f);  // A ends at 0.5; B takes no time; 0.2 s into C
  EXPECT_EQ(animator.CurrentState(), "C");
  EXPECT_NEAR(animator.StateTime(), 0.2, 1e-4);
  EXPECT_EQ(calls, (std::vector<int>{2}));
}

TEST_F(AnimatorTest, EventThatDestroysTheAnimatorsObjectEndsTheStep) {
  // Both events are due in the same step. The first handler destroys the object that carries the
  // animator, so the second may not be called any more. After the frames neither root nor animator
  // may be used, as both are gone.
  Animator& animator =
      Animate(AnimatorController().State("Go", AnimationClip()
                                                   .Position("Leaf", {{0.0f, kOpen}})
                                                   .Event(0.0f, "Leave", 0)
                                                   .Event(0.0f, "Leave", 1)));
  int calls = 0;
  animator.BindEvent("Leave", [&](int) {
    ++calls;
    engine.scene().Destroy(&root);
  });
  Frames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(engine.scene().Find("Door1"), nullptr);
}

TEST_F(AnimatorTest, TrackWhoseTargetIsMissingIsSkipped) {
  // The track without a target comes first, so the leaf moves only if the animator goes on to the
  // next track.
  Animator& animator = Animate(AnimatorController().State(
      "Go",
      AnimationClip().Position("Nowhere", {{0.0f, kOpen}}).Position("Leaf", {{0.0f, kOpen}})));
  Frames(1);
  EXPECT_EQ(leaf.transform().localPosition, kOpen);
  EXPECT_EQ(animator.CurrentState(), "Go");
}

TEST(AnimatorControllerTest, FaultsOfTheDescriptionAreNamed) {
  // The list is built outside the checks, so describing a faulty controller does not throw by
  // itself. The faults, such as an empty layer, a repeated state name or a transition to or from
  // an unknown state, come out in Validate and also when an animator is made from the description.
  std::vector<AnimatorController> faulty{
      AnimatorController().Layer("Empty"),
      AnimatorController().State("A", AnimationClip()).State("A", AnimationClip()),
      AnimatorController().State("A", AnimationClip()).Transition("A", "go", "B"),
      AnimatorController().State("A", AnimationClip()).Transition("B", "go", "A"),
      AnimatorController().State("A", AnimationClip()).FromAnyState("go", "B"),
      AnimatorController()
          .State("A", AnimationClip())
          .Transition(std::string(AnimatorController::kAnyState), "", "A"),
  };
  for (size_t i = 0; i < faulty.size(); ++i) {
    EXPECT_THROW(faulty[i].Validate(), std::invalid_argument) << i;
    EXPECT_THROW(Animator{faulty[i]}, std::invalid_argument) << i;
  }
}

TEST(AnimationClipTest, FaultyKeysAreRefused) {
  // Unlike a controller, a clip refuses faults at the call that adds them: a track without keys,
  // keys out of order and times below zero.
  EXPECT_THROW(AnimationClip("c").Position("", {}), std::invalid_argument);
  EXPECT_THROW(AnimationClip("c").Alpha("", {{0.5f, 1.0f}, {0.2f, 0.0f}}), std::invalid_argument);
  EXPECT_THROW(AnimationClip("c").Alpha("", {{-0.1f, 1.0f}}), std::invalid_argument);
  EXPECT_THROW(AnimationClip("c").Event(-1.0f, "f"), std::invalid_argument);
}

TEST(AnimationClipTest, EndsAtItsLastKeyOrEventOrItsLength) {
  // The end is the latest of what the clip holds: first the key at 0.8 s, then the event at 1.1 s,
  // then the set length of 2 s. A clip with nothing in it has length 0, so it is over as soon as
  // it starts.
  AnimationClip clip = AnimationClip().Position("", {{0.0f, kShut}, {0.8f, kOpen}});
  EXPECT_FLOAT_EQ(clip.length(), 0.8f);
  clip.Event(1.1f, "Done");
  EXPECT_FLOAT_EQ(clip.length(), 1.1f);
  clip.Length(2.0f);
  EXPECT_FLOAT_EQ(clip.length(), 2.0f);
  EXPECT_FLOAT_EQ(AnimationClip().length(), 0.0f);
}

}  // namespace
}  // namespace liftload
