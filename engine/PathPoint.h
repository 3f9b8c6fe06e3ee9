#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace pelloria {

// One point of a sprite's path: its top-left position, depth and the speed
// to travel there with.
struct PathPoint {
    double x = 0;
    double y = 0;
    double z = 0;
    double speed = 0;

    bool operator==(const PathPoint&) const = default;
};

// Sprites consume their path from the front; planners append at the back.
// A path holds a few points at most, and most sprites never have one: an
// empty path takes no memory (every sprite and each of its sequences has one).
class ShotPath {
public:
    ShotPath() = default;
    ShotPath(std::initializer_list<PathPoint> points) : points_(points) {}
    bool empty() const { return points_.empty(); }
    std::size_t size() const { return points_.size(); }
    void clear() { points_.clear(); }
    void assign(std::size_t count, const PathPoint& point) { points_.assign(count, point); }
    void push_back(const PathPoint& point) { points_.push_back(point); }
    void pop_back() { points_.pop_back(); }
    void pop_front() { points_.erase(points_.begin()); }
    PathPoint& front() { return points_.front(); }
    const PathPoint& front() const { return points_.front(); }
    PathPoint& back() { return points_.back(); }
    const PathPoint& back() const { return points_.back(); }
    const PathPoint& operator[](std::size_t index) const { return points_[index]; }
    auto begin() const { return points_.begin(); }
    auto end() const { return points_.end(); }
    bool operator==(const ShotPath&) const = default;

private:
    std::vector<PathPoint> points_;
};

} // namespace pelloria
