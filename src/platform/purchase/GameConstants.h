#pragma once
#include <string>

namespace Lanternfall::Platform {

// The store constants of the game.
class GameConstants {
 public:
  // The game's product id at the receipt-validation service.
  static constexpr const char* TessaroProductId = "792";

  static GameConstants& Instance();

  // The app's public key of its Google Play listing, as the Base64 text of a
  // DER X.509 public-key record holding a 2048-bit RSA key. It belongs to the
  // store listing, so the build supplies it; empty until then.
  const std::string& GoogleStorePublicKey() const { return m_googleStorePublicKey; }
  // Throws std::invalid_argument, naming what is wrong, for any other text.
  void SetGoogleStorePublicKey(const std::string& key);

 private:
  GameConstants() = default;
  std::string m_googleStorePublicKey;
};

}  // namespace Lanternfall::Platform
