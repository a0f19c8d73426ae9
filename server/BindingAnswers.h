#pragma once
// The local server's stand-in for the account-binding service: a profile binds
// one social account per platform, and a bound account can be looked up. The
// platforms are read and answered by name, as the client writes them.
#include <string>

namespace LnF::Server {

class ActionAnswers;

class BindingAnswers {
 public:
  // Token query, status query, binding to the current profile, switching the
  // device to the profile that holds an account, and giving the device a new
  // profile that holds the account.
  static void AddTo(ActionAnswers& answers);

  // What the server keeps of an account token: its SHA-256 in lower-case hex.
  static std::string TokenDigest(const std::string& token);
};

}  // namespace LnF::Server
