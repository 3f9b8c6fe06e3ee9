/*
 * Writes a line of large sprite letters on an engine, each letter copied from one letter sprite
 * and set to drop onto its place after a random wait. AddLargeText decodes the UTF-8 text, works
 * out the line's start when asked to centre it, and reports whether the line fits the host's
 * width. The wait and the bounce speed come from the context's decoration random numbers, or are 0
 * and 4 when there is no context.
 */
#include "screens/LargeText.h"

#include "engine/EngineContext.h"
#include "engine/SpriteText.h"
#include "engine/TextWatch.h"
#include "field/ABallStr.h"
#include "packnames/AssetNames.h"
#include "platform/Utf8.h"

#include <memory>

namespace pelloria {

namespace names = assetnames;

int LargeLetterPicture(char32_t c) {
    // A blank still gets a sprite, which AddLargeText makes invisible; a character the font lacks
    // gives -1 and is skipped.
    return c == ' ' ? names::kFontDash : SpriteFontPicture(c); // a blank is a hidden dash
}

std::vector<OClip*> AddLargeText(OEngine& host, const OClip& letters, std::string_view text, int x,
                                 int y) {
    using namespace largetext;
    const std::u32string characters = DecodeUtf8(text);
    const int count = static_cast<int>(characters.size());
    if (x == -1) {
        // Example: 5 letters at spacing 22 are 110 wide, so on a host 600 wide the line starts at
        // x = 245.
        x = (host.width - count * kSpacing) / 2;
    }
    if (y == -1) {
        y = (host.height - letters.height) / 3;
    }
    TellShownText(std::string(text), x >= 0 && x + count * kSpacing <= host.width, "large letters");
    // Decoration draws apart from the game's own sequence, which replays rely on.
    EngineContext* context = host.Context();
    auto random = [context] { return context ? context->DecorationRandom() : 0; };
    std::vector<OClip*> added;
    // Positions use the character's index, so a skipped character still leaves its gap in the
    // line.
    for (int i = 0; i < count; ++i) {
        const char32_t c = characters[static_cast<std::size_t>(i)];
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
        // The wait is 0 to kLongestWaitMs - 1 ms, and the start speed is 4 to 6 in steps of 0.001.
        letter->DropOnto(y, random() % kLongestWaitMs);
        letter->bounceSpeed = 4 + (random() % 2001) / 1000.0; // the start speed
        // Only sprites the host accepts are returned.
        if (OClip* kept = host.AddSprite(std::move(letter))) {
            added.push_back(kept);
        }
    }
    return added;
}

} // namespace pelloria
