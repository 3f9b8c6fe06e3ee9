#include "engine/TextWatch.h"

namespace pelloria {

std::function<void(const ShownText&)>& TextWatcher() {
    static std::function<void(const ShownText&)> watcher;
    return watcher;
}

} // namespace pelloria
