// Any command text, including boards and aims no click could make, must be
// answered or refused without crashing the board code behind the driver.

#include "tools/board/BoardDriver.h"

#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    pelloria::RunBoardDriver(in, out);
    return 0;
}
