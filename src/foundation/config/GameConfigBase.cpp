/*
 * Maps configuration records to and from JSON, signs them and fills their keyed cache maps. A
 * class's items and cache members are worked out from the record library on first use and kept per
 * runtime type; ToJObject, FromJObject and UpdateAutoCacheFields then work from that table. Cache
 * declarations sit in a separate store and must be added before the class's table is first built.
 * FromJObject does not rebuild the cache maps, so its caller runs UpdateAutoCacheFields
 * afterwards.
 */
#include "foundation/config/GameConfigBase.h"

#include <mutex>
#include <unordered_map>

#include "foundation/config/GameConfigCacheAttribute.h"
#include "foundation/config/GameConfigCollection.h"
#include "foundation/config/GameConfigItemAttribute.h"
#include "foundation/config/GameConfigToJObjectException.h"
#include "foundation/config/IGameConfigItemWithKey.h"
#include "foundation/base/Md5Signature.h"
#include "foundation/records/SerializableDataLibraryAccess.h"

namespace Kestrix::BaseGame {

namespace {

using engine::json::JsonValue;

// What a configuration class's items and cache members are, found once.
struct ConfigClassInfo {
  // When null, the class has no plain JSON view: items stays empty and FromJObject has nothing to
  // create its new instance with.
  const PlainClass* view = nullptr;
  std::vector<GameConfigItemInfo> items;
  std::vector<GameConfigCacheInfo> caches;
};

// Declarations as they were added, keyed by the declaring class. Their Reference is still unset
// here; BuildInfo resolves it on its own copies.
struct CacheDeclarationStore {
  std::mutex mutex;
  std::unordered_map<std::type_index, std::vector<GameConfigCacheInfo>> byType;
};

CacheDeclarationStore& CacheDeclarations() {
  static CacheDeclarationStore store;
  return store;
}

ConfigClassInfo BuildInfo(std::type_index type) {
  ConfigClassInfo info;
  auto lib = CurrentSerializableDataLibrary();
  info.view = PlainJsonMapping::FindClass(type);
  const GameDataClassHierarchy* entry = lib->GetDataClassHierarchyByType(type);
  // A type without a record entry gets empty lists, so ToJObject yields an empty object for it.
  if (!entry || !entry->IsRecord) return info;

  // Data members only, own first, then each base's: the registry's field order.
  for (const auto& [key, f] : entry->ClassFields) {
    // Accessor members such as "config_key" are skipped, which keeps them out of the JSON object.
    if (f.IsProperty) continue;
    const auto* item = dynamic_cast<const GameConfigItemAttribute*>(f.DataFieldAttribute.get());
    const PlainMember* member = info.view ? info.view->FindByMemberName(f.MemberName) : nullptr;
    if (item && member) info.items.push_back(GameConfigItemInfo{item->Name, member});
  }

  // The class itself comes first, then its bases, because Of returns just what was declared for
  // the one type it is asked about.
  std::vector<std::type_index> chain{type};
  chain.insert(chain.end(), entry->BaseTypes.begin(), entry->BaseTypes.end());
  for (std::type_index t : chain) {
    // Taken by value, since the reference is resolved against this class's fields and the stored
    // declaration must stay unchanged for other classes.
    for (GameConfigCacheInfo cache : GameConfigCacheDeclarations::Of(t)) {
      for (const auto& [key, f] : entry->ClassFields) {
        if (!f.IsProperty && f.MemberName == cache.ReferenceFieldName) {
          cache.Reference = f.Accessor;
          cache.ReferenceShape = f.CollectionType;
          break;
        }
      }
      // A cache whose list member was not found is kept with a null Reference, and
      // UpdateAutoCacheFields passes over it.
      info.caches.push_back(std::move(cache));
    }
  }
  return info;
}

// Entries are not rewritten or removed once built, so the returned reference stays valid after the
// lock is released. If BuildInfo throws, the slot stays null and the next call tries again. The
// lock is held while building, which in turn takes the declaration store's lock; taking the two in
// the opposite order elsewhere could deadlock.
const ConfigClassInfo& InfoOf(std::type_index type) {
  static std::mutex mutex;
  static std::unordered_map<std::type_index, std::unique_ptr<ConfigClassInfo>> infos;
  std::lock_guard lock(mutex);
  auto& info = infos[type];
  if (!info) info = std::make_unique<ConfigClassInfo>(BuildInfo(type));
  return *info;
}

}  // namespace

// Declaring the same member again replaces the earlier entry in its old position, so repeated
// registration of a class adds no duplicates.
void GameConfigCacheDeclarations::Add(std::type_index configType, GameConfigCacheInfo info) {
  CacheDeclarationStore& store = CacheDeclarations();
  std::lock_guard lock(store.mutex);
  auto& list = store.byType[configType];
  for (auto& existing : list) {
    if (existing.MemberName == info.MemberName) {
      existing = std::move(info);
      return;
    }
  }
  list.push_back(std::move(info));
}

std::vector<GameConfigCacheInfo> GameConfigCacheDeclarations::Of(std::type_index configType) {
  CacheDeclarationStore& store = CacheDeclarations();
  std::lock_guard lock(store.mutex);
  auto it = store.byType.find(configType);
  return it == store.byType.end() ? std::vector<GameConfigCacheInfo>{} : it->second;
}

GameConfigBase::GameConfigBase() = default;
GameConfigBase::~GameConfigBase() = default;

void GameConfigBase::PostLoad() {}

const PlainJsonSettings& GameConfigBase::ItemSerializerSettings() {
  return GameConfigCollection::gameConfigSerializerSettings;
}

// typeid(*this) gives the runtime class. During a base constructor that is still the base, so a
// call from there would see the base's items.
const std::vector<GameConfigItemInfo>& GameConfigBase::AutoItemInfos() const { return InfoOf(typeid(*this)).items; }

const std::vector<GameConfigCacheInfo>& GameConfigBase::AutoCacheInfos() const {
  return InfoOf(typeid(*this)).caches;
}

// The two ways to fail, an exception from the library and a plain refusal without one, end in the
// same exception type; the second gets a made-up cause so that the cause is present in both cases.
std::string GameConfigBase::ToJson() const {
  Nullable<std::string> text;
  std::exception_ptr cause;
  bool written = false;
  try {
    written = CurrentSerializableDataLibrary()->SerializeToJsonString(this, text);
  } catch (...) {
    cause = std::current_exception();
  }
  if (written && text) return *text;
  if (!cause) cause = std::make_exception_ptr(std::runtime_error("the configuration's class has no record entry"));
  throw GameConfigToJObjectException("GameConfig:" + ConfigKey.value_or("") + " ToJObject Error", cause);
}

std::string GameConfigBase::GetSignature() const { return Md5Signature::GenerateSignature(ToJson()); }

JsonValue GameConfigBase::ToJObject() const {
  PlainJsonContext context(ItemSerializerSettings());
  JsonValue out = JsonValue::MakeObject();
  for (const GameConfigItemInfo& item : AutoItemInfos()) {
    const PlainMemberCodec& codec = *item.ItemFieldInfo->codec;
    // Items that are none leave no key behind. With a = 1 and b none, the result holds just a.
    if (codec.IsNone(*this)) continue;
    PlainJsonContext::Scope scope(context, item.ItemName);
    out.Set(item.ItemName, codec.Write(*this, context));
  }
  return out;
}

void GameConfigBase::FromJObject(const JsonValue& object) {
  PlainJsonContext context(ItemSerializerSettings());
  const ConfigClassInfo& info = InfoOf(typeid(*this));
  if (!object.IsObject()) context.Fail("A configuration must be a JSON object, not " + object.ToString() + ".");
  // Everything is read into a new instance first, so that a value that does
  // not map leaves this configuration as it was.
  std::shared_ptr<SerializableDataBase> fresh = info.view && info.view->create ? info.view->create() : nullptr;
  if (!fresh) context.Fail("Could not create an instance of configuration '" + ConfigKey.value_or("") + "'.");
  for (const GameConfigItemInfo& item : info.items) {
    PlainJsonContext::Scope scope(context, item.ItemName);
    const PlainMemberCodec& codec = *item.ItemFieldInfo->codec;
    // A key that is present goes to Read even when its value is JSON null; SetNew is for a missing
    // key. Given items a and b and the object {"a":1}, a is read as 1 and b gets a new value.
    if (const JsonValue* value = object.Find(item.ItemName))
      codec.Read(*fresh, *value, context);
    else
      codec.SetNew(*fresh, context);
  }
  // Runs after the last item has been read, so nothing before this point has changed this
  // configuration. Members that are not items, the configuration key among them, keep their
  // values.
  for (const GameConfigItemInfo& item : info.items) item.ItemFieldInfo->codec->Take(*this, *fresh);
}

void GameConfigBase::UpdateAutoCacheFields() {
  for (const GameConfigCacheInfo& cache : AutoCacheInfos()) {
    if (!cache.Reference) continue;
    const std::string where = "GameConfig:" + ConfigKey.value_or("") + " cache '" + cache.MemberName + "' from '" +
                              cache.ReferenceFieldName + "': ";
    const SerializableDataMemberAccessor& list = *cache.Reference;
    // The shape is checked before Count and GetElement are used, as both treat the member as a
    // list.
    if (cache.ReferenceShape != SerializableDataFieldCollectionType::Array)
      throw std::runtime_error(where + "the reference is not a list");
    if (list.IsNone(*this)) throw std::runtime_error(where + "the list is none");
    // Gathered in full before Store runs, so a bad element cannot leave a half-filled map. An
    // empty list gives an empty map.
    std::vector<std::pair<std::string, std::shared_ptr<SerializableDataBase>>> elements;
    for (size_t i = 0, n = list.Count(*this); i < n; ++i) {
      SerializableDataValue value = list.GetElement(*this, i);
      const auto* record = std::get_if<std::shared_ptr<SerializableDataBase>>(&value);
      const auto* keyed = record ? dynamic_cast<const IGameConfigItemWithKey*>(record->get()) : nullptr;
      if (!keyed) throw std::runtime_error(where + "element " + std::to_string(i) + " has no key");
      Nullable<std::string> key = keyed->GetConfigItemKey();
      if (!key) throw std::runtime_error(where + "element " + std::to_string(i) + " has a none key");
      // Copies the shared pointer, not the record: the cache map and the list refer to the same
      // objects.
      elements.emplace_back(std::move(*key), *record);
    }
    try {
      cache.Store(*this, std::move(elements));
    } catch (const std::runtime_error& e) {
      // Adds the configuration, cache and list names to the message from Store. Caches handled
      // earlier in the loop keep their new maps.
      throw std::runtime_error(where + e.what());
    }
  }
}

}  // namespace Kestrix::BaseGame
