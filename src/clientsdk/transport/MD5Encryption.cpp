/*
 * Computes a salted MD5 of a file with OpenSSL, feeding it block by block so that large files need
 * not fit in memory. The unique_ptrs close the file and free the digest context on every return.
 */
#include "clientsdk/transport/MD5Encryption.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

#include "engine/crypto/Digest.h"

namespace Kestrix::ClientSDK::Encryption {

bool MD5Encryption::GenerateFileMD5(const std::string& filePath,
                                    const Kestrix::BaseGame::Nullable<std::vector<uint8_t>>& saltBuffer,
                                    Kestrix::BaseGame::Nullable<std::string>& md5Value) {
  // Cleared first, so each early return leaves the result none.
  md5Value.reset();
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(filePath.c_str(), "rb"), &std::fclose);
  if (!file) return false;
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> md(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!md || EVP_DigestInit_ex(md.get(), EVP_md5(), nullptr) != 1) return false;

  unsigned char block[8192];
  while (true) {
    size_t n = std::fread(block, 1, sizeof block, file.get());
    if (n > 0 && EVP_DigestUpdate(md.get(), block, n) != 1) return false;
    // A short read means end of file or an error, and ferror tells them apart. A file of 20000
    // bytes is read as 8192, 8192 and 3616; one of exactly 8192 needs a second read that returns
    // 0.
    if (n < sizeof block) {
      if (std::ferror(file.get())) return false;
      break;
    }
  }
  if (saltBuffer && !saltBuffer->empty() && EVP_DigestUpdate(md.get(), saltBuffer->data(), saltBuffer->size()) != 1) {
    return false;
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(md.get(), digest, &length) != 1) return false;
  md5Value = engine::crypto::ToHex(std::string_view(reinterpret_cast<const char*>(digest), length));
  return true;
}

}  // namespace Kestrix::ClientSDK::Encryption
