#pragma once

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <cstdint>
#include <unordered_map>
#include <utility>

// The values of every list in memory, ordered, so that a rank and a total cost a walk down
// a tree rather than a count through the database's index.

namespace pelloria::results {

class RankIndex {
public:
    void Add(int category, std::int64_t value);
    // Rows of the category with a value above, or below, the given one.
    int Above(int category, std::int64_t value) const;
    int Below(int category, std::int64_t value) const;
    // 1 + the rows strictly better than the value.
    int Rank(int category, std::int64_t value, bool lowerIsBetter) const;
    int Count(int category) const;
    void Clear();
    // Drops one list, to be read afresh.
    void Clear(int category);

private:
    // The value and a serial number, so that equal values are kept apart.
    using Key = std::pair<std::int64_t, std::uint64_t>;
    using Tree =
        __gnu_pbds::tree<Key, __gnu_pbds::null_type, std::less<Key>, __gnu_pbds::rb_tree_tag,
                         __gnu_pbds::tree_order_statistics_node_update>;
    const Tree* Of(int category) const;

    std::unordered_map<int, Tree> trees_; // by list number
    std::uint64_t serial_ = 0;
};

} // namespace pelloria::results
