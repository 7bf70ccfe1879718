#include "shell/text_helpers.h"

#include <gtest/gtest.h>

using shell::CalcTrfBld;
using shell::ChgStr;
using shell::PutRight;

TEST(ChgStr, ReplacesUntilNoneIsLeft) {
    struct Case {
        std::string text, search, replacement, expected;
    } cases[] = {
        {"1 0 2", " ", "", "102"},
        {"   ", " ", "", ""},
        {"abc", " ", "", "abc"},
        {"a  b   c", "  ", " ", "a b c"}, // runs of blanks become one blank
        {"2"
         " 7"
         " 0"
         " 4"
         ".ORB",
         " ", "0", "2070004.ORB"},
        {"aab", "ab", "b", "b"},  // an occurrence formed by the replacement
        {"xyz", "y", "y", "xyz"}, // equal texts return at once
        {"", " ", "", ""},
    };
    for (const auto& c : cases) {
        std::string t = c.text;
        ChgStr(t, c.search, c.replacement);
        EXPECT_EQ(t, c.expected) << "text '" << c.text << "' search '" << c.search << "'";
    }
}

TEST(ChgStr, ReplacementHoldingTheSearchTextEnds) {
    std::string t = "a b";
    ChgStr(t, " ", "  ");
    EXPECT_EQ(t, "a  b");
}

TEST(PutRight, FillsTheFieldRightAligned) {
    struct Case {
        std::string record;
        int start, width;
        std::string value, expected;
    } cases[] = {
        {"..........", 2, 5, "1 234", ". 1234...."},
        {"..............", 3, 10, "ABCDEFGHIJKL", "..CDEFGHIJKL.."},
        {"..........", 1, 4, "", "    ......"},
        {"......", 4, 5, "12345", "...123"}, // beyond the end is dropped
        {"..........", 9, 2, "7", "........ 7"},
    };
    for (const auto& c : cases) {
        std::string r = c.record;
        PutRight(r, c.start, c.width, c.value);
        EXPECT_EQ(r, c.expected) << "value '" << c.value << "' at " << c.start;
        EXPECT_EQ(r.size(), c.record.size());
    }
}

TEST(CalcTrfBld, CountsOnesZerosTwos) {
    struct Case {
        std::string row, picture;
        int bad;
    } cases[] = {
        {"11111111111", "11-0-0", 0},
        {"1 1 1 1 1 0 0 0 2 2 2", " 5-3-3", 0},
        {"11111000222", " 5-3-3", 0},
        {"1111111111", "10-0-0", 1},   // ten tips
        {"111111111111", "12-0-0", 1}, // twelve tips
        {"1111111111X", "10-1-0", 0},  // a letter counts as a draw
        {"111111111115", "11-0-0", 0}, // 3 to 9 count as nothing
        {"", " 0-0-0", 1},
    };
    for (const auto& c : cases) {
        auto hp = CalcTrfBld(c.row);
        EXPECT_EQ(hp.picture, c.picture) << "row '" << c.row << "'";
        EXPECT_EQ(hp.bad_row, c.bad) << "row '" << c.row << "'";
    }
}

TEST(Normalise, WeekAndYearFields) {
    struct Case {
        std::string field, week, year;
    } cases[] = {
        {"", "00", ""},       {"7", "07", "07"},    {" 9 4", "94", "94"},
        {"1994", "94", "94"}, {"2026", "26", "26"}, {"00", "00", "00"},
        {"x", "0x", ""},      {"1a", "1a", ""},     {"   ", "00", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shell::pad_two(c.field), c.week) << "field '" << c.field << "'";
        EXPECT_EQ(shell::normalize_year(c.field), c.year) << "field '" << c.field << "'";
    }
}
