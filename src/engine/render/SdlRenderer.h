#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/gfx/Texture.h"

namespace engine {

class Camera;
class RenderTexture;
struct CanvasDrawList;

// Turns the scene's cameras, renderers and GUI pass into a picture through SDL2's
// renderer: the software renderer into a picture when headless, the accelerated one
// in a window. Scene objects never call SDL; this is the only side that does.
//
// One frame: cameras with a target texture first, then the others, each group by
// depth; per camera what it sees, back to front by sorting layer, order in layer and
// distance (farther first), a camera-space canvas among them at its plane distance;
// then the overlay canvases; then the GUI pass in front of everything.
class SdlRenderer {
 public:
  // A picture of width x height with no display.
  static std::unique_ptr<SdlRenderer> CreateHeadless(int width, int height);
  // A window; null, with an error logged, when no display can be opened.
  static std::unique_ptr<SdlRenderer> CreateWindow(const std::string& title, int width, int height);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  bool headless() const { return m_surface != nullptr; }
  int width() const;
  int height() const;
  // Headless only: a new picture size (0 draws nothing, as a minimised window).
  void Resize(int width, int height);

  void Render();
  void Present();
  // Draws one camera alone, as Camera::Render asks of the renderer made last.
  void RenderCamera(Camera& camera);

  // The last frame, RGBA, rows from the top.
  std::shared_ptr<Texture> ReadPixels();
  bool SavePng(const std::string& path);

  struct Vertex {
    float x, y;   // target pixels, y down
    Color32 color;
    float u, v;   // texture coordinates, v down
  };

 private:
  // Cuts textured triangles too large for the software filler into smaller ones.
  static void SplitLargeTriangles(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);
  struct Item {
    int layerValue;
    int order;
    float distance;
    size_t sequence;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::shared_ptr<Texture> texture;  // null: vertex colours only
  };
  struct CachedTexture {
    std::weak_ptr<Texture> owner;
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    uint64_t discards = 0;
    int width = 0, height = 0;
  };

  SdlRenderer() = default;
  // Becomes the renderer that Camera::Render draws through.
  void InstallRenderHook();
  void SyncScreenSize();
  void PrepareCanvasOrder();
  // Copies what the camera drew into its target texture's own pixels.
  void ReadBackTarget(Camera& camera, SDL_Texture* target);
  void DrawCamera(Camera& camera, const std::vector<CanvasDrawList>& canvases);
  void Collect(Camera& camera, int width, int height, const std::vector<CanvasDrawList>& canvases,
               std::vector<Item>& items);
  void DrawOverlays(const std::vector<CanvasDrawList>& canvases);
  void DrawItem(const Item& item);
  void DrawBlurred(Camera& camera, SDL_Texture* target, int width, int height, float size,
                   int iterations, int downsample, const std::vector<Item>& items);
  void DrawGui();
  SDL_Texture* TextureFor(const std::shared_ptr<Texture>& texture);
  SDL_Texture* TargetFor(const std::shared_ptr<RenderTexture>& texture);
  void PurgeTextures();
  // Fills a target texture with transparent black.
  void ClearTarget(SDL_Texture* texture);

  SDL_Window* m_window = nullptr;
  SDL_Surface* m_surface = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_scratch = nullptr;  // a camera's picture before its blur
  int m_scratchWidth = 0, m_scratchHeight = 0;
  std::map<const Texture*, CachedTexture> m_textures;
  bool m_ownsVideo = false;
  bool m_minimised = false;  // headless size 0
};

}  // namespace engine
