/*
 * Installs content and serves loads from it. Initialize reads the local manifest and combines the
 * update sources, Verify compares the two, and UpdateResource carries out the result and hands the
 * bundle manifest to AssetBundleManager. They must run in that order, as each builds on the
 * localManifest and source left by the one before, and UpdateResource gives both up at its end.
 * Bundle and level loads wait for inited, while raw resource reads need only current, which lets
 * UpdateResource read the bundle manifest before it is finished.
 */
#include "resources/game/GameResource.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/device/Log.h"
#include "engine/io/DataFolders.h"
#include "engine/io/File.h"
#include "engine/io/SaveWriter.h"
#include "engine/text/Format.h"
#include "resources/ResourceException.h"
#include "resources/game/ReadFileAsync.h"
#include "resources/manifest/AssetBundleManifest.h"
#include "resources/manifest/LocalAssetBundleManifest.h"
#include "resources/manifest/ManifestException.h"
#include "resources/paths/ContentPathGuard.h"
#include "resources/paths/Utility.h"
#include "resources/scramble/ScrambleKeys.h"
#include "resources/update/NetworkZipUpdateSource.h"
#include "resources/update/StreamingAssetsZipUpdateSource.h"
#include "resources/zip/ZipUpdateSourceHelper.h"

namespace fs = std::filesystem;

namespace Lanternfall {

using namespace Vantorel::Kelt::ResourceManagement;
using OperatorType = UpdateDetailsElement::OperatorType;

Vantorel::Kelt::ResourceManagement::DownloadAssetStatusHandler GameResource::DownloadAssetStatusHandler;
Vantorel::Kelt::ResourceManagement::WebRequestErrorHandler GameResource::NetworkErrorHandler;

namespace {

engine::Handle<GameResource>& instanceHandle() {
  static engine::Handle<GameResource> instance;
  return instance;
}

const char* OperatorName(OperatorType type) {
  switch (type) {
    case OperatorType::Add: return "Add";
    case OperatorType::Delete: return "Delete";
    case OperatorType::Remove: return "Remove";
    case OperatorType::Update: return "Update";
  }
  return "?";
}

// The flags' member names joined as the log has always shown them ("Download, Extract").
std::string UpdateTypeName(int type) {
  if (type == UpdateDetailsElement::None) return "None";
  static const std::pair<int, const char*> names[] = {{UpdateDetailsElement::Download, "Download"},
                                                      {UpdateDetailsElement::Extract, "Extract"},
                                                      {UpdateDetailsElement::Copy, "Copy"},
                                                      {UpdateDetailsElement::Redirect, "Redirect"}};
  std::string text;
  int known = 0;
  for (const auto& [flag, name] : names) {
    known |= flag;
    if (type & flag) text += (text.empty() ? "" : ", ") + std::string(name);
  }
  // A single bit outside the four flags makes the whole value print as a number, so that an
  // unknown flag is not hidden behind the known names.
  return (type & ~known) ? std::to_string(type) : text;
}

// A missing file gives an empty manifest; so does a damaged one, reported, so
// that the start installs everything again instead of failing at every start.
std::unique_ptr<LocalResourceManifest> ReadLocalManifest(const std::string& path) {
  auto manifest = std::make_unique<LocalResourceManifest>();
  // Manifest writes go through this same writer and may still be queued; without the flush an
  // older file could be read.
  engine::SaveWriter::Shared().Flush();
  if (!engine::File::Exists(path)) return manifest;
  std::string text, error;
  try {
    // Thrown so that a read error shares the handler below with the parse errors.
    if (!engine::File::ReadAll(path, text, &error)) throw ResourceException(error);
    *manifest = LocalResourceManifest::Parse(text);
  } catch (const std::exception& e) {
    engine::Log::Error("The local manifest " + path + " cannot be read (" + e.what() +
                       "); the built-in content is installed again.");
    *manifest = LocalResourceManifest();
  }
  return manifest;
}

// Runs the work and keeps its exception in the outcome instead of letting it escape, so that
// WaitFor can hand it to each waiter.
engine::Routine Capture(engine::Routine work, std::shared_ptr<GameResource::Outcome> outcome) {
  // Also when the facade's object is destroyed and takes this routine with it.
  struct Ending {
    GameResource::Outcome& outcome;
    // Destroying a suspended coroutine runs the destructors of its locals but no code after the
    // co_await, so this is the one place that can still end the outcome. The parameter it refers
    // to is destroyed after the locals.
    ~Ending() {
      if (outcome.done) return;
      outcome.error = std::make_exception_ptr(ResourceException("The resource facade was destroyed during a load."));
      outcome.done = true;
    }
  } ending{*outcome};
  try {
    co_await std::move(work);
  } catch (...) {
    outcome->error = std::current_exception();
  }
  outcome->done = true;
}

}  // namespace

GameResource* GameResource::Instance() {
  auto& instance = instanceHandle();
  if (!instance) {
    engine::GameObject* object = engine::GameObject::Create("GameResource");
    instance = object->AddComponent<GameResource>();
    DontDestroyOnLoad(object);
  }
  return instance.Get();
}

std::string GameResource::GetStreamingAssetsPath() { return engine::DataFolders::ReadOnlyData().string(); }

std::shared_ptr<GameResource::Outcome> GameResource::StartHere(engine::Routine work) {
  auto outcome = std::make_shared<Outcome>();
  engine::RoutineHandle started = StartRoutine(Capture(std::move(work), outcome));
  // Work that ended inside StartRoutine has already set done. If it has not and the routine is not
  // running, nothing would set it later, and WaitFor would wait forever.
  if (!outcome->done && !started.IsRunning()) {
    outcome->error = std::make_exception_ptr(ResourceException("The resource facade cannot run routines now."));
    outcome->done = true;
  }
  return outcome;
}

engine::Routine GameResource::WaitFor(std::shared_ptr<Outcome> outcome) {
  // The frame keeps the outcome alive; the wait holds a plain pointer (no
  // owning capture inside a co_await expression).
  const Outcome* watched = outcome.get();
  if (!watched->done) co_await engine::WaitUntil([watched] { return watched->done; });
  // The exception stays stored in the outcome, so several waiters on one load all receive it.
  if (outcome->error) std::rethrow_exception(outcome->error);
}

void GameResource::AddLocalUpdateSource(int priority) {
  // The callback asks this handle each time instead of holding a plain this, so a zip reported
  // after the facade is gone is ignored.
  engine::Handle<GameResource> self(this);
  updateSources.push_back(std::make_shared<StreamingAssetsZipUpdateSource>(
      GetStreamingAssetsPath(), Utility::GetPlatformName(), engine::DataFolders::Persistent().string(),
      DownloadAssetStatusHandler, [self](const std::string& zip) {
        if (GameResource* facade = self.Get()) facade->DownloadAndExtractAssetEnd(zip);
      }));
  // The two lists are parallel: DoInitialize pairs them by index, so each added source needs one
  // entry in both.
  priorities.push_back(priority);
}

void GameResource::AddNetworkUpdateSource(std::string url, uint64_t version, int priority) {
  engine::Handle<GameResource> self(this);
  updateSources.push_back(std::make_shared<NetworkZipUpdateSource>(
      std::move(url), Utility::GetPlatformName(), version, engine::DataFolders::Persistent().string(),
      NetworkErrorHandler, DownloadAssetStatusHandler, [self](const std::string& zip) {
        if (GameResource* facade = self.Get()) facade->DownloadAndExtractAssetEnd(zip);
      }));
  priorities.push_back(priority);
}

engine::Routine GameResource::Initialize() {
  // Bundle and level loads begun from here on wait until UpdateResource has finished and set the
  // flag again.
  inited = false;
  co_await RunHere(DoInitialize());
}

engine::Routine GameResource::DoInitialize() {
  localManifest.reset();
  localManifestPath = engine::DataFolders::Persistent().string() + "/" + Utility::GetPlatformName() + ".fl";
  engine::Log::Info("localManifestPath:" + localManifestPath);
  localManifest = ReadLocalManifest(localManifestPath);
  auto combined = std::make_shared<CombinedUpdateSource>();
  for (size_t i = 0; i < updateSources.size(); ++i) {
    // AutomaticPriority is a marker and not a rank: such a source is appended without a number,
    // which leaves its place to CombinedUpdateSource.
    if (priorities[i] == AutomaticPriority)
      combined->Append(updateSources[i]);
    else
      combined->Append(updateSources[i], priorities[i]);
  }
  co_await combined->Initialize();
  // Assigned only after the combined source has initialised, so an exception there does not put a
  // half-ready one in place.
  source = combined;
}

UpdateDetails& GameResource::Verify() {
  // Both are null before the first Initialize and again after an UpdateResource that reached its
  // end.
  if (!source || !localManifest) throw ResourceException("Verify needs an initialised resource facade.");
  source->Verify(*localManifest);
  source->MakeDownloadList();
  return source->GetUpdateDetails();
}

engine::Routine GameResource::UpdateResource() { co_await RunHere(DoUpdateResource()); }

engine::Routine GameResource::DoUpdateResource() {
  if (!source || !localManifest) throw ResourceException("UpdateResource needs an initialised resource facade.");
  const fs::path temp = ZipUpdateSourceHelper::DownloadTempFolder();
  std::error_code ec;
  // The removal at the end of this routine is not reached when a step throws, so leftovers of such
  // a run are cleared here. The error code keeps a folder that cannot be cleared from throwing.
  fs::remove_all(temp, ec);
  fs::create_directories(temp, ec);
  // Obsolete entries leave localManifest before the zips of this update add theirs to it through
  // DownloadAndExtractAssetEnd.
  DeleteUseless();
  co_await source->Update();

  auto copy = std::make_shared<LocalResourceManifest>(localManifest->Copy());
  // No source manifest means the built-in zip could not be read: the version stays.
  if (const IResourceManifest* latest = source->Manifest()) copy->SetVersion(latest->Version());
  WriteLocalManifest(*copy);
  // From here until the next Initialize, Verify and UpdateResource refuse to run and a late zip
  // report returns at once.
  localManifest.reset();
  source.reset();
  // The file keeps tag paths; only the copy in memory is resolved.
  copy->ProcessPath();
  // Must be set before the read below, which looks the .abm file up in current.
  current = copy;

  const std::string abmName = Utility::GetPlatformName() + ".abm";
  std::string abmText;
  // This read does not wait for inited, which is still false; a bundle load at this point would
  // wait for this very routine. The text can be captured by reference because it lives in this
  // routine's suspended frame.
  co_await LoadResourceText(abmName, [&abmText](std::string text) { abmText = std::move(text); });
  std::shared_ptr<AssetBundleManifest> bundles;
  try {
    bundles = std::make_shared<AssetBundleManifest>(AssetBundleManifest::Parse(abmText));
  } catch (const ManifestException& e) {
    throw ResourceException("The bundle manifest " + abmName + " cannot be read: " + e.what());
  }
  // The view refers to both manifests; it keeps them alive for as long as the manager holds it.
  std::shared_ptr<const LocalAssetBundleManifest> view(
      new LocalAssetBundleManifest(*current, *bundles),
      [keep = std::make_pair(current, bundles)](const LocalAssetBundleManifest* p) { delete p; });
  AssetBundleManager::Initialize(std::move(view));
  // Set after the manager has its manifest, since the loads held in WaitUntilInited go on to use
  // the manager as soon as they see it.
  inited = true;
  fs::remove_all(temp, ec);
}

void GameResource::DeleteUseless() {
  UpdateDetails& details = source->GetUpdateDetails();
  for (const auto& name : details.GetAll()) {
    const auto& element = details.Get(name);
    engine::Log::Info(engine::text::Format("res {0}   {1}    {2}", name, OperatorName(element->operatorType),
                                           UpdateTypeName(element->updateType)));
    if (element->operatorType != OperatorType::Delete && element->operatorType != OperatorType::Remove) continue;
    if (!localManifest->Contains(name)) continue;
    // A reference into localManifest, so the entry may be removed only after its path and flag
    // have been used.
    const LocalResourceData& entry = localManifest->Get(name);
    engine::Log::Info("Delete " + Utility::ProcessPath(entry.path));
    // Only a deletable file inside the content folder goes; a read-in-place or
    // stray path keeps its file, and only the entry is dropped.
    if (!entry.deletable) {
      engine::Log::Info("Kept " + name + ": it is not deletable");
    } else if (auto file = ContentPathGuard::ContentFile(entry.path)) {
      std::error_code ec;
      if (!fs::is_directory(*file, ec)) {
        // A file that is already gone is no error for fs::remove; only a real failure gives the
        // warning.
        fs::remove(*file, ec);
        if (ec) engine::Log::Warning("Cannot delete " + file->string() + ": " + ec.message());
      }
      Utility::DeleteEmptyDirectory(file->parent_path());
    }
    localManifest->resources.Remove(name);
  }
  // Queued once for all deletions and before the update goes on, so the saved list does not depend
  // on the update reaching its end.
  WriteLocalManifest(*localManifest);
}

// Enters the files of one finished zip in the local manifest. Names planned for deletion are
// passed over, as DeleteUseless deals with those.
void GameResource::DownloadAndExtractAssetEnd(const std::string& zip) {
  if (!source || !localManifest) return;
  UpdateDetails& details = source->GetUpdateDetails();
  if (const auto* names = details.groupRes.Find(zip)) {
    for (const auto& name : *names) {
      if (!details.Contains(name)) continue;
      const OperatorType type = details.Get(name)->operatorType;
      if (type != OperatorType::Add && type != OperatorType::Update) continue;
      LocalResourceData data(ResourceData{source->GetHash(name), source->GetSize(name), source->GetEncryptType(name)});
      data.path = source->GetPath(name);
      data.deletable = source->GetDeletable(name);
      localManifest->Set(name, std::move(data));
    }
  }
  // Written after each zip and not once at the end: if the third of five zips fails, the entries
  // of the first two have already been handed to the writer.
  WriteLocalManifest(*localManifest);
}

void GameResource::WriteLocalManifest(const LocalResourceManifest& manifest) const {
  // On the writer's thread: after the files it lists, and a crash before it
  // lands only installs them again.
  engine::SaveWriter::Shared().Write(localManifestPath, manifest.ToJson(), [path = localManifestPath](const std::string& error) {
    // May run after WriteLocalManifest has returned, so it carries its own copy of the path.
    engine::Log::Error("Cannot write the local manifest " + path + ": " + error);
  });
}

std::string GameResource::GetResourcePath(const std::string& resource) const {
  // During a later Initialize and Verify, current still holds the previous install and answers
  // from it until UpdateResource replaces it.
  if (!current) throw ResourceException("No content is installed yet.");
  return current->GetPath(resource);
}

engine::Routine GameResource::WaitUntilInited() {
  while (!inited) co_await engine::NextFrame{};
}

// The reference this load takes on the bundle stays after the callback; UnloadAsset gives one
// back.
engine::Routine GameResource::PreloadAssetBundle(
    std::string bundleName, std::function<void(const std::shared_ptr<engine::AssetBundle>&)> callback) {
  co_await RunHere(RoutineLoadAssetBundle(std::move(bundleName), std::move(callback)));
}

engine::Routine GameResource::RoutineLoadAssetBundle(
    std::string bundleName, std::function<void(const std::shared_ptr<engine::AssetBundle>&)> callback) {
  co_await WaitUntilInited();
  // The local keeps the operation alive across the wait, as the manager drops its own pointer once
  // Update answers false.
  const auto operation = AssetBundleManager::LoadAssetBundleOnly(bundleName);
  co_await *operation;
  LoadedAssetBundle* loaded = AssetBundleManager::GetLoadedAssetBundle(bundleName);
  // The operation also ends for a bundle that could not be opened, whose record holds a null
  // bundle, so both cases are checked before the callback.
  if (!loaded || !loaded->assetBundle) throw ResourceException("Bundle " + bundleName + " could not be loaded.");
  if (callback) callback(loaded->assetBundle);
}

void GameResource::UnloadAsset(const std::string& bundleName, bool unloadAllLoadedObjects) {
  AssetBundleManager::UnloadAssetBundle(bundleName, unloadAllLoadedObjects);
}

void GameResource::UnloadAssetImmediately(const std::string& bundleName, bool unloadAllLoadedObjects) {
  AssetBundleManager::UnloadAssetBundleImmediately(bundleName, unloadAllLoadedObjects);
}

engine::Routine GameResource::LoadResourceBytes(std::string resource, std::function<void(std::string)> callback) {
  co_await RunHere(RoutineLoadResourceBytes(std::move(resource), std::move(callback)));
}

engine::Routine GameResource::LoadResourceText(std::string resource, std::function<void(std::string)> callback) {
  // The bytes are UTF-8 text as they stand.
  co_await RunHere(RoutineLoadResourceBytes(std::move(resource), std::move(callback)));
}

engine::Routine GameResource::RoutineLoadResourceBytes(std::string resource,
                                                       std::function<void(std::string)> callback) {
  if (!current) throw ResourceException("No content is installed yet: cannot read " + resource + ".");
  // A copy and not a reference, because another update may replace current while this routine
  // waits for the read.
  const LocalResourceData entry = current->Get(resource);
  auto read = std::make_shared<ReadFileAsync>(entry.path, entry.size);
  read->ReadAsync();
  // The read is polled ten times a second, so one that ends after 0.02 s is noticed at about 0.1
  // s.
  const engine::WaitForSeconds poll(0.1);
  while (!read->IsCompleted()) co_await poll;
  // Looked at before the data is taken, and rethrown here so that it reaches whoever awaits the
  // load.
  if (std::exception_ptr error = read->Error()) std::rethrow_exception(error);
  auto plain = Utility::Decrypt(entry.encrypType, read->TakeData(), ScrambleKeys::XXTEAPassword);
  // An empty result means the bytes could not be unscrambled; the callback is then not called.
  if (!plain) throw ResourceException("Resource " + resource + " cannot be unscrambled.");
  if (callback) callback(std::move(*plain));
}

engine::Routine GameResource::LoadLevel(std::string bundleName, std::string levelName, bool isAdditive) {
  co_await RunHere(RoutineLoadLevel(std::move(bundleName), std::move(levelName), isAdditive));
}

engine::Routine GameResource::RoutineLoadLevel(std::string bundleName, std::string levelName, bool isAdditive) {
  co_await WaitUntilInited();
  const auto operation = AssetBundleManager::LoadLevelAsync(bundleName, levelName, isAdditive);
  // Resumes when the engine's scene request is done, which is later than the moment the bundle is
  // loaded.
  co_await *operation;
}

}  // namespace Lanternfall
