/*
 * Exercises a collection that holds one configuration object per key, from its defaults through
 * loading, signing and caching. The KX_RECORD blocks register the test classes and their keys, so
 * the fixture creates the record library once before the tests and installs the signing key before
 * each of them. Tests change or load configurations, then compare record text, HMAC-MD5 signatures
 * and JSON representations. A load can come from JSON objects, which fill a configuration, or from
 * DTOs, which bring ready objects; its second argument decides whether derivatives are resolved
 * afterwards.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdio>
#include <functional>

#include "engine/json/JsonValue.h"
#include "foundation/base/DeploymentSettings.h"
#include "foundation/config/GameConfigAttribute.h"
#include "foundation/config/GameConfigCacheAttribute.h"
#include "foundation/config/GameConfigCollection.h"
#include "foundation/config/GameConfigCollectionAllIndex.h"
#include "foundation/config/GameConfigCollectionDoc.h"
#include "foundation/config/GameConfigItemAttribute.h"
#include "foundation/config/GameConfigResponseDTO.h"
#include "foundation/config/GameConfigToJObjectException.h"
#include "foundation/config/GameConfigWithKeyElement.h"
#include "foundation/config/IGameConfigItemWithKey.h"
#include "foundation/config/IGameConfigServerOnly.h"
#include "foundation/plainjson/PlainJsonMapping.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/records/SerializableDataRegistration.h"

using engine::json::JsonValue;
using namespace Kestrix::BaseGame;

namespace cfgtest {

// List element whose id serves as its key in the cache map of KeyedConfig. The id is nullable so
// that a test can offer an element without a key.
struct Tier : SerializableDataBase, IGameConfigItemWithKey {
  Nullable<std::string> id;
  int32_t level = 0;
  Nullable<std::string> GetConfigItemKey() const override { return id; }
};

// Declared before the others: the collection orders by class name, not by declaration.
class NoteConfig : public GameConfigBase {
 public:
  Nullable<std::string> note;
};

// The defaults 0.5 and 3 are deliberately not zero: they show whether a value came from
// construction or from an item absent in the JSON. postLoads is not registered as an item, so
// counting PostLoad calls changes neither the text nor the signature.
class AlphaConfig : public GameConfigBase {
 public:
  float ratio = 0.5f;
  Nullable<OrderedMap<std::string, int32_t>> limits = OrderedMap<std::string, int32_t>{};
  Nullable<std::vector<std::shared_ptr<Tier>>> tiers = std::vector<std::shared_ptr<Tier>>{};
  int32_t count = 3;
  int postLoads = 0;
  void PostLoad() override { ++postLoads; }
};

// Inherits the "Alpha" descriptor; the earlier class keeps the key.
class DerivedAlphaConfig : public AlphaConfig {
 public:
  bool extra = false;
};

// The IGameConfigServerOnly base keeps this configuration out of the DTO array and the JSON
// representations. It is still created, loaded and signed like the others.
class BetaConfig : public GameConfigBase, public IGameConfigServerOnly {
 public:
  Nullable<std::vector<int32_t>> values = std::vector<int32_t>{};
};

// Claims the key "Beta" a second time. BetaConfig comes first by class name and keeps the key, so
// no object of this class appears in the collection.
class BetaTooConfig : public GameConfigBase {};

class KeyedConfig : public GameConfigWithKeyElement<Tier> {};

// No record declaration at all.
class LooseConfig : public GameConfigBase {};

// Takes a copy of Alpha's count when it is resolved, so a later change to Alpha does not show here
// until the next resolve. The starting -1 differs from any count the tests load.
// gameConfigCollection must be set before ResolveFromGameConfig runs, as it is dereferenced at
// once.
struct AlphaCount : GameConfigDerivative {
  int resolved = 0;
  int32_t count = -1;
  void ResolveFromGameConfig() override {
    ++resolved;
    count = gameConfigCollection->GetConfig<AlphaConfig>("Alpha")->count;
  }
};

}  // namespace cfgtest

KX_RECORD(cfgtest::Tier) {
  c.Attribute(SerializableDataClassAttribute("CfgTier"));
  KX_FIELD("id", id);
  KX_FIELD("level", level);
}
KX_RECORD(cfgtest::NoteConfig) {
  c.Base<GameConfigBase>();
  // By key "AANote" would sort first, yet its class name NoteConfig puts it last, after
  // AlphaConfig, BetaConfig and KeyedConfig. The order test can thus tell the two sortings apart.
  c.Attribute(GameConfigAttribute("AANote"));
  KX_FIELD_ATTR(GameConfigItemAttribute("note"), note);
}
KX_RECORD(cfgtest::AlphaConfig) {
  c.Base<GameConfigBase>();
  c.Attribute(GameConfigAttribute("Alpha"));
  KX_FIELD_ATTR(GameConfigItemAttribute("ratio"), ratio);
  KX_FIELD_ATTR(GameConfigItemAttribute("limits"), limits);
  KX_FIELD_ATTR(GameConfigItemAttribute("tiers"), tiers);
  KX_FIELD_ATTR(GameConfigItemAttribute("count"), count);
}
KX_RECORD(cfgtest::DerivedAlphaConfig) {
  c.Base<cfgtest::AlphaConfig>();
  // Although the base is declared first, a class's own items are written before inherited ones:
  // "extra" leads the JSON text and "config_key", from GameConfigBase, closes it when present.
  KX_FIELD_ATTR(GameConfigItemAttribute("extra"), extra);
}
KX_RECORD(cfgtest::BetaConfig) {
  c.Base<GameConfigBase>();
  c.Attribute(GameConfigAttribute("Beta"));
  KX_FIELD_ATTR(GameConfigItemAttribute("values"), values);
}
KX_RECORD(cfgtest::BetaTooConfig) {
  c.Base<GameConfigBase>();
  c.Attribute(GameConfigAttribute("Beta"));
}
KX_RECORD(cfgtest::KeyedConfig) {
  c.Base<GameConfigBase>();
  c.Attribute(GameConfigAttribute("Keyed"));
  KX_FIELD_ATTR(GameConfigItemAttribute("elements"), elements);
  // elementDict is declared as a cache over "elements", not as an item. UpdateAutoCacheFields
  // rebuilds it from the list, and GetElement looks elements up in it by key, so changing the list
  // alone does not change lookups.
  KX_CONFIG_CACHE(GameConfigCacheAttribute("elements"), elementDict);
}
KX_CONFIG_DERIVATIVE(cfgtest::AlphaCount, GameConfigDerivativeAttribute("AlphaCount"))

namespace {

using cfgtest::AlphaConfig;
using cfgtest::BetaConfig;
using cfgtest::KeyedConfig;
using Representations = std::vector<std::shared_ptr<GameConfigCollection::JsonRepresentation>>;

const char kSignatureKey[] = "ZyXwVuTsRqPoNmLkJiHgFeDcBa";

// Independent reference for GetSignature. Each digest byte becomes two lowercase hex digits, so
// the 16 bytes of MD5 give 32 characters; the three-char buffer holds two digits and the
// terminator.
std::string OpenSslHmacMd5(const std::string& key, const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_md5(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
       text.size(), digest, &length);
  std::string hex;
  char byte[3];
  for (unsigned int i = 0; i < length; ++i) {
    std::snprintf(byte, sizeof byte, "%02x", digest[i]);
    hex += byte;
  }
  return hex;
}

// A null json leaves JsonObject empty, which is not the same as "{}". An entry without an object
// resets the key to a default instance, while an empty object is still mapped, and its absent
// items become zero, none or empty.
std::shared_ptr<GameConfigCollection::JsonRepresentation> Item(const std::string& key, const char* json) {
  auto item = std::make_shared<GameConfigCollection::JsonRepresentation>();
  item->Key = key;
  if (json) item->JsonObject = std::make_shared<JsonValue>(JsonValue::Parse(json));
  return item;
}

std::shared_ptr<cfgtest::Tier> MakeTier(const char* id, int32_t level) {
  auto tier = std::make_shared<cfgtest::Tier>();
  if (id) tier->id = id;
  tier->level = level;
  return tier;
}

// Snapshot for comparing signatures before and after a load. The map sorts by key, so tests of the
// collection's own order read GetSignatures directly.
std::map<std::string, std::string> SignaturesOf(const GameConfigCollection& collection) {
  std::map<std::string, std::string> out;
  for (const auto& s : collection.GetSignatures()) out[*s->Key] = *s->Signature;
  return out;
}

class GameConfigCollectionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SerializableDataLibrary::CreateInsance(); }
  // Set before each test and cleared after it, because signing reads the current settings and one
  // test removes them on purpose.
  void SetUp() override { DeploymentSettings::SetCurrent(DeploymentSettings("Aa1Bb2Cc3Dd4Ee", "Ff5Gg6Hh7Ii8Jj", kSignatureKey)); }
  void TearDown() override { DeploymentSettings::ClearCurrent(); }
};

TEST_F(GameConfigCollectionTest, NewCollectionHoldsOneDefaultPerKeyInClassNameOrder) {
  GameConfigCollection collection;
  const std::vector<std::string> order = {"Alpha", "Beta", "Keyed", "AANote"};
  EXPECT_EQ(collection.GetAllConfigKeys(), order);
  for (const auto& key : order) EXPECT_EQ(collection.GetConfig(key)->ConfigKey, key);
  // typeid applied to a reference to a polymorphic base yields the class of the actual object,
  // which shows whether BetaConfig or BetaTooConfig was created.
  const GameConfigBase& alpha = *collection.GetConfig("Alpha");
  const GameConfigBase& beta = *collection.GetConfig("Beta");
  EXPECT_EQ(typeid(alpha), typeid(AlphaConfig));
  EXPECT_EQ(typeid(beta), typeid(BetaConfig)) << "the first class of a key wins";
  EXPECT_EQ(collection.ConfigVersion, "0");

  std::vector<std::string> signed_, shipped, cached;
  for (const auto& s : collection.GetSignatures()) signed_.push_back(*s->Key);
  for (const auto& d : collection.GetGameConfigDTOArray()) shipped.push_back(*d->Key);
  for (const auto& r : collection.GetJsonRepresentation()) cached.push_back(*r->Key);
  EXPECT_EQ(signed_, order);
  EXPECT_EQ(shipped, (std::vector<std::string>{"Alpha", "Keyed", "AANote"}));
  EXPECT_EQ(cached, shipped);

  // An unknown key gives null from TryGetConfig but an exception from GetConfig and GetDerivative,
  // so callers choose by whether absence is expected.
  EXPECT_EQ(collection.TryGetConfig("Nope"), nullptr);
  EXPECT_THROW(collection.GetConfig("Nope"), std::out_of_range);
  EXPECT_THROW(collection.GetDerivative("Nope"), std::out_of_range);
}

TEST_F(GameConfigCollectionTest, SignatureIsHmacMd5OfTheExactRecordText) {
  GameConfigCollection collection;
  auto alpha = collection.GetConfig<AlphaConfig>("Alpha");
  alpha->ratio = 0.1f;
  // "b" goes in before "a" because the map keeps insertion order in the text. Order is part of
  // what is signed: the "map order" case below holds equal entries and still gets another
  // signature.
  alpha->limits->Add("b", 2);
  alpha->limits->Add("a", 1);
  alpha->tiers->push_back(MakeTier("t1", 2));
  // The signed text is exact to the character: the float 0.1f is written as 0.1 without its binary
  // tail, items follow registration order, and config_key comes last.
  const std::string text =
      R"({"ratio":0.1,"limits":{"b":2,"a":1},"tiers":[{"id":"t1","level":2}],"count":3,"config_key":"Alpha"})";
  EXPECT_EQ(alpha->ToJson(), text);
  EXPECT_EQ(alpha->GetSignature(), OpenSslHmacMd5(kSignatureKey, text));
  EXPECT_EQ(SignaturesOf(collection)["Alpha"], OpenSslHmacMd5(kSignatureKey, text));

  const std::string base = alpha->GetSignature();
  const std::vector<std::pair<const char*, std::function<void(AlphaConfig&)>>> changes = {
      {"float", [](AlphaConfig& a) { a.ratio = 0.2f; }},
      {"map value", [](AlphaConfig& a) { *a.limits->Find("a") = 3; }},
      {"map order", [](AlphaConfig& a) { a.limits = OrderedMap<std::string, int32_t>{{"a", 1}, {"b", 2}}; }},
      {"list element", [](AlphaConfig& a) { (*a.tiers)[0]->level = 5; }},
      {"integer", [](AlphaConfig& a) { a.count = 4; }},
      {"config key", [](AlphaConfig& a) { a.ConfigKey = "alpha"; }},
      {"config key none", [](AlphaConfig& a) { a.ConfigKey.reset(); }},
  };
  for (const auto& [name, change] : changes) {
    AlphaConfig copy = *alpha;
    // Copying the configuration copies shared pointers to the same Tier objects. Without a fresh
    // list, the "list element" change would reach through to alpha and spoil the cases after it.
    // The check below also proves that equal content, not object identity, decides the signature.
    copy.tiers = std::vector<std::shared_ptr<cfgtest::Tier>>{MakeTier("t1", 2)};
    ASSERT_EQ(copy.GetSignature(), base);
    change(copy);
    EXPECT_NE(copy.GetSignature(), base) << name;
  }

  // A load that changes no item leaves the signature as it was.
  collection.LoadFromJsonRepresentation({Item("Alpha", alpha->ToJObject().ToString().c_str())}, false);
  EXPECT_EQ(collection.GetConfig("Alpha")->GetSignature(), base);
}

TEST_F(GameConfigCollectionTest, SignatureNeedsTheDeploymentKey) {
  DeploymentSettings::ClearCurrent();
  // Construction stands outside the expectation, so it must succeed without settings; the key is
  // needed when signatures are asked for.
  GameConfigCollection collection;
  EXPECT_THROW(collection.GetSignatures(), std::logic_error);
}

TEST_F(GameConfigCollectionTest, UnwritableConfigurationRaisesWithTheKey) {
  // LooseConfig has no KX_RECORD block, so there is no description to write it from. The error
  // names the configuration by its ConfigKey and carries the cause in InnerException.
  cfgtest::LooseConfig loose;
  loose.ConfigKey = "Loose";
  try {
    loose.ToJson();
    FAIL() << "no error";
  } catch (const GameConfigToJObjectException& e) {
    EXPECT_STREQ(e.what(), "GameConfig:Loose ToJObject Error");
    EXPECT_NE(e.InnerException, nullptr);
  }
}

TEST_F(GameConfigCollectionTest, LoadsFromJsonObjects) {
  GameConfigCollection collection;
  auto alphaBefore = collection.GetConfig<AlphaConfig>("Alpha");
  // One load mixes several kinds of entry. The key "Nope" belongs to no configuration and is
  // skipped without an error or a new entry, and the item "unknown" inside Alpha is ignored in the
  // same way.
  collection.LoadFromJsonRepresentation(
      {
          Item("Nope", R"({"x":1})"),
          Item("Alpha", R"({"ratio":2,"tiers":[{"id":"a","level":1}],"unknown":true})"),
          Item("Beta", nullptr),
          Item("Keyed", R"({"elements":[{"id":"k1","level":1},{"id":"k2","level":2}]})"),
          Item("AANote", "{}"),
      },
      false);

  EXPECT_EQ(collection.GetAllConfigKeys(), (std::vector<std::string>{"Alpha", "Beta", "Keyed", "AANote"}));
  auto alpha = collection.GetConfig<AlphaConfig>("Alpha");
  EXPECT_EQ(alpha, alphaBefore) << "filled in place";
  EXPECT_EQ(alpha->ratio, 2.0f);
  ASSERT_EQ(alpha->tiers->size(), 1u);
  EXPECT_EQ((*alpha->tiers)[0]->id, "a");
  ASSERT_TRUE(alpha->limits) << "a missing map item becomes a new empty map";
  EXPECT_TRUE(alpha->limits->empty());
  EXPECT_EQ(alpha->count, 0) << "a missing number item becomes 0, not the constructed 3";
  EXPECT_EQ(alpha->postLoads, 1);
  EXPECT_EQ(alpha->ConfigKey, "Alpha");

  auto keyed = collection.GetConfig<KeyedConfig>("Keyed");
  // The load rebuilds the cache map itself: GetElement finds "k2" although the test makes no call
  // to UpdateAutoCacheFields.
  ASSERT_NE(keyed->GetElement("k2"), nullptr);
  EXPECT_EQ(keyed->GetElement("k2")->level, 2);
  EXPECT_EQ(keyed->GetElement("k3"), nullptr);
  EXPECT_FALSE(collection.GetConfig<cfgtest::NoteConfig>("AANote")->note) << "a missing text item is none";

  // No JSON object: a default instance, caches empty.
  collection.LoadFromJsonRepresentation({Item("Keyed", nullptr)}, false);
  keyed = collection.GetConfig<KeyedConfig>("Keyed");
  EXPECT_TRUE(keyed->elementDict->empty());
  EXPECT_EQ(keyed->ConfigKey, "Keyed");
}

TEST_F(GameConfigCollectionTest, AValueThatDoesNotMapEndsTheLoadAndLeavesThatConfigurationAlone) {
  GameConfigCollection collection;
  auto alpha = collection.GetConfig<AlphaConfig>("Alpha");
  alpha->count = 11;
  const std::string before = alpha->ToJson();
  // Entries are applied in list order and earlier ones are not rolled back: Beta keeps 1 and 2,
  // and Keyed, after the failure, is not reached. Within Alpha the change is all or nothing, since
  // ratio 9 would map but is not kept once the text "high" fails as a level.
  EXPECT_THROW(collection.LoadFromJsonRepresentation(
                   {
                       Item("Beta", R"({"values":[1,2]})"),
                       Item("Alpha", R"({"ratio":9,"tiers":[{"level":"high"}]})"),
                       Item("Keyed", R"({"elements":[{"id":"k"}]})"),
                   },
                   false),
               PlainJsonException);
  EXPECT_EQ(*collection.GetConfig<BetaConfig>("Beta")->values, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(alpha->ToJson(), before);
  EXPECT_EQ(alpha->postLoads, 0);
  EXPECT_TRUE(collection.GetConfig<KeyedConfig>("Keyed")->elements->empty());

  EXPECT_THROW(alpha->FromJObject(JsonValue::Parse("[1]")), PlainJsonException);
}

TEST_F(GameConfigCollectionTest, LoadsServerConfigurationsRead) {
  GameConfigCollection collection;
  const std::string reply =
      R"({"updated_config_list":[)"
      R"({"key":"Alpha","config":{"s_t":"AlphaConfig","ratio":2.5,"limits":{"x":1},"tiers":[],"count":1},"signature":"s"},)"
      R"({"key":"Beta","config":{"s_t":"NoSuchConfig","values":[4]},"signature":"s"},)"
      R"({"key":"Gone","config":null,"signature":"s"}],"config_version":"7"})";
  // ignoreMissedClass lets the read go on past the unregistered NoSuchConfig. That Beta entry then
  // carries no configuration, which the collection treats as a reset.
  JsonSerializeOptions lenient;
  lenient.ignoreMissedClass = true;
  lenient.ignoreUndefinedEnumType = true;
  auto response = SerializableDataLibrary::Instance()->SerializeFromJsonString<GameConfigResponseDTO>(reply, &lenient);
  ASSERT_NE(response, nullptr);
  // Holding the old object keeps its address in use, so the later pointer comparison cannot pass
  // or fail through a reused address.
  auto oldBeta = collection.GetConfig("Beta");
  collection.LoadFromDTOList(response->ConfigDTOList, false);

  auto alpha = collection.GetConfig<AlphaConfig>("Alpha");
  EXPECT_EQ(alpha->ratio, 2.5f);
  EXPECT_EQ(alpha->postLoads, 1);
  EXPECT_FALSE(alpha->ConfigKey) << "keeps the config_key it was read with";
  // The object is stored under the DTO's key, but its own ConfigKey stays none. The signed text
  // therefore ends in null and differs from that of the same values loaded through JSON.
  const std::string text = R"({"ratio":2.5,"limits":{"x":1},"tiers":[],"count":1,"config_key":null})";
  EXPECT_EQ(alpha->ToJson(), text);
  EXPECT_EQ(SignaturesOf(collection)["Alpha"], OpenSslHmacMd5(kSignatureKey, text));

  auto beta = collection.GetConfig<BetaConfig>("Beta");
  EXPECT_NE(beta, oldBeta) << "an unregistered class resets the key to a new default";
  EXPECT_TRUE(beta->values->empty());
  // Still four keys: "Gone", which no class claims, is not added.
  EXPECT_EQ(collection.GetAllConfigKeys().size(), 4u);
  // Server-only: signed, not cached.
  EXPECT_TRUE(SignaturesOf(collection).count("Beta"));
  for (const auto& r : collection.GetJsonRepresentation()) EXPECT_NE(*r->Key, "Beta");
}

TEST_F(GameConfigCollectionTest, DTOListsThatCannotBeStoredChangeNothing) {
  auto dto = [](const char* key, std::shared_ptr<GameConfigBase> config) {
    auto d = std::make_shared<GameConfigDTO>();
    if (key) d->Key = key;
    d->GameConfig = std::move(config);
    return d;
  };
  auto changed = std::make_shared<AlphaConfig>();
  changed->count = 42;
  // Each list starts with a valid Alpha entry and fails later: by a repeated key, by no key, or by
  // a class that does not belong to the key. Alpha's count staying 3 instead of 42 shows that the
  // whole list is checked before anything is stored, unlike a JSON load, which keeps its earlier
  // entries.
  const std::vector<std::vector<std::shared_ptr<GameConfigDTO>>> lists = {
      {dto("Alpha", changed), dto("Beta", std::make_shared<BetaConfig>()), dto("Beta", nullptr)},
      {dto("Alpha", changed), dto(nullptr, std::make_shared<BetaConfig>())},
      {dto("Alpha", changed), dto("Beta", std::make_shared<KeyedConfig>())},
  };
  for (const auto& list : lists) {
    GameConfigCollection collection;
    auto before = SignaturesOf(collection);
    EXPECT_THROW(collection.LoadFromDTOList(list, false), std::invalid_argument);
    EXPECT_EQ(SignaturesOf(collection), before);
    EXPECT_EQ(collection.GetConfig<AlphaConfig>("Alpha")->count, 3);
  }

  // A derived class under its base's key is fine.
  GameConfigCollection collection;
  auto derived = std::make_shared<cfgtest::DerivedAlphaConfig>();
  derived->extra = true;
  collection.LoadFromDTOList(std::vector{dto("Alpha", derived)}, false);
  EXPECT_EQ(collection.GetConfig("Alpha"), derived);
  EXPECT_EQ(collection.GetConfig("Alpha")->ToJObject().ToString(),
            R"({"extra":true,"ratio":0.5,"limits":{},"tiers":[],"count":3})");
}

TEST_F(GameConfigCollectionTest, CacheMapsRefuseBadElements) {
  struct Case {
    const char* name;
    std::function<void(KeyedConfig&)> setup;
  };
  const Case cases[] = {
      {"repeated key", [](KeyedConfig& k) { k.elements = {{MakeTier("a", 1), MakeTier("a", 2)}}; }},
      {"null element", [](KeyedConfig& k) { k.elements = {{MakeTier("a", 1), nullptr}}; }},
      {"none key", [](KeyedConfig& k) { k.elements = {{MakeTier(nullptr, 1)}}; }},
      {"none list", [](KeyedConfig& k) { k.elements.reset(); }},
  };
  for (const Case& c : cases) {
    KeyedConfig keyed;
    // Fills the map with "old" first, so that a failed update can be told from one that emptied
    // the map. The new map must be complete before it replaces the old one.
    keyed.elements = {{MakeTier("old", 1)}};
    keyed.UpdateAutoCacheFields();
    c.setup(keyed);
    EXPECT_THROW(keyed.UpdateAutoCacheFields(), std::runtime_error) << c.name;
    EXPECT_NE(keyed.GetElement("old"), nullptr) << c.name << ": the map is left as it was";
  }
  KeyedConfig keyed;
  ASSERT_EQ(keyed.AutoCacheInfos().size(), 1u);
  EXPECT_EQ(keyed.AutoCacheInfos()[0].ReferenceFieldName, "elements");
}

TEST_F(GameConfigCollectionTest, DerivativesResolveWhenAsked) {
  GameConfigCollection collection;
  auto derivative = std::dynamic_pointer_cast<cfgtest::AlphaCount>(collection.GetDerivative("AlphaCount"));
  ASSERT_NE(derivative, nullptr);
  // With false the derivative is left unresolved even though Alpha has changed. With true it is
  // resolved once, after the configurations are stored, which is why it sees 9 and not 8.
  collection.LoadFromJsonRepresentation({Item("Alpha", R"({"count":8})")}, false);
  EXPECT_EQ(derivative->resolved, 0);
  collection.LoadFromJsonRepresentation({Item("Alpha", R"({"count":9})")}, true);
  EXPECT_EQ(derivative->resolved, 1);
  EXPECT_EQ(derivative->count, 9);
}

TEST_F(GameConfigCollectionTest, RecordTreeFormWhenSwitchedOn) {
  GameConfigCollection collection;
  // The switch makes JSON objects load as records. Now "s_t" picks the class, so a
  // DerivedAlphaConfig takes Alpha's place, 2.7 is accepted for an integer and becomes 3, and the
  // absent ratio keeps its constructed 0.5 instead of becoming 0. The written object also includes
  // config_key.
  collection.UseSerializableDataSerialization = true;
  collection.LoadFromJsonRepresentation({Item("Alpha", R"({"count":2.7,"s_t":"DerivedAlphaConfig","extra":true})")},
                                        false);
  auto alpha = collection.GetConfig<cfgtest::DerivedAlphaConfig>("Alpha");
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha->count, 3);
  EXPECT_TRUE(alpha->extra);
  EXPECT_EQ(collection.GetJsonRepresentation()[0]->JsonObject->ToString(),
            R"({"extra":true,"ratio":0.5,"limits":{},"tiers":[],"count":3,"config_key":"Alpha"})");
}

TEST_F(GameConfigCollectionTest, IndexDocumentAndCacheRoundTrip) {
  const char* document =
      R"({"version":1,"game":{"version":"12","conf":[{"tag":"default","json_outputs":[)"
      R"({"config_key":"Alpha","json_output":{"ratio":1.25,"limits":{"m":5},"count":9},"ref_key":"Alpha"},)"
      R"({"config_key":"K","json_output":{"elements":[{"id":"e","level":3}]},"ref_key":"Keyed"},)"
      R"({"config_key":"B","json_output":null,"ref_key":"Beta"}]}]}})";
  auto index =
      PlainJsonMapping::Deserialize<GameConfigCollectionAllIndex>(document, GameConfigCollectionDoc::DocSerializerSettings);
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->ConfigFormatVersion, 1);
  EXPECT_EQ(index->Game->ConfigVersion, "12");
  const auto& set = (*index->Game->ConfigSetList)[0];
  EXPECT_EQ(set->Tag, "default");
  Representations items;
  for (const auto& out : *set->JsonList) {
    auto item = std::make_shared<GameConfigCollection::JsonRepresentation>();
    // ref_key, not config_key, names the configuration to fill. The document gives them different
    // values, "K" and "Keyed", so using the wrong one would leave Keyed at its defaults.
    item->Key = out->RefKey;
    item->JsonObject = out->JsonOutput;
    items.push_back(item);
  }
  EXPECT_EQ(items[2]->JsonObject, nullptr);

  GameConfigCollection shippedCollection;
  shippedCollection.LoadFromJsonRepresentation(items, true);
  EXPECT_EQ(shippedCollection.GetConfig<AlphaConfig>("Alpha")->count, 9);
  EXPECT_EQ(shippedCollection.GetConfig<KeyedConfig>("Keyed")->GetElement("e")->level, 3);

  // The cache stores the representations in the plain mapping and loads them back.
  JsonValue cache = JsonValue::MakeArray();
  for (const auto& r : shippedCollection.GetJsonRepresentation())
    cache.Append(PlainJsonMapping::ToTree(r, GameConfigCollection::gameConfigSerializerSettings));
  const std::string text = cache.ToString();
  // The search text stops at the opening quote of the signature, so it fixes the shape of a cached
  // entry without a digest. The tiers absent from the document appear as an empty list.
  EXPECT_NE(text.find(R"({"Key":"Alpha","JsonObject":{"ratio":1.25,"limits":{"m":5},"tiers":[],"count":9},"Signature":")"),
            std::string::npos)
      << text;

  Representations readBack;
  const JsonValue parsed = JsonValue::Parse(text);
  for (const auto& element : parsed.Items())
    readBack.push_back(PlainJsonMapping::FromTree<GameConfigCollection::JsonRepresentation>(
        element, GameConfigCollection::gameConfigSerializerSettings));
  GameConfigCollection cachedCollection;
  cachedCollection.LoadFromJsonRepresentation(readBack, true);
  auto expected = SignaturesOf(shippedCollection);
  auto actual = SignaturesOf(cachedCollection);
  // Beta is server-only and so not in the cache, which means the reloaded collection holds merely
  // its default. It is left out of the comparison on both sides.
  expected.erase("Beta");
  actual.erase("Beta");
  EXPECT_EQ(actual, expected);
  // The signature stored with each entry must equal the one computed again after loading, so a
  // cached entry can be checked against its own content.
  for (const auto& r : readBack) EXPECT_EQ(actual[*r->Key], *r->Signature);
}

}  // namespace
