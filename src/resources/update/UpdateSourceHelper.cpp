/*
 * Compares manifests and fetches single files for the update sources. Verify only works out the
 * differences and leaves updateType to its caller. Download and FetchManifest share Fetch, which
 * buffers the whole response in memory before passing it on.
 */
#include "resources/update/UpdateSourceHelper.h"

#include <filesystem>
#include <set>

#include "engine/device/Log.h"
#include "engine/io/File.h"
#include "resources/manifest/ManifestException.h"
#include "resources/paths/ContentPathGuard.h"
#include "resources/web/DownloadHandlerBuffer.h"
#include "resources/web/WebRequestHelper.h"
#include "resources/zip/ZipUpdateSourceHelper.h"

namespace fs = std::filesystem;

namespace Vantorel::Kelt::ResourceManagement {

using OperatorType = UpdateDetailsElement::OperatorType;

namespace {

void AddElement(UpdateDetails& details, const std::string& name, OperatorType type) {
  auto element = std::make_shared<UpdateDetailsElement>();
  element->name = name;
  element->operatorType = type;
  details.Add(std::move(element));
}

// A path that ContentPathGuard does not resolve counts as missing, and so does a file whose check
// fails, since exists then answers false instead of throwing.
bool FileIsMissing(const ILocalResourceManifest& local, const std::string& name) {
  auto path = ContentPathGuard::ContentFile(local.GetPath(name));
  std::error_code ec;
  return !path || !fs::exists(*path, ec);
}

// Fetches url, handing the finished request to process when the response check passes.
engine::Routine Fetch(std::string url, WebRequestErrorHandler errorHandler,
                      std::function<void(WebRequest&)> reportStatus, std::function<void(const std::string&)> process) {
  auto request = WebRequest::Get(std::move(url), std::make_unique<DownloadHandlerBuffer>());
  request->SendWebRequest();
  if (reportStatus) reportStatus(*request);
  // The request stays owned by this routine's frame during the wait, which keeps the raw pointer
  // valid.
  co_await engine::WaitUntil([raw = request.get()] { return raw->isDone(); });
  WebRequestHelper::ProcessResponse(
      *request,
      [&](WebRequest& done) { process(static_cast<DownloadHandlerBuffer*>(done.downloadHandler())->data()); },
      errorHandler);
  request->Dispose();
}

}  // namespace

// Example: local has a, b and c, latest has a and d. Then d is Add, a is Update only if its hash
// differs or its file is missing, and b and c are left in remaining to be dropped.
UpdateDetails UpdateSourceHelper::Verify(const ILocalResourceManifest& local, const IResourceManifest& latest) {
  UpdateDetails details;
  std::vector<std::string> localNames = local.GetAll();
  std::set<std::string> remaining(localNames.begin(), localNames.end());
  std::set<std::string> missing;
  for (const auto& name : localNames) {
    // Only deletable resources are looked for on disk; the others are judged by hash alone.
    if (local.GetDeletable(name) && FileIsMissing(local, name)) missing.insert(name);
  }
  for (const auto& name : latest.GetAll()) {
    if (!remaining.count(name)) {
      AddElement(details, name, OperatorType::Add);
      continue;
    }
    // A missing file is fetched again even when the hashes agree. Erasing the name here leaves in
    // missing only names that latest does not list.
    if (missing.erase(name)) {
      AddElement(details, name, OperatorType::Update);
    } else if (local.GetHash(name) != latest.GetHash(name)) {
      AddElement(details, name, OperatorType::Update);
    }
    remaining.erase(name);
  }
  for (const auto& name : localNames) {
    if (!remaining.count(name)) continue;
    // With the file already gone, or not deletable, only the entry has to go, hence Remove; Delete
    // is kept for a deletable file not found missing.
    if (missing.count(name)) {
      AddElement(details, name, OperatorType::Remove);
    } else if (local.GetDeletable(name)) {
      engine::Log::Info("useless " + name);
      AddElement(details, name, OperatorType::Delete);
    } else {
      AddElement(details, name, OperatorType::Remove);
    }
  }
  return details;
}

engine::Routine UpdateSourceHelper::Download(std::string res, std::string baseUrl, std::string savePath,
                                             WebRequestErrorHandler errorHandler, RequestStatus reportStatus) {
  std::string url = baseUrl + "/" + res + "?tmp=" + std::to_string(ZipUpdateSourceHelper::LocalTicks());
  co_await Fetch(url, errorHandler, reportStatus, [&](const std::string& body) {
    // The name is joined to savePath and checked before writing. If the guard gives no target, the
    // body is dropped and the refusal logged.
    auto target = ContentPathGuard::Inside(savePath, fs::path(savePath) / res);
    if (!target) {
      ContentPathGuard::LogRefused("resource name", res);
      return;
    }
    std::string error;
    if (!engine::File::WriteAllAtomic(*target, body, &error)) engine::Log::Error(error);
  });
}

engine::Routine UpdateSourceHelper::FetchManifest(std::string url, WebRequestErrorHandler errorHandler,
                                                  ResourceManifest* out) {
  *out = ResourceManifest();
  // The output was reset beforehand, so a failed fetch or parse leaves an empty manifest, not the
  // previous one. A parse error is logged here and does not reach the awaiting routine.
  co_await Fetch(url, errorHandler, nullptr, [&](const std::string& body) {
    try {
      *out = ResourceManifest::Parse(body);
    } catch (const ManifestException& e) {
      engine::Log::Error(std::string("Cannot read the manifest of ") + url + ": " + e.what());
    }
  });
}

}  // namespace Vantorel::Kelt::ResourceManagement
