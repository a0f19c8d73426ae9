/*
 * Holds the process-wide store constants and takes in a Google Play public key only after its text
 * has been decoded, parsed and measured, so a refused text leaves the key stored before it
 * untouched.
 */
#include "platform/purchase/GameConstants.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <stdexcept>

#include "foundation/base/Base64Util.h"

namespace Lanternfall::Platform {

GameConstants& GameConstants::Instance() {
  static GameConstants instance;
  return instance;
}

void GameConstants::SetGoogleStorePublicKey(const std::string& key) {
  std::string der;
  try {
    der = Kestrix::BaseGame::Base64Util::Decode(key);
  } catch (const std::invalid_argument&) {
    throw std::invalid_argument("the store's public key is no Base64 text");
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> publicKey(
      d2i_PUBKEY(nullptr, &bytes, static_cast<long>(der.size())), &EVP_PKEY_free);
  // d2i_PUBKEY moves bytes past what it has parsed, so comparing it with the end of der also
  // refuses a good record that is followed by extra bytes.
  if (!publicKey || bytes != reinterpret_cast<const unsigned char*>(der.data()) + der.size())
    throw std::invalid_argument("the store's public key is no DER public-key record");
  if (EVP_PKEY_base_id(publicKey.get()) != EVP_PKEY_RSA || EVP_PKEY_bits(publicKey.get()) != 2048)
    throw std::invalid_argument("the store's public key is no 2048-bit RSA key");
  m_googleStorePublicKey = key;
}

}  // namespace Lanternfall::Platform
