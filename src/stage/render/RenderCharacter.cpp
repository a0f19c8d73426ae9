/*
 * Swaps a character between being drawn directly by the stage camera and being drawn into a
 * texture shown on a canvas. StartRenderRoutine sets up camera, texture and canvas, waits a frame,
 * then moves the character to the render camera's layer; EndRender switches camera and canvas off
 * and moves the characters back. In between, LateUpdate follows the character in x and SetAlpha
 * fades the image. m_moved lists what must be given back, and m_startCount outdates starts that
 * are still waiting.
 */
#include "stage/render/RenderCharacter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphics/RawImage.h"
#include "foundation/util/helpers/Extension.h"
#include "stage/render/AlignCharacter.h"
#include "stage/render/Approximately.h"
#include "stage/services/BuiltinTemplates.h"
#include "stage/services/StageLayers.h"

using Framework::Approximately;

RenderCharacter* RenderCharacter::GetRenderCharacter() {
  if (s_active) return s_active.Get();
  if (RenderCharacter* found = engine::Object::FindObjectOfType<RenderCharacter>(true)) {
    s_active = found;
    return found;
  }
  engine::GameObject* templ = Framework::BuiltinTemplates::Get(kTemplateName);
  if (!templ) return nullptr;
  engine::GameObject* copy = engine::Object::Instantiate(templ);
  if (!copy) return nullptr;
  copy->SetName(kTemplateName);
  s_active = copy->GetComponent<RenderCharacter>();
  return s_active.Get();
}

// The last instance to wake becomes the active one. Camera and canvas go off here, so nothing
// shows until a start enables both.
void RenderCharacter::Awake() {
  s_active = this;
  m_renderCamera = GetComponent<engine::Camera>();
  m_renderCameraTransform = transform();
  m_renderCanvas = gameObject()->GetComponentInChildren<engine::Canvas>(true);
  if (engine::Canvas* canvas = m_renderCanvas.Get()) {
    m_renderImage = canvas->gameObject()->GetComponentInChildren<engine::RawImage>(true);
    m_alignCharacter = canvas->gameObject()->GetComponentInChildren<AlignCharacter>(true);
    canvas->gameObject()->SetActive(false);
  }
  if (engine::Camera* camera = m_renderCamera.Get()) camera->SetEnabled(false);
}

void RenderCharacter::OnDestroy() {
  // Another instance may have become the active one since, and it must stay remembered.
  if (s_active.Get() == this) s_active.Reset();
  if (engine::RawImage* image = m_renderImage.Get()) image->SetTexture(nullptr);
  if (engine::Camera* camera = m_renderCamera.Get()) camera->set_targetTexture(nullptr);
  m_texture.reset();
}

// Takes x from the character and y and z from the stage camera: a character at x 0.6 and a camera
// at (0, 1, -2) give (0.6, 1, -2). The values are local and copied without conversion, so the
// character's parent must agree with the cameras' parent along x.
void RenderCharacter::PlaceCamera() {
  engine::Transform* cameraTransform = m_renderCameraTransform.Get();
  engine::Camera* target = m_targetCamera.Get();
  engine::Transform* renderTarget = m_renderTransform.Get();
  if (!cameraTransform || !target || !renderTarget) return;
  engine::Vector3 targetLocal = target->transform()->localPosition();
  cameraTransform->SetLocalPosition({renderTarget->localPosition().x, targetLocal.y, targetLocal.z});
}

// A target missing from the list is left alone: its start is still waiting, or EndRender has
// already given it back.
void RenderCharacter::GiveBack(engine::Transform* target) {
  auto it = std::find_if(m_moved.begin(), m_moved.end(), [target](const auto& h) { return h.Get() == target; });
  if (it == m_moved.end()) return;
  m_moved.erase(it);
  Framework::Utils::Extension::ExtSetLayerAll(target, Framework::StageLayers::Character());
}

engine::Routine RenderCharacter::StartRenderRoutine(engine::Camera* target, engine::Transform* renderTarget,
                                                    bool isInForeground, engine::Color backgroundColor) {
  engine::Handle<RenderCharacter> self(this);
  engine::Handle<engine::Transform> mine(renderTarget);
  // If A takes number 1 and B takes 2 within the same frame, A resumes, finds 2 and stops, while B
  // finds its own number and goes on.
  const unsigned start = ++m_startCount;
  // Taking over: the previous target goes back to the stage camera now.
  if (engine::Transform* previous = m_renderTransform.Get(); previous && previous != renderTarget) GiveBack(previous);
  m_targetCamera = target;
  m_renderTransform = renderTarget;
  engine::Camera* camera = m_renderCamera.Get();
  if (target && camera) {
    // Camera and image receive the texture together, so the image shows what the camera draws.
    if (engine::RenderTexture::EnsureSize(m_texture, *target) || camera->targetTexture() != m_texture) {
      camera->set_targetTexture(m_texture);
      if (engine::RawImage* image = m_renderImage.Get()) image->SetTexture(m_texture);
    }
    camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
    // Size and aspect must equal the stage camera's, or the character would change its scale on
    // screen when the image replaces it.
    camera->set_orthographicSize(target->orthographicSize());
    camera->set_farClipPlane(target->farClipPlane());
    camera->set_aspect(target->aspect());
    // Has to come before PlaceCamera: only under the same parent does the stage camera's local
    // position mean the same place for this camera.
    transform()->SetParent(target->transform()->parent(), false);
    PlaceCamera();
    camera->set_backgroundColor(backgroundColor);
  }
  if (engine::Canvas* canvas = m_renderCanvas.Get()) {
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(target);
  }
  if (camera) camera->SetEnabled(true);
  if (engine::Canvas* canvas = m_renderCanvas.Get()) canvas->gameObject()->SetActive(true);
  PlaceCamera();
  // The alignment reads the canvas's mode and the positions of both cameras, so it runs once these
  // are set.
  if (AlignCharacter* align = m_alignCharacter.Get()) align->Apply();
  if (isInForeground) {
    MoveToForeground();
  } else {
    MoveToBackground();
  }
  // Until the frame has passed the character keeps its layer and the stage camera goes on drawing
  // it. Character or component may be destroyed meanwhile, which is why both are held by handle
  // and tested afterwards.
  co_await engine::NextFrame{};
  if (!self || !mine) co_return;
  // A later start owns the image now; this target stays on the stage camera.
  if (m_startCount != start) co_return;
  Framework::Utils::Extension::ExtSetLayerAll(mine.Get(), Framework::StageLayers::RenderTexture());
  m_moved.push_back(mine);
}

void RenderCharacter::StartRender(engine::Camera* target, engine::Transform* renderTarget, bool isInForeground,
                                  engine::Color backgroundColor) {
  StartRoutine(StartRenderRoutine(target, renderTarget, isInForeground, backgroundColor));
}

// The texture and m_renderTransform are kept for the next start; LateUpdate rests because the
// camera is disabled.
void RenderCharacter::EndRender() {
  if (engine::Camera* camera = m_renderCamera.Get()) camera->SetEnabled(false);
  if (engine::Canvas* canvas = m_renderCanvas.Get()) canvas->gameObject()->SetActive(false);
  const int character = Framework::StageLayers::Character();
  for (auto& moved : m_moved) {
    if (engine::Transform* t = moved.Get()) Framework::Utils::Extension::ExtSetLayerAll(t, character);
  }
  m_moved.clear();
  // A start still waiting for its frame must not move its target after this.
  ++m_startCount;
}

void RenderCharacter::LateUpdate() {
  engine::Camera* camera = m_renderCamera.Get();
  engine::Transform* renderTarget = m_renderTransform.Get();
  engine::Transform* cameraTransform = m_renderCameraTransform.Get();
  if (!camera || !camera->enabled() || !renderTarget || !cameraTransform) return;
  // The tolerance grows with the position: at x = 2, differences up to 0.00002 count as equal.
  if (!Approximately(cameraTransform->localPosition().x, renderTarget->localPosition().x)) PlaceCamera();
}

void RenderCharacter::SetAlpha(float alpha) {
  if (engine::RawImage* image = m_renderImage.Get()) {
    engine::Color c = image->color();
    c.a = alpha;
    image->SetColor(c);
  }
}

float RenderCharacter::GetAlpha() const {
  engine::RawImage* image = m_renderImage.Get();
  return image ? image->color().a : 0.0f;
}

void RenderCharacter::MoveToForeground() {
  engine::Canvas* canvas = m_renderCanvas.Get();
  engine::Camera* camera = m_renderCamera.Get();
  if (canvas && camera) canvas->SetPlaneDistance(camera->nearClipPlane() + 0.01f);
}

// The far plane was copied from the stage camera at the start, so with 100 the image stands at
// 99.99, just short of being clipped.
void RenderCharacter::MoveToBackground() {
  engine::Canvas* canvas = m_renderCanvas.Get();
  engine::Camera* camera = m_renderCamera.Get();
  if (canvas && camera) canvas->SetPlaneDistance(camera->farClipPlane() - 0.01f);
}
