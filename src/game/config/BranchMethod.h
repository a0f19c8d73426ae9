#pragma once
#include <cstdint>

namespace LnF::Game::Config {

// Carried by every fork; the client's rules do not read it.
enum class BranchMethod : int32_t {
  ALWAYS = 0,
  BY_CHOICE = 1,
  BY_AP_OR_IAP_AND_CHOICE = 2,
};

}  // namespace LnF::Game::Config
