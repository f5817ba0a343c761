#pragma once

#include <string>

namespace liftload {

// The one place that reports player actions to analytics: one operation per action, each with
// its fixed event name and parameters. Stages are reported one by one up to 10 and by tens
// after that ("stage7", "stage10" for 10 to 19, "stage20" ...).
class AnalyticsManager {
 public:
  AnalyticsManager() = delete;

  static void Help();
  static void Info();
  static void StageStart(int stage);
  static void StageClear(int stage);
  static void Pause();
  static void LookAnswer(int stage);
  static void UseHint(int stage);
  static void GiveUp(int stage);
  static void NextStage(int stage);
  static void Retry(int stage);
  static void UnlockNewCharacter(int unlockCharacters);
  static void MovieReward();
  static void Config(bool isPound);
  static void SoundSetting(bool isMuteMusic, bool isMuteEffect);
  static void Review(const std::string& screenName);
  static void Share(const std::string& screenName);
  static void Apps(const std::string& screenName);

  // Stored as "isEnableAnalytics". The events above are sent whatever it says.
  static void SetEnableAnalytics(bool _isEnabled);
  static bool IsEnabled();

  // name followed by n for n up to 10, by n rounded down to tens above.
  static std::string ToString(const std::string& name, int n);

  // Forgets the flag, so that the next use reads the preference again (tests).
  static void Reset();
};

}  // namespace liftload
