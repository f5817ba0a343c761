/*
 * Builds small documents through JsonWriter's calls and compares the complete text, so
 * indentation, commas and line breaks are all part of what is checked.
 */
#include "app/json_writer.h"

#include <gtest/gtest.h>

#include <limits>

namespace liftload {
namespace {

TEST(JsonWriter, EscapesTextAndWritesOneValuePerLine) {
  JsonWriter json;
  json.BeginObject();
  json.Key("text");
  json.String("say \"hi\"\\\n\t\x01 日本");
  json.Key("list");
  json.BeginArray();
  json.Int(-3);
  json.Number(0.5f);
  json.Null();
  json.EndArray();
  json.Key("empty");
  json.BeginArray();
  json.EndArray();
  json.EndObject();
  EXPECT_EQ(
      "{\n"
      "  \"text\": \"say \\\"hi\\\"\\\\\\n\\t\\u0001 日本\",\n"
      "  \"list\": [\n"
      "    -3,\n"
      "    0.5,\n"
      "    null\n"
      "  ],\n"
      "  \"empty\": []\n"
      "}",
      json.str());
}

TEST(JsonWriter, OneLineObjectKeepsWhatItHoldsOnItsLine) {
  JsonWriter json;
  json.BeginArray();
  // The layout carries over to the nested object, which is begun without one. Negative zero is
  // written as plain 0.
  json.BeginObject(JsonWriter::Layout::OneLine);
  json.Key("rect");
  json.BeginObject();
  json.Key("x");
  json.Number(1.25);
  json.Key("y");
  json.Number(-0.0);
  json.EndObject();
  json.Key("ok");
  json.Bool(true);
  json.EndObject();
  json.EndArray();
  EXPECT_EQ("[\n  {\"rect\": {\"x\": 1.25, \"y\": 0}, \"ok\": true}\n]", json.str());
}

TEST(JsonWriter, NumbersThatJsonCannotHoldAreNull) {
  // Neither value has a JSON notation, and written as a number it would make the document
  // unreadable.
  for (double value :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    JsonWriter json;
    json.Number(value);
    EXPECT_EQ("null", json.str());
  }
}

}  // namespace
}  // namespace liftload
