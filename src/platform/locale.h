#pragma once

#include <string>
#include <string_view>

namespace liftload {

// The device's language and the game's two number formats ("#,0" and "#,0.0").
// Separators come from a table of our own: installed C++ locales are never used, because
// std::locale("") throws for a locale that is not installed and a global locale would change
// how the record file is parsed.
class Locale {
 public:
  // Two-letter (or three-letter) lower-case code such as "ja" or "en": the override when one is
  // set, else the first non-empty of LC_ALL, LC_MESSAGES and LANG ("ja_JP.UTF-8" gives "ja").
  // "en" when nothing usable is set, also for "C" and "POSIX".
  static std::string SystemLanguage();
  // Set from --lang; an empty string removes the override.
  static void SetLanguageOverride(std::string language);
  // The language part of a locale name ("de_DE.UTF-8@euro" -> "de"); "" when there is none.
  static std::string LanguageOf(std::string_view localeName);

  struct Separators {
    std::string_view group;    // between groups of three digits
    std::string_view decimal;  // before the decimals
  };
  // Separators of a language; English ones for a language the table does not know.
  static Separators SeparatorsOf(std::string_view language);

  // value with decimalsShown decimals (0 for "#,0", 1 for "#,0.0"), digits grouped by three,
  // with the separators of the system language. Halves round away from zero; a result that
  // reads as zero carries no sign. A float is read at float precision (7 significant digits)
  // and a double at 15, so that binary noise (0.35f is 0.3499999...) does not decide a half.
  static std::string Format(double value, int decimalsShown);
  static std::string Format(float value, int decimalsShown);
  static std::string Format(int value, int decimalsShown);
  // The same with the separators of the given language.
  static std::string Format(double value, int decimalsShown, std::string_view language);
  static std::string Format(float value, int decimalsShown, std::string_view language);
  static std::string Format(int value, int decimalsShown, std::string_view language);
};

}  // namespace liftload
