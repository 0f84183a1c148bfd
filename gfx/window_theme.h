// The theme the windowing layer draws with, read at start-up from the toolkit settings.
//
// "VarEdi.INI" names the skin in [Theme] Skin=; the skin's [TitleBar] section gives the title-bar
// texture, either as a picture file (Picture=, 15, 16, 24 or 32 bits, converted to 24) or as two
// colours (BackgroundLight= for the top row, Background= for the bottom row) from which a clean
// vertical gradient 1024 pixels wide is made. Its height is the first TitleHeight= in 8..64 of
// the skin's [Theme] and then VarEdi.INI's [Theme]; 20 rows when neither gives one.
//
// File names inside the settings (Skin=, Picture=) are names of the file layer, relative to the
// program's folder, exactly as the resource index names its files ("Standard\STANDARD.INI").
// Because the settings can be replaced on disk by a user, a name that is empty, longer than 259
// bytes, starts with "/" or "\", holds a ".." component or a control character is refused.
//
// The skin's [Menu] section may give a picture for the menus' lists (Picture=, the same depths),
// which is optional: a theme without one is still a theme.
//
// Without the settings, without a skin or without a usable texture there is no theme: the title
// bars keep their plain colour fills, which is not an error.
#pragma once

#include <string_view>

#include "gfx/image.h"

namespace dh {

inline constexpr uint16_t kWindowThemeTitleWidth = 1024;
inline constexpr uint16_t kWindowThemeTitleHeight = 20;  // when the settings give no usable height

struct WindowTheme {
    // The title-bar texture, 24 bits; empty when the skin gives none.
    Image titleBar;
    // The picture the menus' lists are tiled with ([Menu] Picture=, converted to 24 bits); empty
    // when the skin gives none, and the lists are then filled with a colour of the palette.
    Image menu;
};

// Reads the settings and, when they give a title-bar texture, replaces the current theme with the
// new one. False, and the current theme left as it was, when any file or value is missing or
// refused.
bool WindowThemeLoad();
// Empties the current theme.
void WindowThemeUnload();

const WindowTheme& WindowThemeCurrent();
// The title-bar texture of the current theme, an empty view when there is none. The view stays
// valid until the theme is replaced or unloaded.
ImageView WindowThemeTitleBar();
// The menu picture of the current theme, an empty view when there is none; valid as long as the
// title-bar texture is.
ImageView WindowThemeMenu();

// Whether a file name taken from the settings may be handed to the file layer.
bool WindowThemeFileNameAllowed(std::string_view name);

}  // namespace dh
