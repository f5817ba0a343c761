// The desktop's small rules: which addresses are opened, and the toast's timing.
#include <gtest/gtest.h>

#include <string>

#include "backends/sdl/sdl_system_services.h"
#include "platform/render/notice_toast.h"

namespace liftload {
namespace {

struct UrlCase {
  const char* url;
  bool openable;
};

class OpenableUrls : public ::testing::TestWithParam<UrlCase> {};

// The scheme is matched with its case, so the upper-case address is refused although its
// lower-case form would pass. An empty string is refused as well.
TEST_P(OpenableUrls, OnlyWebAndMailAddressesWithoutBlanksOrControls) {
  EXPECT_EQ(SdlSystemServices::IsOpenableUrl(GetParam().url), GetParam().openable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenableUrls,
    ::testing::Values(UrlCase{"https://play.google.com/store/apps/details?id=x", true},
                      UrlCase{"http://example.com/", true}, UrlCase{"mailto:a@b.c", true},
                      UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                      UrlCase{"https://a.com/ ; rm -rf ~", false},
                      UrlCase{"https://a.com/\n", false}, UrlCase{"", false},
                      UrlCase{"HTTPS://A.COM", false}));

// Opacity starts at 0 although the toast is already visible. The steps add up to 0.5 s (fully
// shown), 1.85 s (fading out) and 2.05 s (gone).
TEST(NoticeToastTest, ShowsForTwoSecondsFadingInAndOut) {
  NoticeToast toast;
  EXPECT_FALSE(toast.visible());
  toast.Show("Copied");
  EXPECT_TRUE(toast.visible());
  EXPECT_EQ(toast.text(), "Copied");
  EXPECT_EQ(toast.opacity(), 0.0f);
  toast.Advance(0.5f);
  EXPECT_EQ(toast.opacity(), 1.0f);
  toast.Advance(1.35f);
  EXPECT_GT(toast.opacity(), 0.0f);
  EXPECT_LT(toast.opacity(), 1.0f);
  toast.Advance(0.2f);
  EXPECT_FALSE(toast.visible());
  EXPECT_EQ(toast.opacity(), 0.0f);
}

// The two waits make 3.8 s together, so the toast is still visible only if the second Show sets
// the clock back to zero.
TEST(NoticeToastTest, ANewNoticeReplacesTheOldAndStartsOver) {
  NoticeToast toast;
  toast.Show("one");
  toast.Advance(1.9f);
  toast.Show("two");
  toast.Advance(1.9f);
  EXPECT_TRUE(toast.visible());
  EXPECT_EQ(toast.text(), "two");
}

// The toast is shared with the services, so the test can read the notice from its own pointer
// without drawing anything.
TEST(SdlSystemServicesTest, NoticesGoToTheToast) {
  auto toast = std::make_shared<NoticeToast>();
  SdlSystemServices services(toast);
  services.ShowNotice("Link copied");
  EXPECT_TRUE(toast->visible());
  EXPECT_EQ(toast->text(), "Link copied");
}

}  // namespace
}  // namespace liftload
