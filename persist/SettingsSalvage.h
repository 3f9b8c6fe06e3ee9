#pragma once

#include "persist/ConfigTree.h"

#include <string>
#include <string_view>
#include <vector>

// What can still be read in a damaged saved file. A changed byte of an
// enciphered file garbles its block of 8 bytes and one bit of the next, so
// most of the text deciphers as it was: the settings text is written one
// entry a line, each indented by its depth, and every line that still reads
// whole is taken, in the section its indentation says.

namespace pelloria {

struct SalvagedSettings {
    ConfigTree tree;               // every entry that still reads
    std::vector<std::string> lost; // what did not, one line each, printable
    bool checksumMatched = false;  // the file was not damaged at all
    bool deciphered = false;       // false: too short to hold a block
};

// Salvages the contents of an enciphered file (its whole bytes).
SalvagedSettings SalvageEncrypted(std::string_view file, std::string_view key);
// Salvages a settings text already deciphered.
SalvagedSettings SalvageText(std::string_view text);

} // namespace pelloria
