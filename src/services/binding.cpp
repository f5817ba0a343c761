/*
 * Builds the game's share message and store links and hands them to SystemServices. The three
 * lowercase entry points act on the system, while the functions returning strings only compose
 * text from BindingSettings. Both store pages go through StoreUrl, which encodes the identifier.
 */
#include "services/binding.h"

#include <fmt/format.h>

#include "platform/system_services.h"
#include "services/localize.h"

namespace liftload {

namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// The path goes in as it stands, so its slashes survive; only the id is encoded.
std::string StoreUrl(std::string_view path, std::string_view id) {
  return fmt::format("https://{}{}?id={}", BindingSettings::STORE_HOST, path,
                     Binding::PercentEncode(id));
}

}  // namespace

void Binding::share(const std::string& text) {
  SystemServices& system = SystemServices::Get();
  const std::string message = ShareMessage(text);
  // The clipboard and notice are the fallback for when Share returns false.
  if (system.Share(message)) {
    return;
  }
  system.SetClipboardText(message);
  system.ShowNotice(Localize::GetString("SHARE_COPIED").value_or(""));
}

void Binding::showThisApp() {
  SystemServices::Get().OpenUrl(ThisAppUrl());
}

void Binding::showZuzazarUdev() {
  SystemServices::Get().OpenUrl(DeveloperUrl());
}

std::string Binding::ShareMessage(const std::string& text) {
  return fmt::format("{}\n[iPhone/iPad]:{}\n[Android]:{}\n", text, BindingSettings::SHORT_LINK_IOS,
                     BindingSettings::SHORT_LINK_ANDROID);
}

std::string Binding::ThisAppUrl() {
  return StoreUrl(BindingSettings::PATH_DETAILS, BindingSettings::PACKAGE_ID);
}

std::string Binding::DeveloperUrl() {
  return StoreUrl(BindingSettings::PATH_DEVELOPER, BindingSettings::DEVELOPER_ID);
}

std::string Binding::PercentEncode(std::string_view text) {
  std::string encoded;
  for (const char c : text) {
    // Where char is signed, a byte such as 0xE3 would be negative and print as FFFFFFE3 instead of
    // E3.
    const auto byte = static_cast<unsigned char>(c);
    if (IsUnreserved(byte)) {
      encoded.push_back(c);
    } else {
      // Two digits with a leading zero: a space becomes %20, a line feed %0A.
      encoded += fmt::format("%{:02X}", static_cast<unsigned>(byte));
    }
  }
  return encoded;
}

}  // namespace liftload
