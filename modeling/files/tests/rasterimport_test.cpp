// Raster image files as pictures: which type a file is by its signature or else its extension,
// and reading one into a picture of its pixels.
#include "modeling/files/rasterimport.h"

#include "modeling/cad_entities/misc/pict.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The process id in the name keeps test programs running at the same time from overwriting each
// other's files.
std::string Temp(std::string const& name) {
    return ::testing::TempDir() + "raster_" + std::to_string(getpid()) + "_" + name;
}

void WriteBytes(std::string const& path, std::string const& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Each case writes a small file and asks for its type, covering a signature that decides, an
// extension that decides, and neither.
TEST(RasterImport, TheTypeComesFromTheSignatureAndElseFromTheExtension) {
    struct Case {
        const char* name;
        std::string bytes;
        short type;
    };
    // The length is given because the text holds zero bytes and would otherwise end after the
    // signature. Its 16 bytes are 8 of signature, 4 of chunk length and 4 of chunk name.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const Case cases[] = {
        {"a.png", png, 69},
        {"png_named.dat", png, 69}, // the content wins over the name
        {"a.jpg", std::string("\xff\xd8\xff\xe0", 4), 68},
        {"a.gif", "GIF89a....", 81},
        {"a.tif", std::string("II*\0....", 8), 21},
        {"b.tif", std::string("MM\0*....", 8), 21},
        {"a.bmp", "BM......", 19},           // too short a signature: by its extension
        {"damaged.PNG", "not an image", 69}, // the extension still names it
        {"notes.txt", "not an image", -1},
        {"picture.pct", "whatever", -1}, // PICT files are not raster files
        {"noext", "plain", -1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Temp(c.name);
        WriteBytes(path, c.bytes);
        EXPECT_EQ(FILE_RasterTypeOfFile(path.c_str()), c.type);
        std::remove(path.c_str());
    }
    // A missing file gives -1 even though its name ends in .png: the extension is looked at only
    // once the file has opened.
    EXPECT_EQ(FILE_RasterTypeOfFile(Temp("missing.png").c_str()), -1) << "a missing file";
    EXPECT_EQ(FILE_RasterTypeOfFile(nullptr), -1);
    EXPECT_EQ(FILE_RasterTypeOfBytes(reinterpret_cast<unsigned char const*>("\x89PNG"), 4), -1)
        << "a cut signature is none";
}

TEST(RasterImport, EveryRasterTypeIsOneTheTableNamesAndNoDrawingTypeIs) {
    for (short type : FILE_RasterTypes())
        EXPECT_TRUE(FILE_IsRasterType(type)) << type;
    for (short type : {1, 2, 3, 4, 8, 16, 59})
        EXPECT_FALSE(FILE_IsRasterType(type)) << type;
}

// Saves a small picture, reads it back and compares every byte, then shows that a file with the
// right signature but too little behind it gives null.
TEST(RasterImport, APngBecomesAPictureOfItsPixelsAndADamagedOneNone) {
    PictClass source;
    // Seven by five pixels of four bytes make 140 bytes. The sides differ, so a swap of width and
    // height would show.
    std::vector<unsigned char> px(7 * 5 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        // The index runs from 0 to 136 and fits a byte without wrapping, so no two pixels are
        // alike and a shifted or flipped row would fail the comparison.
        px[i] = static_cast<unsigned char>(i);
        px[i + 1] = 0x80;
        px[i + 2] = static_cast<unsigned char>(255 - i);
        // The fourth byte is at its maximum in all pixels.
        px[i + 3] = 255;
    }
    ASSERT_TRUE(source.SetPixels(7, 5, px));
    const std::string good = Temp("good.png");
    ASSERT_EQ(source.SaveToFile(good), 1);
    // The reader hands over ownership, so the pointer goes straight into a unique_ptr.
    std::unique_ptr<PictClass> read(FILE_ReadRasterPicture(good.c_str()));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Width(), 7);
    EXPECT_EQ(read->Height(), 5);
    EXPECT_EQ(read->Pixels(), px);

    const std::string damaged = Temp("damaged.png");
    {
        std::ifstream in(good, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // The signature takes 8 bytes and the whole IHDR chunk 25, so 30 bytes end inside that
        // chunk's checksum. The type is still recognised as PNG, which leaves the refusal to the
        // decoding step.
        WriteBytes(damaged, bytes.substr(0, 30)); // the signature and a cut header
    }
    EXPECT_EQ(FILE_ReadRasterPicture(damaged.c_str()), nullptr);
    // Here the refusal comes earlier, from the type check, because the file cannot be opened.
    EXPECT_EQ(FILE_ReadRasterPicture(Temp("missing.png").c_str()), nullptr);
    std::remove(good.c_str());
    std::remove(damaged.c_str());
}

} // namespace
