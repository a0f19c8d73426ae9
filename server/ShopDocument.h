#pragma once
// The shop the server sells from: a file holding the shop record in its wire
// form ("shop.json" beside the configuration document).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "foundation/shop/KestrixShopData.h"

namespace LnF::Server {

class ShopDocument {
 public:
  // The revision the loaded shop is served under; clients ask again only
  // when theirs differs, and they start with none.
  static constexpr int64_t kRevision = 1;
  // The file name the server looks for beside its configuration document.
  static constexpr const char* kFileName = "shop.json";

  // None when the file does not exist: the server then has no shop. Throws
  // std::runtime_error naming the file for one that cannot be read or holds no shop.
  static std::shared_ptr<Kestrix::BaseGame::KestrixShopData> Load(const std::filesystem::path& path);
  static std::shared_ptr<Kestrix::BaseGame::KestrixShopData> Parse(std::string_view text);
};

}  // namespace LnF::Server
