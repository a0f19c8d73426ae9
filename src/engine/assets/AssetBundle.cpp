/*
 * Opens a content bundle from a file, stream or memory, then decodes its assets on demand and
 * caches the results by name. The Load functions meet in Open, which reads the header and index
 * and registers the scenes. An asset load goes through LoadViews, or through StartBackground and
 * later Settle when its type can decode on a worker; both paths end in the same loaded_ map, so
 * callers share one set of objects. Unload sets a flag that later loads check, and waits for the
 * workers before it closes the source.
 */
#include "engine/assets/AssetBundle.h"

#include "engine/assets/AssetBundleCreateRequest.h"
#include "engine/assets/AssetBundleException.h"
#include "engine/assets/AssetBundleRequest.h"
#include "engine/assets/AssetDecodeContext.h"
#include "engine/assets/FileBundleSource.h"
#include "engine/assets/StreamBundleSource.h"
#include "engine/assets/TemplateReader.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Log.h"
#include "engine/io/MemoryStream.h"
#include "engine/worker/WorkerPool.h"

namespace engine {

namespace {

const std::string SceneType = "Scene";

// The span does not own the bytes, so the string must outlive its use.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace

AssetBundle::AssetBundle(std::unique_ptr<BundleSource> source, AssetBundleIndex index)
    : source_(std::move(source)), index_(std::move(index)) {}

// The decoders on workers read this bundle's name; it outlives them.
AssetBundle::~AssetBundle() { WaitForBackground(); }

void AssetBundle::WaitForBackground() {
  for (const auto& [assetName, background] : background_)
    background.job->Wait();
}

std::shared_ptr<AssetBundle> AssetBundle::Open(std::unique_ptr<BundleSource> source) {
  const uint64_t total = source->Length();
  // Checked before the first read so that the header is known to fit in the source.
  if (total < AssetBundleIndex::HeaderSize)
    throw AssetBundleException(AssetBundleError::NotABundle, "Not a content bundle (too short)");
  std::string header = source->ReadAt(0, AssetBundleIndex::HeaderSize);
  // The header gives the length of the index, which follows it directly; only then can the index
  // be read and parsed.
  uint32_t length = AssetBundleIndex::ReadIndexLength(Bytes(header), total);
  std::string index = source->ReadAt(AssetBundleIndex::HeaderSize, length);
  auto parsed = AssetBundleIndex::Parse(Bytes(header), Bytes(index), total);
  std::shared_ptr<AssetBundle> bundle(new AssetBundle(std::move(source), std::move(parsed)));
  // Scenes are registered here and not in the constructor because weak_from_this is empty until a
  // shared_ptr owns the bundle.
  bundle->RegisterScenes();
  return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& path, uint64_t offset) {
  return Open(std::make_unique<FileBundleSource>(path, offset));
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromStream(Stream& stream) {
  return Open(std::make_unique<StreamBundleSource>(stream));
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string bytes) {
  return Open(std::make_unique<StreamBundleSource>(std::make_unique<MemoryStream>(std::move(bytes))));
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::Finish(
    const std::string& what, const std::function<std::shared_ptr<AssetBundle>()>& load) {
  auto request = std::make_shared<AssetBundleCreateRequest>();
  // The load runs to its end inside this call. An exception becomes the request's error text, so
  // the caller gets a finished request with no bundle.
  try {
    request->bundle_ = load();
  } catch (const std::exception& e) {
    request->error_ = e.what();
    Log::Error("Failed to load bundle " + what + ": " + e.what());
  }
  request->done_ = true;
  return request;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::filesystem::path& path,
                                                                         uint64_t offset) {
  return Finish(path.string(), [&] { return LoadFromFile(path, offset); });
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromStreamAsync(Stream& stream) {
  return Finish("from a stream", [&] { return LoadFromStream(stream); });
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  for (const auto& e : index_.entries)
    if (e.type != SceneType) names.push_back(e.name);
  return names;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
  std::vector<std::string> names;
  for (const auto& e : index_.entries)
    if (e.type == SceneType) names.push_back(e.name);
  return names;
}

std::string AssetBundle::ReadPayload(const AssetEntry& entry) {
  if (unloaded_)
    throw AssetBundleException(AssetBundleError::Unloaded, "Bundle " + name() + " is unloaded");
  // Entry offsets count from the start of the payload area: with payloadStart 200 and offset 50,
  // the read begins at 250.
  return source_->ReadAt(index_.payloadStart + entry.offset, entry.size);
}

const std::vector<AssetView>* AssetBundle::LoadViews(const std::string& assetName, std::type_index type) {
  if (unloaded_)
    throw AssetBundleException(AssetBundleError::Unloaded, "Bundle " + name() + " is unloaded");
  int at = index_.Find(assetName);
  if (at < 0) return nullptr;
  const AssetEntry& entry = index_.entries[static_cast<size_t>(at)];
  // The type is checked before the cache, so a wrong type gives null whether or not the asset is
  // already decoded.
  if (!AssetTypeRegistry::Produces(entry, type)) return nullptr;
  if (auto it = loaded_.find(assetName); it != loaded_.end()) return &it->second;
  // This copy is needed: Settle erases the map entry and still uses the job and views afterwards.
  if (auto it = background_.find(assetName); it != background_.end()) {
    // Asked for now while a worker decodes it: one decode, one object.
    const Background running = it->second;
    running.job->Wait();
    return &Settle(assetName, running);
  }

  const AssetTypeRegistry::AssetType* assetType = AssetTypeRegistry::Find(entry.type);
  // Holds the names now being decoded, since a decoder may load other assets of this bundle. If a
  // asks for b and b asks for a, the second insert of a fails and the load throws instead of
  // recursing without end.
  if (!decoding_.insert(assetName).second)
    throw AssetBundleException(AssetBundleError::DamagedPayload,
                               "Asset \"" + assetName + "\" of bundle \"" + name() + "\" refers to itself");
  try {
    std::string payload = ReadPayload(entry);
    AssetDecodeContext context(*this, entry, payload);
    std::vector<AssetView> views = assetType->decode(context);
    decoding_.erase(assetName);
    return &loaded_.emplace(assetName, std::move(views)).first->second;
  } catch (...) {
    // The name must leave the set on failure too, or a later attempt would be taken for a
    // self-reference.
    decoding_.erase(assetName);
    throw;
  }
}

const std::vector<AssetView>& AssetBundle::Settle(const std::string& assetName, const Background& done) {
  // The job is compared because the name may have a newer decode by now: a failed one was settled
  // and dropped, then another started. An old request must not remove that one.
  if (auto it = background_.find(assetName); it != background_.end() && it->second.job == done.job)
    background_.erase(it);
  // Requests that share a job each settle it. The first moves the views into loaded_, and the
  // later ones must return from here because done.views has been emptied.
  if (auto it = loaded_.find(assetName); it != loaded_.end()) return it->second;
  // A failed decode leaves nothing in loaded_, so the next load tries again.
  if (auto error = done.job->error()) std::rethrow_exception(error);
  return loaded_.emplace(assetName, std::move(*done.views)).first->second;
}

std::optional<AssetBundle::Background> AssetBundle::StartBackground(const std::string& assetName,
                                                                    std::type_index type) {
  // Returning none, not throwing, sends LoadAssetAsync on to LoadViews, which raises the unloaded
  // error that the request then records.
  if (unloaded_) return std::nullopt;
  int at = index_.Find(assetName);
  if (at < 0) return std::nullopt;
  const AssetEntry& entry = index_.entries[static_cast<size_t>(at)];
  if (!AssetTypeRegistry::Produces(entry, type) || loaded_.count(assetName)) return std::nullopt;
  if (auto it = background_.find(assetName); it != background_.end()) return it->second;
  const AssetTypeRegistry::AssetType* assetType = AssetTypeRegistry::Find(entry.type);
  if (!assetType || !assetType->decodesOffThread) return std::nullopt;
  // The source is read here: it is not made for two threads.
  Background background{nullptr, std::make_shared<std::vector<AssetView>>()};
  // The entry, payload and decoder are copied into the job, and the result goes to the vector
  // shared with Background. If reading the payload throws, no job is submitted and background_ is
  // unchanged.
  background.job = WorkerPool::Shared().Submit(
      [bundle = this, entry, payload = ReadPayload(entry), views = background.views, decode = assetType->decode] {
        AssetDecodeContext context(*bundle, entry, payload);
        *views = decode(context);
      });
  background_.emplace(assetName, background);
  return background;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(const std::string& assetName, std::type_index type) {
  auto request = std::make_shared<AssetBundleRequest>(type);
  auto fail = [assetName, bundleName = name()](const AssetBundleRequest& r, const std::exception& e) {
    r.error_ = e.what();
    Log::Error(std::string("Failed to load asset ") + assetName + " of bundle " + bundleName + ": " + e.what());
  };
  try {
    if (auto background = StartBackground(assetName, type)) {
      // The request holds the bundle weakly, so a pending load does not keep it alive, but it
      // shares the job and views and can still poll them after the bundle is gone.
      request->settle_ = [weak = weak_from_this(), assetName, done = *background, fail](const AssetBundleRequest& r) {
        // False means still running; once the job is done, both success and failure mark the
        // request done and return true.
        if (!done.job->isDone()) return false;
        try {
          auto bundle = weak.lock();
          if (!bundle || bundle->isUnloaded())
            throw AssetBundleException(AssetBundleError::Unloaded, "The bundle was unloaded while the asset loaded");
          r.views_ = bundle->Settle(assetName, done);
        } catch (const std::exception& e) {
          fail(r, e);
        }
        r.done_ = true;
        return true;
      };
      return request;
    }
    // A missing name or a wrong type is no error here: the request ends done, with no views and no
    // message.
    if (const auto* views = LoadViews(assetName, type)) request->views_ = *views;
  } catch (const std::exception& e) {
    fail(*request, e);
  }
  request->done_ = true;
  return request;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  // Only the first call acts, so Unload(true) after Unload(false) destroys nothing.
  if (unloaded_) return;
  unloaded_ = true;
  // The flag is already set, so no new decode can start while this waits for the running ones.
  // Their results are then dropped unsettled.
  WaitForBackground();
  background_.clear();
  source_->Close();
  if (unloadAllLoadedObjects) {
    // Only GameObject views hold a Handle, so the type test must come before the cast. The handle
    // gives null for a template that is already destroyed.
    for (auto& [assetName, views] : loaded_)
      for (auto& view : views)
        if (view.type == std::type_index(typeid(GameObject)))
          if (GameObject* root = static_cast<Handle<GameObject>*>(view.object.get())->Get())
            Object::DestroyImmediate(root);
  }
  loaded_.clear();
}

void AssetBundle::RegisterScenes() {
  std::weak_ptr<AssetBundle> weak = weak_from_this();
  for (const auto& entry : index_.entries) {
    if (entry.type != SceneType) continue;
    const std::string sceneName = entry.name;
    // The callback outlives this call, so it copies the scene name and holds the bundle weakly;
    // registering a scene does not keep its bundle loaded. The payload is read again on each build
    // and not cached.
    SceneManager::Register(sceneName, [weak, sceneName](Scene&) {
      auto bundle = weak.lock();
      if (!bundle || bundle->isUnloaded()) {
        Log::Error("The bundle of scene " + sceneName + " is not loaded");
        return;
      }
      int at = bundle->index_.Find(sceneName);
      const AssetEntry& e = bundle->index_.entries[static_cast<size_t>(at)];
      // A failed read, parse or build is logged and does not leave the callback.
      try {
        std::string payload = bundle->ReadPayload(e);
        AssetDecodeContext context(*bundle, e, payload);
        TemplateReader::BuildScene(context.ParseJson(), context);
      } catch (const std::exception& ex) {
        Log::Error(std::string("Scene ") + sceneName + " could not be built: " + ex.what());
      }
    });
  }
}

}  // namespace engine
