#pragma once

#include "ui/control.h"

namespace ui {

// A caption on the form; wraps over its height. Its access letter focuses the next control.
class Label : public Control {
public:
    enum class Align { Left, Center, Right };
    using Control::Control;
    Align align = Align::Left;
    void draw(DrawContext& dc) const override;
    void on_access() override;
};

} // namespace ui
