#pragma once

#include "ui/control.h"

namespace ui {

// A box with a caption in its top border that holds other controls.
class Frame : public Control {
public:
    Frame(std::string name, int row, int col, int height, int width, std::string caption = {})
        : Control(std::move(name), row, col, height, width, std::move(caption)) {
        container_ = true;
    }
    void draw(DrawContext& dc) const override;
    // Its access letter leads to the first control inside it that takes the focus.
    void on_access() override;
};

} // namespace ui
