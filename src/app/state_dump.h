#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/json_writer.h"
#include "platform/ui/rect.h"

namespace liftload {

class Engine;

// The state of the running game as JSON, for scripts and for people reading a failed run:
//
//   {
//     "frame": 120,                        frames run so far
//     "time": 2,                           seconds of game time
//     "screen": {"w": 1080, "h": 1920},    pixels
//     "ui": [                              every UI element, in draw order, one per line
//       {"path": "Canvas/TitleUI/ButtonStart", "visible": true, "text": null,
//        "pressable": true, "on": null, "rect": {"x": 340, "y": 1400, "w": 400, "h": 120}},
//       ...
//     ],
//     ...                                  fields added with AddSection, in the order added
//   }
//
// "visible": active in the hierarchy and, for graphics, enabled with alpha above 0. "text":
// the element's Text, else null. "pressable": a button or toggle that is pressable and visible;
// false for everything else. "on": a toggle's value, else null. "rect": the screen rectangle
// in pixels, origin top-left, y down (the coordinates tap-at takes); tapping its centre
// presses the element.
class StateDump {
 public:
  // Writes the value of one more top-level field.
  using Section = std::function<void(JsonWriter&)>;

  explicit StateDump(Engine& engine);

  void AddSection(std::string name, Section write);
  // A screen rectangle as the dump writes it everywhere: {"x", "y", "w", "h"} on one line.
  static void WriteRect(JsonWriter& json, const Rect& rect);
  std::string ToJson() const;
  // False with the reason when the file cannot be written.
  bool WriteFile(const std::string& path, std::string& error) const;

 private:
  void WriteUI(JsonWriter& json) const;

  Engine& engine_;
  std::vector<std::pair<std::string, Section>> sections_;
};

}  // namespace liftload
