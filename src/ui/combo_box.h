#pragma once

#include "ui/control.h"

#include <string>
#include <vector>

namespace ui {

// A drop-down list: shows the selected item; its list opens with a click, F4 or Alt+Down.
// Up and Down change the selection directly. Selecting from code runs the click handler.
class ComboBox : public Control {
public:
    using Control::Control;
    void add_item(std::string item);
    void clear();
    int count() const { return static_cast<int>(items_.size()); }
    const std::string& item(int i) const { return items_.at(size_t(i)); }
    int list_index() const { return index_; }
    void set_list_index(int i);

    bool focusable() const override { return true; }
    void draw(DrawContext& dc) const override;
    bool key(const KeyEvent& k) override;
    void mouse(const MouseEvent& m, int row, int col) override;

    bool popup_open() const override { return open_; }
    Rect popup_rect() const override;
    void draw_popup(Screen& s, const DisplaySettings& ds) const override;
    void popup_mouse(const MouseEvent& m) override;
    void close_popup() override;

private:
    std::vector<std::string> items_;
    int index_ = -1;
    bool open_ = false;
    int highlight_ = 0;
};

} // namespace ui
