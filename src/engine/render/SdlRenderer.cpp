/*
 * Draws the engine's scene with SDL, into a window or a memory surface. Render clears the screen,
 * draws the cameras, then canvas overlays and GUI on top; RenderCamera draws a single camera on
 * request. Collect turns what a camera sees into items of triangles already in target pixels and
 * back-to-front order, and DrawItem hands them to SDL. SDL textures are cached by the engine
 * texture's address and belong to the renderer, so they must go before it does. ReadPixels reads
 * the back buffer, so call it after Render and before Present.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/device/Log.h"
#include "engine/device/Screen.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/BoxBlur.h"
#include "engine/render/Camera.h"
#include "engine/render/GUI.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/canvas/Canvas.h"

namespace engine {

namespace {

uint8_t Byte(float v) {
  if (!(v > 0.0f)) return 0;
  return static_cast<uint8_t>(std::lround(std::min(v, 1.0f) * 255.0f));
}

// Works in 0 to 1 and rounds once per channel: 128 with a tint of 0.5 gives 64. A tint above 1
// brightens until Byte stops it at 255.
Color32 Multiply(Color32 c, Color tint) {
  return {Byte(c.r / 255.0f * tint.r), Byte(c.g / 255.0f * tint.g), Byte(c.b / 255.0f * tint.b),
          Byte(c.a / 255.0f * tint.a)};
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// World point to target pixels of an orthographic camera; z is the distance.
struct Projection {
  const Transform* camera;
  float halfWidth, halfHeight;  // world units
  int width, height;            // pixels

  // World y points up and pixel y points down, hence the subtraction: with halfHeight 5 and height
  // 720, local y 5 lands on row 0, y 0 on 360 and y -5 on 720. Both half sizes must be non-zero,
  // which Collect checks before building this.
  Vector3 operator()(Vector3 world) const {
    Vector3 local = camera->InverseTransformPoint(world);
    return {(local.x / (2.0f * halfWidth) + 0.5f) * width,
            (0.5f - local.y / (2.0f * halfHeight)) * height, local.z};
  }
};

// Call it straight after the failing SDL call, since a later one may overwrite the error text.
void LogSdlError(const char* what) { Log::Error(std::string(what) + ": " + SDL_GetError()); }

// The renderer Camera::Render draws through: the one made last that still exists.
SdlRenderer* g_hookRenderer = nullptr;

}  // namespace

// The hook captures nothing and looks up g_hookRenderer on each call, so a newer renderer takes
// over simply by replacing the pointer.
void SdlRenderer::InstallRenderHook() {
  g_hookRenderer = this;
  Camera::SetRenderHook([](Camera& camera) {
    if (g_hookRenderer) g_hookRenderer->RenderCamera(camera);
  });
}

// A width or height of 0 or less still gets a surface at least 1 pixel each way, because the
// software renderer needs one to draw into; m_minimised then makes width() and height() answer 0.
std::unique_ptr<SdlRenderer> SdlRenderer::CreateHeadless(int width, int height) {
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  r->m_minimised = width <= 0 || height <= 0;
  r->m_surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                SDL_PIXELFORMAT_ARGB8888);
  if (!r->m_surface) {
    LogSdlError("Cannot make the picture");
    return nullptr;
  }
  r->m_renderer = SDL_CreateSoftwareRenderer(r->m_surface);
  if (!r->m_renderer) {
    LogSdlError("Cannot make the software renderer");
    // Dropping `r` here runs the destructor, which frees the surface already made.
    return nullptr;
  }
  r->SyncScreenSize();
  r->InstallRenderHook();
  return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateWindow(const std::string& title, int width,
                                                       int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogSdlError("Cannot open a display");
    return nullptr;
  }
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  // Set as soon as the video subsystem is up, so that the early returns below also shut it down
  // through the destructor.
  r->m_ownsVideo = true;
  r->m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 width, height, SDL_WINDOW_RESIZABLE);
  if (!r->m_window) {
    LogSdlError("Cannot open a window");
    return nullptr;
  }
  // Target textures are required because cameras with a render texture and the blur draw into
  // them. Without an accelerated renderer the software one is tried.
  r->m_renderer = SDL_CreateRenderer(r->m_window, -1,
                                     SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!r->m_renderer) {
    r->m_renderer = SDL_CreateRenderer(r->m_window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!r->m_renderer) {
    LogSdlError("Cannot make a renderer for the window");
    return nullptr;
  }
  // Has to follow the creation of the renderer, whose output size it reads.
  r->SyncScreenSize();
  r->InstallRenderHook();
  return r;
}

// Destroys in order of dependence: textures before the renderer that owns them, the renderer
// before the surface or window it draws into, and the video subsystem last. The hook is removed
// only when it points here, so destroying an older renderer leaves a newer one's hook in place.
SdlRenderer::~SdlRenderer() {
  if (g_hookRenderer == this) {
    g_hookRenderer = nullptr;
    Camera::SetRenderHook(nullptr);
  }
  for (auto& [key, cached] : m_textures) {
    if (cached.texture) SDL_DestroyTexture(cached.texture);
  }
  if (m_scratch) SDL_DestroyTexture(m_scratch);
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  if (m_surface) SDL_FreeSurface(m_surface);
  if (m_window) SDL_DestroyWindow(m_window);
  if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A minimised window or picture answers 0, which makes Render stop after its clear. If SDL cannot
// tell the size, w keeps its 0.
int SdlRenderer::width() const {
  if (m_surface) return m_minimised ? 0 : m_surface->w;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(m_renderer, &w, &h);
  if (m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED)) return 0;
  return w;
}

int SdlRenderer::height() const {
  if (m_surface) return m_minimised ? 0 : m_surface->h;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(m_renderer, &w, &h);
  if (m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED)) return 0;
  return h;
}

// Applies to the headless picture alone; a window's size is read from SDL. Minimising keeps the
// old surface and textures, so coming back at the same size rebuilds nothing.
void SdlRenderer::Resize(int width, int height) {
  if (!m_surface) return;
  m_minimised = width <= 0 || height <= 0;
  if (m_minimised || (width == m_surface->w && height == m_surface->h)) {
    SyncScreenSize();
    return;
  }
  // Textures belong to the renderer, so they go with it.
  for (auto& [key, cached] : m_textures) {
    if (cached.texture) SDL_DestroyTexture(cached.texture);
  }
  // Ordinary textures are uploaded again from their CPU pixels on next use. Render textures lose
  // what was drawn and start clear.
  m_textures.clear();
  if (m_scratch) SDL_DestroyTexture(m_scratch);
  // The remembered scratch size may still match the next blur, so the null pointer is what makes
  // DrawBlurred create a new texture.
  m_scratch = nullptr;
  SDL_DestroyRenderer(m_renderer);
  SDL_FreeSurface(m_surface);
  // A software renderer is tied to its surface, so a new size means replacing both. If either
  // fails, m_renderer is null and the drawing methods return early.
  m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  m_renderer = m_surface ? SDL_CreateSoftwareRenderer(m_surface) : nullptr;
  if (!m_renderer) LogSdlError("Cannot resize the picture");
  SyncScreenSize();
}

void SdlRenderer::SyncScreenSize() { Screen::SetResolution(width(), height()); }

void SdlRenderer::Render() {
  if (!m_renderer) return;
  // The window may have been resized since the last frame, and cameras and GUI lay themselves out
  // by this size.
  SyncScreenSize();
  PurgeTextures();
  SDL_SetRenderTarget(m_renderer, nullptr);
  SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
  SDL_RenderClear(m_renderer);
  // Tested after the clear, so a size of 0 skips cameras, overlays and GUI.
  if (Screen::width() <= 0 || Screen::height() <= 0) return;

  std::vector<Camera*> cameras = Camera::allCameras();
  // Cameras with a target texture go first, so their pictures are ready when a screen camera shows
  // them. Within each group the lower depth draws first and ties keep their order: screen cameras
  // of depth 1 and 0 and a texture camera of depth 5 run as 5, 0, 1.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
    bool ta = a->targetTexture() != nullptr;
    bool tb = b->targetTexture() != nullptr;
    if (ta != tb) return ta;
    return a->depth() < b->depth();
  });
  // Must come before CollectDrawList, which sorts the canvases using this depth source.
  PrepareCanvasOrder();
  std::vector<CanvasDrawList> canvases = Canvas::CollectDrawList();
  for (Camera* camera : cameras) DrawCamera(*camera, canvases);
  // The last camera may have left a texture bound; overlays and GUI belong on the screen.
  SDL_SetRenderTarget(m_renderer, nullptr);
  DrawOverlays(canvases);
  DrawGui();
}

void SdlRenderer::PrepareCanvasOrder() {
  // The canvases sort camera-space ones by their camera's depth.
  Canvas::SetCameraDepthSource([](const Component* c) {
    const auto* camera = dynamic_cast<const Camera*>(c);
    // A component that is not a camera, or a null pointer, counts as depth 0.
    return camera ? camera->depth() : 0.0f;
  });
}

// Draws one camera at once, without clearing the screen first and without overlays or GUI. The
// screen is bound again afterwards, so later drawing does not land in the camera's texture.
void SdlRenderer::RenderCamera(Camera& camera) {
  if (!m_renderer) return;
  SyncScreenSize();
  PurgeTextures();
  PrepareCanvasOrder();
  std::vector<CanvasDrawList> canvases = Canvas::CollectDrawList();
  DrawCamera(camera, canvases);
  SDL_SetRenderTarget(m_renderer, nullptr);
}

// A headless renderer has no window to show; its picture stays in the surface.
void SdlRenderer::Present() {
  if (m_window && m_renderer) SDL_RenderPresent(m_renderer);
}

void SdlRenderer::DrawCamera(Camera& camera, const std::vector<CanvasDrawList>& canvases) {
  int w = camera.pixelWidth();
  int h = camera.pixelHeight();
  if (w <= 0 || h <= 0) return;
  // A null target means the screen, which is also how SDL_SetRenderTarget reads it.
  SDL_Texture* target = nullptr;
  if (camera.targetTexture()) {
    target = TargetFor(camera.targetTexture());
    if (!target) return;
  }
  std::vector<Item> items;
  Collect(camera, w, h, canvases, items);

  BlurEffect* blur = camera.GetComponent<BlurEffect>();
  if (blur && blur->isActiveAndEnabled() && blur->blurSize() > 0.0f) {
    DrawBlurred(camera, target, w, h, blur->blurSize(), blur->blurIterations(), blur->downsample(),
                items);
  } else {
    SDL_SetRenderTarget(m_renderer, target);
    // With other clear flags the earlier picture stays and this camera draws over it.
    if (camera.clearFlags() == CameraClearFlags::SolidColor) {
      Color32 bg = Color32::FromColor(camera.backgroundColor());
      SDL_SetRenderDrawColor(m_renderer, bg.r, bg.g, bg.b, bg.a);
      SDL_RenderClear(m_renderer);
    }
    for (const Item& item : items) DrawItem(item);
  }
  if (camera.onPostRender.empty()) return;
  // Read back only when someone listens: it costs a copy of the whole picture.
  if (target) ReadBackTarget(camera, target);
  // Runs after the read-back, so listeners of a camera with a target texture find the new picture
  // in its CPU pixels.
  camera.onPostRender.Invoke();
}

void SdlRenderer::ReadBackTarget(Camera& camera, SDL_Texture* target) {
  RenderTexture& texture = *camera.targetTexture();
  // SDL_RenderReadPixels reads whatever target is bound, so the camera's texture is bound first.
  // Rows are tightly packed at 4 bytes a pixel: a width of 100 gives a pitch of 400.
  SDL_SetRenderTarget(m_renderer, target);
  if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, texture.pixels().data(),
                           texture.width() * 4) != 0) {
    LogSdlError("Cannot read the render texture");
  }
  texture.MarkChanged();
}

// Turns sprites, meshes and this camera's canvases into items and sorts them into drawing order.
// Vertices leave here in target pixels, so drawing needs no further transform.
void SdlRenderer::Collect(Camera& camera, int width, int height,
                          const std::vector<CanvasDrawList>& canvases, std::vector<Item>& items) {
  float halfHeight = camera.orthographicSize();
  float halfWidth = halfHeight * camera.aspect();
  // The negated tests also reject NaN, and keep Projection from dividing by zero.
  if (!(halfHeight > 0.0f) || !(halfWidth > 0.0f)) return;
  Projection project{camera.transform(), halfWidth, halfHeight, width, height};
  // Counts on through the three loops below, so at equal layer, order and distance sprites come
  // before meshes and meshes before canvases.
  size_t sequence = 0;

  // Adds an item if the camera can see the renderer, judging distance by the object's origin and
  // not by its corners. The returned pointer goes stale at the next push_back, so each loop
  // finishes its item before calling this again.
  auto begin = [&](Renderer& r) -> Item* {
    if (!r.isActiveAndEnabled() || !camera.Draws(r.gameObject()->layer())) return nullptr;
    float distance = project(r.transform()->position()).z;
    if (distance < camera.nearClipPlane() || distance > camera.farClipPlane()) return nullptr;
    Item item;
    item.layerValue = SortingLayers::ValueOf(r.sortingLayerName());
    item.order = r.sortingOrder();
    item.distance = distance;
    item.sequence = sequence++;
    items.push_back(std::move(item));
    return &items.back();
  };

  for (SpriteRenderer* r : Object::FindObjectsOfType<SpriteRenderer>()) {
    const auto& sprite = r->sprite();
    // Checked before begin, which has already added the item by the time it returns.
    if (!sprite || !sprite->texture()) continue;
    Item* item = begin(*r);
    if (!item) continue;
    const Shader& shader = r->sharedMaterial() ? *r->sharedMaterial()->shader()
                                               : Shader::Get(Shader::Kind::UnlitSprite);
    Color tint = r->sharedMaterial()
                     ? shader.Tint(r->sharedMaterial()->values(), r->propertyBlock())
                     : shader.Tint(MaterialPropertyBlock(), r->propertyBlock());
    // Both colours are multiplied as floats, so rounding to bytes happens once.
    Color32 color = Color32::FromColor(Multiply(r->color(), tint));
    const auto& tex = sprite->texture();
    Vector2 size = r->size();
    Vector2 pivot = sprite->pivot();
    // The pivot is a fraction of the size measured from the bottom left: pivot 0.5 and width 2 run
    // from -1 to 1, pivot 0 from 0 to 2.
    float x0 = -pivot.x * size.x, x1 = (1.0f - pivot.x) * size.x;
    float y0 = -pivot.y * size.y, y1 = (1.0f - pivot.y) * size.y;
    const SpriteRect& rect = sprite->rect();
    float tw = static_cast<float>(std::max(tex->width(), 1));
    float th = static_cast<float>(std::max(tex->height(), 1));
    // The rectangle is in texture pixels with y counted from the top: x 16 and width 32 in a
    // 64-pixel texture give u 0.25 to 0.75.
    float u0 = rect.x / tw, u1 = (rect.x + rect.width) / tw;
    float vTop = rect.y / th, vBottom = (rect.y + rect.height) / th;
    // Flipping swaps texture coordinates and leaves the corners alone, so the sprite keeps its
    // place around the pivot.
    if (r->flipX()) std::swap(u0, u1);
    if (r->flipY()) std::swap(vTop, vBottom);
    const Transform* t = r->transform();
    auto corner = [&](float x, float y, float u, float v) {
      Vector3 p = project(t->TransformPoint({x, y, 0}));
      item->vertices.push_back({p.x, p.y, color, u, v});
    };
    corner(x0, y0, u0, vBottom);
    corner(x0, y1, u0, vTop);
    corner(x1, y1, u1, vTop);
    corner(x1, y0, u1, vBottom);
    // Corners run bottom left, top left, top right, bottom right; the two triangles share the
    // diagonal from 0 to 2.
    item->indices = {0, 1, 2, 2, 3, 0};
    item->texture = tex;
  }

  for (MeshRenderer* r : Object::FindObjectsOfType<MeshRenderer>()) {
    MeshFilter* filter = r->GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) continue;
    const Mesh& mesh = *filter->sharedMesh();
    if (mesh.vertexCount() == 0 || mesh.triangles().size() < 3) continue;
    Item* item = begin(*r);
    if (!item) continue;
    const Shader& shader = r->sharedMaterial() ? *r->sharedMaterial()->shader()
                                               : Shader::Get(Shader::Kind::UnlitMesh);
    // A named object, because `values` refers to it for the rest of this pass when there is no
    // material.
    MaterialPropertyBlock none;
    const MaterialPropertyBlock& values = r->sharedMaterial() ? r->sharedMaterial()->values() : none;
    Color tint = shader.Tint(values, r->propertyBlock());
    item->texture = shader.MainTexture(values, r->propertyBlock());
    const Transform* t = r->transform();
    const auto& colors = mesh.colors();
    const auto& uv = mesh.uv();
    // One output vertex is made per mesh vertex, in the same order, so the mesh's indices can be
    // used unchanged.
    item->vertices.reserve(mesh.vertices().size());
    for (size_t i = 0; i < mesh.vertices().size(); ++i) {
      Vector3 p = project(t->TransformPoint(mesh.vertices()[i]));
      // A mesh may have fewer colours than vertices; the rest are white and show the plain tint.
      Color32 c = i < colors.size() ? colors[i] : Color32{255, 255, 255, 255};
      Vector2 st = i < uv.size() ? uv[i] : Vector2{};
      // Mesh v counts up from the bottom while SDL's counts down from the top, so 0.25 becomes
      // 0.75.
      item->vertices.push_back({p.x, p.y, Multiply(c, tint), st.x, 1.0f - st.y});
    }
    const auto& tris = mesh.triangles();
    int n = mesh.vertexCount();
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      int a = tris[i], b = tris[i + 1], c = tris[i + 2];
      // SDL refuses a whole call over one bad index, so a broken triangle is dropped alone. The
      // loop bound also ignores one or two leftover indices.
      if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
      item->indices.insert(item->indices.end(), {a, b, c});
    }
  }

  // A camera-space canvas fills the camera's view at its plane distance, sorted
  // among the world's renderers by that distance.
  for (const CanvasDrawList& list : canvases) {
    if (list.renderMode != RenderMode::ScreenSpaceCamera || list.camera != &camera) continue;
    if (!list.canvas || !camera.Draws(list.canvas->gameObject()->layer())) continue;
    if (list.planeDistance < camera.nearClipPlane() || list.planeDistance > camera.farClipPlane()) continue;
    if (list.screenWidth <= 0 || list.screenHeight <= 0) continue;
    // Scales from the screen size the canvas was laid out for to this camera's pixels: a 1280-wide
    // layout in a 640-wide target gives 0.5. The check above keeps the divisor positive.
    float sx = static_cast<float>(width) / list.screenWidth;
    float sy = static_cast<float>(height) / list.screenHeight;
    for (const DrawBatch& batch : list.batches) {
      Item item;
      item.layerValue = SortingLayers::ValueOf("Default");
      item.order = list.sortingOrder;
      item.distance = list.planeDistance;
      // Batches of a canvas share layer, order and distance, so the rising sequence is what keeps
      // them in their own order.
      item.sequence = sequence++;
      item.texture = batch.texture;
      item.indices = batch.indices;
      item.vertices.reserve(batch.vertices.size());
      for (const ScreenVertex& v : batch.vertices) {
        item.vertices.push_back({v.position.x * sx, v.position.y * sy, v.color, v.uv.x, v.uv.y});
      }
      items.push_back(std::move(item));
    }
  }

  // Smaller layer values and orders draw first, then the farther item: at equal layer and order,
  // distance 10 is drawn before distance 5 and ends up behind it.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.layerValue != b.layerValue) return a.layerValue < b.layerValue;
    if (a.order != b.order) return a.order < b.order;
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.sequence < b.sequence;
  });
}

namespace {

// SDL's software triangle filler overflows its fixed-point sums on textured
// triangles that span a large part of the picture (a full-screen background):
// it samples the wrong texels. Triangles wider or taller than this many pixels
// are cut into four at their edge midpoints until they are small enough.
constexpr float kLargestTriangle = 256.0f;

// Gives the same result with a and b swapped, so two triangles that both cut a shared edge meet at
// equal points. Channels are added as int, where the sum cannot wrap, and halves round up: 10 and
// 13 give 12.
SDL_Vertex Midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
  auto mid = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((static_cast<int>(x) + y + 1) / 2); };
  SDL_Vertex m;
  m.position = {(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f};
  m.color = {mid(a.color.r, b.color.r), mid(a.color.g, b.color.g), mid(a.color.b, b.color.b),
             mid(a.color.a, b.color.a)};
  m.tex_coord = {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f};
  return m;
}

}  // namespace

// Works through a stack of triangles, putting the four parts of a large one back for another test.
// Each cut halves width and height: 600 by 400 becomes four of 300 by 200, then sixteen of 150 by
// 100. Midpoints are appended, so existing indices stay valid.
void SdlRenderer::SplitLargeTriangles(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
  std::vector<int> out;
  out.reserve(indices.size());
  // Leaves out one or two trailing indices, since the loop pops three at a time.
  std::vector<int> pending(indices.begin(), indices.end() - static_cast<long>(indices.size() % 3));
  while (!pending.empty()) {
    const int c = pending.back();
    pending.pop_back();
    const int b = pending.back();
    pending.pop_back();
    const int a = pending.back();
    pending.pop_back();
    // The negative tests come first because the cast to size_t would turn a negative index into a
    // huge one.
    if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(std::max({a, b, c})) >= vertices.size()) {
      out.insert(out.end(), {a, b, c});  // SDL reports the bad index
      continue;
    }
    const SDL_FPoint pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
    const float w = std::max({pa.x, pb.x, pc.x}) - std::min({pa.x, pb.x, pc.x});
    const float h = std::max({pa.y, pb.y, pc.y}) - std::min({pa.y, pb.y, pc.y});
    // The cap of 1,048,576 vertices bounds memory and ends the loop even for enormous coordinates;
    // past it, triangles go through uncut. A NaN extent counts as small.
    if (!(w > kLargestTriangle || h > kLargestTriangle) || vertices.size() > (1u << 20)) {
      out.insert(out.end(), {a, b, c});
      continue;
    }
    const int ab = static_cast<int>(vertices.size());
    vertices.push_back(Midpoint(vertices[a], vertices[b]));
    const int bc = static_cast<int>(vertices.size());
    vertices.push_back(Midpoint(vertices[b], vertices[c]));
    const int ca = static_cast<int>(vertices.size());
    vertices.push_back(Midpoint(vertices[c], vertices[a]));
    // Three corner triangles and the middle one, each keeping the winding of the original.
    pending.insert(pending.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
  }
  indices = std::move(out);
}

// Converts an item to SDL's vertex form and draws it into the bound target. A null texture, also
// after a failed upload, means plain vertex colours.
void SdlRenderer::DrawItem(const Item& item) {
  if (item.indices.empty()) return;
  SDL_Texture* tex = item.texture ? TextureFor(item.texture) : nullptr;
  std::vector<SDL_Vertex> v(item.vertices.size());
  for (size_t i = 0; i < v.size(); ++i) {
    const Vertex& s = item.vertices[i];
    v[i].position = {s.x, s.y};
    v[i].color = {s.color.r, s.color.g, s.color.b, s.color.a};
    v[i].tex_coord = {s.u, s.v};
  }
  std::vector<int> indices = item.indices;
  // The overflow concerns texture sampling, so untextured triangles are left whole. Splitting
  // works on copies because the item is const.
  if (tex) SplitLargeTriangles(v, indices);
  // Covers untextured triangles; textured ones use the blend mode set on the texture itself.
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
  if (SDL_RenderGeometry(m_renderer, tex, v.data(), static_cast<int>(v.size()), indices.data(),
                         static_cast<int>(indices.size())) != 0) {
    LogSdlError("Cannot draw triangles");
  }
}

// Draws the items into a scratch texture, reads it back, blurs it on the CPU and stretches the
// result over the target. A failure on the way returns before the target is touched.
void SdlRenderer::DrawBlurred(Camera& camera, SDL_Texture* target, int width, int height,
                              float size, int iterations, int downsample,
                              const std::vector<Item>& items) {
  // The scratch texture is kept between calls, so cameras of equal size share it and a different
  // size replaces it.
  if (!m_scratch || m_scratchWidth != width || m_scratchHeight != height) {
    if (m_scratch) SDL_DestroyTexture(m_scratch);
    m_scratch = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                  width, height);
    m_scratchWidth = width;
    m_scratchHeight = height;
    if (!m_scratch) {
      LogSdlError("Cannot make the blur picture");
      return;
    }
  }
  SDL_SetRenderTarget(m_renderer, m_scratch);
  // When the camera does not clear, the scratch starts transparent, so the result can be blended
  // over the earlier picture.
  Color32 bg = camera.clearFlags() == CameraClearFlags::SolidColor
                   ? Color32::FromColor(camera.backgroundColor())
                   : Color32{0, 0, 0, 0};
  SDL_SetRenderDrawColor(m_renderer, bg.r, bg.g, bg.b, bg.a);
  SDL_RenderClear(m_renderer);
  for (const Item& item : items) DrawItem(item);

  // Widening to size_t before the multiplication avoids int overflow on huge pictures.
  std::vector<Color32> pixels(static_cast<size_t>(width) * height);
  // Needs the scratch still bound, so it comes before the switch to the real target.
  if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4) != 0) {
    LogSdlError("Cannot read the picture to blur");
    return;
  }
  int sw = 0, sh = 0;
  // Apply also sets sw and sh, the size of the returned picture, which the upload below relies on.
  std::vector<Color32> small =
      BoxBlur::Apply(pixels, width, height, size, iterations, downsample, sw, sh);
  SDL_Texture* blurred =
      SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sw, sh);
  if (!blurred) {
    LogSdlError("Cannot make the blurred picture");
    return;
  }
  SDL_UpdateTexture(blurred, nullptr, small.data(), sw * 4);
  // The blurred picture may be smaller than the target, and linear filtering smooths the
  // enlargement.
  SDL_SetTextureScaleMode(blurred, SDL_ScaleModeLinear);
  SDL_SetRenderTarget(m_renderer, target);
  // A solid background replaces the target's pixels, alpha included; otherwise the result blends
  // over what is there.
  SDL_SetTextureBlendMode(blurred,
                          camera.clearFlags() == CameraClearFlags::SolidColor ? SDL_BLENDMODE_NONE
                                                                              : SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(m_renderer, blurred, nullptr, nullptr);
  SDL_DestroyTexture(blurred);
}

void SdlRenderer::DrawOverlays(const std::vector<CanvasDrawList>& canvases) {
  // The list comes back to front. A camera-space canvas without a camera covers
  // the screen like an overlay.
  for (const CanvasDrawList& list : canvases) {
    // A canvas with a camera was already drawn by Collect among that camera's items. The others
    // are used as they come, with positions taken as screen pixels.
    if (list.renderMode == RenderMode::ScreenSpaceCamera && list.camera) continue;
    for (const DrawBatch& batch : list.batches) {
      Item item;
      item.texture = batch.texture;
      item.indices = batch.indices;
      for (const ScreenVertex& v : batch.vertices) {
        item.vertices.push_back({v.position.x, v.position.y, v.color, v.uv.x, v.uv.y});
      }
      DrawItem(item);
    }
  }
}

// Each command becomes a rectangle showing its whole texture, drawn in the order RunPass returns
// them, so later ones cover earlier ones.
void SdlRenderer::DrawGui() {
  for (const GUI::Command& c : GUI::RunPass()) {
    Item item;
    Color32 color = Color32::FromColor(c.color);
    item.vertices = {{c.x, c.y, color, 0, 0},
                     {c.x + c.width, c.y, color, 1, 0},
                     {c.x + c.width, c.y + c.height, color, 1, 1},
                     {c.x, c.y + c.height, color, 0, 1}};
    item.indices = {0, 1, 2, 2, 3, 0};
    item.texture = c.texture;
    DrawItem(item);
  }
}

// Puts the previous target back because DrawItem can reach this through TextureFor in the middle
// of drawing a camera.
void SdlRenderer::ClearTarget(SDL_Texture* texture) {
  SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
  SDL_SetRenderTarget(m_renderer, texture);
  SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
  SDL_RenderClear(m_renderer);
  SDL_SetRenderTarget(m_renderer, previous);
}

// Returns the SDL texture a camera draws into, making it on first use or after a size change; null
// for an empty size or on failure.
SDL_Texture* SdlRenderer::TargetFor(const std::shared_ptr<RenderTexture>& texture) {
  if (texture->width() <= 0 || texture->height() <= 0) return nullptr;
  CachedTexture& cached = m_textures[texture.get()];
  // A new texture can get the address of a dead one before the purge, so a matching key is not
  // enough: the weak owner must still lock to this very texture.
  if (cached.texture && cached.owner.lock() == texture && cached.width == texture->width() &&
      cached.height == texture->height()) {
    return cached.texture;
  }
  if (cached.texture) SDL_DestroyTexture(cached.texture);
  // Resetting the entry first leaves no dangling pointer behind if creation fails.
  cached = {};
  cached.owner = texture;
  cached.width = texture->width();
  cached.height = texture->height();
  cached.discards = texture->discards();
  cached.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                     cached.width, cached.height);
  if (!cached.texture) {
    LogSdlError("Cannot make a render texture");
    return nullptr;
  }
  SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
  ClearTarget(cached.texture);  // a new render texture starts clear
  return cached.texture;
}

SDL_Texture* SdlRenderer::TextureFor(const std::shared_ptr<Texture>& texture) {
  // What was drawn already lives in an SDL texture, so a render texture is shown from there
  // without uploading CPU pixels.
  if (auto rt = std::dynamic_pointer_cast<RenderTexture>(texture)) {
    SDL_Texture* t = TargetFor(rt);
    CachedTexture& cached = m_textures[rt.get()];
    if (t && cached.discards != rt->discards()) {
      cached.discards = rt->discards();
      ClearTarget(t);
    }
    return t;
  }
  const Texture* key = texture.get();
  // An empty texture is drawn as white. The recursion ends only because white itself has a
  // positive size.
  if (texture->width() <= 0 || texture->height() <= 0) return TextureFor(Texture::white());
  CachedTexture& cached = m_textures[key];
  bool same = cached.texture && cached.owner.lock() == texture;
  if (same && cached.version == texture->version()) return cached.texture;
  // A new SDL texture is needed for a new owner or size; a changed version alone just uploads into
  // the existing one.
  if (!same || cached.width != texture->width() || cached.height != texture->height()) {
    if (cached.texture) SDL_DestroyTexture(cached.texture);
    cached = {};
    cached.owner = texture;
    cached.width = texture->width();
    cached.height = texture->height();
    cached.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       cached.width, cached.height);
    if (!cached.texture) {
      LogSdlError("Cannot make a texture");
      return nullptr;
    }
    SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
  }
  SDL_UpdateTexture(cached.texture, nullptr, texture->pixels().data(), texture->width() * 4);
  // Recorded after the upload, so later draws skip it until the version changes.
  cached.version = texture->version();
  return cached.texture;
}

// The cache holds weak owners, so it does not keep engine textures alive; the SDL side of a dead
// one lasts until this runs at the start of the next render.
void SdlRenderer::PurgeTextures() {
  for (auto it = m_textures.begin(); it != m_textures.end();) {
    if (it->second.owner.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = m_textures.erase(it);
    } else {
      ++it;
    }
  }
}

// Does not return null: without a size or renderer the texture comes back unread, and a failed
// read is logged and still returns it.
std::shared_ptr<Texture> SdlRenderer::ReadPixels() {
  int w = std::max(width(), 0), h = std::max(height(), 0);
  auto out = std::make_shared<Texture>(w, h, "frame");
  if (w == 0 || h == 0 || !m_renderer) return out;
  // Binds the screen, since a read takes the current target.
  SDL_SetRenderTarget(m_renderer, nullptr);
  if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels().data(), w * 4) != 0) {
    LogSdlError("Cannot read the frame");
  }
  out->MarkChanged();
  return out;
}

// Reads the screen afresh, so it saves what has been drawn by the time of the call.
bool SdlRenderer::SavePng(const std::string& path) {
  auto frame = ReadPixels();
  return TextureLoader::SavePng(*frame, path);
}

}  // namespace engine
