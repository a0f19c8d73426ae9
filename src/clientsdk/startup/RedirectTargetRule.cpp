/*
 * Decides from the text of a URL alone, without a name lookup, whether the client may be sent
 * there. IsAccepted cuts the URL into scheme, authority, host and port, refusing it at the first
 * part that doesn't fit; only a plain http URL then needs the loopback test.
 */
#include "clientsdk/startup/RedirectTargetRule.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <string>


namespace Kestrix::ClientSDK {

namespace {

bool EqualsAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

bool IsLoopbackHost(const std::string& host) {
  if (EqualsAscii(host, "localhost")) return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

}  // namespace

bool RedirectTargetRule::IsAccepted(std::string_view url) {
  for (char c : url) {
    // Blanks and control characters are read differently by different URL parsers.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  }
  size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return false;
  std::string_view scheme = url.substr(0, schemeEnd);
  bool https = EqualsAscii(scheme, "https");
  if (!https && !EqualsAscii(scheme, "http")) return false;

  std::string_view rest = url.substr(schemeEnd + 3);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // "user@host": the host is what follows the last '@'.
  size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority = authority.substr(at + 1);

  std::string_view host;
  std::string_view after;
  // An IPv6 host contains colons itself, so its brackets mark where it ends: "[::1]:80" gives host
  // "::1" and remainder ":80". Anything but a colon and digits after the host is refused.
  if (!authority.empty() && authority.front() == '[') {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    host = authority.substr(1, close - 1);
    after = authority.substr(close + 1);
  } else {
    size_t colon = authority.find(':');
    host = authority.substr(0, colon);
    after = colon == std::string_view::npos ? std::string_view{} : authority.substr(colon);
  }
  if (host.empty()) return false;
  if (!after.empty()) {
    if (after.front() != ':') return false;
    for (char c : after.substr(1)) {
      if (c < '0' || c > '9') return false;
    }
  }
  if (https) return true;
  return IsLoopbackHost(std::string(host));
}

}  // namespace Kestrix::ClientSDK
