#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace pelloria {

// The objects a list of unique_ptr owns, seen as plain pointers, without a
// copy. Written out rather than a std::views::transform, which clang 14 (the
// fuzzers' compiler) rejects against GCC 12's standard library.
template <typename T> class PlainPointers {
public:
    using Owners = std::vector<std::unique_ptr<T>>;

    class Iterator {
    public:
        using iterator_concept = std::forward_iterator_tag;
        using iterator_category = std::input_iterator_tag; // it yields values, not references
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using reference = T*;

        Iterator() = default;
        explicit Iterator(typename Owners::const_iterator at) : at_(at) {}
        T* operator*() const { return at_->get(); }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const Iterator&) const = default;

    private:
        typename Owners::const_iterator at_{};
    };

    explicit PlainPointers(const Owners& owners) : owners_(&owners) {}
    Iterator begin() const { return Iterator(owners_->begin()); }
    Iterator end() const { return Iterator(owners_->end()); }
    std::size_t size() const { return owners_->size(); }
    bool empty() const { return owners_->empty(); }
    T* operator[](std::size_t index) const { return (*owners_)[index].get(); }

private:
    const Owners* owners_;
};

} // namespace pelloria
