/*
 * Holds the single services object, built on first use; Reset assigns over it, so references stay
 * valid.
 */
#include "game/facade/FacadeServices.h"

namespace Lanternfall::Data {

FacadeServices& FacadeServices::Current() {
  static FacadeServices services;
  return services;
}

void FacadeServices::Reset() { Current() = FacadeServices{}; }

}  // namespace Lanternfall::Data
