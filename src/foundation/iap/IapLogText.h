#pragma once
// Pieces of the log texts of purchase records.
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame::IapLogText {

// "null", or the text itself.
std::string Plain(const Nullable<std::string>& text);
// "null", or "<hidden N bytes>": a secret is never written, only that it is there.
std::string Hidden(const Nullable<std::string>& text);

}  // namespace Kestrix::BaseGame::IapLogText
