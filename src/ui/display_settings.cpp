#include "ui/display_settings.h"

#include <string>

namespace ui {

const std::array<int, setting::Count> DisplaySettings::kDefaults = {
    15, 7, 0, -1, 0, 0, 7, 176, 8, 7, 0, 0, 7, 7, 0, -1, 0, 15};

DisplaySettings::DisplaySettings() : values_(kDefaults) {}

void DisplaySettings::reset() {
    values_ = kDefaults;
    if (on_change) {
        on_change();
    }
}

int DisplaySettings::get(int index) const {
    if (index < 0 || index >= setting::Count) {
        throw SettingError("display setting " + std::to_string(index) + " does not exist");
    }
    return values_[size_t(index)];
}

void DisplaySettings::set(int index, int value) {
    if (index < 0 || index >= setting::Count) {
        throw SettingError("display setting " + std::to_string(index) + " does not exist");
    }
    int stored = value;
    if (index == setting::Shadow || index == setting::ThreeD) {
        stored = value != 0 ? -1 : 0;
    } else if (index == setting::DesktopPattern) {
        if (value < 0 || value > 255) {
            throw SettingError("desktop pattern out of range");
        }
    } else if (value < 0 || value > 15) {
        throw SettingError("colour out of range");
    }
    if (index == setting::DesktopPattern && stored == 0 && capture) {
        // Taken while the old desktop is still in force: the screen as it is shown now.
        picture_ = capture();
    }
    values_[size_t(index)] = stored;
    if (on_change) {
        on_change();
    }
}

} // namespace ui
