#include "ui/check_box.h"

#include "ui/display_settings.h"
#include "ui/draw.h"

namespace ui {

void CheckBox::set_value(int v) {
    v = v ? 1 : 0;
    if (v == value_) {
        return;
    }
    value_ = v;
    invalidate();
    fire(on_click);
}

void CheckBox::draw(DrawContext& dc) const {
    Rect r = screen_rect();
    uint8_t bg = back_or(form_back());
    uint8_t fg = enabled() ? fore_or(Black) : dc.settings.color(setting::DisabledFore);
    dc.screen.fill(r, ' ', fg, bg);
    uint8_t mfg = dc.focused ? White : fg, mbg = dc.focused ? Black : bg;
    dc.screen.put(r.row, r.col, '[', mfg, mbg);
    dc.screen.put(r.row, r.col + 1, value_ ? 'X' : ' ', mfg, mbg);
    dc.screen.put(r.row, r.col + 2, ']', mfg, mbg);
    if (!caption().empty() && r.width > 4) {
        draw_caption(dc.screen, r.row, r.col + 4, caption(), fg, bg, dc.settings, enabled(),
                     r.width - 4);
    }
}

bool CheckBox::key(const KeyEvent& k) {
    if (k.code == key::Space) {
        set_value(value_ ? 0 : 1);
        return true;
    }
    return false;
}

void CheckBox::mouse(const MouseEvent& m, int row, int col) {
    if (m.action == MouseAction::Release && row >= 0 && row < height() && col >= 0 &&
        col < width()) {
        set_value(value_ ? 0 : 1);
    }
}

void CheckBox::on_access() {
    if (can_take_focus()) {
        set_focus();
        set_value(value_ ? 0 : 1);
    }
}

} // namespace ui
