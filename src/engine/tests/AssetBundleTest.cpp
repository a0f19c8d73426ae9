/*
 * Builds asset bundles in memory with the writer, reads them back through the loading calls, and
 * checks both the good results and the refusals. Small helpers make valid PNG and WAV payloads,
 * and one sample bundle holds a payload of each kind used here. Damage tests start from a good
 * bundle or payload and change one thing, so that the expected error code or message belongs to
 * that change. Damage to the index refuses the whole bundle, whereas a damaged payload fails its
 * own asset and the others still load. The last test feeds cut and altered bundles to the fuzz
 * entry.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "TestSupport.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleCreateRequest.h"
#include "engine/assets/AssetBundleException.h"
#include "engine/assets/AssetBundleIndex.h"
#include "engine/assets/AssetBundleRequest.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/gfx/SpriteAtlas.h"
#include "engine/gfx/Texture.h"
#include "engine/io/MemoryStream.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureLoader.h"

namespace engine {
namespace {

using test::TempDir;

// Each pixel encodes its own place as red x * 10 and green y * 10, so a reader can be checked at
// one point: (3, 2) is 30, 20. The colours wrap past 255 in wide pictures, which does no harm
// where just the size is checked.
std::string Png(int w, int h) {
  Texture t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.SetPixel(x, y, {static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 10), 7, 255});
  auto bytes = TextureLoader::EncodePng(t);
  return std::string(bytes.begin(), bytes.end());
}

// Makes silent mono 16-bit sound at 8000 Hz: a 44-byte header and two bytes per frame. Wav(80)
// thus has 160 data bytes and a RIFF size of 36 + 160 = 196.
std::string Wav(int frames) {
  std::string data(static_cast<size_t>(frames) * 2, '\0');
  // Writes the n lowest bytes of v, lowest first, as WAV headers require: 8000 is 0x1F40 and
  // becomes 40 1F 00 00.
  auto le = [](uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
    return s;
  };
  return "RIFF" + le(36 + data.size(), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) +
         le(16000, 4) + le(2, 2) + le(16, 2) + "data" + le(data.size(), 4) + data;
}

// A background load ends in some later frame; the test polls as frames would.
bool Finished(const AssetBundleRequest& request) {
  // The wait is bounded at 10000 sleeps of at least 1 ms, so a request that does not end fails its
  // test instead of hanging the run.
  for (int i = 0; i < 10000 && !request.isDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return request.isDone();
}

// The entries depend on each other by name: icon and Icons use tex, and Thing uses icon. Their
// order is checked through GetAllAssetNames, which lists the seven assets and leaves the scene to
// GetAllScenePaths, so a new entry needs those lists updated.
std::string SampleBundle() {
  AssetBundleWriter w("sample");
  w.Add("readme", "TextAsset", "", "hello");
  w.Add("Config", "Settings", "SomeConfig", R"({"a":1,"b":"x"})");
  w.Add("tex", "Texture2D", "", Png(8, 4));
  w.Add("icon", "Sprite", "", R"({"texture":"tex","rect":[2,0,4,4],"pivot":[0,1]})");
  w.Add("Icons", "SpriteAtlas", "", R"({"texture":"tex","sprites":[{"name":"a","rect":[0,0,4,4]},{"name":"b","rect":[4,0,4,4]}]})");
  w.Add("tone", "AudioClip", "", Wav(80));
  w.Add("Thing", "GameObject", "",
        R"({"name":"Thing","layer":3,"transform":{"localPosition":[1,2,3]},)"
        R"("components":[{"type":"SpriteRenderer","sprite":"icon","sortingOrder":4}],)"
        R"("children":[{"name":"Child","active":false}]})");
  w.Add("SampleScene", "Scene", "", R"({"roots":[{"name":"SceneRoot"},{"name":"Other"}]})");
  return w.Build();
}

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are in the file before a
  // test opens it.
  std::ofstream(p, std::ios::binary) << bytes;
}

class AssetBundleTest : public ::testing::Test {
 protected:
  Engine engine;
  TempDir dir;
};

TEST_F(AssetBundleTest, ReadsTheSameFromAFileAFileAtAnOffsetAStreamAndMemory) {
  const std::string bytes = SampleBundle();
  WriteFile(dir.path() / "plain", bytes);
  // With 29 foreign bytes in front, the same bundle loads only if positions in its index count
  // from the start of the bundle and not of the file.
  WriteFile(dir.path() / "offset", std::string(29, 'z') + bytes);
  MemoryStream stream(bytes);
  // The vector is declared after the stream and is therefore destroyed first, so the bundle read
  // from the stream does not outlive it.
  std::vector<std::shared_ptr<AssetBundle>> bundles{AssetBundle::LoadFromFile(dir.path() / "plain"),
                                                    AssetBundle::LoadFromFile(dir.path() / "offset", 29),
                                                    AssetBundle::LoadFromStream(stream),
                                                    AssetBundle::LoadFromMemory(bytes)};
  for (auto& b : bundles) {
    EXPECT_EQ(b->name(), "sample");
    EXPECT_EQ(b->GetAllAssetNames(),
              (std::vector<std::string>{"readme", "Config", "tex", "icon", "Icons", "tone", "Thing"}));
    EXPECT_EQ(b->GetAllScenePaths(), std::vector<std::string>{"SampleScene"});
    EXPECT_EQ(b->LoadAsset<TextAsset>("readme")->text(), "hello");
    auto settings = b->LoadAsset<SettingsAsset>("Config");
    EXPECT_EQ(settings->className(), "SomeConfig");
    EXPECT_EQ(settings->data().Find("b")->AsString(), "x");
    auto tex = b->LoadAsset<Texture>("tex");
    ASSERT_EQ(tex->width(), 8);
    EXPECT_EQ(tex->GetPixel(3, 2), (Color32{30, 20, 7, 255}));
    auto icon = b->LoadAsset<Sprite>("icon");
    EXPECT_EQ(icon->texture(), tex);  // one decoded texture shared by what refers to it
    EXPECT_EQ(icon->rect().x, 2);
    EXPECT_EQ(icon->pivot().y, 1);
    auto atlas = b->LoadAsset<SpriteAtlas>("Icons");
    EXPECT_EQ(atlas->spriteCount(), 2);
    EXPECT_EQ(atlas->GetSprite("b")->rect().x, 4);
    // Sprite names inside an atlas are matched with their case, as asset names are.
    EXPECT_EQ(atlas->GetSprite("B"), nullptr);
    EXPECT_EQ(b->LoadAsset<AudioClip>("tone")->samples(), 80);
    Handle<GameObject> thing = b->LoadAsset<GameObject>("Thing");
    ASSERT_TRUE(thing);
    // A loaded object is a template and not a live object of a scene; its components and its
    // inactive child are already in place.
    EXPECT_TRUE(thing->isTemplate());
    EXPECT_EQ(thing->layer(), 3);
    EXPECT_EQ(thing->transform()->localPosition().z, 3);
    EXPECT_EQ(thing->GetComponent<SpriteRenderer>()->sprite(), icon);
    EXPECT_EQ(thing->GetComponent<SpriteRenderer>()->sortingOrder(), 4);
    ASSERT_EQ(thing->transform()->childCount(), 1);
    EXPECT_FALSE(thing->transform()->GetChild(0)->gameObject()->activeSelf());
  }
}

TEST_F(AssetBundleTest, NamesMatchExactlyAndTypesMustAgree) {
  auto b = AssetBundle::LoadFromMemory(SampleBundle());
  EXPECT_EQ(b->LoadAsset<TextAsset>("Readme"), nullptr);
  EXPECT_EQ(b->LoadAsset<TextAsset>("readme "), nullptr);
  // An existing name asked for as another type gives null like an unknown name does, and not an
  // exception.
  EXPECT_EQ(b->LoadAsset<Texture>("readme"), nullptr);
  EXPECT_FALSE(b->LoadAsset<GameObject>("tex"));
  EXPECT_EQ(b->LoadAsset<TextAsset>("missing"), nullptr);
  EXPECT_EQ(b->LoadAllAssets<Texture>().size(), 1u);
  // The two sprites inside the atlas are not assets of their own, so just icon counts.
  EXPECT_EQ(b->LoadAllAssets<Sprite>().size(), 1u);
  EXPECT_EQ(b->LoadAllAssets<GameObject>().size(), 1u);
  // The texture has been loaded by the calls above, so the request is expected to be done without
  // any waiting.
  auto request = b->LoadAssetAsync("tex", typeid(Texture));
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->GetAsset<Texture>(), b->LoadAsset<Texture>("tex"));
  EXPECT_EQ(request->GetAsset<Sprite>(), nullptr);
}

TEST_F(AssetBundleTest, PicturesDecodeInTheBackgroundIntoTheOneObjectOfTheirAsset) {
  AssetBundleWriter w("pictures");
  w.Add("a", "Texture2D", "", Png(64, 32));
  w.Add("b", "Texture2D", "", Png(16, 16));
  // A PNG has an 8-byte signature and a 25-byte header chunk, so 30 bytes end inside that first
  // chunk and no image data follows.
  w.Add("bad", "Texture2D", "", Png(4, 4).substr(0, 30));
  auto bundle = AssetBundle::LoadFromMemory(w.Build());

  auto first = bundle->LoadAssetAsync("a", typeid(Texture));
  // Asked for before the first request has been waited for, so two requests for one asset may
  // overlap. Both must end with the same texture, and so must a direct load afterwards.
  auto second = bundle->LoadAssetAsync("a", typeid(Texture));
  ASSERT_TRUE(Finished(*first));
  ASSERT_TRUE(Finished(*second));
  auto texture = first->GetAsset<Texture>();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 64);
  EXPECT_EQ(texture->height(), 32);
  EXPECT_EQ(second->GetAsset<Texture>(), texture);
  EXPECT_EQ(bundle->LoadAsset<Texture>("a"), texture);

  // Asked for at once while the worker decodes it: still one object.
  auto pending = bundle->LoadAssetAsync("b", typeid(Texture));
  auto now = bundle->LoadAsset<Texture>("b");
  ASSERT_NE(now, nullptr);
  ASSERT_TRUE(Finished(*pending));
  EXPECT_EQ(pending->GetAsset<Texture>(), now);

  test::LogCapture logs;
  // A failed decode still completes its request: the asset stays null, the reason is in error(),
  // and a log line names the asset and the bundle.
  auto bad = bundle->LoadAssetAsync("bad", typeid(Texture));
  ASSERT_TRUE(Finished(*bad));
  EXPECT_EQ(bad->GetAsset<Texture>(), nullptr);
  EXPECT_NE(bad->error().find("not a picture"), std::string::npos) << bad->error();
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "Failed to load asset bad of bundle pictures"));
}

TEST_F(AssetBundleTest, ABundleUnloadedOrGoneDuringABackgroundDecodeEndsItsRequestsSafely) {
  AssetBundleWriter w("pictures");
  w.Add("a", "Texture2D", "", Png(512, 512));
  test::LogCapture logs;
  {
    auto bundle = AssetBundle::LoadFromMemory(w.Build());
    auto request = bundle->LoadAssetAsync("a", typeid(Texture));
    // Nothing waits between the request and the unload, so the decode may still be under way. The
    // request must end with an error and not hand out a texture of an unloaded bundle.
    bundle->Unload(false);
    ASSERT_TRUE(Finished(*request));
    EXPECT_EQ(request->GetAsset<Texture>(), nullptr);
    EXPECT_NE(request->error().find("unloaded"), std::string::npos) << request->error();
  }
  // Declared outside the block so that it outlives the bundle pointer. A request whose bundle is
  // gone has to finish by itself with an error, or a caller polling it would wait forever.
  std::shared_ptr<AssetBundleRequest> orphan;
  {
    auto bundle = AssetBundle::LoadFromMemory(w.Build());
    orphan = bundle->LoadAssetAsync("a", typeid(Texture));
  }
  ASSERT_TRUE(Finished(*orphan));
  EXPECT_EQ(orphan->GetAsset<Texture>(), nullptr);
  EXPECT_FALSE(orphan->error().empty());
}

TEST_F(AssetBundleTest, UnloadKeepsOrDestroysTheLoadedTemplates) {
  for (bool all : {false, true}) {
    auto b = AssetBundle::LoadFromMemory(SampleBundle());
    auto text = b->LoadAsset<TextAsset>("readme");
    Handle<GameObject> thing = b->LoadAsset<GameObject>("Thing");
    b->Unload(all);
    // Unload(true) destroys the template, which turns the handle false; Unload(false) leaves it to
    // its holder. The bundle refuses further loads after both.
    EXPECT_EQ(static_cast<bool>(thing), !all);
    EXPECT_EQ(text->text(), "hello");  // shared data stays with its holder
    try {
      b->LoadAsset<TextAsset>("readme");
      FAIL() << "an unloaded bundle served an asset";
    } catch (const AssetBundleException& e) {
      // An unloaded bundle throws, which sets it apart from an unknown name in an open bundle,
      // where the result is null.
      EXPECT_EQ(e.code(), AssetBundleError::Unloaded);
    }
  }
}

TEST_F(AssetBundleTest, ScenesOfABundleLoadThroughTheSceneManager) {
  auto b = AssetBundle::LoadFromMemory(SampleBundle());
  // The scene is found by its bare name while the bundle is open, without passing the bundle. It
  // is looked up after a tick, as the load is asynchronous.
  SceneManager::LoadSceneAsync("SampleScene", LoadSceneMode::Single);
  engine.Tick();
  Scene* scene = SceneManager::GetSceneByName("SampleScene");
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->GetRootGameObjects().size(), 2u);
  EXPECT_EQ(scene->GetRootGameObjects()[0]->name(), "SceneRoot");
  // Roots of a scene are live objects, unlike a GameObject asset, which loads as a template.
  EXPECT_FALSE(scene->GetRootGameObjects()[0]->isTemplate());
}

// Headers and indexes that must be refused; each case damages a good bundle.
TEST(AssetBundleIndexTest, DamagedIndexesAreRefusedWithTheirCode) {
  AssetBundleWriter w("b");
  w.Add("one", "TextAsset", "", "12345");
  w.Add("two", "TextAsset", "", "678");
  const std::string good = w.Build();
  // index: name "b" (3 bytes), entry "one": 2+3 name, 2+9 type, 2 class, 8 offset, 8 size.
  const size_t firstOffset = 20 + 3 + 5 + 11 + 2;
  // Takes a copy and overwrites 8 bytes with v, lowest byte first, so the good bundle stays intact
  // for the next case.
  auto set64 = [](std::string s, size_t at, uint64_t v) {
    for (int i = 0; i < 8; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return s;
  };
  struct Case {
    const char* name;
    std::string bytes;
    AssetBundleError code;
  };
  std::string badCount = good;
  // Byte 12 is the low byte of the entry count, so the header now claims 127 entries where the
  // index has two.
  badCount[12] = '\x7f';
  std::string hugeIndex = good;
  // Byte 19 is the top byte of the index length, so the claimed length grows to more than 268
  // million bytes.
  hugeIndex[19] = '\x10';
  std::string repeated = good;
  // Both names have three letters, so the rest of the index keeps its place and the repeated name
  // is the one thing wrong.
  repeated.replace(repeated.find("two"), 3, "one");
  std::string noType = good;
  // Position 28 is the low byte of the type's length prefix, just after the bundle name and the
  // entry name; 9 becomes 0.
  noType[20 + 3 + 5] = 0;
  // The two payloads take 5 + 3 = 8 bytes, so an offset of 6 with size 5 ends at 11, past the end.
  // In the wrapping case the offset is 2^64 - 3, and adding 5 gives 2 in 64 bits, which a plain
  // check of offset + size against the end would accept. The header cut at 19 is one byte short of
  // the 20 it needs.
  const std::vector<Case> cases{
      {"empty", "", AssetBundleError::NotABundle},
      {"magic", "X" + good.substr(1), AssetBundleError::NotABundle},
      {"version", good.substr(0, 8) + std::string("\x02\0\0\0", 4) + good.substr(12), AssetBundleError::NotABundle},
      {"header cut", good.substr(0, 19), AssetBundleError::NotABundle},
      {"index cut", good.substr(0, 40), AssetBundleError::DamagedIndex},
      {"payload cut", good.substr(0, good.size() - 1), AssetBundleError::DamagedIndex},
      {"index longer than the bundle", hugeIndex, AssetBundleError::DamagedIndex},
      {"count beyond the index", badCount, AssetBundleError::DamagedIndex},
      {"offset past the end", set64(good, firstOffset, 6), AssetBundleError::DamagedIndex},
      {"offset wraps around", set64(set64(good, firstOffset, ~0ull - 2), firstOffset + 8, 5),
       AssetBundleError::DamagedIndex},
      {"size past the end", set64(good, firstOffset + 8, 1ull << 40), AssetBundleError::DamagedIndex},
      {"repeated name", repeated, AssetBundleError::DamagedIndex},
      {"entry without a type", noType, AssetBundleError::DamagedIndex},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
    try {
      AssetBundleIndex::Parse(bytes);
      ADD_FAILURE() << "accepted";
    } catch (const AssetBundleException& e) {
      EXPECT_EQ(e.code(), c.code) << e.what();
    }
    // The same refusal through a stream source, before any payload is read.
    try {
      AssetBundle::LoadFromMemory(c.bytes);
      ADD_FAILURE() << "opened";
    } catch (const AssetBundleException& e) {
      EXPECT_EQ(e.code(), c.code) << e.what();
    }
  }
  // The unchanged bundle parses to its two entries, which shows that the refusals above come from
  // the damage.
  EXPECT_EQ(AssetBundleIndex::Parse({reinterpret_cast<const uint8_t*>(good.data()), good.size()}).entries.size(), 2u);
}

TEST(AssetBundleIndexTest, TheWriterGivesTheSameBytesForTheSameEntries) {
  auto build = [] {
    AssetBundleWriter w("b");
    w.Add("x", "TextAsset", "", "1");
    w.Add("y", "Settings", "C", "{}");
    return w.Build();
  };
  // Equal input must give equal bytes, so nothing that differs between runs, such as a time, may
  // go into a bundle.
  EXPECT_EQ(build(), build());
  AssetBundleWriter w("b");
  w.Add("x", "TextAsset", "", "1");
  // A repeated name is refused while writing, even with another payload, since the reader would
  // refuse the finished bundle.
  EXPECT_THROW(w.Add("x", "TextAsset", "", "2"), std::invalid_argument);
  EXPECT_THROW(w.Add("", "TextAsset", "", "2"), std::invalid_argument);
}

// Payloads that must fail their own asset only, with a message naming it.
TEST_F(AssetBundleTest, DamagedPayloadsFailTheirAssetAndLeaveNothingBehind) {
  struct Case {
    const char* name;
    const char* type;
    std::string payload;
    const char* message;
  };
  const std::vector<Case> cases{
      {"bad png", "Texture2D", Png(4, 4).substr(0, 30), "not a picture"},
      {"not a png", "Texture2D", "GIF89a" + std::string(40, '\0'), "not a PNG"},
      {"png declaring a huge picture", "Texture2D", [] {
         std::string p = Png(4, 4);
         // Bytes 16 to 19 of a PNG hold the width, highest byte first, so it now claims 1048576
         // pixels. The explicit length 4 is needed because the literal contains zero bytes and
         // would otherwise end at the first one.
         p.replace(16, 4, std::string("\x00\x10\x00\x00", 4));
         return p;
       }(), "out of range"},
      {"bad wav", "AudioClip", Wav(10).substr(0, 50), "WAV"},
      {"settings not json", "Settings", "{", "not JSON"},
      {"settings not an object", "Settings", "[1]", "not an object"},
      {"sprite outside its texture", "Sprite", R"({"texture":"tex","rect":[6,0,4,4]})", "outside its texture"},
      {"sprite of a missing texture", "Sprite", R"({"texture":"nope"})", "does not hold"},
      {"sprite names itself as its texture", "Sprite", R"({"texture":"bad"})", "does not hold"},
      {"atlas repeats a sprite", "SpriteAtlas", R"({"texture":"tex","sprites":[{"name":"a"},{"name":"a"}]})",
       "repeats"},
      {"unknown component type", "GameObject", R"({"name":"T","children":[{"name":"C","components":[{"type":"System"}]}]})",
       "unknown component type"},
      {"unknown component field", "GameObject", R"({"name":"T","components":[{"type":"SpriteRenderer","shader":"x"}]})",
       "unknown field"},
      {"unknown object member", "GameObject", R"({"name":"T","script":"rm -rf"})", "unknown member"},
      {"layer out of range", "GameObject", R"({"name":"T","layer":40})", "outside 0 to 31"},
      {"vector of the wrong length", "GameObject", R"({"name":"T","transform":{"localScale":[1,2]}})", "array of 3"},
      {"template without a name", "GameObject", R"({"children":[]})", "\"name\" is missing"},
  };
  // Builds 101 objects, each the only child of the one before: the first loop opens a level and
  // the second closes it. The nesting must end in an exception and not in unbounded recursion.
  std::string deep = R"({"name":"x")";
  for (int i = 0; i < 100; ++i) deep += R"(,"children":[{"name":"x")";
  for (int i = 0; i < 100; ++i) deep += "}]";
  deep += "}";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AssetBundleWriter w("damaged");
    w.Add("tex", "Texture2D", "", Png(8, 4));
    w.Add("bad", c.type, "", c.payload);
    auto b = AssetBundle::LoadFromMemory(w.Build());
    // Counted before the load so that objects built ahead of the error show up. In the unknown
    // component case the fault sits in a child, when its parent may already have been made.
    const size_t before = Object::FindObjectsOfType<Transform>(true).size();
    try {
      // The type to ask for is known only at run time here, so it comes from the registry as the
      // first type this kind of asset produces.
      auto views = b->LoadViews("bad", AssetTypeRegistry::Find(c.type)->produces.at(0));
      ADD_FAILURE() << "decoded";
    } catch (const AssetBundleException& e) {
      EXPECT_EQ(e.code(), AssetBundleError::DamagedPayload);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("\"bad\""), std::string::npos) << e.what();
    }
    EXPECT_EQ(Object::FindObjectsOfType<Transform>(true).size(), before);
    EXPECT_NE(b->LoadAsset<Texture>("tex"), nullptr);  // the rest of the bundle still serves
    // The same damage through the asynchronous path must not throw; the reason ends up in the
    // request.
    auto request = b->LoadAssetAsync("bad", AssetTypeRegistry::Find(c.type)->produces.at(0));
    EXPECT_TRUE(Finished(*request));
    EXPECT_FALSE(request->error().empty());
  }
  AssetBundleWriter w("deep");
  w.Add("bad", "GameObject", "", deep);
  EXPECT_THROW(AssetBundle::LoadFromMemory(w.Build())->LoadAsset<GameObject>("bad"), AssetBundleException);
}

TEST_F(AssetBundleTest, AFailedOpenLeavesARequestDoneWithItsError) {
  test::LogCapture logs;
  auto request = AssetBundle::LoadFromFileAsync(dir.path() / "none");
  // No polling is needed: a file that cannot be opened gives a request that is already done, with
  // no bundle and the reason in error().
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->assetBundle(), nullptr);
  EXPECT_NE(request->error().find("Cannot open"), std::string::npos);
  WriteFile(dir.path() / "short", "abc");
  // The file has 3 bytes, so offset 4 lies past its end. The direct call reports this by throwing,
  // where the asynchronous one stores its error.
  EXPECT_THROW(AssetBundle::LoadFromFile(dir.path() / "short", 4), AssetBundleException);
}

}  // namespace
}  // namespace engine

// Declared at global scope with C linkage to match the name libFuzzer calls, so the test can run
// the same entry without the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace engine {
namespace {

// The fuzz entry over every prefix and a few flipped bytes of a sample bundle.
TEST_F(AssetBundleTest, TheFuzzEntryTakesCutAndFlippedBundles) {
  const std::string bytes = SampleBundle();
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  // Takes each length up to 400, where the header and the start of the index lie, and then steps
  // of 97 to keep the run short. There is nothing to compare: the test passes if each call returns
  // without a crash or an escaping exception.
  for (size_t n = 0; n <= bytes.size(); n += (n < 400 ? 1 : 97)) LLVMFuzzerTestOneInput(p, n);
  for (size_t at = 0; at < 400 && at < bytes.size(); ++at) {
    std::string flipped = bytes;
    // XOR with a nonzero value changes the byte whatever it was, so each round differs from the
    // good bundle in exactly one place.
    flipped[at] = static_cast<char>(flipped[at] ^ 0x5a);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(flipped.data()), flipped.size());
  }
}

}  // namespace
}  // namespace engine
