// The graphics core's own loaders, fed through the platform's archive mount, read every picture
// the build attached to `deckhaven`: the end-to-end proof that the writers and the loaders agree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/image_load.h"
#include "gfx/window_theme.h"
#include "platform/file.h"
#include "tools/assets/catalog.h"

namespace {

struct Expect {
    std::string name;
    int width, height;
    int hotX = 0, hotY = 0;
};

TEST(AttachedThroughTheLoaders, EveryPictureLoads) {
    ASSERT_TRUE(dh::ArchiveMountFile(DECKHAVEN_EXE));
    std::vector<Expect> pictures = {
        {"Back.bmp", 1024, 748},       {"Blank.bmp", 1024, 748},
        {"CARDS\\Back.BMP", 180, 264}, {"CARDS\\Empty.BMP", 180, 264},
        {"Deutsch_tiny.tga", 32, 21},  {"DeutschOver_tiny.tga", 32, 21},
        {"English_tiny.tga", 32, 21},  {"EnglishOver_tiny.tga", 32, 21}};
    for (int r = 0; r < 13; ++r) {
        for (int s = 0; s < 4; ++s)
            pictures.push_back({dh::assets::CardName(r, s), 180, 264});
    }
    for (const auto& b : dh::assets::kButtons) {
        pictures.push_back({std::string(b.stem) + ".bmp", 69, 63});
        pictures.push_back({std::string(b.stem) + "_2.bmp", 69, 63});
    }
    for (const auto& c : dh::assets::kCursors)
        pictures.push_back({std::string(c.file), c.width, c.height, c.hotX, c.hotY});
    for (const char* d : {"Pergament.bmp", "Logo.bmp", "Sieg.bmp", "Sanduhr.bmp"})
        pictures.push_back({d, 0, 0});

    for (const Expect& e : pictures) {
        const dh::Image image = dh::ImageLoad(e.name.c_str(), dh::kImageLoadAllFrames);
        ASSERT_TRUE(image) << e.name;
        EXPECT_EQ(image.Depth(), 24) << e.name;
        if (e.width != 0) {
            EXPECT_EQ(image.Width(), e.width) << e.name;
            EXPECT_EQ(image.Height(), e.height) << e.name;
        }
        EXPECT_EQ(image.View().HotX(), e.hotX) << e.name;
        EXPECT_EQ(image.View().HotY(), e.hotY) << e.name;
    }
}

// The attached toolkit settings name the standard skin, whose title-bar colours become the
// texture the window title bars are drawn with.
TEST(AttachedThroughTheLoaders, StandardSkinGivesTheTitleBarTexture) {
    ASSERT_TRUE(dh::ArchiveMountFile(DECKHAVEN_EXE));
    ASSERT_TRUE(dh::WindowThemeLoad());
    const dh::ImageView bar = dh::WindowThemeTitleBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar.Bits(), 24);
    EXPECT_EQ(bar.Width(), 1024);
    ASSERT_EQ(bar.Height(), 20);
    const auto rgb = [&](uint32_t x, uint32_t y) {
        const uint8_t* p = bar.Row(y) + 3 * x;
        return static_cast<uint32_t>(p[2] << 16 | p[1] << 8 | p[0]);
    };
    EXPECT_EQ(rgb(0, 0), 0x2F5F70u);      // [TitleBar] BackgroundLight
    EXPECT_EQ(rgb(1023, 19), 0x1C3A46u);  // [TitleBar] Background
    dh::WindowThemeUnload();
    dh::VirtualFileTableReset();
}

}  // namespace
