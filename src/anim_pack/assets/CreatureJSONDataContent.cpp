/*
 * Turns the region JSON of a model into a map from mesh name to id and index range. Parse is
 * strict and throws, while JsonData calls it at most once per component, catches the error and
 * keeps the result. Start merely triggers that first call, so a caller that comes earlier gets the
 * same data.
 */
#include "anim_pack/assets/CreatureJSONDataContent.h"

#include <limits>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/device/Log.h"
#include "engine/json/JsonValue.h"

namespace {

// A missing key reads as 0, so {"id": 3} alone gives the part {3, 0, 0}. A key that is present but
// is no 32-bit integer throws instead.
int32_t IntMember(const engine::json::JsonValue& o, const char* key) {
  const auto* v = o.Find(key);
  if (!v) return 0;
  if (v->Kind() != engine::json::JsonValueKind::Integer || v->IsOversizedInteger() ||
      v->AsInt64() < std::numeric_limits<int32_t>::min() || v->AsInt64() > std::numeric_limits<int32_t>::max())
    throw std::runtime_error(std::string("region JSON: \"") + key + "\" is not a 32-bit integer");
  return static_cast<int32_t>(v->AsInt64());
}

}  // namespace

CreatureJSONData CreatureJSONData::Parse(const std::string& text) {
  auto doc = engine::json::JsonValue::Parse(text);
  if (!doc.IsObject()) throw std::runtime_error("region JSON: the document is not an object");
  CreatureJSONData out;
  const auto* meshes = doc.Find("meshes");
  // A document without meshes, or with null there, is valid and yields an empty map.
  if (!meshes || meshes->IsNull()) return out;
  if (!meshes->IsObject()) throw std::runtime_error("region JSON: \"meshes\" is not an object");
  for (const auto& m : meshes->Members()) {
    if (!m.value.IsObject()) throw std::runtime_error("region JSON: mesh " + m.name + " is not an object");
    out.meshes.Set(m.name, RegionPart{IntMember(m.value, "id"), IntMember(m.value, "startIndex"),
                                      IntMember(m.value, "endIndex")});
  }
  return out;
}

const CreatureJSONData& CreatureJSONDataContent::JsonData() {
  if (!m_JsonData) {
    // The empty object is stored before parsing, so a failed parse is not repeated and logged
    // again on each call.
    m_JsonData = std::make_unique<CreatureJSONData>();
    if (creatureMetaFile) {
      try {
        *m_JsonData = CreatureJSONData::Parse(*creatureMetaFile);
      } catch (const std::exception& e) {
        engine::Log::Error(std::string(e.what()) + " (" + gameObject()->name() + ")");
      }
    }
  }
  return *m_JsonData;
}

void CreatureJSONDataContent::Start() { JsonData(); }
