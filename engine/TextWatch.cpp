/*
 * Holds the two watcher callbacks as function-local statics, each empty until a check sets it; the
 * header's Tell functions call a watcher only when it is set.
 */
#include "engine/TextWatch.h"

namespace pelloria {

std::function<void(const ShownText&)>& TextWatcher() {
    static std::function<void(const ShownText&)> watcher;
    return watcher;
}

std::function<void(const DrawnText&)>& DrawnTextWatcher() {
    static std::function<void(const DrawnText&)> watcher;
    return watcher;
}

} // namespace pelloria
