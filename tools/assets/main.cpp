// deckhaven-assets: makes every file of Deckhaven's attached archive, and the staged card sets,
// from rasterized SVG sources, bitmap font sources and the toolkit's INI sources.
//
//   deckhaven-assets build RASTER_DIR FONT_DIR INI_DIR OUT_DIR
//       writes OUT_DIR/archive/... (one file per archive entry), OUT_DIR/archive.manifest
//       ("NAME<TAB>PATH" lines for the packer) and OUT_DIR/CARDS/ (the card-set files)
//   deckhaven-assets contact-sheet OUT_DIR SHEET.png
//       one picture of everything the build made, read back from the written files
//
// The output depends only on the inputs: no time stamps, no randomness, a fixed order.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/assets/art.h"
#include "tools/assets/catalog.h"
#include "tools/assets/contact_sheet.h"
#include "tools/assets/dat_set.h"
#include "tools/assets/fonts.h"
#include "tools/assets/image.h"
#include "tools/assets/pixel_cursors.h"
#include "tools/assets/writers.h"

namespace {

namespace fs = std::filesystem;
using namespace dh::assets;

// Collects archive files: each Add writes one file and records a NAME<TAB>PATH line in `manifest`.
// `ok` becomes false on a failed write, but the build carries on so every failure gets reported.
struct Output {
    fs::path dir;
    std::string manifest;
    bool ok = true;

    // `name` is the archive name with backslashes; the file goes below archive/ with slashes.
    void Add(const std::string& name, const Bytes& bytes) {
        std::string relative = "archive/" + name;
        for (char& c : relative) {
            if (c == '\\') c = '/';
        }
        // A file that could not be written gets no manifest line.
        if (!Write(dir / relative, bytes)) return;
        manifest += name + "\t" + relative + "\n";
    }

    bool Write(const fs::path& path, const Bytes& bytes) {
        std::error_code ec;
        // Directory errors are ignored here; they show up as the stream failing below.
        fs::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // The stream state covers both a failed open and a failed write.
        if (!out) {
            std::cerr << "deckhaven-assets: cannot write " << path << "\n";
            ok = false;
            return false;
        }
        return true;
    }
};

struct Sources {
    fs::path raster;
    bool ok = true;

    Image Png(const std::string& relative) {
        auto image = PngRead((raster / relative).string());
        if (!image) {
            std::cerr << "deckhaven-assets: cannot read " << raster / relative << "\n";
            ok = false;
            return Image(1, 1);
        }
        return std::move(*image);
    }
};

std::optional<std::string> TextFile(const fs::path& path) {
    // Binary mode keeps the bytes as stored, line ends included.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void MakeFonts(const fs::path& fontDir, Output& out, bool& ok) {
    // vga.psf is the only PSF1 source; every other name is read as BDF. An unreadable or empty
    // source yields a font with no codes present, so only its fallback, where it has one, supplies
    // glyphs.
    auto load = [&](const std::string& name) -> Font {
        std::optional<UnicodeFont> u = name == "vga.psf" ? PsfRead((fontDir / name).string())
                                                         : BdfRead((fontDir / name).string());
        if (!u || u->empty()) {
            std::cerr << "deckhaven-assets: cannot read font " << fontDir / name << "\n";
            ok = false;
            return Font{};
        }
        return FontFromUnicode(*u);
    };
    Font efont = load("efont.bdf");
    Font bold = load("terminus-bold.bdf");
    Font regular = load("terminus.bdf");
    // Terminus fonts fall back to efont. The other sources fall back to Terminus regular, which by
    // then already holds efont's extra codes, so they inherit both.
    FontFill(bold, efont);
    FontFill(regular, efont);
    Font spleen = load("spleen.bdf");
    FontFill(spleen, regular);
    Font vga = load("vga.psf");
    FontFill(vga, regular);
    Font sony = load("sony.bdf");
    FontFill(sony, regular);
    // efont with Terminus regular filling the gaps, the reverse priority of `regular`.
    Font mac = efont;
    FontFill(mac, regular);

    // Entry i is written under kFontNames[i], so this order must follow that table. Derived styles
    // start from filled fonts, so they cover the fallback codes too.
    const std::array<Font, 13> fonts = {
        bold,                                // SYSTEM: Terminus bold, the clearest at 8 x 16
        FontDerive(spleen, Derive::Shadow),  // ART
        FontDerive(spleen, Derive::Bold),    // CREWL
        FontDerive(bold, Derive::Hollow),    // DECO
        FontDerive(regular, Derive::Bold),   // ENGLISH: Terminus smeared bold, the dialog font
        FontDerive(spleen, Derive::Slant),   // HAND
        vga,                                 // IBM: the VGA text-mode font
        FontDerive(regular, Derive::Slant),  // ITALIC
        mac,                                 // MAC
        spleen,                              // MODERN
        FontDerive(mac, Derive::Bold),       // OCR
        sony,                                // SERIF
        FontDerive(vga, Derive::Coarse),     // UGLY
    };
    // Palette section first, then one font name per line in the same order the files are added.
    std::string index = "[PAL]\nSTANDARD.PAL\n\n[FONTS]\n";
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        const auto bytes = FontBytes(fonts[i]);
        out.Add("System\\" + std::string(kFontNames[i]), Bytes(bytes.begin(), bytes.end()));
        index += std::string(kFontNames[i]) + "\n";
    }
    out.Add("System\\STANDARD.PAL", PaletteMake());
    // The index goes first in the archive's directory order only by convention; order is free.
    out.Add("System\\vQ_GFX.IDX", TextCrLf(index));
}

void MakeCursors(Sources& src, Output& out) {
    for (const CursorName& c : kCursors) {
        const std::string file(c.file);
        const bool tga = file.ends_with(".TGA");
        // These two are drawn in code, so no PNG is read for them.
        if (c.source == "pixel_arrow" || c.source == "pixel_hand") {
            out.Add(file, TgaWrite24(c.source == "pixel_arrow" ? PixelArrow() : PixelHand(), c.hotX,
                                     c.hotY));
            continue;
        }
        const Image big = src.Png("art/" + std::string(c.source) + ".png");
        if (c.frames == 0) {
            // A still cursor is resized, keyed at alpha 110, and written as TGA or CUR depending
            // on the file name.
            const Image still = KeyBlack(Resize(big, c.width, c.height), 110);
            out.Add(file,
                    tga ? TgaWrite24(still, c.hotX, c.hotY) : CurWrite(still, c.hotX, c.hotY));
            continue;
        }
        std::vector<Image> frames;
        for (int f = 0; f < c.frames; ++f) {
            Image frame;
            if (c.source == "cursor_wait") {
                // The dot ring turns one dot per frame.
                frame = Rotate(big, 45.0 * f);
            } else {
                // Shapes breathe: drawn one pixel smaller in the two middle frames.
                const int inset = (f == 1 || f == 2) ? 4 : 0;
                frame = Image(big.width, big.height);
                Composite(frame, Resize(big, big.width - 2 * inset, big.height - 2 * inset), inset,
                          inset);
            }
            // Every frame is resized and keyed the same way as a still cursor.
            Image small = KeyBlack(Resize(frame, c.width, c.height), 110);
            if (c.source != "cursor_wait" && (f == 1 || f == 2)) {
                // ... and tinted warm, so the cursor reads as alive without moving its hot spot.
                for (Rgba& p : small.pixels) {
                    // Only near-white pixels, every channel above 200, change colour, so outlines
                    // and the black key stay as they were.
                    if (p.r > 200 && p.g > 200 && p.b > 200) p = {255, 240, 190, 255};
                }
            }
            frames.push_back(std::move(small));
        }
        out.Add(file, AniWrite(frames, c.hotX, c.hotY, c.source == "cursor_wait" ? 6 : 12));
    }
}

int Build(const fs::path& raster, const fs::path& fontDir, const fs::path& iniDir,
          const fs::path& outDir) {
    Output out{outDir, {}};
    Sources src{raster};
    std::error_code ec;
    // Clearing earlier output means files no longer produced cannot linger; errors, for example on
    // a first run with no folders yet, are ignored.
    fs::remove_all(outDir / "archive", ec);
    fs::remove_all(outDir / "CARDS", ec);

    // Font read failures are tracked apart from write failures and joined into the exit status at
    // the end.
    bool fontsOk = true;
    MakeFonts(fontDir, out, fontsOk);
    MakeCursors(src, out);

    out.Add("Back.bmp", BmpWrite24(Flatten(src.Png("art/table_felt.png"))));
    out.Add("Blank.bmp", BmpWrite24(Flatten(src.Png("art/table_calm.png"))));

    // Cards: full size, with the table-size rendering embedded where the game's scaler samples.
    auto card = [&](const std::string& full, const std::string& half) {
        // Threshold 128 keeps pixels at least half opaque; both renderings are combined before
        // keying, so the embedded copy is keyed as well.
        return BmpWrite24(KeyBlack(EmbedHalfSize(src.Png(full), src.Png(half)), 128));
    };
    out.Add("CARDS\\Back.BMP", card("art/card_back.png", "art/card_back_table.png"));
    // Archive entries go rank by rank with the suits inside, while the .dat faces below are
    // collected suit by suit, the order DatSetWrite expects.
    for (int rank = 0; rank < 13; ++rank) {
        for (int suit = 0; suit < 4; ++suit) {
            const std::string deck = std::string(1, kDeckRanks[static_cast<std::size_t>(rank)]) +
                                     kDeckSuits[static_cast<std::size_t>(suit)];
            out.Add(CardName(rank, suit),
                    card("deck2/" + deck + ".png", "deck2t/" + deck + ".png"));
        }
    }
    out.Add("CARDS\\Empty.BMP", card("art/card_empty.png", "art/card_empty_table.png"));

    for (const ButtonName& b : kButtons) {
        const Image icon = src.Png("art/" + std::string(b.icon) + ".png");
        // Each button stem gets two files: the plain picture and `_2` with ButtonMake's second
        // form.
        out.Add(std::string(b.stem) + ".bmp", BmpWrite24(ButtonMake(icon, false)));
        out.Add(std::string(b.stem) + "_2.bmp", BmpWrite24(ButtonMake(icon, true)));
    }

    out.Add("Pergament.bmp", BmpWrite24(KeyBlack(src.Png("art/pergament.png"), 128)));
    out.Add("Logo.bmp", BmpWrite24(KeyBlack(src.Png("art/logo.png"), 128)));
    out.Add("Sieg.bmp", BmpWrite24(KeyBlack(src.Png("art/sieg.png"), 128)));
    out.Add("Sanduhr.bmp", BmpWrite24(KeyBlack(src.Png("art/sanduhr.png"), 128)));

    const Image de = KeyBlack(src.Png("art/flag_de.png"), 128);
    const Image en = KeyBlack(src.Png("art/flag_en.png"), 128);
    out.Add("Deutsch_tiny.tga", TgaWrite24(de, 0, 0));
    out.Add("DeutschOver_tiny.tga", TgaWrite24(FlagHighlight(de), 0, 0));
    out.Add("English_tiny.tga", TgaWrite24(en, 0, 0));
    out.Add("EnglishOver_tiny.tga", TgaWrite24(FlagHighlight(en), 0, 0));

    // INI paths use slashes on disk; the archive name swaps them for backslashes, which Add turns
    // back into slashes for the file it writes.
    for (const char* ini : {"VarEdi.INI", "Standard/STANDARD.INI", "STARTMEN.INI"}) {
        auto text = TextFile(iniDir / ini);
        if (!text) {
            std::cerr << "deckhaven-assets: cannot read " << iniDir / ini << "\n";
            out.ok = false;
            continue;
        }
        std::string name = ini;
        for (char& c : name) {
            if (c == '/') c = '\\';
        }
        out.Add(name, TextCrLf(*text));
    }

    // Card sets staged beside the program: the built-in set's announcement and the second deck.
    out.Write(outDir / "CARDS" / "Deckhaven.shc", TextCrLf("Deckhaven built-in card set\n"));
    std::vector<Image> faces;
    for (int suit = 0; suit < 4; ++suit) {
        for (int rank = 0; rank < 13; ++rank) {
            const std::string deck = std::string(1, kDeckRanks[static_cast<std::size_t>(rank)]) +
                                     kDeckSuits[static_cast<std::size_t>(suit)];
            // faces[13 * suit + rank]: suit 2 with rank index 4 is face 30, which DatSetWrite puts
            // at position 31, the cell at x 360, y 240.
            faces.push_back(KeyBlackFloor(src.Png("deck4/" + deck + ".png"), 128, 2));
        }
    }
    const Image back = KeyBlackFloor(src.Png("art/card_back_small.png"), 128, 2);
    const Image empty = KeyBlackFloor(src.Png("art/card_empty_small.png"), 128, 2);
    out.Write(outDir / "CARDS" / "FourColour.dat", DatSetWrite(faces, back, empty));

    // The manifest is written last, so it lists exactly the entries that were written; if it
    // cannot be written, the run fails at once.
    if (!out.Write(outDir / "archive.manifest", Bytes(out.manifest.begin(), out.manifest.end())))
        return 1;
    // Any failed read or write anywhere in the build gives exit status 1.
    return out.ok && src.ok && fontsOk ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // A missing command becomes the empty string, which matches neither branch.
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "build" && argc == 6) return Build(argv[2], argv[3], argv[4], argv[5]);
    if (command == "contact-sheet" && argc == 4) return ContactSheetWrite(argv[2], argv[3]) ? 0 : 1;
    // A wrong command or argument count prints usage and returns 2, apart from the 1 of a failed
    // run.
    std::cerr << "usage: deckhaven-assets build RASTER_DIR FONT_DIR INI_DIR OUT_DIR\n"
                 "       deckhaven-assets contact-sheet OUT_DIR SHEET.png\n";
    return 2;
}
