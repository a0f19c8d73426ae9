// Built twice, as lnf_linkage_a and lnf_linkage_b, with LNF_LINKAGE_PROBES
// naming the answer of each.
#include "foundation/util/events/EventCenter.h"
#include "foundation/util/tests/linkage/LinkageProbes.h"

namespace linkage {
namespace {

// Internal linkage gives each library its own CountEvent at its own address, so a library
// registers and unregisters the same function.
void CountEvent(const void*, ProbeEvent& event) { ++event.seen; }

}  // namespace

// The entries are matched to the members of Probes by position, so both orders must change
// together. The lambdas capture nothing, which lets them convert to plain function pointers.
Probes LNF_LINKAGE_PROBES() {
  return {
      LNF_LINKAGE_NAME,
      [] { return &PlainProbe::Instance(); },
      [] { return InterProbe::Instance(); },
      [] { return &LocalStatic(); },
      []() -> const std::type_info& { return typeid(ProbeDerived); },
      []() -> ProbeBase* { return new ProbeDerived(); },
      [](const ProbeBase& object) { return dynamic_cast<const ProbeDerived*>(&object) != nullptr; },
      [] { throw ProbeError(); },
      [](void (*thrower)()) {
        try {
          thrower();
        } catch (const ProbeError&) {
          // Taken only if this library recognises the thrown type as its own ProbeError; otherwise
          // the catch-all below turns the mismatch into false.
          return true;
        } catch (...) {
        }
        return false;
      },
      [] { Vantorel::Events::EventCenter::Instance().Register<ProbeEvent>(&CountEvent); },
      [] { Vantorel::Events::EventCenter::Instance().Unregister<ProbeEvent>(&CountEvent); },
      [](ProbeSubEvent& event) { Vantorel::Events::EventCenter::Instance().Publish(nullptr, event, true); },
  };
}

}  // namespace linkage
