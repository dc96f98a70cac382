#pragma once
// The boxes of a page that may have changed since some moment: what a host draws
// again of the page it shows, or where the two pages may differ.
#include <array>

#include "base/pixel_box.h"

namespace veldrox {

class ChangedBoxes {
  public:
    // A frame of play changes a few dozen small places (balls, the laser, the status
    // bar's figures); more than that are joined into fewer, larger boxes.
    static constexpr int kMaxBoxes = 24;

    // All of the page.
    static ChangedBoxes whole() {
        ChangedBoxes boxes;
        boxes.addAll();
        return boxes;
    }

    // Adds a box of page pixels (inclusive; held to the page, nothing when it lies
    // outside). A box that overlaps or touches one held grows that one when the two
    // cover hardly more together than apart; once all are taken, the new box joins
    // the one it makes grow least.
    void add(PixelBox box);
    void add(const ChangedBoxes& other);
    void addAll() {
        all_ = true;
        count_ = 0;
    }
    void clear() {
        all_ = false;
        count_ = 0;
    }

    bool all() const { return all_; }
    bool empty() const { return !all_ && count_ == 0; }
    // The boxes, when not all().
    const PixelBox* begin() const { return boxes_.data(); }
    const PixelBox* end() const { return boxes_.data() + count_; }
    int count() const { return count_; }

    friend bool operator==(const ChangedBoxes& a, const ChangedBoxes& b);

  private:
    std::array<PixelBox, kMaxBoxes> boxes_{};
    int count_ = 0;
    bool all_ = false;
};

}  // namespace veldrox
