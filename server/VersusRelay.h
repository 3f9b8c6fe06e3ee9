#pragma once

#include "online/VersusConnection.h"
#include "server/VersusPeer.h"

#include <boost/asio/io_context.hpp>

#include <functional>
#include <memory>
#include <string>

// A client of this server whose match another server holds: its messages go
// there on a connection of the same protocol, and what that server answers
// comes back unchanged. The holding server keeps the rules for it as for any
// client; this one only carries the words.

namespace pelloria::results {

class VersusRelay {
public:
    // Called instead of passing the holding server's refusal on, when it refuses the client
    // before its match has begun; the relay says nothing more to the client then.
    using Refused = std::function<void()>;

    // Opens the connection to `owner` (a Versus address) with `greeting`. When that server
    // goes, the client is closed, and its lobby lets go of the relay then.
    VersusRelay(boost::asio::io_context& io, const online::ServerAddress& owner,
                std::weak_ptr<VersusPeer> client, std::string greeting, Refused refused = nullptr);
    ~VersusRelay();
    VersusRelay(const VersusRelay&) = delete;
    VersusRelay& operator=(const VersusRelay&) = delete;

    void Forward(std::string text);
    // The client's connection went: so does the one on its behalf.
    void ClientGone();

private:
    online::VersusConnection connection_;
    std::weak_ptr<VersusPeer> client_;
    Refused refused_;
    // The holding server's last word was the match's end or why it closed: said already.
    bool told_ = false;
    bool started_ = false;
    // The refusal went to the lobby, which takes the client back.
    bool handedBack_ = false;
};

} // namespace pelloria::results
