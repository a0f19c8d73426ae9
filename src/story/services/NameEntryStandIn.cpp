/*
 * Runs a name entry with nothing drawn. Open stores the request and posts a task, the task feeds
 * the typist's texts to OnClickOK, and the first text that CheckText passes goes to the callback.
 * The stored callback is also the open state, so emptying it is what closes the box.
 */
#include "story/services/NameEntryStandIn.h"

#include "engine/routine/MainThread.h"
#include "story/game/EnterNameConfig.h"

namespace Framework {

NameEntryStandIn::Typist NameEntryStandIn::Names(std::vector<std::string> names) {
  // Shared because std::function copies its target: copies of the typist draw from one list, so no
  // name is typed twice.
  auto left = std::make_shared<std::vector<std::string>>(std::move(names));
  return [left]() -> std::optional<std::string> {
    if (left->empty()) return std::nullopt;
    std::string next = std::move(left->front());
    left->erase(left->begin());
    return next;
  };
}

void NameEntryStandIn::Open(const std::string& hintId, const std::string& pattern, bool sensitiveWords,
                            std::function<void(const std::string&)> onAccepted) {
  m_hint = hintId;
  m_pattern = pattern;
  m_sensitiveWords = sensitiveWords;
  m_callBack = std::move(onAccepted);
  ++m_openCount;
  if (!m_typist) return;
  // Typed after the box has opened, as a player would.
  std::weak_ptr<NameEntryStandIn> weak = weak_from_this();
  // If the box is opened again before the task runs, the count no longer matches and the older
  // task types nothing.
  const int opening = m_openCount;
  engine::MainThread::Post([weak, opening] {
    auto self = weak.lock();
    if (self && self->m_openCount == opening) self->TypeAll();
  });
}

void NameEntryStandIn::TypeAll() {
  while (isOpen()) {
    std::optional<std::string> text = m_typist();
    if (!text || OnClickOK(*text)) return;
  }
}

bool NameEntryStandIn::OnClickOK(const std::string& text) {
  if (!m_callBack) return false;
  const std::string refusal = CheckText(text, m_pattern, m_sensitiveWords);
  if (!refusal.empty()) {
    m_hint = refusal;
    return false;
  }
  // Once: a callback that opens the box again gets a fresh one.
  auto callBack = std::move(m_callBack);
  // A moved-from std::function has no specified state, so it is emptied explicitly. Doing this
  // after the call would close a box the callback had just opened.
  m_callBack = nullptr;
  callBack(text);
  return true;
}

std::string NameEntryStandIn::CheckText(const std::string& text, const std::string& pattern, bool sensitiveWords) {
  return Lanternfall::UI::EnterNameConfig(pattern, sensitiveWords).Refusal(text);
}

}  // namespace Framework
