#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Framework::Utils {

// A list of handlers that any thread may add to or remove from without a
// lock: each change builds a new list from the current one and installs it
// with a compare-exchange, retrying from the new current list when another
// change came first. A replaced list is kept until the object goes, so an
// invocation running on an older list never reads freed memory. Made for the
// few handlers of a one-shot result: every change copies the whole list.
template <class... Args>
class LockFreeHandlerList {
 public:
  using Handler = std::function<void(Args...)>;
  // Names an added handler, to remove it.
  using Token = uint64_t;

  LockFreeHandlerList() = default;
  LockFreeHandlerList(const LockFreeHandlerList&) = delete;
  LockFreeHandlerList& operator=(const LockFreeHandlerList&) = delete;
  ~LockFreeHandlerList() {
    delete current_.load();
    for (List* l = retired_.load(); l;) {
      List* next = l->retiredNext;
      delete l;
      l = next;
    }
  }

  Token Add(Handler handler) {
    const Token token = nextToken_.fetch_add(1) + 1;
    List* seen = current_.load(std::memory_order_acquire);
    List* next = new List;
    for (;;) {
      next->items = seen ? seen->items : std::vector<Item>{};
      next->items.push_back({token, handler});
      if (current_.compare_exchange_weak(seen, next, std::memory_order_acq_rel, std::memory_order_acquire)) break;
    }
    Retire(seen);
    return token;
  }

  // An unknown token changes nothing.
  void Remove(Token token) {
    List* seen = current_.load(std::memory_order_acquire);
    for (;;) {
      if (!seen) return;
      size_t at = seen->items.size();
      for (size_t i = seen->items.size(); i-- > 0;) {
        if (seen->items[i].token == token) {
          at = i;
          break;
        }
      }
      if (at == seen->items.size()) return;
      List* next = nullptr;
      if (seen->items.size() > 1) {
        next = new List;
        next->items = seen->items;
        next->items.erase(next->items.begin() + static_cast<std::ptrdiff_t>(at));
      }
      if (current_.compare_exchange_weak(seen, next, std::memory_order_acq_rel, std::memory_order_acquire)) {
        Retire(seen);
        return;
      }
      delete next;
    }
  }

  // Runs the handlers present when the call starts, in the order they were
  // added; an exception ends the run and reaches the caller.
  void Invoke(Args... args) const {
    const List* list = current_.load(std::memory_order_acquire);
    if (!list) return;
    for (const Item& item : list->items) item.handler(args...);
  }

  bool empty() const { return current_.load(std::memory_order_acquire) == nullptr; }
  size_t size() const {
    const List* list = current_.load(std::memory_order_acquire);
    return list ? list->items.size() : 0;
  }

 private:
  struct Item {
    Token token;
    Handler handler;
  };
  struct List {
    std::vector<Item> items;
    List* retiredNext = nullptr;
  };

  void Retire(List* list) {
    if (!list) return;
    List* head = retired_.load(std::memory_order_relaxed);
    do {
      list->retiredNext = head;
    } while (!retired_.compare_exchange_weak(head, list, std::memory_order_release, std::memory_order_relaxed));
  }

  std::atomic<List*> current_{nullptr};
  std::atomic<List*> retired_{nullptr};
  std::atomic<Token> nextToken_{0};
};

}  // namespace Framework::Utils
