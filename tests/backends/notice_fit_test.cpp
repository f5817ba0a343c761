// Every notice the game shows fits the game's screen: wrapped and shrunk inside it, in English
// and Japanese, at a small desktop window, the full reference screen and a tall phone, measured
// with the fonts the window draws with.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "backends/sdl/ttf_text_measurer.h"
#include "platform/render/frame.h"
#include "platform/render/frame_builder.h"
#include "platform/render/notice_toast.h"
#include "platform/scene.h"
#include "platform/ui/text_measurer.h"

namespace liftload {
namespace {

// The texts of the notices (the clipboard's, the saves' and the record's) in a language file.
std::vector<std::string> NoticeTexts(const std::string& language) {
  std::ifstream file(std::string(LIFTLOAD_SOURCE_ASSETS) + "/" + language);
  std::vector<std::string> texts;
  std::string line;
  while (std::getline(file, line)) {
    const std::size_t equals = line.find(" = ");
    if (equals == std::string::npos) {
      continue;
    }
    const std::string key = line.substr(0, equals);
    if (key == "SHARE_COPIED" || key.starts_with("SAVE_") || key.starts_with("RECORD_")) {
      texts.push_back(line.substr(equals + 3));
    }
  }
  return texts;
}

struct Screen {
  const char* name;
  glm::ivec2 size;
};

class NoticeFitTest : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    std::string whyNot;
    measurer_ = TtfTextMeasurer::Open(whyNot);
    ASSERT_TRUE(measurer_) << whyNot;
    TextMeasurer::Set(measurer_);
  }
  void TearDown() override { TextMeasurer::Set(nullptr); }

  // The frame's quads for the notice, shown long enough to be opaque.
  std::vector<UiQuad> NoticeQuads(const std::string& text) {
    NoticeToast notice;
    notice.Show(text);
    notice.Advance(0.5f);
    Frame frame;
    builder_.Build(scene_, GetParam().size, frame, &notice);
    return {frame.ui.begin(), frame.ui.begin() + frame.ui.size()};
  }

  std::shared_ptr<TtfTextMeasurer> measurer_;
  Scene scene_;
  FrameBuilder builder_;
};

bool Inside(const Rect& inner, const Rect& outer) {
  constexpr float SLACK = 0.5f;
  return inner.x >= outer.x - SLACK && inner.y >= outer.y - SLACK &&
         inner.x + inner.width <= outer.x + outer.width + SLACK &&
         inner.y + inner.height <= outer.y + outer.height + SLACK;
}

std::string Describe(const Rect& r) {
  return fmt::format("({:.0f},{:.0f} {:.0f}x{:.0f})", r.x, r.y, r.width, r.height);
}

TEST_P(NoticeFitTest, EveryNoticeIsWrappedAndShrunkInsideTheScreen) {
  const glm::vec2 size(GetParam().size);
  const Rect screen{0.0f, 0.0f, size.x, size.y};
  for (const char* language : {"en", "ja"}) {
    std::vector<std::string> texts = NoticeTexts(language);
    ASSERT_GE(texts.size(), 5u) << language;
    for (const std::string& text : texts) {
      SCOPED_TRACE(fmt::format("{} {}: {}", GetParam().name, language, text));
      std::vector<UiQuad> quads = NoticeQuads(text);
      ASSERT_EQ(quads.size(), 2u);
      const UiQuad& pill = quads[0];
      const UiQuad& words = quads[1];
      EXPECT_EQ(pill.shape, UiQuad::Shape::RoundedRect);
      ASSERT_EQ(words.shape, UiQuad::Shape::Text);
      EXPECT_TRUE(Inside(pill.rect, screen)) << Describe(pill.rect);
      EXPECT_TRUE(Inside(words.rect, pill.rect)) << Describe(words.rect);
      // Each line as the window rasterises it, at the size it is drawn at.
      std::istringstream lines(words.run.text);
      std::string line;
      int count = 0;
      while (std::getline(lines, line)) {
        ++count;
        float width = measurer_->LineWidth(line, words.run.pixelSize, words.run.bold);
        EXPECT_LE(width, pill.rect.width) << line;
        EXPECT_LE(width, size.x) << line;
      }
      EXPECT_GE(count, 1);
      EXPECT_GT(words.run.pixelSize, 0);
    }
  }
}

// The notice of the damaged record that is set aside, the longest the game shows.
TEST_P(NoticeFitTest, ALongNoticeWrapsToSeveralLines) {
  std::vector<UiQuad> quads = NoticeQuads(
      "Your saved progress could not be read. A copy was kept as UserData.dat.damaged-1.");
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_NE(quads[1].run.text.find('\n'), std::string::npos) << quads[1].run.text;
  EXPECT_TRUE(Inside(quads[0].rect, {0.0f, 0.0f, static_cast<float>(GetParam().size.x),
                                     static_cast<float>(GetParam().size.y)}));
}

TEST_P(NoticeFitTest, NoNoticeNoQuads) {
  NoticeToast notice;
  Frame frame;
  builder_.Build(scene_, GetParam().size, frame, &notice);
  EXPECT_EQ(frame.ui.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Screens, NoticeFitTest,
                         ::testing::Values(Screen{"desktop", {540, 960}},
                                           Screen{"reference", {1080, 1920}},
                                           Screen{"phone", {390, 844}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace liftload
