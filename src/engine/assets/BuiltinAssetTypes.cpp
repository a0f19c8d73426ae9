// The engine's own asset and component types. Libraries above the engine add
// theirs the same way, with registration objects of their own.
#include <cmath>

#include "engine/assets/AssetDecodeContext.h"
#include "engine/assets/AssetJson.h"
#include "engine/assets/AssetTypeRegistry.h"
#include "engine/assets/ComponentTypeRegistry.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/assets/TemplateReader.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/WavReader.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteAtlas.h"
#include "engine/gfx/Texture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderVariantCollection.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureLoader.h"

namespace engine {

namespace {

using json::JsonValue;
using Views = std::vector<AssetView>;

template <class T>
std::type_index Type() {
  return std::type_index(typeid(T));
}

Views DecodeText(const AssetDecodeContext& c) {
  // The payload bytes become the text as they are, with no check of their encoding.
  return {AssetView::Of(std::make_shared<TextAsset>(c.entry().name, c.payload()))};
}

Views DecodeSettings(const AssetDecodeContext& c) {
  JsonValue data = c.ParseJson();
  AssetJson::Object(data, "the settings", c);
  auto settings = std::make_shared<SettingsAsset>(c.entry().name, c.entry().className, std::move(data));
  // The raw settings always come first and the typed object second. An entry whose class is not
  // registered still decodes, but gives only the raw form.
  Views views{AssetView::Of(settings)};
  if (const auto* settingsClass = AssetTypeRegistry::FindSettingsClass(c.entry().className))
    views.push_back(settingsClass->read(*settings, c));
  return views;
}

// Textures are PNG. The header is checked here, so a damaged file declaring a huge
// picture is refused before the decoder allocates for it.
constexpr uint32_t MaxTextureSide = 8192;

void CheckPngHeader(const std::string& p, const AssetDecodeContext& c) {
  static const char signature[] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  // A PNG starts with 8 signature bytes and a 4-byte chunk length, then "IHDR" at 12, the width at
  // 16 and the height at 20. The 24-byte minimum therefore covers every read below.
  if (p.size() < 24 || p.compare(0, 8, signature, 8) != 0 || p.compare(12, 4, "IHDR") != 0)
    c.Fail("not a PNG picture");
  auto be32 = [&](size_t at) {
    uint32_t v = 0;
    // PNG integers are big-endian, so 00 00 04 00 gives 1024. The cast to uint8_t keeps a byte of
    // 0x80 or more from being sign-extended and setting the higher bits.
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(p[at + i]);
    return v;
  };
  const uint32_t width = be32(16), height = be32(20);
  // The sides are limited one by one, so the largest picture let through is 8192 x 8192, or
  // 67108864 pixels.
  if (width == 0 || height == 0 || width > MaxTextureSide || height > MaxTextureSide)
    c.Fail("a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is out of range");
}

Views DecodeTexture(const AssetDecodeContext& c) {
  CheckPngHeader(c.payload(), c);
  std::vector<uint8_t> bytes(c.payload().begin(), c.payload().end());
  std::string error;
  // A failed decode gives a null texture and puts the reason in error, which is passed on in the
  // asset's own failure.
  auto texture = TextureLoader::TryDecode(bytes, c.entry().name, error);
  if (!texture) c.Fail("not a picture (" + error + ")");
  return {AssetView::Of(texture)};
}

// {"rect": [x, y, width, height], "pivot": [x, y], "pixelsPerUnit": n}, all optional.
std::shared_ptr<Sprite> ReadSprite(const JsonValue& v, std::string name, const std::shared_ptr<Texture>& texture,
                                   const AssetDecodeContext& c) {
  const std::string where = "sprite \"" + name + "\"";
  // Without a "rect" the sprite covers the whole texture, so the texture must be decoded before
  // this point.
  SpriteRect rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  if (const JsonValue* r = v.Find("rect")) {
    float f[4];
    if (!r->IsArray() || r->Size() != 4) c.Fail(where + " rect is not [x, y, width, height]");
    for (size_t i = 0; i < 4; ++i) f[i] = static_cast<float>(AssetJson::Number(r->At(i), where + " rect", c));
    rect = {f[0], f[1], f[2], f[3]};
    // Touching the far edge is allowed: in a texture 256 wide, x 200 with width 56 passes and
    // width 57 fails. A rect without area is refused.
    if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.x + rect.width > texture->width() ||
        rect.y + rect.height > texture->height())
      c.Fail(where + " rect lies outside its texture");
  }
  Vector2 pivot{0.5f, 0.5f};
  if (const JsonValue* p = v.Find("pivot")) pivot = AssetJson::Vec2(*p, where + " pivot", c);
  float ppu = 100.0f;
  if (const JsonValue* u = v.Find("pixelsPerUnit")) {
    ppu = static_cast<float>(AssetJson::Number(*u, where + " pixelsPerUnit", c));
    // Tested after narrowing to float, so a tiny positive number such as 1e-60, which becomes 0 as
    // a float, is refused too.
    if (!(ppu > 0)) c.Fail(where + " pixelsPerUnit is not positive");
  }
  return std::make_shared<Sprite>(std::move(name), texture, rect, pivot, ppu);
}

Views DecodeSprite(const AssetDecodeContext& c) {
  JsonValue v = c.ParseJson();
  AssetJson::Object(v, "the sprite", c);
  AssetJson::OnlyKeys(v, {"texture", "rect", "pivot", "pixelsPerUnit"}, "the sprite", c);
  // Require loads the texture through the same bundle and fails this sprite when it is missing or
  // of another type, so texture is never null in ReadSprite.
  auto texture = c.Require<Texture>(AssetJson::String(AssetJson::Required(v, "texture", c), "texture", c));
  return {AssetView::Of(ReadSprite(v, c.entry().name, texture, c))};
}

// {"texture": name, "sprites": [{"name": text, "rect": [...], "pivot": [...], "pixelsPerUnit": n}]}
Views DecodeAtlas(const AssetDecodeContext& c) {
  JsonValue v = c.ParseJson();
  AssetJson::Object(v, "the atlas", c);
  AssetJson::OnlyKeys(v, {"texture", "sprites"}, "the atlas", c);
  // Loaded once and shared by all sprites of the atlas; their rects are checked against its size.
  auto texture = c.Require<Texture>(AssetJson::String(AssetJson::Required(v, "texture", c), "texture", c));
  std::vector<std::shared_ptr<Sprite>> sprites;
  for (const auto& s : AssetJson::Array(AssetJson::Required(v, "sprites", c), "sprites", c).Items()) {
    AssetJson::Object(s, "an atlas sprite", c);
    AssetJson::OnlyKeys(s, {"name", "rect", "pivot", "pixelsPerUnit"}, "an atlas sprite", c);
    std::string name = AssetJson::String(AssetJson::Required(s, "name", c), "sprite name", c);
    // Each name is compared with the sprites already read, so the second of two equal names is the
    // one that fails.
    for (const auto& existing : sprites)
      if (existing->name() == name) c.Fail("the atlas repeats the sprite \"" + name + "\"");
    // The name is moved here, after its last use in the checks above.
    sprites.push_back(ReadSprite(s, std::move(name), texture, c));
  }
  auto atlas = std::make_shared<SpriteAtlas>(c.entry().name);
  for (auto& sprite : sprites) atlas->Add(std::move(sprite));
  return {AssetView::Of(std::move(atlas))};
}

Views DecodeClip(const AssetDecodeContext& c) {
  const auto& p = c.payload();
  // The parser gets a view of the payload's own bytes, not a copy.
  WavResult result = ParseWav({reinterpret_cast<const uint8_t*>(p.data()), p.size()}, c.entry().name);
  if (!result.ok()) c.Fail(result.message);
  return {AssetView::Of(result.clip)};
}

Views DecodeTemplate(const AssetDecodeContext& c) {
  GameObject* root = TemplateReader::BuildTemplate(c.ParseJson(), c);
  // The view holds a Handle instead of the bare pointer because AssetBundleRequest::GetAsset casts
  // a template's object back to Handle<GameObject>.
  return {AssetView::Of(Handle<GameObject>(root))};
}

// {"name": text, "base": name of one of the renderer's shaders}; the name is the
// entry's when not given, so two entries may bring shaders of one name.
Views DecodeShader(const AssetDecodeContext& c) {
  JsonValue v = c.ParseJson();
  AssetJson::Object(v, "the shader", c);
  AssetJson::OnlyKeys(v, {"name", "base"}, "the shader", c);
  const std::string base = AssetJson::String(AssetJson::Required(v, "base", c), "shader base", c);
  // The base must already be known to the renderer; a bundle can give such a shader another name
  // but cannot bring shader code.
  const Shader* rule = Shader::Find(base);
  if (!rule) c.Fail("shader base \"" + base + "\" is not one of the renderer's shaders");
  const JsonValue* name = AssetJson::Optional(v, "name");
  return {AssetView::Of(Shader::FromBundle(name ? AssetJson::String(*name, "shader name", c) : c.entry().name, *rule))};
}

// {"shaders": [shader names]}
Views DecodeShaderVariants(const AssetDecodeContext& c) {
  JsonValue v = c.ParseJson();
  AssetJson::Object(v, "the shader variants", c);
  AssetJson::OnlyKeys(v, {"shaders"}, "the shader variants", c);
  std::vector<std::string> shaders;
  // A missing list is not an error: it gives an empty collection. A list that is present must hold
  // only texts.
  if (const JsonValue* list = AssetJson::Optional(v, "shaders"))
    for (const auto& s : AssetJson::Array(*list, "shaders", c).Items()) shaders.push_back(AssetJson::String(s, "a shader", c));
  return {AssetView::Of(std::make_shared<ShaderVariantCollection>(c.entry().name, std::move(shaders)))};
}

// Scenes are registered with the scene manager when their bundle opens and built
// on load; they are not assets one can take out of the bundle.
Views DecodeScene(const AssetDecodeContext&) { return {}; }

// These objects register their types from their constructors during static initialisation. The
// fields are name, produced types, decoder and decodesOffThread, which is false when left out.
const AssetTypeRegistration textType({"TextAsset", {Type<TextAsset>()}, DecodeText});
// DecodeSettings may run a registered reader, which gets the context and can ask for other assets,
// so it does not meet the condition for decoding off the thread.
const AssetTypeRegistration settingsType({"Settings", {Type<SettingsAsset>()}, DecodeSettings});
// A screen-sized picture takes tens of milliseconds to inflate: too long for a frame.
const AssetTypeRegistration textureType({"Texture2D", {Type<Texture>()}, DecodeTexture, true});
// Sprites and atlases call Require for their texture, so they must not be marked for worker
// threads.
const AssetTypeRegistration spriteType({"Sprite", {Type<Sprite>()}, DecodeSprite});
const AssetTypeRegistration atlasType({"SpriteAtlas", {Type<SpriteAtlas>()}, DecodeAtlas});
const AssetTypeRegistration clipType({"AudioClip", {Type<AudioClip>()}, DecodeClip});
// Building a template makes scene objects, which also rules out a worker thread.
const AssetTypeRegistration templateType({"GameObject", {Type<GameObject>()}, DecodeTemplate});
// With the flag set, DecodeShader may run on a worker, so Shader::Find and Shader::FromBundle must
// stay callable from there.
const AssetTypeRegistration shaderType({"Shader", {Type<Shader>()}, DecodeShader, true});
const AssetTypeRegistration shaderVariantsType(
    {"ShaderVariantCollection", {Type<ShaderVariantCollection>()}, DecodeShaderVariants, true});
// With no produced types, AssetTypeRegistry::Produces answers false for a scene entry whatever
// type is asked for, so a load of all assets of a type can skip it.
const AssetTypeRegistration sceneType({"Scene", {}, DecodeScene});

// The painter's-order fields every renderer takes, named "<type> <field>" in errors.
template <class R>
void AddSortingFields(std::map<std::string, ComponentTypeRegistry::TypedSetter<R>>& fields, std::string type) {
  // The setters outlive this call, so they capture type by value. emplace keeps an existing field
  // of the same name, so a renderer's own setter would win over this one.
  fields.emplace("sortingOrder", [type](R& r, const JsonValue& v, const AssetDecodeContext& c) {
    r.set_sortingOrder(AssetJson::Int(v, type + " sortingOrder", c));
  });
  fields.emplace("sortingLayerName", [type](R& r, const JsonValue& v, const AssetDecodeContext& c) {
    r.set_sortingLayerName(AssetJson::String(v, type + " sortingLayerName", c));
  });
}

// The lambda is called at once, so the registration runs during static initialisation; the bool
// exists only to give it a place to run.
const bool spriteRendererType = [] {
  std::map<std::string, ComponentTypeRegistry::TypedSetter<SpriteRenderer>> fields{
      {"sprite",
       [](SpriteRenderer& r, const JsonValue& v, const AssetDecodeContext& c) {
         // Setting this field loads the sprite, and through it the texture, so a missing sprite
         // fails the template that names it.
         r.set_sprite(c.Require<Sprite>(AssetJson::String(v, "SpriteRenderer sprite", c)));
       }},
      {"color", [](SpriteRenderer& r, const JsonValue& v, const AssetDecodeContext& c) {
         r.set_color(AssetJson::Colour(v, "SpriteRenderer color", c));
       }}};
  // The shared fields must be added before the map is moved into Register.
  AddSortingFields(fields, "SpriteRenderer");
  ComponentTypeRegistry::Register<SpriteRenderer>("SpriteRenderer", std::move(fields));
  return true;
}();

// A mesh renderer draws its object's mesh filter; "shader" gives it a material of
// its own with one of the renderer's shaders, found by name.
const bool meshTypes = [] {
  // Registered with no fields of its own.
  ComponentTypeRegistry::Register<MeshFilter>("MeshFilter", {});
  std::map<std::string, ComponentTypeRegistry::TypedSetter<MeshRenderer>> fields{
      {"shader", [](MeshRenderer& r, const JsonValue& v, const AssetDecodeContext& c) {
         // String returns by value; binding the result to a const reference keeps it alive until
         // the end of the setter.
         const std::string& name = AssetJson::String(v, "MeshRenderer shader", c);
         const Shader* shader = Shader::Find(name);
         if (!shader) c.Fail("MeshRenderer shader \"" + name + "\" is not one of the renderer's shaders");
         // Each renderer gets a new material, named after its shader, so a later change to one
         // does not reach other renderers built from the same content.
         r.set_sharedMaterial(std::make_shared<Material>(shader, name));
       }}};
  AddSortingFields(fields, "MeshRenderer");
  ComponentTypeRegistry::Register<MeshRenderer>("MeshRenderer", std::move(fields));
  return true;
}();

// Registers the particle system and its renderer together. The renderer does not get the sorting
// fields that the sprite and mesh renderers take.
const bool particleTypes = [] {
  ComponentTypeRegistry::Register<ParticleSystem>(
      "ParticleSystem",
      {{"startSize",
        [](ParticleSystem& p, const JsonValue& v, const AssetDecodeContext& c) {
          p.set_startSize(static_cast<float>(AssetJson::Number(v, "ParticleSystem startSize", c)));
        }},
       {"startSpeed", [](ParticleSystem& p, const JsonValue& v, const AssetDecodeContext& c) {
          p.set_startSpeed(static_cast<float>(AssetJson::Number(v, "ParticleSystem startSpeed", c)));
        }}});
  ComponentTypeRegistry::Register<ParticleSystemRenderer>(
      "ParticleSystemRenderer",
      {{"renderMode",
        [](ParticleSystemRenderer& r, const JsonValue& v, const AssetDecodeContext& c) {
          // The position in this list becomes the enum value, so "Stretch" at index 1 gives mode
          // 1. The order must match ParticleSystemRenderMode, and the loop bound must match the
          // length of the list.
          static const char* const names[] = {"Billboard", "Stretch", "HorizontalBillboard", "VerticalBillboard",
                                              "Mesh"};
          const std::string& name = AssetJson::String(v, "ParticleSystemRenderer renderMode", c);
          // A match returns from the setter, so the failure below is reached only when no name
          // fits; the comparison is case-sensitive.
          for (int i = 0; i < 5; ++i)
            if (name == names[i]) return r.set_renderMode(static_cast<ParticleSystemRenderMode>(i));
          c.Fail("ParticleSystemRenderer renderMode \"" + name + "\" is not a render mode");
        }},
       {"lengthScale",
        [](ParticleSystemRenderer& r, const JsonValue& v, const AssetDecodeContext& c) {
          r.set_lengthScale(static_cast<float>(AssetJson::Number(v, "ParticleSystemRenderer lengthScale", c)));
        }},
       {"velocityScale", [](ParticleSystemRenderer& r, const JsonValue& v, const AssetDecodeContext& c) {
          r.set_velocityScale(static_cast<float>(AssetJson::Number(v, "ParticleSystemRenderer velocityScale", c)));
        }}});
  return true;
}();

}  // namespace

}  // namespace engine
