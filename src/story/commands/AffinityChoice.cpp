/*
 * Writes the summary line of an option with its target and its affinity score.
 */
#include "story/commands/AffinityChoice.h"

#include "engine/text/Format.h"
#include "story/graph/Node.h"

namespace Framework {

LNF_STORY_COMMAND(Framework::AffinityChoice, Framework::Choice);

std::string AffinityChoice::OptionSummary(size_t index) const {
  // The index must be below the number of targets; texts and scores may be shorter lists and then
  // give an empty text and 0.
  Node* target = m_TargetNodes[index].Get();
  const std::string text = index < m_Texts.size() ? m_Texts[index] : std::string();
  const int32_t score = index < m_Scores.size() ? m_Scores[index] : 0;
  return engine::text::Format("\"{0}\" -> [{1}] AffinityPoint:{2}\n", text,
                              target ? target->nodeName() : std::string("NO TARGET"), score);
}

engine::Color AffinityChoice::GetButtonColor() const { return engine::Color32(49, 83, 139, 255).ToColor(); }

}  // namespace Framework
