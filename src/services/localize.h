#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace liftload {

// Every text the player reads, in English or Japanese. The language is taken from the device
// once per run; the table is read from the text resource "en" or "ja" on the first lookup.
//
// Resource lines read "KEY = text": the key is everything before the first "=" but the one
// character in front of it, the text everything after it but the one character behind it, and
// "/n" in a text stands for a line break. Lines without a usable "=" are skipped.
class Localize {
 public:
  Localize() = delete;

  static constexpr std::string_view JAPANESE = "ja";

  // The device's language ("ja", "en", ...), read from Locale on the first touch of the class
  // and kept for the rest of the run.
  static const std::string& systemLanguage();
  static bool IsJapanese() { return systemLanguage() == JAPANESE; }

  // The text of key; nullopt for a key the resource lacks (never the key itself).
  static std::optional<std::string> GetString(const std::string& key);
  // The text of key, empty for a key the resource lacks: for a label that shows nothing rather
  // than a key.
  static std::string TextOf(const std::string& key);
  // The text of key with its "%1" filled by an amount of coins ("1 coin", "10 coins").
  static std::string CoinsText(const std::string& key, int amount);
  // An amount of coins with its unit, singular for one ("1 coin", "2 coins"; Japanese has one
  // unit and no blank: "1コイン").
  static std::string CoinCount(int amount);

  // Loads the resource of the language and rebuilds the table from it, line by line.
  static void initTable();

  // The table a resource text gives (the rules above); exposed for tests.
  static std::unordered_map<std::string, std::string> ParseTable(std::string_view resourceText);

  // Forgets the language and the table, so that the next touch reads both again (a test that
  // switches the language, or a restart of the game inside one process).
  static void Reset();

  static constexpr const char* LINE_BREAK_MARK = "/n";
};

}  // namespace liftload
