#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace liftload {

// Writes JSON text, indented two spaces per level, one value per line; an object or array
// begun on one line keeps everything inside it on that line (one UI element per line). The
// caller pairs the Begin / End calls and gives a Key before every value inside an object;
// commas and indentation are the writer's.
class JsonWriter {
 public:
  enum class Layout { Lines, OneLine };

  void BeginObject(Layout layout = Layout::Lines);
  void EndObject();
  void BeginArray(Layout layout = Layout::Lines);
  void EndArray();
  void Key(std::string_view name);

  void String(std::string_view value);  // UTF-8, escaped as JSON needs
  void Number(double value);            // shortest form that reads back; NaN and infinities: null
  void Number(float value);
  void Int(std::int64_t value);
  void Bool(bool value);
  void Null();

  const std::string& str() const { return out_; }

 private:
  void BeforeValue();
  void NewLine();
  void Open(char bracket, Layout layout);
  void Close(char bracket);

  struct Level {
    bool oneLine;
    int count;
  };
  std::string out_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

}  // namespace liftload
