/*
 * Builds JSON text in one string as the calls arrive. Keys, values and opening brackets first pass
 * through BeforeValue, which uses the stack of open levels to decide on a comma and a line break.
 * A key sets a flag so that the value after it gets neither.
 */
#include "app/json_writer.h"

#include "platform/json_text.h"

#include <fmt/format.h>

#include <cmath>

namespace liftload {

namespace {

void AppendEscaped(std::string& out, std::string_view text) {
  out += JsonText::Quote(text);
}

template <class F>
std::string FormatNumber(F value) {
  if (!std::isfinite(value)) {
    return "null";
  }
  if (value == 0) {
    return "0";  // also for -0
  }
  return fmt::format("{}", value);
}

}  // namespace

void JsonWriter::NewLine() {
  out_ += '\n';
  out_.append(levels_.size() * 2, ' ');
}

void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) {
    return;
  }
  Level& level = levels_.back();
  if (level.count++ > 0) {
    out_ += level.oneLine ? ", " : ",";
  }
  if (!level.oneLine) {
    NewLine();
  }
}

void JsonWriter::Open(char bracket, Layout layout) {
  // The bracket is a value of the enclosing level, so it is counted there before the new level is
  // pushed.
  BeforeValue();
  bool insideOneLine = !levels_.empty() && levels_.back().oneLine;
  out_ += bracket;
  levels_.push_back({insideOneLine || layout == Layout::OneLine, 0});
}

void JsonWriter::Close(char bracket) {
  Level level = levels_.back();
  levels_.pop_back();
  // The level is already popped, so the bracket is indented like the line that opened it; an empty
  // level closes at once as {} or [].
  if (level.count > 0 && !level.oneLine) {
    NewLine();
  }
  out_ += bracket;
}

void JsonWriter::BeginObject(Layout layout) {
  Open('{', layout);
}

void JsonWriter::EndObject() {
  Close('}');
}

void JsonWriter::BeginArray(Layout layout) {
  Open('[', layout);
}

void JsonWriter::EndArray() {
  Close(']');
}

void JsonWriter::Key(std::string_view name) {
  BeforeValue();
  AppendEscaped(out_, name);
  out_ += ": ";
  afterKey_ = true;
}

void JsonWriter::String(std::string_view value) {
  BeforeValue();
  AppendEscaped(out_, value);
}

void JsonWriter::Number(double value) {
  BeforeValue();
  out_ += FormatNumber(value);
}

// Kept apart from the double version for the short form: 0.1f gives 0.1, but as a double it would
// give 0.10000000149011612.
void JsonWriter::Number(float value) {
  BeforeValue();
  out_ += FormatNumber(value);
}

void JsonWriter::Int(std::int64_t value) {
  BeforeValue();
  out_ += fmt::format("{}", value);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
}

void JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
}

}  // namespace liftload
