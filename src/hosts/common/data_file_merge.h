#pragma once
// The data file kept by several copies of the game at once, as a browser's tabs keep
// one stored copy: each copy read the file when it started and saves its own table
// over it later, by then perhaps stale. Merging each save with the stored file
// keeps what every copy added.
#include <string>
#include <string_view>

namespace veldrox {

// The file to store when a copy that last read or saved `base` saves `mine` over
// `stored`, each the file's whole text (14 lines with CR LF ends).
// - The high scores are the stored ones with those that `mine` added since `base`,
//   the best ten by score; of equal scores the stored stays above the added, as a
//   new equal score does not displace an entry.
// - The settings are the newest: the sound line and the three key lines (taken
//   together, so that the keys stay three different ones) are those of `mine` where
//   this copy changed them since `base`, and the stored ones where it did not.
// A stored text that is not a whole file (missing, damaged) gives way to `mine`; a
// copy whose `base` is none (it found no file and made the default table) stores
// nothing of its own over a whole stored file.
std::string mergeDataFiles(std::string_view stored, std::string_view mine, std::string_view base);

}  // namespace veldrox
