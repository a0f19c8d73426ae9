#pragma once
#include <algorithm>

namespace Framework::UI::Animation {

// The planned length of a stack: waiting entries follow one another (delay,
// then length); an entry that does not wait runs beside the chain from where
// the chain stands and may end after it. `length` gives an entry's own length.
template <class Entries, class Length>
float StackDuration(const Entries& entries, Length length) {
  float sum = 0.0f;
  float far = 0.0f;
  for (const auto& entry : entries) {
    const float d = length(entry);
    if (entry.wait)
      sum += entry.delay + d;
    else
      far = std::max(far, sum + d + entry.delay);
  }
  return far > sum ? far : sum;
}

}  // namespace Framework::UI::Animation
