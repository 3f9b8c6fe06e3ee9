#pragma once

#include "engine/ClpFile.h"

#include <string>

namespace pelloria {

// A sprite file drawn once more with other words keeps only what the words
// change: a patch over the first drawing. Its sequence 0 holds a frame per
// changed picture: `image` the patch's picture, `arg1` the picture of the
// first file it lands on, (x, y) its place there, `arg2` 1 when it replaces
// that picture whole (its size changed). A patch picture without a mask
// keeps the mask beneath it.

// The patch that turns `base` into `changed`; false (with a reason) when the
// two do not hold the same pictures in the same sequences.
bool MakeClpPatch(const ClpFile& base, const ClpFile& changed, ClpFile& patch,
                  std::string* error = nullptr);

// Lays `patch` over `base`. A patch that does not fit the file leaves `base`
// as it was and says why.
bool ApplyClpPatch(ClpFile& base, const ClpFile& patch, std::string* error = nullptr);

} // namespace pelloria
