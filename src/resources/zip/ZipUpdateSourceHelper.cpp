/*
 * Downloads a zip to a uniquely named temporary file, has a worker extract it, and loads the two
 * manifests of a folder. The URL overloads build a request and pass it to the request overload,
 * which waits for the response and then for the extraction. Failures go to the log or the response
 * callbacks, the error handler and the optional result, rather than being thrown to the waiting
 * routine. The result is a plain pointer written across waits, so it must outlive the routine.
 */
#include "resources/zip/ZipUpdateSourceHelper.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <random>

#include "engine/device/Log.h"
#include "engine/io/DataFolders.h"
#include "engine/io/File.h"
#include "resources/ResourceException.h"
#include "resources/paths/Utility.h"
#include "resources/web/DownloadHandlerFile.h"
#include "resources/web/WebRequestHelper.h"

namespace fs = std::filesystem;

namespace Vantorel::Kelt::ResourceManagement {

std::string ZipUpdateSourceHelper::DownloadTempFolder() {
  return (engine::DataFolders::TemporaryCache() / "dfTemp").string();
}

std::string ZipUpdateSourceHelper::NewGuid() {
  // One generator per thread, seeded once, so concurrent calls need no lock.
  static thread_local std::mt19937_64 random{std::random_device{}()};
  uint64_t high = random(), low = random();
  // Clears bits 12 to 15 and puts 4 there, so the third group always starts with 4.
  high = (high & ~0xF000ull) | 0x4000ull;             // version 4
  // The top two bits become binary 10, so the fourth group starts with 8, 9, a or b.
  low = (low & ~(3ull << 62)) | (2ull << 62);         // variant 1
  // 32 hex digits, 4 hyphens and the closing zero make 37.
  char text[37];
  // The high half fills the groups of 8, 4 and 4 digits, the low half those of 4 and 12.
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
  return text;
}

int64_t ZipUpdateSourceHelper::LocalTicks() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // A tick is 100 ns, so dividing nanoseconds by 100 turns one second into 10000000 ticks.
  int64_t unixTicks = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
  constexpr int64_t TicksAtUnixEpoch = 621355968000000000;
  // tm_gmtoff is in seconds east of UTC: at UTC+2 it is 7200 and adds 72000000000 ticks.
  return TicksAtUnixEpoch + unixTicks + static_cast<int64_t>(local.tm_gmtoff) * 10000000;
}

namespace {

// Stands in for the download when it could not even begin. The handler gets code 0, as there was
// no response, and fetched is left untouched.
engine::Routine ReportUnfetched(std::string error, WebRequestErrorHandler errorHandler, ZipFetchResult* result) {
  engine::Log::Error(error);
  if (result) result->error = error;
  if (errorHandler) errorHandler(error, 0);
  co_return;
}

// Holds its own reference to the request through the download and the extraction, and disposes of
// it only after both have ended.
engine::Routine FetchThenDispose(std::shared_ptr<WebRequest> request, std::string extractFolder,
                                 WebRequestErrorHandler errorHandler,
                                 ZipUpdateSourceHelper::DownloadStatus reportDownloadStatus,
                                 ZipUpdateSourceHelper::ExtractStatus zipExtractStatus, ZipFetchResult* result) {
  co_await ZipUpdateSourceHelper::DownloadAndExtract(request, std::move(extractFolder), std::move(errorHandler),
                                                     std::move(reportDownloadStatus), std::move(zipExtractStatus),
                                                     result);
  request->Dispose();
}

}  // namespace

// Not a coroutine itself: the file handler is created during the call, and a failure there is
// turned into a routine that reports it, so the caller awaits both outcomes in the same way.
engine::Routine ZipUpdateSourceHelper::DownloadAndExtract(std::string url, std::string extractFolder,
                                                          WebRequestErrorHandler errorHandler,
                                                          DownloadStatus reportDownloadStatus,
                                                          ExtractStatus zipExtractStatus, ZipFetchResult* result) {
  std::unique_ptr<DownloadHandlerFile> handler;
  try {
    handler = std::make_unique<DownloadHandlerFile>(DownloadTempFolder() + "/" + NewGuid(), 4096);
  } catch (const ResourceException& e) {
    return ReportUnfetched(e.what(), std::move(errorHandler), result);
  }
  return FetchThenDispose(WebRequest::Get(std::move(url), std::move(handler)), std::move(extractFolder),
                          std::move(errorHandler), std::move(reportDownloadStatus), std::move(zipExtractStatus),
                          result);
}

engine::Routine ZipUpdateSourceHelper::DownloadAndExtractNoCache(std::string url, std::string extractFolder,
                                                                 WebRequestErrorHandler errorHandler,
                                                                 DownloadStatus reportDownloadStatus,
                                                                 ExtractStatus zipExtractStatus,
                                                                 ZipFetchResult* result) {
  return DownloadAndExtract(url + "?tmp=" + std::to_string(LocalTicks()), std::move(extractFolder),
                            std::move(errorHandler), std::move(reportDownloadStatus), std::move(zipExtractStatus),
                            result);
}

engine::Routine ZipUpdateSourceHelper::DownloadAndExtract(std::shared_ptr<WebRequest> request,
                                                          std::string extractFolder,
                                                          WebRequestErrorHandler errorHandler,
                                                          DownloadStatus reportDownloadStatus,
                                                          ExtractStatus zipExtractStatus, ZipFetchResult* result) {
  request->SendWebRequest();
  // Called once, right after sending. A caller that wants to show progress keeps the request and
  // polls it.
  if (reportDownloadStatus) reportDownloadStatus(*request);
  // The raw pointer stays valid because the routine's own shared_ptr parameter keeps the request
  // alive during the wait.
  co_await engine::WaitUntil([raw = request.get()] { return raw->isDone(); });

  std::string fetchedFile;
  auto* fileHandler = dynamic_cast<DownloadHandlerFile*>(request->downloadHandler());
  WebRequestHelper::ProcessResponse(
      *request,
      [&](WebRequest&) {
        if (!fileHandler) return;
        // The path is copied before the handler is disposed of, and a path that is not empty is
        // what lets the extraction below begin.
        fetchedFile = fileHandler->LocalFilePath();
        fileHandler->Dispose();
      },
      [&](const std::string& error, int64_t code) {
        if (fileHandler) fileHandler->Dispose();
        // An empty error text is replaced for the result only, for example by "Response code 404";
        // the error handler gets the text and code unchanged.
        if (result) result->error = error.empty() ? "Response code " + std::to_string(code) : error;
        if (errorHandler) errorHandler(error, code);
      });
  if (fetchedFile.empty()) co_return;
  // Set before extracting, so a zip that arrives but cannot be unpacked leaves fetched true and
  // extracted false.
  if (result) result->fetched = true;

  // Must be a shared_ptr, since Process calls shared_from_this.
  auto operation = std::make_shared<ZipExtractAsyncOperation>(fetchedFile, std::move(extractFolder));
  operation->Process();
  if (zipExtractStatus) zipExtractStatus(*operation);
  co_await engine::WaitUntil([raw = operation.get()] { return raw->isDone(); });
  // Read only after isDone answered true, which makes the worker's write to the text visible here.
  if (!operation->error().empty()) {
    engine::Log::Error("Zip extraction failed: " + operation->error());
    if (result) result->error = operation->error();
    if (errorHandler) errorHandler(operation->error(), 0);
  } else if (result) {
    result->extracted = true;
  }
}

// The two files are looked up independently, so either may be missing without affecting the other.
// One that exists but cannot be read throws ResourceException.
std::pair<ResourceManifest, ZipManifest> ZipUpdateSourceHelper::LoadFLAndZM(const std::string& folder) {
  std::pair<ResourceManifest, ZipManifest> manifests;
  std::string base = folder + "/" + Utility::GetPlatformName();
  std::string text;
  if (engine::File::Exists(base + ".fl")) {
    if (!engine::File::ReadAll(base + ".fl", text)) throw ResourceException("Cannot read " + base + ".fl");
    manifests.first = ResourceManifest::Parse(text);
  }
  if (engine::File::Exists(base + ".zm")) {
    if (!engine::File::ReadAll(base + ".zm", text)) throw ResourceException("Cannot read " + base + ".zm");
    manifests.second = ZipManifest::Parse(text);
  }
  return manifests;
}

}  // namespace Vantorel::Kelt::ResourceManagement
