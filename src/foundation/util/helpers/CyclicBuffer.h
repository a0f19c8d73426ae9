#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace Framework::Utils {

// A ring of fixed capacity: once full, each Add overwrites the oldest
// element. Index 0 is the oldest; an index is taken modulo the capacity and
// not checked against Length.
template <class T>
class CyclicBuffer {
 public:
  explicit CyclicBuffer(int capacity) {
    if (capacity < 1) throw std::invalid_argument("CyclicBuffer needs a capacity of at least 1");
    _Array = std::make_unique<T[]>(static_cast<size_t>(capacity));
    _Capacity = capacity;
    Clear();
  }

  int Capacity() const { return _Capacity; }
  int Length() const { return _Length; }
  // Adds since the last Clear.
  uint64_t PermanentCount() const { return _PermanentCount; }

  // The elements stay in the array.
  void Clear() {
    _StartIndex = 0;
    _Length = 0;
    _PermanentCount = 0;
  }

  void Add(T element) {
    _Array[static_cast<size_t>((_StartIndex + _Length) % _Capacity)] = std::move(element);
    ++_PermanentCount;
    if (_Length == _Capacity) {
      // Kept below the capacity so it never overflows, whatever the number of adds.
      _StartIndex = (_StartIndex + 1) % _Capacity;
    } else {
      ++_Length;
    }
  }

  T& operator[](int i) { return _Array[Slot(i)]; }
  const T& operator[](int i) const { return _Array[Slot(i)]; }

 private:
  size_t Slot(int i) const {
    if (i < 0) throw std::out_of_range("CyclicBuffer index is negative");
    return static_cast<size_t>((static_cast<int64_t>(i) + _StartIndex) % _Capacity);
  }

  std::unique_ptr<T[]> _Array;
  int _Capacity = 0;
  int _StartIndex = 0;
  int _Length = 0;
  uint64_t _PermanentCount = 0;
};

}  // namespace Framework::Utils
