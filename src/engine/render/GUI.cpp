/*
 * Collects the draw commands of one GUI pass. RunPass points g_pass at its local list, calls each
 * listener, and sorts the result stably so that equal depths keep their call order. The colour and
 * depth are static state that DrawTexture copies into each command, so a later change affects only
 * later calls.
 */
#include "engine/render/GUI.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/device/Log.h"
#include "engine/render/GuiListener.h"

namespace engine {

Color GUI::color{1, 1, 1, 1};
int GUI::depth = 0;

namespace {
std::vector<GUI::Command>* g_pass = nullptr;
}  // namespace

void GUI::DrawTexture(float x, float y, float width, float height,
                      std::shared_ptr<Texture> texture) {
  if (!g_pass) return;
  if (!texture) texture = Texture::white();
  g_pass->push_back({x, y, width, height, std::move(texture), color, depth});
}

std::vector<GUI::Command> GUI::RunPass() {
  std::vector<Command> commands;
  g_pass = &commands;
  for (Component* c : Object::FindObjectsOfType<Component>()) {
    auto* listener = dynamic_cast<GuiListener*>(c);
    if (!listener || !c->isActiveAndEnabled()) continue;
    // Reset for each listener, so one listener's tint or depth doesn't leak into the next.
    color = {1, 1, 1, 1};
    depth = 0;
    // A listener that throws keeps the commands it had already recorded, and the remaining
    // listeners still run.
    try {
      listener->OnGUI();
    } catch (const std::exception& e) {
      Log::Exception(e.what(), c->name() + ".OnGUI");
    }
  }
  // The list is about to leave this function, so the pointer must not outlive the pass.
  g_pass = nullptr;
  color = {1, 1, 1, 1};
  depth = 0;
  // Back to front: higher depth first.
  std::stable_sort(commands.begin(), commands.end(),
                   [](const Command& a, const Command& b) { return a.depth > b.depth; });
  return commands;
}

}  // namespace engine
