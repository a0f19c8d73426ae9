/*
 * Lays out canvas trees, maps points between canvas and screen, and turns visible graphics into
 * draw lists. In LateUpdate a root canvas sizes its own rectangle from the screen and scale
 * factor, then walks its tree to place rectangles and run layouts. CollectDrawList does this again
 * for the active roots, orders them back to front and moves their meshes to screen pixels. The
 * point mapping leaves out the root's transform and applies centre and scale itself, so it must
 * stay in step with DriveRootRect.
 */
#include "engine/ui/canvas/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/CastByType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/device/Screen.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/core/ILayoutController.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/RectTransformCast.h"
#include "engine/ui/graphics/Graphic.h"

namespace engine {

namespace {

// Built at first use, so a source can be set at any point of start-up; it stays empty until then.
std::function<float(const Component*)>& CameraDepthSource() {
  static std::function<float(const Component*)> source;
  return source;
}

// NaN fails the first test and infinity the second; code that divides by the scale asks this
// first.
bool UsableScale(float s) { return s > 0.0f && std::isfinite(s); }

void Collect(const Transform* t, std::vector<Graphic*>& out) {
  GameObject* object = t->gameObject();
  // An inactive object drops its whole subtree, while a disabled or culled graphic drops only
  // itself. Parents are added before their children and so are drawn behind them.
  if (!object->activeInHierarchy()) return;
  for (Graphic* g : object->GetComponents<Graphic>()) {
    if (g->isActiveAndEnabled() && !g->canvasRenderer().cull()) out.push_back(g);
  }
  for (const Transform* child : t->children()) Collect(child, out);
}

// Higher is in front.
struct OrderKey {
  int mode;  // camera 0, overlay 1
  float cameraDepth;
  int sortingOrder;
  float nearness;  // minus the plane distance for camera canvases
  size_t creation;
};

// The first field that differs decides. Planes at 50 and 100 give a nearness of -50 and -100, so
// the one at 50 is in front. Overlays keep depth and nearness at 0 and differ only by sorting
// order and creation.
bool InFront(const OrderKey& a, const OrderKey& b) {
  if (a.mode != b.mode) return a.mode > b.mode;
  if (a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  if (a.nearness != b.nearness) return a.nearness > b.nearness;
  return a.creation > b.creation;
}

// Whether a component is a layout controller, and where that part of it lies,
// is a matter of its type alone: asked of every component of the tree each frame.
ILayoutController* LayoutControllerOf(Component* c) {
  thread_local CastByType cast([](Component* x) -> void* { return dynamic_cast<ILayoutController*>(x); });
  return static_cast<ILayoutController*>(cast(c));
}

// Takes a point from x's space to its parent's: scale, rotate, then move. ScreenToLocal undoes
// these steps in the opposite order, so change both together.
Vector3 Apply(const Transform* x, Vector3 p) {
  return x->localRotation() * Vector3::Scale(x->localScale(), p) + x->localPosition();
}

}  // namespace

// Places t and its subtree: the rectangle, then its layout groups, then the children.
void Canvas::PlaceTree(Transform* t, bool isRoot) {
  GameObject* object = t->gameObject();
  RectTransform* rt = AsRectTransform(t);
  if (rt) {
    // DriveRootRect has already set the root's rectangle from the screen.
    if (!isRoot) rt->Place();
    if (rt->CheckSizeChanged() && object->activeInHierarchy()) {
      for (UIBehaviour* b : object->GetComponents<UIBehaviour>()) {
        if (b->isActiveAndEnabled()) b->OnRectTransformDimensionsChange();
      }
    }
  }
  // Asked again, since a notification above may have switched the object off.
  if (object->activeInHierarchy()) {
    for (const auto& c : object->components()) {
      ILayoutController* controller = LayoutControllerOf(c.get());
      if (controller && c->isActiveAndEnabled()) controller->SetLayout();
    }
  }
  // The children as they are now (a layout or a notification may change the
  // list), kept on one stack shared by the whole walk rather than copied per node.
  thread_local std::vector<Transform*> pending;
  // If the stack holds 3 entries and t has 2 children, this call owns slots 3 and 4 and the first
  // child's call starts at 5. The guard cuts the stack back to 3 on return, also when a layout
  // throws.
  const size_t first = pending.size();
  struct Unwind {
    size_t to;
    ~Unwind() { pending.resize(to); }
  } unwind{first};
  pending.insert(pending.end(), t->children().begin(), t->children().end());
  // Walked by index because the nested calls append to the same vector and may move its storage,
  // which would break iterators.
  for (size_t i = first, end = pending.size(); i < end; ++i) PlaceTree(pending[i], false);
}

void Canvas::Awake() {
  if (!dynamic_cast<RectTransform*>(transform())) gameObject()->AddComponent<RectTransform>();
}

void Canvas::LateUpdate() {
  // Nested canvases are placed by the walk of their root.
  if (isRootCanvas()) UpdateCanvas();
}

// Whether a canvas above is enabled is not tested here, nor in rootCanvas.
bool Canvas::isRootCanvas() const {
  for (Transform* t = transform()->parent(); t; t = t->parent()) {
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  }
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (Transform* t = transform()->parent(); t; t = t->parent()) {
    // The walk goes on to the top, so the last canvas found is the outermost.
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  }
  return root;
}

Vector2 Canvas::size() const {
  // A 1920 x 1080 screen at scale 2 gives 960 x 540 units.
  if (!UsableScale(scaleFactor_) || Screen::width() <= 0 || Screen::height() <= 0) return {};
  return {Screen::width() / scaleFactor_, Screen::height() / scaleFactor_};
}

void Canvas::DriveRootRect() {
  auto* rt = rectTransform();
  if (!rt) return;
  Vector2 s = size();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta(s);
  float scale = UsableScale(scaleFactor_) ? scaleFactor_ : 0.0f;
  rt->SetLocalScale({scale, scale, 1.0f});
  // With the pivot in the middle, canvas units count from the screen's centre, the same half
  // screen that LocalToScreen adds.
  rt->SetLocalPosition({Screen::width() * 0.5f, Screen::height() * 0.5f, 0.0f});
}

void Canvas::UpdateCanvas() {
  DriveRootRect();
  PlaceTree(transform(), true);
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : Object::FindObjectsOfType<Canvas>()) {
    if (c->isActiveAndEnabled() && c->isRootCanvas()) c->UpdateCanvas();
  }
}

Vector2 Canvas::LocalToScreen(const Transform* t, Vector2 local) const {
  Vector3 p(local);
  const Transform* root = transform();
  // Stops below the root, whose scale and position the return line applies. On a 1920 x 1080
  // screen at scale 2, a root-space point (100, 50) lands on (1160, 640).
  for (const Transform* x = t; x && x != root; x = x->parent()) p = Apply(x, p);
  float scale = UsableScale(scaleFactor_) ? scaleFactor_ : 0.0f;
  return {Screen::width() * 0.5f + p.x * scale, Screen::height() * 0.5f + p.y * scale};
}

bool Canvas::ScreenToLocal(const Transform* t, Vector2 screen, Vector2& local) const {
  if (!UsableScale(scaleFactor_) || size().x <= 0.0f) return false;
  std::vector<const Transform*> chain;
  const Transform* root = transform();
  for (const Transform* x = t; x && x != root; x = x->parent()) chain.push_back(x);
  Vector3 p((screen.x - Screen::width() * 0.5f) / scaleFactor_,
            (screen.y - Screen::height() * 0.5f) / scaleFactor_, 0.0f);
  // The chain begins with t, so it is read backwards: from the root's child down to t, undoing one
  // transform at a time.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Transform* x = *it;
    Vector3 s = x->localScale();
    if (s.x == 0.0f || s.y == 0.0f) return false;
    p = Quaternion::Inverse(x->localRotation()) * (p - x->localPosition());
    // A z scale of 0 does not fail the call, since only x and y are handed back.
    p = {p.x / s.x, p.y / s.y, s.z == 0.0f ? 0.0f : p.z / s.z};
  }
  local = {p.x, p.y};
  return true;
}

std::vector<Graphic*> Canvas::CollectGraphics() const {
  std::vector<Graphic*> out;
  Collect(transform(), out);
  return out;
}

void Canvas::SetCameraDepthSource(std::function<float(const Component*)> source) {
  CameraDepthSource() = std::move(source);
}

std::vector<Canvas*> Canvas::RootCanvasesFrontToBack() {
  std::vector<std::pair<OrderKey, Canvas*>> keyed;
  size_t creation = 0;
  for (Canvas* c : Object::FindObjectsOfType<Canvas>()) {
    // Counted before the filter, so skipped canvases leave gaps, which do not affect the order.
    ++creation;
    if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    OrderKey key{};
    key.creation = creation;
    key.sortingOrder = c->sortingOrder_;
    if (c->renderMode_ == RenderMode::ScreenSpaceCamera && c->worldCamera()) {
      key.mode = 0;
      const auto& depth = CameraDepthSource();
      // Without a source the depths are all 0, and sorting order decides next.
      key.cameraDepth = depth ? depth(c->worldCamera()) : 0.0f;
      key.nearness = -c->planeDistance_;
    } else {
      // A camera-space canvas without a camera is drawn as an overlay.
      key.mode = 1;
    }
    keyed.push_back({key, c});
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return InFront(a.first, b.first); });
  std::vector<Canvas*> out;
  for (const auto& k : keyed) out.push_back(k.second);
  return out;
}

std::vector<CanvasDrawList> Canvas::CollectDrawList() {
  // Layouts must be settled before meshes are read and their points mapped.
  ForceUpdateCanvases();
  std::vector<Canvas*> canvases = RootCanvasesFrontToBack();
  std::reverse(canvases.begin(), canvases.end());
  const int sw = Screen::width(), sh = Screen::height();
  std::vector<CanvasDrawList> lists;
  for (Canvas* c : canvases) {
    CanvasDrawList list;
    list.canvas = c;
    // The same fallback as in the ordering: without a camera the canvas counts as an overlay.
    list.renderMode = c->worldCamera() ? c->renderMode_ : RenderMode::ScreenSpaceOverlay;
    list.sortingOrder = c->sortingOrder_;
    list.camera = list.renderMode == RenderMode::ScreenSpaceCamera ? c->worldCamera() : nullptr;
    list.planeDistance = c->planeDistance_;
    list.scaleFactor = c->scaleFactor_;
    list.screenWidth = sw;
    list.screenHeight = sh;
    // An empty canvas still gets a list, just without batches.
    if (c->size().x > 0.0f && c->size().y > 0.0f) {
      for (Graphic* g : c->CollectGraphics()) {
        const CanvasRenderer& cr = g->canvasRenderer();
        float alpha = cr.GetAlpha() * CanvasGroup::GroupAlpha(g->transform());
        // Written as a negation so that a NaN alpha is skipped as well.
        if (!(alpha > 0.0f)) continue;
        Color tint = cr.GetColor();
        for (const UIMesh& part : g->GetMesh()) {
          DrawBatch batch;
          batch.graphic = g;
          batch.texture = part.texture;
          batch.indices = part.indices;
          batch.vertices.reserve(part.vertices.size());
          for (const UIVertex& v : part.vertices) {
            Vector2 screen = c->LocalToScreen(g->transform(), {v.position.x, v.position.y});
            Color col = v.color.ToColor();
            // Vertex alpha 0.5, tint alpha 1, renderer alpha 0.5 and group alpha 0.5 multiply to
            // 0.125.
            col = {col.r * tint.r, col.g * tint.g, col.b * tint.b, col.a * tint.a * alpha};
            // Both vertical axes flip for the renderer: on a screen 1080 high, y 640 becomes 440,
            // and v 0.25 becomes 0.75.
            batch.vertices.push_back({{screen.x, sh - screen.y}, Color32::FromColor(col), {v.uv.x, 1.0f - v.uv.y}});
          }
          list.batches.push_back(std::move(batch));
        }
      }
    }
    lists.push_back(std::move(list));
  }
  return lists;
}

}  // namespace engine
