#pragma once

#include "engine/OBitmap.h"
#include "field/FieldGeometry.h"
#include "game/VersusState.h"

#include <array>
#include <string>
#include <vector>

// The other players of a match of more than two, in the right-hand panel: each one's board in
// small with its name and the balls it sent and received, faded and marked when it is out, and
// marked while its player is away. Two to four of them, in two columns.

namespace pelloria {

class GameHost;
class OClip;

class VersusRivals {
public:
    // Under the skill level's line, over the player's card, down to the score.
    static constexpr PixelRect kPlace{582, 334, 798, 548};
    static constexpr int kMost = 4;

    enum class Mark { kPlaying, kAway, kOut };

    // `names` of the others, in the order of their seats.
    VersusRivals(GameHost& host, std::vector<std::string> names);
    ~VersusRivals();
    VersusRivals(const VersusRivals&) = delete;
    VersusRivals& operator=(const VersusRivals&) = delete;

    int Count() const { return static_cast<int>(rivals_.size()); }
    // Rival `at` (0 for the first other seat) as the server last told it.
    void Show(int at, const VersusSideState& state);
    void SetMark(int at, Mark mark);
    Mark MarkOf(int at) const { return rivals_[static_cast<std::size_t>(at)].mark; }
    // Where rival `at`'s board is on the screen, and its texts (name, sent, received, mark).
    PixelRect BoardPlace(int at) const;
    std::vector<const OClip*> Labels(int at) const;
    // A ball's size on the small boards: larger when there is room.
    int Ball() const { return ball_; }

private:
    struct Rival {
        std::string name;
        VersusSideState state;
        Mark mark = Mark::kPlaying;
        std::array<OClip*, 4> labels{}; // name, sent, received, mark
    };
    void Paint(int at);
    void Relabel(int at);
    OClip* AddText(const std::string& text, int points, int colour, int centreX, int y, int widest,
                   const char* where);

    GameHost& host_;
    std::vector<Rival> rivals_;
    int ball_ = 4;
    int tileHeight_ = 0;
    int nameHeight_ = 0;
    int countHeight_ = 0;
    OClip* sprite_ = nullptr;
    OBitmap* picture_ = nullptr;
};

} // namespace pelloria
