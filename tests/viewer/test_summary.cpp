#include "viewer/summary.h"

#include "text/cp437.h"

#include <gtest/gtest.h>

using viewer::RankOption;

TEST(RefreshSummary, ValuesFromNameAndListSize) {
    struct Case {
        const char* name;
        long long entries;
        RankOption rank;
        const char *t1, *t2, *t3, *t4;
    };
    const Case cases[] = {
        {"2070004.ORB", 16, RankOption::second, " 7", " 0", " 4", " 12  Reihen"},
        {"3120100.ORB", 31, RankOption::third, "12", " 1", " 0", " 27  Reihen"},
        {"2000011.ORB", 0, RankOption::second, " 0", " 0", "11", " -4  Reihen"},
        {"2000011.ORB", 4, RankOption::second, " 0", " 0", "11", "  0  Reihen"},
        {"2000011.ORB", 1003, RankOption::second, " 0", " 0", "11", "999  Reihen"},
        {"2000011.ORB", 1004, RankOption::second, " 0", " 0", "11", "000  Reihen"},
        {"2000011.ORB", 5004, RankOption::second, " 0", " 0", "11", "000  Reihen"},
        {"2000011.ORB", -20, RankOption::second, " 0", " 0", "11", "-24  Reihen"},
        {"2000011.ORB", -200, RankOption::second, " 0", " 0", "11", "204  Reihen"},
        // Names that do not follow the convention.
        {"TIPS.ORB", 5, RankOption::unchanged, " 0", " 0", " 0", "  1  Reihen"},
        {"", 0, RankOption::unchanged, " 0", " 0", " 0", " -4  Reihen"},
        {"4", 0, RankOption::unchanged, " 0", " 0", " 0", " -4  Reihen"},
        {"21", 4, RankOption::second, " 1", " 0", " 0", "  0  Reihen"},
        {"2-5 3x", 4, RankOption::second, "-5", " 3", " 0", "  0  Reihen"},
        {"2 8.5 ", 4, RankOption::second, " 8", " 0", " 0", "  0  Reihen"},
        {"3.9a..", 4, RankOption::third, " 1", " 0", " 0", "  0  Reihen"},
    };
    for (const auto& c : cases) {
        viewer::Summary s = viewer::RefreshSummary(c.name, c.entries);
        SCOPED_TRACE(std::string(c.name) + " / " + std::to_string(c.entries));
        EXPECT_EQ(s.rank, c.rank);
        EXPECT_EQ(s.text1, c.t1);
        EXPECT_EQ(s.text2, c.t2);
        EXPECT_EQ(s.text3, c.t3);
        EXPECT_EQ(s.text4, c.t4);
        EXPECT_EQ(s.caption, "Toto ORB-Datei: " + std::string(c.name));
    }
}

TEST(RefreshSummary, CaptionKeepsCodePage437Names) {
    std::string name = text::cp437("2ÄÖÜ.ORB");
    EXPECT_EQ(viewer::RefreshSummary(name, 4).caption, "Toto ORB-Datei: " + name);
}

TEST(ClassicVal, ParsesLikeTheClassicNumberConversion) {
    EXPECT_EQ(viewer::classic_val("12"), 12);
    EXPECT_EQ(viewer::classic_val(" 1 2"), 12);
    EXPECT_EQ(viewer::classic_val("-7x"), -7);
    EXPECT_EQ(viewer::classic_val("x7"), 0);
    EXPECT_EQ(viewer::classic_val(""), 0);
    EXPECT_EQ(viewer::classic_val("."), 0);
    EXPECT_DOUBLE_EQ(viewer::classic_val("2.5"), 2.5);
    EXPECT_DOUBLE_EQ(viewer::classic_val("1e3"), 1000);
    EXPECT_DOUBLE_EQ(viewer::classic_val("1e"), 1);
}
