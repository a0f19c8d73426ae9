#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Object;
}

namespace Framework::UI::Animation {

class BaseAnimation;

// The end event of an animation: handlers taking the animation that finished,
// called in the order they were added. A run marks the event when it starts and
// at its end calls only the handlers that were there at the mark and are still
// there: one added during the run waits for the next run, one removed during it
// (a coordinator that stopped tracking the animation) is not called. A handler
// with an owner is skipped once the owner is destroyed.
class AnimationEnd {
 public:
  using Handler = std::function<void(BaseAnimation*)>;
  using Token = uint64_t;
  using Mark = uint64_t;

  AnimationEnd() = default;
  // A copy starts without handlers: they subscribed to the original.
  AnimationEnd(const AnimationEnd&) {}
  AnimationEnd& operator=(const AnimationEnd&) = delete;

  // `key` tells apart several handlers of one owner, for RemoveLast.
  Token Add(Handler handler, const engine::Object* owner = nullptr, int key = 0);
  void Remove(Token token);
  // Removes the last handler added with this owner and key, if any.
  void RemoveLast(const engine::Object* owner, int key);
  void Clear() { m_handlers.clear(); }
  bool empty() const { return m_handlers.empty(); }
  size_t size() const { return m_handlers.size(); }

  Mark MarkNow() const { return m_nextToken - 1; }
  void Invoke(BaseAnimation* animation) const { InvokeMarked(MarkNow(), animation); }
  void InvokeMarked(Mark mark, BaseAnimation* animation) const;

 private:
  struct Entry {
    Token token;
    const engine::Object* owner;
    int key;
    std::shared_ptr<const bool> alive;
    Handler call;
  };
  std::vector<Entry> m_handlers;
  Token m_nextToken = 1;
};

}  // namespace Framework::UI::Animation
