#pragma once

#include "engine/OKillWindowButton.h"
#include "screens/DialogParts.h"

#include <string>

namespace pelloria {

// A small dialog of the game: its pictures come from the pack, and closing
// it (by a key, say) while a button still bursts leaves that button at rest.
class ADialog : public OKillWindowButton {
public:
    using OKillWindowButton::OKillWindowButton;

    void Close(int result) override;

    // The first sprite file that could not be loaded, or empty.
    const std::string& MissingFile() const { return loader_.missingFile; }

protected:
    PackLoader loader_;
};

} // namespace pelloria
