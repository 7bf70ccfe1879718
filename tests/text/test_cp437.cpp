#include "text/cp437.h"

#include <gtest/gtest.h>

TEST(Cp437, LiteralsAndGlyphsRoundTrip) {
    EXPECT_EQ(text::cp437("löschen"), "l\x94schen");
    EXPECT_EQ(text::cp437("Menü"), "Men\x81");
    EXPECT_EQ(text::cp437("Schaltfläche"), "Schaltfl\x84"
                                           "che");
    EXPECT_EQ(text::cp437("Mär √ ┌─┐ █ ░"), "M\x84r \xFB \xDA\xC4\xBF \xDB \xB0");
    EXPECT_EQ(text::cp437("a\r\nb"), "a\r\nb");
    EXPECT_EQ(text::cp437("€"), "?");
    for (int b = 1; b < 255; ++b) {
        std::string one(1, static_cast<char>(b));
        if (b == 0x20) {
            continue;
        }
        EXPECT_EQ(text::from_utf8(text::to_utf8(one)), one) << "byte " << b;
    }
    EXPECT_EQ(text::to_utf8("\xFF"), " ");
    EXPECT_EQ(text::to_utf8("\x01"), "\u263A");
}

TEST(Text, TrimBlanks) {
    EXPECT_EQ(text::trim_blanks("  2070004.ORB "), "2070004.ORB");
    EXPECT_EQ(text::trim_blanks("   "), "");
    EXPECT_EQ(text::trim_blanks("a b"), "a b");
    EXPECT_EQ(text::trim_blanks("\xFF x"), "\xFF x"); // only blanks count
}
