#pragma once

#include "platform/Translate.h"
#include "screens/AWndQuestion.h"

#include <functional>

namespace pelloria {

// "QUIT THE" "GAME ?": yes ends the program, no goes back.
class AWndExit : public AWndQuestion {
public:
    using AWndQuestion::AWndQuestion;

    // Ends the program; when empty, the main window is asked to close.
    std::function<void()> quit;

protected:
    std::vector<Line> Lines() override {
        return {{Tr("QUIT THE"), 30, 30}, {TrC("quit", "GAME ?"), 60, 100}};
    }
    void OnYes() override;
    void OnNo() override { Close(1); }
};

} // namespace pelloria
