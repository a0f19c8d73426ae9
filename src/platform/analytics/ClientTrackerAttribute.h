#pragma once
#include <string>
#include <typeindex>

namespace Lanternfall::Platform {

// The name under which a tracker content class is sent. C++ has no class
// attributes: each content class registers its own with a
// ClientTrackerRegistrar where it declares its record.
class ClientTrackerAttribute {
 public:
  explicit ClientTrackerAttribute(std::string trackerName) : TrackerName(std::move(trackerName)) {}

  std::string TrackerName;

  // The first registration of a class holds.
  static void Register(std::type_index contentType, ClientTrackerAttribute attribute);
  // The attribute of the class, else of its nearest record base class that has
  // one; null when none has.
  static const ClientTrackerAttribute* Of(std::type_index contentType);
};

template <class T>
struct ClientTrackerRegistrar {
  explicit ClientTrackerRegistrar(std::string trackerName) {
    ClientTrackerAttribute::Register(typeid(T), ClientTrackerAttribute(std::move(trackerName)));
  }
};

}  // namespace Lanternfall::Platform
