/*
 * Builds the two pointer images from character grids. PixelArrow and PixelHand each hold a 24-row
 * table of 16-character strings and pass it to PixelArt, which maps each character to a fixed
 * colour on an opaque black canvas. The table is the whole description of a pointer, so editing a
 * string edits that pointer pixel for pixel.
 */
#include "tools/assets/pixel_cursors.h"

#include <array>

namespace dh::assets {

Image PixelArt(const std::string_view* rows, int count, int width) {
    // The canvas starts all black, so any cell not set below stays transparent. That includes
    // characters the switch does not know and cells past the end of a short row.
    Image out(width, count, Rgba{0, 0, 0, 255});
    for (int y = 0; y < count; ++y) {
        // The loop stops at the shorter of width and the row's length, and rows must hold at least
        // count entries. For "#.#" with width 16, x 0 to 2 are set and x 3 to 15 stay black.
        for (int x = 0; x < width && x < static_cast<int>(rows[y].size()); ++x) {
            switch (rows[y][static_cast<std::size_t>(x)]) {
                case '#':
                    out.At(x, y) = {16, 18, 22, 255};
                    break;
                case '.':
                    out.At(x, y) = {255, 255, 255, 255};
                    break;
                case ':':
                    out.At(x, y) = {206, 214, 222, 255};
                    break;
                default:
                    break;
            }
        }
    }
    return out;
}

Image PixelArrow() {
    static constexpr std::array<std::string_view, 24> kRows = {
        "#               ", "##              ", "#.#             ", "#..#            ",
        "#...#           ", "#....#          ", "#.....#         ", "#......#        ",
        "#.......#       ", "#........#      ", "#.........#     ", "#..........#    ",
        "#...........#   ", "#.......#####   ", "#...#...#       ", "#..##...#       ",
        "#.#  #...#      ", "##   #...#      ", "#     #...#     ", "      #...#     ",
        "       #::#     ", "       ###      ", "                ", "                ",
    };
    return PixelArt(kRows.data(), static_cast<int>(kRows.size()), 16);
}

Image PixelHand() {
    static constexpr std::array<std::string_view, 24> kRows = {
        "     ##         ", "    #..#        ", "    #..#        ", "    #..#        ",
        "    #..#        ", "    #..###      ", "    #..#..###   ", "    #..#..#..## ",
        " ## #..#..#..#.#", "#..##........#.#", "#...#..........#", " #..#..........#",
        "  #............#", "  #...........# ", "   #..........# ", "   #.........#  ",
        "    #........#  ", "    #::::::::#  ", "    ##########  ", "                ",
        "                ", "                ", "                ", "                ",
    };
    return PixelArt(kRows.data(), static_cast<int>(kRows.size()), 16);
}

}  // namespace dh::assets
