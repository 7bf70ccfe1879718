#include "settings/wallpaper.h"

#include "text/cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using settings::MemoryScreen;
using Cell = MemoryScreen::Cell;

namespace {

std::string rep(int n, const char* utf8) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += text::cp437(utf8);
    }
    return out;
}

// A screen full of marks in odd colours, so that a missed clear shows.
MemoryScreen dirty_screen(int h) {
    MemoryScreen s(h);
    for (int r = 1; r <= h; ++r) {
        for (int c = 1; c <= 80; ++c) {
            s.cell(r, c) = Cell{'X', 1, 2};
        }
    }
    return s;
}

// The expected picture, built cell by cell in the test.
struct Picture {
    explicit Picture(int h) : h(h), cells(static_cast<size_t>(h) * 80, Cell{' ', 7, 0}) {}
    Cell& at(int r, int c) { return cells[static_cast<size_t>((r - 1) * 80 + (c - 1))]; }
    void text(int r, int c, const std::string& bytes, uint8_t fg, uint8_t bg) {
        for (char ch : bytes) {
            at(r, c++) = Cell{static_cast<uint8_t>(ch), fg, bg};
        }
    }
    int h;
    std::vector<Cell> cells;
};

std::string show(const Cell& c) {
    return "'" + text::to_utf8(std::string(1, static_cast<char>(c.ch))) + "' " +
           std::to_string(c.fg) + "/" + std::to_string(c.bg);
}

// Compares every cell; reports the first few differences by row and column.
void expect_same(const MemoryScreen& got, Picture& want) {
    ASSERT_EQ(got.rows(), want.h);
    int reported = 0;
    for (int r = 1; r <= want.h; ++r) {
        for (int c = 1; c <= 80; ++c) {
            if (!(got.cell(r, c) == want.at(r, c)) && reported++ < 5) {
                ADD_FAILURE() << "H=" << want.h << " row " << r << " col " << c << ": got "
                              << show(got.cell(r, c)) << ", want " << show(want.at(r, c));
            }
        }
    }
}

} // namespace

TEST(BareScreen, CursorClippingAndColours) {
    MemoryScreen s = dirty_screen(25);
    s.set_color(3, 5);
    s.clear();
    EXPECT_EQ(s.cell(25, 80), (Cell{' ', 3, 5}));
    EXPECT_EQ(s.cursor_row(), 1);
    EXPECT_EQ(s.cursor_column(), 1);

    s.set_color(1, 2);
    s.set_color(4); // text colour only: the background stays 2
    s.locate(3, 10);
    s.write("ab", true);
    EXPECT_EQ(s.cell(3, 10), (Cell{'a', 4, 2}));
    EXPECT_EQ(s.cell(3, 11), (Cell{'b', 4, 2}));
    EXPECT_EQ(s.cursor_row(), 4);
    EXPECT_EQ(s.cursor_column(), 1);
    s.locate_column(20);
    s.write("c", false);
    EXPECT_EQ(s.cell(4, 20).ch, 'c');
    EXPECT_EQ(s.cursor_row(), 4);
    EXPECT_EQ(s.cursor_column(), 21);

    // Text past column 80 is dropped and nothing scrolls, also in the last cell.
    const MemoryScreen before = [&] {
        MemoryScreen b = s;
        b.cell(25, 78) = Cell{'A', 4, 2};
        b.cell(25, 79) = Cell{'B', 4, 2};
        b.cell(25, 80) = Cell{'C', 4, 2};
        return b;
    }();
    s.locate(25, 78);
    s.write("ABCDEFGH", true);
    s.write("below the screen", true);
    EXPECT_TRUE(s == before);
}

TEST(Wallpaper, OtherPatternsDrawNothing) {
    for (int pattern : {0, 4, 7, -1, 256}) {
        MemoryScreen s = dirty_screen(25);
        settings::draw_wallpaper_picture(s, pattern);
        EXPECT_TRUE(s == dirty_screen(25)) << pattern;
        EXPECT_FALSE(settings::draws_picture(pattern)) << pattern;
    }
}

TEST(Wallpaper, LogoTextRowsAreCentred) {
    EXPECT_EQ(settings::logo_text_row(0), std::string(13, ' ') + "QUINTOR" + std::string(14, ' '));
    EXPECT_EQ(settings::logo_text_row(1),
              std::string(9, ' ') + "Toto-Elferwette" + std::string(10, ' '));
    EXPECT_EQ(settings::logo_text_row(2), " Reduzierte Systeme mit Garantie  ");
}

TEST(Wallpaper, Logo) {
    const std::string l0(38, ' ');
    const std::string l1 = " " + rep(1, "┌") + rep(34, "─") + rep(1, "┐") + " ";
    const std::string l2 = " " + rep(1, "│") + std::string(34, ' ') + rep(1, "│") + " ";
    const std::string l3 = " " + rep(1, "│") + std::string(7, ' ') + rep(20, "█") +
                           std::string(7, ' ') + rep(1, "│") + " ";
    const std::string l4 = " " + rep(1, "│") + std::string(7, ' ') + rep(2, "█") +
                           std::string(7, ' ') + rep(2, "█") + std::string(7, ' ') + rep(2, "█") +
                           std::string(7, ' ') + rep(1, "│") + " ";
    auto text_row = [](int n) {
        return " " + rep(1, "│") + settings::logo_text_row(n) + rep(1, "│") + " ";
    };
    const std::string l8 = " " + rep(1, "└") + rep(34, "─") + rep(1, "┘") + " ";
    const std::string by_kind[] = {l0, l1, l2, l3, l4, text_row(0), text_row(1), text_row(2), l8};

    struct Case {
        int h;
        int first_row;
        const char* kinds; // the line kinds from top to bottom, one digit per row
        int top_from, top_to, bottom_from, bottom_to;
    };
    const Case cases[] = {
        {25, 2,
         "123"
         "44444"
         "3"
         "44444"
         "3"
         "2"
         "5"
         "6"
         "72"
         "8",
         5, 9, 11, 15},
        {43, 2,
         "0"
         "12"
         "22"
         "3"
         "3"
         "4"
         "444"
         "44443"
         "3"
         "4"
         "444"
         "44443"
         "3"
         "2"
         "2"
         "5"
         "2"
         "6"
         "2"
         "72"
         "2222"
         "8"
         "0",
         9, 16, 19, 26},
        {50, 4,
         "0"
         "12"
         "22"
         "3"
         "3"
         "4"
         "444"
         "44443"
         "3"
         "4"
         "444"
         "44443"
         "3"
         "2"
         "2"
         "5"
         "2"
         "6"
         "2"
         "72"
         "2222"
         "8"
         "0",
         11, 18, 21, 28},
    };
    for (const Case& c : cases) {
        Picture want(c.h);
        int row = c.first_row;
        for (const char* k = c.kinds; *k; ++k) {
            want.text(row++, 20, by_kind[*k - '0'], 0, 7);
        }
        EXPECT_EQ(row - c.first_row, c.h == 25 ? 21 : 41);
        const std::string pane = rep(7, "█");
        auto fill = [&](int from, int to, int col, uint8_t fg) {
            for (int r = from; r <= to; ++r) {
                // The panes fill exactly the spaces inside the window.
                ASSERT_EQ(want.at(r, col).ch, ' ') << c.h << " " << r;
                ASSERT_EQ(want.at(r, col + 6).ch, ' ') << c.h << " " << r;
                ASSERT_NE(want.at(r, col - 1).ch, ' ') << c.h << " " << r;
                ASSERT_NE(want.at(r, col + 7).ch, ' ') << c.h << " " << r;
                want.text(r, col, pane, fg, 7);
            }
        };
        fill(c.top_from, c.top_to, 31, 4);        // red
        fill(c.top_from, c.top_to, 40, 2);        // green
        fill(c.bottom_from, c.bottom_to, 31, 1);  // blue
        fill(c.bottom_from, c.bottom_to, 40, 14); // yellow

        MemoryScreen s = dirty_screen(c.h);
        settings::draw_wallpaper_picture(s, settings::kPatternLogo);
        expect_same(s, want);
    }
}

TEST(Wallpaper, Bricks) {
    for (int h : {25, 43, 50}) {
        Picture want(h);
        for (int r = 1; r <= h; ++r) {
            const bool odd = r % 2 == 1;
            for (int c = 1; c <= 80; ++c) {
                const char* ch = "─";
                if (c % 8 == 3) {
                    ch = odd ? "┴" : "┬";
                } else if (c % 8 == 7) {
                    ch = odd ? "┬" : "┴";
                }
                want.at(r, c) = Cell{static_cast<uint8_t>(text::cp437(ch)[0]), 0, 4};
            }
        }
        MemoryScreen s = dirty_screen(h);
        settings::draw_wallpaper_picture(s, settings::kPatternBricks);
        expect_same(s, want);
        EXPECT_EQ(s.row_chars(1).substr(2, 5), text::cp437("┴───┬"));
        EXPECT_EQ(s.row_chars(2)[2], text::cp437("┬")[0]);
        if (h != 50) {
            EXPECT_EQ(s.row_chars(h), s.row_chars(1)) << h;
        }
    }
}

TEST(Wallpaper, Windows) {
    const std::string w0 =
        rep(1, "┌") + rep(7, "─") + rep(1, "┐") + rep(1, "┌") + rep(7, "─") + rep(1, "┐");
    auto w1 = [](int n) {
        return rep(1, "│") + rep(7, "█") + rep(1, "│") + rep(1, "│") + rep(7, "█") + rep(1, "│") +
               rep(n, "█");
    };
    auto w2 = [](int n) {
        return rep(1, "└") + rep(7, "─") + rep(1, "┘") + rep(1, "└") + rep(7, "─") + rep(1, "┘") +
               rep(n, "█");
    };
    auto v = [](int k) { return std::string(static_cast<size_t>(k), ' ') + rep(61 - k, "█"); };

    struct Case {
        int h, first_row, last_row;
    };
    for (const Case& c : {Case{25, 4, 23}, Case{43, 10, 35}, Case{50, 12, 37}}) {
        const bool tall = c.h > 25;
        std::vector<std::string> lines = {w0, w1(2), w1(5)};
        if (tall) {
            lines.push_back(w1(7));
        }
        for (const std::string& l :
             {w1(11), w1(14), w1(18), w2(21), w0 + rep(24, "█"), w1(27), w1(30)}) {
            lines.push_back(l);
        }
        if (tall) {
            lines.push_back(w1(32));
        }
        for (const std::string& l :
             {w1(35), w1(37), w1(40), w2(42), v(1), v(3), v(5), v(6), v(8), v(10)}) {
            lines.push_back(l);
        }
        if (tall) {
            for (int k : {11, 14, 16, 19}) {
                lines.push_back(v(k));
            }
        }
        ASSERT_EQ(static_cast<int>(lines.size()), c.last_row - c.first_row + 1) << c.h;
        Picture want(c.h);
        for (size_t i = 0; i < lines.size(); ++i) {
            want.text(c.first_row + static_cast<int>(i), 20, lines[i], 14, 0);
        }
        MemoryScreen s = dirty_screen(c.h);
        settings::draw_wallpaper_picture(s, settings::kPatternWindows);
        expect_same(s, want);
        // The wedge lines run to the right edge; nothing is written below them.
        const uint8_t block = static_cast<uint8_t>(text::cp437("█")[0]);
        for (int r = c.last_row - (tall ? 9 : 5); r <= c.last_row; ++r) {
            EXPECT_EQ(s.cell(r, 80), (Cell{block, 14, 0})) << c.h << " row " << r;
        }
        EXPECT_EQ(s.row_chars(c.last_row + 1), std::string(80, ' '));
    }
}
