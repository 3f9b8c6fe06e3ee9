/*
 * Posts a byte body with libcurl's easy interface and gathers the answer into a string, capping
 * its size in the write callback. Global libcurl setup runs once per process before any handle is
 * made. Each call then owns its handle and header list through unique_ptrs that free them on every
 * return. A failed transfer fills only the error text, while a completed exchange sets reached and
 * the HTTP status, whatever that status is.
 */
#include "platform/HttpPost.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace pelloria {

namespace {

struct Reading {
    std::string* into;
    std::size_t largest;
};

// Write callback: appends each piece libcurl delivers until the total would pass the cap. For
// example, with a 64 KiB cap, a 70 KiB answer ends as an error rather than a cut body.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto& reading = *static_cast<Reading*>(user);
    const std::size_t bytes = size * count;
    if (reading.into->size() + bytes > reading.largest) {
        return 0; // more than any answer of the server: libcurl stops with an error
    }
    reading.into->append(data, bytes);
    return bytes;
}

void InitialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

HttpPostAnswer HttpPost(const std::string& url, const std::vector<std::uint8_t>& body,
                        std::chrono::milliseconds timeout, std::size_t largestAnswer) {
    InitialiseOnce();
    HttpPostAnswer answer;
    const std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        answer.error = "no HTTP client";
        return answer;
    }
    const std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(
        curl_slist_append(nullptr, "Content-Type: application/octet-stream"), curl_slist_free_all);
    Reading reading{&answer.body, largestAnswer};
    // libcurl writes a detailed message here on failure. Starting empty lets an untouched buffer
    // fall back to curl_easy_strerror.
    char error[CURL_ERROR_SIZE] = "";
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    // libcurl does not copy POSTFIELDS, so body must stay alive through curl_easy_perform. The
    // caller's reference keeps it alive for this whole call.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(body.data()));
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reading);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L); // it may run on a thread of its own
    // Limits the transfer, including any redirect it might follow, to the two web schemes.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
    const CURLcode result = curl_easy_perform(handle);
    if (result != CURLE_OK) {
        answer.error = *error ? error : curl_easy_strerror(result);
        return answer;
    }
    answer.reached = true;
    // Set only after a completed exchange, so a 404 or 500 still counts as reached, with its code
    // here.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &answer.status);
    return answer;
}

std::string EscapeQueryValue(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            // High nibble, then low nibble. A space (0x20) becomes %20, and a byte 0xC3 becomes
            // %C3.
            escaped += kHex[c >> 4];
            escaped += kHex[c & 15];
        }
    }
    return escaped;
}

} // namespace pelloria
