/*
 * Turns script text into a list of steps, line by line, and stops at the first bad line. Each line
 * is trimmed and cut at its first blank into a name and an argument text, which is then split into
 * arguments. The argument text is kept beside the split form, so TextAfter can later return the
 * rest of a line exactly as written. Both use the same token reader and therefore agree on where
 * an argument ends.
 */
#include "app/script_parser.h"

#include <fmt/format.h>

#include <sstream>

namespace liftload {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Carriage returns go as well, so a script with Windows line ends yields the same names and
// arguments.
std::string TrimBlanks(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && (IsBlank(text[begin]) || text[begin] == '\r')) {
    ++begin;
  }
  while (end > begin && (IsBlank(text[end - 1]) || text[end - 1] == '\r')) {
    --end;
  }
  return std::string(text.substr(begin, end - begin));
}

// Reads one argument from `pos` on: a run of non-blanks, or a "double-quoted" run that may
// hold blanks. Moves `pos` past it and the blanks after it. False for an unclosed quote.
bool NextToken(std::string_view text, std::size_t& pos, std::string& token) {
  token.clear();
  // The caller must pass a pos inside the text. A quote matters only as an argument's first
  // character; elsewhere it is an ordinary one.
  if (text[pos] == '"') {
    std::size_t close = text.find('"', pos + 1);
    if (close == std::string_view::npos) {
      return false;
    }
    token = std::string(text.substr(pos + 1, close - pos - 1));
    // The closing quote ends the argument even without a blank after it: "a b"c gives the two
    // arguments a b and c.
    pos = close + 1;
  } else {
    std::size_t start = pos;
    while (pos < text.size() && !IsBlank(text[pos])) {
      ++pos;
    }
    token = std::string(text.substr(start, pos - start));
  }
  while (pos < text.size() && IsBlank(text[pos])) {
    ++pos;
  }
  return true;
}

bool Tokenize(std::string_view text, std::vector<std::string>& tokens) {
  std::size_t pos = 0;
  std::string token;
  while (pos < text.size()) {
    if (!NextToken(text, pos, token)) {
      return false;
    }
    tokens.push_back(token);
  }
  return true;
}

}  // namespace

std::string ScriptStep::TextAfter(std::size_t count) const {
  std::size_t pos = 0;
  std::string token;
  // Skipping more arguments than there are leaves pos at the end, so the result is empty.
  for (std::size_t i = 0; i < count && pos < argumentText.size(); ++i) {
    if (!NextToken(argumentText, pos, token)) {
      return "";
    }
  }
  // Quotes in the remainder are kept: for the arguments Title "a b" and a count of 1, the result
  // still has both quote marks.
  return argumentText.substr(pos);
}

std::string ScriptParser::Trim(std::string_view text) {
  return TrimBlanks(text);
}

bool ScriptParser::Parse(const std::string& script,
                         const std::function<bool(const std::string&)>& isStep,
                         std::vector<ScriptStep>& steps, Error& error) {
  // Editors on some systems begin a UTF-8 file with a byte-order mark; it is no part of line 1.
  constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
  std::istringstream lines(
      script.starts_with(BYTE_ORDER_MARK) ? script.substr(BYTE_ORDER_MARK.size()) : script);
  std::string raw;
  // Counts skipped lines too, so the number matches what an editor shows.
  for (int number = 1; std::getline(lines, raw); ++number) {
    if (raw.size() > MAX_LINE_BYTES) {
      // The reported step is the text up to the first blank, cut at 40 bytes, so an overlong line
      // is not echoed whole.
      error = {number, raw.substr(0, std::min<std::size_t>(40, raw.find_first_of(" \t"))),
               fmt::format("the line is longer than {} bytes", MAX_LINE_BYTES)};
      return false;
    }
    std::string line = TrimBlanks(raw);
    // Tested after trimming, so an indented "#" line is a comment too.
    if (line.empty() || line.front() == '#') {
      continue;
    }
    ScriptStep step;
    step.line = number;
    std::size_t blank = line.find_first_of(" \t");
    step.name = line.substr(0, blank);
    // A name without arguments leaves both the argument text and the argument list empty.
    step.argumentText = blank == std::string::npos ? "" : TrimBlanks(line.substr(blank));
    if (!isStep(step.name)) {
      error = {number, step.name, "unknown step"};
      return false;
    }
    if (!Tokenize(step.argumentText, step.args)) {
      error = {number, step.name, "a quote is not closed"};
      return false;
    }
    // On a later error the steps collected so far stay in the list; the caller has to go by the
    // return value.
    steps.push_back(std::move(step));
  }
  return true;
}

std::string ScriptParser::EscapeControls(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and count as below 0x20;
    // unsigned, they pass through unchanged. An escape byte becomes \x1b.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      out += fmt::format("\\x{:02x}", byte);
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace liftload
