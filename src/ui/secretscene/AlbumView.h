#pragma once
#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "story/game/AlbumSecretScene.h"

namespace Lanternfall {
class SecretSceneData;
}

namespace Lanternfall::UI {

// The album's full-screen playback of one secret scene's background.
class AlbumView : public engine::Component {
 public:
  // The built-in template a missing view is made from.
  static constexpr const char* kResourceName = "AlbumView";

  AlbumView() = default;
  AlbumView(const AlbumView&) = default;

  // The cached view, else one in the loaded scenes, else a copy of the
  // built-in template; none when there is no template either.
  static AlbumView* GetView();

  void Show(const SecretSceneData& secretSceneData);
  void Hide();

  void RemapReferences(const engine::CloneMap& map) override { map.Remap(scene); }

  engine::Handle<AlbumSecretScene> scene;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<AlbumView> m_ActiveAlbumView;
};

}  // namespace Lanternfall::UI
