/*
 * Looks up the game's texts in a table parsed from the resource of the device's language. Language
 * and table sit in one shared state, filled on first use and emptied by Reset. GetString triggers
 * initTable, which asks for the language, picks the resource and passes its text to ParseTable;
 * the other text functions build on GetString.
 */
#include "services/localize.h"

#include "platform/placeholder.h"

#include <memory>

#include "platform/locale.h"
#include "platform/resources.h"

namespace liftload {

namespace {

// Unset members mean "not read yet". An empty table is not the same as a null one: it counts as
// loaded.
struct LocalizeState {
  std::optional<std::string> language;
  std::unique_ptr<std::unordered_map<std::string, std::string>> textTable;
};

LocalizeState& State() {
  static LocalizeState state;
  return state;
}

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Start of the UTF-8 character that ends just before `end`.
std::size_t StartOfCharacterBefore(std::string_view text, std::size_t end) {
  // Needs end > 0, or the subtraction wraps; AddLine turns away a line starting with "=" before
  // calling.
  std::size_t start = end - 1;
  while (start > 0 && IsContinuationByte(text[start])) {
    --start;
  }
  return start;
}

// End of the UTF-8 character that begins at `start`.
std::size_t EndOfCharacterAt(std::string_view text, std::size_t start) {
  std::size_t end = start + 1;
  while (end < text.size() && IsContinuationByte(text[end])) {
    ++end;
  }
  return end;
}

std::string ReplaceLineBreakMarks(std::string_view text) {
  const std::string_view mark = Localize::LINE_BREAK_MARK;
  std::string result;
  result.reserve(text.size());
  std::size_t from = 0;
  // Each search resumes behind the last mark, so "a/n/nb" gives two line breaks.
  for (std::size_t at = text.find(mark); at != std::string_view::npos; at = text.find(mark, from)) {
    result.append(text.substr(from, at - from));
    result.push_back('\n');
    from = at + mark.size();
  }
  result.append(text.substr(from));
  return result;
}

void AddLine(std::string_view line, std::unordered_map<std::string, std::string>& table) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos || equals == 0) {
    return;
  }
  // The character on each side of "=" is the blank of "KEY = text"; it is dropped whatever it
  // is, a whole character even when it is not ASCII.
  const std::string_view key = line.substr(0, StartOfCharacterBefore(line, equals));
  // In "KEY = text" the "=" is at 4: the key ends at 3, the text starts at 6. With nothing behind
  // "=", the text is empty.
  const std::size_t textStart =
      equals + 1 < line.size() ? EndOfCharacterAt(line, equals + 1) : line.size();
  // A later line with the same key wins, as if the resource were read into the table in order.
  table[std::string(key)] = ReplaceLineBreakMarks(line.substr(textStart));
}

}  // namespace

// The reference points into the shared state, so don't hold it across Reset.
const std::string& Localize::systemLanguage() {
  LocalizeState& state = State();
  if (!state.language) {
    state.language = Locale::SystemLanguage();
  }
  return *state.language;
}

std::optional<std::string> Localize::GetString(const std::string& key) {
  LocalizeState& state = State();
  if (!state.textTable) {
    initTable();
  }
  const auto found = state.textTable->find(key);
  if (found == state.textTable->end()) {
    return std::nullopt;
  }
  return found->second;
}

std::string Localize::TextOf(const std::string& key) {
  return GetString(key).value_or("");
}

std::string Localize::CoinsText(const std::string& key, int amount) {
  return Placeholder::Replace(TextOf(key), CoinCount(amount));
}

std::string Localize::CoinCount(int amount) {
  // No blank is added here, so a unit that needs one must carry it in its own text. Zero takes the
  // plural.
  return std::to_string(amount) + TextOf(amount == 1 ? "UNIT_COIN" : "UNIT_COINS");
}

void Localize::initTable() {
  const char* resourceName = IsJapanese() ? "ja" : "en";
  const std::optional<std::string> text = Resources::LoadText(resourceName);
  // A resource that fails to load leaves an empty table, so later lookups find nothing and don't
  // retry the load until Reset.
  State().textTable = std::make_unique<std::unordered_map<std::string, std::string>>(
      text ? ParseTable(*text) : std::unordered_map<std::string, std::string>{});
}

std::unordered_map<std::string, std::string> Localize::ParseTable(std::string_view resourceText) {
  std::unordered_map<std::string, std::string> table;
  std::size_t lineStart = 0;
  // "<=" admits one last empty line after a closing line break; AddLine skips it and the loop
  // ends.
  while (lineStart <= resourceText.size()) {
    const std::size_t lineEnd = resourceText.find_first_of("\r\n", lineStart);
    const std::size_t end = lineEnd == std::string_view::npos ? resourceText.size() : lineEnd;
    AddLine(resourceText.substr(lineStart, end - lineStart), table);
    if (lineEnd == std::string_view::npos) {
      break;
    }
    // "\r\n" is one break; a lone "\r" or "\n" also ends a line.
    const bool crlf = resourceText[lineEnd] == '\r' && lineEnd + 1 < resourceText.size() &&
                      resourceText[lineEnd + 1] == '\n';
    lineStart = lineEnd + (crlf ? 2 : 1);
  }
  return table;
}

void Localize::Reset() {
  State().language.reset();
  State().textTable.reset();
}

}  // namespace liftload
