#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "platform/storage.h"

namespace liftload {

// Writes a record object to a file as XML and reads it back, in the form .NET's
// XmlSerializer gives: the UTF-8 byte-order mark, <?xml version="1.0" encoding="utf-8"?>, the
// root element with xmlns:xsi and xmlns:xsd, one element per line indented by two spaces, "\n"
// line ends, empty elements as <name />, and no line end after the root's closing tag.
//
// Generic over the record type T, which provides
//   void WriteXml(pugi::xml_document& document) const;
//   static std::unique_ptr<T> ReadXml(const pugi::xml_document& document, std::string* error,
//                                     bool* repaired);
// Files go through Storage (an atomic replace); nothing throws: failures come back as results,
// with a reason in *error when error is not null.
class XmlUtil {
 public:
  static constexpr const char* XSI_NAMESPACE = "http://www.w3.org/2001/XMLSchema-instance";
  static constexpr const char* XSD_NAMESPACE = "http://www.w3.org/2001/XMLSchema";

  // Replaces the file filename with data's document; false when it could not be written (the old
  // file, if any, is then left as it was).
  template <class T>
  static bool Serialize(const std::string& filename, const T& data, std::string* error = nullptr) {
    if (!Storage::WriteAtomic(filename, Render(data))) {
      SetError(error, "cannot write " + filename);
      return false;
    }
    return true;
  }

  // data's document as the bytes Serialize writes.
  template <class T>
  static std::string Render(const T& data) {
    pugi::xml_document document;
    data.WriteXml(document);
    return ToText(document);
  }

  // Reads the file filename as one record; nullptr when it cannot be read, is not one
  // well-formed XML document, or does not hold a record of type T. A record whose fields do not
  // all parse comes back repaired (those fields at their new-record values), with *repaired set.
  template <class T>
  static std::unique_ptr<T> Deserialize(const std::string& filename, std::string* error = nullptr,
                                        bool* repaired = nullptr) {
    std::optional<std::string> bytes = Storage::Read(filename);
    if (!bytes) {
      SetError(error, "cannot read " + filename);
      return nullptr;
    }
    pugi::xml_document document;
    if (!Parse(*bytes, document, error)) {
      return nullptr;
    }
    return T::ReadXml(document, error, repaired);
  }

  // A new document: the declaration and an empty root element named rootName with the two
  // namespace declarations; returns the root.
  static pugi::xml_node NewDocument(pugi::xml_document& document, const char* rootName);
  // The document's bytes in the form described above.
  static std::string ToText(const pugi::xml_document& document);
  // Parses bytes (with or without byte-order mark) into document; false unless it is
  // well-formed with exactly one root element and no text outside it.
  static bool Parse(const std::string& bytes, pugi::xml_document& document, std::string* error);

  // The XML Schema forms XmlSerializer uses. Parsing allows surrounding XML white space.
  static std::string IntText(int32_t value);
  static std::optional<int32_t> ParseInt(std::string_view text);  // [+-]digits, 32-bit
  static const char* BoolText(bool value);                        // "true" / "false"
  static std::optional<bool> ParseBool(std::string_view text);    // true/false/1/0
  // True for an element carrying xsi:nil="true" (a null array entry).
  static bool IsNil(const pugi::xml_node& element);
  static void SetNil(pugi::xml_node& element);

  static void SetError(std::string* error, const std::string& message) {
    if (error != nullptr) {
      *error = message;
    }
  }
};

}  // namespace liftload
