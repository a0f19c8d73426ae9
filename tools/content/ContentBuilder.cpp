/*
 * Reads bundles.json, builds what it describes in memory, then writes the zips. Each bundle's
 * assets are loaded or generated and packed, and the result goes through AddResource, which
 * protects the bytes, records their digest and size and lists them under their zips. Order
 * matters: zip names are registered before the bundles that refer to them, the bundle manifest
 * becomes a resource after the last bundle, and the resource and zip manifests are written last,
 * when the zip sizes are known. The first error throws and ends the build.
 */
#include "tools/content/ContentBuilder.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/assets/AssetBundleWriter.h"
#include "engine/crypto/Digest.h"
#include "engine/json/JsonValue.h"
#include "resources/manifest/AssetBundleManifest.h"
#include "resources/manifest/ResourceManifest.h"
#include "resources/manifest/ZipManifest.h"
#include "resources/paths/Utility.h"
#include "tools/content/ArtGenerator.h"
#include "tools/content/CreatureGenerator.h"
#include "tools/content/ReproducibleZip.h"

namespace LnF::Content {

namespace fs = std::filesystem;
using engine::json::JsonValue;
namespace RM = Vantorel::Kelt::ResourceManagement;

namespace {

// Binary mode keeps line ends as they are on disk, so the same file gives the same digest on every
// platform.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const JsonValue& Need(const JsonValue& v, const char* key, const std::string& where) {
  const JsonValue* found = v.Find(key);
  if (!found) throw std::runtime_error(where + " lacks \"" + key + "\"");
  return *found;
}

// An empty text passes; a missing key or another kind of value throws, with where in the message.
std::string Text(const JsonValue& v, const char* key, const std::string& where) {
  const JsonValue& t = Need(v, key, where);
  if (!t.IsString()) throw std::runtime_error(where + ": \"" + key + "\" is not a text");
  return t.AsString();
}

// A missing key and a value that is not a text both give an empty string, which AddResource takes
// as no single zip.
std::string OptionalText(const JsonValue& v, const char* key) {
  const JsonValue* t = v.Find(key);
  return t && t->IsString() ? t->AsString() : std::string();
}

// The match is exact, so "xor" is refused rather than stored unprotected.
RM::EncryptType Protection(const std::string& name, const std::string& where) {
  if (name == "None") return RM::EncryptType::None;
  if (name == "XOR") return RM::EncryptType::XOR;
  if (name == "OFFSET") return RM::EncryptType::OFFSET;
  throw std::runtime_error(where + ": protection \"" + name + "\" is not None, XOR or OFFSET");
}

// Stored bytes of a resource. OFFSET filler comes from the name's digest, not
// a random source, so a build is reproducible; readers skip it unread.
std::string Protect(RM::EncryptType type, const std::string& name, std::string bytes) {
  switch (type) {
    case RM::EncryptType::None:
      return bytes;
    case RM::EncryptType::XOR:
      return RM::Utility::XOREncrypt(RM::XORKey::key, bytes);
    case RM::EncryptType::OFFSET: {
      // Digests of 16 bytes are joined until there are enough, then cut: a length of 20 would take
      // the digests of the name with "0" and with "16" appended and keep 20 of their 32 bytes.
      const size_t length = static_cast<size_t>(RM::Utility::GetOffsetString0(name));
      std::string filler;
      while (filler.size() < length) filler += engine::crypto::Md5Raw(name + std::to_string(filler.size()));
      filler.resize(length);
      return filler + bytes;
    }
    default:
      throw std::runtime_error("unsupported protection for " + name);
  }
}

// Holds the state of one build and is good for one Run: a second would find its own names already
// registered and throw.
class Builder {
 public:
  Builder(fs::path content, fs::path out) : content_(std::move(content)), out_(std::move(out)) {}

  void Run() {
    const JsonValue description = JsonValue::Parse(ReadFile(content_ / "bundles.json"));
    platform_ = Text(description, "platform", "bundles.json");
    models_ = Need(description, "models", "bundles.json");
    const JsonValue& version = Need(description, "version", "bundles.json");
    // The kind is checked before the range, so 3.5 or "3" is refused rather than converted.
    if (version.Kind() != engine::json::JsonValueKind::Integer || version.AsInt64() < 0 ||
        version.AsInt64() > 2147483647)
      throw std::runtime_error("bundles.json: the version is not an integer from 0 to 2147483647");
    resources_.SetVersion(static_cast<uint64_t>(version.AsInt64()));

    // Must come before the bundles: AddResource rejects a zip name it does not find here.
    for (const auto& zip : Need(description, "zips", "bundles.json").Items()) {
      const std::string name = Text(zip, "name", "a zip");
      if (zipPaths_.count(name)) throw std::runtime_error("bundles.json repeats the zip " + name);
      zipPaths_[name] = Text(zip, "path", "zip " + name);
      zipOrder_.push_back(name);
    }
    for (const auto& bundle : Need(description, "bundles", "bundles.json").Items()) BuildBundle(bundle);
    // Waits until the whole list is built, so a bundle may depend on one described after it.
    CheckDependencies();

    // Comes after the bundles, since ToJson takes the list as it stands. The manifest is stored as
    // a resource with its own protection and zips, but is not listed among the bundles.
    const JsonValue& abm = Need(description, "bundleManifest", "bundles.json");
    const std::string abmName = Text(abm, "name", "bundleManifest");
    if (abmName != platform_ + ".abm") throw std::runtime_error("the bundle manifest must be named " + platform_ + ".abm");
    const RM::EncryptType abmProtection = Protection(Text(abm, "encrypt", abmName), abmName);
    if (abmProtection == RM::EncryptType::OFFSET)
      throw std::runtime_error("the bundle manifest is read as a raw resource: None or XOR only");
    AddResource(abmName, abmProtection, bundles_.ToJson(), Text(abm, "group", abmName), OptionalText(abm, "single"));

    WriteZips();
  }

 private:
  // Enters the bundle in the bundle manifest and its built bytes as a resource of the same name,
  // so the name must be free in both.
  void BuildBundle(const JsonValue& bundle) {
    const std::string name = Text(bundle, "name", "a bundle");
    const std::string where = "bundle " + name;
    if (bundles_.Contains(name)) throw std::runtime_error("bundles.json repeats the " + where);
    engine::AssetBundleWriter writer(name);
    for (const auto& asset : Need(bundle, "assets", where).Items()) {
      const std::string assetName = Text(asset, "name", where + " asset");
      writer.Add(assetName, Text(asset, "type", where + " asset " + assetName), OptionalText(asset, "class"),
                 Payload(asset, where + " asset " + assetName));
    }
    RM::AssetBundleData data;
    data.resource = name;
    if (const JsonValue* deps = bundle.Find("dependencies"))
      for (const auto& d : deps->Items()) data.dependencies.push_back(d.AsString());
    bundles_.assetBundles.Set(name, data);
    AddResource(name, Protection(Text(bundle, "encrypt", where), where), writer.Build(), Text(bundle, "group", where),
                OptionalText(bundle, "single"));
  }

  // The first of "file", "json" and "generate" that is present decides, and the others are
  // ignored. Inline JSON is written back from its parsed form, so its spacing in bundles.json does
  // not reach the bundle.
  std::string Payload(const JsonValue& asset, const std::string& where) {
    if (const JsonValue* file = asset.Find("file")) return ReadFile(content_ / file->AsString().str());
    if (const JsonValue* json = asset.Find("json")) return json->ToString(false);
    const JsonValue& generate = Need(asset, "generate", where);
    const std::string kind = Text(generate, "kind", where);
    if (kind == "picture") return ArtGenerator::Picture(generate);
    if (kind == "tone") return ArtGenerator::Tone(generate);
    if (kind == "creaturePack") return CreatureGenerator::Pack(Model(generate, where));
    if (kind == "creatureMeta") return CreatureGenerator::Meta(Clothes(Text(generate, "model", where)));
    if (kind == "creatureRegions") return CreatureGenerator::Regions();
    if (kind == "creatureSplitClip") return CreatureGenerator::SplitClip(Text(generate, "clip", where));
    if (kind == "storyAssetsInfo") return StoryAssetsInfo(Text(generate, "story", where));
    throw std::runtime_error(where + ": unknown generator \"" + kind + "\"");
  }

  // The reference points into models_, which Run fills before the first bundle is built and does
  // not change afterwards.
  const JsonValue& Model(const JsonValue& generate, const std::string& where) {
    const std::string model = Text(generate, "model", where);
    const JsonValue* found = models_.Find(model);
    if (!found) throw std::runtime_error(where + ": no model " + model);
    return *found;
  }

  // The clothes of a model come from its character's definition, their one source.
  std::vector<std::string> Clothes(const std::string& model) {
    // The model's name is also the file name of its character. Without a "clothes" list the result
    // is empty, and the metadata then has no skin swaps.
    const JsonValue character = JsonValue::Parse(ReadFile(content_ / "data/characters" / (model + ".json")));
    std::vector<std::string> clothes;
    if (const JsonValue* list = character.Find("clothes"))
      for (const auto& c : list->Items()) clothes.push_back(c.AsString());
    return clothes;
  }

  // An episode's asset list, read from its story document.
  std::string StoryAssetsInfo(const std::string& story) {
    const JsonValue document = JsonValue::Parse(ReadFile(content_ / story));
    // Wraps each name in an object: ["A", "B"] becomes [{"assetName": "A"}, {"assetName": "B"}]. A
    // missing key gives an empty array, so the result has the same keys for every story.
    auto names = [&](const char* key) {
      JsonValue list = JsonValue::MakeArray();
      if (const JsonValue* found = document.Find(key))
        for (const auto& n : found->Items()) {
          JsonValue entry = JsonValue::MakeObject();
          entry.Set("assetName", n.AsString());
          list.Append(std::move(entry));
        }
      return list;
    };
    JsonValue info = JsonValue::MakeObject();
    info.Set("characters", names("m_CharacterNames"));
    info.Set("backgrounds", names("m_BackgroundNames"));
    info.Set("soundbanks", JsonValue::MakeArray());
    return info.ToString(false);
  }

  void AddResource(const std::string& name, RM::EncryptType type, std::string plain, const std::string& group,
                   const std::string& single) {
    if (resources_.Contains(name)) throw std::runtime_error("two resources are named " + name);
    std::string stored = Protect(type, name, std::move(plain));
    RM::ResourceData data;
    // Digest and size describe the protected bytes, the ones that go into the zip, so they must be
    // taken after Protect.
    data.hash = engine::crypto::Md5Hex(stored);
    data.size = stored.size();
    data.encrypType = type;
    resources_.Set(name, data);
    RM::ResourceZipData zips;
    // A resource can sit in a group zip and also alone in a single zip, with the same stored bytes
    // in both. An empty name means no such zip.
    for (const std::string* zip : {&group, &single}) {
      if (zip->empty()) continue;
      if (!zipPaths_.count(*zip)) throw std::runtime_error(name + " names the unknown zip " + *zip);
      zipMembers_[*zip].push_back(name);
    }
    zips.groupZipName = group;
    zips.singleZipName = single;
    zipManifest_.zipInfo.Set(name, zips);
    stored_[name] = std::move(stored);
  }

  void CheckDependencies() const {
    for (const auto& [name, data] : bundles_.assetBundles)
      for (const auto& d : data.dependencies)
        if (!bundles_.Contains(d)) throw std::runtime_error("bundle " + name + " depends on the unknown bundle " + d);
  }

  void WriteZips() {
    const fs::path folder = out_ / platform_;
    // The old output is deleted only now, so a description that fails before this point leaves it
    // untouched. Clearing the folder also removes zips that are no longer described.
    fs::remove_all(folder);
    for (const auto& zip : zipOrder_) {
      auto members = zipMembers_.find(zip);
      if (members == zipMembers_.end()) throw std::runtime_error("the zip " + zip + " holds nothing");
      // A member whose group is another zip is here through its "single" entry, so it must be
      // alone. Two members pass when both name this zip as their group, and throw when one of them
      // has a different group.
      for (const auto& m : members->second)
        if (zip != zipManifest_.zipInfo.Find(m)->groupZipName && members->second.size() != 1)
          throw std::runtime_error("the single zip " + zip + " holds more than one resource");
      std::vector<ReproducibleZip::Entry> entries;
      for (const auto& m : members->second) entries.emplace_back(m, stored_.at(m));
      const fs::path path = folder / zipPaths_.at(zip);
      ReproducibleZip::Write(path, entries);
      RM::ZipData data;
      data.path = zipPaths_.at(zip);
      // Read from the finished file, so this has to follow the write.
      data.size = fs::file_size(path);
      zipManifest_.zips.Set(zip, data);
    }
    // Last, because the zip manifest needs the path and size of each zip written above. Both
    // manifests go in without protection and get no entry in the resource manifest.
    ReproducibleZip::Write(folder / (platform_ + ".zip"),
                           {{platform_ + ".fl", resources_.ToJson()}, {platform_ + ".zm", zipManifest_.ToJson()}});
  }

  fs::path content_, out_;
  std::string platform_;
  JsonValue models_;
  std::map<std::string, std::string> zipPaths_;
  // Keeps the order of the description, which the map by name loses; the zips are written in this
  // order.
  std::vector<std::string> zipOrder_;
  std::map<std::string, std::vector<std::string>> zipMembers_;
  // The protected bytes of every resource stay in memory together until the zips are written.
  std::map<std::string, std::string> stored_;
  RM::ResourceManifest resources_;
  RM::ZipManifest zipManifest_;
  RM::AssetBundleManifest bundles_;
};

}  // namespace

void ContentBuilder::Build(const fs::path& contentFolder, const fs::path& outFolder) {
  Builder(contentFolder, outFolder).Run();
}

}  // namespace LnF::Content
