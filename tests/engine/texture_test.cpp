// PNG textures: the size is known on loading, the pixels are read when first wanted, and a
// file that is not an image, or breaks off, is an error naming it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/res/assets.h"

namespace fs = std::filesystem;

namespace {

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("der_texture_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "Pictures");
    }
    void TearDown() override { fs::remove_all(root); }
    // A 3 x 2 picture: red, green, blue over three greys; written as PNG at that path.
    fs::path WritePicture(const std::string& name) {
        const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                           10, 10, 10, 255, 20, 20, 20, 255, 30, 30, 30, 128};
        const fs::path file = root / "Pictures" / (name + ".png");
        EXPECT_TRUE(engine::WritePng(file, 3, 2, rgba));
        return file;
    }
    fs::path root;
};

}  // namespace

TEST_F(TextureTest, APngIsMeasuredOnLoadingAndDecodedWhenItsPixelsAreFirstWanted) {
    WritePicture("Flag");
    engine::Assets assets(root.string());
    engine::TexturePtr flag = engine::LoadTexture(assets, "Pictures/Flag");
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->width, 3);
    EXPECT_EQ(flag->height, 2);
    EXPECT_TRUE(flag->pixels.empty()) << "nothing decoded until something wants the pixels";
    EXPECT_EQ(engine::LoadTexture(assets, "Pictures/Flag"), flag) << "loaded once";

    flag->LoadPixels();
    ASSERT_EQ(flag->pixels.size(), 3u * 2 * 4);
    EXPECT_EQ(flag->pixels[4 + 1], 255) << "the second pixel is green";
    EXPECT_EQ(flag->pixels[23], 128) << "the last pixel keeps its alpha";
    flag->LoadPixels();  // read already: nothing changes
    EXPECT_EQ(flag->pixels.size(), 3u * 2 * 4);
    EXPECT_FALSE(engine::LoadTexture(assets, "Pictures/Missing"));
}

TEST_F(TextureTest, NotAnImageFailsOnLoadingAndACutOffOneWhenItsPixelsAreRead) {
    std::ofstream(root / "Pictures" / "Note.png") << "not a picture at all";
    engine::Assets assets(root.string());
    try {
        engine::LoadTexture(assets, "Pictures/Note");
        FAIL() << "a text file is no picture";
    } catch (const engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("Note.png: not a readable image"), std::string::npos) << e.what();
    }

    // The header survives, the image data breaks off.
    const fs::path file = WritePicture("Torn");
    const auto size = fs::file_size(file);
    fs::resize_file(file, size - 20);
    engine::TexturePtr torn = engine::LoadTexture(assets, "Pictures/Torn");
    ASSERT_TRUE(torn);
    EXPECT_EQ(torn->width, 3);
    try {
        torn->LoadPixels();
        FAIL() << "a cut-off picture does not decode";
    } catch (const engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("Torn.png: not a readable image"), std::string::npos) << e.what();
    }
}
