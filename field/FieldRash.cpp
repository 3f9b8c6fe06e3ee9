#include "field/FieldRash.h"

namespace pelloria {

namespace {

// A copy that only tries shots shows nothing: its view keeps the group list
// that the search fills and a state, and ignores every other notice.
class SearchOnlyView : public FieldView {
public:
    explicit SearchOnlyView(Field&) {}

    void ResetView(bool) override {}
    void RemoveAllSprites() override { group_.clear(); }
    void Update(int) override {}
    void ClearGroup() override { group_.clear(); }
    void AttachSprite(int, ABall*) override {}
    void DropSprite(int) override {}
    void CreateSprite(int, int) override {}
    void ExplodeSprite(int) override {}
    std::deque<int>& GroupList() override { return group_; }
    ViewState State() const override { return state_; }

private:
    std::deque<int> group_;
    ViewState state_ = ViewState::kIdle;
};

} // namespace

FieldRash::FieldRash()
    : Field4(nullptr, [](Field& field) { return std::make_unique<SearchOnlyView>(field); }) {}

bool FieldRash::DropLoose() {
    return RemoveLoose([](int) {});
}

void FieldRash::CopyCells(const Field& other) { Cells() = other.Cells(); }

} // namespace pelloria
