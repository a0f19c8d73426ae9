#pragma once
#include <string>

#include "engine/json/JsonValue.h"

namespace LnF::Content {

// The sample content's generated pictures and sounds, from the parameters in
// the content description. The same parameters always give the same bytes.
class ArtGenerator {
 public:
  // {"width", "height", "top": [r,g,b], "bottom": [r,g,b],
  //  "discs": [{"at": [x,y], "radius": r, "color": [r,g,b,a]}]}: a vertical
  // gradient with discs over it, as PNG bytes.
  static std::string Picture(const engine::json::JsonValue& params);
  // {"frequency": Hz, "seconds", "rate": Hz, "volume": 0..1}: a sine tone with
  // short fades at both ends, as a 16-bit mono PCM WAV file.
  static std::string Tone(const engine::json::JsonValue& params);
};

}  // namespace LnF::Content
