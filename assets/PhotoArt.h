#pragma once

#include "platform/Image.h"

#include <string>
#include <vector>

namespace pelloria::assets {

struct Photo {
    std::string fileName; // in PHOTO/
    RgbImage picture;     // 216 x 248, twice the large player card
};

// Friendly painted portraits and characters for the players to choose from;
// the default players use noname, 01, 09, 21, 25 and 28.
std::vector<Photo> PaintPhotos();

} // namespace pelloria::assets
