#include "story/scene/IWakeUpEye.h"

namespace Framework {
namespace {

class OpenEyes : public IWakeUpEye {
 public:
  void PlayWakeUp(std::function<void()> onOpened) override {
    // Calling an empty std::function would throw.
    if (onOpened) onOpened();
  }
};

std::shared_ptr<IWakeUpEye>& Installed() {
  static std::shared_ptr<IWakeUpEye> eye;
  return eye;
}

}  // namespace

IWakeUpEye& IWakeUpEye::GetInstance() {
  static OpenEyes standIn;
  return Installed() ? *Installed() : standIn;
}

void IWakeUpEye::Install(std::shared_ptr<IWakeUpEye> eye) { Installed() = std::move(eye); }

}  // namespace Framework
