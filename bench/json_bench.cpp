// Writes and reads a 1 MB record-shaped document with our JSON writer and
// token reader, and with RapidJSON's own Writer and Reader on the same data.
#include <benchmark/benchmark.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonTextWriter.h"
#include "engine/json/JsonTokenReader.h"
#include "engine/json/JsonValue.h"

namespace {

// One queued action with its item fields, as a batch carries it.
struct Item {
  std::string actionClass;
  int season;
  int episode;
  std::string protocolVersion;
  int64_t time;
  int64_t sequenceId;
  float affinity;
  double ratio;
  bool secret;
  std::vector<std::string> characters;
  std::string line;
};

const std::vector<Item>& Items() {
  static const std::vector<Item> items = [] {
    std::vector<Item> out;
    // The four lines mix quotes and a newline that need escaping, multi-byte UTF-8 and plain
    // ASCII, so string handling is measured on more than its easiest case.
    const char* lines[] = {"\"Where were you?\" she asked.\nHe said nothing.", "Caf\xC3\xA9 au lait, s'il vous pla\xC3\xAEt",
                           "\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C", "Plain narration line of the story."};
    // About 1 MB of compact text.
    for (int i = 0; i < 3600; ++i) {
      // Fields cycle at different periods: i = 14 gives season 3, episode 3, affinity about 3.6,
      // secret true and lines[2]. Adding 3 to the divisor keeps the ratio finite at i = 0.
      out.push_back(Item{"UpdatePlayerProgression", 1 + i % 3, 1 + i % 12, "default", 1546300800 + i * 17, i,
                         static_cast<float>(i) * 0.25f + 0.1f, 1.0 / (i + 3), i % 7 == 0,
                         {"Aria", "Brann", "Cole"}, lines[i % 4]});
    }
    return out;
  }();
  return items;
}

// W is any type with these calls, so both writers get the identical sequence. Each PropertyName
// must be followed by exactly one value, object or array, and each Start needs its End.
template <typename W>
void WriteItems(W& w) {
  w.StartObject();
  w.PropertyName("actions");
  w.StartArray();
  for (const Item& it : Items()) {
    w.StartObject();
    w.PropertyName("action");
    w.StartObject();
    w.PropertyName("s_t");
    w.String(it.actionClass);
    w.PropertyName("season");
    w.Integer(it.season);
    w.PropertyName("episode");
    w.Integer(it.episode);
    w.PropertyName("affinity");
    w.Float(it.affinity);
    w.PropertyName("ratio");
    w.Double(it.ratio);
    w.PropertyName("secret");
    w.Boolean(it.secret);
    w.PropertyName("characters");
    w.StartArray();
    for (const auto& c : it.characters) w.String(c);
    w.EndArray();
    w.PropertyName("line");
    w.String(it.line);
    w.PropertyName("snapshot");
    w.Null();
    w.PropertyName("protocol_version");
    w.String(it.protocolVersion);
    w.EndObject();
    w.PropertyName("time");
    w.Integer(it.time);
    w.PropertyName("sequence_id");
    w.Integer(it.sequenceId);
    w.EndObject();
  }
  w.EndArray();
  w.PropertyName("session_id");
  w.String("7d1c0a6e-5b1f-4c1e-9a55-0c2b7f3e9d10");
  w.PropertyName("profile_id");
  w.Null();
  w.EndObject();
}

// RapidJSON's Writer behind the same calls.
struct RapidWriter {
  // Must stay declared before w, which is constructed with a reference to it.
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> w{buffer};
  void StartObject() { w.StartObject(); }
  void EndObject() { w.EndObject(); }
  void StartArray() { w.StartArray(); }
  void EndArray() { w.EndArray(); }
  // The length is passed along because a string_view need not end in a null character.
  void PropertyName(std::string_view s) { w.Key(s.data(), static_cast<rapidjson::SizeType>(s.size())); }
  void String(std::string_view s) { w.String(s.data(), static_cast<rapidjson::SizeType>(s.size())); }
  void Integer(int64_t v) { w.Int64(v); }
  // The float is widened to double, so its digits are those of the double: 0.1f comes out as
  // 0.10000000149011612.
  void Float(float v) { w.Double(v); }
  void Double(double v) { w.Double(v); }
  void Boolean(bool v) { w.Bool(v); }
  void Null() { w.Null(); }
};

// Written once by our own writer, then shared by both readers and the tree parse so that they work
// on the same bytes.
const std::string& Document() {
  static const std::string text = [] {
    engine::json::JsonTextWriter w;
    WriteItems(w);
    return w.TakeText();
  }();
  return text;
}

// A new writer per iteration puts the growth of its buffer into the measured time. The output is
// the same size each time, so the last size times the iterations is the total.
void BM_OurWriter(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    engine::json::JsonTextWriter w;
    WriteItems(w);
    bytes = w.Text().size();
    benchmark::DoNotOptimize(w.Text().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

// The rate counts this writer's own output, whose size can differ from the other's where numbers
// are formatted differently; compare times as well as bytes per second.
void BM_RapidJsonWriter(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    RapidWriter w;
    WriteItems(w);
    bytes = w.buffer.GetSize();
    benchmark::DoNotOptimize(w.buffer.GetString());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

void BM_OurReader(benchmark::State& state) {
  // Fetched before the loop so that building the text is not timed.
  const std::string& text = Document();
  for (auto _ : state) {
    engine::json::JsonTokenReader r(text);
    size_t sum = 0;
    // Each value is fetched and added to the sum, so the reader has to deliver the values and not
    // just step over them.
    while (r.Read()) {
      switch (r.Kind()) {
        case engine::json::JsonTokenKind::PropertyName:
        case engine::json::JsonTokenKind::String: sum += r.StringValue().size(); break;
        case engine::json::JsonTokenKind::Integer: sum += static_cast<size_t>(r.IntegerValue()); break;
        case engine::json::JsonTokenKind::Float: sum += static_cast<size_t>(r.FloatValue()); break;
        // Starts and ends of objects and arrays, booleans and nulls count 1 each, as in
        // SumHandler's Default.
        default: ++sum;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}

// The same per-token work in a RapidJSON SAX handler.
struct SumHandler : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, SumHandler> {
  size_t sum = 0;
  // The base class sends events without an overload here to Default. Returning true lets the parse
  // go on; false would end it.
  bool Default() { ++sum; return true; }
  bool Int(int i) { sum += static_cast<size_t>(i); return true; }
  // RapidJSON reports a non-negative integer as Uint, or as Uint64 when it exceeds 32 bits, and a
  // negative one as Int or Int64. A missing overload would fall through to Default and add 1 in
  // place of the value.
  bool Uint(unsigned i) { sum += i; return true; }
  bool Int64(int64_t i) { sum += static_cast<size_t>(i); return true; }
  bool Uint64(uint64_t i) { sum += static_cast<size_t>(i); return true; }
  bool Double(double d) { sum += static_cast<size_t>(d); return true; }
  bool String(const char*, rapidjson::SizeType n, bool) { sum += n; return true; }
  bool Key(const char*, rapidjson::SizeType n, bool) { sum += n; return true; }
};

void BM_RapidJsonReader(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    rapidjson::Reader reader;
    // StringStream stops at the null character, which c_str() guarantees. The parse does not
    // modify the text, so each iteration can reuse it.
    rapidjson::StringStream stream(text.c_str());
    SumHandler handler;
    reader.Parse(stream, handler);
    benchmark::DoNotOptimize(handler.sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}

// The tree is built and destroyed inside the loop, so freeing its nodes is part of the measured
// time.
void BM_OurTreeParse(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    engine::json::JsonValue v = engine::json::JsonValue::Parse(text);
    benchmark::DoNotOptimize(v.Size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}

}  // namespace

BENCHMARK(BM_OurWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurTreeParse)->Unit(benchmark::kMillisecond);
// The generated main takes the library's flags: --benchmark_filter=Reader runs just the two reader
// benchmarks.
BENCHMARK_MAIN();
