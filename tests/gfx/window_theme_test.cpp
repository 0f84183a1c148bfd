// The settings text parser and the window theme built from settings files in the virtual file
// table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/ini.h"
#include "gfx/resources.h"
#include "gfx/screen.h"
#include "gfx/window_theme.h"
#include "platform/file.h"
#include "tests/gfx/gfx_test_util.h"
#include "tests/gfx/image_fixtures.h"
#include "tests/gfx/screen_test_util.h"
#include "tests/platform/file_fixture.h"

namespace dh {
namespace {

using test::PixelAt;

// ---- The parser ------------------------------------------------------------------------------

TEST(Ini, ValuesBySectionAndKey) {
    const std::string_view crlf =
        "; toolkit settings\r\n"
        "Loose = outside\r\n"
        "[Theme]\r\n"
        "Name=Standard\r\n"
        "  skin  =  Standard\\STANDARD.INI  \r\n"
        "\tTabbed\t=\tvalue\t\r\n"
        "Empty=\r\n"
        "Formula=a=b=c\r\n"
        "Name=Second\r\n"
        "   ; Name=Commented\r\n"
        "NoEquals\r\n"
        "[ Other ]\r\n"
        "Name=Other\r\n"
        "[theme]\r\n"
        "Later=again\r\n"
        "Name=Third\r\n"
        "[Broken\r\n"
        "Hidden=1\r\n"
        "[Last]\r\n"
        "Tail=no end";
    struct Case {
        std::string_view section, key;
        std::optional<std::string_view> value;
    } cases[] = {
        {"Theme", "Name", "Standard"},
        {"THEME", "NAME", "Standard"},                // names fold case
        {"Theme", "Skin", "Standard\\STANDARD.INI"},  // blanks trimmed, inner '\' kept
        {"Theme", "Tabbed", "value"},                 // tabs are blanks too
        {"Theme", "Empty", ""},                       // present but empty
        {"Theme", "Formula", "a=b=c"},                // the first '=' splits
        {"Theme", "Later", "again"},                  // a repeated heading continues the section
        {"Other", "Name", "Other"},                   // blanks inside the brackets
        {"", "Loose", "outside"},                     // before any heading
        {"", "Name", std::nullopt},                   // "" ends at the first heading
        {"Theme", "Loose", std::nullopt},             // and is its own section
        {"Theme", "NoEquals", std::nullopt},
        {"Theme", "; Name", std::nullopt},   // comment lines hold no keys
        {"Theme", "Hidden", std::nullopt},   // not taken for the open section
        {"Broken", "Hidden", std::nullopt},  // nor for a heading without ']'
        {"Last", "Tail", "no end"},          // the last line lacks its end
        {"Missing", "Name", std::nullopt},
        {"Theme", "Nam", std::nullopt},  // no prefix matches
        {"Them", "Name", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IniValue(crlf, c.section, c.key), c.value) << c.section << " / " << c.key;
        // The same text with bare line feeds reads alike.
        std::string lf(crlf);
        std::erase(lf, '\r');
        EXPECT_EQ(IniValue(lf, c.section, c.key), c.value) << "LF: " << c.section << c.key;
    }
}

TEST(Ini, ValuesPointIntoTheTextAndOddTextsAreClean) {
    const std::string text = "[A]\nK=v";
    const auto v = IniValue(text, "A", "K");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->data(), text.data() + 6);
    EXPECT_EQ(IniValue("\xEF\xBB\xBF[A]\r\nK=bom", "A", "K"), "bom");
    for (std::string_view odd :
         {std::string_view(""), std::string_view("["), std::string_view("]"), std::string_view("="),
          std::string_view("\r"), std::string_view("\n\n\r\n"), std::string_view("[A]\nK", 5),
          std::string_view("[A\0]\nK=1", 8)})
        EXPECT_FALSE(IniValue(odd, "A", "K")) << odd.size();
    EXPECT_EQ(IniValue(std::string_view("[A]\nK=\0x", 8), "A", "K"), std::string_view("\0x", 2));
}

TEST(Ini, Colours) {
    struct Case {
        std::string_view text;
        std::optional<uint32_t> colour;
    } cases[] = {
        {"0x1C3A46", 0x1C3A46},
        {"0X1c3a46", 0x1C3A46},
        {"0xFFFFFF", 0xFFFFFF},
        {"0x0", 0},
        {"0x000000001C", 0x1C},
        {"16777215", 0xFFFFFF},
        {"0", 0},
        {"123", 123},
        {"0x1000000", std::nullopt},
        {"16777216", std::nullopt},
        {"0x", std::nullopt},
        {"", std::nullopt},
        {"#1C3A46", std::nullopt},
        {"0x1G", std::nullopt},
        {"-1", std::nullopt},
        {"+5", std::nullopt},
        {"1 2", std::nullopt},
        {"12abc", std::nullopt},
        {"0xFFFFFFFFFFFFFFFFFFFFFFFF", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IniColourParse(c.text), c.colour) << c.text;
    // Through a settings text: the value is trimmed first.
    EXPECT_EQ(IniColour("[T]\r\nC =  0x102030 \r\n", "t", "c"), 0x102030u);
    EXPECT_FALSE(IniColour("[T]\r\nC=0x10 20 30\r\n", "T", "C"));
    EXPECT_FALSE(IniColour("[T]\r\n", "T", "C"));
}

TEST(Ini, Numbers) {
    EXPECT_EQ(IniNumberParse("20"), 20u);
    EXPECT_EQ(IniNumberParse("4294967295"), 4294967295u);
    EXPECT_FALSE(IniNumberParse("4294967296"));
    EXPECT_FALSE(IniNumberParse("0x14"));
    EXPECT_FALSE(IniNumberParse("-20"));
    EXPECT_EQ(IniNumber("[Theme]\nTitleHeight = 24\n", "THEME", "titleheight"), 24u);
}

// ---- The theme from settings files -----------------------------------------------------------

TEST(WindowThemeNames, WhatTheSettingsMayName) {
    struct Case {
        std::string_view name;
        bool allowed;
    } cases[] = {
        {"Standard\\STANDARD.INI", true},
        {"Standard/STANDARD.INI", true},
        {"SKIN.INI", true},
        {"a..b\\x.ini", true},  // ".." only as a whole component
        {"...\\x.ini", true},
        {"", false},  // would match the newest virtual file
        {"\\Standard\\STANDARD.INI", false},
        {"/etc/passwd", false},
        {"..\\SKIN.INI", false},
        {"../SKIN.INI", false},
        {"Standard\\..\\..\\SKIN.INI", false},
        {"Standard/..", false},
        {"..", false},
        {std::string_view("Skin\0/../x", 10), false},
        {"Skin\r.ini", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowThemeFileNameAllowed(c.name), c.allowed) << c.name;
    EXPECT_TRUE(WindowThemeFileNameAllowed(std::string(259, 'a')));
    EXPECT_FALSE(WindowThemeFileNameAllowed(std::string(260, 'a')));
}

// A scratch folder whose files reach the file layer as virtual entries of one container file, as
// the attached archive's do.
class WindowThemeTest : public testing::ScratchFolder {
  protected:
    void TearDown() override {
        WindowThemeUnload();
        ScratchFolder::TearDown();
    }

    void Add(const std::string& name, const std::string& text) {
        Add(name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    // Each file goes into a container of its own, so that entries can be added at any time.
    void Add(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string container = "container" + std::to_string(containers_.size());
        std::vector<uint8_t> padded(7, 0xAB);  // the data does not start at the container's start
        padded.insert(padded.end(), bytes.begin(), bytes.end());
        padded.push_back(0xCD);
        WriteBytes(container, padded);
        containers_.emplace_back(FileOpenRead(container.c_str()));
        ASSERT_TRUE(containers_.back());
        names_.push_back(name);
        ASSERT_TRUE(VirtualFileAdd(containers_.back().Handle(), 7,
                                   static_cast<uint32_t>(bytes.size()), names_.back().c_str()));
    }

    static constexpr char kSettings[] =
        "[Theme]\r\nName=Test\r\nSkin=Skins\\TEST.INI\r\nTitleHeight=20\r\n";

    std::deque<std::string> names_;  // the table keeps pointers to the names
    std::deque<OpenFile> containers_;
};

uint32_t Rgb(ImageView v, uint32_t x, uint32_t y) {
    return PixelAt(v, x, y);  // B, G, R bytes read as 0xRRGGBB
}

TEST_F(WindowThemeTest, GradientFromTheColours) {
    Add("VarEdi.INI", kSettings);
    Add("Skins\\TEST.INI",
        "[TitleBar]\r\nBackground=0x1C3A46\r\nBackgroundLight=0x2F5F70\r\nText=0xF2E6C4\r\n");
    ASSERT_TRUE(WindowThemeLoad());
    const ImageView bar = WindowThemeTitleBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar.Object(), WindowThemeCurrent().titleBar.Object());
    EXPECT_EQ(bar.Bits(), 24);
    EXPECT_EQ(bar.Width(), 1024);
    EXPECT_EQ(bar.Height(), 20);
    for (uint32_t x : {0u, 511u, 1023u}) {
        EXPECT_EQ(Rgb(bar, x, 0), 0x2F5F70u) << x;   // BackgroundLight on top
        EXPECT_EQ(Rgb(bar, x, 19), 0x1C3A46u) << x;  // Background at the bottom
        // Row 10 is 9/19 of the light and 10/19 of the dark colour: 37.0, 75.53, 89.89, rounded
        // to nearest and not cut off.
        EXPECT_EQ(Rgb(bar, x, 10), 0x254C5Au) << x;
    }
    for (uint32_t y = 1; y < 20; ++y) {
        EXPECT_LE(bar.Row(y)[2], bar.Row(y - 1)[2]) << y;  // red falls row by row
        EXPECT_EQ(Rgb(bar, 0, y), Rgb(bar, 1023, y)) << y;
    }
    WindowThemeUnload();
    EXPECT_FALSE(WindowThemeTitleBar());
}

TEST_F(WindowThemeTest, HalvesRoundUpOnAShortBar) {
    // 9 rows, 8 steps: green goes 100 -> 32 in steps of 8.5.
    Add("VarEdi.INI", kSettings);
    Add("Skins\\TEST.INI",
        "[Theme]\r\nTitleHeight=9\r\n[TitleBar]\r\nBackgroundLight=0xC86400\r\n"
        "Background=0x102030\r\n");
    ASSERT_TRUE(WindowThemeLoad());
    const ImageView bar = WindowThemeTitleBar();
    ASSERT_EQ(bar.Height(), 9);
    const uint32_t expected[9] = {0xC86400, 0xB15C06, 0x9A530C, 0x834B12, 0x6C4218,
                                  0x553A1E, 0x3E3124, 0x27292A, 0x102030};
    for (uint32_t y = 0; y < 9; ++y)
        EXPECT_EQ(Rgb(bar, 700, y), expected[y]) << y;
}

TEST_F(WindowThemeTest, TitleHeightFromTheSkinThenTheSettings) {
    struct Case {
        const char* skinHeight;      // null: no TitleHeight in the skin
        const char* settingsHeight;  // null: none in VarEdi.INI
        uint16_t rows;
    } cases[] = {
        {"12", "30", 12},     {nullptr, "30", 30},    {"8", nullptr, 8},
        {"64", nullptr, 64},  {"7", "10", 10},        {"65", nullptr, 20},
        {"abc", nullptr, 20}, {nullptr, nullptr, 20}, {"0x10", "-5", 20},
    };
    for (const Case& c : cases) {
        std::string settings = "[Theme]\r\nSkin=Skins\\TEST.INI\r\n";
        if (c.settingsHeight) settings += std::string("TitleHeight=") + c.settingsHeight + "\r\n";
        std::string skin = "[TitleBar]\r\nBackground=0\r\nBackgroundLight=0xFFFFFF\r\n";
        if (c.skinHeight) skin += std::string("[Theme]\r\nTitleHeight=") + c.skinHeight;
        Add("VarEdi.INI", settings);  // the newest entry shadows the earlier ones
        Add("Skins\\TEST.INI", skin);
        ASSERT_TRUE(WindowThemeLoad());
        const ImageView bar = WindowThemeTitleBar();
        EXPECT_EQ(bar.Height(), c.rows) << (c.skinHeight ? c.skinHeight : "-") << " / "
                                        << (c.settingsHeight ? c.settingsHeight : "-");
        EXPECT_EQ(Rgb(bar, 0, 0), 0xFFFFFFu);
        EXPECT_EQ(Rgb(bar, 0, bar.Height() - 1u), 0u);
    }
}

// A 24-bit top-down TGA, 3 x 2: pixel (x, y) = red 10x + y, green 0x40, blue 0x80.
std::vector<uint8_t> Tga24() {
    test::Bytes tga;
    tga.Append(test::TgaHeader(2, 24, 3, 2, 0x20));
    for (uint32_t y = 0; y < 2; ++y) {
        for (uint32_t x = 0; x < 3; ++x)
            tga.U8(0x80).U8(0x40).U8(10 * x + y);
    }
    return tga.data;
}

TEST_F(WindowThemeTest, PictureWinsOverTheColours) {
    Add("VarEdi.INI", kSettings);
    Add("Skins\\TITLE.TGA", Tga24());
    Add("Skins\\TEST.INI",
        "[TitleBar]\r\nPicture = Skins\\TITLE.TGA\r\nBackground=0x1C3A46\r\n"
        "BackgroundLight=0x2F5F70\r\n");
    ASSERT_TRUE(WindowThemeLoad());
    const ImageView bar = WindowThemeTitleBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar.Bits(), 24);
    ASSERT_EQ(bar.Width(), 3);
    ASSERT_EQ(bar.Height(), 2);
    EXPECT_EQ(Rgb(bar, 0, 0), 0x004080u);
    EXPECT_EQ(Rgb(bar, 2, 1), 0x154080u);
    EXPECT_EQ(Rgb(bar, 1, 0), 0x0A4080u);
}

TEST_F(WindowThemeTest, PictureDepthsAndFallBack) {
    test::Bytes sixteen;  // 16-bit TGA: loads as 15 bits, becomes 24
    sixteen.Append(test::TgaHeader(2, 16, 2, 1, 0x20)).U16(0).U16(0x7FFF);
    test::Bytes mapped;  // 8-bit colour-mapped TGA: refused
    mapped.Append(test::TgaHeader(1, 8, 2, 1, 0x20, 0, 0, 2, 24));
    mapped.U8(1).U8(2).U8(3).U8(4).U8(5).U8(6).U8(0).U8(1);
    Add("SIXTEEN.TGA", sixteen.data);
    Add("MAPPED.TGA", mapped.data);
    Add("Skins\\TITLE.TGA", Tga24());

    struct Case {
        const char* picture;
        bool colours;
        std::optional<uint16_t> width;  // nothing: no theme
    } cases[] = {
        {"SIXTEEN.TGA", false, 2},
        {"MAPPED.TGA", false, std::nullopt},
        {"MAPPED.TGA", true, 1024},  // the colours stand in
        {"MISSING.TGA", true, 1024},
        {"..\\Skins\\TITLE.TGA", true, 1024},  // refused like a skin name
        {"Skins\\TITLE.TGA", false, 3},
    };
    for (const Case& c : cases) {
        WindowThemeUnload();
        std::string skin = std::string("[TitleBar]\r\nPicture=") + c.picture + "\r\n";
        if (c.colours) skin += "Background=0x1C3A46\r\nBackgroundLight=0x2F5F70\r\n";
        Add("VarEdi.INI", kSettings);
        Add("Skins\\TEST.INI", skin);
        EXPECT_EQ(WindowThemeLoad(), c.width.has_value()) << c.picture;
        const ImageView bar = WindowThemeTitleBar();
        EXPECT_EQ(static_cast<bool>(bar), c.width.has_value()) << c.picture;
        if (!bar || !c.width) continue;
        EXPECT_EQ(bar.Bits(), 24) << c.picture;
        EXPECT_EQ(bar.Width(), *c.width) << c.picture;
    }
    // The 15-bit picture's black stays black and its white keeps at least the top five bits.
    Add("Skins\\TEST.INI", "[TitleBar]\r\nPicture=SIXTEEN.TGA\r\n");
    ASSERT_TRUE(WindowThemeLoad());
    EXPECT_EQ(Rgb(WindowThemeTitleBar(), 0, 0), 0u);
    EXPECT_EQ(Rgb(WindowThemeTitleBar(), 1, 0) & 0xF8F8F8, 0xF8F8F8u);
}

// The menus' picture is optional: loaded like the title bar's when the skin names one, and its
// absence, refusal or failure takes nothing from the rest of the theme.
TEST_F(WindowThemeTest, MenuPictureIsOptional) {
    Add("Skins\\MENU.TGA", Tga24());
    const std::string colours = "[TitleBar]\r\nBackground=0x1C3A46\r\nBackgroundLight=0x2F5F70\r\n";
    struct Case {
        const char* menu;  // the [Menu] section
        bool loaded;
    } cases[] = {
        {"[Menu]\r\nPicture=Skins\\MENU.TGA\r\n", true},
        {"[Menu]\r\nBackground=0xEDE3C8\r\n", false},
        {"[Menu]\r\nPicture=Skins\\MISSING.TGA\r\n", false},
        {"[Menu]\r\nPicture=..\\Skins\\MENU.TGA\r\n", false},
        {"[Other]\r\nPicture=Skins\\MENU.TGA\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        WindowThemeUnload();
        Add("VarEdi.INI", kSettings);
        Add("Skins\\TEST.INI", colours + c.menu);
        ASSERT_TRUE(WindowThemeLoad());
        EXPECT_TRUE(WindowThemeTitleBar());
        const ImageView menu = WindowThemeMenu();
        ASSERT_EQ(static_cast<bool>(menu), c.loaded);
        if (!menu) continue;
        EXPECT_EQ(menu.Bits(), 24);
        EXPECT_EQ(menu.Width(), 3);
        EXPECT_EQ(Rgb(menu, 2, 1), 0x154080u);
    }
    WindowThemeUnload();
    EXPECT_FALSE(WindowThemeMenu());
}

TEST_F(WindowThemeTest, RefusedSkinNamesAreNotOpened) {
    // Every refused name exists as a virtual file with usable colours, and VarEdi.INI carries
    // colours too (the empty name would open the newest entry): only the refusal keeps the
    // theme empty.
    const std::string colours = "[TitleBar]\r\nBackground=0x1C3A46\r\nBackgroundLight=0x2F5F70\r\n";
    for (const char* name : {"..\\EVIL.INI", "/EVIL.INI", "\\EVIL.INI", "Skins\\..\\EVIL.INI",
                             "Skins/../EVIL.INI", ""}) {
        if (*name != '\0') Add(name, colours);
        Add("VarEdi.INI", std::string("[Theme]\r\nSkin=") + name + "\r\n" + colours);
        EXPECT_FALSE(WindowThemeLoad()) << name;
        EXPECT_FALSE(WindowThemeTitleBar()) << name;
    }
    // The same files under an allowed name do give a theme.
    Add("Skins\\GOOD.INI", colours);
    Add("VarEdi.INI", "[Theme]\r\nSkin=Skins\\GOOD.INI\r\n");
    EXPECT_TRUE(WindowThemeLoad());
}

TEST_F(WindowThemeTest, MissingPiecesLeaveTheThemeAsItWas) {
    // No VarEdi.INI at all: no theme, and not an error anyone has to handle.
    EXPECT_FALSE(WindowThemeLoad());
    EXPECT_FALSE(WindowThemeTitleBar());

    Add("VarEdi.INI", kSettings);
    Add("Skins\\TEST.INI", "[TitleBar]\r\nBackground=0x1C3A46\r\nBackgroundLight=0x2F5F70\r\n");
    ASSERT_TRUE(WindowThemeLoad());
    const uint8_t* loaded = WindowThemeTitleBar().Object();

    struct Case {
        const char* what;
        std::string settings, skin;
    } cases[] = {
        {"no Skin=", "[Theme]\r\nName=Test\r\n", ""},
        {"Skin= in another section", "[Other]\r\nSkin=Skins\\TEST.INI\r\n", ""},
        {"no skin file", "[Theme]\r\nSkin=Skins\\NONE.INI\r\n", ""},
        {"no colours", kSettings, "[TitleBar]\r\nText=0xF2E6C4\r\n"},
        {"one colour", kSettings, "[TitleBar]\r\nBackground=0x1C3A46\r\n"},
        {"colour too large", kSettings,
         "[TitleBar]\r\nBackground=0x1C3A46\r\nBackgroundLight=0x1000000\r\n"},
        {"colours in the menu section", kSettings,
         "[Menu]\r\nBackground=0x1C3A46\r\nBackgroundLight=0x2F5F70\r\n"},
    };
    for (const Case& c : cases) {
        Add("VarEdi.INI", c.settings);
        Add("Skins\\TEST.INI", c.skin);
        EXPECT_FALSE(WindowThemeLoad()) << c.what;
        EXPECT_EQ(WindowThemeTitleBar().Object(), loaded) << c.what;
    }
}

// ---- The title bar drawn with the theme --------------------------------------------------------

// The texture tiled over the bar (an 8-row texture repeats below its last row), the bevel lines
// averaged over it, the text added in colour 7; without a theme, and on an 8-bit screen, the plain
// bevel.
TEST_F(WindowThemeTest, TitleBarShowsTheTextureWithTheBevelAveraged) {
    std::array<uint8_t, kImagePaletteSize> palette{};
    palette[21] = 10;  // colour 7: red 40, green 0, blue 20
    palette[23] = 5;
    std::array<uint8_t, kFontBytes> font{};
    std::fill_n(font.begin() + 'A' * 16, 16, uint8_t{0xFF});  // 'A' is a solid cell
    GfxStandardPaletteSet(palette.data());
    GfxFontSet(0, font.data());
    Add("VarEdi.INI", "[Theme]\r\nSkin=Skins\\TEST.INI\r\nTitleHeight=8\r\n");
    Add("Skins\\TEST.INI", "[TitleBar]\r\nBackground=0x102030\r\nBackgroundLight=0x708090\r\n");
    ASSERT_TRUE(WindowThemeLoad());
    const ImageView texture = WindowThemeTitleBar();
    ASSERT_EQ(texture.Height(), 8);

    const uint8_t title[] = {1, 0, 0, 0, 'A'};
    WindowObject w;
    w.y = 20;
    w.width = 40;
    w.height = 10;
    w.windowFlags = kWindowTitleBar;
    w.title = title;
    auto average = [](uint32_t a, uint32_t b) {
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8)
            out |= (((a >> shift & 255) + (b >> shift & 255)) / 2) << shift;
        return out;
    };
    auto add = [](uint32_t a, uint32_t b) {
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8)
            out |= std::min<uint32_t>((a >> shift & 255) + (b >> shift & 255), 255) << shift;
        return out;
    };
    auto at = [](uint32_t x, uint32_t y) {
        uint32_t v;
        std::memcpy(&v, test::Fake().pixels.data() + y * test::Fake().pitch + x * 4, 4);
        return v & 0xFFFFFF;
    };
    const uint32_t colour7 = 40 << 16 | 20;
    struct Case {
        uint32_t x, y, expected;
    } themed[] = {
        {30, 5, Rgb(texture, 30, 5)},                      // the texture itself
        {30, 9, Rgb(texture, 30, 1)},                      // tiled below its 8 rows
        {30, 0, average(Rgb(texture, 30, 0), 0xE0E0E0)},   // top row: light
        {0, 10, average(Rgb(texture, 0, 2), 0xE0E0E0)},    // left column: light
        {30, 19, average(Rgb(texture, 30, 3), 0x303030)},  // bottom row: dark
        {39, 10, average(Rgb(texture, 39, 2), 0x303030)},  // right column: dark
        {10, 5, add(Rgb(texture, 10, 5), colour7)},        // the text, added
        {10, 12, add(Rgb(texture, 10, 4), colour7)},
    };
    test::FakeScreenStart(40, 30, 32);
    ASSERT_TRUE(ScreenObjectAdd(&w));
    ScreenUpdate();
    for (const Case& c : themed)
        EXPECT_EQ(at(c.x, c.y), c.expected) << c.x << "," << c.y;

    WindowThemeUnload();
    ScreenInvalidate();
    ScreenUpdate();
    EXPECT_EQ(at(30, 5), 0xA0A0A0u);
    EXPECT_EQ(at(10, 5), 0u);  // black text

    // An 8-bit screen keeps the palette bevel whatever the theme.
    ASSERT_TRUE(WindowThemeLoad());
    test::FakeScreenStart(40, 30, 8);
    ASSERT_TRUE(ScreenObjectAdd(&w));
    ScreenUpdate();
    EXPECT_EQ(test::Fake().pixels[5 * test::Fake().pitch + 30], 7);
    ScreenReset();
    GfxResourcesClear();
}

}  // namespace
}  // namespace dh
