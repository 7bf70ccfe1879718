// The three drawn desktop pictures: 1 logo, 2 bricks, 3 windows. Only the drawing is
// here; hiding the windows around it and taking the result as the desktop picture
// belong to the windowing layer.
#pragma once

#include "settings/bare_screen.h"

#include <string>

namespace settings {

inline constexpr int kPatternLogo = 1;
inline constexpr int kPatternBricks = 2;
inline constexpr int kPatternWindows = 3;

// True for the pattern numbers that draw a picture (1, 2, 3).
bool draws_picture(int pattern);

// Draws the picture of `pattern` on `screen`; any other number draws nothing.
void draw_wallpaper_picture(BareScreen& screen, int pattern);

// The three 34-character text rows of the logo, code page 437.
std::string logo_text_row(int n); // n = 0, 1, 2

} // namespace settings
