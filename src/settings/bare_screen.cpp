#include "settings/bare_screen.h"

namespace settings {

void CellScreen::clear() {
    for (int r = 1; r <= rows(); ++r) {
        for (int c = 1; c <= kScreenColumns; ++c) {
            put_cell(r, c, ' ', static_cast<uint8_t>(fg_), static_cast<uint8_t>(bg_));
        }
    }
    row_ = 1;
    col_ = 1;
}

void CellScreen::write(std::string_view bytes, bool line_end) {
    const bool row_visible = row_ >= 1 && row_ <= rows();
    for (char ch : bytes) {
        if (row_visible && col_ >= 1 && col_ <= kScreenColumns) {
            put_cell(row_, col_, static_cast<uint8_t>(ch), static_cast<uint8_t>(fg_),
                     static_cast<uint8_t>(bg_));
        }
        ++col_;
    }
    if (line_end) {
        ++row_;
        col_ = 1;
    }
}

MemoryScreen::MemoryScreen(int rows)
    : rows_(rows), cells_(static_cast<std::size_t>(rows) * kScreenColumns) {}

std::string MemoryScreen::row_chars(int row) const {
    std::string out;
    for (int c = 1; c <= kScreenColumns; ++c) {
        out += static_cast<char>(cell(row, c).ch);
    }
    return out;
}

void MemoryScreen::put_cell(int row, int col, uint8_t ch, uint8_t fg, uint8_t bg) {
    cells_[index(row, col)] = Cell{ch, fg, bg};
}

} // namespace settings
