#pragma once
#include <map>
#include <vector>

namespace Framework::Utils {

// A set that counts how often each item was added; an item stays until it
// has been removed as often.
template <class T>
class CountableSet {
 public:
  void Add(const T& item) { ++m_countindex[item]; }
  // Removing an absent item does nothing.
  void Remove(const T& item) {
    auto it = m_countindex.find(item);
    if (it == m_countindex.end()) return;
    if (--it->second <= 0) m_countindex.erase(it);
  }
  // Each distinct item once, in the items' order.
  std::vector<T> ToList() const {
    std::vector<T> items;
    items.reserve(m_countindex.size());
    for (const auto& entry : m_countindex) items.push_back(entry.first);
    return items;
  }

 private:
  std::map<T, int> m_countindex;
};

}  // namespace Framework::Utils
