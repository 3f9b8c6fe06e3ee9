#include "screens/LargeText.h"

#include "assets/AssetNames.h"
#include "engine/EngineContext.h"
#include "field/ABallStr.h"

#include <memory>

namespace pelloria {

namespace names = assetnames;

int LargeLetterPicture(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'Z') {
        return names::kFontFirstLetter + (c - 'A');
    }
    if (c >= 'a' && c <= 'z') {
        return names::kFontFirstLetter + (c - 'a');
    }
    if (c == '-' || c == ' ') {
        return names::kFontDash; // a blank is a hidden dash
    }
    if (c == '?') {
        return names::kFontQuestion;
    }
    return -1;
}

std::vector<OClip*> AddLargeText(OEngine& host, const OClip& letters, std::string_view text, int x,
                                 int y) {
    using namespace largetext;
    const int count = static_cast<int>(text.size());
    if (x == -1) {
        x = (host.width - count * kSpacing) / 2;
    }
    if (y == -1) {
        y = (host.height - letters.height) / 3;
    }
    // Decoration draws apart from the game's own sequence, which replays rely on.
    EngineContext* context = host.Context();
    auto random = [context] { return context ? context->DecorationRandom() : 0; };
    std::vector<OClip*> added;
    for (int i = 0; i < count; ++i) {
        const char c = text[static_cast<std::size_t>(i)];
        const int picture = LargeLetterPicture(c);
        if (picture < 0) {
            continue;
        }
        auto letter = std::make_unique<ABallStr>(letters);
        letter->stopped = true;
        letter->SetFrame(picture, 0);
        letter->visible = c != ' ';
        letter->x = x + i * kSpacing - (c == '?' ? kQuestionShift : 0);
        letter->y = y - kDropHeight;
        letter->DropOnto(y, random() % kLongestWaitMs);
        letter->bounceSpeed = 4 + (random() % 2001) / 1000.0; // the start speed
        if (OClip* kept = host.AddSprite(std::move(letter))) {
            added.push_back(kept);
        }
    }
    return added;
}

} // namespace pelloria
