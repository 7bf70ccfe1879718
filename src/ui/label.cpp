#include "ui/label.h"

#include "ui/display_settings.h"
#include "ui/draw.h"
#include "ui/form.h"

#include <algorithm>

namespace ui {

void Label::draw(DrawContext& dc) const {
    Rect r = screen_rect();
    uint8_t bg = back_or(form_back());
    uint8_t fg = enabled() ? fore_or(Black) : dc.settings.color(setting::DisabledFore);
    dc.screen.fill(r, ' ', fg, bg);
    std::string plain = plain_caption(caption());
    auto lines = wrap_text(plain, width());
    bool first = true;
    for (int i = 0; i < height() && i < static_cast<int>(lines.size()); ++i) {
        const std::string& line = lines[size_t(i)];
        int n = std::min(static_cast<int>(line.size()), width());
        int c = r.col;
        if (align == Align::Right) {
            c = r.col + width() - n;
        } else if (align == Align::Center) {
            c = r.col + (width() - n) / 2;
        }
        if (first && height() == 1 && enabled()) {
            draw_caption(dc.screen, r.row, c, caption(), fg, bg, dc.settings, true, width());
        } else if (static_cast<int>(line.size()) > width() && align == Align::Right) {
            // A long readout shows its end, where the last digits are.
            dc.screen.text(r.row + i, r.col, line.substr(line.size() - size_t(width())), fg, bg);
        } else {
            dc.screen.text(r.row + i, c, line, fg, bg, width());
        }
        first = false;
    }
}

void Label::on_access() {
    // The access letter of a label leads to the control that follows it in tab order.
    Form* f = form();
    if (!f) {
        return;
    }
    Control* best = nullptr;
    for (const auto& c : f->controls()) {
        if (c.get() != this && c->can_take_focus() && c->tab_index() > tab_index() &&
            (!best || c->tab_index() < best->tab_index())) {
            best = c.get();
        }
    }
    if (best) {
        best->set_focus();
    }
}

} // namespace ui
