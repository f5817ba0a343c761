#pragma once

#include <functional>
#include <glm/glm.hpp>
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
//     "canvas": {"w": 1080, "h": 1920},    canvas units: 1080 wide, taller on a taller screen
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
// in canvas units, origin top-left, y down (the coordinates tap-at takes); tapping its centre
// presses the element. Canvas units are the pixels of a 1080-wide screen of the same shape,
// so that a dump and a script read the same on every screen size of one shape.
class StateDump {
 public:
  // Writes the value of one more top-level field.
  using Section = std::function<void(JsonWriter&)>;

  explicit StateDump(Engine& engine);

  void AddSection(std::string name, Section write);
  // A screen rectangle (pixels) as the dump writes it everywhere, in canvas units:
  // {"x", "y", "w", "h"} on one line.
  static void WriteRect(JsonWriter& json, const Rect& rect);
  // Screen pixels to the canvas units of scripts and dumps (origin top-left, y down), and back.
  static glm::vec2 ToCanvasUnits(const Engine& engine, glm::vec2 screenPoint);
  static glm::vec2 ToScreenPixels(const Engine& engine, glm::vec2 canvasPoint);
  std::string ToJson() const;
  // False with the reason when the file cannot be written.
  bool WriteFile(const std::string& path, std::string& error) const;

 private:
  void WriteUI(JsonWriter& json) const;

  Engine& engine_;
  std::vector<std::pair<std::string, Section>> sections_;
};

}  // namespace liftload
