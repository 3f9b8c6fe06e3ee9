/*
 * Keeps each category's values in an order-statistics tree, so a count above or below a value
 * comes from one walk down the tree. Each key pairs the value with a serial, so equal values are
 * kept as separate entries.
 */
#include "server/RankIndex.h"

#include <limits>

namespace pelloria::results {

const RankIndex::Tree* RankIndex::Of(int category) const {
    const auto found = trees_.find(category);
    return found == trees_.end() ? nullptr : &found->second;
}

void RankIndex::Add(int category, std::int64_t value) {
    if (category >= 1) {
        trees_[category].insert({value, serial_++});
    }
}

int RankIndex::Above(int category, std::int64_t value) const {
    const Tree* tree = Of(category);
    if (!tree) {
        return 0;
    }
    // The keys before (value, largest serial) are all those whose value is at most the given one.
    // Example: values 5, 7, 7, 9 give 3 here, so Above(7) = 1.
    const auto notAbove = tree->order_of_key({value, std::numeric_limits<std::uint64_t>::max()});
    return static_cast<int>(tree->size() - notAbove);
}

int RankIndex::Below(int category, std::int64_t value) const {
    const Tree* tree = Of(category);
    return tree ? static_cast<int>(tree->order_of_key({value, 0})) : 0;
}

int RankIndex::Rank(int category, std::int64_t value, bool lowerIsBetter) const {
    return 1 + (lowerIsBetter ? Below(category, value) : Above(category, value));
}

int RankIndex::Count(int category) const {
    const Tree* tree = Of(category);
    return tree ? static_cast<int>(tree->size()) : 0;
}

void RankIndex::Clear() { trees_.clear(); }

void RankIndex::Clear(int category) { trees_.erase(category); }

} // namespace pelloria::results
