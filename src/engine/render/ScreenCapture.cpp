/*
 * Keeps the frame source in a function-local static, built on first use, so static initialisers in
 * other files can install one early.
 */
#include "engine/render/ScreenCapture.h"

namespace engine {

namespace {
ScreenCapture::Source& TheSource() {
  static ScreenCapture::Source source;
  return source;
}
}  // namespace

void ScreenCapture::SetSource(Source source) { TheSource() = std::move(source); }

std::shared_ptr<Texture> ScreenCapture::ReadScreen() {
  const Source& source = TheSource();
  return source ? source() : nullptr;
}

}  // namespace engine
