#include "shell/program.h"
#include "text/cp437.h"
#include "ui/headless.h"

#include <gtest/gtest.h>

TEST(MainWindow, CaptionMenuBarAndEnde) {
    ui::Driver d;
    shell::Program p(d.app);
    p.start();
    d.pump();
    EXPECT_EQ(p.main.caption(), "QUINTOR:  Version 1.0   ");
    std::string top = d.app.screen().row_bytes(0);
    EXPECT_EQ(top.find(" ORB-Reihen  Archiv  Farben  Dienste  Ende "), 1u) << top;
    EXPECT_NE(top.find("QUINTOR:  Version 1.0"), std::string::npos);
    std::vector<std::string> items;
    for (const auto& m : p.main.menu.menus()) {
        std::string line = m->caption;
        for (const auto& i : m->items()) {
            line += "|" + i->caption;
        }
        items.push_back(line);
    }
    EXPECT_EQ(items, (std::vector<std::string>{
                         "&ORB-Reihen|&Reihen erstellen|Reihen &anzeigen|" +
                             text::cp437("Tipreihen-Datei &löschen"),
                         "&Archiv|&Anzeigen/Bearbeiten|&Neuanlage|&Treffer vergleichen", "&Farben",
                         "D&ienste|&Uhrzeit|&Taschenrechner", "&Ende"}));
    d.alt('e');
    EXPECT_TRUE(d.app.quitting());
}
