#pragma once
#include <string_view>

#include "localization/manager/LocalizableString.h"

namespace engine {
class AssetDecodeContext;
namespace json {
class JsonValue;
}
}  // namespace engine

namespace Lanternfall {

// A localizable text field of a settings asset, written as its id or as
// {"stringID": id}; null is the empty text. Anything else fails the asset.
Framework::LocalizableString ReadLocalizableField(const engine::json::JsonValue& v, std::string_view what,
                                                  const engine::AssetDecodeContext& c);

}  // namespace Lanternfall
