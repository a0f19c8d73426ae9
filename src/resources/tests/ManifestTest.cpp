/*
 * Checks the manifest types on their own, as text and in memory, without any installed files.
 * Manifests are built in code or parsed from short JSON texts, written out and parsed again, and
 * the two sides are compared. The other cases fix the reading rules, the errors for bad input and
 * unknown names, the independence of copies, and how a bundle view joins two manifests. The
 * persistent folder setting is the one piece of shared state, and the test that changes it sets it
 * back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/io/DataFolders.h"
#include "resources/manifest/AssetBundleManifest.h"
#include "resources/manifest/LocalAssetBundleManifest.h"
#include "resources/manifest/LocalResourceManifest.h"
#include "resources/manifest/ManifestException.h"
#include "resources/manifest/ResourceManifest.h"
#include "resources/manifest/UpdateDetails.h"
#include "resources/manifest/ZipManifest.h"

namespace RM = Vantorel::Kelt::ResourceManagement;
using RM::EncryptType;
using RM::ManifestException;

namespace {

// Sets each member by name, so the samples do not depend on the order in which the struct declares
// them.
RM::LocalResourceData Installed(std::string hash, uint64_t size, EncryptType type, std::string path, bool deletable) {
  RM::LocalResourceData data;
  data.hash = std::move(hash);
  data.size = size;
  data.encrypType = type;
  data.path = std::move(path);
  data.deletable = deletable;
  return data;
}

// The values sit at the edges: the largest version and size allowed, 2147483647, next to an empty
// hash with size 0, a quote that JSON must escape, and a name with a slash. The names are not in
// alphabetical order, so a manifest that sorted them would be noticed.
RM::LocalResourceManifest SampleLocal() {
  RM::LocalResourceManifest manifest;
  manifest.SetVersion(2147483647);
  manifest.Set("ui", Installed("A1b2", 2147483647, EncryptType::XOR, "_Documents_/Android/ui", true));
  manifest.Set("story/ep1.json", Installed("", 0, EncryptType::OFFSET, "_StreamingAssets_/Android/story/ep1.json", false));
  manifest.Set("Android.abm", Installed("h\"q", 12, EncryptType::XXTEA, "_Documents_/Android/Android.abm", true));
  return manifest;
}

}  // namespace

TEST(ResourceManifests, LocalManifestRoundTrips) {
  auto manifest = SampleLocal();
  std::string text = manifest.ToJson();
  const std::string head =
      "{\"Version\":2147483647,\"resources\":{\"ui\":{\"hash\":\"A1b2\",\"size\":2147483647,\"encrypType\":2,"
      "\"path\":\"_Documents_/Android/ui\",\"deletable\":true},";
  // Fixes the exact text: the order of the members, the protection written as a number (2 for XOR)
  // and no spaces.
  EXPECT_EQ(text.substr(0, head.size()), head);
  auto back = RM::LocalResourceManifest::Parse(text);
  EXPECT_EQ(back.Version(), manifest.Version());
  EXPECT_EQ(back.GetAll(), (std::vector<std::string>{"ui", "story/ep1.json", "Android.abm"}));
  for (const auto& name : manifest.GetAll()) EXPECT_EQ(back.Get(name), manifest.Get(name)) << name;
  // Writing the parsed manifest again must give the same text, which also covers the order of the
  // entries.
  EXPECT_EQ(back.ToJson(), text);

  // The source form reads the same text without the installed members.
  auto source = RM::ResourceManifest::Parse(text);
  // The escaped quote must come back as a plain one.
  EXPECT_EQ(source.GetHash("Android.abm"), "h\"q");
  EXPECT_EQ(source.GetEncryptType("story/ep1.json"), EncryptType::OFFSET);
  // The source form drops the installed members when it writes, so they are not carried over by
  // accident.
  EXPECT_EQ(source.ToJson().find("deletable"), std::string::npos);
}

TEST(ResourceManifests, ReadingRules) {
  // Members are matched by exact name: "version" is not "Version".
  auto lower = RM::LocalResourceManifest::Parse(
      R"({"version":7,"resources":{"a":{"hash":"x","size":3,"encrypType":1,"path":"p","deletable":true}}})");
  // The lower-case member counts as unknown, so the version stays at its default 0 and no error is
  // raised.
  EXPECT_EQ(lower.Version(), 0u);
  EXPECT_TRUE(lower.Contains("a"));
  EXPECT_EQ(lower.GetSize("a"), 3u);

  // Unknown members are skipped, missing and null ones keep their defaults, order is free.
  auto loose = RM::LocalResourceManifest::Parse(
      R"({"resources":{"b":{"deletable":true,"extra":[1,{}],"Hash":"no","path":null}},"Version":5,"more":1})");
  EXPECT_EQ(loose.Version(), 5u);
  // The text has "Hash", not "hash", so its value is ignored here as well.
  EXPECT_EQ(loose.GetHash("b"), "");
  EXPECT_EQ(loose.GetPath("b"), "");
  EXPECT_EQ(loose.GetEncryptType("b"), EncryptType::None);
  EXPECT_TRUE(loose.GetDeletable("b"));
  // An empty object is a valid manifest without entries, unlike the empty text below.
  EXPECT_EQ(RM::ResourceManifest::Parse("{}").GetAll().size(), 0u);

  struct Case {
    const char* name;
    const char* text;
  };
  // Wrong types and numbers out of range must raise an error and not fall back to a default.
  // 2147483648 is one more than the largest version allowed, and the 23-digit version does not fit
  // even in 64 bits.
  for (const Case& c : std::vector<Case>{
           {"malformed", R"({"Version":1,)"},
           {"empty text", ""},
           {"array root", "[]"},
           {"negative version", R"({"Version":-1})"},
           {"version above 32 bits", R"({"Version":2147483648})"},
           {"oversized version", R"({"Version":99999999999999999999999})"},
           {"fractional size", R"({"resources":{"a":{"size":1.5}}})"},
           {"size as text", R"({"resources":{"a":{"size":"3"}}})"},
           {"protection out of range", R"({"resources":{"a":{"encrypType":4}}})"},
           {"hash as number", R"({"resources":{"a":{"hash":5}}})"},
           {"deletable as text", R"({"resources":{"a":{"deletable":"yes"}}})"},
           {"resources as array", R"({"resources":[]})"},
           {"entry as text", R"({"resources":{"a":"b"}})"},
       }) {
    EXPECT_THROW(RM::LocalResourceManifest::Parse(c.text), ManifestException) << c.name;
  }
  try {
    RM::ResourceManifest::Parse(R"({"resources":{"ui":{"size":-4}}})");
  } catch (const ManifestException& e) {
    // The message gives the full path of the member and the allowed range, so a bad value can be
    // found in a large manifest.
    EXPECT_STREQ(e.what(), "Manifest member resources.ui.size is outside 0 to 2147483647.");
  }
}

TEST(ResourceManifests, CopiesAreIndependent) {
  // A made-up folder is enough, because the paths are only rewritten as text and no file is
  // opened.
  engine::DataFolders::SetPersistent("/persistent");
  auto original = SampleLocal();
  auto copy = original.Copy();
  // Replaces the leading tag with the persistent folder: "_Documents_/Android/ui" becomes
  // "/persistent/Android/ui". It changes the manifest it is called on, so callers that still need
  // the tag form must work on a copy.
  copy.ProcessPath();
  EXPECT_EQ(copy.GetPath("ui"), "/persistent/Android/ui");
  EXPECT_EQ(original.GetPath("ui"), "_Documents_/Android/ui");
  copy.Set("ui", Installed("changed", 1, EncryptType::None, "", false));
  EXPECT_EQ(original.GetHash("ui"), "A1b2");
  // The setting is shared by the whole process. The checks above do not end the test when they
  // fail, so this line is still reached.
  engine::DataFolders::SetPersistent({});

  RM::ResourceManifest source;
  source.SetVersion(4);
  source.Set("a", {"h1", 1, EncryptType::None});
  source.Set("b", {"h2", 2, EncryptType::XOR});
  auto sourceCopy = source.Copy();
  source.Set("a", {"h3", 3, EncryptType::OFFSET});  // replaced in place
  EXPECT_EQ(source.GetAll(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(sourceCopy.GetHash("a"), "h1");
  EXPECT_EQ(sourceCopy.Version(), 4u);

  // An entry made from the source form has no path and is not deletable until an installer fills
  // these in.
  RM::LocalResourceData fromSource(source.GetResource("b"));
  EXPECT_EQ(fromSource.hash, "h2");
  EXPECT_EQ(fromSource.path, "");
  EXPECT_FALSE(fromSource.deletable);
}

// An unknown name raises an error in each of these queries instead of giving a default, so a
// caller who is not sure must ask Contains first.
TEST(ResourceManifests, QueriesOfMissingNamesFail) {
  auto local = SampleLocal();
  RM::AssetBundleManifest bundles;
  RM::UpdateDetails details;
  EXPECT_THROW(local.GetHash("none"), ManifestException);
  EXPECT_THROW(local.GetSize("none"), ManifestException);
  EXPECT_THROW(local.GetEncryptType("none"), ManifestException);
  EXPECT_THROW(local.GetPath("none"), ManifestException);
  EXPECT_THROW(local.GetDeletable("none"), ManifestException);
  EXPECT_THROW(local.GetResource("none"), ManifestException);
  EXPECT_THROW(bundles.GetResource("none"), ManifestException);
  EXPECT_THROW(bundles.GetAllDependencies("none"), ManifestException);
  EXPECT_THROW(details.Get("none"), ManifestException);
}

TEST(ResourceManifests, BundlesAreFoundByTheirOwnNames) {
  auto bundles = RM::AssetBundleManifest::Parse(
      R"({"assetBundles":{"ui":{"resource":"ui","dependencies":["common"]},"stray":{"resource":"ui","dependencies":[]}}})");
  EXPECT_EQ(RM::AssetBundleManifest::Parse(bundles.ToJson()).assetBundles, bundles.assetBundles);
  // A dependency must be a text; the number 1 is refused.
  EXPECT_THROW(RM::AssetBundleManifest::Parse(R"({"assetBundles":{"a":{"dependencies":[1]}}})"), ManifestException);

  auto local = SampleLocal();
  RM::LocalAssetBundleManifest view(local, bundles);
  // The names come from the bundle manifest as they stand, so GetAll can give a name, here
  // "stray", for which Contains is false.
  EXPECT_EQ(view.GetAll(), (std::vector<std::string>{"ui", "stray"}));
  EXPECT_EQ(view.Version(), local.Version());
  EXPECT_EQ(view.GetEncryptType("ui"), EncryptType::XOR);
  // Compares addresses, not contents: the view hands out the list inside the bundle manifest, so
  // that manifest must outlive the view and the references taken from it.
  EXPECT_EQ(&view.GetAllDependencies("ui"), &bundles.GetAllDependencies("ui"));
  // "stray" names an existing resource, but is not listed under its own name.
  EXPECT_FALSE(view.Contains("stray"));
  EXPECT_THROW(view.GetPath("stray"), ManifestException);
}

TEST(ResourceManifests, ZipManifestRoundTrips) {
  auto zips = RM::ZipManifest::Parse(
      R"({"zips":{"g1":{"path":"zips/g1.zip","size":100}},"zipInfo":{"a":{"singleZipName":"a.zip","groupZipName":"g1"},"b":{}}})");
  EXPECT_EQ(zips.zipInfo.Find("a")->groupZipName, "g1");
  // An entry without members is accepted, and its zip names stay empty.
  EXPECT_EQ(zips.zipInfo.Find("b")->singleZipName, "");
  EXPECT_EQ(zips.zips.Find("g1")->size, 100u);
  std::string text = zips.ToJson();
  // The zip info is written first, although the text above had it second. The 11 characters are
  // the opening brace, the quoted name and the colon.
  EXPECT_EQ(text.substr(0, 11), "{\"zipInfo\":");
  auto back = RM::ZipManifest::Parse(text);
  EXPECT_EQ(back.zipInfo, zips.zipInfo);
  EXPECT_EQ(back.zips, zips.zips);
  EXPECT_THROW(RM::ZipManifest::Parse(R"({"zips":{"g":{"size":-1}}})"), ManifestException);
  EXPECT_THROW(RM::ZipManifest::Parse(R"({"zipInfo":{"a":{"groupZipName":false}}})"), ManifestException);
}

TEST(UpdateDetailsRecord, AddGetRemove) {
  RM::UpdateDetails details;
  auto first = std::make_shared<RM::UpdateDetailsElement>();
  first->name = "a";
  first->operatorType = RM::UpdateDetailsElement::OperatorType::Update;
  details.Add(first);
  auto second = std::make_shared<RM::UpdateDetailsElement>();
  second->name = "a";
  // A second element with the same name is refused, not merged or swapped in, and the check below
  // shows that the first one stays.
  EXPECT_THROW(details.Add(second), ManifestException);
  EXPECT_EQ(details.Get("a"), first);
  auto other = std::make_shared<RM::UpdateDetailsElement>();
  other->name = "b";
  details.Add(other);
  EXPECT_EQ(details.GetAll(), (std::vector<std::string>{"a", "b"}));
  // The result tells whether the name was there: true the first time, false when it is removed
  // again.
  EXPECT_TRUE(details.Remove("a"));
  EXPECT_FALSE(details.Contains("a"));
  EXPECT_FALSE(details.Remove("a"));
}
