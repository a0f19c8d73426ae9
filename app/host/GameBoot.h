#pragma once

namespace Lanternfall::App {

class GameHost;

// Puts up the game's start scene (the logo, then the title); false (with the
// reason logged) when it cannot.
bool BootGame(GameHost& host);

}  // namespace Lanternfall::App
