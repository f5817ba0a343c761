#pragma once

#include <string>
#include <string_view>

namespace liftload {

// Where the game's links point. All in one place so that a release changes only these.
struct BindingSettings {
  // Store short links, host and path only (the share message shows them without a scheme).
  static constexpr std::string_view SHORT_LINK_IOS = "liftload.page.link/ios";
  static constexpr std::string_view SHORT_LINK_ANDROID = "liftload.page.link/android";
  static constexpr std::string_view PACKAGE_ID = "com.zuzazarudev.liftload";
  static constexpr std::string_view DEVELOPER_ID = "Zuzazaru Dev";
  static constexpr std::string_view STORE_HOST = "play.google.com";
  static constexpr std::string_view PATH_DETAILS = "/store/apps/details";
  static constexpr std::string_view PATH_DEVELOPER = "/store/apps/developer";
};

// The share button and the two store buttons of the result panels. On a phone these reach the
// system's share sheet and store app; here they go through SystemServices: share copies the
// message to the clipboard and says so, the store pages open in the browser.
class Binding {
 public:
  Binding() = delete;

  static void share(const std::string& text);
  // This game's store page (to rate it).
  static void showThisApp();
  // The maker's page of apps in the store.
  static void showZuzazarUdev();

  // text, then a line for each store's short link, ending with a line feed.
  static std::string ShareMessage(const std::string& text);
  static std::string ThisAppUrl();
  static std::string DeveloperUrl();
  // Percent-encodes every byte outside the unreserved set A-Z a-z 0-9 - . _ ~ (RFC 3986), so
  // an identifier can never add to or break out of the query.
  static std::string PercentEncode(std::string_view text);
};

}  // namespace liftload
