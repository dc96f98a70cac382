#pragma once
// Text cells in pixels: the top left corner of a cell.
namespace veldrox {

constexpr int cellX(int column) {
    return (column - 1) * 8;
}
constexpr int cellY(int row) {
    return (row - 1) * 14;
}

}  // namespace veldrox
