/*
 * Turns each player action into one named event for AnalyticsClient. The event methods go through
 * Send, directly or by way of SendStage and SendScreen, which build the one parameter those events
 * carry. The on/off flag is a single cached value, filled from the preferences at the first read
 * or by SetEnableAnalytics.
 */
#include "services/analytics_manager.h"

#include <optional>

#include "platform/analytics_client.h"
#include "platform/prefs.h"

namespace liftload {

namespace {

constexpr const char* PREF_ENABLE = "isEnableAnalytics";

// The optional separates "not read yet" (empty) from a flag that was read as false.
std::optional<bool>& Enabled() {
  static std::optional<bool> isEnabled;
  return isEnabled;
}

// Every event reads the flag first, so that it is taken from the preferences on the first use
// of the class, whatever that use is. No event consults it.
void Send(const std::string& eventName) {
  AnalyticsManager::IsEnabled();
  AnalyticsClient::LogEvent(eventName);
}

void Send(const std::string& eventName, const AnalyticsClient::Parameters& parameters) {
  AnalyticsManager::IsEnabled();
  AnalyticsClient::LogEvent(eventName, parameters);
}

void SendStage(const std::string& eventName, int stage) {
  // The value repeats the key's name: stage 27 is sent as "stage" = "stage20".
  Send(eventName, {{"stage", AnalyticsManager::ToString("stage", stage)}});
}

void SendScreen(const std::string& eventName, const std::string& screenName) {
  Send(eventName, {{"screen_name", screenName}});
}

}  // namespace

void AnalyticsManager::Help() {
  Send("LookHelp");
}

void AnalyticsManager::Info() {
  Send("LookInfo");
}

void AnalyticsManager::StageStart(int stage) {
  SendStage("StageStart", stage);
}

void AnalyticsManager::StageClear(int stage) {
  SendStage("StageClear", stage);
}

void AnalyticsManager::Pause() {
  Send("Pause");
}

void AnalyticsManager::LookAnswer(int stage) {
  SendStage("LookAnswer", stage);
}

void AnalyticsManager::UseHint(int stage) {
  SendStage("UseHint", stage);
}

void AnalyticsManager::GiveUp(int stage) {
  SendStage("GiveUp", stage);
}

void AnalyticsManager::NextStage(int stage) {
  SendStage("NextStage", stage);
}

void AnalyticsManager::Retry(int stage) {
  SendStage("Retry", stage);
}

void AnalyticsManager::UnlockNewCharacter(int unlockCharacters) {
  Send("UnlockCharacter", {{"unlock_characters", static_cast<int64_t>(unlockCharacters)}});
}

void AnalyticsManager::MovieReward() {
  Send("MovieReward");
}

void AnalyticsManager::Config(bool isPound) {
  Send("Config", {{"unit", std::string(isPound ? "lbs" : "kg")}});
}

void AnalyticsManager::SoundSetting(bool isMuteMusic, bool isMuteEffect) {
  Send("SoundSetting", {{"mute_music", isMuteMusic}, {"mute_effect", isMuteEffect}});
}

void AnalyticsManager::Review(const std::string& screenName) {
  SendScreen("Review", screenName);
}

void AnalyticsManager::Share(const std::string& screenName) {
  SendScreen("Share", screenName);
}

void AnalyticsManager::Apps(const std::string& screenName) {
  SendScreen("Apps", screenName);
}

void AnalyticsManager::SetEnableAnalytics(bool _isEnabled) {
  // Cache and preference change together, so IsEnabled gives the new value at once.
  Enabled() = _isEnabled;
  Prefs::SetInt(PREF_ENABLE, _isEnabled ? 1 : 0);
}

bool AnalyticsManager::IsEnabled() {
  if (!Enabled()) {
    // A missing preference counts as off. The result is cached, so a later direct write to the
    // preference goes unseen until Reset.
    Enabled() = Prefs::GetInt(PREF_ENABLE, 0) != 0;
  }
  return *Enabled();
}

std::string AnalyticsManager::ToString(const std::string& name, int n) {
  // Integer division drops the last digit: 11 and 19 give 10, 27 gives 20, 134 gives 130.
  const int bucket = n <= 10 ? n : (n / 10) * 10;
  return name + std::to_string(bucket);
}

void AnalyticsManager::Reset() {
  Enabled().reset();
}

}  // namespace liftload
