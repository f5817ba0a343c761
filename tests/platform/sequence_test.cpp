/*
 * Checks coroutines that wait across engine frames: when they resume, in what order, and when
 * their frames are freed. Tests start a Sequence on a host component, which runs it at once up to
 * its first wait, then step the engine and compare a log with the expected entries. A step is 1/60
 * s, so waits in seconds turn into exact frame counts. FrameGuard objects inside some coroutines
 * count how many are alive, which shows whether stopping, losing the host or ending the engine
 * frees them.
 */
#include "platform/sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/headless_device.h"
#include "platform/engine.h"
#include "platform/sequence_scheduler.h"

namespace liftload {
namespace {

class Host : public Component {};

using Log = std::vector<std::string>;

// Counts coroutine frames that are alive: a frame that is freed runs its locals' destructors.
struct FrameGuard {
  explicit FrameGuard(int* live) : live_(live) { ++*live_; }
  // A copy would lower the count a second time when destroyed.
  FrameGuard(const FrameGuard&) = delete;
  FrameGuard& operator=(const FrameGuard&) = delete;
  ~FrameGuard() { --*live_; }
  int* live_;
};

// The name is taken by value, so it is copied into the coroutine's frame; a reference to a
// caller's temporary would be dead after the wait.
Sequence Steps(Log* log, std::string name, float wait) {
  log->push_back(name + ".before");
  co_await Wait(wait);
  log->push_back(name + ".after");
}

Sequence NoWaits(Log* log) {
  log->push_back("first");
  log->push_back("last");
  // With no wait in the body, this is what makes the function a coroutine.
  co_return;
}

Sequence Forever(Log* log, std::string name, int* live) {
  FrameGuard guard(live);
  for (;;) {
    // The wait comes before the entry, so the starting call logs nothing and each later frame adds
    // one entry.
    co_await WaitFrame();
    log->push_back(name);
  }
}

Sequence RecordFrame(Engine* engine, float wait, std::int64_t* resumedAt) {
  co_await Wait(wait);
  *resumedAt = engine->frameCount();
}

class SequenceTest : public ::testing::Test {
 protected:
  // ASSERT_TRUE returns only from the function it stands in: a failed step ends this loop, and the
  // calling test goes on.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      ASSERT_TRUE(engine.Step());
    }
  }

  // The order of declaration matters: engine is built from device, object in the engine's scene,
  // and host on object.
  HeadlessDevice device;
  Engine engine{device};
  GameObject& object = engine.scene().CreateObject("host");
  Host& host = object.AddComponent<Host>();
  Log log;
  int live = 0;
};

TEST_F(SequenceTest, StartRunsUpToTheFirstWaitInsideTheCall) {
  SequenceHandle handle = StartSequence(host, Steps(&log, "a", 0.5f));
  EXPECT_EQ(log, (Log{"a.before"}));
  EXPECT_TRUE(handle.IsRunning());
  // 0.5 s is 30 steps, so the sequence resumes and ends in the last of these.
  Frames(30);
  EXPECT_EQ(log, (Log{"a.before", "a.after"}));
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(SequenceTest, WithoutWaitsItEndsInsideTheCall) {
  SequenceHandle handle = StartSequence(host, NoWaits(&log));
  EXPECT_EQ(log, (Log{"first", "last"}));
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(SequenceTest, StoppedSequenceNeverResumesAndIsFreedAtOnce) {
  SequenceHandle handle = StartSequence(host, Forever(&log, "a", &live));
  Frames(2);
  EXPECT_EQ(log, (Log{"a", "a"}));
  handle.Stop();
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(live, 0);
  Frames(10);
  EXPECT_EQ(log, (Log{"a", "a"}));
  handle.Stop();  // stopping again is harmless
}

// Ways a host can go away; each must end the sequence for good.
struct HostLoss {
  const char* name;
  void (*lose)(Scene& scene, GameObject& parent, GameObject& object, Host& host);
};

class SequenceHostLossTest : public SequenceTest, public ::testing::WithParamInterface<HostLoss> {};

TEST_P(SequenceHostLossTest, SequenceOfALostHostNeverResumes) {
  GameObject& parent = engine.scene().CreateObject("parent");
  object.SetParent(&parent);
  Ref<GameObject> objectRef(object);
  Ref<GameObject> parentRef(parent);
  SequenceHandle handle = StartSequence(host, Forever(&log, "a", &live));
  Frames(1);
  // One entry has been logged by now. The checks follow one more step, so cleanup may wait until
  // then, but no second entry may appear.
  GetParam().lose(engine.scene(), parent, object, host);
  Frames(1);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(live, 0);
  // Coming back does not bring the sequence back.
  if (objectRef && parentRef) {
    // Reached when only the component was destroyed or an object was deactivated. Once an object
    // is destroyed its Ref reads false, and the plain references are left alone.
    objectRef->SetActive(true);
    parentRef->SetActive(true);
  }
  Frames(5);
  EXPECT_EQ(log, (Log{"a"}));
}

// The last argument names the cases, as in
// Losses/SequenceHostLossTest.SequenceOfALostHostNeverResumes/ParentDestroyed; gtest needs these
// names to be unique.
INSTANTIATE_TEST_SUITE_P(
    Losses, SequenceHostLossTest,
    ::testing::Values(HostLoss{"ObjectDestroyed",
                               [](Scene& s, GameObject&, GameObject& o, Host&) { s.Destroy(&o); }},
                      HostLoss{"ParentDestroyed",
                               [](Scene& s, GameObject& p, GameObject&, Host&) { s.Destroy(&p); }},
                      HostLoss{"ComponentDestroyed",
                               [](Scene& s, GameObject&, GameObject&, Host& h) { s.Destroy(&h); }},
                      HostLoss{"ObjectDeactivated", [](Scene&, GameObject&, GameObject& o,
                                                       Host&) { o.SetActive(false); }},
                      HostLoss{"ParentDeactivated", [](Scene&, GameObject& p, GameObject&,
                                                       Host&) { p.SetActive(false); }}),
    [](const ::testing::TestParamInfo<HostLoss>& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, InactiveHostCannotStartASequence) {
  object.SetActive(false);
  // Calling Steps only creates the coroutine. Its body is not entered for an inactive host, so not
  // even a.before is logged, and showing the object later does not start it.
  SequenceHandle handle = StartSequence(host, Steps(&log, "a", 0.0f));
  EXPECT_FALSE(handle.IsRunning());
  object.SetActive(true);
  Frames(3);
  EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, DisabledHostStillRunsItsSequences) {
  host.SetEnabled(false);
  StartSequence(host, Steps(&log, "a", 0.0f));
  Frames(1);
  EXPECT_EQ(log, (Log{"a.before", "a.after"}));
}

TEST_F(SequenceTest, DeactivatingAnotherObjectLeavesTheSequenceRunning) {
  GameObject& other = engine.scene().CreateObject("other");
  SequenceHandle handle = StartSequence(host, Forever(&log, "a", &live));
  other.SetActive(false);
  engine.scene().Destroy(&other);
  Frames(2);
  EXPECT_TRUE(handle.IsRunning());
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(SequenceTest, DueSequencesResumeInStartOrder) {
  StartSequence(host, Forever(&log, "c", &live));
  StartSequence(host, Forever(&log, "a", &live));
  StartSequence(host, Steps(&log, "b", 0.0f));
  // Drops b.before from the starting call. The names are not in alphabetical order, so c, a,
  // b.after can only come from the order of starting.
  log.clear();
  Frames(2);
  EXPECT_EQ(log, (Log{"c", "a", "b.after", "c", "a"}));
}

struct WaitCase {
  float seconds;
  // Rounded up and at least one: 0.11 s is 6.6 steps, so 7, and 0 s still takes 1.
  int frames;  // at 1/60 s steps
};

class SequenceWaitTest : public SequenceTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(SequenceWaitTest, WaitEndsOnTheFrameItsTimeIsReached) {
  Frames(7);  // waits count from the frame they begin in, not from the engine's start
  std::int64_t resumedAt = -1;
  StartSequence(host, RecordFrame(&engine, GetParam().seconds, &resumedAt));
  // For 0.1 s, begun at frame 7, five steps must leave resumedAt at -1, and the sixth sets it to
  // 13.
  Frames(GetParam().frames - 1);
  EXPECT_EQ(resumedAt, -1);
  Frames(1);
  EXPECT_EQ(resumedAt, 7 + GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(Waits, SequenceWaitTest,
                         ::testing::Values(WaitCase{0.0f, 1}, WaitCase{1.0f / 60.0f, 1},
                                           WaitCase{0.1f, 6}, WaitCase{0.5f, 30},
                                           WaitCase{1.5f, 90}, WaitCase{0.11f, 7},
                                           WaitCase{10.0f, 600}));

// Starts a sequence from its Update on a chosen frame, the way controllers do.
class StarterOnFrame : public Component {
 public:
  StarterOnFrame(Engine& engine, std::int64_t frame, std::int64_t* resumedAt)
      : engine_(engine), frame_(frame), resumedAt_(resumedAt) {}
  void Update() override {
    if (engine_.frameCount() == frame_) {
      StartSequence(*this, RecordFrame(&engine_, 1.5f, resumedAt_));
    }
  }

 private:
  Engine& engine_;
  std::int64_t frame_;
  std::int64_t* resumedAt_;
};

TEST_F(SequenceTest, WaitBegunInAnUpdateCountsFromThatFrame) {
  std::int64_t resumedAt = -1;
  object.AddComponent<StarterOnFrame>(engine, 4, &resumedAt);
  // 1.5 s is 90 frames, so a wait begun in the Update of frame 4 ends in frame 94. Counted from
  // the frame before, it would end in 93, which the next check rules out.
  Frames(93);
  EXPECT_EQ(resumedAt, -1);
  Frames(1);
  EXPECT_EQ(resumedAt, 94);
}

Sequence UntilFlag(Log* log, bool* flag) {
  // The lambda holds the pointer, not the value, so each check sees what the test has set since.
  co_await WaitUntil([flag] { return *flag; });
  log->push_back("flag");
}

TEST_F(SequenceTest, WaitUntilResumesInTheFirstFrameTheConditionHolds) {
  bool flag = true;
  StartSequence(host, UntilFlag(&log, &flag));
  EXPECT_TRUE(log.empty()) << "a condition is first checked in the next frame";
  flag = false;
  Frames(5);
  EXPECT_TRUE(log.empty());
  flag = true;
  Frames(1);
  EXPECT_EQ(log, (Log{"flag"}));
}

Sequence Child(Log* log, int* live) {
  FrameGuard guard(live);
  log->push_back("child.start");
  co_await Wait(0.1f);
  log->push_back("child.end");
}

Sequence Parent(Log* log, int* live) {
  FrameGuard guard(live);
  log->push_back("parent.start");
  // The child's waits suspend this coroutine too, and its end resumes it within the same frame.
  // Stopping the parent's handle has to free both.
  co_await Child(log, live);
  log->push_back("parent.after-child");
  co_await Wait(0.1f);
  log->push_back("parent.end");
}

TEST_F(SequenceTest, AwaitedSequenceRunsInlineAndTheAwaiterContinuesWhenItEnds) {
  SequenceHandle handle = StartSequence(host, Parent(&log, &live));
  EXPECT_EQ(log, (Log{"parent.start", "child.start"}));
  EXPECT_EQ(live, 2);
  // The child's 0.1 s is six steps. Its end and parent.after-child both fall in the sixth, where
  // the parent's own six-step wait begins.
  Frames(6);
  EXPECT_EQ(log, (Log{"parent.start", "child.start", "child.end", "parent.after-child"}));
  EXPECT_EQ(live, 1) << "the child's frame is freed when it ends";
  Frames(6);
  EXPECT_EQ(log.back(), "parent.end");
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(live, 0);
}

TEST_F(SequenceTest, StoppingWhileAnAwaitedSequenceWaitsFreesBoth) {
  SequenceHandle handle = StartSequence(host, Parent(&log, &live));
  handle.Stop();
  EXPECT_EQ(live, 0);
  Frames(20);
  EXPECT_EQ(log, (Log{"parent.start", "child.start"}));
}

Sequence DestroysOwnHost(Log* log, Scene* scene, GameObject* hostObject, int* live) {
  FrameGuard guard(live);
  co_await WaitFrame();
  // The host is lost while this coroutine is running. A coroutine may be destroyed only while
  // suspended, so its frame cannot be freed before the next co_await.
  scene->Destroy(hostObject);
  log->push_back("after-destroy");  // runs on to the next wait, as the host's code expects
  co_await WaitFrame();
  log->push_back("never");
}

TEST_F(SequenceTest, SequenceThatDestroysItsHostRunsToItsNextWaitThenEnds) {
  SequenceHandle handle =
      StartSequence(host, DestroysOwnHost(&log, &engine.scene(), &object, &live));
  Frames(3);
  EXPECT_EQ(log, (Log{"after-destroy"}));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(live, 0);
}

Sequence StopsItself(Log* log, SequenceHandle* self) {
  // This wait has to come before self is used: the test's handle gets its value only after
  // StartSequence has run the body up to here and returned.
  co_await WaitFrame();
  self->Stop();
  log->push_back("stopped");
  co_await WaitFrame();
  log->push_back("never");
}

TEST_F(SequenceTest, SequenceMayStopItself) {
  SequenceHandle handle;
  handle = StartSequence(host, StopsItself(&log, &handle));
  Frames(3);
  EXPECT_EQ(log, (Log{"stopped"}));
  EXPECT_FALSE(handle.IsRunning());
}

Sequence StartsAnother(Log* log, Host* host) {
  co_await WaitFrame();
  log->push_back("outer");
  // Runs inner up to its wait before returning, so inner.before lands between the two outer
  // entries. Its wait of 0 s ends in the next frame, not later in this one.
  StartSequence(*host, Steps(log, "inner", 0.0f));
  log->push_back("outer.after-start");
}

TEST_F(SequenceTest, SequenceStartedFromASequenceRunsToItsWaitAndResumesNextFrame) {
  StartSequence(host, StartsAnother(&log, &host));
  Frames(1);
  EXPECT_EQ(log, (Log{"outer", "inner.before", "outer.after-start"}));
  Frames(1);
  EXPECT_EQ(log.back(), "inner.after");
}

TEST_F(SequenceTest, StopAllSequencesStopsOnlyThatHostsSequences) {
  Host& other = engine.scene().CreateObject("other").AddComponent<Host>();
  SequenceHandle mine1 = StartSequence(host, Forever(&log, "a", &live));
  SequenceHandle mine2 = StartSequence(host, Forever(&log, "b", &live));
  SequenceHandle theirs = StartSequence(other, Forever(&log, "c", &live));
  StopAllSequences(host);
  Frames(1);
  EXPECT_FALSE(mine1.IsRunning());
  EXPECT_FALSE(mine2.IsRunning());
  EXPECT_TRUE(theirs.IsRunning());
  EXPECT_EQ(log, (Log{"c"}));
}

TEST_F(SequenceTest, EngineTeardownFreesWaitingSequences) {
  {
    HeadlessDevice otherDevice;
    Engine other(otherDevice);
    Host& otherHost = other.scene().CreateObject("h").AddComponent<Host>();
    // Started on the other engine's own scheduler, so the sequence has to go when that engine
    // does, at the end of the block.
    other.sequences().Start(otherHost, Forever(&log, "x", &live));
    EXPECT_EQ(live, 1);
  }
  EXPECT_EQ(live, 0);
  EXPECT_EQ(Engine::Current(), &engine);
}

}  // namespace
}  // namespace liftload
