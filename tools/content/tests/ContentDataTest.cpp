// The built read-only data folder, checked with outside tools (unzip, md5sum)
// and read back through the game's own manifest and bundle readers.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleException.h"
#include "engine/assets/AssetTypeRegistry.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Engine.h"
#include "engine/gfx/SpriteAtlas.h"
#include "engine/gfx/Texture.h"
#include "engine/io/MemoryStream.h"
#include "engine/json/JsonValue.h"
#include "resources/manifest/AssetBundleManifest.h"
#include "resources/manifest/ResourceManifest.h"
#include "resources/manifest/ZipManifest.h"
#include "resources/paths/Utility.h"
#include "resources/scramble/XORStream.h"
#include "resources/zip/ZipArchiveReader.h"
#include "story/game/ItemData.h"
#include "story/game/MiniGameCardData.h"
#include "story/graph/Node.h"
#include "story/graph/Story.h"

namespace {

namespace fs = std::filesystem;
namespace RM = Vantorel::Kelt::ResourceManagement;
using engine::json::JsonValue;

const fs::path Data = fs::path(LNF_DATA_DIR) / "Android";

// Binary mode keeps the bytes exact for the size and content comparisons. A file that cannot be
// opened gives an empty string rather than an error, so callers that care check for existence
// first.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Output and exit status of a shell command.
std::pair<std::string, int> Shell(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {"", -1};
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  return {out, pclose(pipe)};
}

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF, which a plain char above 127 can be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Owns one newly made folder and deletes it with all its contents when the object goes out of
// scope, also when an ASSERT leaves the test early.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string
    // and not a literal.
    std::string pattern = (fs::temp_directory_path() / "content-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The built data, read once: the manifests and every resource's stored bytes, taken
// out of the zips to a folder the way the install does.
class ContentData : public ::testing::Test {
 protected:
  // The order matters: fl and zm are read straight from Android.zip, zm then tells which zips to
  // unpack, and only after that can the bundle manifest be read, since it is itself a stored
  // resource whose protection kind comes from fl.
  static void SetUpTestSuite() {
    auto manifestZip = RM::ZipArchiveReader::OpenFile(Data / "Android.zip");
    fl = std::make_unique<RM::ResourceManifest>(RM::ResourceManifest::Parse(*manifestZip->ReadEntry("Android.fl")));
    zm = std::make_unique<RM::ZipManifest>(RM::ZipManifest::Parse(*manifestZip->ReadEntry("Android.zm")));
    extracted = std::make_unique<TempDir>();
    for (const auto& [zip, data] : zm->zips) {
      // The -o flag overwrites without asking. A resource may sit in both a group zip and a single
      // zip, and a prompt on the second copy would stall the run.
      auto [out, status] = Shell("unzip -qo '" + (Data / data.path).string() + "' -d '" + extracted->path().string() + "'");
      ASSERT_EQ(status, 0) << zip << out;
    }
    abm = std::make_unique<RM::AssetBundleManifest>(RM::AssetBundleManifest::Parse(
        *RM::Utility::Decrypt(fl->GetEncryptType("Android.abm"), Stored("Android.abm"), "")));
  }
  // Static members would otherwise live until the program ends; resetting extracted here also
  // deletes the unpacked folder.
  static void TearDownTestSuite() {
    fl.reset();
    zm.reset();
    abm.reset();
    extracted.reset();
  }
  // Bytes exactly as shipped, with any protection still on them; these are what the hashes and
  // sizes in fl describe.
  static std::string Stored(const std::string& resource) { return ReadFile(extracted->path() / resource); }
  // A bundle's plain bytes, its protection removed.
  static std::string Plain(const std::string& bundle) {
    // The bundle's name goes along with its kind because the length of an OFFSET prefix is derived
    // from that name.
    return *RM::Utility::Decrypt(fl->GetEncryptType(bundle), Stored(bundle), bundle);
  }

  // Shared by all tests of the suite, which only read them. The engine below is not static, so
  // each test gets a new one.
  static std::unique_ptr<RM::ResourceManifest> fl;
  static std::unique_ptr<RM::ZipManifest> zm;
  static std::unique_ptr<RM::AssetBundleManifest> abm;
  static std::unique_ptr<TempDir> extracted;
  engine::Engine engine;
};
std::unique_ptr<RM::ResourceManifest> ContentData::fl;
std::unique_ptr<RM::ZipManifest> ContentData::zm;
std::unique_ptr<RM::AssetBundleManifest> ContentData::abm;
std::unique_ptr<TempDir> ContentData::extracted;

TEST_F(ContentData, ZipsPassUnzipAndManifestsMatchTheFiles) {
  // unzip -t unpacks in memory and compares every entry's checksum, so this is a check independent
  // of the game's own zip reader.
  for (const fs::path& zip : {Data / "Android.zip"}) EXPECT_EQ(Shell("unzip -tq '" + zip.string() + "'").second, 0);
  for (const auto& [name, data] : zm->zips) {
    EXPECT_EQ(Shell("unzip -tq '" + (Data / data.path).string() + "'").second, 0) << name;
    EXPECT_EQ(data.size, fs::file_size(Data / data.path)) << name;
  }
  // An empty manifest would let the loop below pass without checking anything.
  ASSERT_FALSE(fl->GetAll().empty());
  for (const auto& name : fl->GetAll()) {
    const fs::path file = extracted->path() / name;
    ASSERT_TRUE(fs::exists(file)) << name;
    auto [sum, status] = Shell("md5sum '" + file.string() + "'");
    ASSERT_EQ(status, 0);
    // md5sum prints the 32 hex digits first and the file name after them, so only the first 32
    // characters are compared.
    EXPECT_EQ(sum.substr(0, 32), fl->GetHash(name)) << name;
    EXPECT_EQ(fl->GetSize(name), fs::file_size(file)) << name;
    // Every resource has a zip, and its zips hold it.
    const RM::ResourceZipData* zips = zm->zipInfo.Find(name);
    ASSERT_NE(zips, nullptr) << name;
    for (const std::string* zip : {&zips->groupZipName, &zips->singleZipName}) {
      // A resource can be in a group zip, a single zip or both; an empty name means it has no zip
      // of that sort.
      if (zip->empty()) continue;
      auto reader = RM::ZipArchiveReader::OpenFile(Data / zm->zips.Find(*zip)->path);
      // The zip is read a second time, with the game's reader, and must give the same bytes that
      // unzip extracted.
      EXPECT_EQ(reader->ReadEntry(name), ReadFile(file)) << name << " in " << *zip;
    }
  }
}

TEST_F(ContentData, EveryProtectionKindIsUsedAndEveryBundleIsListedWithItsDependencies) {
  std::set<RM::EncryptType> kinds;
  for (const auto& bundle : abm->GetAll()) {
    ASSERT_TRUE(fl->Contains(bundle)) << bundle;
    kinds.insert(fl->GetEncryptType(bundle));
    // The set comparison after the loop would also reject XXTEA, but only this line names the
    // bundle at fault.
    EXPECT_NE(fl->GetEncryptType(bundle), RM::EncryptType::XXTEA) << bundle;
    for (const auto& d : abm->GetAllDependencies(bundle)) {
      // A dependency has to be in both manifests: abm knows it as a bundle, while fl holds the
      // hash, size and protection kind needed to read its file.
      EXPECT_TRUE(abm->Contains(d)) << bundle << " -> " << d;
      EXPECT_TRUE(fl->Contains(d)) << bundle << " -> " << d;
    }
  }
  // Equality of the sets works both ways: each of the three kinds must occur at least once, and no
  // other may. Moving the last bundle of a kind to another one fails here.
  EXPECT_EQ(kinds, (std::set<RM::EncryptType>{RM::EncryptType::None, RM::EncryptType::XOR, RM::EncryptType::OFFSET}));
  const auto abmKind = fl->GetEncryptType("Android.abm");
  EXPECT_TRUE(abmKind == RM::EncryptType::None || abmKind == RM::EncryptType::XOR);
}

// The bundles the loaders ask for, named the way they name them, hold the assets
// they ask for, of the types they ask for.
TEST_F(ContentData, BundlesHoldWhatTheLoadersAskFor) {
  // ASSERT macros return without a value and so cannot be used in a lambda that returns a bundle;
  // an unlisted name is recorded and loading is still tried. Each call decodes the bundle anew,
  // with no cache between calls.
  auto open = [&](const std::string& bundle) {
    EXPECT_TRUE(fl->Contains(bundle) && abm->Contains(bundle)) << bundle;
    return engine::AssetBundle::LoadFromMemory(Plain(bundle));
  };
  auto expectSettings = [&](const std::string& bundle, const std::string& asset,
                            const std::string& className) -> std::shared_ptr<engine::SettingsAsset> {
    auto s = open(bundle)->LoadAsset<engine::SettingsAsset>(asset);
    // Callers use the result without a null check, so a missing asset must end the test.
    // GoogleTest reports the exception as a failure.
    if (!s) throw std::runtime_error("no settings " + bundle + "/" + asset);
    EXPECT_EQ(s->className(), className);
    return s;
  };
  expectSettings("gameconfig", "GameGlobalConfig", "GameGlobalConfig");
  expectSettings("gameconfig", "NotificationConfig", "NotificationConfig");
  expectSettings("gameconfig", "SocialConfig", "SocialConfig");
  const auto configText = open("gameconfig")->LoadAsset<engine::TextAsset>("config_all");
  ASSERT_NE(configText, nullptr);
  auto atlasInfo = expectSettings("lnfsprite", "LNFSpriteAtlasInfo", "SpriteAtlasAssetBundleInfo");
  // Each record pairs a bundle with a tag, and the tag doubles as the name of the atlas inside
  // that bundle.
  for (const auto& d : atlasInfo->data().Find("datas")->Items()) {
    auto bundle = open(d.Find("assetBundleName")->AsString());
    EXPECT_NE(bundle->LoadAsset<engine::SpriteAtlas>(d.Find("tag")->AsString()), nullptr);
  }
  for (const char* a : {"EngineAudioBanks", "EngineAudioGroup", "AudioSettings", "AudioPlayListCollection"})
    EXPECT_NE(open("audio")->LoadAsset<engine::TextAsset>(a), nullptr) << a;
  EXPECT_NE(open("ui")->LoadAsset<engine::TextAsset>("UILocalization"), nullptr);
  EXPECT_NE(open("ui")->LoadAsset<engine::SpriteAtlas>("Items"), nullptr);
  expectSettings("items", "Items", "ItemData");
  // The item table as the item-collection command reads it.
  auto items = open("items")->LoadAsset<Lanternfall::ItemData>("Items");
  ASSERT_NE(items, nullptr);
  ASSERT_NE(items->Find(1001), nullptr);
  // A missing string ID reads as empty text and fails the comparison instead of throwing.
  EXPECT_EQ(items->Find(1001)->itemDesUI.stringID.value_or(""), "ITEM_1001_HINT");
  for (const char* b : {"common_animations", "common_objects"}) EXPECT_TRUE(fl->Contains(b)) << b;
  EXPECT_FALSE(open("common_objects")->LoadAllAssets<engine::GameObject>().empty());

  // The configuration's cards and secret scenes.
  const JsonValue config = JsonValue::Parse(configText->text());
  // The expected assets come from the shipped configuration itself: a card or scene added there
  // without its asset fails here. Outputs with other keys are passed over.
  for (const auto& output : config.Find("game")->Find("conf")->At(0).Find("json_outputs")->Items()) {
    const std::string key = output.Find("config_key")->AsString();
    const JsonValue& body = *output.Find("json_output");
    if (key == "MiniGame")
      for (const auto& card : body.Find("miniGameCards")->Items()) {
        const std::string id = card.Find("gameCardId")->AsString();
        // The same asset is loaded under two types: first as raw settings to check the class name,
        // then as the typed card the game uses.
        expectSettings("minigame", id, "MiniGameCardData");
        // As the card game reads it: its texts and its face from the same bundle.
        auto look = open("minigame")->LoadAsset<Lanternfall::MiniGameCardData>(id);
        ASSERT_NE(look, nullptr) << id;
        EXPECT_FALSE(look->cardName.stringID.value_or("").empty()) << id;
        EXPECT_NE(look->icon, nullptr) << id;
      }
    if (key == "Album")
      for (const auto& scene : body.Find("secretScenes")->Items())
        expectSettings("secretscene", scene.Find("secretSceneId")->AsString(), "SecretSceneData");
  }

  // Each episode, its characters and its backgrounds with their pictures and objects.
  for (const char* episode : {"S01E01", "S01E02"}) {
    // "S01E01" becomes "s01e01", which serves as the bundle name, the name of the story asset in
    // it and the file name of the source JSON.
    const std::string bundle = Lower(episode);
    auto episodeBundle = open(bundle);
    const int at = episodeBundle->index().Find(bundle);
    // Checked before the cast to size_t, where a negative index would turn into a huge one and
    // read far outside the entries.
    ASSERT_GE(at, 0) << bundle;
    EXPECT_EQ(episodeBundle->index().entries[static_cast<size_t>(at)].type, "StoryDocument");
    // The payload must equal the source story byte for byte, so the builder may not reformat the
    // JSON on the way.
    EXPECT_EQ(episodeBundle->ReadPayload(episodeBundle->index().entries[static_cast<size_t>(at)]),
              ReadFile(fs::path(LNF_SOURCE_DIR) / "content/stories" / (bundle + ".json")));
    // It decodes into the episode's story object, every command registered.
    engine::Handle<engine::GameObject> storyObject = episodeBundle->LoadAsset<engine::GameObject>(bundle);
    ASSERT_TRUE(storyObject) << bundle;
    auto* story = storyObject->GetComponent<Framework::Story>();
    ASSERT_NE(story, nullptr);
    // Only the first six characters, the length of "S01E01", are compared; the story's ID may go
    // on after them.
    EXPECT_EQ(story->ID().substr(0, 6), episode);
    auto info = expectSettings(bundle, bundle + "_assetsInfo", "StoryAssetsInfo");
    for (const auto& c : info->data().Find("characters")->Items()) {
      const std::string name = c.Find("assetName")->AsString();
      // Bundle names are lower case while asset names keep their case: "Mara" is looked up as
      // asset "Mara" in bundle "character_mara". Backgrounds and their textures follow the same
      // rule below.
      auto data = expectSettings("character_" + Lower(name), name, "CharacterData");
      EXPECT_TRUE(open("character_" + Lower(name))->LoadAsset<engine::GameObject>(data->data().Find("model")->AsString()));
    }
    for (const auto& b : info->data().Find("backgrounds")->Items()) {
      const std::string name = b.Find("assetName")->AsString();
      auto data = expectSettings("background_" + Lower(name), name, "BackgroundData");
      const std::string sprite = data->data().Find("spriteAsset")->Find("assetName")->AsString();
      EXPECT_NE(open("backgroundtexture_" + Lower(sprite))->LoadAsset<engine::Texture>(sprite), nullptr);
      const auto& objects = data->data().Find("bgosAsset")->Items();
      const auto& objectBundles = data->data().Find("bgosBundleName")->Items();
      // The two lists run in parallel, object i living in bundle i, so their lengths must agree
      // before the loop indexes both.
      ASSERT_EQ(objects.size(), objectBundles.size());
      for (size_t i = 0; i < objects.size(); ++i)
        EXPECT_TRUE(open(objectBundles[i].AsString())->LoadAsset<engine::GameObject>(objects[i].Find("assetName")->AsString()));
    }
  }
}

// Every bundle opens from a plain file, from its file at an offset and through an
// XOR stream, and every asset whose type is registered decodes the same way.
TEST_F(ContentData, EveryBundleOpensThroughEverySourceAndDecodes) {
  TempDir dir;
  for (const auto& name : abm->GetAll()) {
    SCOPED_TRACE(name);
    const std::string plain = Plain(name);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is opened below. Each round truncates and reuses the same file names.
    std::ofstream(dir.path() / "plain", std::ios::binary) << plain;
    // The prefix length comes from the string "bundle", not from the bundle's real name; the
    // matching LoadFromFile below must pass the same string to skip the right number of bytes.
    const std::string offsetStored = RM::Utility::OFFSETEncrypt("bundle", plain);
    std::ofstream(dir.path() / "offset", std::ios::binary) << offsetStored;
    // XOREncrypt changes its argument in place, so it works on a copy and leaves plain intact.
    std::string xored = plain;
    RM::Utility::XOREncrypt(RM::XORKey::key, xored);
    // Named with an underscore because xor is an operator keyword in C++. Being declared before
    // the bundles, the stream is destroyed after them.
    RM::XORStream xor_(std::vector<uint8_t>(RM::XORKey::key.begin(), RM::XORKey::key.end()),
                       std::make_unique<engine::MemoryStream>(xored));
    std::vector<std::shared_ptr<engine::AssetBundle>> bundles{
        engine::AssetBundle::LoadFromFile(dir.path() / "plain"),
        engine::AssetBundle::LoadFromFile(dir.path() / "offset", RM::Utility::GetOffsetString0("bundle")),
        engine::AssetBundle::LoadFromStream(xor_)};
    // And the way the bundle manager opens the stored file.
    std::ofstream(dir.path() / "stored", std::ios::binary) << Stored(name);
    switch (fl->GetEncryptType(name)) {
      case RM::EncryptType::OFFSET:
        // Here the offset comes from the bundle's own name, as it was stored, unlike the fixed
        // string used for the test copy above.
        bundles.push_back(engine::AssetBundle::LoadFromFile(dir.path() / "stored", RM::Utility::GetOffsetString0(name)));
        break;
      case RM::EncryptType::None:
        bundles.push_back(engine::AssetBundle::LoadFromFile(dir.path() / "stored"));
        break;
      // XOR bundles add no fourth source: their stored bytes cannot be opened as a file directly,
      // and the stream above already covers that path.
      default:
        break;
    }
    for (auto& b : bundles) {
      EXPECT_EQ(b->name(), name);
      int decoded = 0;
      for (const auto& entry : b->index().entries) {
        const auto* type = engine::AssetTypeRegistry::Find(entry.type);
        ASSERT_NE(type, nullptr) << entry.name << " has the unregistered type " << entry.type;
        // One stored entry can yield several object types, and each is requested separately under
        // the entry's name.
        for (const auto& produced : type->produces) {
          const auto* views = b->LoadViews(entry.name, produced);
          ASSERT_NE(views, nullptr) << entry.name;
          ++decoded;
        }
      }
      // A bundle with no entries would skip the inner loops and pass unnoticed without this count.
      EXPECT_GT(decoded, 0);
      b->Unload(true);
    }
  }
}

TEST_F(ContentData, ADamagedBundleIsRefusedWithoutACrash) {
  const std::string plain = Plain("gameconfig");
  // The cuts run from an empty input through a few leading bytes and half the bundle to a single
  // missing last byte, so lengths must be checked right up to the end. Another exception type
  // fails the test too.
  for (size_t cut : {size_t{0}, size_t{10}, size_t{30}, plain.size() / 2, plain.size() - 1})
    EXPECT_THROW(engine::AssetBundle::LoadFromMemory(plain.substr(0, cut)), engine::AssetBundleException) << cut;
  // Read without taking the XOR off, the bytes are no bundle.
  EXPECT_THROW(engine::AssetBundle::LoadFromMemory(Stored("lnfsprite")), engine::AssetBundleException);
}

// The generated backgrounds, read back through the engine's PNG decoder
// (libpng), hold the gradient and the disc their description gives.
TEST_F(ContentData, GeneratedPicturesDecodeToTheirDescription) {
  struct Case {
    const char* name;
    engine::Color32 top, bottom, disc;
    int discX, discY;
  };
  // Repeats the colours and disc positions from the content description, so a change to either
  // picture there has to be made here too.
  const Case cases[] = {
      {"bg_harbor_night", {10, 16, 40, 255}, {30, 50, 80, 255}, {250, 240, 200, 255}, 1440, 240},
      {"bg_pier_dawn", {250, 180, 140, 255}, {90, 120, 160, 255}, {255, 220, 120, 255}, 480, 900},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto bundle = engine::AssetBundle::LoadFromMemory(Plain(std::string("backgroundtexture_") + c.name));
    auto texture = bundle->LoadAsset<engine::Texture>(c.name);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->width(), 1920);
    ASSERT_EQ(texture->height(), 1080);
    // The corners are the pure ends of the gradient: row 0 has weight 0 and row 1079 has weight
    // 1079 * 255 / 1079 = 255.
    EXPECT_EQ(texture->GetPixel(0, 0), c.top);
    EXPECT_EQ(texture->GetPixel(1919, 1079), c.bottom);
    EXPECT_EQ(texture->GetPixel(c.discX, c.discY), c.disc);
    // Halfway down, away from the disc: the two ends mixed by the row's weight.
    const int y = 540, weight = y * 255 / 1079;
    // The operands are promoted to int, so the products do not overflow a byte. For the harbor's
    // red, (10 * 128 + 30 * 127) / 255 = 5090 / 255 = 19; rounding to nearest would give 20 and
    // fail.
    auto mix = [&](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * (255 - weight) + b * weight) / 255); };
    // Picks the side opposite the disc: a centre at 1440 gives column 100, one at 480 gives column
    // 1800, each over 1300 pixels away.
    const int x = c.discX > 960 ? 100 : 1800;
    EXPECT_EQ(texture->GetPixel(x, y), engine::Color32(mix(c.top.r, c.bottom.r), mix(c.top.g, c.bottom.g),
                                                        mix(c.top.b, c.bottom.b), 255));
  }
}

// Runs the builder twice into separate folders, then compares the first result with the second and
// with the data folder the other tests read. A data folder left over from older sources therefore
// fails here as well.
TEST(ContentBuild, TheSameSourcesGiveTheSameBytes) {
  TempDir a, b;
  const std::string builder = LNF_CONTENT_BUILDER;
  const std::string content = std::string(LNF_SOURCE_DIR) + "/content";
  ASSERT_EQ(Shell("'" + builder + "' '" + content + "' '" + a.path().string() + "'").second, 0);
  ASSERT_EQ(Shell("'" + builder + "' '" + content + "' '" + b.path().string() + "'").second, 0);
  // diff -r also reports files found on one side only. The second comparison runs only if the
  // first found no difference, so the printed output belongs to the one that failed.
  auto [out, status] = Shell("diff -r '" + a.path().string() + "' '" + b.path().string() + "' && diff -r '" +
                           a.path().string() + "' '" + std::string(LNF_DATA_DIR) + "'");
  EXPECT_EQ(status, 0) << out;
}

TEST(ContentBuild, ABrokenDescriptionStopsTheBuildWithAMessage) {
  TempDir dir;
  fs::create_directories(dir.path() / "content");
  // The raw strings join into one JSON text whose bundle asks for XXTEA, a kind the builder does
  // not accept for bundles.
  std::ofstream(dir.path() / "content/bundles.json")
      << R"({"version":1,"platform":"Android","models":{},"zips":[{"name":"z","path":"z.zip"}],)"
         R"("bundleManifest":{"name":"Android.abm","encrypt":"XOR","group":"z"},)"
         R"("bundles":[{"name":"a","encrypt":"XXTEA","group":"z","assets":[]}]})";
  // The builder prints its errors to standard error, which Shell does not capture, hence the 2>&1.
  auto [out, status] = Shell("'" + std::string(LNF_CONTENT_BUILDER) + "' '" + (dir.path() / "content").string() + "' '" +
                           (dir.path() / "out").string() + "' 2>&1");
  EXPECT_NE(status, 0);
  // A non-zero status alone could have other causes, such as a builder that did not start; the
  // text proves it stopped over the protection kind.
  EXPECT_NE(out.find("not None, XOR or OFFSET"), std::string::npos) << out;
}

}  // namespace

#include "anim_pack/assets/CreaturePackAsset.h"
#include "anim_pack/controller/Creature2dController.h"
#include "anim_pack/render/CreaturePackRenderer.h"

namespace {

TEST_F(ContentData, CharacterModelsCarryPacksTheLoaderDecodes) {
  // The names are listed by hand, so a new character is covered only once it is added here.
  for (const char* name : {"Mara", "Tobin", "Nerine"}) {
    SCOPED_TRACE(name);
    auto bundle = engine::AssetBundle::LoadFromMemory(Plain("character_" + Lower(name)));
    engine::Handle<engine::GameObject> model = bundle->LoadAsset<engine::GameObject>(std::string(name) + "_Model");
    ASSERT_TRUE(model);
    auto* asset = model->GetComponent<CreaturePackAsset>();
    ASSERT_NE(asset, nullptr);
    // Set before the loader is first requested, so that it applies to the decoding that request
    // brings about.
    asset->load_multicore = false;
    auto loader = asset->GetCreaturePackLoader();
    ASSERT_NE(loader, nullptr);
    // The count and the first name match the generated packs, which hold the clips "Idle" and
    // "Talk".
    EXPECT_EQ(loader->getAnimationNum(), 2);
    EXPECT_EQ(loader->GetFirstAnimClipName(), "Idle");
    // The mesh names are not available from the loader checks above; this call fills meta_data,
    // whose mesh_map is keyed by them.
    asset->LoadMetaData();
    ASSERT_NE(asset->meta_data, nullptr);
    EXPECT_TRUE(asset->meta_data->mesh_map.Contains("Face-Normal"));
    EXPECT_TRUE(asset->meta_data->mesh_map.Contains("Prop-Lantern"));
    // The model draws its pack, and the stage reaches it through the controller.
    auto* renderer = model->GetComponent<CreaturePackRenderer>();
    ASSERT_NE(renderer, nullptr);
    // Compares pointers: the renderer must refer to the very asset component on this model, and
    // the controller below to this very renderer, giving an unbroken chain from controller to
    // pack.
    EXPECT_EQ(renderer->pack_asset, asset);
    auto* controller = model->GetComponent<Creature2dController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->m_CreatureRenderer, renderer);
    // Every expression the stories may set has a face to show.
    for (const char* face : {"Face-Normal", "Face-Smile", "Face-Worried", "Face-Surprised"})
      EXPECT_TRUE(asset->meta_data->mesh_map.Contains(face)) << face;
  }
}

}  // namespace
