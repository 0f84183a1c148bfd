// The names of the files the program loads from its attached archive, in one place: the asset
// tool writes exactly these, and the build's check test looks for exactly these.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace dh::assets {

// Card picture letters: suits clubs, diamonds, hearts, spades; ranks ace to king.
inline constexpr std::array<std::string_view, 4> kSuitLetters = {"K", "C", "H", "P"};
inline constexpr std::array<std::string_view, 13> kRankNames = {"A", "2", "3",  "4", "5", "6", "7",
                                                                "8", "9", "10", "B", "D", "K"};
// The same cards in the npm deck's file names.
inline constexpr std::array<char, 4> kDeckSuits = {'C', 'D', 'H', 'S'};
inline constexpr std::array<char, 13> kDeckRanks = {'A', '2', '3', '4', '5', '6', '7',
                                                    '8', '9', 'T', 'J', 'Q', 'K'};

inline constexpr std::array<std::string_view, 13> kFontNames = {
    "SYSTEM.FNT", "ART.FNT", "CREWL.FNT",  "DECO.FNT", "ENGLISH.FNT", "HAND.FNT", "IBM.FNT",
    "ITALIC.FNT", "MAC.FNT", "MODERN.FNT", "OCR.FNT",  "SERIF.FNT",   "UGLY.FNT"};

// Button pictures: file stem and icon source.
struct ButtonName {
    std::string_view stem;
    std::string_view icon;
};
inline constexpr std::array<ButtonName, 8> kButtons = {{{"UndoButton", "icon_undo"},
                                                        {"RedoButton", "icon_redo"},
                                                        {"FinishButton", "icon_finish"},
                                                        {"NewGame", "icon_newgame"},
                                                        {"Pause", "icon_pause"},
                                                        {"Exit", "icon_exit"},
                                                        {"NextButton", "icon_next"},
                                                        {"LastButton", "icon_prev"}}};

// The cursor set in table order.
struct CursorName {
    std::string_view file;    // archive name
    std::string_view source;  // SVG stem, or a pixel-drawn pointer
    int width, height;
    int hotX, hotY;
    int frames;  // 0 for a still file (TGA or CUR)
};
inline constexpr std::array<CursorName, 14> kCursors = {{
    {"System\\Mouse.TGA", "pixel_arrow", 16, 24, 0, 0, 0},
    {"System\\ResizeX.ANI", "cursor_resize_x", 32, 32, 16, 16, 4},
    {"System\\ResizeY.ANI", "cursor_resize_y", 32, 32, 16, 16, 4},
    {"System\\ResXY1.ANI", "cursor_resize_xy1", 32, 32, 16, 16, 4},
    {"System\\ResXY2.ANI", "cursor_resize_xy2", 32, 32, 16, 16, 4},
    {"System\\Move.ANI", "cursor_move", 32, 32, 16, 16, 4},
    {"System\\Help.CUR", "cursor_help", 32, 32, 1, 1, 0},
    {"System\\Wait.ANI", "cursor_wait", 32, 32, 16, 16, 8},
    {"System\\Busy.CUR", "cursor_busy", 32, 32, 1, 1, 0},
    {"System\\NoMove.CUR", "cursor_nomove", 32, 32, 16, 16, 0},
    {"System\\Cross.CUR", "cursor_cross", 32, 32, 16, 16, 0},
    {"System\\Text.CUR", "cursor_text", 32, 32, 16, 16, 0},
    {"System\\Pencil.CUR", "cursor_pencil", 32, 32, 2, 29, 0},
    {"System\\Mouse7.TGA", "pixel_hand", 16, 24, 5, 0, 0},
}};

inline std::string CardName(int rank, int suit) {
    return "CARDS\\" + std::string(kSuitLetters[static_cast<std::size_t>(suit)]) +
           std::string(kRankNames[static_cast<std::size_t>(rank)]) + ".BMP";
}

}  // namespace dh::assets
