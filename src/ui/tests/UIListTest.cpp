/*
 * Tests a list that copies hidden template objects into a content rectangle and keeps its own
 * order equal to the order of the children. The fixture wires the list while its holder is
 * inactive, and the tests then create, insert, delete and refill items. Deleted items leave the
 * list at once but stay children until the end of the frame, so the child order is compared only
 * after a tick. Items are renamed with running numbers, which lets an expected order be written as
 * plain strings.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/testing/UIFactory.h"
#include "ui/toolkit/UIList.h"

namespace {

using Lanternfall::UI::UIList;

// A content rectangle holding a header and five templates (the chapter list's:
// open, locked, row break, later chapters, current), then the list's items.
class UIListTest : public ::testing::Test {
 public:
  UIListTest() {
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Canvas");
    content = engine::UIFactory::CreateRect("Content", canvas->transform(), {400, 800});
    engine::UIFactory::CreateRect("Header", content, {400, 40});
    for (const char* name : kStyles) {
      engine::RectTransform* style = engine::UIFactory::CreateRect(name, content, {120, 60});
      // An offset of its own lets a test see that a copy takes over its template's layout.
      style->SetAnchoredPosition({10, -20});
      styles.push_back(style->gameObject());
    }
    engine::GameObject* holder = engine::UIFactory::CreateRect("List", canvas->transform())->gameObject();
    // The holder is inactive until content and styles are set, so the list wakes with both in
    // place and can hide the templates and find where items begin.
    holder->SetActive(false);
    list = holder->AddComponent<UIList>();
    list->content = content;
    for (auto* style : styles) list->itemStyles.emplace_back(style);
    holder->SetActive(true);
  }

  // Names the item after its style and a running number: "Open#1".
  engine::GameObject* Named(engine::GameObject* item) {
    // The copy's name is cut at its first bracket; without one, find gives npos and the whole name
    // stays. The number follows the order of naming, not the place in the list.
    item->SetName(item->name().substr(0, item->name().find('(')) + "#" + std::to_string(++made));
    return item;
  }
  // The order as the list sees it, to be compared with ItemChildren, the order as the hierarchy
  // sees it.
  std::vector<std::string> Items() const {
    std::vector<std::string> names;
    for (int i = 0; i < list->Count(); ++i) names.push_back((*list)[i]->name());
    return names;
  }
  // The content's children after the header and the templates.
  std::vector<std::string> ItemChildren() const {
    std::vector<std::string> names;
    // Starts at 1 + 5 = 6, after the header and the five templates.
    for (int i = 1 + static_cast<int>(styles.size()); i < content->childCount(); ++i)
      names.push_back(content->GetChild(i)->gameObject()->name());
    return names;
  }
  void TemplatesIntact() {
    // Guards the GetChild calls below. ASSERT needs a void function, and a failure leaves this
    // helper but not the test that called it.
    ASSERT_GE(content->childCount(), 6);
    EXPECT_EQ(content->GetChild(0)->gameObject()->name(), "Header");
    for (size_t i = 0; i < styles.size(); ++i) {
      EXPECT_EQ(content->GetChild(static_cast<int>(i) + 1)->gameObject(), styles[i]);
      EXPECT_FALSE(styles[i]->activeSelf()) << kStyles[i];
    }
  }

  // The position here is the style index passed to Create: 0 gives Open, 4 gives Current.
  static constexpr const char* kStyles[] = {"Open", "Locked", "Break", "Later", "Current"};
  engine::Engine engine;
  engine::RectTransform* content = nullptr;
  std::vector<engine::GameObject*> styles;
  UIList* list = nullptr;
  // Last number given out by Named.
  int made = 0;
};

TEST_F(UIListTest, TheTemplatesHideAndItemsGoAfterThem) {
  // The header is child 0 and the templates are 1 to 5, so the first item becomes child 6.
  EXPECT_EQ(list->firstSiblingIndex, 6);
  TemplatesIntact();
  EXPECT_EQ(list->GetStyle(4), styles[4]);

  engine::GameObject* item = Named(list->Create(1));
  EXPECT_TRUE(item->activeSelf()) << "shown, though its template is hidden";
  EXPECT_EQ(item->transform()->parent(), content);
  auto* rect = dynamic_cast<engine::RectTransform*>(item->transform());
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->anchoredPosition(), (engine::Vector2{10, -20})) << "the template's local layout";
  EXPECT_EQ(list->IndexOf(item), 0);
  // A template is a child of the content but not an item, so it gets -1 just as null does.
  EXPECT_EQ(list->IndexOf(styles[1]), -1);
  EXPECT_EQ(list->IndexOf(nullptr), -1);
  TemplatesIntact();
}

TEST_F(UIListTest, CreatingAndDeletingKeepListAndChildOrderTogether) {
  // Mind the argument order: Create takes a style, or a count and then a style; CreateAt puts the
  // index in front of these. Create(2, 0) makes two Open items, CreateAt(1, 1) one Locked item at
  // index 1.
  const struct {
    const char* name;
    std::function<void(UIListTest&)> run;
    std::vector<std::string> items;
  } cases[] = {
      {"appended in order",
       [](UIListTest& t) {
         for (auto* item : t.list->Create(2, 0)) t.Named(item);
         t.Named(t.list->Create(4));
       },
       {"Open#1", "Open#2", "Current#3"}},
      {"inserted in the middle",
       [](UIListTest& t) {
         for (auto* item : t.list->Create(2, 0)) t.Named(item);
         // Item index 1 is child 7. It is named third, hence Locked#3 standing between the two
         // Open items.
         engine::GameObject* locked = t.Named(t.list->CreateAt(1, 1));
         EXPECT_EQ(locked->transform()->GetSiblingIndex(), 1 + t.list->firstSiblingIndex);
       },
       {"Open#1", "Locked#3", "Open#2"}},
      {"an index past the end appends",
       [](UIListTest& t) {
         t.Named(t.list->Create(0));
         // Index 9 with one item in the list is brought down to 1, the end, which makes the new
         // item child 7.
         engine::GameObject* later = t.Named(t.list->CreateAt(9, 3));
         EXPECT_EQ(t.list->IndexOf(later), 1);
         EXPECT_EQ(later->transform()->GetSiblingIndex(), 1 + 6);
       },
       {"Open#1", "Later#2"}},
      {"several at an index keep their order",
       [](UIListTest& t) {
         t.Named(t.list->Create(0));
         // Two Break items go in at 0 and 1 and push Open#1 to 2; inserting each at 0 would have
         // reversed them.
         for (auto* item : t.list->CreateAt(0, 2, 2)) t.Named(item);
       },
       {"Break#2", "Break#3", "Open#1"}},
      {"deleted by item and by index",
       [](UIListTest& t) {
         for (auto* item : t.list->Create(4, 0)) t.Named(item);
         // Indices close up after each deletion: without Open#2 the list is #1, #3, #4, so index 2
         // is Open#4.
         t.list->Delete((*t.list)[1]);
         t.list->DeleteAt(2);
       },
       {"Open#1", "Open#3"}},
      {"deleting what is not an item does nothing",
       [](UIListTest& t) {
         t.Named(t.list->Create(0));
         t.list->Delete(t.styles[0]);
         t.list->Delete(nullptr);
       },
       {"Open#1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The tick removes the items of the case before, which would otherwise still count as
    // children. The numbering restarts so each row can name its items from 1.
    list->Clear();
    engine.Tick();
    made = 0;
    c.run(*this);
    EXPECT_EQ(Items(), c.items);
    engine.Tick();  // deleted items go at the end of the frame
    EXPECT_EQ(ItemChildren(), c.items);
    TemplatesIntact();
  }
}

TEST_F(UIListTest, ARefillWithFewerItemsLeavesOnlyTheNewOnes) {
  // Handles turn false when their objects are destroyed, so the old items can be checked safely at
  // the end.
  std::vector<engine::Handle<engine::GameObject>> old;
  for (auto* item : list->Create(5, 0)) old.emplace_back(Named(item));
  engine.Tick();
  // No tick follows the clear, so the new items are created while the five old ones are still
  // children. The numbering goes on, which is why they become 6 and 7.
  list->Clear();
  EXPECT_EQ(list->Count(), 0);
  Named(list->Create(4));
  Named(list->Create(1));
  engine.Tick();
  EXPECT_EQ(Items(), (std::vector<std::string>{"Current#6", "Locked#7"}));
  EXPECT_EQ(ItemChildren(), Items());
  for (const auto& item : old) EXPECT_FALSE(item) << "destroyed";
  TemplatesIntact();
}

TEST_F(UIListTest, IndicesOutsideTheListsAreRefused) {
  Named(list->Create(0));
  // With five styles and one item, 5 and 1 are the first indices past the end. Inserting differs
  // from the others: past the end it appends, and only a negative index is refused.
  const struct {
    const char* name;
    std::function<void()> run;
  } cases[] = {
      {"style past the end", [&] { list->Create(5); }},
      {"negative style", [&] { list->CreateAt(0, -1); }},
      {"item past the end", [&] { (void)(*list)[1]; }},
      {"delete past the end", [&] { list->DeleteAt(1); }},
      {"negative insert", [&] { list->CreateAt(-1, 0); }},
      {"style of GetStyle", [&] { list->GetStyle(7); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(c.run(), std::out_of_range);
    EXPECT_EQ(Items(), (std::vector<std::string>{"Open#1"})) << "nothing changed";
  }
  // An item copied before its index was refused would still hang under the content after this
  // tick.
  engine.Tick();
  EXPECT_EQ(ItemChildren(), Items()) << "no stray copy left behind";
}

}  // namespace
