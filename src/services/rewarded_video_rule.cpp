/*
 * Decides from the record's last payment time whether another rewarded video is due, and pays for
 * a watched one.
 */
#include "services/rewarded_video_rule.h"

#include "data/user_data.h"
#include "platform/clock.h"
#include "platform/date_time.h"
#include "platform/system_services.h"
#include "services/analytics_manager.h"
#include "services/localize.h"

namespace liftload {

bool RewardedVideoRule::IsSpacedOut(const UserData* record) {
  if (record == nullptr) {
    return false;
  }
  // Exactly 3.0 hours is enough.
  return DateTime::HoursBetween(record->timeLastWatchMovie, Clock::Now()) >= SPACING_HOURS;
}

// Doesn't check the spacing itself; that is left to IsSpacedOut.
void RewardedVideoRule::Pay(UserData& record) {
  record.timeLastWatchMovie = Clock::Now();
  record.AddCoins(REWARD);  // saves the record, the new time with it
  AnalyticsManager::MovieReward();
  SystemServices::Get().ShowNotice(Localize::CoinsText("AD_REWARD_READY", REWARD));
}

}  // namespace liftload
