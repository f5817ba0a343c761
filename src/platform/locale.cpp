/*
 * Finds the language for number formatting and writes numbers with that language's separators. The
 * language comes from the override, which a mutex guards, or else from the environment, read again
 * on each call. The Format overloads meet in FormatAtPrecision, which rounds in two steps: first
 * to a fixed number of significant digits, then, on those decimal digits, to the decimals shown.
 */
#include "platform/locale.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace liftload {

namespace {

// .NET reads a value at these many significant digits before applying a custom format; we do
// the same so that a label shows what a player of the original phone game saw.
constexpr int DOUBLE_DIGITS = 15;
constexpr int FLOAT_DIGITS = 7;

struct LanguageSeparators {
  std::string_view language;
  Locale::Separators separators;
};

// Languages with their own marks; every other language writes numbers the English way.
constexpr std::array<LanguageSeparators, 9> SEPARATOR_TABLE{{
    {"en", {",", "."}},
    {"ja", {",", "."}},
    {"zh", {",", "."}},
    {"ko", {",", "."}},
    {"de", {".", ","}},
    {"es", {".", ","}},
    {"it", {".", ","}},
    {"fr", {"\u202f", ","}},  // narrow no-break space
    {"ru", {"\u00a0", ","}},  // no-break space
}};

std::mutex& OverrideMutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<std::string>& Override() {
  static std::optional<std::string> language;
  return language;
}

// The digits of |value| rounded to `precision` significant digits, and the decimal exponent of
// the first one: value = 0.d1d2d3... * 10^(exponent + 1).
struct Digits {
  std::string digits;
  int exponent = 0;
};

// Lets snprintf do the rounding: %e prints one digit before the point and precision - 1 after it.
// 1234.5 at precision 7 prints as 1.234500e+03, which gives the digits 1234500 and exponent 3.
Digits SignificantDigits(double magnitude, int precision) {
  std::array<char, 64> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%.*e", precision - 1, magnitude);
  Digits result;
  const char* c = buffer.data();
  for (; *c != 'e' && *c != '\0'; ++c) {
    if (std::isdigit(static_cast<unsigned char>(*c))) {
      result.digits.push_back(*c);
    }
  }
  if (*c == 'e') {
    result.exponent = std::atoi(c + 1);
  }
  return result;
}

// Adds one at the last digit of a decimal digit string; may grow it by one digit.
void IncrementDigits(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

std::string GroupThousands(const std::string& integerDigits, std::string_view separator) {
  std::string grouped;
  const std::size_t count = integerDigits.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Counts from the right: 7 digits get a separator before indexes 1 and 4, as in 1,234,567. The
    // i > 0 test keeps 123456 from starting with one.
    if (i > 0 && (count - i) % 3 == 0) {
      grouped.append(separator);
    }
    grouped.push_back(integerDigits[i]);
  }
  return grouped;
}

// For example, 1234.56 with one decimal in "en" gives units 12345; the next digit, 6, rounds them
// up to 12346, and the split before the last digit gives 1,234.6.
std::string FormatAtPrecision(double value, int decimalsShown, std::string_view language,
                              int precision) {
  if (std::isnan(value)) {
    return "NaN";
  }
  if (std::isinf(value)) {
    return value < 0 ? "-Infinity" : "Infinity";
  }
  decimalsShown = std::max(decimalsShown, 0);
  const Digits digits = SignificantDigits(std::fabs(value), precision);
  auto digitAt = [&digits](int decimalExponent) {
    // Places outside the stored digits read as 0: 0.05 has exponent -2, so its ones place falls at
    // index -2.
    const int index = digits.exponent - decimalExponent;
    if (index < 0 || index >= static_cast<int>(digits.digits.size())) {
      return 0;
    }
    return digits.digits[static_cast<std::size_t>(index)] - '0';
  };

  // The value in units of the last decimal shown, most significant digit first.
  std::string units;
  // Starting no lower than exponent 0 gives a value below 1 its zero before the point, so units
  // has at least one integer digit.
  for (int e = std::max(digits.exponent, 0); e >= -decimalsShown; --e) {
    units.push_back(static_cast<char>('0' + digitAt(e)));
  }
  // 0.35f has the digits 3500000 and exponent -1: units are 03, the next digit is 5, and the
  // result is 0.4.
  if (digitAt(-decimalsShown - 1) >= 5) {
    IncrementDigits(units);
  }

  // Measured after the carry, which may add a digit: 9.96 with one decimal goes from 99 to 100,
  // split into 10 and 0.
  const std::size_t integerLength = units.size() - static_cast<std::size_t>(decimalsShown);
  std::string integerDigits = units.substr(0, integerLength);
  const std::string fraction = units.substr(integerLength);
  const std::size_t firstNonZero = integerDigits.find_first_not_of('0');
  integerDigits =
      firstNonZero == std::string::npos ? std::string("0") : integerDigits.substr(firstNonZero);

  // -0.04 with one decimal has units 00 and is written without the minus.
  const bool isZero = units.find_first_not_of('0') == std::string::npos;
  const Locale::Separators separators = Locale::SeparatorsOf(language);
  std::string text = (value < 0 && !isZero) ? "-" : "";
  text += GroupThousands(integerDigits, separators.group);
  if (decimalsShown > 0) {
    text.append(separators.decimal);
    text += fraction;
  }
  return text;
}

}  // namespace

std::string Locale::LanguageOf(std::string_view localeName) {
  const std::size_t end = localeName.find_first_of("_.@-");
  std::string language(localeName.substr(0, end));
  for (char& c : language) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  const bool letters =
      std::all_of(language.begin(), language.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  // "C" and "POSIX" fail here by their length, as does an empty name, which passes the letters
  // test.
  if (!letters || language.size() < 2 || language.size() > 3) {
    return "";
  }
  return language;
}

std::string Locale::SystemLanguage() {
  {
    std::lock_guard lock(OverrideMutex());
    if (Override()) {
      return *Override();
    }
  }
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0') {
      // The first variable that is not empty decides, even when it names no language: LC_ALL=C
      // gives "en" whatever LANG says.
      const std::string language = LanguageOf(value);
      return language.empty() ? "en" : language;
    }
  }
  return "en";
}

void Locale::SetLanguageOverride(std::string language) {
  std::lock_guard lock(OverrideMutex());
  if (language.empty()) {
    Override().reset();
    return;
  }
  // A name that does not parse pins "en"; it does not fall back to the environment.
  const std::string parsed = LanguageOf(language);
  Override() = parsed.empty() ? "en" : parsed;
}

Locale::Separators Locale::SeparatorsOf(std::string_view language) {
  for (const LanguageSeparators& entry : SEPARATOR_TABLE) {
    if (entry.language == language) {
      return entry.separators;
    }
  }
  // Needs "en" to stay the first row of the table.
  return SEPARATOR_TABLE[0].separators;
}

std::string Locale::Format(double value, int decimalsShown) {
  return Format(value, decimalsShown, SystemLanguage());
}

std::string Locale::Format(float value, int decimalsShown) {
  return Format(value, decimalsShown, SystemLanguage());
}

std::string Locale::Format(int value, int decimalsShown) {
  return Format(value, decimalsShown, SystemLanguage());
}

std::string Locale::Format(double value, int decimalsShown, std::string_view language) {
  return FormatAtPrecision(value, decimalsShown, language, DOUBLE_DIGITS);
}

std::string Locale::Format(float value, int decimalsShown, std::string_view language) {
  return FormatAtPrecision(value, decimalsShown, language, FLOAT_DIGITS);
}

std::string Locale::Format(int value, int decimalsShown, std::string_view language) {
  // Every int has at most 10 digits, so 15 significant digits keep it exact.
  return FormatAtPrecision(value, decimalsShown, language, DOUBLE_DIGITS);
}

}  // namespace liftload
