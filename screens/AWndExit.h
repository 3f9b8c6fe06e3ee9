#pragma once

#include "platform/Translate.h"
#include "screens/AWndQuestion.h"

#include <functional>
#include <string>

namespace pelloria {

// "QUIT THE" "GAME ?", and under it what becomes of the game in play: yes
// ends the program, no goes back.
class AWndExit : public AWndQuestion {
public:
    using AWndQuestion::AWndQuestion;

    // Ends the program; when empty, the main window is asked to close.
    std::function<void()> quit;
    // The line under the question for the next opening; empty shows none.
    void SetNote(std::string note) { note_ = std::move(note); }

    void Open(OEngine** activeSlot) override;
    void Close(int result) override;
    const OClip* NoteLine() const { return noteLine_; }

protected:
    std::vector<Line> Lines() override {
        return {{Tr("QUIT THE"), 30, 30}, {TrC("quit", "GAME ?"), 60, 100}};
    }
    void OnYes() override;
    void OnNo() override { Close(1); }

private:
    std::string note_;
    OClip* noteLine_ = nullptr;
};

} // namespace pelloria
