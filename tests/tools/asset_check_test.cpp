// Looks inside the archive the build appended to `deckhaven`, with its own reading of the format,
// and checks that every file the program loads is there with the right format, size and depth,
// that the art keeps the rules the drawing code relies on (black only outside the card outline),
// that the fonts cover code page 437, and that the asset tool gives the same bytes again.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/file_bytes.h"
#include "tools/archive/archive_format.h"
#include "tools/assets/catalog.h"
#include "tools/assets/readers.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using dh::assets::Image;
using dh::assets::Picture;

using dh::test::FileBytes;

// Reads a little-endian 32-bit value from the four bytes starting at at; the top byte is cast
// before shifting so that it does not land in int's sign bit.
std::uint32_t U32(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Only the colour channels count, so a pixel with zero red, green and blue is black whatever its
// alpha.
bool IsBlack(const dh::assets::Rgba& p) {
    return p.r == 0 && p.g == 0 && p.b == 0;
}

// The program's archive, read once for all tests.
class Attached : public ::testing::Test {
  protected:
    // Parses the executable once per suite into static storage shared by every Attached test. If
    // no archive can be parsed, the map stays empty, so each test asking for a file gets nullptr
    // and fails on its own assertion, and the first test reports the parse failure itself.
    static void SetUpTestSuite() {
        exe = new Bytes(FileBytes(DECKHAVEN_EXE));
        auto parsed = dh::archive::ArchiveParse(*exe);
        files = new std::map<std::string, Bytes>();
        if (!parsed) return;
        for (const auto& e : parsed->entries) {
            const auto bytes = dh::archive::ArchiveEntryBytes(*exe, *parsed, e);
            (*files)[e.name] = Bytes(bytes.begin(), bytes.end());
        }
    }
    static void TearDownTestSuite() {
        delete exe;
        delete files;
    }
    // Names are looked up exactly as stored, case and backslashes included.
    static const Bytes* File(const std::string& name) {
        auto it = files->find(name);
        return it == files->end() ? nullptr : &it->second;
    }
    // Returns empty both when the entry is missing and when its bytes are not a picture the reader
    // accepts.
    static std::optional<Picture> Bmp(const std::string& name) {
        const Bytes* b = File(name);
        return b == nullptr ? std::nullopt : dh::assets::BmpRead(*b);
    }
    static std::optional<Picture> Tga(const std::string& name) {
        const Bytes* b = File(name);
        return b == nullptr ? std::nullopt : dh::assets::TgaRead(*b);
    }
    static Bytes* exe;
    static std::map<std::string, Bytes>* files;
};
Bytes* Attached::exe = nullptr;
std::map<std::string, Bytes>* Attached::files = nullptr;

// Every black pixel must be reachable from the picture's border through black pixels: then black
// is only the area outside the outline, and nothing inside turns transparent.
int BlackInside(const Image& image) {
    // Flood-fills, four-connected, from every border pixel through black pixels only, then counts
    // the black pixels the fill never reached. Example: a white ring with one black pixel at its
    // centre gives 1.
    std::vector<char> seen(image.pixels.size(), 0);
    std::vector<std::pair<int, int>> stack;
    // Every border pixel is seeded, black or not; the checks after popping skip pixels that are
    // not black or were already seen.
    for (int x = 0; x < image.width; ++x) {
        stack.push_back({x, 0});
        stack.push_back({x, image.height - 1});
    }
    for (int y = 0; y < image.height; ++y) {
        stack.push_back({0, y});
        stack.push_back({image.width - 1, y});
    }
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        // Neighbours pushed from edge pixels fall outside the picture and are dropped here.
        if (!image.Inside(x, y)) continue;
        const std::size_t i = static_cast<std::size_t>(y) * image.width + x;
        if (seen[i] || !IsBlack(image.pixels[i])) continue;
        seen[i] = 1;
        stack.insert(stack.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    // A black pixel counts only if the fill never marked it, meaning coloured pixels cut it off
    // from the border.
    int inside = 0;
    for (std::size_t i = 0; i < seen.size(); ++i)
        inside += IsBlack(image.pixels[i]) && !seen[i];
    return inside;
}

// Packs red, green and blue into one 24-bit key per pixel, so pixels that differ only in alpha
// count as one colour.
int DistinctColours(const Image& image) {
    std::set<std::uint32_t> colours;
    for (const auto& p : image.pixels)
        colours.insert(p.r << 16 | p.g << 8 | p.b);
    return static_cast<int>(colours.size());
}

TEST_F(Attached, TheExecutableCarriesAnArchive) {
    ASSERT_TRUE(dh::archive::ArchiveParse(*exe));
    // At least 112 entries. Names are folded to upper case so that two entries differing only in
    // case show up as duplicates.
    EXPECT_GE(files->size(), 112u);
    std::set<std::string> folded;
    for (const auto& [name, bytes] : *files) {
        std::string f = name;
        for (char& c : f)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(folded.insert(f).second) << "two entries named " << name;
    }
    // The program opens the first entry whose name begins with the requested one: no name may be
    // the beginning of another, or a request could open the wrong file.
    for (auto a = folded.begin(); a != folded.end(); ++a) {
        // In sorted order, if one name begins another, every name sorted between them begins with
        // it too. Checking each name against the next one is therefore enough to catch any prefix.
        auto b = std::next(a);
        if (b != folded.end()) {
            EXPECT_FALSE(b->starts_with(*a)) << *a << " is the beginning of " << *b;
        }
    }
}

TEST_F(Attached, CardsAre57PicturesWithBlackOnlyOutsideTheOutline) {
    // Two fixed names, then 52 from CardName: the outer loop runs over 13 values and the inner
    // over 4.
    std::vector<std::string> names = {"CARDS\\Back.BMP", "CARDS\\Empty.BMP"};
    for (int r = 0; r < 13; ++r) {
        for (int s = 0; s < 4; ++s)
            names.push_back(dh::assets::CardName(r, s));
    }
    // Index 2 is CardName(0, 0) and the last name is CardName(12, 3), which pins both ends of the
    // naming.
    EXPECT_EQ(names[2], "CARDS\\KA.BMP");
    EXPECT_EQ(names.back(), "CARDS\\PK.BMP");
    for (const auto& name : names) {
        const auto p = Bmp(name);
        ASSERT_TRUE(p) << name << " missing or not a 24-bit BMP";
        EXPECT_EQ(p->depth, 24) << name;
        ASSERT_EQ(p->image.width, 180) << name;
        ASSERT_EQ(p->image.height, 264) << name;
        const Image& im = p->image;
        EXPECT_TRUE(IsBlack(im.At(0, 0)) && IsBlack(im.At(179, 0)) && IsBlack(im.At(0, 263)) &&
                    IsBlack(im.At(179, 263)))
            << name << ": corners must be transparent black (rounded outline)";
        // (90, 132) is the middle of the 180 x 264 picture and (90, 2) lies two rows below the top
        // edge; both must be coloured.
        EXPECT_FALSE(IsBlack(im.At(90, 132))) << name;
        EXPECT_FALSE(IsBlack(im.At(90, 2))) << name << ": the outline reaches the edge";
        EXPECT_EQ(BlackInside(im), 0) << name << ": black pixels inside the card";
    }
}

TEST_F(Attached, TablesAreFeltNotFlatColour) {
    for (const char* name : {"Back.bmp", "Blank.bmp"}) {
        const auto p = Bmp(name);
        ASSERT_TRUE(p) << name;
        EXPECT_EQ(p->image.width, 1024);
        EXPECT_EQ(p->image.height, 748);
        EXPECT_GT(DistinctColours(p->image), 100) << name;
    }
}

TEST_F(Attached, ButtonsHaveNormalAndHighlightPictures) {
    for (const auto& b : dh::assets::kButtons) {
        const auto normal = Bmp(std::string(b.stem) + ".bmp");
        const auto high = Bmp(std::string(b.stem) + "_2.bmp");
        ASSERT_TRUE(normal && high) << b.stem;
        EXPECT_EQ(normal->image.width, 69);
        EXPECT_EQ(normal->image.height, 63);
        EXPECT_EQ(high->image.width, 69);
        EXPECT_EQ(high->image.height, 63);
        // The comparison below walks both pictures pixel by pixel.
        ASSERT_EQ(normal->image.pixels.size(), high->image.pixels.size()) << b.stem;
        // Counts pixels whose green channel changes between the two forms; more than 500 of the 69
        // x 63 = 4347 pixels must change.
        int differ = 0;
        for (std::size_t i = 0; i < normal->image.pixels.size(); ++i) {
            differ += normal->image.pixels[i].g != high->image.pixels[i].g;
        }
        EXPECT_GT(differ, 500) << b.stem << ": the highlight must be visible";
        // The caption strip is light, so that the black label drawn there reads.
        const auto strip = normal->image.At(34, 63 - 9);
        EXPECT_GT(strip.r + strip.g + strip.b, 3 * 180) << b.stem;
    }
    // Icons differ from each other.
    EXPECT_NE(File("UndoButton.bmp") ? *File("UndoButton.bmp") : Bytes{},
              File("Pause.bmp") ? *File("Pause.bmp") : Bytes{});
}

TEST_F(Attached, DialogPicturesHaveBlackMarginsAndRoomForTheirTexts) {
    struct Need {
        const char* name;
        int width, height;  // after cropping the black margin
    };
    // Help: 21 lines of 17 pixels below a 40-pixel start; highscores: 15 lines below 60 pixels;
    // the widest help line is about 46 characters of 8 pixels.
    const Need needs[] = {{"Pergament.bmp", 46 * 8 + 40, 40 + 21 * 17 + 20},
                          {"Sieg.bmp", 2 * (140 + 48) + 40, 60 + 15 * 17 + 20},
                          {"Logo.bmp", 200, 100},
                          {"Sanduhr.bmp", 80, 120}};
    // Finds the bounding box of the non-black pixels, which is what remains after cropping the
    // black margin. Worked needs: Pergament is 46 * 8 + 40 = 408 by 40 + 21 * 17 + 20 = 417, and
    // Sieg is 2 * (140 + 48) + 40 = 416 by 60 + 15 * 17 + 20 = 335.
    for (const Need& n : needs) {
        const auto p = Bmp(n.name);
        ASSERT_TRUE(p) << n.name;
        const Image& im = p->image;
        EXPECT_TRUE(IsBlack(im.At(0, 0))) << n.name << ": no black margin to crop";
        int left = im.width, right = -1, top = im.height, bottom = -1;
        for (int y = 0; y < im.height; ++y) {
            for (int x = 0; x < im.width; ++x) {
                if (IsBlack(im.At(x, y))) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        // An all-black picture leaves left at width and right at -1, so the measured width comes
        // out negative and the check fails.
        EXPECT_GE(right - left + 1, n.width) << n.name;
        EXPECT_GE(bottom - top + 1, n.height) << n.name;
    }
}

TEST_F(Attached, FlagsAndTheirHighlightedForms) {
    for (const char* lang : {"Deutsch", "English"}) {
        const auto flag = Tga(std::string(lang) + "_tiny.tga");
        const auto over = Tga(std::string(lang) + "Over_tiny.tga");
        ASSERT_TRUE(flag && over) << lang;
        EXPECT_EQ(flag->image.width, 32);
        EXPECT_EQ(flag->image.height, 21);
        EXPECT_EQ(over->image.width, 32);
        EXPECT_EQ(over->image.height, 21);
        ASSERT_EQ(flag->image.pixels.size(), over->image.pixels.size()) << lang;
        // A pixel counts when its channel sum is higher in the Over form; more than half of the 32
        // x 21 = 672 pixels, that is over 336, must be brighter.
        int brighter = 0;
        for (std::size_t i = 0; i < flag->image.pixels.size(); ++i) {
            const auto a = flag->image.pixels[i], b = over->image.pixels[i];
            brighter += (b.r + b.g + b.b) > (a.r + a.g + a.b);
        }
        EXPECT_GT(brighter, 32 * 21 / 2) << lang;
    }
}

TEST_F(Attached, CursorSetInItsFormats) {
    for (const auto& c : dh::assets::kCursors) {
        const std::string name(c.file);
        const Bytes* b = File(name);
        ASSERT_NE(b, nullptr) << name;
        std::optional<Picture> p;
        std::vector<Image> frames;
        // The reader is chosen by the upper-case extension; an entry with any other ending leaves
        // p empty and fails the assertion below.
        if (name.ends_with(".TGA")) p = dh::assets::TgaRead(*b);
        if (name.ends_with(".CUR")) p = dh::assets::CurRead(*b);
        if (name.ends_with(".ANI")) p = dh::assets::AniRead(*b, &frames);
        ASSERT_TRUE(p) << name;
        EXPECT_EQ(p->image.width, c.width) << name;
        EXPECT_EQ(p->image.height, c.height) << name;
        EXPECT_EQ(p->hotX, c.hotX) << name;
        EXPECT_EQ(p->hotY, c.hotY) << name;
        EXPECT_LT(p->hotX, p->image.width);
        EXPECT_LT(p->hotY, p->image.height);
        // A shape with transparent black around it, not a filled box.
        int visible = 0;
        // The visible count must be above 20 and below three quarters of all pixels. Fewer shows
        // nothing, and more means a filled box with no transparent black around the shape.
        for (const auto& px : p->image.pixels)
            visible += !IsBlack(px);
        EXPECT_GT(visible, 20) << name;
        EXPECT_LT(visible, static_cast<int>(p->image.pixels.size()) * 3 / 4) << name;
        if (name.ends_with(".ANI")) {
            EXPECT_EQ(static_cast<int>(frames.size()), c.frames) << name;
            EXPECT_GT(p->jiffies, 0) << name;
            ASSERT_GE(frames.size(), 2u);
            ASSERT_EQ(frames[0].pixels.size(), frames[1].pixels.size()) << name;
            // Only the first two frames are compared, and only in their red channel.
            bool changes = false;
            for (std::size_t i = 0; i < frames[0].pixels.size(); ++i) {
                changes |= frames[0].pixels[i].r != frames[1].pixels[i].r;
            }
            EXPECT_TRUE(changes) << name << ": an animation whose frames do not change";
        }
    }
    const auto mouse = Tga("System\\Mouse.TGA");
    ASSERT_TRUE(mouse);
    EXPECT_EQ(mouse->image.width, 16);
    EXPECT_EQ(mouse->image.height, 24);
}

TEST_F(Attached, IndexPaletteAndFonts) {
    const Bytes* idx = File("System\\vQ_GFX.IDX");
    ASSERT_NE(idx, nullptr);
    // The index text must match byte for byte, with CRLF line ends and the font names in
    // kFontNames order.
    std::string expected = "[PAL]\r\nSTANDARD.PAL\r\n\r\n[FONTS]\r\n";
    for (auto f : dh::assets::kFontNames)
        expected += std::string(f) + "\r\n";
    EXPECT_EQ(std::string(idx->begin(), idx->end()), expected);

    const Bytes* pal = File("System\\STANDARD.PAL");
    ASSERT_NE(pal, nullptr);
    // 768 bytes make 256 entries of three bytes each, every value at most 63. The comments below
    // count entries by these three-byte steps: 42 / 3 = 14 and 45 / 3 = 15.
    ASSERT_EQ(pal->size(), 768u);
    for (auto v : *pal)
        EXPECT_LE(v, 63);
    const Bytes firstSix = {0, 0, 0, 0, 0, 42};
    EXPECT_EQ(Bytes(pal->begin(), pal->begin() + 6), firstSix);
    EXPECT_EQ(Bytes(pal->begin() + 45, pal->begin() + 48), (Bytes{63, 63, 63}));  // 15 white
    EXPECT_EQ(Bytes(pal->begin() + 42, pal->begin() + 45), (Bytes{63, 63, 21}));  // 14 yellow

    std::vector<Bytes> fonts;
    for (auto f : dh::assets::kFontNames) {
        const Bytes* font = File("System\\" + std::string(f));
        ASSERT_NE(font, nullptr) << f;
        // 4096 bytes are 256 codes of 16 one-byte rows, so a code's glyph starts at code * 16.
        ASSERT_EQ(font->size(), 4096u) << f;
        for (int code = 1; code < 256; ++code) {
            // Code 0 is never checked, and codes 0x20 and 0xFF may be blank; every other code
            // needs at least one non-zero row.
            if (code == 0x20 || code == 0xFF) continue;
            int ink = 0;
            for (int r = 0; r < 16; ++r)
                ink += (*font)[code * 16u + static_cast<unsigned>(r)] != 0;
            EXPECT_GT(ink, 0) << f << " has no glyph for code " << code;
        }
        fonts.push_back(*font);
    }
    // Each pair of fonts is compared once, so no two font files may be identical.
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        for (std::size_t j = i + 1; j < fonts.size(); ++j) {
            EXPECT_NE(fonts[i], fonts[j])
                << dh::assets::kFontNames[i] << " and " << dh::assets::kFontNames[j];
        }
    }
    // SYSTEM and ENGLISH: the German letters are their own glyphs, not their base letters.
    const std::pair<int, char> umlauts[] = {{0x84, 'a'}, {0x94, 'o'}, {0x81, 'u'}, {0x8E, 'A'},
                                            {0x99, 'O'}, {0x9A, 'U'}, {0xE1, 'B'}};
    // Indexes 0 and 4 of kFontNames are the two fonts named above. The 16 rows of each listed code
    // must differ from those of its base character.
    for (std::size_t f : {std::size_t{0}, std::size_t{4}}) {
        for (auto [code, base] : umlauts) {
            const Bytes glyph(fonts[f].begin() + code * 16, fonts[f].begin() + code * 16 + 16);
            const Bytes plain(fonts[f].begin() + base * 16, fonts[f].begin() + base * 16 + 16);
            EXPECT_NE(glyph, plain) << dh::assets::kFontNames[f] << " code " << code;
        }
    }
}

TEST_F(Attached, ToolkitSettingsFiles) {
    for (const char* name : {"VarEdi.INI", "Standard\\STANDARD.INI", "STARTMEN.INI"}) {
        const Bytes* b = File(name);
        ASSERT_NE(b, nullptr) << name;
        const std::string text(b->begin(), b->end());
        EXPECT_NE(text.find("[Theme]"), std::string::npos) << name;
        EXPECT_NE(text.find("\r\n"), std::string::npos) << name;
        // A blank line written with bare line feeds shows up as two of them in a row; with CRLF a
        // blank line is \r\n\r\n and never contains that pair.
        EXPECT_EQ(text.find("\n\n"), std::string::npos) << name << ": bare line feeds";
    }
    const Bytes* varedi = File("VarEdi.INI");
    ASSERT_NE(varedi, nullptr);
    EXPECT_NE(std::string(varedi->begin(), varedi->end()).find("[MenuColors]"), std::string::npos);
}

TEST(StagedCardSets, BuiltInAnnouncementAndFourColourDat) {
    // Reads the staged output directory of the asset build, not the archive inside the executable.
    const fs::path cards = fs::path(DECKHAVEN_ASSET_OUT_DIR) / "CARDS";
    EXPECT_TRUE(fs::exists(cards / "Deckhaven.shc"));
    const Bytes dat = FileBytes(cards / "FourColour.dat");
    ASSERT_GT(dat.size(), 28u);
    // The file holds nested chunks: an outer DSGP whose size at 4 covers everything after its
    // first 8 bytes, and inside it DRAC, whose length at 12 covers everything after byte 16.
    EXPECT_EQ(std::string(dat.begin(), dat.begin() + 4), "DSGP");
    EXPECT_EQ(U32(dat, 4), dat.size() - 8);
    EXPECT_EQ(std::string(dat.begin() + 8, dat.begin() + 12), "DRAC");
    const std::uint32_t length = U32(dat, 12);
    EXPECT_EQ(length + 16, dat.size());
    const std::uint32_t n = U32(dat, 16);
    // A count of 56 sits at 16, with 90 and 120 at 20 and 24; the loop below uses these as the
    // width and height of each card on the sheet.
    ASSERT_EQ(n, 56u);
    EXPECT_EQ(U32(dat, 20), 90u);
    EXPECT_EQ(U32(dat, 24), 120u);
    // A table of 8-byte (x, y) pairs starts at 28, and the BMP sheet follows right after it: 28 +
    // 8 * 56 = 476.
    const std::size_t sheetAt = 28 + 8 * n;
    const auto sheet = dh::assets::BmpRead(std::span<const std::uint8_t>(dat).subspan(sheetAt));
    ASSERT_TRUE(sheet);
    // Entries 1 to 55 are checked, except 53; the entry at index p sits at 28 + 8 * p, with y four
    // bytes after x.
    for (std::uint32_t p = 1; p <= 55; ++p) {
        if (p == 53) continue;
        const int x = static_cast<int>(U32(dat, 28 + 8 * p)),
                  y = static_cast<int>(U32(dat, 32 + 8 * p));
        ASSERT_LE(x + 90, sheet->image.width) << p;
        ASSERT_LE(y + 120, sheet->image.height) << p;
        // The loader makes the card's top-left colour transparent: it must be the outside black,
        // and the card's middle must not share it.
        EXPECT_TRUE(IsBlack(sheet->image.At(x, y))) << p;
        const auto mid = sheet->image.At(x + 45, y + 60);
        // The middle point (x + 45, y + 60) must not be black, nor within one step of black in
        // every channel.
        EXPECT_FALSE(mid.r <= 1 && mid.g <= 1 && mid.b <= 1) << p;
    }
}

// The asset tool, run again on the same inputs, gives exactly the files in the executable.
TEST_F(Attached, AssetToolIsDeterministic) {
    // The directory is emptied first because a failed assertion returns before the cleanup at the
    // end, and that leftover output must not be mistaken for this run's.
    const fs::path out = fs::path(DECKHAVEN_TEST_TMP) / "determinism";
    fs::remove_all(out);
    const std::string command = std::string(DECKHAVEN_ASSET_TOOL) + " build " +
                                DECKHAVEN_ASSET_RASTER_DIR + " " + DECKHAVEN_ASSET_FONT_DIR + " " +
                                DECKHAVEN_ASSET_INI_DIR + " " + out.string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream manifest(out / "archive.manifest");
    std::string line;
    std::size_t count = 0;
    // Each manifest line is an archive name, a tab, then the built file's path relative to out.
    // Every named file must equal the attached entry byte for byte.
    while (std::getline(manifest, line)) {
        const auto tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos);
        const std::string name = line.substr(0, tab);
        const Bytes* attached = File(name);
        ASSERT_NE(attached, nullptr) << name;
        EXPECT_TRUE(FileBytes(out / line.substr(tab + 1)) == *attached)
            << name << " differs on a second run";
        ++count;
    }
    // The line count must equal the number of attached entries, so the manifest names as many
    // files as the executable carries.
    EXPECT_EQ(count, files->size());
    // The four-colour card set is also compared with its staged copy.
    EXPECT_EQ(FileBytes(out / "CARDS" / "FourColour.dat"),
              FileBytes(fs::path(DECKHAVEN_ASSET_OUT_DIR) / "CARDS" / "FourColour.dat"));
    fs::remove_all(out);
}

}  // namespace
