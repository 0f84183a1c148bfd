// Reading the toolkit settings and building the title-bar texture.
#include "gfx/window_theme.h"

#include <array>
#include <cstring>
#include <optional>
#include <utility>

#include "gfx/image_load.h"
#include "gfx/ini.h"
#include "platform/file.h"

namespace dh {

namespace {

constexpr char kSettingsName[] = "VarEdi.INI";
constexpr uint32_t kTitleHeightLeast = 8;
constexpr uint32_t kTitleHeightMost = 64;
// The file layer's names are C strings; a name from the settings is copied into one of these.
constexpr size_t kFileNameRoom = 260;

WindowTheme& Current() {
    static WindowTheme theme;
    return theme;
}

// A settings file, whole; the text view lives as long as the block.
struct SettingsText {
    MemBlock block;
    std::string_view Text() const {
        return {reinterpret_cast<const char*>(block.Data()), block.Size()};
    }
};

std::optional<SettingsText> SettingsLoad(const char* name) {
    MemBlock block = FileLoad(name);
    if (!block) return std::nullopt;
    return SettingsText{std::move(block)};
}

// The name as a C string for the file layer, when the settings may name it.
std::optional<std::array<char, kFileNameRoom>> FileNameFrom(std::string_view name) {
    if (!WindowThemeFileNameAllowed(name)) return std::nullopt;
    std::array<char, kFileNameRoom> out{};
    std::memcpy(out.data(), name.data(), name.size());  // the check bounds the size
    return out;
}

// TitleHeight= of the skin's [Theme], else of the settings' [Theme], when it is usable.
uint16_t TitleHeight(std::string_view skin, std::string_view settings) {
    for (std::string_view text : {skin, settings}) {
        const auto rows = IniNumber(text, "Theme", "TitleHeight");
        if (rows && *rows >= kTitleHeightLeast && *rows <= kTitleHeightMost)
            return static_cast<uint16_t>(*rows);
    }
    return kWindowThemeTitleHeight;
}

// One channel (shift 0, 8 or 16) of the colour between `top` (row 0) and `bottom` (the last row),
// rounded to nearest with halves up.
uint8_t ChannelAt(uint32_t top, uint32_t bottom, uint32_t shift, uint32_t row, uint32_t last) {
    const uint32_t a = top >> shift & 0xFF, b = bottom >> shift & 0xFF;
    return static_cast<uint8_t>((a * (last - row) + b * row + last / 2) / last);
}

Image GradientMake(uint32_t top, uint32_t bottom, uint16_t height) {
    Image texture = ImageCreate(kWindowThemeTitleWidth, height, 24, kImageCreateUninitialised);
    if (!texture) return {};
    const ImageView v = texture.View();
    const uint32_t last = height - 1u;  // height is 8 at least
    for (uint32_t y = 0; y < height; ++y) {
        const std::array<uint8_t, 3> bgr = {ChannelAt(top, bottom, 0, y, last),
                                            ChannelAt(top, bottom, 8, y, last),
                                            ChannelAt(top, bottom, 16, y, last)};
        std::span<uint8_t> row(v.Row(y), v.RowSize());
        for (size_t x = 0; x + 3 <= row.size(); x += 3)
            std::memcpy(&row[x], bgr.data(), bgr.size());
    }
    return texture;
}

// Picture= of a section ([TitleBar], [Menu]) as a 24-bit texture; empty when absent, refused or
// not loadable.
Image PictureLoad(std::string_view skin, std::string_view section) {
    const auto value = IniValue(skin, section, "Picture");
    if (!value) return {};
    const auto name = FileNameFrom(*value);
    if (!name) return {};
    const Image picture = ImageLoad(name->data(), 0);
    if (!picture) return {};
    const ImageView v = picture.View();
    const uint8_t bits = v.Bits();
    if (bits != 15 && bits != 16 && bits != 24 && bits != 32) return {};
    if (v.Width() == 0 || v.Height() == 0) return {};
    return ImageCopyRect(v, 0, 0, v.Width(), v.Height(), 24);
}

}  // namespace

bool WindowThemeFileNameAllowed(std::string_view name) {
    if (name.empty() || name.size() >= kFileNameRoom) return false;
    if (name.front() == '/' || name.front() == '\\') return false;
    size_t start = 0;
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/' || name[i] == '\\') {
            if (name.substr(start, i - start) == "..") return false;
            start = i + 1;
            continue;
        }
        // Control characters (NUL above all, which would cut the C string short) have no place
        // in a file name.
        if (static_cast<unsigned char>(name[i]) < 0x20) return false;
    }
    return true;
}

bool WindowThemeLoad() {
    const auto settings = SettingsLoad(kSettingsName);
    if (!settings) return false;
    const auto skinValue = IniValue(settings->Text(), "Theme", "Skin");
    if (!skinValue) return false;
    const auto skinName = FileNameFrom(*skinValue);
    if (!skinName) return false;
    const auto skin = SettingsLoad(skinName->data());
    if (!skin) return false;

    WindowTheme theme;
    theme.titleBar = PictureLoad(skin->Text(), "TitleBar");
    if (!theme.titleBar) {
        const auto bottom = IniColour(skin->Text(), "TitleBar", "Background");
        const auto top = IniColour(skin->Text(), "TitleBar", "BackgroundLight");
        if (!bottom || !top) return false;
        theme.titleBar = GradientMake(*top, *bottom, TitleHeight(skin->Text(), settings->Text()));
        if (!theme.titleBar) return false;
    }
    theme.menu = PictureLoad(skin->Text(), "Menu");
    Current() = std::move(theme);
    return true;
}

void WindowThemeUnload() {
    Current() = WindowTheme();
}

const WindowTheme& WindowThemeCurrent() {
    return Current();
}

ImageView WindowThemeTitleBar() {
    return Current().titleBar ? Current().titleBar.View() : ImageView();
}

ImageView WindowThemeMenu() {
    return Current().menu ? Current().menu.View() : ImageView();
}

}  // namespace dh
