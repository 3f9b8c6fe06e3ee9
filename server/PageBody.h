#pragma once

#include <mutex>
#include <string>

// A reply's text, with its gzip form made on first need: the list pages are large and
// compress to a few per cent, and a kept page is compressed once, not once a view.

namespace pelloria::results {

class PageBody {
public:
    explicit PageBody(std::string text) : text_(std::move(text)) {}

    const std::string& Text() const { return text_; }
    const std::string& Gzipped() const;

private:
    std::string text_;
    mutable std::once_flag compressed_;
    mutable std::string gzipped_;
};

} // namespace pelloria::results
