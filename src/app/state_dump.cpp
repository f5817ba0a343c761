/*
 * Turns the running game into one JSON object and can store it in a file. ToJson writes the frame,
 * time and sizes itself, has WriteUI add one object per UI element, then calls the added sections
 * in order; WriteFile saves that same text. One JsonWriter is passed through all of these, so
 * whoever gets it after a key must write exactly one value. Rectangles arrive in screen pixels and
 * are divided by the canvas scale on the way out.
 */
#include "app/state_dump.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "app/json_writer.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_query.h"

namespace liftload {

namespace {

// What a text measures as laid out in its rectangle, in canvas units (pixels of a 1080-wide
// screen), so that a script can check that it fits.
void WriteTextLayout(JsonWriter& json, const TextLayout& layout) {
  json.Key("textWidth");
  json.Number(layout.width);
  json.Key("textHeight");
  json.Number(layout.height);
  json.Key("fontSize");
  json.Int(layout.fontSize);
  json.Key("lines");
  json.Int(static_cast<std::int64_t>(layout.lines.size()));
  json.Key("lineTexts");
  json.BeginArray(JsonWriter::Layout::OneLine);
  for (const std::string& line : layout.lines) {
    json.String(line);
  }
  json.EndArray();
}

// The element must have a RectTransform, which is used without a null test; Text and Toggle are
// optional.
void WriteElement(JsonWriter& json, const GameObject& element) {
  json.BeginObject(JsonWriter::Layout::OneLine);
  json.Key("path");
  json.String(element.Path());
  json.Key("visible");
  json.Bool(UIQuery::IsVisible(element));
  json.Key("text");
  const Text* text = element.GetComponent<Text>();
  if (text != nullptr) {
    json.String(text->text);
  } else {
    // Null means there is no Text at all, which a reader can tell from a Text holding an empty
    // string.
    json.Null();
  }
  json.Key("pressable");
  json.Bool(UIQuery::IsPressable(element));
  json.Key("on");
  if (const Toggle* toggle = element.GetComponent<Toggle>()) {
    json.Bool(toggle->isOn());
  } else {
    json.Null();
  }
  json.Key("rect");
  StateDump::WriteRect(json, element.GetComponent<RectTransform>()->ScreenRect());
  // The layout keys appear only on elements with a Text, so a reader must allow for their absence.
  if (text != nullptr) {
    WriteTextLayout(json, text->Layout());
  }
  json.EndObject();
}

void WriteSize(JsonWriter& json, glm::vec2 size) {
  json.BeginObject(JsonWriter::Layout::OneLine);
  json.Key("w");
  json.Number(size.x);
  json.Key("h");
  json.Number(size.y);
  json.EndObject();
}

// Screen pixels per canvas unit of the running game (1 on a 1080-wide screen).
float CanvasScale() {
  const Engine* engine = Engine::Current();
  // With no current engine the scale is 1 and rectangles stay in pixels. On a 540-wide screen it
  // is 0.5, so x = 100 pixels is written as 200.
  return engine != nullptr ? Canvas::ScaleFactorFor(engine->screenSize()) : 1.0f;
}

}  // namespace

// Keeps a reference only: the engine must outlive the dump.
StateDump::StateDump(Engine& engine) : engine_(engine) {}

void StateDump::WriteRect(JsonWriter& json, const Rect& rect) {
  const float scale = CanvasScale();
  json.BeginObject(JsonWriter::Layout::OneLine);
  json.Key("x");
  json.Number(rect.x / scale);
  json.Key("y");
  json.Number(rect.y / scale);
  json.Key("w");
  json.Number(rect.width / scale);
  json.Key("h");
  json.Number(rect.height / scale);
  json.EndObject();
}

glm::vec2 StateDump::ToCanvasUnits(const Engine& engine, glm::vec2 screenPoint) {
  return screenPoint / Canvas::ScaleFactorFor(engine.screenSize());
}

glm::vec2 StateDump::ToScreenPixels(const Engine& engine, glm::vec2 canvasPoint) {
  return canvasPoint * Canvas::ScaleFactorFor(engine.screenSize());
}

// Names are not compared, so adding one twice writes its key twice.
void StateDump::AddSection(std::string name, Section write) {
  sections_.emplace_back(std::move(name), std::move(write));
}

std::string StateDump::ToJson() const {
  JsonWriter json;
  json.BeginObject();
  json.Key("frame");
  json.Int(engine_.frameCount());
  json.Key("time");
  json.Number(engine_.time());
  const glm::vec2 screen = engine_.screenSize();
  json.Key("screen");
  WriteSize(json, screen);
  json.Key("canvas");
  WriteSize(json, ToCanvasUnits(engine_, screen));
  json.Key("ui");
  WriteUI(json);
  for (const auto& [name, write] : sections_) {
    json.Key(name);
    // Sections run anew at each dump, so one that reports changes since the last dump starts over
    // after every ToJson call.
    write(json);
  }
  json.EndObject();
  return json.str() + "\n";
}

void StateDump::WriteUI(JsonWriter& json) const {
  json.BeginArray();
  for (const GameObject* element : UIQuery::Elements(engine_.scene())) {
    WriteElement(json, *element);
  }
  json.EndArray();
}

bool StateDump::WriteFile(const std::string& path, std::string& error) const {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  file << ToJson();
  // Closing flushes what is still buffered, so a late write error shows in the test below.
  file.close();
  if (!file) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace liftload
