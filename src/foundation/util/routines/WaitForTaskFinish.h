#pragma once
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/routine/CustomWait.h"
#include "foundation/util/events/LockFreeHandlerList.h"

namespace Framework::Utils {

// A one-shot result of asynchronous work: finished once, with a value or an
// error text. A routine can co_await it (it waits while not finished); plain
// code hangs finish handlers on it with OnFinish.
template <class T>
class WaitForTaskFinish : public engine::CustomWait {
 public:
  using TaskFinishHandler = std::function<void(WaitForTaskFinish&)>;

  WaitForTaskFinish() = default;
  WaitForTaskFinish(const WaitForTaskFinish&) = delete;
  WaitForTaskFinish& operator=(const WaitForTaskFinish&) = delete;

  const T& Value() const { return m_value; }
  // Set means the work failed.
  const std::optional<std::string>& Error() const { return m_error; }
  bool Finished() const { return m_finished; }

  // Both throw std::logic_error("Should not reset value") once finished, and
  // change nothing then. A handler's exception stops the later handlers and
  // reaches the caller; the result stays.
  void SetData(T value) {
    if (m_finished) throw std::logic_error("Should not reset value");
    m_finished = true;
    m_value = std::move(value);
    Event_FinishNotifier.Invoke(*this);
  }
  void SetError(std::string error) {
    if (m_finished) throw std::logic_error("Should not reset value");
    m_finished = true;
    m_error = std::move(error);
    Event_FinishNotifier.Invoke(*this);
  }

  bool keepWaiting() override { return !m_finished; }

  // Runs the handler at once when already finished, else when finishing.
  void OnFinish(TaskFinishHandler handler) {
    if (m_finished) {
      handler(*this);
      return;
    }
    Event_FinishNotifier.Add(std::move(handler));
  }

  // The finish handlers, in the order added; they stay after running.
  LockFreeHandlerList<WaitForTaskFinish&> Event_FinishNotifier;

 private:
  T m_value{};
  std::optional<std::string> m_error;
  bool m_finished = false;
};

}  // namespace Framework::Utils
