#pragma once
#include <map>
#include <stdexcept>
#include <utility>

namespace Framework::Utils {

// A map keyed by a pair of keys.
template <class K1, class K2, class V>
class TwoKeyDictionary {
 public:
  using Map = std::map<std::pair<K1, K2>, V>;

  // Throws std::out_of_range when the pair is absent.
  const V& Get(const K1& k1, const K2& k2) const {
    auto it = m_map.find({k1, k2});
    if (it == m_map.end()) throw std::out_of_range("The given key pair was not present in the dictionary.");
    return it->second;
  }
  // Inserts or replaces.
  void Set(const K1& k1, const K2& k2, V value) { m_map[{k1, k2}] = std::move(value); }
  // Throws std::invalid_argument when the pair is present.
  void Add(const K1& k1, const K2& k2, V value) {
    if (!m_map.emplace(std::pair<K1, K2>(k1, k2), std::move(value)).second)
      throw std::invalid_argument("An item with the same key pair has already been added.");
  }
  bool Remove(const K1& k1, const K2& k2) { return m_map.erase({k1, k2}) > 0; }
  bool ContainsKey(const K1& k1, const K2& k2) const { return m_map.count({k1, k2}) > 0; }
  // An absent pair sets the value to V's default.
  bool TryGetValue(const K1& k1, const K2& k2, V& value) const {
    auto it = m_map.find({k1, k2});
    if (it == m_map.end()) {
      value = V{};
      return false;
    }
    value = it->second;
    return true;
  }
  const Map& InternalDictionary() const { return m_map; }
  Map& InternalDictionary() { return m_map; }

 private:
  Map m_map;
};

}  // namespace Framework::Utils
