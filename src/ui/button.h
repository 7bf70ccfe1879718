#pragma once

#include "ui/control.h"

namespace ui {

// A command button: a box of three rows (or one row) with the caption centred.
class Button : public Control {
public:
    using Control::Control;
    bool focusable() const override { return true; }
    void draw(DrawContext& dc) const override;
    bool key(const KeyEvent& k) override;
    void mouse(const MouseEvent& m, int row, int col) override;
    void on_access() override;
    // Presses the button as a click does.
    void press() { fire(on_click); }
};

} // namespace ui
