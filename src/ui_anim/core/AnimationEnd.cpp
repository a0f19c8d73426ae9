#include "ui_anim/core/AnimationEnd.h"

#include <algorithm>
#include <utility>

#include "engine/core/Object.h"

namespace Framework::UI::Animation {

AnimationEnd::Token AnimationEnd::Add(Handler handler, const engine::Object* owner, int key) {
  Entry e{m_nextToken++, owner, key, owner ? owner->lifeFlag() : nullptr, std::move(handler)};
  m_handlers.push_back(std::move(e));
  return m_handlers.back().token;
}

void AnimationEnd::Remove(Token token) {
  std::erase_if(m_handlers, [token](const Entry& e) { return e.token == token; });
}

void AnimationEnd::RemoveLast(const engine::Object* owner, int key) {
  for (size_t i = m_handlers.size(); i-- > 0;) {
    if (m_handlers[i].owner == owner && m_handlers[i].key == key) {
      m_handlers.erase(m_handlers.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

void AnimationEnd::InvokeMarked(Mark mark, BaseAnimation* animation) const {
  // Handlers may add and remove handlers here; each is looked up anew by token
  // so a handler removed by an earlier one is not called.
  std::vector<Token> due;
  for (const Entry& e : m_handlers)
    if (e.token <= mark) due.push_back(e.token);
  for (Token token : due) {
    auto it = std::find_if(m_handlers.begin(), m_handlers.end(), [token](const Entry& e) { return e.token == token; });
    if (it == m_handlers.end()) continue;
    if (it->alive && !*it->alive) continue;
    Handler call = it->call;  // the handler may remove itself
    call(animation);
  }
}

}  // namespace Framework::UI::Animation
