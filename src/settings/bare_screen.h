// The bare text screen the wallpaper painter draws on while all windows are hidden:
// 80 columns, H rows, rows and columns counted from 1 at the top left.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

inline constexpr int kScreenColumns = 80;

// The operations the painter uses. Colours are the 16 PC text colours.
class BareScreen {
public:
    virtual ~BareScreen() = default;

    // Screen height in rows (25, 43 or 50).
    virtual int rows() const = 0;
    // Text colour only: the background colour stays.
    virtual void set_color(int fg) = 0;
    virtual void set_color(int fg, int bg) = 0;
    // Fills the screen with blanks in the current colours; the cursor goes to row 1,
    // column 1.
    virtual void clear() = 0;
    virtual void locate(int row, int col) = 0;
    // Moves the cursor to a column of its current row.
    virtual void locate_column(int col) = 0;
    // Writes code page 437 bytes at the cursor in the current colours; the cursor moves
    // behind the text. With `line_end` the cursor then goes to column 1 of the next
    // row. Text beyond column 80 or below the last row is dropped: nothing scrolls.
    virtual void write(std::string_view bytes, bool line_end) = 0;
};

// The cursor and colour rules of BareScreen over a plain cell store: a real screen
// only has to provide its height and a way to set one cell.
class CellScreen : public BareScreen {
public:
    void set_color(int fg) override { fg_ = fg; }
    void set_color(int fg, int bg) override {
        fg_ = fg;
        bg_ = bg;
    }
    void clear() override;
    void locate(int row, int col) override {
        row_ = row;
        col_ = col;
    }
    void locate_column(int col) override { col_ = col; }
    void write(std::string_view bytes, bool line_end) override;

    int cursor_row() const { return row_; }
    int cursor_column() const { return col_; }

protected:
    // Sets one cell; row 1..rows(), column 1..80 only.
    virtual void put_cell(int row, int col, uint8_t ch, uint8_t fg, uint8_t bg) = 0;

private:
    int fg_ = 7, bg_ = 0;
    int row_ = 1, col_ = 1;
};

// An 80 x H screen in memory, for tests and for composing a picture off-screen.
class MemoryScreen : public CellScreen {
public:
    struct Cell {
        uint8_t ch = ' ';
        uint8_t fg = 7;
        uint8_t bg = 0;
        bool operator==(const Cell&) const = default;
    };

    explicit MemoryScreen(int rows);

    int rows() const override { return rows_; }
    const Cell& cell(int row, int col) const { return cells_[index(row, col)]; }
    Cell& cell(int row, int col) { return cells_[index(row, col)]; }
    // The 80 characters of one row.
    std::string row_chars(int row) const;
    bool operator==(const MemoryScreen& o) const { return rows_ == o.rows_ && cells_ == o.cells_; }

protected:
    void put_cell(int row, int col, uint8_t ch, uint8_t fg, uint8_t bg) override;

private:
    std::size_t index(int row, int col) const {
        return static_cast<std::size_t>(row - 1) * kScreenColumns +
               static_cast<std::size_t>(col - 1);
    }

    int rows_;
    std::vector<Cell> cells_;
};

} // namespace settings
