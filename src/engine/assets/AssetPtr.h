#pragma once
#include <concepts>
#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {

// What a bundle hands out: scene-object templates belong to the engine and are
// reached through a weak handle (absent once the bundle unloads them); every
// other asset is shared data that lives while someone holds it.
template <class T>
using AssetPtr = std::conditional_t<std::derived_from<T, Object>, Handle<T>, std::shared_ptr<T>>;

}  // namespace engine
