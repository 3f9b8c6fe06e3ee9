#pragma once

#include <string>

// A connected Versus client as the lobby and its matches see it, whatever
// carries its messages.

namespace pelloria::results {

class VersusPeer {
public:
    virtual ~VersusPeer() = default;
    // Queues one message for the client.
    virtual void Send(std::string message) = 0;
    // Tells the client why (unless `why` is empty), then closes its connection; nothing else
    // it sends is read.
    virtual void Dismiss(const std::string& why) = 0;
};

} // namespace pelloria::results
