#pragma once
// Read-only view of the values or members of a JSON container. Valid until
// the container is changed or destroyed.
#include <cstddef>
#include <stdexcept>

namespace engine::json {

template <class T>
class JsonSpan {
 public:
  using value_type = T;
  using const_iterator = const T*;
  using iterator = const T*;

  constexpr JsonSpan() = default;
  constexpr JsonSpan(const T* data, size_t size) : data_(data), size_(size) {}

  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  const T* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T& operator[](size_t index) const { return data_[index]; }
  const T& at(size_t index) const {
    if (index >= size_) throw std::out_of_range("JSON container index out of range");
    return data_[index];
  }
  const T& front() const { return data_[0]; }
  const T& back() const { return data_[size_ - 1]; }

 private:
  const T* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace engine::json
