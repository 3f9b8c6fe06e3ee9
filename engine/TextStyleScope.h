#pragma once

#include "engine/OBitmap.h"

namespace pelloria {

// The one way to change the shared text style: while a scope lives, text is
// measured and drawn in its style; when it ends, the style from before comes
// back, so that nothing drawn later inherits a colour or size by accident.
// Scopes nest.
class TextStyleScope {
public:
    // Keeps the style as it is, to be changed through Style().
    TextStyleScope();
    // Makes `style` the shared one.
    explicit TextStyleScope(const TextStyle& style);
    ~TextStyleScope();
    TextStyleScope(const TextStyleScope&) = delete;
    TextStyleScope& operator=(const TextStyleScope&) = delete;

    // The shared style, to change while the scope lasts.
    TextStyle& Style();

private:
    TextStyle saved_;
};

} // namespace pelloria
