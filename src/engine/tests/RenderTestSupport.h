#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gfx/Sprite.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureLoader.h"

namespace engine::test {

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::shared_ptr<Texture> SolidTexture(Color32 c, int w = 10, int h = 10) {
  auto t = std::make_shared<Texture>(w, h, "solid");
  for (auto& p : t->pixels()) p = c;
  t->MarkChanged();
  return t;
}

// A sprite of 10 pixels per unit.
inline std::shared_ptr<Sprite> SolidSprite(Color32 c, int w = 10, int h = 10) {
  return Sprite::Create("solid", SolidTexture(c, w, h), {0.5f, 0.5f}, 10.0f);
}

// A camera at z = -10 that sees 10 pixels per world unit on a picture of width x height.
inline Camera* MakeCamera(int height, const char* name = "Camera", Color bg = {0.5f, 0.5f, 0.5f, 1}) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition({0, 0, -10});
  Camera* camera = go->AddComponent<Camera>();
  camera->set_orthographicSize(height / 20.0f);
  camera->set_backgroundColor(bg);
  return camera;
}

inline Color32 PixelAt(const Texture& t, int x, int y) { return t.GetPixel(x, y); }

// Compares the frame with tests/data/<name>.png within a tolerance: at most 1% of
// the pixels may differ by more than 24 in a channel. LNF_UPDATE_GOLDENS=1 writes
// the frame as the new golden picture instead. A failing frame is written beside
// the temporary folder for a look.
inline void ExpectMatchesGolden(SdlRenderer& renderer, const std::string& name) {
  std::string golden = std::string(LNF_TEST_DATA_DIR) + "/" + name + ".png";
  auto frame = renderer.ReadPixels();
  if (const char* update = std::getenv("LNF_UPDATE_GOLDENS"); update && std::string(update) == "1") {
    ASSERT_TRUE(TextureLoader::SavePng(*frame, golden));
    return;
  }
  auto expected = TextureLoader::Decode(ReadBytes(golden), name);
  ASSERT_EQ(expected->width(), frame->width()) << golden;
  ASSERT_EQ(expected->height(), frame->height()) << golden;
  int off = 0;
  for (size_t i = 0; i < frame->pixels().size(); ++i) {
    Color32 a = frame->pixels()[i], b = expected->pixels()[i];
    if (std::abs(a.r - b.r) > 24 || std::abs(a.g - b.g) > 24 || std::abs(a.b - b.b) > 24 ||
        std::abs(a.a - b.a) > 24) {
      ++off;
    }
  }
  if (off * 100 > static_cast<int>(frame->pixels().size())) {
    std::string actual = "/tmp/" + name + ".actual.png";
    TextureLoader::SavePng(*frame, actual);
    ADD_FAILURE() << name << ": " << off << " pixels differ from the golden picture; frame in "
                  << actual;
  }
}

}  // namespace engine::test
