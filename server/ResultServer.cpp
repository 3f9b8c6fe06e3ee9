#include "server/ResultServer.h"

#include "server/AddressHash.h"
#include "server/Categories.h"
#include "server/Submission.h"

#include <ctime>
#include <iostream>

namespace pelloria::results {

namespace {

constexpr int kShownRows = 100;
constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kJson = "application/json";
// Keys of the rendered pieces kept between stored rows: a category's table and JSON, its own
// page, and the pages of all.
int SectionKey(int category) { return category; }
int JsonKey(int category) { return 100 + category; }
int PageKey(int category) { return 200 + category; }
constexpr int kAllPage = 0;
constexpr int kAllJson = 100;
constexpr int kAll = 0;

// Only "gzip" counts, and not when the client weighs it at 0.
bool AcceptsGzip(const httplib::Request& request) {
    const std::string accepted = request.get_header_value("Accept-Encoding");
    const auto gzip = accepted.find("gzip");
    return gzip != std::string::npos && accepted.compare(gzip + 4, 4, ";q=0") != 0 &&
           accepted.compare(gzip + 4, 5, "; q=0") != 0;
}

// A reply of known length, compressed here when that pays. Replies are never left to the
// library's own compression, which would compress each view afresh, with brotli at its slowest
// for browsers that offer it.
void Send(const httplib::Request* request, httplib::Response& response,
          std::shared_ptr<const PageBody> body, const char* type) {
    constexpr std::size_t kWorthCompressing = 1024;
    const bool gzip = request && body->Text().size() >= kWorthCompressing &&
                      AcceptsGzip(*request) && !body->Gzipped().empty();
    const std::string& bytes = gzip ? body->Gzipped() : body->Text();
    if (gzip) {
        response.set_header("Content-Encoding", "gzip");
    }
    response.set_header("Vary", "Accept-Encoding");
    response.set_content_provider(
        bytes.size(), type,
        [body, &bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return sink.write(bytes.data() + offset, length);
        });
}

void Refuse(httplib::Response& response, int status, std::string_view title,
            std::string_view reason) {
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    Send(nullptr, response, std::make_shared<PageBody>(RefusedPage(title, reason)), kHtml);
}

// "1" to "16" exactly: no sign, no blanks, no leading zero.
std::optional<int> ReadCategory(const std::string& text) {
    if (text.empty() || text.size() > 2 || text[0] < '1' || text[0] > '9') {
        return std::nullopt;
    }
    int category = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        category = category * 10 + (c - '0');
    }
    return IsCategory(category) ? std::optional(category) : std::nullopt;
}

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

} // namespace

ResultServer::ResultServer(ResultStore& store, ServerOptions options)
    : store_(store), options_(options), secret_(store.Secret()),
      limiter_(options.submissionsPerMinute) {
    http_.Get("/cgi-bin/gameres.pl",
              [this](const httplib::Request& request, httplib::Response& response) {
                  Submit(request, response);
              });
    http_.Get("/", [this](const httplib::Request& request, httplib::Response& response) {
        ShowTop(request, response, false);
    });
    http_.Get("/top", [this](const httplib::Request& request, httplib::Response& response) {
        ShowTop(request, response, false);
    });
    http_.Get("/api/top", [this](const httplib::Request& request, httplib::Response& response) {
        ShowTop(request, response, true);
    });
    http_.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.status == 404) {
            Refuse(response, 404, "Not found", "There is no such page here.");
        }
    });
    http_.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                std::cerr << "pelloria-results: " << e.what() << '\n';
            } catch (...) {
            }
            Refuse(response, 500, "Results unavailable",
                   "The results cannot be reached just now; please try again later.");
        });
    // Reuse of the address lets a restarted server listen at once; the library's default of
    // sharing the port would let a second server start beside the first without a word.
    http_.set_socket_options([](socket_t socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Headers and body go out as separate writes; without this the body waits for an ack.
    http_.set_tcp_nodelay(true);
    http_.set_payload_max_length(64 * 1024);
    http_.set_read_timeout(10);
    http_.set_write_timeout(10);
}

int ResultServer::Bind(const std::string& host, int port) {
    if (port == 0) {
        return http_.bind_to_any_port(host);
    }
    return http_.bind_to_port(host, port) ? port : -1;
}

bool ResultServer::Run() { return http_.listen_after_bind(); }

void ResultServer::Stop() { http_.stop(); }

std::string ResultServer::SenderOf(const httplib::Request& request) const {
    if (options_.trustForwarded && request.has_header("X-Forwarded-For")) {
        // The proxy in front appends the address it was reached from: the last one is its own.
        const std::string forwarded = request.get_header_value("X-Forwarded-For");
        const auto comma = forwarded.rfind(',');
        const std::string last =
            Trimmed(comma == std::string::npos ? forwarded : forwarded.substr(comma + 1));
        if (!last.empty()) {
            return last;
        }
    }
    return request.remote_addr;
}

void ResultServer::Submit(const httplib::Request& request, httplib::Response& response) {
    const std::string sender = HashAddress(secret_, SenderOf(request));
    if (!limiter_.Allow(sender, RateLimiter::Clock::now())) {
        response.set_header("Retry-After", "60");
        Refuse(response, 429, "Too many results",
               "Please wait a minute before sending another result.");
        return;
    }
    const auto read = ReadSubmission(request.get_param_value("g"), request.get_param_value("e"));
    if (const auto* error = std::get_if<SubmissionError>(&read)) {
        Refuse(response, 400, "This result was not stored",
               "It was refused: " + error->reason + ".");
        return;
    }
    const auto& submission = std::get<Submission>(read);
    ResultRow row{static_cast<std::int64_t>(std::time(nullptr)), submission.category,
                  submission.value, submission.name, sender};
    const bool stored = store_.Add(row);
    if (stored) {
        Forget(row.category);
    }
    const int rank = store_.RankOf(row.category, row.value);
    const int total = store_.Count(row.category);
    response.set_header("Cache-Control", "no-store");
    Send(&request, response, std::make_shared<PageBody>(SubmittedPage(row, stored, rank, total)),
         kHtml);
}

void ResultServer::Forget(int category) {
    std::lock_guard lock(cacheMutex_);
    for (int key :
         {SectionKey(category), JsonKey(category), PageKey(category), kAllPage, kAllJson}) {
        cache_.erase(key);
    }
    ++generations_[category];
    ++generations_[kAll];
}

CategoryList ResultServer::ListOf(int category) {
    return {category, store_.Count(category), store_.Best(category, kShownRows)};
}

std::shared_ptr<const PageBody> ResultServer::Cached(int key, int generation,
                                                     const std::function<std::string()>& make) {
    const auto now = std::chrono::steady_clock::now();
    std::uint64_t before;
    {
        std::lock_guard lock(cacheMutex_);
        if (const auto found = cache_.find(key);
            found != cache_.end() && now - found->second.made < options_.keepPages) {
            return found->second.body;
        }
        before = generations_[generation];
    }
    auto made = std::make_shared<const PageBody>(make());
    std::lock_guard lock(cacheMutex_);
    // A row stored meanwhile makes this one stale already.
    if (before == generations_[generation]) {
        cache_.insert_or_assign(key, KeptPiece{made, now});
    }
    return made;
}

std::shared_ptr<const PageBody> ResultServer::Section(int category) {
    return Cached(SectionKey(category), category,
                  [&] { return CategorySection(ListOf(category)); });
}

std::shared_ptr<const PageBody> ResultServer::Json(int category) {
    return Cached(JsonKey(category), category, [&] { return CategoryJson(ListOf(category)); });
}

void ResultServer::ShowTop(const httplib::Request& request, httplib::Response& response,
                           bool json) {
    std::optional<int> category;
    if (request.has_param("category")) {
        category = ReadCategory(request.get_param_value("category"));
        if (!category) {
            Refuse(response, 400, "No such category",
                   "The category must be a number from 1 to 16.");
            return;
        }
    } else if (request.path == "/top") {
        Refuse(response, 400, "No such category", "Which category? Add ?category=1 to 16.");
        return;
    }
    if (category) {
        Send(&request, response,
             json ? Json(*category)
                  : Cached(PageKey(*category), *category,
                           [&] { return TopPage({Section(*category)->Text()}, category); }),
             json ? kJson : kHtml);
        return;
    }
    const auto body = Cached(json ? kAllJson : kAllPage, kAll, [&] {
        std::vector<std::string> parts;
        for (int each : CategoriesInPageOrder()) {
            parts.push_back(json ? Json(each)->Text() : Section(each)->Text());
        }
        return json ? AllCategoriesJson(parts) : TopPage(parts, std::nullopt);
    });
    Send(&request, response, body, json ? kJson : kHtml);
}

} // namespace pelloria::results
