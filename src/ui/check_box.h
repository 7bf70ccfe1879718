#pragma once

#include "ui/control.h"

namespace ui {

// "[X] caption"; the value is 0 or 1. Setting the value from code runs the click handler.
class CheckBox : public Control {
public:
    using Control::Control;
    int value() const { return value_; }
    void set_value(int v);
    bool focusable() const override { return true; }
    void draw(DrawContext& dc) const override;
    bool key(const KeyEvent& k) override;
    void mouse(const MouseEvent& m, int row, int col) override;
    void on_access() override;

private:
    int value_ = 0;
};

} // namespace ui
