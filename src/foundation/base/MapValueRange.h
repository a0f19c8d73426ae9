#pragma once
// Range over the values of an insertion-ordered map, for records that enumerate
// their children (shop categories, slots) rather than key/value pairs.
// A none map enumerates nothing.
#include <iterator>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

template <class Map>
class MapValueRange {
 public:
  using base_iterator = typename Map::const_iterator;
  using value_type = typename Map::value_type::second_type;

  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = MapValueRange::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;

    iterator() = default;
    explicit iterator(base_iterator it) : it_(it) {}
    reference operator*() const { return it_->second; }
    pointer operator->() const { return &it_->second; }
    iterator& operator++() {
      ++it_;
      return *this;
    }
    iterator operator++(int) {
      iterator copy = *this;
      ++it_;
      return copy;
    }
    bool operator==(const iterator& other) const { return it_ == other.it_; }

   private:
    base_iterator it_{};
  };

  explicit MapValueRange(const Nullable<Map>& map) : map_(map ? &*map : nullptr) {}

  iterator begin() const { return map_ ? iterator(map_->begin()) : iterator(); }
  iterator end() const { return map_ ? iterator(map_->end()) : iterator(); }

 private:
  const Map* map_;
};

}  // namespace Kestrix::BaseGame
