#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine::json {

// Rewrites JSON text compactly with the value of every key that isSecret
// accepts replaced by "<redacted>" (a null stays null, so an absent secret is
// still visible). Throws JsonReaderException or std::runtime_error on bad text.
std::string RedactJsonValues(std::string_view json, const std::function<bool(const std::string&)>& isSecret);

}  // namespace engine::json
