/*
 * Decodes the pack bytes of a model into a loader and reads its meta JSON into anchor points,
 * composite clips, mesh ranges and skin swaps. Both steps run on demand and keep their result in
 * the component. The order matters: once GetCreaturePackLoader has decoded the pack, LoadMetaData
 * can also check mesh ranges against the real index count.
 */
#include "anim_pack/assets/CreaturePackAsset.h"

#include <chrono>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/device/Log.h"
#include "engine/json/JsonValue.h"

namespace {

using engine::json::JsonValue;
using engine::json::JsonValueKind;

// Gives null for a value that is not an object as well as for a missing key, so lookups can be
// chained with a single null check.
const JsonValue* Member(const JsonValue& o, const char* key) {
  return o.IsObject() ? o.Find(key) : nullptr;
}

// Unlike Member, this treats a missing value as an error; the text in what names the field in the
// message.
int IntOf(const JsonValue* v, const std::string& what) {
  if (!v || v->Kind() != JsonValueKind::Integer || v->IsOversizedInteger() || v->AsInt64() < INT32_MIN ||
      v->AsInt64() > INT32_MAX)
    throw std::runtime_error("pack meta JSON: " + what + " is not a 32-bit integer");
  return static_cast<int>(v->AsInt64());
}

}  // namespace

std::shared_ptr<CreaturePackModule::CreaturePackLoader> CreaturePackAsset::GetCreaturePackLoader() {
  if (!creaturePackBytes) {
    engine::Log::Error("Input CreaturePack file not set for CreaturePackAsset: " + gameObject()->name());
    // Without bytes, a loader decoded earlier is released too, along with the meta text.
    ResetState();
    return nullptr;
  }
  if (packData) return packData;
  auto start = std::chrono::steady_clock::now();
  try {
    // If the constructor throws, packData stays null and the next call tries to decode again.
    packData = std::make_shared<CreaturePackModule::CreaturePackLoader>(*creaturePackBytes, load_multicore);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string(e.what()) + " (" + gameObject()->name() + ")");
    return nullptr;
  }
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  engine::Log::Info("Loading time for: " + gameObject()->name() + " took: " + std::to_string(ms.count()) + " ms");
  // Set only after a fresh decode; calls answered from packData above leave the flag as it is.
  is_dirty = true;
  return packData;
}

void CreaturePackAsset::LoadMetaData() {
  if (!creatureMetaJSON || anchor_points) return;
  // The engaged optional doubles as the mark that the meta file was read. Setting it before
  // parsing means a malformed file is logged once and not parsed again.
  anchor_points.emplace();
  // Everything is gathered in locals and moved into the members after the last check, so an error
  // halfway through leaves no partly filled maps.
  auto anchors = std::map<std::string, engine::Vector2>();
  auto composite = std::unique_ptr<CreatureCompositePlayer>();
  auto meta = std::make_unique<CreaturePackMetaData>();
  try {
    JsonValue doc = JsonValue::Parse(*creatureMetaJSON);
    if (!doc.IsObject()) throw std::runtime_error("pack meta JSON: the document is not an object");
    if (const auto* ap = Member(doc, "AnchorPoints")) {
      if (const auto* list = Member(*ap, "anchors"); list && list->IsArray()) {
        for (const auto& a : list->Items()) {
          const auto* name = Member(a, "name");
          const auto* point = Member(a, "point");
          if (!name || !name->IsString() || !point || !point->IsArray() || point->Size() < 2 ||
              !point->At(0).IsNumber() || !point->At(1).IsNumber())
            throw std::runtime_error("pack meta JSON: an anchor lacks its name or point");
          anchors[name->AsString()] = engine::Vector2(point->At(0).AsFloat(), point->At(1).AsFloat());
        }
      }
    }
    if (const auto* cc = Member(doc, "CompositeClips"); cc && cc->IsObject()) {
      // The player exists only when the file has a CompositeClips object; otherwise
      // composite_player ends up null.
      composite = std::make_unique<CreatureCompositePlayer>();
      for (const auto& c : cc->Members()) {
        if (!c.value.IsArray()) throw std::runtime_error("pack meta JSON: composite " + c.name + " is not a list");
        std::vector<CreatureCompositeClip> steps;
        for (const auto& s : c.value.Items()) {
          const auto* clip = Member(s, "clip");
          if (!clip || !clip->IsString()) throw std::runtime_error("pack meta JSON: a step of " + c.name + " has no clip");
          steps.emplace_back(clip->AsString(), IntOf(Member(s, "start"), "\"start\""),
                             IntOf(Member(s, "end"), "\"end\""));
        }
        composite->composite_clips.Set(c.name, std::move(steps));
      }
    }
    // When the pack is not decoded yet there is no count to compare with, so SIZE_MAX lets any
    // upper end pass and only sign and order are checked.
    const size_t indexCount = packData ? packData->indices.size() : SIZE_MAX;
    if (const auto* meshes = Member(doc, "meshes"); meshes && meshes->IsObject()) {
      for (const auto& m : meshes->Members()) {
        int first = IntOf(Member(m.value, "startIndex"), "\"startIndex\" of " + m.name);
        int last = IntOf(Member(m.value, "endIndex"), "\"endIndex\" of " + m.name);
        // The last index is inclusive: with 300 indices, 0 to 299 passes and 0 to 300 throws.
        // Since first is not negative and last is not below it, the cast of last is exact.
        if (first < 0 || first > last || static_cast<size_t>(last) >= indexCount)
          throw std::runtime_error("pack meta JSON: mesh " + m.name + " lies outside the triangle indices");
        meta->mesh_map.Set(m.name, {first, last});
      }
    }
    if (const auto* swaps = Member(doc, "skinSwapList"); swaps && swaps->IsObject()) {
      for (const auto& s : swaps->Members()) {
        // A swap without a usable item list is still stored, with an empty set. Its name then
        // counts as known, and buildSkinSwapIndices returns true for it with no indices.
        std::set<std::string> names;
        const auto* items = Member(s.value, "swap");
        items = items ? Member(*items, "swap_items") : nullptr;
        if (items && items->IsArray())
          for (const auto& n : items->Items())
            if (n.IsString()) names.insert(n.AsString());
        meta->skin_swaps.Set(s.name, std::move(names));
      }
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string(e.what()) + " (" + gameObject()->name() + ")");
    // After a failure meta_data is an empty object rather than null, while composite_player is
    // null and anchor_points stays an empty map.
    meta_data = std::make_unique<CreaturePackMetaData>();
    composite_player.reset();
    return;
  }
  *anchor_points = std::move(anchors);
  composite_player = std::move(composite);
  meta_data = std::move(meta);
}

// Drops only this component's references; a loader or text that others still share lives on.
void CreaturePackAsset::ResetState() {
  packData.reset();
  is_dirty = false;
  creaturePackBytes.reset();
  creatureMetaJSON.reset();
}

// anchor_points is left out on purpose of the read mark: being unset, it lets LoadMetaData run for
// the copy. m_CharacterData is left out because it points to a component of the source's object.
CreaturePackAsset::CreaturePackAsset(const CreaturePackAsset& other)
    : engine::Component(other),
      creaturePackBytes(other.creaturePackBytes),
      creatureMetaJSON(other.creatureMetaJSON),
      is_dirty(other.is_dirty),
      packData(other.packData),
      load_multicore(other.load_multicore) {}

void CreaturePackAsset::Start() { m_CharacterData = GetComponent<CreatureJSONDataContent>(); }

// A lookup that finds nothing is not remembered, so a region component added later is still found.
CreatureJSONDataContent* CreaturePackAsset::CharacterData() {
  if (!m_CharacterData) m_CharacterData = GetComponent<CreatureJSONDataContent>();
  return m_CharacterData;
}
