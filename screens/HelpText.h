#pragma once

#include <string>

namespace pelloria {

// The game's rules and keys in the text markup, with the pictures it shows
// beside the words. The pictures are named by their sprite files, loaded
// from the game's folder when the text is laid out.
std::string HelpText();

} // namespace pelloria
