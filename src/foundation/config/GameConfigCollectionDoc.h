#pragma once
#include "foundation/plainjson/PlainJsonSettings.h"

namespace Kestrix::BaseGame {

class GameConfigCollectionDoc {
 public:
  // No type names; members named as declared.
  static const PlainJsonSettings DocSerializerSettings;
};

}  // namespace Kestrix::BaseGame
