/*
 * Builds the XML skeleton for records, turns documents into bytes and back, and converts single
 * integer, boolean and nil values. NewDocument starts a document and ToText renders it, while
 * Parse accepts bytes only when they hold one root element. The value parsers return an empty
 * optional instead of throwing, so callers decide what a bad field becomes.
 */
#include "data/xml_util.h"

#include <charconv>
#include <sstream>

namespace liftload {

namespace {

std::string_view TrimXmlSpace(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && space(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && space(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

pugi::xml_node XmlUtil::NewDocument(pugi::xml_document& document, const char* rootName) {
  // Clears whatever the document held, which also invalidates node handles taken from it earlier.
  document.reset();
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  pugi::xml_node root = document.append_child(rootName);
  root.append_attribute("xmlns:xsi") = XSI_NAMESPACE;
  root.append_attribute("xmlns:xsd") = XSD_NAMESPACE;
  return root;
}

std::string XmlUtil::ToText(const pugi::xml_document& document) {
  std::ostringstream out;
  document.save(out, "  ", pugi::format_indent | pugi::format_write_bom, pugi::encoding_utf8);
  std::string text = out.str();
  // pugixml ends the document with a line end; XmlSerializer does not.
  if (!text.empty() && text.back() == '\n') {
    text.pop_back();
  }
  return text;
}

// On false the document may already hold parsed content, so callers must not read it. White space
// around the root passes, because pugixml drops text nodes made only of white space by default.
bool XmlUtil::Parse(const std::string& bytes, pugi::xml_document& document, std::string* error) {
  // Fragment mode keeps text outside the root, so that trailing garbage counts as damage
  // (pugixml's document mode drops it silently).
  pugi::xml_parse_result result = document.load_buffer(
      bytes.data(), bytes.size(),
      pugi::parse_default | pugi::parse_fragment | pugi::parse_declaration, pugi::encoding_auto);
  if (!result) {
    SetError(error, std::string("not well-formed XML: ") + result.description() + " at byte " +
                        std::to_string(result.offset));
    return false;
  }
  int elements = 0;
  for (pugi::xml_node node : document.children()) {
    switch (node.type()) {
      case pugi::node_element:
        ++elements;
        break;
      case pugi::node_pcdata:
      case pugi::node_cdata:
        SetError(error, "text outside the root element");
        return false;
      default:
        break;  // declaration, comments, processing instructions, doctype
    }
  }
  if (elements != 1) {
    SetError(error, elements == 0 ? "no root element" : "more than one root element");
    return false;
  }
  return true;
}

std::string XmlUtil::IntText(int32_t value) {
  return std::to_string(value);
}

// The magnitude is gathered in 64 bits and refused once it passes 2147483648, so no digit string
// can overflow it. That bound is one above the largest positive value: "-2147483648" passes, while
// "2147483648" gets through the loop and is refused by the check after it. A lone sign, or a space
// after the sign, gives no value.
std::optional<int32_t> XmlUtil::ParseInt(std::string_view text) {
  text = TrimXmlSpace(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) {
    return std::nullopt;
  }
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
    if (value > int64_t{2147483648}) {
      return std::nullopt;
    }
  }
  value = negative ? -value : value;
  if (value > 2147483647) {
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

const char* XmlUtil::BoolText(bool value) {
  return value ? "true" : "false";
}

std::optional<bool> XmlUtil::ParseBool(std::string_view text) {
  text = TrimXmlSpace(text);
  if (text == "true" || text == "1") {
    return true;
  }
  if (text == "false" || text == "0") {
    return false;
  }
  return std::nullopt;
}

// An element without the attribute counts as not nil: pugixml returns empty text for it, which
// ParseBool refuses.
bool XmlUtil::IsNil(const pugi::xml_node& element) {
  std::optional<bool> nil = ParseBool(element.attribute("xsi:nil").value());
  return nil.value_or(false);
}

// Appends without looking for an existing attribute, so call it once per element.
void XmlUtil::SetNil(pugi::xml_node& element) {
  element.append_attribute("xsi:nil") = "true";
}

}  // namespace liftload
