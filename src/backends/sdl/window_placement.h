#pragma once

#include <optional>
#include <string>
#include <vector>

namespace liftload {

// A rectangle on the desktop in window points (SDL's window coordinates).
struct DesktopRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const DesktopRect& other) const = default;
};

// Where the window was and how big, and whether it was full screen: kept between runs in the
// preferences as one line, "x y width height fullscreen" (the size and place are the window's
// last ones out of full screen).
struct WindowPlacement {
  static constexpr const char* PREF_KEY = "Window";
  static constexpr int MIN_SIZE = 64;  // smaller than this is no window a player could use

  DesktopRect rect;
  bool fullscreen = false;

  bool operator==(const WindowPlacement& other) const = default;

  std::string Encode() const;
  // nullopt for a line that is not five numbers, or a size below MIN_SIZE or above 100000.
  static std::optional<WindowPlacement> Decode(const std::string& text);

  // The placement moved (and shrunk where it must) onto the display it overlaps most, or onto
  // the first display when it overlaps none (the display it was on has gone or shrunk), so that
  // the whole window can be seen. Unchanged with no displays.
  WindowPlacement FitTo(const std::vector<DesktopRect>& displays) const;
};

}  // namespace liftload
