/*
 * Keeps queues of one-shot faults, by request path and by action name, and a delay that can be cut
 * short. One mutex guards both queues and the interrupt flag.
 */
#include "server/FaultSwitches.h"

namespace LnF::Server {

void FaultSwitches::Add(Fault fault) {
  std::lock_guard lock(mutex);
  faults.push_back(std::move(fault));
}

void FaultSwitches::AddItemFault(ItemFault fault) {
  std::lock_guard lock(mutex);
  itemFaults.push_back(std::move(fault));
}

void FaultSwitches::Clear() {
  std::lock_guard lock(mutex);
  faults.clear();
  itemFaults.clear();
}

std::optional<Fault> FaultSwitches::TakeFor(const std::string& path) {
  std::lock_guard lock(mutex);
  for (auto it = faults.begin(); it != faults.end(); ++it) {
    if (it->path != path) continue;
    // Copied before the erase, and the oldest match goes first: two faults on one path serve two
    // requests.
    Fault fault = *it;
    faults.erase(it);
    return fault;
  }
  return std::nullopt;
}

std::optional<int32_t> FaultSwitches::TakeItemFault(const std::string& actionName) {
  std::lock_guard lock(mutex);
  for (auto it = itemFaults.begin(); it != itemFaults.end(); ++it) {
    // A fault without an action name fits whichever action asks next.
    if (it->actionName && *it->actionName != actionName) continue;
    int32_t code = it->code;
    itemFaults.erase(it);
    return code;
  }
  return std::nullopt;
}

size_t FaultSwitches::Pending() {
  std::lock_guard lock(mutex);
  // Item faults are not counted.
  return faults.size();
}

void FaultSwitches::Sleep(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex);
  // The wait releases the mutex, and returns at once while the flag is still set.
  wake.wait_for(lock, delay, [this] { return interrupted; });
}

void FaultSwitches::Interrupt() {
  {
    std::lock_guard lock(mutex);
    interrupted = true;
  }
  wake.notify_all();
}

void FaultSwitches::Rearm() {
  std::lock_guard lock(mutex);
  // Until this runs, later sleeps do not wait.
  interrupted = false;
}

}  // namespace LnF::Server
