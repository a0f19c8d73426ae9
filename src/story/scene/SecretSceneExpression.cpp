/*
 * Passes the expression keys to the current background and goes on whether or not they were
 * applied. The scene name serves only the summary and the error check, not the lookup.
 */
#include "story/scene/SecretSceneExpression.h"

#include "engine/device/Log.h"
#include "stage/background/Background.h"

namespace Framework {

LNF_STORY_COMMAND(Framework::SecretSceneExpression, Framework::Command);

void SecretSceneExpression::OnEnter() {
  Background* background = Background::instance();
  // A missing background and a refused update give the same warning; a null list is passed as an
  // empty one.
  if (!background || !background->UpdateExpression(m_Expression.value_or(std::vector<std::string>{})))
    engine::Log::Warning("No expression controller found in current scene!");
  Continue();
}

std::string SecretSceneExpression::GetSummary() const {
  std::string out = m_SecretSceneName.value_or("");
  // Name "Lake" with keys "a" and "b" gives "Lake|a|b".
  for (const auto& e : m_Expression.value_or(std::vector<std::string>{})) out += "|" + e;
  return out;
}

std::string SecretSceneExpression::GetError() const {
  if (m_SecretSceneName.value_or("").empty()) return "There is no secretScene";
  if (m_Expression.value_or(std::vector<std::string>{}).empty()) return "There is no expression!";
  return "";
}

engine::Color SecretSceneExpression::GetButtonColor() const { return engine::Color32(170, 204, 169, 255).ToColor(); }

}  // namespace Framework
