#pragma once
// Identities the server makes: profile and session ids, referral codes and
// session seeds, all from the operating system's secure generator.
#include <cstdint>
#include <string>
#include <string_view>

namespace LnF::Server {

class ServerIds {
 public:
  // A random (version 4) GUID in lower case, 8-4-4-4-12 hexadecimal digits.
  static std::string NewGuid();
  // Exactly the form NewGuid makes; profile file names are only ever these.
  static bool IsGuid(std::string_view text);
  // Eight characters of upper-case letters and digits, without look-alikes.
  static std::string NewReferralCode();
  // A positive 31-bit seed. Its low 32 bits are never 0, since a generator
  // seeded with 0 would seed itself from the clock and the client and the
  // server would draw different numbers.
  static int64_t NewSeed();
};

}  // namespace LnF::Server
