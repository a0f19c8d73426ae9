#pragma once
// Plain (non-component) singletons. Singleton<> is the root of both plain kinds
// and keeps the list of every object of theirs; Singleton<T> is created on the
// first read of Instance.
#include <vector>

namespace Lanternfall::Pattern {

template <class T = void>
class Singleton;

template <>
class Singleton<void> {
 public:
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;
  virtual ~Singleton();

  // Every live object of a plain singleton kind, in construction order.
  static const std::vector<Singleton<>*>& Singletons();
  // Empties the list; no instance is reset or deleted.
  static void ClearAllSingletons();

 protected:
  Singleton();
};

template <class T>
class Singleton : public Singleton<void> {
 public:
  static T& Instance() {
    if (!m_instance) CreateInstance();
    return *m_instance;
  }
  static void CreateInstance() {
    if (m_instance) return;
    T* created = new T();
    m_instance = created;
    m_self = created;
  }
  // The next Instance makes a fresh T; the old one lives on among the retired.
  static void DeleteInstance() {
    if (m_instance) Retired().push_back(m_instance);
    m_instance = nullptr;
    m_self = nullptr;
  }

 protected:
  Singleton() = default;
  ~Singleton() override {
    if (m_self == this) {
      m_instance = nullptr;
      m_self = nullptr;
    }
  }

 private:
  // Dropped instances are never deleted, since code that read Instance before
  // a DeleteInstance may still hold one (a late answer's callback); this list
  // keeps them owned for the rest of the run.
  static std::vector<T*>& Retired() {
    // Not destroyed at exit either: the retired stay owned to the very end.
    static auto* retired = new std::vector<T*>();
    return *retired;
  }

  static inline T* m_instance = nullptr;
  // The same object seen as this base, for the destructor's test.
  static inline const Singleton* m_self = nullptr;
};

}  // namespace Lanternfall::Pattern
