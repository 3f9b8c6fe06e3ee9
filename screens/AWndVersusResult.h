#pragma once

#include "game/VersusResult.h"
#include "screens/ADialog.h"

#include <functional>
#include <string>
#include <vector>

namespace pelloria {

// The result of a Versus match: who won, the shots and the balls sent each
// way, and the player's record against every strength. A match has no row in
// the top 10, and the window says why; OK starts the next match. A match of more than two
// shows its table instead: every player by place, with shots and balls sent and received.
class AWndVersusResult : public ADialog {
public:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 380;
    static constexpr int kOkId = 12;

    AWndVersusResult(OMainWindow* mainWindow, std::function<void()> startNewGame);

    // Fills the window from the match that ended, then opens it.
    void Open(OEngine** activeSlot, const VersusResult& result);
    using ADialog::Open;

    void OnButtonCommand(OClipControl* control) override;
    void OnKeyDown(int key, int modifiers) override;
    // Closes the window and starts the next match.
    void Confirm();

private:
    void Prepare(const VersusResult& result);
    void PrepareTable(const VersusResult& result);
    // A line centred on `centreX`, kept to be dropped when the window is filled again.
    // At most `widest` pixels: written smaller, down to a size still read, and then cut (only
    // a `name` may be; a text of the game's cut short does not fit).
    OClip* Line(const std::string& text, int centreX, int y, int points, bool bold,
                int colour = 0x123A5A, int widest = kWidth, bool name = false);

    std::function<void()> startNewGame_;
    OClip* wonTitle_ = nullptr;
    OClip* lostTitle_ = nullptr;
    std::vector<OClip*> lines_;
};

} // namespace pelloria
