/*
 * Enciphers byte strings with XXTEA by packing them into 32-bit words, mixing the whole array in
 * rounds and unpacking it again. Encrypt appends the plain length as a last word before mixing;
 * Decrypt reverses the rounds and uses that word both to cut off the padding and to detect a
 * result that cannot be right.
 */
#include "resources/scramble/XXTEAUtils.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Vantorel::Kelt::ResourceManagement {

using Kestrix::BaseGame::Nullable;

namespace {

constexpr uint32_t Delta = 0x9E3779B9u;

// Packing is little-endian by arithmetic, whatever the machine's byte order. "abcde" in three
// words gives 0x64636261, 0x65 and 0. The cast through uint8_t keeps bytes from 0x80 up from
// spreading sign bits into the higher bytes.
std::vector<uint32_t> ToWords(std::string_view bytes, size_t wordCount) {
  std::vector<uint32_t> words(wordCount, 0);
  for (size_t i = 0; i < bytes.size() && i / 4 < wordCount; ++i) {
    words[i / 4] |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << ((i % 4) * 8);
  }
  return words;
}

// length must not exceed four times the word count.
std::string ToBytes(const std::vector<uint32_t>& words, size_t length) {
  std::string out(length, '\0');
  for (size_t i = 0; i < length; ++i) out[i] = static_cast<char>((words[i / 4] >> ((i % 4) * 8)) & 0xff);
  return out;
}

std::array<uint32_t, 4> KeyWords(std::string_view key) {
  auto words = ToWords(key.substr(0, 16), 4);
  return {words[0], words[1], words[2], words[3]};
}

uint32_t Mx(uint32_t sum, uint32_t y, uint32_t z, size_t p, uint32_t e, const std::array<uint32_t, 4>& k) {
  return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

void EncryptWords(std::vector<uint32_t>& v, const std::array<uint32_t, 4>& k) {
  size_t n = v.size();
  if (n < 2) return;
  uint32_t z = v[n - 1], y, sum = 0;
  // Short arrays get more rounds: 2 words take 6 + 26 = 32, while 53 or more take 6.
  for (uint32_t rounds = 6 + 52 / static_cast<uint32_t>(n); rounds > 0; --rounds) {
    sum += Delta;
    uint32_t e = (sum >> 2) & 3;
    size_t p = 0;
    for (; p < n - 1; ++p) {
      y = v[p + 1];
      // z becomes the word just changed, so each step depends on the one before it; the last word
      // wraps round to v[0].
      z = v[p] += Mx(sum, y, z, p, e, k);
    }
    y = v[0];
    z = v[n - 1] += Mx(sum, y, z, p, e, k);
  }
}

void DecryptWords(std::vector<uint32_t>& v, const std::array<uint32_t, 4>& k) {
  size_t n = v.size();
  if (n < 2) return;
  uint32_t rounds = 6 + 52 / static_cast<uint32_t>(n);
  // Starts from the sum that enciphering ended with, modulo 2^32, and walks the words from last to
  // first, so each step sees the same neighbours as the step it undoes.
  uint32_t sum = rounds * Delta, y = v[0], z;
  for (; rounds > 0; --rounds) {
    uint32_t e = (sum >> 2) & 3;
    size_t p = n - 1;
    for (; p > 0; --p) {
      z = v[p - 1];
      y = v[p] -= Mx(sum, y, z, p, e, k);
    }
    z = v[n - 1];
    y = v[0] -= Mx(sum, y, z, p, e, k);
    sum -= Delta;
  }
}

}  // namespace

Nullable<std::string> XXTEAUtils::Encrypt(std::string_view data, std::string_view key) {
  if (data.empty()) return std::nullopt;
  size_t dataWords = (data.size() + 3) / 4;
  // The extra length word also guarantees at least two words, the minimum that EncryptWords
  // changes.
  auto words = ToWords(data, dataWords + 1);
  words[dataWords] = static_cast<uint32_t>(data.size());
  EncryptWords(words, KeyWords(key));
  return ToBytes(words, words.size() * 4);
}

Nullable<std::string> XXTEAUtils::Decrypt(std::string_view data, std::string_view key) {
  if (data.size() < 4 || data.size() % 4 != 0) return std::nullopt;
  auto words = ToWords(data, data.size() / 4);
  DecryptWords(words, KeyWords(key));
  uint64_t bound = 4 * (static_cast<uint64_t>(words.size()) - 1);
  uint64_t length = words.back();
  // The length must end within the last data word: 12 enciphered bytes give a bound of 8 and
  // accept 5 to 8. Adding 3 on the left avoids an unsigned subtraction below zero, and 64 bits
  // keep the sum from wrapping.
  if (length + 3 < bound || length > bound) return std::nullopt;
  return ToBytes(words, static_cast<size_t>(length));
}

}  // namespace Vantorel::Kelt::ResourceManagement
