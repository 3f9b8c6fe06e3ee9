#pragma once

#include "engine/OKillWindowButton.h"
#include "screens/DialogParts.h"

#include <string>

namespace pelloria {

// A small dialog of the game: its pictures come from the pack, it opens in
// the middle of the main window, and closing it (by a key, say) while a
// button still bursts leaves that button at rest.
class ADialog : public OKillWindowButton {
public:
    using OKillWindowButton::OKillWindowButton;

    void Open(OEngine** activeSlot) override;
    void Close(int result) override;

    // The first sprite file that could not be loaded, or empty.
    const std::string& MissingFile() const { return loader_.missingFile; }

protected:
    PackLoader loader_;
};

} // namespace pelloria
