/*
 * Gives the shared constant default options their single definition in the program.
 */
#include "foundation/records/JsonSerializeOptions.h"

namespace Kestrix::BaseGame {

const JsonSerializeOptions JsonSerializeOptions::DefaultJsonSerializeOptions{};

}  // namespace Kestrix::BaseGame
