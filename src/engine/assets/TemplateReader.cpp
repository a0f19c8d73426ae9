/*
 * Turns JSON nodes into GameObjects, depth first. For each node Builder creates the object,
 * attaches it to its parent, then applies layer, transform, components, children and active in
 * that order. Field setters run during this walk, so they see only what has been built so far.
 * BuildTemplate catches any failure and destroys the partial tree, while BuildScene uses
 * BuildTemplate as a trial run before it creates the real objects.
 */
#include "engine/assets/TemplateReader.h"

#include <vector>

#include "engine/assets/AssetJson.h"
#include "engine/assets/ComponentTypeRegistry.h"
#include "engine/core/Transform.h"

namespace engine {

using json::JsonValue;

namespace {

// Serves one root: count_ and root_ are shared by the recursive Build calls of that tree, so
// MaxObjects counts per root and not over a whole scene.
class Builder {
 public:
  Builder(const AssetDecodeContext& context, bool asTemplate) : c_(context), asTemplate_(asTemplate) {}

  GameObject* Build(const JsonValue& node, Transform* parent, int depth) {
    AssetJson::Object(node, "an object", c_);
    // The root has depth 0, so depth 64 still passes and 65 is refused. Checking before the object
    // is created also bounds the recursion.
    if (depth > TemplateReader::MaxDepth) c_.Fail("objects nest deeper than " + std::to_string(TemplateReader::MaxDepth));
    if (++count_ > TemplateReader::MaxObjects) c_.Fail("more than " + std::to_string(TemplateReader::MaxObjects) + " objects");
    AssetJson::OnlyKeys(node, {"name", "active", "layer", "transform", "components", "children"}, "an object", c_);
    const std::string& name = AssetJson::String(AssetJson::Required(node, "name", c_), "the object name", c_);
    GameObject* object = asTemplate_ ? GameObject::CreateTemplate(name) : GameObject::Create(name);
    // Only the root is remembered for Abandon. Other objects are attached straight after creation,
    // before their layer, components or children can fail, so they can be reached from the root by
    // then.
    if (!parent) root_ = object;
    else object->transform()->SetParent(parent, false);
    const std::string where = "object \"" + name + "\"";
    if (const JsonValue* layer = node.Find("layer")) {
      int l = AssetJson::Int(*layer, where + " layer", c_);
      if (l < 0 || l > 31) c_.Fail(where + " has layer " + std::to_string(l) + " outside 0 to 31");
      object->SetLayer(l);
    }
    if (const JsonValue* t = node.Find("transform")) ReadTransform(*t, *object->transform(), where);
    // Components come before children, so a setter in a child can refer to a component of its
    // ancestors.
    if (const JsonValue* components = node.Find("components")) {
      for (const auto& component : AssetJson::Array(*components, where + " components", c_).Items())
        ReadComponent(component, *object, where);
    }
    if (const JsonValue* children = node.Find("children")) {
      for (const auto& child : AssetJson::Array(*children, where + " children", c_).Items())
        Build(child, object->transform(), depth + 1);
    }
    // Applied once the components and the subtree exist, so children get their active state before
    // their parent does.
    if (const JsonValue* active = node.Find("active")) object->SetActive(AssetJson::Bool(*active, where + " active", c_));
    return object;
  }

  // Destroys what was built when the tree is refused.
  void Abandon() {
    // root_ is still null when the root node was refused before its object was created.
    if (root_) Object::DestroyImmediate(root_);
    root_ = nullptr;
  }

 private:
  void ReadTransform(const JsonValue& t, Transform& transform, const std::string& where) {
    AssetJson::Object(t, where + " transform", c_);
    AssetJson::OnlyKeys(t, {"localPosition", "localEulerAngles", "localScale"}, where + " transform", c_);
    if (const JsonValue* p = t.Find("localPosition")) transform.SetLocalPosition(AssetJson::Vec3(*p, where + " localPosition", c_));
    if (const JsonValue* r = t.Find("localEulerAngles"))
      transform.SetLocalEulerAngles(AssetJson::Vec3(*r, where + " localEulerAngles", c_));
    if (const JsonValue* s = t.Find("localScale")) transform.SetLocalScale(AssetJson::Vec3(*s, where + " localScale", c_));
  }

  void ReadComponent(const JsonValue& component, GameObject& object, const std::string& where) {
    AssetJson::Object(component, where + " component", c_);
    const std::string& typeName = AssetJson::String(AssetJson::Required(component, "type", c_), where + " component type", c_);
    const ComponentTypeRegistry::ComponentType* type = ComponentTypeRegistry::Find(typeName);
    if (!type) c_.Fail(where + " names the unknown component type \"" + typeName + "\"");
    // Every field name is checked before the component is added, so an unknown one fails before
    // add runs and the at() below cannot miss.
    for (const auto& m : component.Members())
      if (m.name != "type" && !type->fields.count(m.name))
        c_.Fail(where + " gives " + typeName + " the unknown field \"" + m.name + "\"");
    Component* added = type->add(object);
    if (!added) c_.Fail(where + " could not take a " + typeName);
    // Setters run in the order Members yields the fields; "type" is skipped because it selects the
    // component and is not one of its fields.
    for (const auto& m : component.Members())
      if (m.name != "type") type->fields.at(m.name)(*added, m.value, c_);
  }

  const AssetDecodeContext& c_;
  bool asTemplate_;
  int count_ = 0;
  GameObject* root_ = nullptr;
};

}  // namespace

GameObject* TemplateReader::BuildTemplate(const JsonValue& node, const AssetDecodeContext& context) {
  Builder builder(context, true);
  try {
    return builder.Build(node, nullptr, 0);
  } catch (...) {
    // Catches everything, since registered setters may throw types of their own; the exception is
    // passed on unchanged after the cleanup.
    builder.Abandon();
    throw;
  }
}

void TemplateReader::BuildScene(const JsonValue& scene, const AssetDecodeContext& context) {
  AssetJson::Object(scene, "the scene", context);
  AssetJson::OnlyKeys(scene, {"roots"}, "the scene", context);
  const JsonValue& roots = AssetJson::Array(AssetJson::Required(scene, "roots", context), "the scene roots", context);
  // Checked as templates first, so a refused scene leaves no objects behind.
  for (const auto& root : roots.Items()) Object::DestroyImmediate(BuildTemplate(root, context));
  // Nothing here cleans up after a failure: it relies on the loop above having put the same JSON
  // through the same steps. Setters therefore run twice for each root, first on a template and
  // then on the real object.
  for (const auto& root : roots.Items()) Builder(context, false).Build(root, nullptr, 0);
}

}  // namespace engine
