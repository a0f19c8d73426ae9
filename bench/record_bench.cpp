// The record reader and writer, and the JSON tree, beside RapidJSON's bare
// SAX reader, its Writer and its Document, and simdjson's parse, on the same
// bytes. Run by hand, pinned to one core of a quiet machine:
//   taskset -c 5 build/bench/record_bench [--rounds=21] [--batch-ms=10] [--only=step]
// Each comparison runs ours and theirs in alternating batches (about
// --batch-ms each) for --rounds rounds on the same core, the side that goes
// first changing each round, so that a change of load falls on both sides
// alike. Each round gives one ratio of our time to theirs (below 1.0: we
// are faster); printed are the median of those ratios with their quartiles
// and their lowest and highest, the ratio of the two sides' best times, and
// the times themselves. The summary gives the ratio of the best times (the
// least disturbed rounds: on a shared machine a busy neighbour on the same
// core slows the two sides unequally), then the median round's ratio.
//
// Documents: a batch request of about 1 MB, the local server's answer to a
// first login and to a batch of one story step, and a player's progression
// save as the save writer writes it (indented, through the tree).
#include <benchmark/benchmark.h>
#include <sched.h>
#include <unistd.h>
#include <rapidjson/document.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#ifdef LNF_HAVE_SIMDJSON
#include <simdjson.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// Each case is one loop body, made (untimed) once per batch: what the
// constructor does is set-up, what operator() does is what is measured.
struct RecordReadCase {
  const Document& d;
  std::shared_ptr<SerializableDataLibrary> lib = SerializableDataLibrary::Instance();
  explicit RecordReadCase(const Document& doc) : d(doc) {}
  void operator()() {
    // The record is freed inside the loop: freeing is part of reading's cost.
    std::shared_ptr<SerializableDataBase> record;
    lib->SerializeFromJsonString(d.text, d.declared, record, &Lenient());
    benchmark::DoNotOptimize(record.get());
  }
};

struct RecordReadExactCase : RecordReadCase {
  engine::json::JsonTokenReader::ExactPathScope exact;
  using RecordReadCase::RecordReadCase;
};

struct RecordWriteCase {
  const Document& d;
  std::shared_ptr<SerializableDataLibrary> lib = SerializableDataLibrary::Instance();
  explicit RecordWriteCase(const Document& doc) : d(doc) {}
  void operator()() {
    Nullable<std::string> text;
    lib->SerializeToJsonString(d.record.get(), text);
    benchmark::DoNotOptimize(text->data());
  }
};

struct TokenReadCase {
  const Document& d;
  explicit TokenReadCase(const Document& doc) : d(doc) {}
  void operator()() {
    engine::json::JsonTokenReader r(d.text);
    size_t n = 0;
    while (r.Read()) ++n;
    benchmark::DoNotOptimize(n);
  }
};

struct TreeParseCase {
  const Document& d;
  explicit TreeParseCase(const Document& doc) : d(doc) {}
  void operator()() {
    engine::json::JsonValue tree = engine::json::JsonValue::Parse(d.text);
    benchmark::DoNotOptimize(tree.Size());
  }
};

struct RapidSaxCase {
  const Document& d;
  explicit RapidSaxCase(const Document& doc) : d(doc) {}
  void operator()() {
    rapidjson::Reader reader;
    rapidjson::StringStream stream(d.text.c_str());
    NullHandler handler;
    benchmark::DoNotOptimize(reader.Parse(stream, handler).IsError());
  }
};

struct RapidWriterCase {
  rapidjson::Document doc;
  explicit RapidWriterCase(const Document& d) { doc.Parse(d.text.c_str(), d.text.size()); }
  void operator()() {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    benchmark::DoNotOptimize(buffer.GetString());
  }
};

struct RapidDocumentCase {
  const Document& d;
  explicit RapidDocumentCase(const Document& doc) : d(doc) {}
  void operator()() {
    rapidjson::Document doc;
    doc.Parse(d.text.c_str(), d.text.size());
    benchmark::DoNotOptimize(doc.IsObject());
  }
};

#ifdef LNF_HAVE_SIMDJSON
struct SimdjsonCase {
  simdjson::ondemand::parser parser;
  simdjson::padded_string padded;
  explicit SimdjsonCase(const Document& d) : padded(d.text) {}
  void operator()() {
    auto doc = parser.iterate(padded);
    benchmark::DoNotOptimize(Walk(doc.get_value().value()));
  }
};
#endif

// Seconds for n runs of the case's body; the body inlines into the loop.
template <class Case>
double Batch(const Document& d, int64_t n) {
  Case c(d);
  const auto start = std::chrono::steady_clock::now();
  for (int64_t i = 0; i < n; ++i) c();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Measured {
  const char* name;
  double (*batch)(const Document&, int64_t);
};

const Measured kRecordRead{"RecordRead", Batch<RecordReadCase>};
const Measured kRecordReadExact{"RecordReadExact", Batch<RecordReadExactCase>};
const Measured kTokenRead{"TokenRead", Batch<TokenReadCase>};
const Measured kRapidSax{"RapidSax", Batch<RapidSaxCase>};
const Measured kRecordWrite{"RecordWrite", Batch<RecordWriteCase>};
const Measured kRapidWriter{"RapidWriter", Batch<RapidWriterCase>};
const Measured kTreeParse{"TreeParse", Batch<TreeParseCase>};
const Measured kRapidDocument{"RapidDocument", Batch<RapidDocumentCase>};
#ifdef LNF_HAVE_SIMDJSON
const Measured kSimdjson{"Simdjson", Batch<SimdjsonCase>};
#endif

struct Settings {
  // Batches long enough that each side runs warm: a side that has just
  // taken over the core finds caches and branch history filled by the other,
  // which costs the side whose rounds are short proportionally more.
  int rounds = 21;
  double batchSeconds = 0.01;
  std::string only;  // documents whose name holds it; empty: all
};

// Runs in one batch long enough to time well (at least the batch length).
int64_t Calibrate(const Measured& m, const Document& d, double seconds) {
  int64_t n = 1;
  while (true) {
    const double t = m.batch(d, n);
    if (t >= seconds || n >= (int64_t{1} << 30)) return n;
    const double want = seconds * 1.2 / std::max(t, 1e-9);
    n = std::max<int64_t>(n * 2, static_cast<int64_t>(static_cast<double>(n) * std::min(want, 100.0)));
  }
}

double Quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  const double place = q * static_cast<double>(v.size() - 1);
  const size_t low = static_cast<size_t>(place);
  const size_t high = std::min(low + 1, v.size() - 1);
  return v[low] + (v[high] - v[low]) * (place - static_cast<double>(low));
}

struct PairResult {
  double ratio = 0;  // median of the rounds' ratios
  double q1 = 0, q3 = 0, low = 0, high = 0;
  double bestRatio = 0;  // best time over best time
};

// Ours and theirs in alternating batches on this thread's core: in each
// round both sides run back to back (which side goes first alternates), so
// a change of load falls on both; each round gives one ratio.
PairResult Compare(const Measured& ours, const Measured& theirs, const Document& d, const Settings& settings) {
  const int64_t na = Calibrate(ours, d, settings.batchSeconds);
  const int64_t nb = Calibrate(theirs, d, settings.batchSeconds);
  std::vector<double> a, b, ratios;
  for (int r = 0; r < settings.rounds; ++r) {
    double ta, tb;
    if (r % 2 == 0) {
      ta = ours.batch(d, na) / static_cast<double>(na);
      tb = theirs.batch(d, nb) / static_cast<double>(nb);
    } else {
      tb = theirs.batch(d, nb) / static_cast<double>(nb);
      ta = ours.batch(d, na) / static_cast<double>(na);
    }
    a.push_back(ta);
    b.push_back(tb);
    ratios.push_back(ta / tb);
  }
  PairResult out;
  out.ratio = Quantile(ratios, 0.5);
  out.q1 = Quantile(ratios, 0.25);
  out.q3 = Quantile(ratios, 0.75);
  out.low = *std::min_element(ratios.begin(), ratios.end());
  out.high = *std::max_element(ratios.begin(), ratios.end());
  const double bestA = *std::min_element(a.begin(), a.end()), bestB = *std::min_element(b.begin(), b.end());
  out.bestRatio = bestA / bestB;
  std::printf("  %-15s / %-13s %6.3f  [%5.3f-%5.3f] (%5.3f-%5.3f)  best/best %6.3f  %10.3f / %10.3f us (median %10.3f / %10.3f)\n",
              ours.name, theirs.name, out.ratio, out.q1, out.q3, out.low, out.high, out.bestRatio, bestA * 1e6,
              bestB * 1e6, Quantile(a, 0.5) * 1e6, Quantile(b, 0.5) * 1e6);
  std::fflush(stdout);
  return out;
}

std::string LoadAverage() {
  std::string text;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    char buffer[128] = {};
    if (std::fgets(buffer, sizeof buffer, f)) text = buffer;
    std::fclose(f);
  }
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

std::string Cpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return "?";
  std::string out;
  for (int i = 0; i < CPU_SETSIZE; ++i)
    if (CPU_ISSET(i, &set)) out += (out.empty() ? "" : ",") + std::to_string(i);
  return out;
}

bool Flag(const char* arg, const char* name, std::string& value) {
  const size_t n = std::strlen(name);
  if (std::strncmp(arg, name, n) != 0 || arg[n] != '=') return false;
  value = arg + n + 1;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i < argc; ++i) {
    std::string value;
    if (Flag(argv[i], "--rounds", value)) settings.rounds = std::max(1, std::atoi(value.c_str()));
    else if (Flag(argv[i], "--batch-ms", value)) settings.batchSeconds = std::max(0.1, std::atof(value.c_str())) / 1000;
    else if (Flag(argv[i], "--only", value)) settings.only = value;
    else {
      std::fprintf(stderr, "usage: record_bench [--rounds=N] [--batch-ms=MS] [--only=DOCUMENT]\n");
      return 2;
    }
  }
  const auto& documents = Documents();
  std::printf("cpus %s, %d rounds of %.1f ms a side, load average %s\n", Cpus().c_str(), settings.rounds,
              settings.batchSeconds * 1000, LoadAverage().c_str());
  std::printf("ratio: median of the rounds' ratios [quartiles] (lowest-highest); best time / best time; times\n");
  struct Row {
    std::string name;
    PairResult read, tree, write;
  };
  std::vector<Row> rows;
  for (const Document& d : documents) {
    if (!settings.only.empty() && d.name.find(settings.only) == std::string::npos) continue;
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
    Row row{d.name, {}, {}, {}};
    row.read = Compare(kRecordRead, kRapidSax, d, settings);
    row.tree = Compare(kTreeParse, kRapidDocument, d, settings);
    row.write = Compare(kRecordWrite, kRapidWriter, d, settings);
    Compare(kRecordReadExact, kRapidSax, d, settings);
    Compare(kTokenRead, kRapidSax, d, settings);
#ifdef LNF_HAVE_SIMDJSON
    Compare(kSimdjson, kRapidSax, d, settings);
#endif
    rows.push_back(row);
  }
  std::printf("\nload average %s\n", LoadAverage().c_str());
  std::printf("%-20s %-26s %-26s %-26s\n", "document", "reader / SAX", "tree / Document", "writer / Writer");
  auto cell = [](const PairResult& r) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f (median %.3f)", r.bestRatio, r.ratio);
    return std::string(text);
  };
  for (const Row& row : rows)
    std::printf("%-20s %-26s %-26s %-26s\n", row.name.c_str(), cell(row.read).c_str(), cell(row.tree).c_str(),
                cell(row.write).c_str());
  return 0;
}
