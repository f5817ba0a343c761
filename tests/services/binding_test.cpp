/*
 * Checks what sharing and the store links ask of the system, using a recorder in place of the real
 * clipboard, notices and browser. Requests are kept in order, so a test compares the whole list
 * and also notices extra or swapped ones. The language is fixed to English because the notice text
 * is localised.
 */
#include "services/binding.h"

#include <gtest/gtest.h>

#include <memory>

#include "backends/headless/recording_system_services.h"
#include "platform/locale.h"
#include "services/localize.h"

namespace liftload {
namespace {

using Request = RecordingSystemServices::Request;
using Kind = RecordingSystemServices::Kind;

class BindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SystemServices::Set(system_);
    Locale::SetLanguageOverride("en");
    Localize::Reset();
  }
  void TearDown() override {
    SystemServices::Set(nullptr);
    Locale::SetLanguageOverride("");
    Localize::Reset();
  }

  std::shared_ptr<RecordingSystemServices> system_ = std::make_shared<RecordingSystemServices>();
};

// Empty text gets no special treatment: the line feed that separates text and links stays in
// front.
TEST_F(BindingTest, EmptyShareStartsWithTheLineFeed) {
  EXPECT_EQ(Binding::ShareMessage(""),
            "\n[iPhone/iPad]:liftload.page.link/ios\n[Android]:liftload.page.link/android\n");
}

TEST_F(BindingTest, ShareCopiesTheMessageAndSaysSo) {
  Binding::share("Lift Load!");
  const std::string message =
      "Lift Load!\n[iPhone/iPad]:liftload.page.link/ios\n[Android]:liftload.page.link/android\n";
  // The copy must come before the notice that announces it.
  EXPECT_EQ(system_->requests(),
            (std::vector<Request>{{Kind::CLIPBOARD, message},
                                  {Kind::NOTICE, *Localize::GetString("SHARE_COPIED")}}));
  EXPECT_EQ(system_->clipboard(), message);
}

// The package id needs no encoding, while the blank in the developer name must become %20.
TEST_F(BindingTest, StorePagesOpenWithEncodedIds) {
  Binding::showThisApp();
  Binding::showZuzazarUdev();
  EXPECT_EQ(
      system_->requests(),
      (std::vector<Request>{
          {Kind::OPEN_URL,
           "https://play.google.com/store/apps/details?id=com.zuzazarudev.liftload"},
          {Kind::OPEN_URL, "https://play.google.com/store/apps/developer?id=Zuzazaru%20Dev"}}));
}

TEST(BindingPercentEncode, KeepsOnlyUnreservedCharacters) {
  // Encoding works on UTF-8 bytes with upper-case hex digits: "é" is the two bytes C3 A9 and gives
  // two groups. The percent sign is encoded as well, so encoding twice changes the text again:
  // "100%" becomes "100%25", then "100%2525".
  const std::pair<std::string, std::string> cases[] = {
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b", "a%20b"},
      {"x&y=z#f?g/h", "x%26y%3Dz%23f%3Fg%2Fh"},
      {"100%", "100%25"},
      {"+;'\"", "%2B%3B%27%22"},
      {"é", "%C3%A9"},
      {"", ""},
  };
  for (const auto& [text, encoded] : cases) {
    EXPECT_EQ(Binding::PercentEncode(text), encoded) << text;
  }
}

}  // namespace
}  // namespace liftload
