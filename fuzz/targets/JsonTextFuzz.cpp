// The JSON token reader, the tree built on it and the exact writer: any text
// reads or fails with JsonReaderException, the fast and the exact path give
// the same tokens, places and errors, and what was read writes back to text
// that reads as the same tree and writes the same text again.
#include <string>

#include "FuzzSupport.h"
#include "engine/json/JsonTokenReader.h"
#include "engine/json/JsonValue.h"

using engine::json::JsonReaderException;
using engine::json::JsonTokenReader;
using engine::json::JsonValue;

namespace {

// Every token with its depth and place, then the end or the error.
std::string Trace(std::string_view text, JsonTokenReader::Path path) {
  JsonTokenReader r(text, path);
  std::string out;
  try {
    while (r.Read()) {
      out += engine::json::JsonTokenKindName(r.Kind());
      out += ' ' + std::to_string(r.Depth()) + ' ' + std::to_string(r.LineNumber()) + ':' +
             std::to_string(r.LinePosition());
      switch (r.Kind()) {
        case engine::json::JsonTokenKind::PropertyName:
        case engine::json::JsonTokenKind::String: out += " [" + r.StringValue() + ']'; break;
        case engine::json::JsonTokenKind::Integer:
          out += ' ' + r.RawNumber() + ' ' + std::to_string(r.IntegerValue()) + (r.IntegerOverflow() ? "!" : "");
          break;
        case engine::json::JsonTokenKind::Float: out += ' ' + r.RawNumber() + ' ' + std::to_string(r.FloatValue()); break;
        case engine::json::JsonTokenKind::Boolean: out += r.BooleanValue() ? " true" : " false"; break;
        default: break;
      }
      out += '\n';
    }
    out += "end";
  } catch (const JsonReaderException& e) {
    out += std::string("error ") + e.what();
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lnf_fuzz::Prepare();
  const std::string_view text = lnf_fuzz::Text(data, size);

  const std::string fast = Trace(text, JsonTokenReader::Path::Fast);
  const std::string exact = Trace(text, JsonTokenReader::Path::Exact);
  LNF_FUZZ_CHECK(fast == exact, "fast:\n" + fast + "\nexact:\n" + exact);

  try {
    JsonTokenReader reader(text);
    // Skipping from every other container start walks the skip path too.
    bool skip = false;
    while (reader.Read()) {
      reader.LineNumber();
      reader.LinePosition();
      if (reader.Kind() == engine::json::JsonTokenKind::StartObject ||
          reader.Kind() == engine::json::JsonTokenKind::StartArray) {
        if (skip) reader.SkipValue();
        skip = !skip;
      }
    }
  } catch (const JsonReaderException&) {
  }

  JsonValue tree;
  try {
    tree = JsonValue::Parse(text);
  } catch (const JsonReaderException&) {
    return 0;
  }
  for (bool indented : {false, true}) {
    const std::string written = tree.ToString(indented);
    JsonValue again;
    try {
      again = JsonValue::Parse(written);
    } catch (const JsonReaderException& e) {
      lnf_fuzz::Fail("written text does not read back", std::string(e.what()) + "\n" + written);
    }
    // The first writing may normalise (numbers beyond double become
    // "Infinity"); from then on the text is fixed.
    LNF_FUZZ_CHECK(again.ToString(indented) == written, written);
    if (again == tree) continue;
    // Only numbers may change kind on the way (a huge float becomes text).
    LNF_FUZZ_CHECK(written.find("Infinity") != std::string::npos || written.find("NaN") != std::string::npos, written);
  }
  return 0;
}
