// The record reader and writer, and the JSON tree, beside RapidJSON's bare
// SAX reader, its Writer and its Document, and simdjson's parse, on the same
// bytes. Run by hand from a Release tree: build-rel/bench/record_bench
// [--benchmark_repetitions=N --benchmark_enable_random_interleaving=true].
// Prints Google Benchmark's table, then the ratios of our time to the other
// parser's (below 1.0: we are faster), from the best of the repetitions.
//
// Documents: a batch request of about 1 MB, the local server's answer to a
// first login and to a batch of one story step, and a player's progression
// save as the save writer writes it (indented, through the tree).
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <rapidjson/document.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#ifdef LNF_HAVE_SIMDJSON
#include <simdjson.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/JsonTokenReader.h"
#include "engine/json/JsonValue.h"
#include "foundation/actions/ActionItem.h"
#include "foundation/actions/RunActionParamDTO.h"
#include "foundation/actions/RunActionResponseDTO.h"
#include "foundation/base/DeploymentSettings.h"
#include "foundation/login/LoginRequest.h"
#include "foundation/login/LoginResponseDTO.h"
#include "foundation/records/JsonSerializeOptions.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/world/PlayerDataFactory.h"
#include "game/data/CharacterSnapshot.h"
#include "game/data/LNFPlayerDataFactory.h"
#include "game/data/PlayerProgression.h"
#include "game/data/ProgressionSnapshot.h"
#include "game/replayactions/story/UpdatePlayerProgression.h"
#include "server/ConfigDocument.h"
#include "server/PlayerService.h"
#include "server/RequestAuth.h"

using namespace Kestrix::BaseGame;

namespace {

struct Document {
  std::string name;
  std::string text;
  std::type_index declared = typeid(void);
  std::shared_ptr<SerializableDataBase> record;  // as read, for the writer
};

// As the client SDK reads replies: unknown classes and enumeration names as none.
const JsonSerializeOptions& Lenient() {
  static const JsonSerializeOptions options{.ignoreMissedClass = true, .ignoreUndefinedEnumType = true};
  return options;
}

std::string Text(const SerializableDataBase& record, bool named = false) {
  Nullable<std::string> text;
  auto lib = SerializableDataLibrary::Instance();
  if (named) lib->SerializeToJsonStringAuto(&record, text);
  else lib->SerializeToJsonString(&record, text);
  return text.value_or("");
}

std::shared_ptr<SerializableDataBase> ReadRecord(const std::string& text, std::type_index declared) {
  std::shared_ptr<SerializableDataBase> record;
  SerializableDataLibrary::Instance()->SerializeFromJsonString(text, declared, record, &Lenient());
  return record;
}

std::shared_ptr<LnF::Game::Data::ProgressionSnapshot> Snapshot(int i) {
  auto snapshot = std::make_shared<LnF::Game::Data::ProgressionSnapshot>();
  snapshot->backgroundName = std::string("bg_harbor_night");
  snapshot->musicName = std::vector<Nullable<std::string>>{std::string("theme_lanterns")};
  for (int c = 0; c < 2; ++c) {
    auto character = std::make_shared<LnF::Game::Data::CharacterSnapshot>();
    character->charaPosition = c + 1;
    character->charaName = std::string(c ? "Brann" : "Aria");
    character->charaExpression = std::string(i % 3 ? "smile" : "\"worried\"\n");
    character->charaAvatar = std::string("avatar_0") + std::to_string(c);
    character->charaZoom = std::string("Close");
    snapshot->characters->push_back(character);
  }
  return snapshot;
}

// The documents, made once through the real server and records.
const std::vector<Document>& Documents() {
  static const std::vector<Document> documents = [] {
    std::vector<Document> out;
    const std::string source = LNF_SOURCE_DIR;
    auto settings =
        std::make_shared<const DeploymentSettings>(DeploymentSettings::LoadFromFile(source + "/content/settings/deployment.json"));
    DeploymentSettings::SetCurrent(*settings);
    PlayerDataFactory::SetInstance(std::make_shared<LnF::Game::Data::LNFPlayerDataFactory>());

    LnF::Server::ServerOptions options;
    options.dataDir = std::filesystem::temp_directory_path() / ("record_bench_" + std::to_string(::getpid()));
    options.settings = settings;
    options.configDocument = source + "/content/GameConfig/config_all.json";
    LnF::Server::PlayerService service(options);

    LoginRequest request;
    request.ClientVersion = "1.0.0 (1)";
    request.TimeZone = "Asia/Shanghai";
    std::string body = Text(request, true);
    LnF::Server::RequestHeaders login;
    login.loginToken = LnF::Server::RequestAuth::MakeLoginToken(6, "bench-device", settings->DeviceIdKey());
    login.signature = LnF::Server::RequestAuth::Sign(body, settings->RequestSalt());
    std::string loginReply = service.Login(body, login);

    auto reply = std::dynamic_pointer_cast<RunActionResponseDTO>(ReadRecord(loginReply, typeid(RunActionResponseDTO)));
    auto answer = std::dynamic_pointer_cast<LoginResponseDTO>(reply->Data->Responses->front()->Result);
    auto& gameData = *answer->PlayerProfileDTO->gameDataList;
    auto progression = std::dynamic_pointer_cast<LnF::Game::Data::PlayerProgression>(*gameData.Find("PlayerProgression"));

    // One story step, as the client sends it after the first line.
    auto step = std::make_shared<LnF::ReplayActions::UpdatePlayerProgression>();
    step->SeasonNumber = progression->currentSeason;
    step->EpisodeNumber = progression->currentEpisode;
    step->commandIndex = progression->runtime_command_idx;
    step->snapshot = Snapshot(0);
    RunActionParamDTO stepBatch;
    stepBatch.SessionId = answer->SessionId;
    stepBatch.Actions.emplace();
    auto item = std::make_shared<ActionItem>();
    item->Action = step;
    item->Time = answer->ServerTime;
    item->SequenceId = 1;
    stepBatch.Actions->push_back(item);
    std::string stepBody = Text(stepBatch);
    LnF::Server::RequestHeaders batchHeaders;
    batchHeaders.sessionId = *answer->SessionId;
    batchHeaders.channel = "OrderPlayer";
    batchHeaders.signature = LnF::Server::RequestAuth::Sign(stepBody, settings->RequestSalt());
    std::string stepReply = service.RunActions(stepBody, batchHeaders);

    // About 1 MB of story steps.
    RunActionParamDTO big;
    big.SessionId = answer->SessionId;
    big.Actions.emplace();
    for (int i = 0; i % 200 || Text(big).size() < (1u << 20); ++i) {
      auto s = std::make_shared<LnF::ReplayActions::UpdatePlayerProgression>();
      s->SeasonNumber = 1 + i % 3;
      s->EpisodeNumber = 1 + i % 12;
      s->commandIndex = i;
      s->lastChoice = i % 4;
      s->snapshot = Snapshot(i);
      auto it = std::make_shared<ActionItem>();
      it->Action = s;
      it->Time = answer->ServerTime + i;
      it->SequenceId = i + 1;
      big.Actions->push_back(it);
    }

    Nullable<engine::json::JsonValue> saveTree;
    SerializableDataLibrary::Instance()->SerializeToJsonObject(progression.get(), saveTree);

    out.push_back({"batch_1mb", Text(big), typeid(RunActionParamDTO), nullptr});
    out.push_back({"first_login_reply", loginReply, typeid(RunActionResponseDTO), nullptr});
    out.push_back({"step_reply", stepReply, typeid(RunActionResponseDTO), nullptr});
    out.push_back({"progression_save", saveTree->ToString(true) + "\n", typeid(LnF::Game::Data::PlayerProgression),
                   nullptr});
    for (auto& d : out) {
      d.record = ReadRecord(d.text, d.declared);
      if (!d.record) std::fprintf(stderr, "record_bench: %s does not read\n", d.name.c_str());
    }
    std::filesystem::remove_all(options.dataDir);
    return out;
  }();
  return documents;
}

// Bare SAX: every value reported, nothing kept.
struct NullHandler : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, NullHandler> {};

#ifdef LNF_HAVE_SIMDJSON
// Every value visited: strings unescaped, numbers parsed.
size_t Walk(simdjson::ondemand::value value) {
  size_t n = 1;
  switch (value.type()) {
    case simdjson::ondemand::json_type::object:
      for (auto field : value.get_object()) {
        n += field.unescaped_key().value().size();
        n += Walk(field.value());
      }
      break;
    case simdjson::ondemand::json_type::array:
      for (auto element : value.get_array()) n += Walk(element.value());
      break;
    case simdjson::ondemand::json_type::string: n += value.get_string().value().size(); break;
    case simdjson::ondemand::json_type::number: n += static_cast<size_t>(value.get_double().value() != 0); break;
    case simdjson::ondemand::json_type::boolean: n += value.get_bool().value(); break;
    case simdjson::ondemand::json_type::null: break;
  }
  return n;
}
#endif

void SetBytes(benchmark::State& state, const Document& d) {
  state.SetBytesProcessed(static_cast<int64_t>(d.text.size()) * state.iterations());
}

void RecordRead(benchmark::State& state, const Document& d) {
  auto lib = SerializableDataLibrary::Instance();
  for (auto _ : state) {
    std::shared_ptr<SerializableDataBase> record;
    lib->SerializeFromJsonString(d.text, d.declared, record, &Lenient());
    benchmark::DoNotOptimize(record.get());
  }
  SetBytes(state, d);
}

void RecordReadExact(benchmark::State& state, const Document& d) {
  engine::json::JsonTokenReader::ExactPathScope exact;
  RecordRead(state, d);
}

void RecordWrite(benchmark::State& state, const Document& d) {
  auto lib = SerializableDataLibrary::Instance();
  for (auto _ : state) {
    Nullable<std::string> text;
    lib->SerializeToJsonString(d.record.get(), text);
    benchmark::DoNotOptimize(text->data());
  }
  SetBytes(state, d);
}

void TokenRead(benchmark::State& state, const Document& d) {
  for (auto _ : state) {
    engine::json::JsonTokenReader r(d.text);
    size_t n = 0;
    while (r.Read()) ++n;
    benchmark::DoNotOptimize(n);
  }
  SetBytes(state, d);
}

void TreeParse(benchmark::State& state, const Document& d) {
  for (auto _ : state) {
    engine::json::JsonValue tree = engine::json::JsonValue::Parse(d.text);
    benchmark::DoNotOptimize(tree.Size());
  }
  SetBytes(state, d);
}

void RapidSax(benchmark::State& state, const Document& d) {
  for (auto _ : state) {
    rapidjson::Reader reader;
    rapidjson::StringStream stream(d.text.c_str());
    NullHandler handler;
    benchmark::DoNotOptimize(reader.Parse(stream, handler).IsError());
  }
  SetBytes(state, d);
}

void RapidWriter(benchmark::State& state, const Document& d) {
  rapidjson::Document doc;
  doc.Parse(d.text.c_str(), d.text.size());
  for (auto _ : state) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    benchmark::DoNotOptimize(buffer.GetString());
  }
  SetBytes(state, d);
}

void RapidDocument(benchmark::State& state, const Document& d) {
  for (auto _ : state) {
    rapidjson::Document doc;
    doc.Parse(d.text.c_str(), d.text.size());
    benchmark::DoNotOptimize(doc.IsObject());
  }
  SetBytes(state, d);
}

#ifdef LNF_HAVE_SIMDJSON
void Simdjson(benchmark::State& state, const Document& d) {
  simdjson::ondemand::parser parser;
  simdjson::padded_string padded(d.text);
  for (auto _ : state) {
    auto doc = parser.iterate(padded);
    benchmark::DoNotOptimize(Walk(doc.get_value().value()));
  }
  SetBytes(state, d);
}
#endif

// Keeps each run's real time by name: when repeated, the best of the
// repetitions (the machine is shared, and other work only ever slows a run).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      std::string name = run.benchmark_name();
      bool aggregate = run.run_type == Run::RT_Aggregate;
      if (aggregate && run.aggregate_name != "min") continue;
      if (aggregate) name = run.run_name.str();
      if (!aggregate && times_.count(name) && repeated_.count(name)) continue;
      if (aggregate) repeated_.insert(name);
      times_[name] = run.GetAdjustedRealTime();
    }
  }
  double Time(const std::string& name) const {
    auto it = times_.find(name);
    return it == times_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> times_;
  std::set<std::string> repeated_;
};

}  // namespace

int main(int argc, char** argv) {
  const auto& documents = Documents();
  using Fn = void (*)(benchmark::State&, const Document&);
  const std::vector<std::pair<const char*, Fn>> runs = {
      {"RecordRead", RecordRead},     {"RecordReadExact", RecordReadExact}, {"TokenRead", TokenRead},
      {"RapidSax", RapidSax},         {"RecordWrite", RecordWrite},         {"RapidWriter", RapidWriter},
      {"TreeParse", TreeParse},       {"RapidDocument", RapidDocument},
#ifdef LNF_HAVE_SIMDJSON
      {"Simdjson", Simdjson},
#endif
  };
  for (const Document& d : documents) {
    engine::json::JsonTokenReader check(d.text);
    while (check.Read()) {
    }
    std::printf("%s: %zu bytes, %s path\n", d.name.c_str(), d.text.size(), check.OnExactPath() ? "exact" : "fast");
    if (std::getenv("RECORD_BENCH_DUMP")) {
      std::string path = std::string(std::getenv("RECORD_BENCH_DUMP")) + "/" + d.name + ".json";
      if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(d.text.data(), 1, d.text.size(), f);
        std::fclose(f);
      }
    }
    for (const auto& [name, fn] : runs)
      benchmark::RegisterBenchmark((std::string(name) + "/" + d.name).c_str(), fn, d)
          ->Unit(benchmark::kMicrosecond)
          ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  auto ratio = [&](const char* ours, const char* theirs, const std::string& doc) {
    double a = reporter.Time(std::string(ours) + "/" + doc), b = reporter.Time(std::string(theirs) + "/" + doc);
    if (a > 0 && b > 0) std::printf("  %-16s / %-14s %6.2f\n", ours, theirs, a / b);
  };
  std::printf("\nratios (our time / theirs):\n");
  for (const Document& d : documents) {
    std::printf("%s (%zu bytes)\n", d.name.c_str(), d.text.size());
    ratio("RecordRead", "RapidSax", d.name);
    ratio("RecordReadExact", "RapidSax", d.name);
    ratio("RecordRead", "RecordReadExact", d.name);
    ratio("TokenRead", "RapidSax", d.name);
    ratio("RecordWrite", "RapidWriter", d.name);
    ratio("TreeParse", "RapidDocument", d.name);
#ifdef LNF_HAVE_SIMDJSON
    ratio("Simdjson", "RapidSax", d.name);
    ratio("TokenRead", "Simdjson", d.name);
#endif
  }
  benchmark::Shutdown();
  return 0;
}
