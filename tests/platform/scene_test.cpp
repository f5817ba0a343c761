/*
 * Checks the life of objects and components in a Scene: when hooks run, what counts as active,
 * what lookups find and how transforms combine. Recorder components append hook names to a
 * journal, which a test compares with the exact order it expects. No engine runs here, so RunFrame
 * calls the scene's four phases itself. Awake and OnDestroy come outside those phases, from calls
 * such as AddComponent, SetActive and Destroy.
 */
#include "platform/scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ref.h"

namespace liftload {
namespace {

// Writes every hook it receives into a shared journal, so the order can be checked.
class Recorder : public Component {
 public:
  // The journal is held by reference, so recorders given the same vector show the order between
  // components.
  Recorder(std::vector<std::string>& journal, std::string name)
      : journal_(journal), name_(std::move(name)) {}
  void Awake() override { journal_.push_back(name_ + ".Awake"); }
  void Start() override { journal_.push_back(name_ + ".Start"); }
  void Update() override { journal_.push_back(name_ + ".Update"); }
  void LateUpdate() override { journal_.push_back(name_ + ".LateUpdate"); }
  void OnDestroy() override { journal_.push_back(name_ + ".OnDestroy"); }

 private:
  std::vector<std::string>& journal_;
  std::string name_;
};

void RunFrame(Scene& scene) {
  // Starts come before updates, so a component has its Start behind it at its first Update.
  // Destroyed things are flushed last, after the frame's hooks have run.
  scene.RunStarts();
  scene.RunUpdates();
  scene.RunLateUpdates();
  scene.FlushDestroyed();
}

TEST(Scene, HooksRunInFrameOrder) {
  Scene scene;
  std::vector<std::string> journal;
  scene.CreateObject("a").AddComponent<Recorder>(journal, "a");
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake"}));
  RunFrame(scene);
  RunFrame(scene);
  // The second frame adds only Update and LateUpdate, since Start runs once.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.Start", "a.Update", "a.LateUpdate",
                                               "a.Update", "a.LateUpdate"}));
}

TEST(Scene, BuildHoldsAwakeUntilFieldsAreSet) {
  Scene scene;
  std::vector<std::string> journal;
  scene.BeginBuild();
  scene.CreateObject("a").AddComponent<Recorder>(journal, "a");
  scene.CreateObject("b").AddComponent<Recorder>(journal, "b");
  EXPECT_TRUE(journal.empty());
  // Runs the Awakes held back since BeginBuild, in the order the components were added.
  scene.EndBuild();
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "b.Awake"}));
}

TEST(Scene, InactiveObjectWakesAndStartsOnlyWhenShown) {
  Scene scene;
  std::vector<std::string> journal;
  GameObject& panel = scene.CreateObject("panel");
  panel.SetActive(false);
  scene.CreateObject("button", &panel).AddComponent<Recorder>(journal, "button");
  RunFrame(scene);
  EXPECT_TRUE(journal.empty());
  // Showing the parent runs Awake on the child's component within this call, while Start waits for
  // the next RunStarts.
  panel.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"button.Awake"}));
  RunFrame(scene);
  EXPECT_EQ(journal.at(1), "button.Start");
}

TEST(Scene, DestroyedObjectReadsAsNoneAtOnceWithItsChildren) {
  Scene scene;
  std::vector<std::string> journal;
  GameObject& parent = scene.CreateObject("parent");
  GameObject& child = scene.CreateObject("child", &parent);
  Recorder& recorder = child.AddComponent<Recorder>(journal, "child");
  Ref<GameObject> parentRef(parent);
  Ref<GameObject> childRef(child);
  Ref<Recorder> recorderRef(recorder);
  // Takes the whole subtree: references to the child and its component turn false, and OnDestroy
  // has run, before this returns. The frame run later checks that a reference stays false after
  // the flush as well.
  scene.Destroy(&parent);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_EQ(journal.back(), "child.OnDestroy");
  EXPECT_EQ(scene.Find("parent"), nullptr);
  RunFrame(scene);
  EXPECT_FALSE(childRef);
}

TEST(Scene, FindsByPathAndTag) {
  Scene scene;
  GameObject& canvas = scene.CreateObject("Canvas");
  GameObject& coin = scene.CreateObject("Coin", &canvas);
  GameObject& text = scene.CreateObject("Text", &coin);
  text.tag = "CoinText";
  // A path given to an object starts at its children, while one given to the scene starts with the
  // name of a root.
  EXPECT_EQ(canvas.Find("Coin/Text"), &text);
  EXPECT_EQ(scene.Find("Canvas/Coin/Text"), &text);
  EXPECT_EQ(canvas.Find("Coin/Missing"), nullptr);
  EXPECT_EQ(scene.FindWithTag("CoinText"), &text);
  EXPECT_EQ(text.Path(), "Canvas/Coin/Text");
  // Hiding the parent leaves the text's own flag set, but FindWithTag goes by the whole hierarchy
  // and no longer finds it.
  coin.SetActive(false);
  EXPECT_EQ(scene.FindWithTag("CoinText"), nullptr);
  EXPECT_FALSE(text.activeInHierarchy());
  EXPECT_TRUE(text.activeSelf());
}

TEST(Scene, WorldPositionFollowsParentAndCanStayOnReparent) {
  Scene scene;
  GameObject& parent = scene.CreateObject("parent");
  parent.transform().localPosition = {1, 2, 3};
  // Turning 90 degrees about y carries the child's local (0, 0, 1) to (1, 0, 0); added to the
  // parent's (1, 2, 3) this gives (2, 2, 3).
  parent.transform().SetEulerAngles({0, 90, 0});
  GameObject& child = scene.CreateObject("child", &parent);
  child.transform().localPosition = {0, 0, 1};
  glm::vec3 world = child.transform().position();
  EXPECT_NEAR(world.x, 2.0f, 1e-5f);
  EXPECT_NEAR(world.z, 3.0f, 1e-5f);
  // The true keeps the world position, so the local one has to be worked out anew; left as it was,
  // it would put the child at (0, 0, 1).
  child.SetParent(nullptr, true);
  EXPECT_NEAR(child.transform().position().x, 2.0f, 1e-5f);
  EXPECT_NEAR(child.transform().position().z, 3.0f, 1e-5f);
}

TEST(Scene, ActiveInHierarchyFollowsFlagsParentsAndDestruction) {
  Scene scene;
  GameObject& root = scene.CreateObject("root");
  GameObject& middle = scene.CreateObject("middle", &root);
  GameObject& leaf = scene.CreateObject("leaf", &middle);
  GameObject& other = scene.CreateObject("other");
  struct Step {
    const char* what;
    std::function<void()> change;
    bool leafActive;
  };
  // Each step builds on the state left by the one before, so their order matters. The leaf is
  // active only while its own flag and those of its ancestors are set: showing root in the third
  // step is not enough, as leaf itself is still hidden.
  const Step steps[] = {
      {"root hidden", [&] { root.SetActive(false); }, false},
      {"leaf hidden under a hidden root", [&] { leaf.SetActive(false); }, false},
      {"root shown, leaf still hidden", [&] { root.SetActive(true); }, false},
      {"leaf shown", [&] { leaf.SetActive(true); }, true},
      {"middle moved under a hidden object",
       [&] {
         other.SetActive(false);
         middle.SetParent(&other);
       },
       false},
      {"middle made a root", [&] { middle.SetParent(nullptr); }, true},
      {"a new child of a hidden object",
       [&] {
         middle.SetActive(false);
         EXPECT_FALSE(scene.CreateObject("late", &middle).activeInHierarchy());
         middle.SetActive(true);
       },
       true},
      {"middle destroyed", [&] { scene.Destroy(&middle); }, false},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(leaf.activeInHierarchy(), step.leafActive) << step.what;
  }
  // middle was detached from root before it was destroyed, so root is not touched.
  EXPECT_TRUE(root.activeInHierarchy());
}

// Components of a family, to find them by their base type.
class Shape : public Component {};
class Square : public Shape {};
class Circle : public Shape {};

TEST(Scene, FindsComponentsByTypeInTheOrderAddedAcrossDerivedTypes) {
  Scene scene;
  Square& first = scene.CreateObject("a").AddComponent<Square>();
  Circle& second = scene.CreateObject("b").AddComponent<Circle>();
  GameObject& hidden = scene.CreateObject("c");
  Square& third = hidden.AddComponent<Square>();
  hidden.SetActive(false);
  // Without the true argument, components on inactive objects are left out, so third is missing
  // here.
  EXPECT_EQ(scene.FindObjectsOfType<Shape>(), (std::vector<Shape*>{&first, &second}));
  EXPECT_EQ(scene.FindObjectsOfType<Shape>(true), (std::vector<Shape*>{&first, &second, &third}));
  EXPECT_EQ(scene.FindObjectsOfType<Square>(true), (std::vector<Square*>{&first, &third}));
  EXPECT_EQ(scene.FindObjectOfType<Circle>(), &second);
  scene.Destroy(&second.gameObject());
  RunFrame(scene);
  EXPECT_EQ(scene.FindObjectOfType<Circle>(), nullptr);
  // A type that was gone comes back.
  Circle& again = scene.CreateObject("d").AddComponent<Circle>();
  EXPECT_EQ(scene.FindObjectsOfType<Shape>(), (std::vector<Shape*>{&first, &again}));
}

TEST(Scene, AComponentStartsAndUpdatesOnceEnabledInTheOrderAdded) {
  Scene scene;
  std::vector<std::string> journal;
  Recorder& early = scene.CreateObject("early").AddComponent<Recorder>(journal, "early");
  early.SetEnabled(false);
  scene.CreateObject("late").AddComponent<Recorder>(journal, "late");
  RunFrame(scene);
  journal.clear();
  early.SetEnabled(true);
  RunFrame(scene);
  // late is not started a second time. early goes first because it was added first, although it
  // was enabled later.
  EXPECT_EQ(journal, (std::vector<std::string>{"early.Start", "early.Update", "late.Update",
                                               "early.LateUpdate", "late.LateUpdate"}));
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
  Scene scene;
  GameObject& o = scene.CreateObject("o");
  o.transform().localPosition = {1, 0, 1};
  // From (1, 0, 1) to (4, 0, 5) is (3, 0, 4), of length 5, so forward becomes (0.6, 0, 0.8).
  o.transform().LookAt({4, 0, 5});
  glm::vec3 f = o.transform().forward();
  EXPECT_NEAR(f.x, 0.6f, 1e-5f);
  EXPECT_NEAR(f.z, 0.8f, 1e-5f);
}

}  // namespace
}  // namespace liftload
