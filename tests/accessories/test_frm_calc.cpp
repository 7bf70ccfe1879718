#include "forms_fixture.h"

#include "text/cp437.h"
#include "ui/message_box.h"

#include <string>

using namespace accessories_forms_test;
using accessories::frmCalc;

namespace {

using Calc = AccessoriesForms;

TEST_F(Calc, OpensCentredWithTheKeyTrapFocused) {
    frmCalc& f = show_calc();
    EXPECT_EQ(f.caption(), "Taschenrechner");
    EXPECT_EQ(f.height(), 20);
    EXPECT_EQ(f.width(), 31);
    EXPECT_EQ(f.top(), 2);
    EXPECT_EQ(f.left(), 24);
    EXPECT_EQ(f.lblReadout.caption(), "0");
    EXPECT_EQ(f.cmdDecimal.caption(), ".");
    EXPECT_TRUE(f.pctKeyTrap.has_focus());
    // The key trap is the only Tab stop: Tab and Shift+Tab keep the focus there.
    d.key(ui::key::Tab);
    EXPECT_TRUE(f.pctKeyTrap.has_focus());
    d.key(ui::key::Tab, ui::kShift);
    EXPECT_TRUE(f.pctKeyTrap.has_focus());
    EXPECT_EQ(d.beeps(), 0);
}

TEST_F(Calc, KeyboardComputesLeftToRight) {
    frmCalc& f = show_calc();
    d.type("2+3=");
    EXPECT_EQ(f.lblReadout.caption(), "5");
    d.type("*4");
    d.key(ui::key::Enter); // Enter is "="
    EXPECT_EQ(f.lblReadout.caption(), "20");
    d.key(ui::key::Escape); // clear
    EXPECT_EQ(f.lblReadout.caption(), "0");
    d.type("2+3*4=");
    EXPECT_EQ(f.lblReadout.caption(), "20");
    d.type("5+3");
    d.key(ui::key::Backspace); // clear entry
    d.type("4=");
    EXPECT_EQ(f.lblReadout.caption(), "9");
    d.type("200+10%");
    EXPECT_EQ(f.lblReadout.caption(), "20");
    d.type("=");
    EXPECT_EQ(f.lblReadout.caption(), "220");
    d.type("1,,5"); // either separator key types the point, once
    EXPECT_EQ(f.lblReadout.caption(), "1.5");
    d.type("-.5/");
    EXPECT_EQ(f.lblReadout.caption(), "1");
    EXPECT_EQ(d.beeps(), 0);
}

TEST_F(Calc, KeysWithoutMeaningBeepAndChangeNothing) {
    frmCalc& f = show_calc();
    d.type("12");
    d.type("xA ");
    EXPECT_EQ(d.beeps(), 3);
    EXPECT_EQ(f.lblReadout.caption(), "12");
    d.type("3");
    EXPECT_EQ(f.lblReadout.caption(), "123");
}

TEST_F(Calc, MouseComputesAndGivesTheFocusBack) {
    frmCalc& f = show_calc();
    for (ui::Button* b : {f.cmdNumber[2], f.cmdOperator[0], f.cmdNumber[3], f.cmdOperator[4]}) {
        d.click(*b, 1, 2);
        EXPECT_TRUE(f.pctKeyTrap.has_focus()) << "after " << b->caption();
    }
    EXPECT_EQ(f.lblReadout.caption(), "5");
    // Typing goes on after the clicks.
    d.type("*2=");
    EXPECT_EQ(f.lblReadout.caption(), "10");
    d.click(*f.cmdNumber[0]);
    d.click(f.cmdDecimal);
    d.click(*f.cmdNumber[7]);
    EXPECT_EQ(f.lblReadout.caption(), "0.7");
    d.click(f.cmdCancelEntry);
    EXPECT_EQ(f.lblReadout.caption(), "0");
    d.click(*f.cmdNumber[5]);
    d.click(f.cmdPercent);
    EXPECT_EQ(f.lblReadout.caption(), ".5"); // 5 % of 10
    d.click(f.cmdCancel);
    EXPECT_EQ(f.lblReadout.caption(), "0");
    EXPECT_TRUE(f.pctKeyTrap.has_focus());
}

TEST_F(Calc, DivisionByZeroShowsTheBoxAndKeepsTheAccumulator) {
    frmCalc& f = show_calc();
    d.answer(ui::MsgResult::Ok);
    d.type("9/0=");
    ASSERT_EQ(d.dialogs.size(), 1u);
    EXPECT_EQ(d.dialogs[0].text, text::cp437("Division durch Null nicht möglich"));
    EXPECT_EQ(d.dialogs[0].title, "Taschenrechner");
    EXPECT_EQ(d.dialogs[0].buttons, static_cast<int>(ui::MsgButtons::Ok));
    EXPECT_EQ(f.lblReadout.caption(), "9");
    EXPECT_TRUE(f.pctKeyTrap.has_focus());
    d.type("+1=");
    EXPECT_EQ(f.lblReadout.caption(), "10");
}

TEST_F(Calc, OperandsOutliveTheWindowTheEntryDoesNot) {
    frmCalc& f = show_calc();
    d.type("2+3=4");
    d.key(ui::key::F4, ui::kCtrl);
    EXPECT_FALSE(prog->ctx.is_loaded(shell::FormId::Calc));
    frmCalc& g = show_calc();
    EXPECT_NE(&f, &g);
    EXPECT_EQ(g.lblReadout.caption(), "0");
    // The accumulator is still 5: 10 % of it is .5. The entry state is fresh, so the
    // next operator counts nothing.
    d.type("10%");
    EXPECT_EQ(g.lblReadout.caption(), ".5");
    EXPECT_EQ(g.state().operand_count(), 0);
}

TEST_F(Calc, CommaSeparatorFromTheCountrySettings) {
    shell::Context ctx(d.app);
    accessories::Calculator state;
    frmCalc f(ctx, state, [] { return ','; });
    d.app.show(f);
    d.pump();
    EXPECT_EQ(f.cmdDecimal.caption(), ",");
    d.type("1.5*2="); // the point key types the separator of the settings
    EXPECT_EQ(f.lblReadout.caption(), "3");
    d.type("1/3=");
    EXPECT_EQ(f.lblReadout.caption(), "," + std::string(15, '3'));
}

TEST_F(Calc, LongReadoutShowsItsEnd) {
    frmCalc& f = show_calc();
    const std::string digits = "987" + std::string(30, '0') + "12345";
    d.type(digits);
    EXPECT_EQ(f.lblReadout.caption(), digits);
    const int row = f.lblReadout.screen_rect().row + 1;
    const std::string shown = d.row(row);
    EXPECT_NE(shown.find(digits.substr(digits.size() - 25)), std::string::npos) << shown;
    EXPECT_EQ(shown.find("987"), std::string::npos) << shown;
}

} // namespace
