#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

// The short code a match is joined by, told from one player to another.

namespace pelloria::online {

// What a code is made of: no 0/O or 1/I to misread when it is told.
inline constexpr std::string_view kCodeLetters = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
inline constexpr std::size_t kCodeLength = 5;

inline bool IsMatchCode(std::string_view text) {
    return text.size() == kCodeLength && std::all_of(text.begin(), text.end(), [](char c) {
               return kCodeLetters.find(c) != std::string_view::npos;
           });
}

} // namespace pelloria::online
