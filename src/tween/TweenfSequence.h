#pragma once
#include <functional>
#include <iterator>

#include "tween/TweenClock.h"
#include "tween/TweenfType.h"

// The eased progress of a tween, one element per frame: the value at progress
// 0 first, then one per frame while the elapsed time is within the duration,
// then exactly 1. Taking an element past the first adds the frame's delta time,
// so a routine reads one element per frame. Each begin() starts over at time 0.
class TweenfSequence {
 public:
  class Iterator {
   public:
    using value_type = float;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    float operator*() const { return value_; }
    Iterator& operator++();
    void operator++(int) { ++*this; }
    friend bool operator==(const Iterator& it, std::default_sentinel_t) { return it.done_; }

   private:
    friend class TweenfSequence;
    Iterator(std::function<float(float, float, float)> easing, LnF::Tween::TweenClock clock);
    void Take();

    std::function<float(float, float, float)> easing_;
    LnF::Tween::TweenClock clock_{0.0f, false};
    float value_ = 0.0f;
    bool last_ = false;  // value_ is the final 1
    bool done_ = true;
  };

  TweenfSequence(float duration, TweenfType tweenType, bool unclamped, bool ignoreTimeScale)
      : duration_(duration),
        tweenType_(tweenType),
        unclamped_(unclamped),
        ignoreTimeScale_(ignoreTimeScale) {}

  // The first step: looks the easing up and takes the value at time 0.
  Iterator begin() const;
  std::default_sentinel_t end() const { return {}; }

 private:
  float duration_;
  TweenfType tweenType_;
  bool unclamped_;
  bool ignoreTimeScale_;
};
