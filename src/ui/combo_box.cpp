#include "ui/combo_box.h"

#include "ui/application.h"
#include "ui/display_settings.h"
#include "ui/draw.h"
#include "ui/form.h"

#include <algorithm>

namespace ui {

void ComboBox::add_item(std::string item) {
    items_.push_back(std::move(item));
    invalidate();
}

void ComboBox::clear() {
    items_.clear();
    index_ = -1;
    invalidate();
}

void ComboBox::set_list_index(int i) {
    if (i < -1 || i >= count()) {
        return;
    }
    index_ = i;
    invalidate();
    fire(on_click);
}

void ComboBox::draw(DrawContext& dc) const {
    Rect r = screen_rect();
    uint8_t fg = enabled() ? Black : dc.settings.color(setting::DisabledFore);
    uint8_t bg = dc.focused ? Black : White;
    if (dc.focused) {
        fg = White;
    }
    dc.screen.fill(Rect{r.row, r.col, 1, r.width}, ' ', fg, bg);
    if (index_ >= 0) {
        dc.screen.text(r.row, r.col, items_[size_t(index_)], fg, bg, r.width - 1);
    }
    dc.screen.put(r.row, r.col + r.width - 1, glyph::Down, Black, LightGray);
}

Rect ComboBox::popup_rect() const {
    Rect r = screen_rect();
    int h = count() + 2;
    int top = r.row + 1;
    int rows = form() ? form()->app().screen_rows() : 25;
    if (top + h > rows) {
        top = std::max(0, r.row - h);
    }
    return Rect{top, r.col, h, r.width};
}

void ComboBox::draw_popup(Screen& s, const DisplaySettings&) const {
    Rect p = popup_rect();
    s.fill(p, ' ', Black, White);
    draw_box(s, p, Black, White);
    for (int i = 0; i < count(); ++i) {
        bool hi = i == highlight_;
        uint8_t fg = hi ? White : Black, bg = hi ? Black : White;
        s.fill(Rect{p.row + 1 + i, p.col + 1, 1, p.width - 2}, ' ', fg, bg);
        s.text(p.row + 1 + i, p.col + 1, items_[size_t(i)], fg, bg, p.width - 2);
    }
}

void ComboBox::close_popup() {
    open_ = false;
    invalidate();
}

bool ComboBox::key(const KeyEvent& k) {
    if (open_) {
        switch (k.code) {
        case key::Up:
            highlight_ = std::max(0, highlight_ - 1);
            invalidate();
            return true;
        case key::Down:
            highlight_ = std::min(count() - 1, highlight_ + 1);
            invalidate();
            return true;
        case key::Enter:
        case key::Space:
            close_popup();
            set_list_index(highlight_);
            return true;
        case key::Escape:
        case key::Tab:
            close_popup();
            return k.code == key::Escape;
        default:
            return true;
        }
    }
    if (k.code == key::F4 || (k.code == key::Down && (k.shift & kAlt)) ||
        (k.code == key::Space && !k.shift)) {
        if (count() > 0) {
            open_ = true;
            highlight_ = std::max(0, index_);
            invalidate();
        }
        return true;
    }
    if (k.code == key::Up && index_ > 0) {
        set_list_index(index_ - 1);
        return true;
    }
    if (k.code == key::Down && index_ < count() - 1) {
        set_list_index(index_ + 1);
        return true;
    }
    return k.code == key::Up || k.code == key::Down;
}

void ComboBox::mouse(const MouseEvent& m, int, int) {
    if (m.action == MouseAction::Release && count() > 0) {
        open_ = !open_;
        highlight_ = std::max(0, index_);
        invalidate();
    }
}

void ComboBox::popup_mouse(const MouseEvent& m) {
    Rect p = popup_rect();
    int i = m.row - p.row - 1;
    if (i < 0 || i >= count()) {
        return;
    }
    if (m.action == MouseAction::Move || m.action == MouseAction::Press) {
        highlight_ = i;
        invalidate();
    } else if (m.action == MouseAction::Release) {
        close_popup();
        set_list_index(i);
    }
}

} // namespace ui
