#pragma once
// An inclusive rectangle of screen pixels, and the one test of whether two meet.
namespace veldrox {

struct PixelBox {
    int left, top, right, bottom;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// True when the two share at least one pixel: boxes that share an edge meet,
// boxes side by side do not.
constexpr bool overlaps(const PixelBox& a, const PixelBox& b) {
    return a.right >= b.left && b.right >= a.left && a.bottom >= b.top && b.bottom >= a.top;
}

}  // namespace veldrox
