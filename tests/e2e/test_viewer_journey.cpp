// Journeys through the tip-row file commands and the viewer in the real program: choose a
// file in the dialog, view it, evaluate it against an archived week; delete a file.
#include "e2e/pty_terminal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using e2e::PtyTerminal;

std::string cells(const std::string& tips) {
    std::string s;
    for (char c : tips) {
        s += "  ";
        s += c;
    }
    return s;
}

// Head, separator and the given rows, as the generator writes them.
std::string row_file(const std::vector<std::string>& rows) {
    std::string out;
    for (const char* t : {"Toto-KZ. 1:  ", "Toto-KZ. 0:  ", "Toto-KZ. 2:  "}) {
        out += std::string(4, '\xFF') + t + cells("11111111111") + "\r\n";
    }
    out += std::string(50, '=') + "\r\n";
    for (size_t n = 1; n <= rows.size(); ++n) {
        std::string num = std::string(4, '\xFF') + " " + std::to_string(n);
        out += num.substr(num.size() - 4) + ". Tipreihe:  " + cells(rows[n - 1]) + "\r\n";
    }
    return out;
}

class ViewerJourney : public ::testing::Test {
protected:
    void put(const std::string& name, const std::string& bytes) {
        std::ofstream(dir.path() + "/" + name, std::ios::binary) << bytes;
    }
    void start() {
        term = std::make_unique<PtyTerminal>(QUINTOR_BIN, dir.path(), 25, 80);
        ASSERT_TRUE(term->wait_for_text("QUINTOR:  Version 1.0")) << term->screen_text();
        term->settle();
    }
    void enter() { term->key(VTERM_KEY_ENTER); }
    void tab() { term->key(VTERM_KEY_TAB); }
    // The screen row holding `text`, or -1.
    int row_of(const std::string& text) const {
        for (int r = 0; r < term->rows(); ++r) {
            if (term->row(r).find(text) != std::string::npos) {
                return r;
            }
        }
        return -1;
    }
    e2e::TempDir dir;
    std::unique_ptr<PtyTerminal> term;
};

} // namespace

TEST_F(ViewerJourney, ChooseViewAndEvaluateAgainstAnArchivedWeek) {
    put("2070004.ORB", row_file({"11102021011", "01102021011", "01202021011", "10000000000"}));
    std::string rec(80, ' ');
    rec.replace(0, 5, "07/94");
    rec.replace(8, 14, "111 020 210 11");
    rec[78] = '1';
    rec[79] = static_cast<char>(0xFB);
    put("TO11WETT.DAT", rec);
    start();

    term->unichar('o', VTERM_MOD_ALT);
    term->unichar('a');
    ASSERT_TRUE(term->wait_for_text("ORB-Tipreihen-Datei auswählen:")) << term->screen_text();
    ASSERT_TRUE(term->wait_for_text("2070004.ORB")) << term->screen_text(); // listed
    term->type("2070004.orb");
    enter();
    ASSERT_TRUE(term->wait_for_text("Toto ORB-Datei: 2070004.ORB")) << term->screen_text();
    ASSERT_TRUE(term->wait_for_text("4  Reihen")) << term->screen_text();

    tab();
    term->type("94");
    tab();
    term->type("7");
    tab();
    enter();
    ASSERT_TRUE(term->wait_for_text("11-er")) << term->screen_text();
    term->settle();
    int r1 = row_of("1. Tipreihe:");
    ASSERT_GE(r1, 0) << term->screen_text();
    EXPECT_NE(term->row(r1).find("1 1 1 0 2 0 2 1 0 1 1      11-er"), std::string::npos)
        << term->screen_text();
    EXPECT_NE(term->row(r1 + 1).find("10-er"), std::string::npos) << term->screen_text();
    EXPECT_NE(term->row(r1 + 2).find("9-er"), std::string::npos) << term->screen_text();
    EXPECT_NE(term->row(r1 + 3).find("( 4)"), std::string::npos) << term->screen_text();
    EXPECT_NE(row_of("1 1 1 0 2 0 2 1 0 1 1"), -1); // the winning row box
}

TEST_F(ViewerJourney, DeleteAFileFromTheMenu) {
    put("2070004.ORB", row_file({"11111111111"}));
    put("3000011.ORB", row_file({"11111111111"}));
    start();
    term->unichar('o', VTERM_MOD_ALT);
    term->unichar('l');
    ASSERT_TRUE(term->wait_for_text("Zu löschende Tipreihen-Datei auswählen:"))
        << term->screen_text();
    term->type("3000011.ORB");
    enter();
    ASSERT_TRUE(term->wait_for_text("Datei: 3000011.ORB löschen?")) << term->screen_text();
    enter(); // OK
    ASSERT_TRUE(term->wait_for([&] {
        return row_of("Zu löschende Tipreihen-Datei auswählen:") >= 0 && row_of("3000011.ORB") < 0;
    })) << term->screen_text();
    term->key(VTERM_KEY_ESCAPE); // the command ends
    ASSERT_TRUE(term->wait_for([&] {
        return row_of("Zu löschende Tipreihen-Datei auswählen:") < 0;
    })) << term->screen_text();
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/3000011.ORB"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/2070004.ORB"));
}
