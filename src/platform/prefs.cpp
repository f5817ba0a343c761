/*
 * Keeps typed key/value preferences in one in-memory map and mirrors them to a text file. Open
 * binds a path and fills the map through Decode; from then on the getters read only the map, and a
 * change to it goes through Write, which encodes the whole map and hands the text to SaveWriter.
 * The map, the path, the saved flag and the open fault are shared by all the functions here, with
 * no lock around them. Without a bound path the same calls work on memory alone.
 */
#include "platform/prefs.h"

#include <charconv>
#include <iostream>
#include <map>
#include <optional>
#include <variant>
#include <vector>

#include "platform/save_writer.h"
#include "platform/storage.h"

namespace liftload {

namespace {

using Value = std::variant<int, std::string>;

// The map's order is the order of the lines in the file, so equal contents always encode to the
// same text.
std::map<std::string, Value> values;
std::string filePath;
// Stays true while no file is bound, since Write returns before touching it.
bool saved = true;
Prefs::OpenFault openFault = Prefs::OpenFault::NONE;

// Escaped text never contains a raw space or line feed, which is what lets Decode cut lines and
// fields before it unescapes anything.
std::string Escape(const std::string& text) {
  if (text.empty()) {
    return "\\e";
  }
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the "below 0x20" test;
    // unsigned, UTF-8 text goes through unchanged.
    unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case ' ':
        out += "\\s";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\x";
          // High half first: byte 0x1F gives "1" then "f", so "\x1f".
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += ch;
        }
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

// Undoes Escape and returns nullopt for malformed text. "\e" counts only as the whole field;
// inside longer text it is a bad escape.
std::optional<std::string> Unescape(const std::string& text) {
  if (text == "\\e") {
    return std::string();
  }
  // An empty field comes from two spaces in a row or a trailing one, as in "i  5"; a real empty
  // string is "\e".
  if (text.empty()) {
    return std::nullopt;
  }
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i >= text.size()) {
      return std::nullopt;
    }
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'x': {
        // i stands on the "x", so both digits must exist at i + 1 and i + 2.
        if (i + 2 >= text.size()) {
          return std::nullopt;
        }
        int high = HexDigit(text[i + 1]);
        int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) {
          return std::nullopt;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return out;
}

std::vector<std::string> SplitSpaces(const std::string& line) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t space = line.find(' ', start);
    // On the last field space is npos, and substr cuts the oversized count at the end of the line.
    parts.push_back(line.substr(start, space - start));
    if (space == std::string::npos) {
      return parts;
    }
    start = space + 1;
  }
}

void Write() {
  if (filePath.empty()) {
    return;
  }
  if (openFault == Prefs::OpenFault::UNREADABLE) {
    saved = false;  // the file there is the player's and is never overwritten this run
    return;
  }
  // Only the text is made here; the writer thread writes it (at once when there is none).
  saved = SaveWriter::Submit(
      filePath, [text = Prefs::Encode()] { return text; },
      "liftload: could not write the preferences file " + filePath);
}

}  // namespace

std::string Prefs::Encode() {
  std::string text = std::string(HEADER) + "\n";
  for (const auto& [key, value] : values) {
    if (const int* number = std::get_if<int>(&value)) {
      text += "i " + Escape(key) + " " + std::to_string(*number) + "\n";
    } else {
      text += "s " + Escape(key) + " " + Escape(std::get<std::string>(value)) + "\n";
    }
  }
  return text;
}

// Parses into a map of its own and replaces the live values only once every line has passed, so a
// failure leaves them untouched.
bool Prefs::Decode(const std::string& text) {
  std::map<std::string, Value> decoded;
  std::size_t start = 0;
  bool first = true;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      return false;  // every line, the last too, ends with "\n": a file cut short is damaged
    }
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (first) {
      if (line != HEADER) {
        return false;
      }
      first = false;
      continue;
    }
    std::vector<std::string> parts = SplitSpaces(line);
    if (parts.size() != 3) {
      return false;
    }
    std::optional<std::string> key = Unescape(parts[1]);
    if (!key) {
      return false;
    }
    if (parts[0] == "i") {
      int number = 0;
      const char* begin = parts[2].data();
      const char* stop = begin + parts[2].size();
      auto [ptr, error] = std::from_chars(begin, stop, number);
      // Rejects overflow such as 2147483648 and leftovers such as "12x", where parsing stops
      // before the end.
      if (error != std::errc() || ptr != stop || parts[2].empty()) {
        return false;
      }
      // A repeated key takes its last line, even if the type differs.
      decoded[*key] = number;
    } else if (parts[0] == "s") {
      std::optional<std::string> value = Unescape(parts[2]);
      if (!value) {
        return false;
      }
      decoded[*key] = *value;
    } else {
      return false;
    }
  }
  if (first) {
    return false;  // not even the header
  }
  values = std::move(decoded);
  return true;
}

void Prefs::Open(std::string path) {
  values.clear();
  filePath = std::move(path);
  saved = true;
  openFault = OpenFault::NONE;
  if (filePath.empty() || !Storage::Exists(filePath)) {
    return;
  }
  FileSystem::ReadResult read = Storage::ReadOrWhy(filePath);
  // The file can vanish between the existence check and the read; that counts as a fresh start.
  if (read.fault == FileSystem::ReadFault::ABSENT) {
    return;
  }
  // An oversized file also comes without bytes, but it is treated as damaged and moved aside
  // below.
  if (!read.bytes && read.fault != FileSystem::ReadFault::TOO_LARGE) {
    std::cerr << "liftload: the preferences file " << filePath << " "
              << PosixFileSystem::Describe(read.fault)
              << "; it is left as it is and this run keeps the preferences in memory\n";
    openFault = OpenFault::UNREADABLE;
    return;
  }
  if (read.bytes && Decode(*read.bytes)) {
    return;
  }
  values.clear();
  std::optional<std::string> aside = Storage::MoveAside(filePath);
  std::cerr << "liftload: the preferences file " << filePath << " was damaged; "
            << (aside ? "moved to " + *aside : std::string("could not move it aside"))
            << ", using defaults\n";
}

void Prefs::Close() {
  values.clear();
  filePath.clear();
  saved = true;
  openFault = OpenFault::NONE;
}

Prefs::OpenFault Prefs::LastOpenFault() {
  return openFault;
}

// The reference is to the live path, so its text changes with the next Open or Close.
const std::string& Prefs::FilePath() {
  return filePath;
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
  auto it = values.find(key);
  if (it == values.end()) {
    return defaultValue;
  }
  const int* number = std::get_if<int>(&it->second);
  return number != nullptr ? *number : defaultValue;
}

// Replaces whatever the key held, a string included, and writes even when the value is unchanged.
void Prefs::SetInt(const std::string& key, int value) {
  values[key] = value;
  Write();
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  auto it = values.find(key);
  if (it == values.end()) {
    return defaultValue;
  }
  const std::string* text = std::get_if<std::string>(&it->second);
  return text != nullptr ? *text : defaultValue;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  values[key] = value;
  Write();
}

bool Prefs::HasKey(const std::string& key) {
  return values.count(key) != 0;
}

// Deleting an absent key causes no write.
void Prefs::DeleteKey(const std::string& key) {
  if (values.erase(key) != 0) {
    Write();
  }
}

bool Prefs::IsSaved() {
  return saved;
}

}  // namespace liftload
