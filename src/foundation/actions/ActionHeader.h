#pragma once

namespace Kestrix::BaseGame {

// HTTP request headers of the action protocol.
struct ActionHeader {
  static constexpr const char* Signature = "s-sig";
  static constexpr const char* SessionId = "s-sid";
  static constexpr const char* LoginToken = "s-ltoken";
  static constexpr const char* LoginTokenV2 = "s-ltoken2";
  static constexpr const char* Channel = "s-chn";
};

}  // namespace Kestrix::BaseGame
