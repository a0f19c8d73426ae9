/*
 * Builds small canvases, collects their draw lists and checks the vertices, colours, textures and
 * order that would be drawn; then covers sprite atlases. CollectDrawList answers one list per
 * canvas, holding batches that point back to the graphic they came from, which is how a test finds
 * the result of its own image or label. A list shows the state at the time of the call, so it is
 * collected again after a change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteAtlas.h"
#include "engine/gfx/SpriteAtlasManager.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/graphics/EmptyGraphic.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/testing/UIFactory.h"
#include "engine/ui/text/Label.h"

namespace engine {
namespace {

// The engine member exists before SetUp and until after TearDown. The resolution is static, so
// TearDown sets 1136 x 640 again for the tests that follow.
class DrawListTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::SetResolution(800, 600); }
  void TearDown() override { Screen::SetResolution(1136, 640); }
  Engine engine;
};

// Answers the first batch of the graphic, or null if it draws nothing. The pointer leads into
// lists, so the caller has to keep that vector and must not use the pointer after assigning to it.
const DrawBatch* BatchOf(const std::vector<CanvasDrawList>& lists, const Graphic* g) {
  for (const auto& l : lists)
    for (const auto& b : l.batches)
      if (b.graphic == g) return &b;
  return nullptr;
}

TEST_F(DrawListTest, AnImageIsAQuadInScreenPixelsWithEveryAlphaApplied) {
  Canvas* canvas = UIFactory::CreateCanvas("Canvas");
  canvas->SetScaleFactor(2.0f);
  RectTransform* panel = UIFactory::CreateRect("Panel", canvas->transform(), {200, 200});
  panel->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Image* image = UIFactory::CreateImage("Image", panel, {50, 25}, {1, 0, 0, 0.5f});
  image->rectTransform()->SetAnchoredPosition({10, 20});
  auto lists = Canvas::CollectDrawList();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].renderMode, RenderMode::ScreenSpaceOverlay);
  EXPECT_EQ(lists[0].screenWidth, 800);
  const DrawBatch* b = BatchOf(lists, image);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->texture, Texture::white());
  ASSERT_EQ(b->vertices.size(), 4u);
  // Two triangles that share the diagonal from vertex 0 to 2; vertex 1 is the upper-left corner.
  EXPECT_EQ(b->indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
  // Centre (400, 300) + 2 * (10, 20), half size 2 * (25, 12.5); y downwards.
  float minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  // The centre is (420, 340) with y upwards and the half size (50, 25), so x runs from 370 to 470
  // and y from 315 to 365. Measured from the top of 600 pixels, y becomes 235 to 285.
  for (const ScreenVertex& v : b->vertices) {
    minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
    minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
    EXPECT_EQ(v.color.r, 255);
    EXPECT_EQ(v.color.g, 0);
    // 0.25 * 255 = 63.75, rounded to 64.
    EXPECT_EQ(v.color.a, 64) << "0.5 of the colour times 0.5 of the group";
  }
  EXPECT_FLOAT_EQ(minX, 370);
  EXPECT_FLOAT_EQ(maxX, 470);
  EXPECT_FLOAT_EQ(minY, 600 - 365);
  EXPECT_FLOAT_EQ(maxY, 600 - 315);
  // The upper-left vertex samples the texture's first row.
  EXPECT_FLOAT_EQ(b->vertices[1].position.y, minY);
  EXPECT_FLOAT_EQ(b->vertices[1].uv.y, 0.0f);

  image->canvasRenderer().SetAlpha(0.0f);
  lists = Canvas::CollectDrawList();
  EXPECT_EQ(BatchOf(lists, image), nullptr) << "nothing to draw at renderer alpha 0";
}

TEST_F(DrawListTest, GraphicsComeInHierarchyOrderAndEmptyOnesDrawNothing) {
  Canvas* canvas = UIFactory::CreateCanvas("Canvas");
  Image* back = UIFactory::CreateImage("Back", canvas->transform(), {100, 100});
  Image* child = UIFactory::CreateImage("Child", back->transform(), {50, 50});
  Image* front = UIFactory::CreateImage("Front", canvas->transform(), {10, 10});
  RectTransform* area = UIFactory::CreateRect("Tap", canvas->transform(), {10, 10});
  auto* empty = area->gameObject()->AddComponent<EmptyGraphic>();
  auto lists = Canvas::CollectDrawList();
  std::vector<const Graphic*> order;
  for (const auto& b : lists[0].batches) order.push_back(b.graphic);
  // Depth first: a parent comes before its children, and these before the parent's next sibling,
  // so later ones cover earlier ones.
  EXPECT_EQ(order, (std::vector<const Graphic*>{back, child, front}));
  EXPECT_EQ(BatchOf(lists, empty), nullptr);
  // Culling concerns this graphic alone: its child is still drawn, which leaves child and front.
  back->canvasRenderer().SetCull(true);
  EXPECT_EQ(Canvas::CollectDrawList()[0].batches.size(), 2u);
}

TEST_F(DrawListTest, ACameraCanvasCarriesItsCameraAndPlane) {
  Canvas* canvas = UIFactory::CreateCanvas("Stage");
  GameObject* camera = GameObject::Create("Camera");
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera->transform());
  canvas->SetPlaneDistance(5);
  auto lists = Canvas::CollectDrawList();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].renderMode, RenderMode::ScreenSpaceCamera);
  EXPECT_EQ(lists[0].camera, camera->transform());
  EXPECT_FLOAT_EQ(lists[0].planeDistance, 5);
}

TEST_F(DrawListTest, ALabelIsOneQuadPerShownGlyphOnTheGlyphPage) {
  Canvas* canvas = UIFactory::CreateCanvas("Canvas");
  Label* label = UIFactory::CreateLabel("Label", canvas->transform(), "Hi <b>you</b>", {300, 40});
  label->SetColor({0, 0, 1, 1});
  auto lists = Canvas::CollectDrawList();
  size_t quads = 0;
  int pages = 0;
  for (const auto& b : lists[0].batches) {
    // A label can have more than one batch, so BatchOf, which stops at the first, would miss
    // glyphs.
    if (b.graphic != label) continue;
    ++pages;
    EXPECT_NE(b.texture, Texture::white());
    // A glyph is a quad with four vertices of its own.
    quads += b.vertices.size() / 4;
    for (const auto& v : b.vertices) EXPECT_EQ(v.color, Color32(0, 0, 255, 255));
  }
  EXPECT_EQ(quads, 5u) << "H, i, y, o, u; no quad for the space";
  EXPECT_EQ(pages, 2) << "the regular and the bold face";
  // Hidden characters are laid out but not drawn.
  label->SetText("Hi <color=#FFFFFF00>you</color>");
  quads = 0;
  lists = Canvas::CollectDrawList();
  for (const auto& b : lists[0].batches)
    if (b.graphic == label) quads += b.vertices.size() / 4;
  EXPECT_EQ(quads, 2u);
}

TEST_F(DrawListTest, AnImageShowsItsSpriteOrTheOverrideAndHasItsNativeSize) {
  auto texture = std::make_shared<Texture>(128, 64, "sheet");
  auto icon = std::make_shared<Sprite>("icon", texture, SpriteRect{32, 16, 64, 32});
  auto big = std::make_shared<Sprite>("big", texture, SpriteRect{0, 0, 128, 64}, Vector2{0.5f, 0.5f}, 200.0f);
  Canvas* canvas = UIFactory::CreateCanvas("Canvas");
  Image* image = UIFactory::CreateImage("Image", canvas->transform(), {10, 10});
  image->SetSprite(icon);
  // The size comes from the sprite's rectangle, not from the whole 128 x 64 texture.
  EXPECT_EQ(image->nativeSize(), Vector2(64, 32));
  image->SetNativeSize();
  EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(64, 32));
  auto lists = Canvas::CollectDrawList();
  const DrawBatch* b = BatchOf(lists, image);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->texture, texture);
  // Upper-left vertex: texture pixel (32, 16) of 128 x 64.
  EXPECT_FLOAT_EQ(b->vertices[1].uv.x, 0.25f);
  EXPECT_FLOAT_EQ(b->vertices[1].uv.y, 0.25f);
  // Vertex 3 is the lower-right corner, at pixel (32 + 64, 16 + 32) = (96, 48): 96 / 128 and 48 /
  // 64 both give 0.75.
  EXPECT_FLOAT_EQ(b->vertices[3].uv.x, 0.75f);
  EXPECT_FLOAT_EQ(b->vertices[3].uv.y, 0.75f);
  image->SetOverrideSprite(big);
  // The override has the same native size as the icon, so only this check tells which of the two
  // is in use. Clearing it brings the icon back, as SetSprite's value was kept beside it.
  EXPECT_EQ(image->activeSprite(), big);
  EXPECT_EQ(image->nativeSize(), Vector2(64, 32)) << "128 x 64 pixels at 200 per unit";
  image->SetOverrideSprite(nullptr);
  EXPECT_EQ(image->activeSprite(), icon);
  image->SetSprite(nullptr);
  EXPECT_EQ(image->nativeSize(), Vector2(0, 0));
  // Without a sprite the image falls back to the white texture.
  EXPECT_EQ(image->mainTexture(), Texture::white());

  RawImage* raw = canvas->gameObject()->AddComponent<RawImage>();
  raw->SetTexture(texture);
  // Shows the right half of the texture, so the native size is 128 * 0.5 by 64 * 1.
  raw->SetUvRect({0.5f, 0, 0.5f, 1});
  raw->SetNativeSize();
  EXPECT_EQ(raw->rectTransform()->rect().size(), Vector2(64, 64));
}

TEST(SpriteAtlasTest, AMissingSpriteIsNone) {
  SpriteAtlas atlas("Items");
  auto texture = std::make_shared<Texture>(4, 4);
  atlas.Add(Sprite::Create("coin", texture));
  EXPECT_NE(atlas.GetSprite("coin"), nullptr);
  // Names match exactly, including case, and a name that is not found gives null.
  EXPECT_EQ(atlas.GetSprite("Coin"), nullptr);
  EXPECT_EQ(atlas.GetSprite(""), nullptr);
  EXPECT_EQ(atlas.spriteCount(), 1);
}

TEST(SpriteAtlasTest, ALateBoundAtlasIsAskedForOnceAndServesEveryWaitingRequest) {
  // The manager's state is static, so the test starts from an empty one.
  SpriteAtlasManager::Reset();
  std::vector<std::string> asked;
  SpriteAtlasManager::AtlasCallback answer;
  SpriteAtlasManager::atlasRequested().Add([&](const std::string& tag, SpriteAtlasManager::AtlasCallback cb) {
    asked.push_back(tag);
    // Keeps the callback instead of calling it, which stands for an atlas that arrives later and
    // leaves both requests waiting.
    answer = cb;
  });
  std::vector<std::string> got;
  SpriteAtlasManager::GetSprite("Items", "coin", [&](std::shared_ptr<Sprite> s) { got.push_back(s ? s->name() : "none"); });
  SpriteAtlasManager::GetSprite("Items", "gem", [&](std::shared_ptr<Sprite> s) { got.push_back(s ? s->name() : "none"); });
  EXPECT_EQ(asked, (std::vector<std::string>{"Items"}));
  EXPECT_TRUE(got.empty());
  EXPECT_TRUE(SpriteAtlasManager::IsPending("Items"));
  auto atlas = std::make_shared<SpriteAtlas>("Items");
  atlas->Add(Sprite::Create("coin", std::make_shared<Texture>(4, 4)));
  answer(atlas);
  // One answer serves both requests in the order they were made. The atlas has no gem, so that
  // request gets a null sprite.
  EXPECT_EQ(got, (std::vector<std::string>{"coin", "none"}));
  EXPECT_FALSE(SpriteAtlasManager::IsPending("Items"));
  // Loaded: answered at once, nothing asked.
  SpriteAtlasManager::GetSprite("Items", "coin", [&](std::shared_ptr<Sprite> s) { got.push_back(s->name()); });
  EXPECT_EQ(got.size(), 3u);
  EXPECT_EQ(asked.size(), 1u);
  // Nobody answers: the request waits.
  SpriteAtlasManager::RequestAtlas("Missing", [&](std::shared_ptr<SpriteAtlas>) { got.push_back("late"); });
  EXPECT_TRUE(SpriteAtlasManager::IsPending("Missing"));
  EXPECT_EQ(got.size(), 3u);
  // The listener and the request that still waits hold references to locals of this test, so they
  // must not remain in the static manager after it returns.
  SpriteAtlasManager::Reset();
}

}  // namespace
}  // namespace engine
