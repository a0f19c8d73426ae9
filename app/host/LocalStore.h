#pragma once
// The store as local play has it: the store kit stand-in sells the products
// of a catalogue file, and a receipt-validation service of our own on
// loopback lists them and validates their receipts. The receipt client's
// hosts point at that service while this lives; the shipped settings file
// keeps the real deployment's hosts.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace LnF::Server {
class ReceiptServiceStandIn;
}

namespace Lanternfall::App {

class LocalStore {
 public:
  struct Product {
    std::string sku;
    std::string json;  // the store's product JSON
  };
  // {"products": [store product JSON objects, each with its "sku"]}.
  // Throws std::runtime_error naming the file when it cannot be read or is
  // not such a catalogue.
  static std::vector<Product> ReadCatalogue(const std::filesystem::path& path);

  // Sets the store up with the catalogue and starts the service; throws
  // std::runtime_error when the catalogue does not load or the service cannot start.
  explicit LocalStore(const std::filesystem::path& catalogue);
  ~LocalStore();
  LocalStore(const LocalStore&) = delete;
  LocalStore& operator=(const LocalStore&) = delete;

  LnF::Server::ReceiptServiceStandIn& service() { return *service_; }

 private:
  std::unique_ptr<LnF::Server::ReceiptServiceStandIn> service_;
};

}  // namespace Lanternfall::App
