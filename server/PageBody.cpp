/*
 * Compresses a page body to gzip lazily: the first call of Gzipped deflates the text in one pass
 * and keeps it, and later calls return the kept string.
 */
#include "server/PageBody.h"

#include <zlib.h>

namespace pelloria::results {

namespace {

constexpr int kGzipWindow = 15 + 16; // the largest window, with a gzip header

std::string Gzip(const std::string& text) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    // deflateBound sizes the buffer for the whole input, so one Z_FINISH call finishes; otherwise,
    // or when init fails, the result is empty.
    std::string out(deflateBound(&stream, text.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.resize(done ? stream.total_out : 0);
    deflateEnd(&stream);
    return out;
}

} // namespace

const std::string& PageBody::Gzipped() const {
    // Concurrent first callers wait on the one compression; an empty result is kept too, never
    // retried.
    std::call_once(compressed_, [this] { gzipped_ = Gzip(text_); });
    return gzipped_;
}

} // namespace pelloria::results
