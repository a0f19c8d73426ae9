#pragma once
// What two of our shared libraries each reach through their own copy of inline
// and template code. Each library binds its own functions, so these copies are
// distinct code; the objects they answer must still be one per process.
#include <stdexcept>
#include <typeinfo>

#include "foundation/util/events/BaseEvent.h"
#include "foundation/util/singletons/PatternSingleton.h"
#include "foundation/util/singletons/SingleInter.h"

namespace linkage {

struct PlainProbe : Lanternfall::Pattern::Singleton<PlainProbe> {};
struct InterProbe : Lanternfall::Pattern::SingleInter<InterProbe> {};

inline int& LocalStatic() {
  static int value = 0;
  return value;
}

struct ProbeBase {
  virtual ~ProbeBase() = default;
  virtual int Kind() const { return 0; }
};
struct ProbeDerived : ProbeBase {
  int Kind() const override { return 1; }
};

struct ProbeError : std::runtime_error {
  ProbeError() : std::runtime_error("probe") {}
};

struct ProbeEvent : Vantorel::Events::BaseEvent {
  VANTOREL_EVENT(ProbeEvent, Vantorel::Events::BaseEvent)
  int seen = 0;
};
struct ProbeSubEvent : ProbeEvent {
  VANTOREL_EVENT(ProbeSubEvent, ProbeEvent)
};

// One library's view, every member through that library's own code.
struct Probes {
  const char* library;
  PlainProbe* (*plain)();
  InterProbe* (*inter)();
  int* (*localStatic)();
  const std::type_info& (*derivedType)();
  ProbeBase* (*makeDerived)();
  bool (*isDerived)(const ProbeBase&);
  void (*throwError)();
  // Whether this library's catch of ProbeError takes what the thrower throws.
  bool (*catchesProbeError)(void (*thrower)());
  // Counts every ProbeEvent that reaches it; registered once, under the base class.
  void (*countEvents)();
  void (*stopCounting)();
  void (*publishSubEvent)(ProbeSubEvent&);
};

Probes ProbesOfA();
Probes ProbesOfB();
// The test binary's own copy.
Probes ProbesOfTest();

}  // namespace linkage
