/*
 * Checks the lookup of a view by its type over a series of scene loads. GetView must return null
 * with a logged message when the scene has no such view, keep returning the same one while its
 * scene lives, and find the new scene's view once the old one is destroyed.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/testing/ScreenHarness.h"
#include "ui/core/View.h"

namespace TitleTest {

// It sits in a named namespace because the logged message spells out the qualified name,
// TitleTest.TitleView.
class TitleView : public Lanternfall::UI::View<TitleView> {};

}  // namespace TitleTest

namespace {

using TitleTest::TitleView;

TEST(ViewLookupTest, GetViewKeepsTheViewAndFindsTheNextSceneOnceItsSceneIsGone) {
  engine::Engine engine;
  engine::ScreenHarness h(engine);
  engine::SceneManager::Register("ViewLookupTitle", [](engine::Scene&) {
    engine::GameObject::Create("Title")->AddComponent<TitleView>();
  });
  engine::SceneManager::Register("ViewLookupEmpty", [](engine::Scene&) {});

  EXPECT_EQ(TitleView::GetView(), nullptr);
  EXPECT_TRUE(h.LogContains("Failed to find TitleTest.TitleView, it should be instantiated in the scene"));

  engine::SceneManager::LoadScene("ViewLookupTitle");
  h.Step();
  // The handle shows later that this view was destroyed, which a raw pointer could not.
  engine::Handle<TitleView> first = TitleView::GetView();
  ASSERT_TRUE(first);
  EXPECT_EQ(TitleView::GetView(), first.Get());

  engine::SceneManager::LoadScene("ViewLookupTitle");
  h.Step();
  TitleView* second = TitleView::GetView();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(first) << "the first view went with its scene";
  EXPECT_EQ(second->gameObject()->scene(), engine::SceneManager::GetActiveScene());

  engine::SceneManager::LoadScene("ViewLookupEmpty");
  h.Step();
  // The first lookup already logged this message, so without clearing the check below would pass
  // on the old entry.
  h.ClearLog();
  EXPECT_EQ(TitleView::GetView(), nullptr);
  EXPECT_TRUE(h.LogContains("Failed to find TitleTest.TitleView"));
}

}  // namespace
