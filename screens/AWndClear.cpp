// Deleting score rows after a yes.

#include "screens/AWndClear.h"

#include "engine/EngineContext.h"
#include "persist/ProfileStore.h"

#include <optional>
#include <string>

namespace pelloria {

AWndClear::AWndClear(OMainWindow* mainWindow, ProfileStore& store)
    : AWndQuestion(mainWindow), store_(store) {}

void AWndClear::OnYes() {
    const int category = category_ >= 0 ? category_ : store_.ScoreCategory();
    const std::optional<std::string> player =
        onlyMine_ ? std::optional<std::string>(store_.current.name) : std::nullopt;
    store_.scores.DeleteScores(std::to_string(category), player);
    Close(0);
    if (onCleared) {
        onCleared();
        return;
    }
    // The top-10 window shows the table as it is now by opening again.
    EngineContext* context = Context();
    OEngine* top10 = context ? context->activeWindow : nullptr;
    if (top10 && top10 != this) {
        OEngine** slot = &context->activeWindow;
        top10->Close(0);
        top10->Open(slot);
    }
}

} // namespace pelloria
