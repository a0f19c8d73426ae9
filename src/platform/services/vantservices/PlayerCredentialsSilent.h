#pragma once

namespace VantServices {

// Opens a session for this device's player without asking them anything.
class PlayerCredentialsSilent {};

}  // namespace VantServices
