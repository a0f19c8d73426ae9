#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "foundation/records/SerializableDataBase.h"
#include "storytool/stage/CharacterPosition.h"

class CharacterAmbientReceiver;
class Creature2dController;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Framework {

class CharacterData;

// One story character on the stage: its model, slot, depth (speaker in front,
// the others behind), zoom preset, and the moves, fades, zooms, expressions,
// clothing, props and animations of it. Every fade goes through the shared
// render image, never through the model's own materials.
class Character : public engine::Component {
 public:
  using Callback = std::function<void()>;
  using Names = std::vector<std::string>;
  template <class T>
  using Nullable = Kestrix::BaseGame::Nullable<T>;

  Character();
  Character(const Character& other);

  const std::shared_ptr<const CharacterData>& data() const { return m_Data; }
  const std::shared_ptr<const CharacterData>& GetData() const { return m_Data; }
  const std::string& sourceDataName() const { return m_sourceDataName; }
  bool isPlayer() const { return m_isPlayer; }
  CharacterPosition position() const { return m_position; }
  bool isInForeground() const { return m_isInForeground; }
  bool isVisible() const { return m_isVisible; }
  Creature2dController* creature2DController() const { return m_creature2DController.Get(); }
  CharacterAmbientReceiver* characterAmbientReceiver() const { return m_characterAmbientReceiver.Get(); }
  engine::Transform* modelTransform() const { return m_ModelTransform.Get(); }

  void Load(std::shared_ptr<const CharacterData> data);
  // The one move of enters, leaves, repositioning and parking; isMove asks
  // for the camera entrance on an enter.
  void MoveTo(CharacterPosition position, engine::Vector3 worldPosition, float duration, Callback onComplete,
              bool isMove);
  void FadeTo(float alpha, float duration, Callback onComplete);
  void SetAlpha(float alpha);
  float GetAlpha() const;

  void MoveToForeground();
  void MoveToBackground();
  void MoveToInitialDistance();
  void SetMain();
  void SetMinor();

  void SetZoom(const std::string& zoom, float zoomTime, bool use_alpha, bool zoombg);
  void SetExpression(const std::string& expressionType, Callback onExpressionStarted);
  void SetAvatarAndAdornments(const std::string& avatar, const Names& adornments, Callback onAvatarStarted);
  void PlayAnimation(const std::string& animation);
  std::string GetExpression() const;
  Nullable<std::string> GetAvatar() const;
  Nullable<Names> GetAdornments() const;
  const std::string& GetZoom() const { return m_zoom; }

  void Show();
  void Hide();

  // By name, through the active character manager; a name it does not hold
  // is logged and changes nothing.
  static void SetExpression(const std::string& characterName, const std::string& expression);
  static void SetAvatarAndAdornments(const std::string& characterName, const std::string& avatar,
                                     const Names& adornments);
  static void SetZoom(const std::string& characterName, const std::string& zoom, float time, bool use_alpha,
                      bool zoombg);
  static void PlayAnimation(const std::string& characterName, const std::string& animation);

 protected:
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  static Character* Find(const std::string& characterName, const char* what);
  void ChangeDepth(float targetZ, bool foreground);
  engine::Routine FadeRoutine(float alpha, float duration, Callback onComplete);
  engine::Routine MoveRoutine(engine::Vector3 worldPosition, float duration, Callback onComplete);
  engine::Routine CameraEntrance(engine::Vector3 worldPosition, Callback onComplete);
  engine::Routine EntranceEnd(engine::Vector3 worldPosition, Callback onComplete);
  engine::Routine ZoomWithAlpha(std::string zoom, float zoomTime);
  // Starts the shared render of this character; the routine is empty without a render image.
  engine::Routine StartRender();

  std::shared_ptr<const CharacterData> m_Data;
  engine::Handle<engine::GameObject> m_BaseModel;
  engine::Handle<engine::Transform> m_ModelTransform;
  std::string m_sourceDataName;
  bool m_isPlayer = false;
  CharacterPosition m_position = CharacterPosition::None;
  bool m_isInForeground = false;
  engine::Handle<Creature2dController> m_creature2DController;
  engine::Handle<CharacterAmbientReceiver> m_characterAmbientReceiver;
  bool m_isVisible = false;
  std::string m_zoom;
};

}  // namespace Framework
