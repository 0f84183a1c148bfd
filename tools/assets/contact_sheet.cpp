/*
 * Renders one PNG preview of the generated archive files, read back from the output folder. It
 * shows cards at table and full size, buttons with sample captions, dialog pictures with text,
 * flags, every cursor frame, all fonts and both table backgrounds. Sheet resolves archive names to
 * files under outDir/archive and reads or decodes them. Any missing or undecodable file clears
 * Sheet::ok, but drawing continues with an empty buffer or a magenta placeholder so one bad file
 * does not hide the rest. ContactSheetWrite lays out sections top to bottom by advancing y, then
 * crops the canvas to the used height and writes it.
 */
#include "tools/assets/contact_sheet.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <vector>

#include "game/screen_size.h"
#include "tools/assets/catalog.h"
#include "tools/assets/image.h"
#include "tools/assets/readers.h"

namespace dh::assets {
namespace {

namespace fs = std::filesystem;

struct Sheet {
    fs::path dir;
    bool ok = true;

    // Archive names use backslashes, which become '/' under the archive subfolder. A missing file
    // is reported, marks the sheet as failed and yields no bytes.
    std::vector<std::uint8_t> Bytes(const std::string& name) {
        std::string relative = "archive/" + name;
        for (char& c : relative) {
            if (c == '\\') c = '/';
        }
        std::ifstream in(dir / relative, std::ios::binary);
        if (!in) {
            std::cerr << "contact sheet: missing " << relative << "\n";
            ok = false;
            return {};
        }
        return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    }

    Image Picture(const std::string& name) {
        const auto bytes = Bytes(name);
        std::optional<dh::assets::Picture> p;
        // The decoder is chosen by extension: .tga in either case, .CUR only in upper case, and
        // anything else as BMP.
        if (name.ends_with(".tga") || name.ends_with(".TGA"))
            p = TgaRead(bytes);
        else if (name.ends_with(".CUR"))
            p = CurRead(bytes);
        else
            p = BmpRead(bytes);
        if (!p) {
            ok = false;
            // A 1 x 1 magenta placeholder lets drawing go on after a failed read or decode.
            return Image(1, 1, Rgba{255, 0, 255, 255});
        }
        return p->image;
    }
};

// Plain copies every pixel. Transparent skips pure black source pixels. Average also skips black,
// and averages every other pixel with what lies beneath.
enum class Mode { Plain, Transparent, Average };

void Draw(Image& dst, const Image& src, int x, int y, Mode mode) {
    for (int sy = 0; sy < src.height; ++sy) {
        for (int sx = 0; sx < src.width; ++sx) {
            // Pixels falling outside the destination are clipped one at a time, so a source may
            // overhang any edge.
            if (!dst.Inside(x + sx, y + sy)) continue;
            const Rgba s = src.At(sx, sy);
            Rgba& d = dst.At(x + sx, y + sy);
            if (mode != Mode::Plain && s.r == 0 && s.g == 0 && s.b == 0) continue;
            if (mode == Mode::Average) {
                d = {static_cast<std::uint8_t>((s.r + d.r) / 2),
                     static_cast<std::uint8_t>((s.g + d.g) / 2),
                     static_cast<std::uint8_t>((s.b + d.b) / 2), 255};
            } else {
                d = s;
            }
        }
    }
}

// Nearest-neighbour scaling, as the game scales its card pictures.
Image ScaleNearest(const Image& src, int width, int height) {
    Image out(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            out.At(x, y) = src.At(x * src.width / width, y * src.height / height);
    }
    return out;
}

using FontBytes = std::vector<std::uint8_t>;

void GlyphDraw(Image& dst, const FontBytes& font, unsigned char code, int x, int y, Rgba ink, int scale,
           bool average) {
    // Only 4096-byte fonts are drawn: 256 glyphs of 16 rows, one byte per 8-pixel row, with the
    // most significant bit leftmost. Any other size draws nothing, including the empty buffer of a
    // missing font.
    if (font.size() != 4096) return;
    for (int r = 0; r < 16; ++r) {
        const std::uint8_t bits = font[code * 16u + static_cast<unsigned>(r)];
        for (int c = 0; c < 8; ++c) {
            if ((bits & (0x80 >> c)) == 0) continue;
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    // Each set bit becomes a scale x scale block, so scale 2 draws a glyph 16 wide
                    // and 32 tall.
                    const int px = x + c * scale + dx, py = y + r * scale + dy;
                    if (!dst.Inside(px, py)) continue;
                    Rgba& d = dst.At(px, py);
                    d = average ? Rgba{static_cast<std::uint8_t>((d.r + ink.r) / 2),
                                       static_cast<std::uint8_t>((d.g + ink.g) / 2),
                                       static_cast<std::uint8_t>((d.b + ink.b) / 2), 255}
                                : ink;
                }
            }
        }
    }
}

void Text(Image& dst, const FontBytes& font, const std::string& text, int x, int y, Rgba ink,
          int scale = 1) {
    // Characters advance a fixed 8 * scale pixels, with no wrapping.
    for (std::size_t i = 0; i < text.size(); ++i) {
        GlyphDraw(dst, font, static_cast<unsigned char>(text[i]), x + static_cast<int>(i) * 8 * scale,
              y, ink, scale, false);
    }
}

// The dialogs' two-tone style: a translucent yellow fill inside a near-black one-pixel rim.
void DialogText(Image& dst, const FontBytes& font, const std::string& text, int centreX, int y) {
    // Centring assumes 8 pixels per character, so half the text's width is its size times 4.
    const int x = centreX - static_cast<int>(text.size()) * 4;
    for (std::size_t i = 0; i < text.size(); ++i) {
        GlyphDraw(dst, font, static_cast<unsigned char>(text[i]), x + static_cast<int>(i) * 8, y,
              {255, 255, 53, 255}, 1, true);
    }
    // Outlined font drawn narrow at (x - 1, y - 1): 10-pixel glyphs advancing 8.
    Image rim(dst.width, dst.height);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each glyph is built in a 10 x 18 black cell. Stamping it at all nine offsets in (1, 1,
        // 1) forms a one-pixel near-black outline, and stamping it again at (1, 1) in pure black
        // clears the interior.
        Image glyph(10, 18, Rgba{0, 0, 0, 255});
        for (int oy = 0; oy < 3; ++oy) {
            for (int ox = 0; ox < 3; ++ox)
                GlyphDraw(glyph, font, static_cast<unsigned char>(text[i]), ox, oy, {1, 1, 1, 255}, 1,
                      false);
        }
        GlyphDraw(glyph, font, static_cast<unsigned char>(text[i]), 1, 1, {0, 0, 0, 255}, 1, false);
        for (int gy = 0; gy < 18; ++gy) {
            for (int gx = 0; gx < 10; ++gx) {
                const Rgba p = glyph.At(gx, gy);
                // Only the near-black outline is copied. Pure black is the cell background and the
                // glyph's interior, so the yellow fill drawn earlier shows through.
                if (p.r == 0 && p.g == 0 && p.b == 0) continue;
                // Cells start at (x - 1, y - 1), so the outline's one-pixel spread surrounds the
                // fill drawn at (x, y).
                const int px = x - 1 + static_cast<int>(i) * 8 + gx, py = y - 1 + gy;
                if (dst.Inside(px, py)) dst.At(px, py) = p;
            }
        }
    }
}

}  // namespace

bool ContactSheetWrite(const std::string& outDir, const std::string& pngPath) {
    // ok starts true, and every failed read or decode below clears it.
    Sheet s{outDir};
    constexpr int kW = 1880;
    const Image felt = s.Picture("Back.bmp");
    const Image calm = s.Picture("Blank.bmp");
    std::vector<FontBytes> fonts;
    // fonts[i] lines up with kFontNames[i], so index 0 is SYSTEM.FNT and index 4 is ENGLISH.FNT.
    for (auto name : kFontNames)
        fonts.push_back(s.Bytes("System\\" + std::string(name)));
    const FontBytes& system = fonts[0];
    const FontBytes& english = fonts[4];

    // 3300 rows are allocated up front; only rows above the final y are kept when the sheet is
    // cropped.
    Image sheet(kW, 3300, Rgba{28, 30, 34, 255});
    const Rgba label{230, 230, 230, 255};
    int y = 10;

    // Cards as the table shows them: 90 x 132, nearest-neighbour, over the felt.
    Text(sheet, system, "Built-in cards at table size (nearest 90 x 132) on Back.bmp", 10, y,
         label);
    y += 22;
    // Card rows are 142 pixels apart (a 132-pixel card plus a 10-pixel gap), and columns are 100
    // apart.
    Draw(sheet, ScaleNearest(felt, kW - 20, 4 * 142 + 12), 10, y, Mode::Plain);
    for (int suit = 0; suit < 4; ++suit) {
        for (int rank = 0; rank < 13; ++rank) {
            Draw(sheet, ScaleNearest(s.Picture(CardName(rank, suit)), 90, 132), 20 + rank * 100,
                 y + 10 + suit * 142, Mode::Transparent);
        }
    }
    // The back and the empty place form a fourteenth column, 30 pixels past the king column.
    Draw(sheet, ScaleNearest(s.Picture("CARDS\\Back.BMP"), 90, 132), 20 + 13 * 100 + 30, y + 10,
         Mode::Transparent);
    // The empty place is drawn averaged, so it appears half-transparent over the felt.
    Draw(sheet, ScaleNearest(s.Picture("CARDS\\Empty.BMP"), 90, 132), 20 + 13 * 100 + 30, y + 152,
         Mode::Average);
    y += 4 * 142 + 22;

    Text(sheet, system, "Full size 180 x 264 (back, empty place averaged, and faces)", 10, y,
         label);
    y += 22;
    Draw(sheet, ScaleNearest(felt, kW - 20, 284), 10, y, Mode::Plain);
    const std::array<std::string, 5> full = {"CARDS\\HK.BMP", "CARDS\\PD.BMP", "CARDS\\CB.BMP",
                                             "CARDS\\K10.BMP", "CARDS\\PA.BMP"};
    Draw(sheet, s.Picture("CARDS\\Back.BMP"), 20, y + 10, Mode::Transparent);
    Draw(sheet, s.Picture("CARDS\\Empty.BMP"), 210, y + 10, Mode::Average);
    for (std::size_t i = 0; i < full.size(); ++i)
        Draw(sheet, s.Picture(full[i]), 400 + static_cast<int>(i) * 190, y + 10, Mode::Transparent);
    y += 300;

    Text(sheet, system, "Buttons (x2): normal, then _2 highlight, with a sample caption", 10, y,
         label);
    y += 22;
    Draw(sheet, ScaleNearest(calm, kW - 20, 2 * 136 + 10), 10, y, Mode::Plain);
    // The sample captions where the game puts them: centred, 18 pixels above the bottom edge.
    constexpr int kButtonW = static_cast<int>(kButtonPictureWidth);
    // The caption's top row is 18 rows above the bottom edge plus one, inside the strip ButtonMake
    // leaves below the plate.
    constexpr int kCaptionY = static_cast<int>(kButtonPictureHeight) - 18 + 1;
    for (int row = 0; row < 2; ++row) {
        for (std::size_t i = 0; i < kButtons.size(); ++i) {
            Image b = s.Picture(std::string(kButtons[i].stem) + (row == 0 ? ".bmp" : "_2.bmp"));
            // Buttons 6 and 7 (NextButton and LastButton) get a five-character sample, and button
            // 0 a two-digit one. Both are centred at 8 pixels per character.
            if (i >= 6) Text(b, system, "(1-2)", (kButtonW - 40) / 2, kCaptionY, {0, 0, 0, 255});
            if (i == 0) Text(b, system, "12", (kButtonW - 16) / 2, kCaptionY, {0, 0, 0, 255});
            Draw(sheet, Scale(b, 2), 20 + static_cast<int>(i) * 150, y + 6 + row * 136,
                 Mode::Plain);
        }
    }
    y += 2 * 136 + 26;

    Text(sheet, system,
         "Dialogs on Blank.bmp: Pergament (help text style), Sieg (highscores), Logo, Sanduhr", 10,
         y, label);
    y += 22;
    Draw(sheet, ScaleNearest(calm, kW - 20, 500), 10, y, Mode::Plain);
    const Image perg = s.Picture("Pergament.bmp");
    Draw(sheet, perg, 20, y + 10, Mode::Transparent);
    const std::array<std::string, 7> help = {"Deckhaven - Spielregeln",
                                             "",
                                             "Ziel des Spieles ist es, alle Karten in",
                                             "aufsteigend sortierter Reihenfolge auf die",
                                             "vier Kartenstapel (rechts, oben) abzulegen.",
                                             "",
                                             "M\x94gliche Z\x81ge, sch\x94ne Gr\x81\xE1"
                                             "e: \x8E\x99\x9A \x84\x94\x81 \xE1"};
    for (std::size_t i = 0; i < help.size(); ++i)
        DialogText(sheet, english, help[i], 20 + perg.width / 2,
                   y + 10 + 40 + static_cast<int>(i) * 17);
    const Image sieg = s.Picture("Sieg.bmp");
    const int sx = 40 + perg.width;
    Draw(sheet, sieg, sx, y + 10, Mode::Transparent);
    DialogText(sheet, english, "Highscore", sx + sieg.width / 2 + 20, y + 10 + 60);
    // Ten sample rows hold a rank, a name and a score that drops by 70 each row, from 1200 down to
    // 570.
    for (int i = 0; i < 10; ++i) {
        DialogText(sheet, english, std::to_string(i + 1), sx + sieg.width / 2 - 80,
                   y + 10 + 60 + 51 + 34 + i * 17);
        DialogText(sheet, english, "Player " + std::to_string(i + 1), sx + sieg.width / 2 + 20,
                   y + 10 + 60 + 51 + 34 + i * 17);
        DialogText(sheet, english, std::to_string(1200 - i * 70), sx + sieg.width / 2 + 140,
                   y + 10 + 60 + 51 + 34 + i * 17);
    }
    const Image hourglass = s.Picture("Sanduhr.bmp");
    Draw(sheet, hourglass, sx + sieg.width + 20, y + 10, Mode::Transparent);
    Draw(sheet, s.Picture("Logo.bmp"), sx + sieg.width + hourglass.width + 40, y + 10,
         Mode::Transparent);
    y += 520;

    Text(sheet, system, "Flags (x3, normal and Over) and cursors (x3, every frame) on Back.bmp", 10,
         y, label);
    y += 22;
    Draw(sheet, ScaleNearest(felt, kW - 20, 230), 10, y, Mode::Plain);
    int x = 20;
    for (const char* f :
         {"Deutsch_tiny.tga", "DeutschOver_tiny.tga", "English_tiny.tga", "EnglishOver_tiny.tga"}) {
        Draw(sheet, Scale(s.Picture(f), 3), x, y + 10, Mode::Transparent);
        x += 110;
    }
    x = 20;
    int cy = y + 90;
    // .ANI files are decoded into all their frames, and a failed decode clears ok; still cursors
    // go through Picture.
    for (const CursorName& c : kCursors) {
        std::vector<Image> frames;
        const std::string file(c.file);
        if (file.ends_with(".ANI")) {
            const auto bytes = s.Bytes(file);
            if (!AniRead(bytes, &frames)) s.ok = false;
        } else {
            frames.push_back(s.Picture(file));
        }
        for (const Image& f : frames) {
            // Wraps to a new row 70 pixels down whenever the next frame would start within 100
            // pixels of the right edge.
            if (x + 100 > kW) {
                x = 20;
                cy += 70;
            }
            Draw(sheet, Scale(f, 2), x, cy, Mode::Transparent);
            x += 70;
        }
        // An extra 20-pixel gap separates one cursor's frames from the next cursor's.
        x += 20;
    }
    y += 250;

    Text(sheet, system, "Fonts: each of the thirteen, then SYSTEM and ENGLISH complete (x2)", 10, y,
         label);
    y += 22;
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        Text(sheet, fonts[i], std::string(kFontNames[i]), 20, y, {255, 255, 53, 255});
        // Each font draws its own name in yellow and then the same sample line in white at x 140,
        // one 18-pixel row per font.
        Text(sheet, fonts[i],
             "Zug r\x81"
             "ckg\x84ngig \x8E\x99\x9A \x84\x94\x81 \xE1 0123456789 \x03\x04\x05\x06 "
             "\xC9\xCD\xBB\xBA\xC8\xCD\xBC \xB0\xB1\xB2\xDB",
             140, y, {255, 255, 255, 255});
        y += 18;
    }
    y += 8;
    for (int which = 0; which < 2; ++which) {
        const FontBytes& f = which == 0 ? system : english;
        // Full 256-glyph charts at double size, 32 glyphs per row in 22-pixel columns and 36-pixel
        // rows. ENGLISH starts 740 pixels to the right of SYSTEM, and eight rows match the y
        // advance below.
        for (int code = 0; code < 256; ++code) {
            GlyphDraw(sheet, f, static_cast<unsigned char>(code), 20 + which * 740 + (code % 32) * 22,
                  y + (code / 32) * 36, {235, 235, 235, 255}, 2, false);
        }
    }
    y += 8 * 36 + 10;

    Text(sheet, system, "Tables: Back.bmp and Blank.bmp (half size)", 10, y, label);
    y += 22;
    // Both tables are drawn side by side at 512 x 374.
    Draw(sheet, Resize(felt, 512, 374), 20, y, Mode::Plain);
    Draw(sheet, Resize(calm, 512, 374), 552, y, Mode::Plain);
    y += 384;

    // Copies rows 0 through y - 1 into a canvas of exactly the used height.
    Image cropped(kW, y);
    for (int yy = 0; yy < y; ++yy) {
        for (int xx = 0; xx < kW; ++xx)
            cropped.At(xx, yy) = sheet.At(xx, yy);
    }
    // PngWrite runs even when reads failed, so a partial sheet is still written; in that case the
    // result is false.
    return PngWrite(pngPath, cropped) && s.ok;
}

}  // namespace dh::assets
