// What the server makes of the messages a Versus client sends. Each line of the input is one
// message, from one of three clients in turn, read as the lobby reads it (a match may be
// made for more than two). A message is either a
// greeting, a shot or refused with a reason, never two; a message read writes back to the same
// message. Through the lobby, a refused message dismisses its sender, and only it: the other
// clients go on being read; nothing a client sends may bring the lobby down.

#include "online/VersusProtocol.h"
#include "server/VersusLobby.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <string_view>

using namespace pelloria;
using namespace pelloria::results;

namespace {

class Client : public VersusPeer {
public:
    void Send(std::string message) override {
        // What the server writes must be a message of the server's.
        if (online::ReadServerMessage(message).type.empty()) {
            std::abort();
        }
    }
    void Dismiss(const std::string& why) override {
        if (why.empty()) {
            std::abort();
        }
        dismissed = true;
    }
    bool dismissed = false;
};

void CheckRead(const online::ClientMessage& message) {
    const int kinds = int(message.hello.has_value()) + int(message.shot.has_value()) +
                      int(!message.hostile.empty());
    if (kinds != 1) {
        std::abort();
    }
    if (message.hello) {
        const auto& hello = *message.hello;
        if (hello.resume.empty() && !online::IsPlayerName(hello.player)) {
            std::abort();
        }
        const auto again = online::ReadClientMessage(online::WriteHello(hello));
        if (!again.hello || again.hello->player != hello.player ||
            again.hello->match != hello.match || again.hello->resume != hello.resume ||
            again.hello->players != hello.players) {
            std::abort();
        }
    }
    if (message.shot) {
        const auto again =
            online::ReadClientMessage(online::WriteShot(*message.shot), kMostVersusPlayers);
        if (!again.shot || again.shot->side != message.shot->side ||
            again.shot->x != message.shot->x || again.shot->y != message.shot->y) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The whole input as one message too: the longest ones are refused unread.
    CheckRead(online::ReadClientMessage(bytes));

    boost::asio::io_context io;
    {
        VersusLobby lobby(io, {online::kFastestSpeed});
        std::array<std::shared_ptr<Client>, 3> clients;
        for (auto& client : clients) {
            client = std::make_shared<Client>();
        }
        std::size_t from = 0;
        for (int turn = 0; from <= bytes.size(); ++turn) {
            const auto end = std::min(bytes.find('\n', from), bytes.size());
            const std::string_view line = bytes.substr(from, end - from);
            from = end + 1;
            auto& client = clients[turn % 3];
            if (client->dismissed) {
                continue; // its connection no longer reads
            }
            // Read for the most players a match may have: what is hostile then is hostile in
            // any match (the lobby reads a shot for the sender's match).
            const auto message = online::ReadClientMessage(line, kMostVersusPlayers);
            CheckRead(message);
            lobby.Receive(client, line);
            if (!message.hostile.empty() && !client->dismissed) {
                std::abort();
            }
            io.poll();
        }
        for (auto& client : clients) {
            lobby.Closed(client.get());
        }
        io.poll();
    }
    return 0;
}
