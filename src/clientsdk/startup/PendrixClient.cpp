/*
 * Collects exceptions from the engine's log and from direct reports, and posts each new one as
 * JSON to the server. Both sources only push into a TrapTable under its lock, where an MD5
 * signature separates new exceptions from repeats. OnEngineUpdate later takes the waiting traps,
 * adds the device and session facts and starts one upload routine per trap. The facts sit in one
 * process-wide store with a lock of its own, and traps wait there until a root URL is set.
 */
#include "clientsdk/startup/PendrixClient.h"

#include <exception>
#include <utility>

#include "engine/json/JsonTextWriter.h"
#include "engine/routine/Waits.h"
#include "foundation/base/Md5Signature.h"

namespace Kestrix::ClientSDK {

namespace {

// The facts are written on the main thread and read where traps are built;
// the lock keeps a late writer from tearing a text under a reader.
struct Facts {
  std::mutex lock;
  std::string rootUrl, devicePlatform, deviceId, gameMainVersion, gameBuildId, gamePatchId, profileId, sessionId;
};

// Built on the first call, which C++ makes thread-safe, so a fact can be set before any client
// exists.
Facts& TheFacts() {
  static Facts facts;
  return facts;
}

// Returns a copy made under the lock. Two reads in a row are two separate locks, so a profile id
// and a session id may come from different moments.
std::string Read(std::string Facts::*field) {
  Facts& facts = TheFacts();
  std::lock_guard<std::mutex> lock(facts.lock);
  return facts.*field;
}

void Write(std::string Facts::*field, std::string value) {
  Facts& facts = TheFacts();
  std::lock_guard<std::mutex> lock(facts.lock);
  facts.*field = std::move(value);
}

}  // namespace

std::string PendrixClient::TrapData::ToJson() const {
  engine::json::JsonTextWriter writer;
  writer.StartObject();
  writer.PropertyName("type");
  writer.String(type);
  writer.PropertyName("data");
  writer.StartObject();
  // Pairs each JSON name with a pointer to its field, so the loop copies no text. A new field in
  // the data is sent only once it has a row here; empty facts are written too.
  const std::pair<const char*, const std::string*> members[] = {
      {"devicePlatform", &data.devicePlatform},     {"deviceId", &data.deviceId},
      {"gameMainVersion", &data.gameMainVersion},   {"gameBuildId", &data.gameBuildId},
      {"gamePatchId", &data.gamePatchId},           {"profileId", &data.profileId},
      {"sessionId", &data.sessionId},               {"exceptionSource", &data.exceptionSource},
      {"exceptionMessage", &data.exceptionMessage}, {"exceptionStackTrace", &data.exceptionStackTrace},
  };
  for (const auto& [name, value] : members) {
    writer.PropertyName(name);
    writer.String(*value);
  }
  writer.EndObject();
  writer.EndObject();
  return writer.TakeText();
}

PendrixClient::PendrixClient(std::shared_ptr<engine::net::IHttpClient> transport)
    : transport(std::move(transport)), table(std::make_shared<TrapTable>()) {}

// A copy shares the transport and settings but starts with an empty table: counters and waiting
// traps stay with the original, as do its listener id and set-up flag.
PendrixClient::PendrixClient(const PendrixClient& other)
    : EngineSingleton<PendrixClient>(other),
      catchExceptionOnEditor(other.catchExceptionOnEditor),
      catchExceptionOnIOS(other.catchExceptionOnIOS),
      catchExceptionOnAndroid(other.catchExceptionOnAndroid),
      exceptionTimeOut(other.exceptionTimeOut),
      transport(other.transport),
      table(std::make_shared<TrapTable>()) {
  table->debugOutput = other.table->debugOutput.load();
}

PendrixClient::~PendrixClient() { RemoveExceptionHandling(); }

bool PendrixClient::EnableExceptionEngineDebugOutput() const { return table->debugOutput; }
void PendrixClient::SetEnableExceptionEngineDebugOutput(bool enable) { table->debugOutput = enable; }

// Does nothing without an instance or with catchExceptionOnAndroid off, the same switch that
// silences the Report methods.
void PendrixClient::Init() {
  try {
    PendrixClient* client = Instance();
    if (client && client->catchExceptionOnAndroid) client->SetupExceptionHandling();
  } catch (...) {
    // Reporting must never stop the start-up.
  }
}

void PendrixClient::SetupExceptionHandling() {
  if (isExceptionHandlingSetup) return;
  engine::Log::Info("PendrixClient adds HandleException to the engine's threaded log callback");
  // The listener captures the table and not the client, so a log call still running on another
  // thread while the client is destroyed finds a live table.
  std::shared_ptr<TrapTable> shared = table;
  listenerId = engine::Log::AddListener(
      [shared](engine::LogLevel level, std::string_view message, std::string_view stackTrace) {
        HandleLogEntry(*shared, message, stackTrace, level);
      },
      engine::LogLevel::Exception);
  isExceptionHandlingSetup = true;
}

// Runs from both OnDestroy and the destructor; the flag turns the second call into a no-op and
// lets SetupExceptionHandling register again later.
void PendrixClient::RemoveExceptionHandling() {
  if (!isExceptionHandlingSetup) return;
  engine::Log::RemoveListener(listenerId);
  listenerId = -1;
  isExceptionHandlingSetup = false;
}

void PendrixClient::HandleException(std::string_view condition, std::string_view stackTrace,
                                    engine::LogLevel type) {
  HandleLogEntry(*table, condition, stackTrace, type);
}

void PendrixClient::HandleLogEntry(TrapTable& table, std::string_view condition, std::string_view stackTrace,
                                   engine::LogLevel type) {
  // Also ends any loop: the error lines written below carry another level, so they would return
  // here if they reached the listener.
  if (type != engine::LogLevel::Exception) return;
  try {
    if (table.debugOutput) {
      engine::Log::Error("Unexpected Exception Found!: " + std::string(condition));
      engine::Log::Error("Unexpected Exception StackTrace:");
      engine::Log::Error(stackTrace);
    }
    PushExceptionToNetTrap(table, "Client", std::string(condition), std::string(stackTrace));
  } catch (...) {
    // The hook runs inside someone else's log call: nothing may escape it.
  }
}

void PendrixClient::ReportException(const std::string& type, const std::string& message,
                                    const std::string& stackTrace) {
  if (!catchExceptionOnAndroid) return;
  PushExceptionToNetTrap(*table, type, message, stackTrace);
}

void PendrixClient::ReportIapTessaroError(const std::string& message) {
  if (!catchExceptionOnAndroid) return;
  PushExceptionToNetTrap(*table, "IapTessaro", message, "");
}

// Queues the first occurrence with a counter of 1; a repeat only raises the counter. Uploading
// empties the waiting list but leaves the counters, so three equal exceptions give one upload and
// a count of 3.
void PendrixClient::PushExceptionToNetTrap(TrapTable& table, std::string source, std::string message,
                                           std::string stackTrace) {
  // Hashed before the lock is taken, to keep other threads waiting as briefly as possible. The
  // source is part of the signature, so the same text from "Client" and "RemoteService" counts as
  // two exceptions.
  std::string signature = Kestrix::BaseGame::Md5Signature::GenerateMd5(source + message + stackTrace);
  bool reportFull = false;
  {
    std::lock_guard<std::mutex> lock(table.lock);
    auto found = table.exceptionCounters.find(signature);
    if (found != table.exceptionCounters.end()) {
      ++found->second;
      return;
    }
    // Checked after the lookup, so a known exception is still counted when the table is full; only
    // new signatures are turned away.
    if (table.exceptionCounters.size() >= MaxExceptionSignatures) {
      // True just for the first rejection, so the full table is logged once and not per exception.
      reportFull = !table.fullLogged;
      table.fullLogged = true;
    } else {
      table.exceptionCounters.emplace(std::move(signature), 1);
      table.waiting.push_back({std::move(source), std::move(message), std::move(stackTrace)});
    }
  }
  // Logged outside the lock; an error line never comes back here as a trap.
  if (reportFull) engine::Log::Error("PendrixClient exception table is full, new exceptions are not reported");
}

std::map<std::string, int> PendrixClient::ExceptionCounters() const {
  std::lock_guard<std::mutex> lock(table->lock);
  return table->exceptionCounters;
}

// Counts traps not yet taken for upload; one whose request is still running is no longer included.
size_t PendrixClient::WaitingTrapCount() const {
  std::lock_guard<std::mutex> lock(table->lock);
  return table->waiting.size();
}

std::optional<std::string> PendrixClient::ExceptionTrapUrl() {
  std::string root = RootUrl();
  if (root.empty()) return std::nullopt;
  return root + PendrixRelativeUrl;
}

void PendrixClient::OnEngineUpdate() { StartWaitingUploads(); }

void PendrixClient::OnDestroy() { RemoveExceptionHandling(); }

void PendrixClient::StartWaitingUploads() {
  std::vector<Trap> ready;
  {
    std::lock_guard<std::mutex> lock(table->lock);
    // Leaving before the URL is asked for keeps idle frames from logging the waiting message.
    if (table->waiting.empty()) return;
  }
  std::optional<std::string> url = ExceptionTrapUrl();
  if (!url) {
    // Logged once per wait; finding a URL resets the flag.
    if (!waitLogged) engine::Log::Info("PendrixClient exception traps wait for the root url");
    waitLogged = true;
    return;
  }
  waitLogged = false;
  {
    std::lock_guard<std::mutex> lock(table->lock);
    // Takes the whole list in one step, including traps pushed since the check above, so building
    // JSON and starting routines happens outside the lock.
    ready.swap(table->waiting);
  }
  for (Trap& trap : ready) {
    TrapData trapData;
    trapData.data.devicePlatform = DevicePlatform();
    // The trap has already left the waiting list, so it is dropped here, and its counter keeps a
    // repeat from being queued. The platform therefore has to be set before the root URL.
    if (trapData.data.devicePlatform.empty()) {
      engine::Log::Error("Error While SendNetTrapRequst: devicePlatform is not set");
      continue;
    }
    // Facts are read at upload time: an exception caught before login but sent after it carries
    // the later session id.
    trapData.data.deviceId = DeviceId();
    trapData.data.gameMainVersion = GameMainVersion();
    trapData.data.gameBuildId = GameBuildId();
    trapData.data.gamePatchId = GamePatchId();
    trapData.data.profileId = ProfileId();
    trapData.data.sessionId = SessionId();
    trapData.data.exceptionSource = std::move(trap.source);
    trapData.data.exceptionMessage = std::move(trap.message);
    trapData.data.exceptionStackTrace = std::move(trap.stackTrace);
    StartRoutine(SendNetTrapRequst(*url, trapData.ToJson()));
  }
}

// Takes its texts by value because the coroutine lives on after the caller's loop has destroyed
// its own strings.
engine::Routine PendrixClient::SendNetTrapRequst(std::string url, std::string content) {
  if (!transport) {
    engine::Log::Error("Network Error While SendNetTrapRequst: no HTTP client");
    co_return;
  }
  // Shared with the callback, which can then still write its result if the routine is gone by that
  // time.
  auto outcome = std::make_shared<std::optional<engine::net::HttpResult>>();
  engine::net::HttpRequestInfo info;
  info.method = engine::net::HttpMethod::Post;
  info.url = std::move(url);
  info.body = std::move(content);
  info.contentType = "application/json";
  info.timeoutSeconds = exceptionTimeOut;
  engine::net::HttpCallbacks callbacks;
  callbacks.onComplete = [outcome](const engine::net::HttpResult& result) { *outcome = result; };
  // The callback only stores the result; the routine looks for it once a frame and does the
  // logging itself.
  transport->Send(std::move(info), std::move(callbacks));
  while (!outcome->has_value()) co_await engine::NextFrame{};
  const engine::net::HttpResult& result = **outcome;
  // Neither branch puts the trap back, so each is tried once.
  if (result.isNetworkError) {
    engine::Log::Error("Network Error While SendNetTrapRequst: " + result.error);
  } else {
    engine::Log::Info("Received SendNetTrapRequst " + std::to_string(result.responseCode) + " - " + result.body);
  }
}

std::string PendrixClient::RootUrl() { return Read(&Facts::rootUrl); }
// Releases the waiting traps at the next engine update, so the other facts should be in place
// first.
void PendrixClient::SetRootUrl(std::string value) { Write(&Facts::rootUrl, std::move(value)); }
std::string PendrixClient::DevicePlatform() { return Read(&Facts::devicePlatform); }
void PendrixClient::SetDevicePlatform(std::string value) { Write(&Facts::devicePlatform, std::move(value)); }
std::string PendrixClient::DeviceId() { return Read(&Facts::deviceId); }
void PendrixClient::SetDeviceId(std::string value) { Write(&Facts::deviceId, std::move(value)); }
std::string PendrixClient::GameMainVersion() { return Read(&Facts::gameMainVersion); }
void PendrixClient::SetGameMainVersion(std::string value) { Write(&Facts::gameMainVersion, std::move(value)); }
std::string PendrixClient::GameBuildId() { return Read(&Facts::gameBuildId); }
void PendrixClient::SetGameBuildId(std::string value) { Write(&Facts::gameBuildId, std::move(value)); }
std::string PendrixClient::GamePatchId() { return Read(&Facts::gamePatchId); }
void PendrixClient::SetGamePatchId(std::string value) { Write(&Facts::gamePatchId, std::move(value)); }
std::string PendrixClient::ProfileId() { return Read(&Facts::profileId); }
void PendrixClient::SetProfileId(std::string value) { Write(&Facts::profileId, std::move(value)); }
std::string PendrixClient::SessionId() { return Read(&Facts::sessionId); }
void PendrixClient::SetSessionId(std::string value) { Write(&Facts::sessionId, std::move(value)); }

}  // namespace Kestrix::ClientSDK
