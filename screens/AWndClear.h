#pragma once

#include "platform/Translate.h"
#include "screens/AWndQuestion.h"

#include <functional>

namespace pelloria {

class ProfileStore;

// "DELETE ALL" " RECORDS ?", asked by the top-10 window: yes deletes the
// rows of the score category, everybody's or only the current player's.
class AWndClear : public AWndQuestion {
public:
    AWndClear(OMainWindow* mainWindow, ProfileStore& store);

    // What the next yes deletes: only the current player's rows, and of which
    // category (-1: the current one).
    void SetScope(bool onlyMine, int category = -1) {
        onlyMine_ = onlyMine;
        category_ = category;
    }
    bool OnlyMine() const { return onlyMine_; }

    // Run after the rows are gone, with the top-10 window active again, to
    // show the table anew; when empty, the window under is closed and opened.
    std::function<void()> onCleared;

protected:
    std::vector<Line> Lines() override {
        return {{Tr("DELETE ALL"), 30, 30}, {Tr(" RECORDS ?"), 30, 100}};
    }
    void OnYes() override;
    void OnNo() override { Close(1); }

private:
    ProfileStore& store_;
    bool onlyMine_ = false;
    int category_ = -1;
};

} // namespace pelloria
