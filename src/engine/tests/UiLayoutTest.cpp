/*
 * Checks the arithmetic of anchored rectangles, the canvas size that follows the screen, the
 * per-frame walk over layout controllers, and the flow layout. Most tests build a small tree, tick
 * the engine or read a rectangle directly, and compare with numbers worked out by hand. A
 * rectangle is given relative to its own pivot, while its local position is measured from the
 * parent's pivot. The screen resolution is shared static state, so tests that change it put back
 * 1136 by 640 at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/core/ILayoutController.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/RectTransformCast.h"
#include "engine/ui/core/UIBehaviour.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/FlowLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/testing/UIFactory.h"

namespace engine {
namespace {

// Creates an object with a rectangle and no canvas, so the tests on rectangles need no screen
// size. Without a parent it stays at the root.
RectTransform* NewRect(const std::string& name, Transform* parent = nullptr) {
  GameObject* o = GameObject::Create(name);
  auto* rt = o->AddComponent<RectTransform>();
  // Passing false keeps the local values and does not preserve the world position.
  if (parent) rt->SetParent(parent, false);
  return rt;
}

// expectedRect starts at minus pivot times size, so a 50 by 20 rectangle with a centred pivot
// gives (-25, -10, 50, 20). expectedLocal is where the pivot lands: in a 200 by 100 parent the
// lower left anchor is at (-100, -50), and an anchored position of (10, 10) gives (-90, -40).
struct RectCase {
  const char* name;
  Vector2 parentSize;
  Vector2 anchorMin, anchorMax, pivot;
  // Either an anchored position and size delta, or corner offsets.
  bool byOffsets;
  Vector2 a, b;
  Rect expectedRect;
  Vector2 expectedLocal;
};

class RectLayoutTest : public ::testing::TestWithParam<RectCase> {
 protected:
  Engine engine;
};

// The parent keeps its default pivot, which the expected values take to be its centre. The child
// gets its anchors and pivot first and then either offsets or position and size, as the case says.
TEST_P(RectLayoutTest, PlacesTheRectangleInItsParent) {
  const RectCase& c = GetParam();
  RectTransform* parent = NewRect("Parent");
  parent->SetSizeDelta(c.parentSize);
  RectTransform* child = NewRect("Child", parent);
  child->SetAnchors(c.anchorMin, c.anchorMax);
  child->SetPivot(c.pivot);
  if (c.byOffsets) {
    child->SetOffsetMin(c.a);
    child->SetOffsetMax(c.b);
  } else {
    child->SetAnchoredPosition(c.a);
    child->SetSizeDelta(c.b);
  }
  Rect r = child->rect();
  EXPECT_FLOAT_EQ(r.x, c.expectedRect.x);
  EXPECT_FLOAT_EQ(r.y, c.expectedRect.y);
  EXPECT_FLOAT_EQ(r.width, c.expectedRect.width);
  EXPECT_FLOAT_EQ(r.height, c.expectedRect.height);
  EXPECT_FLOAT_EQ(child->localPosition().x, c.expectedLocal.x);
  EXPECT_FLOAT_EQ(child->localPosition().y, c.expectedLocal.y);
  for (float v : {r.x, r.y, r.width, r.height, child->localPosition().x, child->localPosition().y})
    EXPECT_TRUE(std::isfinite(v));
  // The offsets must read back as they were set, even where the rectangle itself was cut to zero:
  // under the parent of size zero they stay 10 and -10.
  if (c.byOffsets) {
    EXPECT_FLOAT_EQ(child->offsetMin().x, c.a.x);
    EXPECT_FLOAT_EQ(child->offsetMin().y, c.a.y);
    EXPECT_FLOAT_EQ(child->offsetMax().x, c.b.x);
    EXPECT_FLOAT_EQ(child->offsetMax().y, c.b.y);
  }
}

// With stretched anchors the size is the parent's size plus the size delta. In
// StretchedWithOffsets the width is 200 - 10 - 20 = 170 and the edges lie at -90 and 80, so the
// pivot lands at -5. The parents without size check that a negative result, 0 - 10 - 10 = -20,
// becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayoutTest,
    ::testing::Values(
        RectCase{"CentredFixedSize", {200, 100}, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, false, {0, 0}, {50, 20}, {-25, -10, 50, 20}, {0, 0}},
        RectCase{"CentredMoved", {200, 100}, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, false, {30, -10}, {50, 20}, {-25, -10, 50, 20}, {30, -10}},
        RectCase{"Stretched", {200, 100}, {0, 0}, {1, 1}, {.5f, .5f}, false, {0, 0}, {0, 0}, {-100, -50, 200, 100}, {0, 0}},
        RectCase{"StretchedWithOffsets", {200, 100}, {0, 0}, {1, 1}, {.5f, .5f}, true, {10, 5}, {-20, -15}, {-85, -40, 170, 80}, {-5, -5}},
        RectCase{"LowerLeftPivot", {200, 100}, {0, 0}, {0, 0}, {0, 0}, false, {10, 10}, {30, 30}, {0, 0, 30, 30}, {-90, -40}},
        RectCase{"UpperRightCorner", {200, 100}, {1, 1}, {1, 1}, {1, 1}, false, {-5, -5}, {30, 30}, {-30, -30, 30, 30}, {95, 45}},
        RectCase{"TopStrip", {200, 100}, {0, 1}, {1, 1}, {.5f, 1}, false, {0, 0}, {-40, 20}, {-80, -20, 160, 20}, {0, 50}},
        // A notch of 48 units at the sides and 20 at the bottom, as the safe area sets it.
        RectCase{"SafeAreaInset", {200, 100}, {0, 0}, {1, 1}, {.5f, .5f}, true, {48, 20}, {-48, 0}, {-52, -40, 104, 80}, {0, 10}},
        RectCase{"ZeroSizeParentStretched", {0, 0}, {0, 0}, {1, 1}, {.5f, .5f}, true, {10, 10}, {-10, -10}, {0, 0, 0, 0}, {0, 0}},
        RectCase{"ZeroSizeParentFixed", {0, 0}, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, false, {0, 0}, {50, 20}, {-25, -10, 50, 20}, {0, 0}},
        RectCase{"ZeroWidthParent", {0, 100}, {0, 0}, {1, 1}, {.5f, .5f}, false, {0, 0}, {0, 0}, {0, -50, 0, 100}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The anchored position is the value that is kept, and the local position follows from it and the
// anchor. A write to the local position must therefore be turned back into an anchored one.
TEST(RectTransformTest, ALocalPositionWrittenThroughTheTransformMovesTheAnchoredPosition) {
  Engine engine;
  RectTransform* parent = NewRect("Parent");
  parent->SetSizeDelta({200, 100});
  RectTransform* child = NewRect("Child", parent);
  child->SetAnchors({0, 0}, {0, 0});
  child->SetAnchoredPosition({10, 10});
  EXPECT_FLOAT_EQ(child->localPosition().x, -90);
  // Going through the base type checks that code which knows only Transform also updates the
  // anchored position.
  Transform* plain = child;
  plain->SetLocalPosition({-50, -30, 0});
  // The anchor is at (-100, -50), so a local position of (-50, -30) lies (50, 20) away from it.
  EXPECT_FLOAT_EQ(child->anchoredPosition().x, 50);
  EXPECT_FLOAT_EQ(child->anchoredPosition().y, 20);
  // The parent grows; the anchored position stays, the local position follows.
  parent->SetSizeDelta({400, 100});
  child->Place();
  // The wider parent moves the anchor to -200, and -200 + 50 = -150.
  EXPECT_FLOAT_EQ(child->localPosition().x, -150);
  EXPECT_FLOAT_EQ(child->anchoredPosition().x, 50);
}

// Sizes are kept between changes; each step changes something above or at the
// leaf (or copies it) and the rectangle looked at must be the fresh answer.
TEST(RectTransformTest, AKeptSizeFollowsEveryChangeThatShapesIt) {
  Engine engine;
  RectTransform* root = NewRect("Root");
  root->SetSizeDelta({200, 100});
  RectTransform* mid = NewRect("Mid", root);
  mid->SetAnchors({0, 0}, {1, 1});
  // Mid is 20 narrower and 10 lower than Root, so 180 by 90, and Leaf fills Mid exactly.
  mid->SetSizeDelta({-20, -10});
  RectTransform* leaf = NewRect("Leaf", mid);
  leaf->SetAnchors({0, 0}, {1, 1});
  leaf->SetSizeDelta({0, 0});
  RectTransform* other = NewRect("Other");
  other->SetSizeDelta({40, 30});
  GameObject* plain = GameObject::Create("Plain");

  // One change and the rectangle expected after it. The change returns the rectangle to read
  // because the copy steps look at a new object and not at the leaf.
  struct Step {
    const char* name;
    std::function<RectTransform*()> change;  // answers the rectangle to look at
    Rect expected;
  };
  // The steps build on each other, so their order matters and a new one has to start from the
  // state left by the one before. For example, MiddleWidthSet turns a width of 150 into 60 through
  // a size delta of -90, and LeafDisabledThenResized writes the same -90 again. A stretched
  // rectangle without a rectangle above it has size zero, which the steps with no parent or a
  // plain one expect.
  const std::vector<Step> steps = {
      {"AsBuilt", [&] { return leaf; }, {-90, -45, 180, 90}},
      {"RootResized", [&] { root->SetSizeDelta({300, 100}); return leaf; }, {-140, -45, 280, 90}},
      {"SameSizeAgain", [&] { root->SetSizeDelta({300, 100}); return leaf; }, {-140, -45, 280, 90}},
      {"MiddleAnchorsMoved", [&] { mid->SetAnchors({0, 0}, {0.5f, 1}); return leaf; }, {-65, -45, 130, 90}},
      // Offset max (-10,-5) to (0,0): the size delta becomes (-10,-5).
      {"MiddleUpperCornerMoved", [&] { mid->SetOffsetMax({0, 0}); return leaf; }, {-70, -47.5f, 140, 95}},
      // Offset min (10,5) to (0,0): the size delta becomes (0,0).
      {"MiddleLowerCornerMoved", [&] { mid->SetOffsetMin({0, 0}); return leaf; }, {-75, -50, 150, 100}},
      {"MiddleWidthSet",
       [&] { mid->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 60); return leaf; },
       {-30, -50, 60, 100}},
      {"LeafPivotMoved", [&] { leaf->SetPivot({0, 0}); return leaf; }, {0, 0, 60, 100}},
      {"ResizedWhileDisabled",
       [&] {
         mid->gameObject()->SetActive(false);
         root->SetSizeDelta({300, 50});
         return leaf;
       },
       {0, 0, 60, 50}},
      {"EnabledAgain", [&] { mid->gameObject()->SetActive(true); return leaf; }, {0, 0, 60, 50}},
      {"LeafDisabledThenResized",
       [&] {
         leaf->gameObject()->SetActive(false);
         mid->SetSizeDelta({-90, 10});
         leaf->gameObject()->SetActive(true);
         return leaf;
       },
       {0, 0, 60, 60}},
      {"MovedUnderAnotherRectangle", [&] { leaf->SetParent(other, false); return leaf; }, {0, 0, 40, 30}},
      {"CopiedWithoutParent",
       [&] { return AsRectTransform(Object::Instantiate(leaf->gameObject())->transform()); },
       {0, 0, 0, 0}},
      {"CopiedUnderTheMiddle",
       [&] { return AsRectTransform(Object::Instantiate(leaf->gameObject(), mid)->transform()); },
       {0, 0, 60, 60}},
      {"MovedUnderAPlainTransform", [&] { leaf->SetParent(plain->transform(), false); return leaf; }, {0, 0, 0, 0}},
      // The plain transform is replaced by a rectangle of the default 100 by 100.
      {"PlainParentBecomesARectangle", [&] { plain->AddComponent<RectTransform>(); return leaf; }, {0, 0, 100, 100}},
      {"ParentLeft", [&] { leaf->SetParent(nullptr, false); return leaf; }, {0, 0, 0, 0}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    RectTransform* looked = step.change();
    ASSERT_NE(looked, nullptr);
    // The second read may be answered from the kept size, and it has to equal the first.
    for (int read = 0; read < 2; ++read) {
      Rect r = looked->rect();
      EXPECT_FLOAT_EQ(r.x, step.expected.x);
      EXPECT_FLOAT_EQ(r.y, step.expected.y);
      EXPECT_FLOAT_EQ(r.width, step.expected.width);
      EXPECT_FLOAT_EQ(r.height, step.expected.height);
    }
  }
}

// Counts how often its object is told of a size change. Tests compare the count before and after a
// frame.
class SizeProbe : public UIBehaviour {
 public:
  int changes = 0;

 protected:
  void OnRectTransformDimensionsChange() override { ++changes; }
};

TEST(CanvasLayoutTest, TheCanvasFollowsTheScreenAndTellsSizeChanges) {
  Engine engine;
  Screen::SetResolution(1000, 500);
  Canvas* canvas = UIFactory::CreateCanvas("Canvas");
  // With a scale of 2 the 1000 by 500 screen becomes a canvas of 500 by 250 units. The panel's
  // margins of 10 on each side then leave 480 by 230.
  canvas->SetScaleFactor(2.0f);
  RectTransform* panel = UIFactory::CreateStretched("Panel", canvas->transform());
  panel->SetOffsetMin({10, 10});
  panel->SetOffsetMax({-10, -10});
  auto* probe = panel->gameObject()->AddComponent<SizeProbe>();
  RectTransform* fixed = UIFactory::CreateRect("Fixed", canvas->transform(), {50, 50});
  auto* fixedProbe = fixed->gameObject()->AddComponent<SizeProbe>();
  engine.Tick();
  EXPECT_FLOAT_EQ(canvas->size().x, 500);
  EXPECT_FLOAT_EQ(panel->rect().width, 480);
  EXPECT_FLOAT_EQ(panel->rect().height, 230);
  // Building the tree may already have counted changes, so only the difference from here on is
  // checked.
  int before = probe->changes;
  Screen::SetResolution(500, 1000);  // the device turned
  engine.Tick();
  EXPECT_FLOAT_EQ(panel->rect().width, 230);
  EXPECT_FLOAT_EQ(panel->rect().height, 480);
  // Width and height both changed, yet the panel is told once.
  EXPECT_EQ(probe->changes, before + 1);
  EXPECT_EQ(fixedProbe->changes, 0) << "a fixed size does not change with the screen";
  engine.Tick();
  EXPECT_EQ(probe->changes, before + 1) << "told once per change";
  // The canvas maps its units to screen pixels through the scale factor.
  Vector2 centre = canvas->LocalToScreen(fixed, {0, 0});
  EXPECT_FLOAT_EQ(centre.x, 250);
  EXPECT_FLOAT_EQ(centre.y, 500);
  // Half of the 50 unit square is 25 units, or 50 pixels at scale 2, added to the screen's centre
  // at (250, 500).
  Vector2 corner = canvas->LocalToScreen(fixed, {25, 25});
  EXPECT_FLOAT_EQ(corner.x, 300);
  EXPECT_FLOAT_EQ(corner.y, 550);
  Screen::SetResolution(1136, 640);
}

// Controllers of two types, the interface at another place in each, beside a
// component of neither kind: each object's own SetLayout runs, every frame,
// for every object of the type.
struct PaddedBase {
  // The data pushes ILayoutController further back inside LateController. A pointer to the
  // interface then differs from a pointer to the object, so it must be converted for each type and
  // not merely reinterpreted.
  double padding[3] = {1, 2, 3};
  virtual ~PaddedBase() = default;
};

// Each call stores its own this, so a call made through a wrongly adjusted pointer would show up
// as an unknown address. The list is shared by all instances to reveal the order between objects,
// and a test must clear it first.
class LateController : public UIBehaviour, public PaddedBase, public ILayoutController {
 public:
  void SetLayout() override { calls.push_back(this); }
  static inline std::vector<const LateController*> calls;
};

// Here the interface is the first base, the opposite of LateController. Code that assumed one
// fixed place for it would fail on one of the two types.
class EarlyController : public ILayoutController, public UIBehaviour {
 public:
  void SetLayout() override { ++count; }
  int count = 0;
};

TEST(CanvasLayoutTest, EveryLayoutControllerIsCalledOnItselfEachFrame) {
  Engine engine;
  Screen::SetResolution(1000, 500);
  Canvas* canvas = UIFactory::CreateCanvas("Canvas");
  RectTransform* first = UIFactory::CreateRect("First", canvas->transform(), {50, 50});
  RectTransform* second = UIFactory::CreateRect("Second", first, {20, 20});
  auto* a = first->gameObject()->AddComponent<LateController>();
  // The probe is a UIBehaviour without the interface, so the walk has to pass over it.
  first->gameObject()->AddComponent<SizeProbe>();
  auto* b = second->gameObject()->AddComponent<LateController>();
  auto* early = second->gameObject()->AddComponent<EarlyController>();
  LateController::calls.clear();
  engine.Tick();
  engine.Tick();
  EXPECT_EQ(LateController::calls, (std::vector<const LateController*>{a, b, a, b})) << "parent first, then child";
  EXPECT_EQ(early->count, 2);
  b->SetEnabled(false);
  engine.Tick();
  // Two full frames gave four calls, and this frame adds only the one for the first object.
  EXPECT_EQ(LateController::calls.size(), 5u) << "a disabled controller is not called";
  EXPECT_EQ(LateController::calls.back(), a);
  Screen::SetResolution(1136, 640);
}

// Logs its object's name when laid out and runs a change once from there.
class LayoutRecorder : public UIBehaviour, public ILayoutController {
 public:
  void SetLayout() override {
    Log().push_back(gameObject()->name());
    // The exchange empties once before running it. The change may start the walk again from
    // inside, and the nested call of SetLayout must then find nothing to run.
    if (auto run = std::exchange(once, nullptr)) run();
  }
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  std::function<void()> once;
};

// The walk takes each object's children as they stand after its own layout:
// a child added there is placed in the same frame, a child moved away by a
// sibling's layout is still placed where it was (and again under its new
// parent), and a layout that places every canvas again from inside the walk
// leaves the outer walk where it was.
TEST(CanvasLayoutTest, TheWalkTakesTheChildrenAsTheyStandAfterEachLayout) {
  Engine engine;
  Screen::SetResolution(1000, 500);
  Canvas* canvas = UIFactory::CreateCanvas("Canvas");
  RectTransform* p = UIFactory::CreateRect("P", canvas->transform(), {100, 100});
  RectTransform* x = UIFactory::CreateRect("X", p, {10, 10});
  RectTransform* y = UIFactory::CreateRect("Y", p, {10, 10});
  for (RectTransform* r : {p, x, y}) r->gameObject()->AddComponent<LayoutRecorder>();
  // The three changes hang on P, X and Y and fire during the first tick only: P adds a child, X
  // takes Y as its own child, and Y starts a nested walk.
  p->gameObject()->GetComponent<LayoutRecorder>()->once = [p] {
    UIFactory::CreateRect("Z", p, {10, 10})->gameObject()->AddComponent<LayoutRecorder>();
  };
  x->gameObject()->GetComponent<LayoutRecorder>()->once = [x, y] { y->SetParent(x, false); };
  y->gameObject()->GetComponent<LayoutRecorder>()->once = [] { Canvas::ForceUpdateCanvases(); };
  LayoutRecorder::Log().clear();
  engine.Tick();
  // P adds Z, X takes Y, and the walk goes down to Y under X. Y starts the nested walk, which logs
  // P, X, Y, Z. The outer walk then goes on with the children it took from P before the move,
  // which are still Y and Z.
  EXPECT_EQ(LayoutRecorder::Log(), (std::vector<std::string>{"P", "X", "Y", "P", "X", "Y", "Z", "Y", "Z"}));
  LayoutRecorder::Log().clear();
  engine.Tick();
  // With the changes spent, Y is laid out once, under its new parent.
  EXPECT_EQ(LayoutRecorder::Log(), (std::vector<std::string>{"P", "X", "Y", "Z"}));
  Screen::SetResolution(1136, 640);
}

// A screen size and scale factor for which the canvas has no usable area.
struct EmptyCanvasCase {
  const char* name;
  int width, height;
  float scale;
};

class EmptyCanvasTest : public ::testing::TestWithParam<EmptyCanvasCase> {};

// A scale of zero would mean a division by zero when the canvas size is worked out, and the
// panel's margins would make an empty canvas negative. The test asks for an empty rectangle and
// finite positions instead.
TEST_P(EmptyCanvasTest, AMinimisedWindowGivesEmptyRectanglesAndNoHits) {
  const auto& c = GetParam();
  Engine engine;
  Screen::SetResolution(c.width, c.height);
  Canvas* canvas = UIFactory::CreateCanvas("Canvas");
  canvas->SetScaleFactor(c.scale);
  RectTransform* panel = UIFactory::CreateStretched("Panel", canvas->transform());
  panel->SetOffsetMin({10, 10});
  panel->SetOffsetMax({-10, -10});
  // The image gives the panel something to draw, so empty batches mean that the size kept it out.
  panel->gameObject()->AddComponent<Image>();
  engine.Tick();
  EXPECT_TRUE(panel->rect().empty());
  EXPECT_TRUE(std::isfinite(panel->localPosition().x));
  EXPECT_TRUE(std::isfinite(panel->localPosition().y));
  Vector2 local;
  // The conversion reports failure through its result, so callers must check it before they use
  // local.
  EXPECT_FALSE(canvas->ScreenToLocal(panel, {0, 0}, local));
  for (const CanvasDrawList& list : Canvas::CollectDrawList()) EXPECT_TRUE(list.batches.empty());
  Screen::SetResolution(1136, 640);
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptyCanvasTest,
                         ::testing::Values(EmptyCanvasCase{"Minimised", 0, 0, 1.0f},
                                           EmptyCanvasCase{"ZeroHeight", 800, 0, 1.0f},
                                           EmptyCanvasCase{"ZeroScale", 800, 600, 0.0f},
                                           EmptyCanvasCase{"NegativeScale", 800, 600, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows of a flow layout as letters: "AB|C" is A and B in the first row, C in the second.
std::string Rows(RectTransform* group, const std::vector<std::string>& names) {
  std::string out;
  // Only a starting value: the first name never gets a bar before it, because out is still empty.
  float lastY = 1e9f;
  for (const std::string& n : names) {
    RectTransform* rt = nullptr;
    for (Transform* t : group->children())
      if (t->gameObject()->name() == n) rt = dynamic_cast<RectTransform*>(t);
    // A name with no rectangle among the children is left out of the text.
    if (!rt) continue;
    float y = rt->anchoredPosition().y;
    // Cells of one row get the same y, so an exact comparison is enough to find a new row. The
    // names must come in layout order, or a row would be split in the text.
    if (!out.empty() && y != lastY) out += "|";
    out += n;
    lastY = y;
  }
  return out;
}

// The width of the list decides where rows wrap, and rows is the expected grouping in the notation
// that Rows produces.
struct FlowCase {
  const char* name;
  float width;
  std::string children;  // letters are 30x20 cells, '/' a line break
  std::string rows;
};

class FlowLayoutTest : public ::testing::TestWithParam<FlowCase> {};

// Turns the letters into children of a flow layout, runs one frame, and checks the grouping, the
// row count and the content height against the expected text.
TEST_P(FlowLayoutTest, RowsBreakAtTheEdgeAndAtLineBreaks) {
  const FlowCase& c = GetParam();
  Engine engine;
  Canvas* canvas = UIFactory::CreateCanvas("Canvas");
  RectTransform* list = UIFactory::CreateRect("List", canvas->transform(), {c.width, 200});
  auto* flow = list->gameObject()->AddComponent<FlowLayoutGroup>();
  flow->SetSpacing({4, 6});
  std::vector<std::string> cells;
  int breaks = 0;
  for (char ch : c.children) {
    if (ch == '/') {
      // Breaks get names of their own and are not added to cells, so they never appear in the text
      // of the rows.
      RectTransform* b = UIFactory::CreateRect("Break" + std::to_string(breaks++), list, {10, 10});
      b->gameObject()->AddComponent<LayoutElement>()->SetLineBreak(true);
      continue;
    }
    // The rectangle starts with no size, so the 30 by 20 used by the layout can only come from the
    // preferred size below.
    RectTransform* cell = UIFactory::CreateRect(std::string(1, ch), list, {0, 0});
    auto* e = cell->gameObject()->AddComponent<LayoutElement>();
    e->SetPreferredWidth(30);
    e->SetPreferredHeight(20);
    cells.push_back(std::string(1, ch));
  }
  engine.Tick();
  EXPECT_EQ(Rows(list, cells), c.rows);
  // There is one bar between two rows, so the rows are the bars plus one: "ABC|DEF|G" has two bars
  // and three rows.
  int rows = 1 + static_cast<int>(std::count(c.rows.begin(), c.rows.end(), '|'));
  EXPECT_EQ(flow->rowCount(), rows);
  // The spacing counts only between rows: three rows need 3 * 20 + 2 * 6 = 72.
  EXPECT_FLOAT_EQ(flow->contentHeight(), rows * 20 + (rows - 1) * 6);
}

// The widths 97 and 98 lie on either side of what three cells need. A break ends a row only if
// that row holds something, so a leading or doubled break adds none, and a list narrower than one
// cell still places one per row.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlowLayoutTest,
    ::testing::Values(FlowCase{"OneRow", 200, "ABC", "ABC"},
                      // 3 cells need 30 + 4 + 30 + 4 + 30 = 98 units.
                      FlowCase{"WrapsAtTheEdge", 97, "ABCD", "AB|CD"},
                      FlowCase{"ExactFit", 98, "ABCD", "ABC|D"},
                      // The chapter list: three per row, breaks before the 4th and 7th.
                      FlowCase{"ChapterRows", 500, "ABC/DEF/G", "ABC|DEF|G"},
                      FlowCase{"BreakEndsAFullRowOnce", 98, "ABC/DEF", "ABC|DEF"},
                      FlowCase{"TwoBreaksMakeNoEmptyRow", 500, "AB//CD", "AB|CD"},
                      FlowCase{"LeadingBreakDoesNothing", 500, "/AB", "AB"},
                      FlowCase{"TooNarrowForOne", 10, "AB", "A|B"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlowLayoutGroupTest, PlacesCellsFromTheTopLeftWithPaddingAndSpacing) {
  Engine engine;
  Canvas* canvas = UIFactory::CreateCanvas("Canvas");
  RectTransform* list = UIFactory::CreateRect("List", canvas->transform(), {100, 200});
  auto* flow = list->gameObject()->AddComponent<FlowLayoutGroup>();
  // The expected values show the order: 5 on the left and right, then 7 at the top and 3 at the
  // bottom.
  flow->SetPadding({5, 5, 7, 3});
  flow->SetSpacing({4, 6});
  // The list starts 200 high, and this setting makes the layout replace that height with what the
  // content needs.
  flow->SetFitHeight(true);
  std::vector<RectTransform*> cells;
  for (const char* n : {"A", "B", "C"}) {
    RectTransform* cell = UIFactory::CreateRect(n, list, {40, 20});
    cells.push_back(cell);
  }
  // The third cell would not fit beside the other two, which already need 5 + 40 + 4 + 40 + 5 = 94
  // of the 100 units. If it were counted, there would be a second row.
  cells[2]->gameObject()->SetActive(false);
  engine.Tick();
  EXPECT_FLOAT_EQ(cells[0]->anchoredPosition().x, 5);
  // Positions count from the upper left corner with y pointing up, so the padding of 7 at the top
  // gives -7.
  EXPECT_FLOAT_EQ(cells[0]->anchoredPosition().y, -7);
  // The left padding, the first cell and the spacing add up to 5 + 40 + 4 = 49.
  EXPECT_FLOAT_EQ(cells[1]->anchoredPosition().x, 49);
  EXPECT_EQ(flow->rowCount(), 1) << "inactive children take no place";
  // One row of 20 with the padding above and below: 7 + 20 + 3 = 30.
  EXPECT_FLOAT_EQ(list->rect().height, 30);
}

}  // namespace
}  // namespace engine
