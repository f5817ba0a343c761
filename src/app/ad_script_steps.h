#pragma once

namespace liftload {

class ScriptRunner;

// The automation steps of the ads. A shown ad is closed as a player would close it, by a tap on
// its close button; a rewarded video is watched to its end by waiting it out ("wait 5").
//
//   close-interstitial          tap the close button of the interstitial on the screen
//   close-video                 tap the close button of the playing video (before its end it
//                               pays nothing)
//   expect-interstitial STATE   none, loading, loaded, failed or shown
//   expect-video STATE          none (no ad network), loading, loaded, failed or shown
//   expect-banner STATE         none (no banner), empty (not loaded, or failed) or shown
//
// The state dump gains "ads": the network ("ok", "fail" or "off"), the banner (state, shown,
// height in pixels, screen rectangle; null without one), the interstitial's state, the video's
// state, whether it is loaded and the seconds of its countdown left, and the loads requested of
// each kind.
class AdScriptSteps {
 public:
  // Adds the steps to the runner and the section to its state dump.
  static void Register(ScriptRunner& runner);
};

}  // namespace liftload
