/*
 * Computes MD5 and HMAC digests through OpenSSL and turns bytes into hex or Base64 text and Base64
 * back into bytes. The raw digests are binary strings that may hold zero bytes; the hex forms pass
 * them through ToHex. A failing digest throws, while text that does not decode gives an empty
 * optional.
 */
#include "engine/crypto/Digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/md5.h>

#include <climits>
#include <stdexcept>

namespace engine::crypto {

std::string ToHex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // unsigned char keeps bytes from 0x80 up from becoming negative indexes: 0xAB gives 10 and 11,
  // so "ab".
  for (unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
  return out;
}

namespace {

// OpenSSL takes a null key as "no key given" and fails; an empty key is valid.
const char* NonNull(std::string_view bytes) { return bytes.data() ? bytes.data() : ""; }

}  // namespace

std::string Md5Raw(std::string_view data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (!EVP_Digest(NonNull(data), data.size(), md, &len, EVP_md5(), nullptr))
    throw std::runtime_error("MD5 digest failed");
  return std::string(reinterpret_cast<char*>(md), len);
}

std::string Md5Hex(std::string_view data) { return ToHex(Md5Raw(data)); }

static std::string Hmac(const EVP_MD* md, std::string_view key, std::string_view data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  // HMAC takes the key length as an int, so a longer key is turned away before the cast could cut
  // it.
  if (key.size() > static_cast<size_t>(INT_MAX) ||
      !HMAC(md, NonNull(key), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(NonNull(data)),
            data.size(), out, &len))
    throw std::runtime_error("HMAC failed");
  return std::string(reinterpret_cast<char*>(out), len);
}

std::string HmacMd5Hex(std::string_view key, std::string_view data) {
  return ToHex(Hmac(EVP_md5(), key, data));
}

std::string HmacSha256Raw(std::string_view key, std::string_view data) {
  return Hmac(EVP_sha256(), key, data);
}

std::string HmacSha256Hex(std::string_view key, std::string_view data) {
  return ToHex(HmacSha256Raw(key, data));
}

std::string Base64Encode(std::string_view bytes) {
  // The output is 4 characters for every 3 bytes begun (5 bytes give 8), and its length must fit
  // the int that EVP_EncodeBlock returns.
  if (bytes.size() > static_cast<size_t>(INT_MAX) / 4 * 3) throw std::length_error("Base64 input too long");
  // EVP_EncodeBlock also writes a NUL after the text: the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0 || text.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
  // EVP_DecodeBlock skips white space at the ends by itself, so every character is checked here
  // first; '=' passes only in the last two places.
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '+' || c == '/' || (c == '=' && i + 2 >= text.size());
    if (!ok) return std::nullopt;
  }
  // Rejects padding followed by a character, as in "QQ=A".
  if (text.size() >= 2 && text[text.size() - 2] == '=' && text.back() != '=') return std::nullopt;
  std::string out(3 * (text.size() / 4), '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as zero bytes: "QQ==" returns 3, and taking off 2 leaves the
  // one byte "A".
  size_t pad = 0;
  if (!text.empty() && text.back() == '=') pad++;
  if (text.size() >= 2 && text[text.size() - 2] == '=') pad++;
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

}  // namespace engine::crypto
