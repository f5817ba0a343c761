/*
 * Checks how two toggles in one group switch each other on and off, through direct setter calls
 * and through simulated taps. Both listeners append to one journal, so a test can compare the
 * order of the notifications as well as the final states. A test that compares the journal after a
 * setup step clears it first.
 */
#include "platform/ui/toggle_group.h"

#include <gtest/gtest.h>

#include "platform/ui/toggle.h"
#include "ui_fixture.h"

namespace liftload {
namespace {

// The kilograms / pounds pair of the settings panel: two toggles in one group, each writing
// its changes into a journal.
class ToggleGroupTest : public ::testing::Test {
 protected:
  ToggleGroupTest() {
    panel = &ui.Element("ConfigUI", nullptr, {800, 600});
    group = &panel->AddComponent<ToggleGroup>();
    kg = &MakeToggle("ToggleKG", {-200, 0});
    lb = &MakeToggle("ToggleLB", {200, 0});
  }

  Toggle& MakeToggle(const std::string& name, glm::vec2 position) {
    GameObject& object = ui.Element(name, panel, {300, 120}, position);
    object.AddComponent<Image>();
    Image& check = ui.Panel("Checkmark", &object, {60, 60});
    Toggle& toggle = object.AddComponent<Toggle>();
    toggle.graphic = &check;
    toggle.SetGroup(group);
    // The name is captured by value because the listener runs long after this call's reference
    // parameter has ended.
    toggle.onValueChanged.AddListener(
        [this, name](bool on) { journal.push_back(name + (on ? " on" : " off")); });
    return toggle;
  }

  UIFixture ui;
  GameObject* panel = nullptr;
  ToggleGroup* group = nullptr;
  Toggle* kg = nullptr;
  Toggle* lb = nullptr;
  std::vector<std::string> journal;
};

TEST_F(ToggleGroupTest, SwitchingOneOnTurnsTheOtherOffFirst) {
  kg->SetIsOn(true);
  journal.clear();
  lb->SetIsOn(true);
  EXPECT_FALSE(kg->isOn());
  EXPECT_TRUE(lb->isOn());
  // The order counts: the toggle that gives way reports before the newly chosen one.
  EXPECT_EQ((std::vector<std::string>{"ToggleKG off", "ToggleLB on"}), journal);
  EXPECT_EQ((std::vector<Toggle*>{lb}), group->ActiveToggles());
}

TEST_F(ToggleGroupTest, TapOnTheToggleThatIsOnKeepsItOnUnlessAllOffIsAllowed) {
  kg->SetIsOn(true);
  journal.clear();
  ui.Tap(ui.Centre(kg->gameObject()));
  EXPECT_TRUE(kg->isOn());
  // Being on at the end would also fit an off followed by an on; the empty journal rules that out.
  EXPECT_TRUE(journal.empty());

  group->allowSwitchOff = true;
  ui.Tap(ui.Centre(kg->gameObject()));
  EXPECT_FALSE(kg->isOn());
  EXPECT_EQ((std::vector<std::string>{"ToggleKG off"}), journal);
}

TEST_F(ToggleGroupTest, TapOnTheOtherToggleSwitchesTheChoiceAndTheCheckMarks) {
  kg->SetIsOn(true);
  ui.Tap(ui.Centre(lb->gameObject()));
  EXPECT_TRUE(lb->isOn());
  EXPECT_FALSE(kg->isOn());
  EXPECT_FALSE(kg->graphic->enabled());
  EXPECT_TRUE(lb->graphic->enabled());
}

TEST_F(ToggleGroupTest, ClosedPanelDoesNotEnforceTheGroupWhileTheGameSetsItsToggles) {
  panel->SetActive(false);
  kg->SetIsOn(true);
  kg->SetIsOn(false);
  lb->SetIsOn(true);
  // Switching kg off left neither toggle on, and the journal still expects that off to be
  // reported, although allowSwitchOff was not set here.
  EXPECT_FALSE(kg->isOn());
  EXPECT_TRUE(lb->isOn());
  EXPECT_EQ((std::vector<std::string>{"ToggleKG on", "ToggleKG off", "ToggleLB on"}), journal);
}

TEST_F(ToggleGroupTest, SettingWithoutNotifyTellsNoListener) {
  kg->SetIsOnWithoutNotify(true);
  lb->SetIsOnWithoutNotify(true);
  // The group rule holds without notification too: turning lb on has turned kg off, silently.
  EXPECT_FALSE(kg->isOn());
  EXPECT_TRUE(journal.empty());
}

TEST_F(ToggleGroupTest, DestroyedToggleLeavesTheGroup) {
  kg->SetIsOn(true);
  ui.scene().Destroy(&kg->gameObject());
  // The group is read only after a frame has run, so the test does not require the toggle to leave
  // within the Destroy call itself.
  ui.Frame();
  EXPECT_EQ((std::vector<Toggle*>{lb}), group->toggles());
  EXPECT_FALSE(group->AnyTogglesOn());
}

}  // namespace
}  // namespace liftload
