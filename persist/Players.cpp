/*
 * Supplies the first-start list of players and the checks that keep a stored name or photo to a
 * single file-name part, never a path.
 */
#include "persist/Players.h"

namespace pelloria {

std::vector<PlayerRecord> DefaultPlayers() {
    return {
        {"NONAME", "noname.jpg", 0}, {"FATHER", "28.jpg", 0},   {"MOTHER", "09.jpg", 0},
        {"SON", "25.jpg", 0},        {"DAUGHTER", "21.jpg", 0}, {"GRANDAD", "01.jpg", 0},
        {"GRANDMA", "25.jpg", 0},
    };
}

namespace {

bool IsFileNamePart(std::string_view text, std::size_t maxBytes) {
    // Refuses empty or over-long text, and any ".." anywhere, so "../x" fails.
    if (text.empty() || text.size() > maxBytes || text.find("..") != std::string_view::npos) {
        return false;
    }
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes of 0x80 and above pass, so names in UTF-8 are kept.
        if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\') {
            return false;
        }
    }
    return true;
}

} // namespace

bool IsSafePlayerName(std::string_view name) { return IsFileNamePart(name, kMaxPlayerNameBytes); }

bool IsPlainPhotoName(std::string_view photo) {
    // A lone "." contains no "..", so it is refused here.
    return photo != "." && IsFileNamePart(photo, kMaxPhotoNameBytes);
}

} // namespace pelloria
