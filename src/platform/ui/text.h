#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text_anchor.h"
#include "platform/ui/text_fitter.h"
#include "platform/ui/text_layout.h"

namespace liftload {

// A text drawn in its rectangle, aligned as asked; "\n" breaks a line. With fit rules it
// wraps within its rectangle and shrinks down to a smallest size so that its lines fit; the
// renderers and the state dump all take the lines from Layout(), so they agree.
// Texts are not raycast targets unless asked: a label over a character or a button must let
// the press through to what it labels.
class Text : public Graphic {
 public:
  Text();

  std::string text;   // UTF-8
  int fontSize = 48;  // canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  TextFitRules fit;  // by default neither wraps nor shrinks

  // The text laid out in its rectangle (canvas units) with the process's text measurer. Made
  // again only when the text, its size, rules, rectangle or the measurer change.
  const TextLayout& Layout() const;
  // The same for a box of another size (a label that sizes its chip to its text).
  TextLayout LayoutIn(glm::vec2 box) const;

 private:
  // What the layout was made for, but the text (kept beside it, so that a look-up copies no
  // string).
  struct CacheKey {
    int fontSize = 0;
    bool bold = false;
    bool wrap = false;
    int minFontSize = 0;
    bool shrinkBeforeWrap = false;
    glm::vec2 box{0.0f};
    std::uint64_t generation = 0;
    friend bool operator==(const CacheKey&, const CacheKey&) = default;
  };
  mutable CacheKey cachedKey_;
  mutable std::string cachedText_;
  mutable TextLayout cached_;
  mutable bool hasCache_ = false;
};

}  // namespace liftload
