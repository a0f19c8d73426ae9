#pragma once
#include <string>
#include <string_view>

namespace engine::net {

// Unzips a gzip stream (one member or several in a row). Throws
// std::runtime_error for a broken or cut stream; nothing partial is returned.
std::string GzipDecode(std::string_view data);

}  // namespace engine::net
