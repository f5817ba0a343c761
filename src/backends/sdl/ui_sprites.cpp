/*
 * Turns a sprite's free-form name into the shape drawn for it. ShapeFor reduces the name to a bare
 * lower-case key, then searches a constant table for a row that equals the whole key. No state is
 * kept between calls.
 */
#include "backends/sdl/ui_sprites.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace liftload {

namespace {

std::string Normalise(std::string_view sprite) {
  std::string name;
  for (char c : sprite) {
    if (c != '_' && c != '-' && c != ' ') {
      // std::tolower is undefined for negative values other than EOF, so a char must pass through
      // unsigned char first.
      name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
  }
  // Tested after separators and case are gone: "ICON-Sound_On" is "iconsoundon" here and leaves as
  // "soundon".
  if (name.rfind("icon", 0) == 0) {
    name.erase(0, 4);
  }
  return name;
}

// Keys are compared with Normalise's result, so one with a capital or a separator could never
// match.
constexpr std::array<std::pair<std::string_view, UiShape>, 26> NAMES{{
    {"coin", UiShape::Coin},
    {"coins", UiShape::Coin},
    {"pause", UiShape::Pause},
    {"hint", UiShape::Bulb},
    {"bulb", UiShape::Bulb},
    {"lightbulb", UiShape::Bulb},
    {"speaker", UiShape::Speaker},
    {"sound", UiShape::Speaker},
    {"soundon", UiShape::Speaker},
    {"speakeron", UiShape::Speaker},
    {"speakeroff", UiShape::SpeakerOff},
    {"soundoff", UiShape::SpeakerOff},
    {"mute", UiShape::SpeakerOff},
    {"lock", UiShape::Lock},
    {"locked", UiShape::Lock},
    {"star", UiShape::Star},
    {"arrowleft", UiShape::ArrowLeft},
    {"left", UiShape::ArrowLeft},
    {"arrowright", UiShape::ArrowRight},
    {"right", UiShape::ArrowRight},
    {"check", UiShape::Check},
    {"close", UiShape::Close},
    {"cross", UiShape::Close},
    {"circle", UiShape::Circle},
    {"dot", UiShape::Circle},
    {"play", UiShape::Play},
}};

}  // namespace

UiShape UiSprites::ShapeFor(std::string_view sprite) {
  std::string name = Normalise(sprite);
  for (const auto& [known, shape] : NAMES) {
    if (name == known) {
      return shape;
    }
  }
  return UiShape::RoundedRect;
}

}  // namespace liftload
