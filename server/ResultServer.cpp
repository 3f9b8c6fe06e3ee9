/*
 * Answers the results service's HTTP requests: Route sends each path to storing a result or a
 * checked recording, issuing seeds, or showing tables, daily and puzzle lists, versus standings
 * and kept match records. Handle is the full path and turns store failures into 503 pages. Quick
 * runs the same routing but answers only from pieces already rendered, and yields nothing where
 * work would be needed. Rendered pieces are kept in cache_ under keys, each stamped with a
 * generation that Forget bumps when a row is stored, and Cached remakes them outside the lock.
 * Senders are throttled per network and stored only as addresses hashed with the store's secret.
 */
#include "server/ResultServer.h"

#include "server/AddressHash.h"
#include "server/Categories.h"
#include "server/Network.h"
#include "server/Submission.h"

#include "game/DailyChallenge.h"
#include "game/PuzzleProgress.h"
#include "game/RecordingCheck.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <iostream>
#include <limits>

namespace pelloria::results {

namespace {

constexpr int kShownRows = 100;
constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kJson = "application/json";
// A type of our own, which the game's desktop entry opens.
constexpr const char* kRecordingType = "application/x-pelloria-recording";
constexpr std::size_t kWorthCompressing = 1024;
// How long the database counts as away after it failed to answer.
constexpr std::chrono::seconds kAwayFor{2};
// Keys of the rendered pieces: a category's table and JSON, its own page, and the pages of all.
int SectionKey(int category) { return category; }
// With categories read as 1 to 16 the key ranges never meet: category 3's table is key 3, its JSON
// 103 and its page 203, while 0 and 100 hold the pages of all.
int JsonKey(int category) { return 100 + category; }
int PageKey(int category) { return 200 + category; }
constexpr int kAllPage = 0;
constexpr int kAllJson = 100;
// Index 0 of generations_, which every stored row bumps and against which the all-categories
// pieces are checked.
constexpr int kAll = 0;

// Only "gzip" counts, and not when the client weighs it at 0.
bool AcceptsGzip(const HttpRequest& request) {
    const std::string accepted = request.Header("accept-encoding");
    // Only the first "gzip" is looked at: "gzip, deflate" is accepted, while "gzip;q=0" and "gzip;
    // q=0" are refused.
    const auto gzip = accepted.find("gzip");
    return gzip != std::string::npos && accepted.compare(gzip + 4, 4, ";q=0") != 0 &&
           accepted.compare(gzip + 4, 5, "; q=0") != 0;
}

// A reply of known length, compressed when the client takes it. Only whole bodies are sent:
// ranges are not served, so no request can point past the bytes of a page.
HttpResponse Send(const HttpRequest* request, std::shared_ptr<const PageBody> body,
                  const char* type) {
    // Compression needs a request to ask (refusals pass none), a body of at least 1024 bytes, a
    // client that takes gzip and a compressed form that is not empty.
    const bool gzip = request && body->Text().size() >= kWorthCompressing &&
                      AcceptsGzip(*request) && !body->Gzipped().empty();
    HttpResponse response;
    response.contentType = type;
    response.body = gzip ? body->Gzipped() : body->Text();
    // The shared body is handed to the response only after its text was taken through it.
    response.owner = std::move(body);
    if (gzip) {
        response.headers.emplace_back("Content-Encoding", "gzip");
    }
    // Sent whether the body is compressed or not, so shared caches keep the two encodings apart.
    response.headers.emplace_back("Vary", "Accept-Encoding");
    return response;
}

// Refusal pages are never compressed, since no request is passed, and they are marked never to be
// stored by caches.
HttpResponse Refuse(int status, std::string_view title, std::string_view reason) {
    HttpResponse response =
        Send(nullptr, std::make_shared<PageBody>(RefusedPage(title, reason)), kHtml);
    response.status = status;
    response.headers.emplace_back("Cache-Control", "no-store");
    return response;
}

HttpResponse Unavailable() {
    // A statement the database took just before it fell silent may still be carried out, so
    // the sender is not told that nothing was stored; sending again is safe.
    HttpResponse response = Refuse(503, "Results unavailable",
                                   "The results cannot be reached just now; please send it "
                                   "again in a minute. A result sent twice counts once.");
    response.headers.emplace_back("Retry-After", "60");
    return response;
}

// "1" to "16" exactly: no sign, no blanks, no leading zero.
std::optional<int> ReadCategory(const std::string& text) {
    // The first character must be 1 to 9, so "07", "+7" and " 7" fail here. "16" reads as 16 and
    // is then left to IsCategory.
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

// Recordings up to this are read and answered in JSON; those larger than any game's but within
// it are refused by the check, larger ones by the HTTP side alone.
constexpr std::size_t kLargestUpload = 2 * kMostCheckedBytes;

HttpResponse JsonAnswer(int status, const nlohmann::json& body) {
    HttpResponse response = HttpResponse::Text(
        status, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", kJson);
    response.headers.emplace_back("Cache-Control", "no-store");
    return response;
}

HttpResponse JsonRefusal(int status, std::string_view reason) {
    return JsonAnswer(status, {{"error", reason}});
}

// Behind a proxy every connection comes from the proxy: a cap per address would be a cap on all.
HttpServerOptions HttpOptions(const ServerOptions& options) {
    HttpServerOptions http = options.http;
    // Zero means no size was set, so twice the largest checked recording is used instead.
    if (http.largestUpload == 0) {
        http.largestUpload = kLargestUpload;
    }
    if (options.trustForwarded) {
        http.connectionsPerNetwork = 0;
    }
    return http;
}

std::string Trimmed(std::string_view text) {
    // Example: " x\t" gives "x"; a text of blanks only gives an empty string.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

} // namespace

// The secret is read from the store once, here, and serves both for hashing senders and for
// tickets_. The HTTP side gets Handle as its full handler and Quick as its quick one.
ResultServer::ResultServer(ResultStore& store, ServerOptions options)
    : store_(store), writer_(store), options_(options), secret_(store.Secret()),
      limiter_(options.submissionsPerMinute), seedLimiter_(options.seedsPerMinute),
      tickets_(secret_),
      http_([this](const HttpRequest& request) { return Handle(request); },
            [this](const HttpRequest& request) { return Quick(request); }, HttpOptions(options)) {}

int ResultServer::Bind(const std::string& host, int port) { return http_.Bind(host, port); }

bool ResultServer::Run() { return http_.Run(); }

void ResultServer::Stop() { http_.Stop(); }

HttpResponse ResultServer::Handle(const HttpRequest& request) {
    try {
        // With quick false, every branch of Route yields a response, so the dereference holds.
        return *Route(request, false);
    } catch (const StoreUnavailable& e) {
        // For the next two seconds, Kept serves whatever piece it holds, however old, instead of
        // letting callers ask the database again.
        awayUntil_ = (Clock::now() + kAwayFor).time_since_epoch().count();
        std::cerr << "pelloria-results: " << e.what() << '\n';
        return Unavailable();
    } catch (const std::exception& e) {
        std::cerr << "pelloria-results: " << e.what() << '\n';
        return Refuse(500, "Results unavailable",
                      "The results cannot be shown just now; please try again later.");
    }
}

std::optional<HttpResponse> ResultServer::Quick(const HttpRequest& request) {
    return Route(request, true);
}

std::optional<HttpResponse> ResultServer::Route(const HttpRequest& request, bool quick) {
    // Results may arrive here by GET or by POST. On the quick path, every route that writes to or
    // reads from the store yields nothing.
    if (request.path == "/cgi-bin/gameres.pl") {
        return quick ? std::nullopt : std::optional(Submit(request));
    }
    if (request.path == "/api/recordings") {
        return quick ? std::nullopt : std::optional(SubmitRecording(request));
    }
    // Answered on the quick path as well, since it reads no store and checks its own method.
    if (request.path == "/api/seed") {
        return IssueSeed(request);
    }
    // Every remaining path only shows data, so a POST to any of them is refused here.
    if (request.method == "POST") {
        HttpResponse refused =
            HttpResponse::Text(405, "Only GET is served here.\n", "text/plain; charset=utf-8");
        refused.headers.emplace_back("Allow", "GET, HEAD");
        return refused;
    }
    if (request.path == "/" || request.path == "/top") {
        return ShowTop(request, false, quick);
    }
    if (request.path == "/api/top") {
        return ShowTop(request, true, quick);
    }
    if (request.path == "/recording") {
        return quick ? std::nullopt : std::optional(SendRecording(request));
    }
    if (request.path == "/daily" || request.path == "/api/daily") {
        return quick ? std::nullopt
                     : std::optional(ShowDaily(request, request.path == "/api/daily"));
    }
    if (request.path == "/puzzle") {
        return quick ? std::nullopt : std::optional(ShowPuzzle(request));
    }
    if (request.path == "/versus" || request.path == "/api/versus") {
        return quick ? std::nullopt : std::optional(ShowVersus(request.path == "/api/versus"));
    }
    // The rest of the path after the prefix is taken as the id.
    if (request.path.starts_with(kMatchRecordPath)) {
        return quick ? std::nullopt
                     : std::optional(
                           ShowMatchRecord(request.path.substr(std::strlen(kMatchRecordPath))));
    }
    return Refuse(404, "Not found", "There is no such page here.");
}

HttpResponse ResultServer::ShowVersus(bool json) {
    // The latest matches: enough for every player of a busy server's recent weeks.
    try {
        // Made afresh for each request, with no cache. Any failure gives a 503 here rather than
        // reaching Handle.
        const auto standings = VersusStandings(store_.LatestMatchRecords(kVersusMatchesCounted));
        return json ? HttpResponse::Text(200, VersusJson(standings) + "\n", kJson)
                    : HttpResponse::Text(200, VersusPage(standings), kHtml);
    } catch (const std::exception& e) {
        std::cerr << "pelloria-results: " << e.what() << '\n';
        return json ? JsonRefusal(503, "the matches cannot be read just now")
                    : Refuse(503, "Results unavailable",
                             "The matches cannot be shown just now; please try again later.");
    }
}

// The packs the server lists, or one pack's levels each with its best results.
HttpResponse ResultServer::ShowPuzzle(const HttpRequest& request) {
    const std::string name = request.Param("pack");
    // Without a pack, only the server's own list of names is shown, and the store is not read.
    if (name.empty()) {
        std::vector<std::string> names;
        for (const LevelPack& pack : options_.levelPacks) {
            names.push_back(pack.name);
        }
        return HttpResponse::Text(200, PuzzlePage(names), kHtml);
    }
    const auto pack = std::find_if(options_.levelPacks.begin(), options_.levelPacks.end(),
                                   [&](const LevelPack& listed) { return listed.name == name; });
    if (pack == options_.levelPacks.end()) {
        return Refuse(404, "No such pack", "This server lists no level pack of that name.");
    }
    constexpr int kBestShown = 1;
    try {
        std::vector<PuzzleLevelRow> levels;
        for (std::size_t i = 0; i < pack->levels.size(); ++i) {
            const int list = PuzzleCategory(pack->name, pack->levels[i]);
            // Each level costs two store calls: the list's total and its single best row. Level
            // numbers shown start at 1.
            levels.push_back({static_cast<int>(i) + 1,
                              pack->levels[i].name,
                              {store_.Count(list), store_.Best(list, kBestShown)}});
        }
        HttpResponse response = HttpResponse::Text(200, PuzzlePackPage(pack->name, levels), kHtml);
        // The page is made from the store each time, so caches are told not to keep it.
        response.headers.emplace_back("Cache-Control", "no-store");
        return response;
    } catch (const std::exception& e) {
        std::cerr << "pelloria-results: " << e.what() << '\n';
        return Refuse(503, "Results unavailable",
                      "The results cannot be shown just now; please try again later.");
    }
}

HttpResponse ResultServer::ShowMatchRecord(const std::string& id) {
    // Only 32 lowercase hex characters reach the store; any other id gets the same 404 as an
    // unknown one.
    const bool wellFormed = id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
                                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                            });
    try {
        if (const auto record = wellFormed ? store_.MatchRecord(id) : std::nullopt) {
            return HttpResponse::Text(200, *record + "\n", kJson);
        }
        return JsonRefusal(404, "no match was kept under that id");
    } catch (const StoreUnavailable&) {
        HttpResponse refused = JsonRefusal(503, "the records cannot be reached just now");
        // Two seconds, the time Handle counts the database as away after a failure.
        refused.headers.emplace_back("Retry-After", "2");
        return refused;
    } catch (const std::exception& e) {
        std::cerr << "pelloria-results: " << e.what() << '\n';
        return JsonRefusal(500, "the records cannot be read just now");
    }
}

std::string ResultServer::SenderOf(const HttpRequest& request) const {
    if (options_.trustForwarded) {
        // The proxy in front appends the address it was reached from to whatever the sender
        // wrote, in one line or several: the last entry of all is the proxy's own.
        const auto lines = request.HeaderLines("x-forwarded-for");
        if (!lines.empty()) {
            // Only the last header line counts, and within it only the text after the last comma:
            // "x, y" gives "y". An empty entry falls back to the connection's address.
            const std::string& forwarded = lines.back();
            const auto comma = forwarded.rfind(',');
            const std::string last =
                Trimmed(comma == std::string::npos ? forwarded : forwarded.substr(comma + 1));
            if (!last.empty()) {
                return last;
            }
        }
    }
    return request.remoteAddress;
}

std::optional<HttpResponse> ResultServer::Throttle(const HttpRequest& request, bool json) {
    // Counted per network: one IPv6 /64 holds more addresses than anyone could wait out.
    if (limiter_.Allow(NetworkOf(SenderOf(request)), RateLimiter::Clock::now())) {
        return std::nullopt;
    }
    HttpResponse refused =
        json ? JsonRefusal(429, "too many results from your network: wait a minute")
             : Refuse(429, "Too many results",
                      "Please wait a minute before sending another result.");
    refused.headers.emplace_back("Retry-After", "60");
    return refused;
}

HttpResponse ResultServer::Submit(const HttpRequest& request) {
    // The address is hashed first, and only the hash is kept with the row.
    const std::string sender = HashAddress(secret_, SenderOf(request));
    if (auto refused = Throttle(request, false)) {
        return *refused;
    }
    const auto read = ReadSubmission(request.Param("g"), request.Param("e"));
    if (const auto* error = std::get_if<SubmissionError>(&read)) {
        return Refuse(400, "This result was not stored", "It was refused: " + error->reason + ".");
    }
    const auto& submission = std::get<Submission>(read);
    // The submission's category is stored as the list number itself, and no recording is kept.
    ResultRow row{static_cast<std::int64_t>(std::time(nullptr)), submission.category,
                  submission.value, submission.name, sender};
    const AddedResult added = writer_.Add({row, {}});
    // A result already stored is answered with its rank but does not make cached pages stale.
    if (added.isNew) {
        Forget(row.category);
    }
    HttpResponse response =
        Send(&request,
             std::make_shared<PageBody>(SubmittedPage(row, added.isNew, added.rank, added.total)),
             kHtml);
    response.headers.emplace_back("Cache-Control", "no-store");
    return response;
}

// The game sends a finished game's recording; the score is what the rules make of it.
HttpResponse ResultServer::SubmitRecording(const HttpRequest& request) {
    if (request.method != "POST") {
        HttpResponse refused = JsonRefusal(405, "send the recording with POST");
        refused.headers.emplace_back("Allow", "POST");
        return refused;
    }
    if (auto refused = Throttle(request, true)) {
        return *refused;
    }
    const std::string name = request.Param("name");
    if (name.size() > kLongestName) {
        return JsonRefusal(400, "the name is longer than 100 characters");
    }
    if (!IsPrintableName(name)) {
        return JsonRefusal(400, "the name holds characters the game cannot type");
    }
    ModelReplayBudget budget;
    // The check has its own time budget, counted from now.
    budget.deadline = std::chrono::steady_clock::now() + options_.checkBudget;
    const CheckedGame game =
        CheckRecording(std::vector<std::uint8_t>(request.body.begin(), request.body.end()), budget);
    if (!game.refusal.empty()) {
        // A recording too large for the check gives 413; any other refusal gives 422.
        return JsonRefusal(game.refusal == kTooLargeRefusal ? 413 : 422, game.refusal);
    }
    if (game.seedOrigin == CheckedSeed::kDailyPractice) {
        return JsonRefusal(422, "it is a practice game of a daily board");
    }
    const std::time_t now = std::time(nullptr);
    std::optional<std::time_t> ticketIssued;
    if (game.seedOrigin == CheckedSeed::kServer) {
        // The issue time is read before Take uses the ticket up, so it can be given back if
        // storing fails.
        ticketIssued = tickets_.IssuedAt(game.seedValue);
        switch (tickets_.Take(game.seed, game.seedValue, now)) {
        case SeedTickets::Use::kTaken: break;
        case SeedTickets::Use::kForged:
            return JsonRefusal(422, "its seed was not issued by this server");
        case SeedTickets::Use::kUnknown:
            return JsonRefusal(422, "its seed was used already or is no longer known here");
        case SeedTickets::Use::kExpired:
            return JsonRefusal(422, "its seed was issued more than a day before");
        }
    }
    // A level's balls come from the level, not from a seed: one list per level and pack,
    // where no game counts as played offline.
    const bool puzzle = IsPuzzleCategory(game.category);
    const bool offline = !puzzle && game.seedOrigin == CheckedSeed::kOffline;
    // Example: a ranked game of category 4 goes to the ranked list of 4 and links to
    // /top?category=4; an offline game goes to the offline list with the same link.
    int list = ListNumber(game.category, offline ? ListKind::kOffline : ListKind::kRanked);
    std::string page = "/top?category=" + std::to_string(game.category);
    if (puzzle) {
        list = game.category;
        // Levels are counted from 0 in the game and from 1 in the page's anchors.
        page = PuzzlePackLink(game.puzzlePack) + "#level-" + std::to_string(game.puzzleIndex + 1);
    } else if (game.seedOrigin == CheckedSeed::kDaily) {
        const auto day = DayOfNumber(game.seedValue);
        // A daily game must carry the exact seed of the day its number names, in a daily mode, and
        // that day must still be open now.
        if (!day || !IsDailyMode(game.mode) || game.seed != DailySeed(*day, game.mode)) {
            return JsonRefusal(422, "its seed is not the daily seed of its day");
        }
        if (!DayOpenAt(*day, now)) {
            return JsonRefusal(422, "it is a daily game of another day");
        }
        list = DailyListNumber(game.category, DaysSinceEpoch(*day));
        page = "/daily?day=" + DayText(*day) + "&category=" + std::to_string(game.category);
    }
    // The name is stored as ShownName renders it, after the checks above on the name as sent.
    const ResultRow row{static_cast<std::int64_t>(now), list, game.value, ShownName(name),
                        HashAddress(secret_, SenderOf(request))};
    AddedResult added;
    try {
        // Kept with its row, so that anyone can watch the game that made it.
        added = writer_.Add({row, std::string(request.body)});
    } catch (...) {
        // Take used the ticket up; giving it back with its issue time lets the same recording be
        // sent again after a failed store. The error still goes on to Handle.
        if (ticketIssued) {
            tickets_.GiveBack(game.seedValue, *ticketIssued); // sending again must work
        }
        throw;
    }
    if (added.isNew) {
        Forget(list);
    }
    // "stored" is false for a duplicate, which still gets its rank.
    return JsonAnswer(200, {{"checked", true},
                            {"score", game.value},
                            {"category", game.category},
                            {"rank", added.rank},
                            {"offline", offline},
                            {"daily", game.seedOrigin == CheckedSeed::kDaily},
                            {"stored", added.isNew},
                            {"page", page}});
}

// A seed for a game about to start: the game ranked on it is checked to have
// started from it, and only one game takes it.
HttpResponse ResultServer::IssueSeed(const HttpRequest& request) {
    if (request.method != "POST") {
        HttpResponse refused = JsonRefusal(405, "ask for a seed with POST");
        refused.headers.emplace_back("Allow", "POST");
        return refused;
    }
    // Seeds have a limiter of their own, so asking for seeds does not use up the allowance for
    // results.
    if (!seedLimiter_.Allow(NetworkOf(SenderOf(request)), RateLimiter::Clock::now())) {
        HttpResponse refused = JsonRefusal(429, "too many seeds asked for: wait a minute");
        refused.headers.emplace_back("Retry-After", "60");
        return refused;
    }
    const auto issued = tickets_.Issue(std::time(nullptr));
    // Issue may yield nothing, and then the client is asked to wait a minute.
    if (!issued) {
        HttpResponse refused = JsonRefusal(503, "no seed can be issued just now");
        refused.headers.emplace_back("Retry-After", "60");
        return refused;
    }
    return JsonAnswer(200, {{"seed", issued->seed},
                            {"ticket", issued->ticket},
                            {"validSeconds", SeedTickets::kValidFor}});
}

// The recording kept with a checked row, as a file the game opens.
HttpResponse ResultServer::SendRecording(const HttpRequest& request) {
    const auto list = ReadPlainNumber(request.Param("list"));
    const auto value = ReadPlainNumber(request.Param("value"));
    const std::string name = request.Param("name");
    std::string recording;
    // A number that does not read, a list number beyond int or an overlong name skips the store
    // and ends in the same 404 as an unknown result.
    if (list && value && *list <= std::numeric_limits<int>::max() && name.size() <= kLongestName) {
        recording = store_.RecordingOf(static_cast<int>(*list), name, *value);
    }
    if (recording.empty()) {
        return Refuse(404, "No such game", "No recording is kept for that result.");
    }
    std::string file;
    // Every character but a letter or a digit becomes '_', so the name cannot break out of the
    // quoted file name. Example: "Ann B." with value 1200 gives pelloria-Ann_B_-1200.plrec.
    for (char c : name) {
        file += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    HttpResponse response = HttpResponse::Text(200, std::move(recording), kRecordingType);
    response.headers.emplace_back("Content-Disposition", "attachment; filename=\"pelloria-" + file +
                                                             "-" + std::to_string(*value) +
                                                             ".plrec\"");
    // A kept game never changes.
    response.headers.emplace_back("Cache-Control", "public, max-age=86400, immutable");
    return response;
}

// One day's table of a daily mode's category, made afresh each time.
HttpResponse ResultServer::ShowDaily(const HttpRequest& request, bool json) {
    const auto day = ParseDay(request.Param("day"));
    const auto category = ReadCategory(request.Param("category"));
    // Both values must read, and the category's mode must be a daily one; otherwise the answer is
    // a 400 in the format asked for.
    if (!day || !category || !IsDailyMode(ModeOf(*category))) {
        return json ? JsonRefusal(400, "give a day as YYYY-MM-DD and a category of a daily mode")
                    : Refuse(400, "No such table",
                             "Give a day as YYYY-MM-DD and the category of a daily mode.");
    }
    const int list = DailyListNumber(*category, DaysSinceEpoch(*day));
    // Only the ranked rows of that day's list are filled; the offline and unchecked lists stay
    // empty. Store errors are not caught here, so Handle answers them.
    CategoryList lists{*category, {store_.Count(list), store_.Best(list, kShownRows)}, {}, {}};
    HttpResponse response =
        json ? Send(&request, std::make_shared<PageBody>(CategoryJson(lists)), kJson)
             : Send(&request,
                    std::make_shared<PageBody>(TopPage({CategorySection(lists)}, category)), kHtml);
    response.headers.emplace_back("Cache-Control", "no-store");
    return response;
}

void ResultServer::Forget(int list) {
    std::lock_guard lock(cacheMutex_);
    // A puzzle level's list bumps only the all-categories generation.
    if (!IsPuzzleCategory(list)) { // no page shows a level's list yet
        // Any piece of this category stamped with the old number stops being current in Kept.
        ++generations_[static_cast<std::size_t>(CategoryOfList(list))];
    }
    ++generations_[kAll];
}

CategoryList ResultServer::ListOf(int category) {
    const auto rows = [&](ListKind kind) {
        // Six store calls in all: a total and the best 100 rows for each of the three lists.
        const int list = ListNumber(category, kind);
        return RowList{store_.Count(list), store_.Best(list, kShownRows)};
    };
    return {category, rows(ListKind::kRanked), rows(ListKind::kOffline),
            rows(ListKind::kUnchecked)};
}

ResultServer::Body ResultServer::Kept(int key, int generation, Clock::time_point now) {
    const auto found = cache_.find(key);
    if (found == cache_.end()) {
        return nullptr;
    }
    const KeptPiece& piece = found->second;
    const auto age = now - piece.made;
    // Callers hold cacheMutex_. A piece is served in four cases: its generation still matches and
    // it is younger than keepPages; it is younger than both remakeEvery and keepPages, whatever
    // its generation; the database counts as away; or another caller is remaking it.
    const bool current = piece.generation == generations_[generation] && age < options_.keepPages;
    // Example: with remakeEvery at 5 s and keepPages at 60 s, a busy category is remade at most
    // every 5 s, and a quiet one is kept for up to 60 s.
    const bool recent = age < std::min(options_.remakeEvery, options_.keepPages);
    const bool away = now.time_since_epoch().count() < awayUntil_;
    return current || recent || away || piece.remaking ? piece.body : nullptr;
}

ResultServer::Body ResultServer::Cached(int key, int generation,
                                        const std::function<std::string()>& make, bool quick) {
    const auto now = Clock::now();
    std::uint64_t before;
    {
        std::lock_guard lock(cacheMutex_);
        // On the quick path nothing is made: the kept piece is returned, or null when none may be
        // served.
        if (Body kept = Kept(key, generation, now); kept || quick) {
            return kept;
        }
        // The generation is read before making, so a row stored during the make leaves the new
        // piece stale, and it is remade on a later view.
        before = generations_[generation];
        // When no piece is kept yet there is nothing to mark, so concurrent callers may each make
        // the piece, and the last one stored wins.
        if (const auto found = cache_.find(key); found != cache_.end()) {
            // Views meanwhile take the old piece rather than make it too.
            found->second.remaking = true;
        }
    }
    Body made;
    try {
        // Made outside the lock, since making may call the store.
        made = std::make_shared<const PageBody>(make());
        if (made->Text().size() >= kWorthCompressing) {
            made->Gzipped(); // here, so that quick answers never compress
        }
    } catch (const StoreUnavailable&) {
        std::lock_guard lock(cacheMutex_);
        // The flag is cleared so that a later view tries again; with no older piece, the failure
        // goes on to the caller.
        if (const auto found = cache_.find(key); found != cache_.end()) {
            found->second.remaking = false;
            return found->second.body; // the last one made, while the database is away
        }
        throw;
    } catch (...) {
        std::lock_guard lock(cacheMutex_);
        if (const auto found = cache_.find(key); found != cache_.end()) {
            found->second.remaking = false;
        }
        throw;
    }
    std::lock_guard lock(cacheMutex_);
    // Stored with the generation read before making and with the remaking flag cleared.
    cache_.insert_or_assign(key, KeptPiece{made, now, before, false});
    return made;
}

ResultServer::Body ResultServer::Section(int category) {
    // The category page and the page of all both reuse this cached table.
    return Cached(
        SectionKey(category), category, [&] { return CategorySection(ListOf(category)); }, false);
}

ResultServer::Body ResultServer::Json(int category) {
    // ShowTop uses the same key for one category's JSON, so both share one piece.
    return Cached(
        JsonKey(category), category, [&] { return CategoryJson(ListOf(category)); }, false);
}

std::optional<HttpResponse> ResultServer::ShowTop(const HttpRequest& request, bool json,
                                                  bool quick) {
    std::optional<int> category;
    // A category, when given, must read as 1 to 16. /top needs one, while / and /api/top without
    // it show every category.
    if (request.HasParam("category")) {
        category = ReadCategory(request.Param("category"));
        if (!category) {
            return Refuse(400, "No such category", "The category must be a number from 1 to 16.");
        }
    } else if (request.path == "/top") {
        return Refuse(400, "No such category", "Which category? Add ?category=1 to 16.");
    }
    Body body;
    if (category) {
        // A category's page is cached apart from its table: making the page fetches the table
        // through Section, which is itself cached.
        body = json ? Cached(
                          JsonKey(*category), *category,
                          [&] { return CategoryJson(ListOf(*category)); }, quick)
                    : Cached(
                          PageKey(*category), *category,
                          [&] { return TopPage({Section(*category)->Text()}, category); }, quick);
    } else {
        // The pages of all are stamped with the all-categories generation, which every stored row
        // bumps. Their make gathers each category's cached piece in page order.
        body = Cached(
            json ? kAllJson : kAllPage, kAll,
            [&] {
                std::vector<std::string> parts;
                for (int each : CategoriesInPageOrder()) {
                    parts.push_back(json ? Json(each)->Text() : Section(each)->Text());
                }
                return json ? AllCategoriesJson(parts) : TopPage(parts, std::nullopt);
            },
            quick);
    }
    // Happens only on the quick path, when no kept piece may be served.
    if (!body) {
        return std::nullopt;
    }
    return Send(&request, body, json ? kJson : kHtml);
}

} // namespace pelloria::results
