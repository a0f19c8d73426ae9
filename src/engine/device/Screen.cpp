#include "engine/device/Screen.h"

#include <algorithm>

namespace engine {

namespace {
// The game's smallest design size: what a headless run shows unless told otherwise.
int g_width = 1136;
int g_height = 640;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

void Screen::SetResolution(int width, int height) {
  g_width = std::max(0, width);
  g_height = std::max(0, height);
}

}  // namespace engine
