// Menu bars: top-level menus with items, commands without items, ticks and item arrays.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class MenuItem {
public:
    MenuItem(std::string name, std::string caption, int index = -1)
        : name(std::move(name)), caption(std::move(caption)), index(index) {}

    std::string name;
    std::string caption;
    int index = -1; // element of a menu array, -1 for none
    bool checked = false, enabled = true, visible = true;
    std::function<void()> on_click;

    // Adds an item to this menu.
    MenuItem& add(std::string item_name, std::string item_caption, int item_index = -1);
    const std::vector<std::unique_ptr<MenuItem>>& items() const { return items_; }
    // A top-level entry without items is a command: choosing it runs its click.
    bool is_command() const { return items_.empty(); }
    int access_key() const;
    // Visible items in order.
    std::vector<MenuItem*> visible_items() const;

private:
    std::vector<std::unique_ptr<MenuItem>> items_;
};

class MenuBar {
public:
    MenuItem& add(std::string name, std::string caption);
    bool empty() const { return menus_.empty(); }
    const std::vector<std::unique_ptr<MenuItem>>& menus() const { return menus_; }
    std::vector<MenuItem*> visible_menus() const;
    // Finds a menu or item by name (and array index).
    MenuItem* find(const std::string& name, int index = -1) const;
    bool enabled = true;

private:
    std::vector<std::unique_ptr<MenuItem>> menus_;
};

} // namespace ui
