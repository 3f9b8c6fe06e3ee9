/*
 * Keeps one shared TextStyle as a function-local static. Each scope copies that style when it is
 * built and writes the copy back when it ends, so nested scopes unwind in reverse order.
 */
#include "engine/TextStyleScope.h"

namespace pelloria {

namespace {

TextStyle& Shared() {
    static TextStyle style;
    return style;
}

} // namespace

const TextStyle& SharedTextStyle() { return Shared(); }

TextStyleScope::TextStyleScope() : saved_(Shared()) {}

TextStyleScope::TextStyleScope(const TextStyle& style) : saved_(Shared()) { Shared() = style; }

TextStyleScope::~TextStyleScope() { Shared() = saved_; }

TextStyle& TextStyleScope::Style() { return Shared(); }

} // namespace pelloria
