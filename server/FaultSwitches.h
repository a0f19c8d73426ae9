#pragma once
// Faults that tests switch on in-process to see the client's retries: each
// one spoils the answer of one request (or one action item) and is used up.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace LnF::Server {

enum class FaultKind {
  DropConnection,  // the connection closes before the answer's body
  Status500,       // HTTP 500 with a text body
  NonJson,         // HTTP 200 with a body that is not JSON
  Delay,           // the answer waits, then goes out as usual
};

struct Fault {
  FaultKind kind = FaultKind::DropConnection;
  std::string path = "/action";
  // After handling: the request takes effect and only its answer is lost
  // (or late); before: the request is not handled at all.
  bool afterHandling = false;
  std::chrono::milliseconds delay{0};
};

// One action item answered with a code instead of being run.
struct ItemFault {
  int32_t code = 0;
  // Only items of this action class name; none: the next item of any class.
  std::optional<std::string> actionName;
};

class FaultSwitches {
 public:
  void Add(Fault fault);
  void AddItemFault(ItemFault fault);
  void Clear();

  // The next fault for a request on this path, taken off the list.
  std::optional<Fault> TakeFor(const std::string& path);
  std::optional<int32_t> TakeItemFault(const std::string& actionName);
  // Request faults not yet used.
  size_t Pending();

  // Waits for the delay or until Interrupt; a stopping server must not wait.
  void Sleep(std::chrono::milliseconds delay);
  void Interrupt();
  void Rearm();

 private:
  std::mutex mutex;
  std::condition_variable wake;
  bool interrupted = false;
  std::deque<Fault> faults;
  std::deque<ItemFault> itemFaults;
};

}  // namespace LnF::Server
