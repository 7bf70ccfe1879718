#include "viewer/evaluation.h"

#include "row_file_fixture.h"
#include "viewer/row_file_reader.h"

#include <gtest/gtest.h>

using namespace viewer_test;
using viewer::CountHits;
using viewer::evaluated_entry;
using viewer::hit_mark;

TEST(LeaveFocus, NormalisesTheDrawEntryFields) {
    struct Case {
        const char *typed, *year, *week;
    };
    const Case cases[] = {
        {"", "", "00"},     {"5", "05", "05"},  {" 9 4", "94", "94"}, {"1994", "94", "94"},
        {"00", "00", "00"}, {"68", "68", "68"}, {"x7", "", "x7"},     {"7a", "", "7a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(viewer::leave_year(c.typed), c.year) << '"' << c.typed << '"';
        EXPECT_EQ(viewer::leave_week(c.typed), c.week) << '"' << c.typed << '"';
    }
    EXPECT_EQ(viewer::leave_winning_row("10201020102"), "1 0 2 0 1 0 2 0 1 0 2 ");
    EXPECT_EQ(viewer::leave_winning_row(" 1 0  2x"), "1 0 2 x ");
    EXPECT_EQ(viewer::leave_winning_row("   "), "");
}

TEST(EvaluationSource, TypedRowFirstThenYearThenWeek) {
    using viewer::Source;
    EXPECT_EQ(viewer::evaluation_source("", "", "1 0 "), Source::typed_row);
    EXPECT_EQ(viewer::evaluation_source("94", "07", "1 0 "), Source::typed_row);
    EXPECT_EQ(viewer::evaluation_source("", "07", ""), Source::focus_year);
    EXPECT_EQ(viewer::evaluation_source("", "", ""), Source::focus_year);
    EXPECT_EQ(viewer::evaluation_source("94", "", ""), Source::focus_week);
    EXPECT_EQ(viewer::evaluation_source("94", "07", ""), Source::archive);
}

TEST(CountHits, ComparesElevenPositions) {
    struct Case {
        const char *win, *row;
        int hits;
    };
    const Case cases[] = {
        {"10210210210", "10210210210", 11},
        {"10210210210", "20210210210", 10},
        {"10210210210", "10210210201", 9},
        {"10210210210", "02102102102", 0},
        {"11111111111", "11110000000", 4},
        {"10210", "10210210210", 5}, // a short winning row: at most its length
        {"10210210210", "102", 3},   // a short row
        {"102", "102", 11},          // both end before position 4: hits there
        {"", "", 11},
        {"1021021021012", "1021021021000", 11}, // positions past 11 do not count
        {"1-2", "1-2", 11},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountHits(c.win, c.row), c.hits) << c.win << " / " << c.row;
    }
}

TEST(HitMark, TwelveTexts) {
    EXPECT_EQ(hit_mark(11), "    11-er");
    EXPECT_EQ(hit_mark(10), "    10-er");
    EXPECT_EQ(hit_mark(9), "     9-er");
    for (int h = 0; h <= 8; ++h) {
        std::string expected = "     ( " + std::to_string(h) + ")  ";
        EXPECT_EQ(hit_mark(h), expected);
        EXPECT_EQ(hit_mark(h).size(), 11u);
    }
}

TEST(ReduceBlanks, RunsBecomeOneBlank) {
    EXPECT_EQ(viewer::reduce_blanks("  1  0   2 "), " 1 0 2 ");
    EXPECT_EQ(viewer::reduce_blanks(""), "");
    EXPECT_EQ(viewer::reduce_blanks("a\t\tb"), "a\t\tb");
}

TEST(EvaluatedEntry, HeaderSeparatorAndRowLinesAsRead) {
    const std::string win = "10210210210";
    const std::string tips = " 1 0 2 1 0 2 1 0 2 1 0"; // the cells reduced: columns 19-40
    // Rows are read by the reading rule, so row 100 comes without its leading blank.
    const std::string row100 = row_line(100, "10210210210").substr(1);
    const std::string row5 = row_line(5, "10210210210");
    ASSERT_EQ(row100.size(), 49u);

    struct Case {
        const char* what;
        std::string line;
        size_t number;
        std::string entry;
    };
    const Case cases[] = {
        {"header 1", head_lines()[0], 1,
         std::string(4, '\xFF') + "Toto-KZ. 1:   " + " 1 1 1 1 1 1 1 1 1 1 1"},
        {"header 2", head_lines()[1], 2,
         std::string(4, '\xFF') + "Toto-KZ. 0:   " + " 0 0 0 0 - - - - - - -"},
        {"separator", std::string(50, '='), 4, std::string(50, '=')},
        {"row 1-9", row_line(7, "10210210210"), 7,
         kFill2 + " 7. Tipreihe:   " + tips + "  " + "    11-er"},
        {"row 10-99", row_line(42, "20210210210"), 42,
         "\xFF" + std::string(" 42. Tipreihe:   ") + " 2 0 2 1 0 2 1 0 2 1 0" + "  " + "    10-er"},
        {"row 100-999", row100, 105, "100. Tipreihe:    " + tips + "  " + "    11-er"},
        {"row with 4 hits", row_line(5, "12111111111"), 5,
         kFill2 + " 5. Tipreihe:   " + " 1 2 1 1 1 1 1 1 1 1 1" + "  " + "     ( 4)  "},
        {"short row", row5.substr(0, 26), 5,
         kFill2 + " 5. Tipreihe:   " + " 1 0 2" + "  " + "     ( 3)  "},
        {"label only", kFill2 + " 5. Tip", 5, kFill2 + " 5. Tip" + "  " + "     ( 0)  "},
        {"empty line as row", "", 9, "       ( 0)  "},
        {"empty header line", "", 2, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(evaluated_entry(c.line, c.number, win), c.entry) << c.what;
    }

    // Tips and mark keep their columns whatever the width of the number field.
    std::string e7 = evaluated_entry(row_line(7, win), 7, win);
    std::string e100 = evaluated_entry(row100, 100, win);
    EXPECT_EQ(e7.substr(18), e100.substr(18));
}

TEST(Evaluate, WholeFileAgainstAWinningRow) {
    // Row k differs from the winning row in its first k - 1 matches.
    const std::string win = "10210210210";
    auto tips = [&](int k) {
        std::string t = win;
        for (int j = 0; j < k - 1 && j < 11; ++j) {
            t[static_cast<size_t>(j)] = t[static_cast<size_t>(j)] == '1' ? '2' : '1';
        }
        return t;
    };
    std::vector<std::string> lines = viewer::split_items(file_bytes(12, tips));
    ASSERT_EQ(lines.size(), 16u);

    viewer::Evaluation ev = viewer::evaluate(lines, "1 0 2 1 0 2 1 0 2 1 0 ");
    EXPECT_EQ(ev.winning_row, "1 0 2 1 0 2 1 0 2 1 0 ");
    ASSERT_EQ(ev.entries.size(), 16u);
    EXPECT_EQ(ev.entries[3], std::string(50, '='));
    const char* marks[] = {"    11-er",   "    10-er",   "     9-er",   "     ( 8)  ",
                           "     ( 7)  ", "     ( 6)  ", "     ( 5)  ", "     ( 4)  ",
                           "     ( 3)  ", "     ( 2)  ", "     ( 1)  ", "     ( 0)  "};
    for (int k = 1; k <= 12; ++k) {
        const std::string& e = ev.entries[static_cast<size_t>(k + 3)];
        EXPECT_EQ(e.substr(42), marks[k - 1]) << "row " << k;
    }
}

TEST(Evaluate, TypedRowOfFiveDigits) {
    std::vector<std::string> lines = head_lines();
    lines.push_back(row_line(1, "10210210210"));
    viewer::Evaluation ev = viewer::evaluate(lines, "10 2 10");
    // Five digits each with its blank, then one blank for each missing position.
    EXPECT_EQ(ev.winning_row, "1 0 2 1 0 " + std::string(6, ' '));
    EXPECT_EQ(ev.entries[4].substr(42), "     ( 5)  ");

    // A longer typed row keeps eleven characters in the box.
    EXPECT_EQ(viewer::evaluate({}, "1021021021012").winning_row, "1 0 2 1 0 2 1 0 2 1 0 ");
}
