/*
 * Checks how SafeArea insets a rectangle by the table row that matches the device model and the
 * area's id. A test loads a model from a small JSON file, adds rows to the static table and lets
 * an area wake, which looks up the row and writes the rectangle's offsets, and with a row found
 * its anchors and pivot too. A row added after the wake takes effect through ForceUpdate, not
 * through a passing frame. Table and device model are static state, so the fixture clears both
 * when it is destroyed.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/Screen.h"
#include "engine/tests/TestSupport.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/testing/UIFactory.h"
#include "ui/toolkit/SafeArea.h"

namespace {

using Lanternfall::UI::SafeArea;

class SafeAreaTest : public ::testing::Test {
 public:
  ~SafeAreaTest() override {
    SafeArea::Clear();
    engine::DeviceInfo::Reset();
  }
  void Model(const std::string& model) {
    const auto path = dir.path() / "device.json";
    // The unnamed stream dies at the end of this statement, which flushes and closes the file
    // before Load reads it.
    std::ofstream(path) << "{\"model\": \"" << model << "\"}";
    ASSERT_TRUE(engine::DeviceInfo::Load(path));
  }
  // A safe area woken on a rectangle that starts with other offsets.
  SafeArea* Placed(int id) {
    engine::RectTransform* rect = engine::UIFactory::CreateRect("Area", canvas->transform(), {300, 200});
    // Offsets of 5 tell a result of zero apart from a rectangle that was never touched.
    rect->SetOffsetMin({5, 5});
    rect->SetOffsetMax({-5, -5});
    // On an active object AddComponent wakes the area at once, before its id is set; here the wake
    // waits for SetActive(true).
    rect->gameObject()->SetActive(false);
    auto* area = rect->gameObject()->AddComponent<SafeArea>();
    area->safeAreaId = id;
    rect->gameObject()->SetActive(true);
    return area;
  }

  const int screenWidth = engine::Screen::width(), screenHeight = engine::Screen::height();
  engine::test::TempDir dir;
  engine::Engine engine;
  // Members are built in the order they are declared, so the canvas must stay below the engine it
  // is created in.
  engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Canvas");
};

TEST_F(SafeAreaTest, RowsApplyToTheirModelAndIdOnly) {
  SafeArea::Add("iPhoneX", 0, {48, 48, 0, 0}, {2436, 1125});
  SafeArea::Add("iPhoneX", 1, {0, 0, 0, 20}, {2436, 1125});
  const struct {
    const char* model;
    int id;
    engine::Vector2 offsetMin, offsetMax;
  } cases[] = {
      {"iPhoneX", 0, {48, 0}, {-48, 0}},
      {"iPhoneX", 1, {0, 20}, {0, 0}},
      {"iPhoneX", 2, {0, 0}, {0, 0}},
      {"iphonex", 0, {0, 0}, {0, 0}},  // the model text must match exactly
      {"PC", 0, {0, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.id));
    Model(c.model);
    engine::RectTransform* rect = Placed(c.id)->rectTrans.Get();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->offsetMin(), c.offsetMin);
    EXPECT_EQ(rect->offsetMax(), c.offsetMax);
  }
}

TEST_F(SafeAreaTest, AFoundRowStretchesTheRectangleAndASecondAddReplacesTheFirst) {
  Model("iPhoneXR");
  SafeArea::Add("iPhoneXR", 0, {48, 48, 0, 0}, {1792, 828});
  // Four different insets show where each one goes: 10 (left) and 40 (bottom) form offsetMin,
  // while 20 (right) and 30 (top) are negated into offsetMax, which is measured from the upper
  // right corner.
  SafeArea::Add("iPhoneXR", 0, {10, 20, 30, 40}, {1792, 828});
  EXPECT_EQ(SafeArea::deviceSafeAreas().InternalDictionary().size(), 1u);
  engine::RectTransform* rect = Placed(0)->rectTrans.Get();
  EXPECT_EQ(rect->anchorMin(), (engine::Vector2{0, 0}));
  EXPECT_EQ(rect->anchorMax(), (engine::Vector2{1, 1}));
  EXPECT_EQ(rect->pivot(), (engine::Vector2{0.5f, 0.5f}));
  EXPECT_EQ(rect->offsetMin(), (engine::Vector2{10, 40}));
  EXPECT_EQ(rect->offsetMax(), (engine::Vector2{-20, -30}));
}

TEST_F(SafeAreaTest, TheTableIsReadWhenTheAreaWakesOrIsForcedOnly) {
  Model("iPhoneXS");
  engine::test::LogCapture log;
  engine::RectTransform* rect = engine::UIFactory::CreateRect("Area", canvas->transform(), {300, 200});
  rect->SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
  rect->SetPivot({0, 1});
  rect->SetOffsetMin({5, 5});
  rect->SetOffsetMax({-5, -5});
  auto* area = rect->gameObject()->AddComponent<SafeArea>();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Device Model   iPhoneXS"));
  // No row: zero offsets, pivot and anchors as they were.
  EXPECT_EQ(rect->offsetMin(), (engine::Vector2{0, 0}));
  EXPECT_EQ(rect->offsetMax(), (engine::Vector2{0, 0}));
  EXPECT_EQ(rect->anchorMin(), (engine::Vector2{0.25f, 0.25f}));
  EXPECT_EQ(rect->pivot(), (engine::Vector2{0, 1}));

  SafeArea::Add("iPhoneXS", 0, {48, 48, 0, 0}, {2436, 1125});
  engine.Tick();
  EXPECT_EQ(rect->offsetMin(), (engine::Vector2{0, 0}));  // a row added later waits for ForceUpdate
  area->ForceUpdate();
  EXPECT_EQ(rect->offsetMin(), (engine::Vector2{48, 0}));
  EXPECT_EQ(rect->offsetMax(), (engine::Vector2{-48, 0}));
  // Laid out on the screen-wide canvas, the area keeps 48 units clear of each side.
  engine::Screen::SetResolution(1200, 600);
  engine::Canvas::ForceUpdateCanvases();
  // With the anchors stretched to the corners, the width is the canvas width plus offsetMax.x
  // minus offsetMin.x: 1200 - 48 - 48 = 1104.
  EXPECT_FLOAT_EQ(rect->rect().width, 1200 - 96);
  EXPECT_FLOAT_EQ(rect->rect().height, 600);
  engine::Screen::SetResolution(screenWidth, screenHeight);
}

}  // namespace
