// The animation-pack components that templates in bundles may carry, with the
// fields content sets on them. The pack files are text assets of the same
// bundle; the renderer and the controller refer to their neighbours by the name
// of the object that carries them.
#include <cmath>
#include <limits>
#include <vector>

#include "anim_pack/controller/Creature2dController.h"
#include "anim_pack/render/CreaturePackRenderer.h"
#include "anim_pack/assets/CreatureJSONDataContent.h"
#include "anim_pack/assets/CreaturePackAsset.h"
#include "engine/assets/AssetDecodeContext.h"
#include "engine/assets/AssetJson.h"
#include "engine/assets/ComponentTypeRegistry.h"
#include "engine/assets/TemplateReference.h"
#include "engine/assets/TextAsset.h"

namespace {

using engine::AssetDecodeContext;
using engine::AssetJson;
using engine::json::JsonValue;

// The JSON value holds the name of a text asset, which the decode context resolves; what labels
// the field in errors.
std::shared_ptr<engine::TextAsset> Text(const JsonValue& v, const char* what, const AssetDecodeContext& c) {
  return c.Require<engine::TextAsset>(AssetJson::String(v, what, c));
}

// Copies the bytes into a buffer of its own, so the component does not depend on the lifetime of
// the text asset.
std::shared_ptr<const std::vector<uint8_t>> Bytes(const engine::TextAsset& text) {
  return std::make_shared<const std::vector<uint8_t>>(text.bytes().begin(), text.bytes().end());
}

// Entries keep their JSON order and duplicates. A bad entry is reported under the field's label
// with " entry" added.
std::vector<std::string> Names(const JsonValue& v, const std::string& what, const AssetDecodeContext& c) {
  std::vector<std::string> names;
  for (const auto& item : AssetJson::Array(v, what, c).Items()) names.push_back(AssetJson::String(item, what + " entry", c));
  return names;
}

// The range is tested on the double, because converting a value beyond the float range is
// undefined in C++. So 1e39 is refused, while 0.1 is merely rounded to the nearest float.
float Float(const JsonValue& v, const std::string& what, const AssetDecodeContext& c) {
  const double d = AssetJson::Number(v, what, c);
  if (std::abs(d) > std::numeric_limits<float>::max()) c.Fail(what + " is out of the range of a float");
  return static_cast<float>(d);
}

using RendererSetter = engine::ComponentTypeRegistry::TypedSetter<CreaturePackRenderer>;

// Makes a setter for one string member, chosen by a pointer to member, so the table below needs no
// lambda per field. The pointer and the label are captured by value because the setter outlives
// this call.
RendererSetter TextField(std::string CreaturePackRenderer::*field, std::string what) {
  return [field, what](CreaturePackRenderer& r, const JsonValue& v, const AssetDecodeContext& c) {
    r.*field = AssetJson::String(v, what, c);
  };
}

// The same scheme for bool members; the value goes through AssetJson::Bool and not through a
// number.
RendererSetter FlagField(bool CreaturePackRenderer::*field, std::string what) {
  return [field, what](CreaturePackRenderer& r, const JsonValue& v, const AssetDecodeContext& c) {
    r.*field = AssetJson::Bool(v, what, c);
  };
}

// Goes through Float above, so renderer numbers get the range check before they are narrowed.
RendererSetter FloatField(float CreaturePackRenderer::*field, std::string what) {
  return [field, what](CreaturePackRenderer& r, const JsonValue& v, const AssetDecodeContext& c) {
    r.*field = Float(v, what, c);
  };
}

// Assigns the whole list, so the names from the JSON replace those the member held before.
RendererSetter KeysField(std::vector<std::string> CreaturePackRenderer::*field, std::string what) {
  return [field, what](CreaturePackRenderer& r, const JsonValue& v, const AssetDecodeContext& c) {
    r.*field = Names(v, what, c);
  };
}

// {"mesh name": 0..255, ...}
void AlphaOverrides(CreaturePackRenderer& r, const JsonValue& v, const AssetDecodeContext& c) {
  const std::string what = "CreaturePackRenderer alpha_region_overrides";
  // Called for its check alone, with the result unused, before the members are walked.
  AssetJson::Object(v, what, c);
  // Earlier overrides are dropped first, so the object in the JSON is the full set and is not
  // merged with older entries.
  r.clearAlphaRegionsOverride();
  for (const auto& m : v.Members()) {
    const int value = AssetJson::Int(m.value, what + " \"" + m.name + "\"", c);
    // The check runs on the int, before the cast to a byte: 256 would otherwise narrow to 0 and
    // turn an opaque setting into a transparent one.
    if (value < 0 || value > 255) c.Fail(what + " \"" + m.name + "\" is " + std::to_string(value) + ", outside 0 to 255");
    r.setAlphaRegionOverride(m.name, static_cast<uint8_t>(value));
  }
}

// Ties each JSON key to the setter that fills the renderer member. To add a plain field, add a row
// with the helper that fits its type; the key and the label are separate strings and both need the
// name.
void RegisterRenderer() {
  using R = CreaturePackRenderer;
  // Prefix of the error labels, so a message names both the component and the field. The
  // pack_asset lambda captures it by value, since the registered setter is used after this
  // function has returned.
  const std::string t = "CreaturePackRenderer ";
  engine::ComponentTypeRegistry::Register<R>(
      "CreaturePackRenderer",
      {{"pack_asset",
        [t](R& r, const JsonValue& v, const AssetDecodeContext& c) {
          // The reference is looked up starting from the renderer being filled, and the type name
          // passed along must fit the template argument.
          r.pack_asset = engine::TemplateReference::Find<CreaturePackAsset>(r, v, t + "pack_asset", "CreaturePackAsset", c);
        }},
       {"active_animation_name", TextField(&R::active_animation_name, t + "active_animation_name")},
       {"local_time_scale", FloatField(&R::local_time_scale, t + "local_time_scale")},
       {"region_offsets_z", FloatField(&R::region_offsets_z, t + "region_offsets_z")},
       {"should_loop", FlagField(&R::should_loop, t + "should_loop")},
       {"should_play", FlagField(&R::should_play, t + "should_play")},
       {"counter_clockwise", FlagField(&R::counter_clockwise, t + "counter_clockwise")},
       {"use_anchor_pts", FlagField(&R::use_anchor_pts, t + "use_anchor_pts")},
       {"anchor_pts_anim", TextField(&R::anchor_pts_anim, t + "anchor_pts_anim")},
       {"use_composite_clips", FlagField(&R::use_composite_clips, t + "use_composite_clips")},
       {"composite_anim", TextField(&R::composite_anim, t + "composite_anim")},
       {"use_skin_swap", FlagField(&R::use_skin_swap, t + "use_skin_swap")},
       {"skin_swap", TextField(&R::skin_swap, t + "skin_swap")},
       {"use_meta_data", FlagField(&R::use_meta_data, t + "use_meta_data")},
       {"alpha_region_overrides", AlphaOverrides},
       {"m_EmotionKeys", KeysField(&R::m_EmotionKeys, t + "m_EmotionKeys")},
       {"m_PropKeys", KeysField(&R::m_PropKeys, t + "m_PropKeys")}});
  // The controller finds the model's animator itself when it wakes.
  engine::ComponentTypeRegistry::Register<Creature2dController>(
      "Creature2dController",
      {{"m_CreatureRenderer", [](Creature2dController& a, const JsonValue& v, const AssetDecodeContext& c) {
          // Here the search starts from the controller and yields a renderer, which is itself
          // registered above.
          a.m_CreatureRenderer = engine::TemplateReference::Find<CreaturePackRenderer>(
              a, v, "Creature2dController m_CreatureRenderer", "CreaturePackRenderer", c);
        }}});
}

// The initializer of this constant does the registering, as part of static initialization when
// this object file is linked in. The value true only gives the lambda something to return.
const bool registered = [] {
  engine::ComponentTypeRegistry::Register<CreaturePackAsset>(
      "CreaturePackAsset",
      {{"creaturePackBytes",
        [](CreaturePackAsset& a, const JsonValue& v, const AssetDecodeContext& c) {
          // The text asset returned by Text is a temporary that lives until the end of this
          // statement, long enough for Bytes to copy from it.
          a.creaturePackBytes = Bytes(*Text(v, "creaturePackBytes", c));
        }},
       {"creatureMetaJSON",
        [](CreaturePackAsset& a, const JsonValue& v, const AssetDecodeContext& c) {
          a.creatureMetaJSON = std::make_shared<const std::string>(Text(v, "creatureMetaJSON", c)->text());
        }},
       {"load_multicore", [](CreaturePackAsset& a, const JsonValue& v, const AssetDecodeContext& c) {
          // When the key is absent this setter has nothing to read, and the member keeps its
          // default of true.
          a.load_multicore = AssetJson::Bool(v, "load_multicore", c);
        }}});
  engine::ComponentTypeRegistry::Register<CreatureJSONDataContent>(
      "CreatureJSONDataContent",
      {{"creatureMetaFile", [](CreatureJSONDataContent& a, const JsonValue& v, const AssetDecodeContext& c) {
          // Only the text is stored here. JsonData parses it later, so malformed region JSON is
          // logged by the component and does not fail the decoding of the template.
          a.creatureMetaFile = std::make_shared<const std::string>(Text(v, "creatureMetaFile", c)->text());
        }}});
  engine::ComponentTypeRegistry::Register<CreaturePackSplitAnimAsset>(
      "CreaturePackSplitAnimAsset",
      {{"creaturePackSplitAnimBytes",
        [](CreaturePackSplitAnimAsset& a, const JsonValue& v, const AssetDecodeContext& c) {
          // Kept as raw bytes, like the pack itself; nothing is decoded at this point.
          a.creaturePackSplitAnimBytes = Bytes(*Text(v, "creaturePackSplitAnimBytes", c));
        }}});
  RegisterRenderer();
  return true;
}();

}  // namespace
