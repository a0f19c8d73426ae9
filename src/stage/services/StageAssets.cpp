/*
 * Holds the one StageAssets, made on first use; Reset empties both lookups.
 */
#include "stage/services/StageAssets.h"

namespace Framework {

StageAssets& StageAssets::Current() {
  static StageAssets assets;
  return assets;
}

void StageAssets::Reset() { Current() = StageAssets(); }

}  // namespace Framework
