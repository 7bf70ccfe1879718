#include "ui/button.h"

#include "ui/display_settings.h"
#include "ui/draw.h"

namespace ui {

void Button::draw(DrawContext& dc) const {
    Rect r = screen_rect();
    const auto& ds = dc.settings;
    uint8_t face = form_back();
    uint8_t fg = enabled() ? ds.color(setting::ButtonFore) : ds.color(setting::DisabledFore);
    uint8_t cap_fg = fg, cap_bg = face;
    if (dc.focused) {
        cap_fg = White;
        cap_bg = ds.color(setting::ButtonFore) == White ? Black : ds.color(setting::ButtonFore);
    }
    dc.screen.fill(r, ' ', fg, face);
    std::string plain = plain_caption(caption());
    int n = static_cast<int>(plain.size());
    if (r.height >= 3) {
        if (ds.flag(setting::ThreeD)) {
            // Light upper-left edges and dark lower-right edges give the raised look.
            draw_box(dc.screen, r, White, face);
            int b = r.row + r.height - 1, rc = r.col + r.width - 1;
            for (int x = r.col + 1; x <= rc; ++x) {
                dc.screen.put(b, x, x == rc ? glyph::BR : glyph::H, DarkGray, face);
            }
            for (int y = r.row + 1; y < b; ++y) {
                dc.screen.put(y, rc, glyph::V, DarkGray, face);
            }
            dc.screen.put(r.row, rc, glyph::TR, DarkGray, face);
        } else {
            draw_box(dc.screen, r, fg, face);
        }
        int inner = r.width - 2;
        int row = r.row + r.height / 2;
        int c = r.col + 1 + std::max(0, (inner - n) / 2);
        if (n > inner) {
            // A caption wider than the inside runs over the side lines rather than being cut.
            inner = r.width;
            c = r.col + std::max(0, (inner - n) / 2);
        }
        if (dc.focused) {
            dc.screen.fill(Rect{row, r.col + 1, 1, r.width - 2}, ' ', cap_fg, cap_bg);
        }
        draw_caption(dc.screen, row, c, caption(), cap_fg, cap_bg, ds, enabled(), inner);
    } else {
        dc.screen.fill(r, ' ', cap_fg, cap_bg);
        dc.screen.put(r.row, r.col, '<', cap_fg, cap_bg);
        dc.screen.put(r.row, r.col + r.width - 1, '>', cap_fg, cap_bg);
        int c = r.col + std::max(1, (r.width - n) / 2);
        draw_caption(dc.screen, r.row, c, caption(), cap_fg, cap_bg, ds, enabled(), r.width - 2);
    }
}

bool Button::key(const KeyEvent& k) {
    if (k.code == key::Space || (k.code == key::Enter && !k.shift)) {
        press();
        return true;
    }
    return false;
}

void Button::mouse(const MouseEvent& m, int row, int col) {
    if (m.action == MouseAction::Release && row >= 0 && row < height() && col >= 0 &&
        col < width()) {
        press();
    }
}

void Button::on_access() {
    if (!can_take_focus()) {
        return;
    }
    set_focus();
    if (has_focus()) {
        press();
    }
}

} // namespace ui
