#pragma once
#include <stdexcept>

#include "foundation/util/singletons/PatternSingleton.h"

namespace Lanternfall::Pattern {

// A plain singleton registered by its own constructor: constructing a second
// one throws, and the first stays the instance.
template <class T>
class SingleInter : public Singleton<void> {
 public:
  // Null until the first T is constructed.
  static T* Instance() { return s_instance; }

 protected:
  SingleInter() {
    if (s_instance) throw std::logic_error("You cannot create more than one instance of SingleInter");
    s_instance = static_cast<T*>(this);
    s_self = this;
  }
  ~SingleInter() override {
    if (s_self != this) return;
    s_instance = nullptr;
    s_self = nullptr;
  }

 private:
  static inline T* s_instance = nullptr;
  static inline const SingleInter* s_self = nullptr;
};

}  // namespace Lanternfall::Pattern
