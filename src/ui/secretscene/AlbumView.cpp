/*
 * Finds or makes the album view and switches its object on and off around the playback. Awake is
 * what caches a view and hides it, so GetView only has to wake a fresh copy for both to happen.
 * Show then activates the object and hands the background's asset name to the scene player.
 */
#include "ui/secretscene/AlbumView.h"

#include "assetcache/data/SecretSceneData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "stage/services/BuiltinTemplates.h"

namespace Lanternfall::UI {

AlbumView* AlbumView::GetView() {
  if (AlbumView* view = m_ActiveAlbumView.Get()) return view;
  if (AlbumView* found = engine::Object::FindObjectOfType<AlbumView>()) return found;
  engine::GameObject* original = Framework::BuiltinTemplates::Get(kResourceName);
  if (!original) return nullptr;
  engine::GameObject* copy = engine::Object::Instantiate(original);
  copy->SetName(kResourceName);
  // Looked up while the copy may still be inactive, hence the true.
  AlbumView* view = copy->GetComponentInChildren<AlbumView>(true);
  // The copy wakes now: it caches itself and hides, as one placed in a scene does.
  copy->SetActive(true);
  return view ? view : m_ActiveAlbumView.Get();
}

void AlbumView::Awake() {
  m_ActiveAlbumView = this;
  gameObject()->SetActive(false);
}

void AlbumView::OnDestroy() {
  // Another view may have taken the cache since, and its entry must stay.
  if (m_ActiveAlbumView.Get() == this) m_ActiveAlbumView.Reset();
}

void AlbumView::Show(const SecretSceneData& secretSceneData) {
  gameObject()->SetActive(true);
  if (AlbumSecretScene* player = scene.Get()) player->Show(secretSceneData.backgroundData.assetName.value_or(""));
}

void AlbumView::Hide() { gameObject()->SetActive(false); }

}  // namespace Lanternfall::UI
