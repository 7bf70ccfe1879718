#include "settings/startup.h"

#include "settings/controlp_ini.h"
#include "settings/draw_wallpaper.h"

namespace settings {

bool apply_stored_settings(ui::Application& app) {
    ControlpValues read = read_controlp(kSettingCount);
    bool all = apply_values(read, kSettingCount, [&](int index, int value) {
        try {
            app.settings().set(index, value);
            return true;
        } catch (const ui::SettingError&) {
            return false;
        }
    });
    if (all) {
        DrawWallpaper(app, 7);
    }
    return all;
}

void install_startup(shell::Mdiorb& main, ui::Application& app) {
    main.startup = [&app] { apply_stored_settings(app); };
    main.desktop_click = [&app] { DrawWallpaper(app, 7); };
}

} // namespace settings
