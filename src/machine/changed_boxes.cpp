/*
 * Gathers changed page areas into a short list of inclusive pixel boxes, accepting some unchanged
 * pixels to keep the list short. An incoming box is clipped to the page, then absorbed by a held
 * box, merged into one or appended. With the list full, it widens the box that grows least.
 */
#include "machine/changed_boxes.h"

#include <algorithm>

#include "machine/host.h"

namespace veldrox {
namespace {

// Two boxes are joined when that covers at most this many pixels neither covered:
// less than a converted box's own cost in the host.
constexpr long long kJoinSlack = 256;

long long area(const PixelBox& b) {
    return static_cast<long long>(b.right - b.left + 1) * (b.bottom - b.top + 1);
}

PixelBox joined(const PixelBox& a, const PixelBox& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool contains(const PixelBox& outer, const PixelBox& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

}  // namespace

void ChangedBoxes::add(PixelBox box) {
    if (all_) return;
    box = {std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, kScreenWidth - 1),
           std::min(box.bottom, kScreenHeight - 1)};
    // A box wholly off the page turns inside out when clipped: left 700 stays while right becomes
    // 639.
    if (box.left > box.right || box.top > box.bottom) return;
    // The newest boxes first: drawing goes on where it just was.
    for (int i = count_ - 1; i >= 0; --i) {
        PixelBox& held = boxes_[i];
        if (contains(held, box)) return;
        const PixelBox both = joined(held, box);
        // Two 8 x 14 boxes 8 columns apart cover 24 x 14 = 336 pixels joined, within 112 + 112 +
        // 256 = 480, so they merge. The grown box is not compared with the rest, so held boxes may
        // overlap.
        if (area(both) <= area(held) + area(box) + kJoinSlack) {
            held = both;
            return;
        }
    }
    if (count_ < kMaxBoxes) {
        boxes_[count_++] = box;
        return;
    }
    PixelBox* least = &boxes_[0];
    long long leastGrowth = area(joined(*least, box)) - area(*least);
    for (PixelBox& held : boxes_) {
        const long long growth = area(joined(held, box)) - area(held);
        if (growth < leastGrowth) {
            least = &held;
            leastGrowth = growth;
        }
    }
    *least = joined(*least, box);
}

void ChangedBoxes::add(const ChangedBoxes& other) {
    // The whole-page state holds no boxes, so the loop below would add nothing for it.
    if (other.all_) {
        addAll();
        return;
    }
    for (const PixelBox& box : other) add(box);
}

bool operator==(const ChangedBoxes& a, const ChangedBoxes& b) {
    return a.all_ == b.all_ && std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace veldrox
