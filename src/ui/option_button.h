#pragma once

#include "ui/control.h"

#include <vector>

namespace ui {

// "(•) caption"; the option buttons of one container form a group of which one is set.
// Setting one from code clears the others and runs its click handler.
class OptionButton : public Control {
public:
    using Control::Control;
    bool value() const { return value_; }
    void set_value(bool on);
    bool focusable() const override { return true; }
    void draw(DrawContext& dc) const override;
    bool key(const KeyEvent& k) override;
    void mouse(const MouseEvent& m, int row, int col) override;
    void on_access() override;
    std::vector<OptionButton*> group() const;

private:
    bool value_ = false;
};

} // namespace ui
