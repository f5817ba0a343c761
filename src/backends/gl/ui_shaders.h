#pragma once

namespace liftload {

// GLSL bodies of the UI shaders (no #version line; ES 3.00 compatible). Every quad carries its
// shape (UiShape) and goes through one vertex stream; rectangles and shadows share the basic
// program and text has one. Where a rectangle or shadow
// is certainly fully covered, the flat program fills it with its colour alone.
struct UiShaders {
  static const char* const VERTEX;
  static const char* const BASIC_FRAGMENT;
  static const char* const FLAT_VERTEX;
  static const char* const FLAT_FRAGMENT;
  static const char* const TEXT_FRAGMENT;
  static const char* const FILTERED_TEXT_FRAGMENT;
};

}  // namespace liftload
