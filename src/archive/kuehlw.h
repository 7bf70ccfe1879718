// Kuehlw: one tip selection compared with every stored week of the archive; the list
// shows each week, newest record first, in which the selection reaches the chosen rank.
#pragma once

#include "archive/comparison.h"
#include "shell/context.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/option_button.h"

#include <array>

namespace archive {

class Kuehlw : public ui::Form {
public:
    explicit Kuehlw(shell::Context& ctx);

    ui::Label& Bezeichnung1;
    std::array<ui::Label*, 11> Bezeichnung2{}; // elements 0-10, the match numbers
    std::array<ui::CheckBox*, 34> Kontroll1{}; // elements 1-33; element 0 is unused
    ui::Label& Bezeichnung4;
    ui::OptionButton& Opt11R;
    ui::OptionButton& Opt10R;
    ui::OptionButton& Opt9R;
    ui::Button& BefAuswerten;
    ui::Button& BefBeenden;
    ui::Label& Bezeichnung3;
    ui::ListBox& Liste1;

    ui::MenuItem& MnuKuehlwMenu;
    ui::MenuItem& mnuKuehlwEnde;

    // The ticked boxes as the comparison takes them.
    TipGrid grid() const;

private:
    void evaluate();

    shell::Context& ctx_;
};

} // namespace archive
