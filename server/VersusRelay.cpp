#include "server/VersusRelay.h"

namespace pelloria::results {

VersusRelay::VersusRelay(boost::asio::io_context& io, const online::ServerAddress& owner,
                         std::weak_ptr<VersusPeer> client, std::string greeting, Refused refused)
    : connection_(io, owner), client_(std::move(client)), refused_(std::move(refused)) {
    connection_.OpenText(
        std::move(greeting),
        [this](const std::string& text) {
            if (handedBack_) {
                return;
            }
            const std::string type = online::ReadServerMessage(text).type;
            started_ = started_ || type == "start";
            told_ = type == "end" || type == "error";
            if (type == "error" && !started_ && refused_) {
                handedBack_ = true;
                refused_();
                return;
            }
            if (const auto client = client_.lock()) {
                client->Send(text);
            }
        },
        [this](online::Gone) {
            if (handedBack_) {
                return;
            }
            if (const auto client = client_.lock()) {
                client->Dismiss(told_ ? "" : "the server holding the match cannot be reached");
            }
        });
}

VersusRelay::~VersusRelay() = default;

void VersusRelay::Forward(std::string text) { connection_.Send(std::move(text)); }

void VersusRelay::ClientGone() { connection_.Close(); }

} // namespace pelloria::results
