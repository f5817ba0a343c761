#pragma once

#include <string>

namespace liftload {

// Stored preferences: integer and string values by key, kept in one small text file and
// rewritten whole (atomically, through Storage) by every Set and DeleteKey.
//
// File format (UTF-8 or any bytes, "\n" line ends):
//   line 1:            liftload-prefs 1
//   one line per key:  i KEY VALUE    (an integer, decimal, 32-bit signed)
//                      s KEY VALUE    (a string)
// KEY and VALUE are escaped so that neither holds a space or a line end: "\\" for a backslash,
// "\s" for a space, "\n" for a line feed, "\r" for a carriage return, "\t" for a tab, "\xHH"
// (two lower-case hex digits) for any other byte below 0x20 and for 0x7F. An empty string is
// written as "\e". Keys are written in byte order. Anything else (a missing header, an unknown
// type, a bad escape, a number that does not fit, more than FileSystem::MAX_READ_BYTES) makes
// the file damaged: Open moves it aside (Storage::MoveAside) and starts from no keys. A file that
// cannot be read (permissions, or a FIFO, socket, device or directory in its place, never opened
// for reading) is left as it is: the values live in memory only for the run.
//
// Before Open (or after Close) values live in memory only.
class Prefs {
 public:
  // Binds the backing file and loads it when present; forgets any previous values.
  static void Open(std::string filePath);
  // Unbinds the file and forgets all values.
  static void Close();
  // What the last Open found: UNREADABLE when the file could not be read and is kept as it is
  // (nothing is written to it until the next Open).
  enum class OpenFault { NONE, UNREADABLE };
  static OpenFault LastOpenFault();
  static const std::string& FilePath();

  // The integer at key; defaultValue when the key is absent or holds a string.
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  // The string at key; defaultValue when the key is absent or holds an integer.
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);

  // True when the file holds what memory holds (false after a failed write; the next Set or
  // DeleteKey writes everything again).
  static bool IsSaved();

  // The file text for the current values, and its parser (exposed for tests).
  static std::string Encode();
  static bool Decode(const std::string& text);

  static constexpr const char* HEADER = "liftload-prefs 1";
};

}  // namespace liftload
