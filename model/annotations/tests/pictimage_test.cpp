// Image files of pictures: the extension table, the size fitting, writing each format (checked
// by ImageMagick's identify and python3-pil's pixels when they are installed), reading files
// that ImageMagick made, oversized headers and failed writes.
#include "model/annotations/pict.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Returns what the command prints and discards its error output. A pipe that cannot be opened
// gives an empty string, and the exit status is not reported, so callers judge by the text or by
// the file that should have appeared.
std::string Shell(std::string const& command) {
    std::string out;
    std::FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe))
        out += buf;
    pclose(pipe);
    return out;
}

bool HaveIdentify() {
    // Looks for the name in the output, so a missing program, which prints nothing here, counts as
    // absent.
    return Shell("identify -version").find("ImageMagick") != std::string::npos;
}

bool HavePil() {
    // Uses the same interpreter path as PilPixels, so the answer holds for the Python that later
    // reads the files.
    return Shell("/usr/bin/python3 -c 'import PIL; print(\"ok\")'").find("ok") != std::string::npos;
}

std::string Temp(std::string const& name) {
    // The process id keeps parallel runs apart, and the common prefix lets the failed-write test
    // search for leftovers by name.
    return ::testing::TempDir() + "pictimg_" + std::to_string(getpid()) + "_" + name;
}

// A w x h picture of a gradient; its alpha is 255 unless withAlpha.
std::unique_ptr<PictClass> Gradient(int w, int h, bool withAlpha) {
    auto p = std::make_unique<PictClass>();
    std::vector<unsigned char> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* o = px.data() + (size_t(y) * w + x) * 4;
            // Red runs from 0 at the left to 255 at the right, and green does the same over the
            // rows. The divisors are w - 1 and h - 1, so both sides must be at least 2.
            o[0] = static_cast<unsigned char>(x * 255 / (w - 1));
            o[1] = static_cast<unsigned char>(y * 255 / (h - 1));
            // Blue depends on both coordinates, which helps to expose swapped or shifted pixels.
            o[2] = static_cast<unsigned char>((x + y) & 0xFF);
            // With alpha, even columns are opaque and odd ones hold 128, so a format that loses
            // alpha differs in every second column.
            o[3] = withAlpha ? static_cast<unsigned char>(x % 2 ? 128 : 255) : 255;
        }
    EXPECT_TRUE(p->SetPixels(w, h, px));
    return p;
}

TEST(PictImageFiles, ExtensionsPickTheFormatByTheLastDot) {
    struct Case {
        const char* name;
        int format;
    };
    // The extension is matched without regard to case. A name with no dot is taken whole as the
    // extension, so "png" gives 13 while "noextension" gives -1, the answer for anything unknown,
    // including nothing after the last dot.
    const Case cases[] = {
        {"a.bmp", 0},        {"photo.JPG", 2},        {"x.jpeg", 2},     {"x.jpe", 2},
        {"x.jif", 2},        {"archive.tar.png", 13}, {"scan.TIF", 18},  {"scan.tiff", 18},
        {"i.ico", 1},        {"h.hdr", 26},           {"g.gif", 25},     {"f.g3", 27},
        {"p.lbm", 5},        {"t.targa", 17},         {"t.tga", 17},     {"w.wbmp", 19},
        {"noextension", -1}, {"modern.webp", -1},     {"trailing.", -1}, {"png", 13},
    };
    for (Case const& c : cases)
        EXPECT_EQ(PictClass::GetFormatFromFileName(c.name), c.format) << c.name;
}

TEST(PictImageFiles, LargeImagesFitInto2048KeepingTheirAspect) {
    // The longer side comes down to 2048 and the other follows, rounded down: 1000 * 2048 / 3000 =
    // 682.67 gives 682. Sizes that already fit are returned unchanged and never enlarged.
    const int table[][4] = {{4096, 1024, 2048, 512},  {1000, 3000, 682, 2048},
                            {3000, 3000, 2048, 2048}, {2048, 100, 2048, 100},
                            {2049, 2049, 2048, 2048}, {300, 100, 300, 100}};
    for (auto const& r : table) {
        int w = 0, h = 0;
        PictClass::FitSize(r[0], r[1], &w, &h);
        EXPECT_EQ(w, r[2]) << r[0] << " x " << r[1];
        EXPECT_EQ(h, r[3]) << r[0] << " x " << r[1];
    }
}

TEST(PictImageFiles, ReadingAFileGivesPixelsCornersAndDisplayImage) {
    // Width and height differ, so a mix-up of the two would show, and the varying alpha tests the
    // fourth channel as well.
    auto a = Gradient(6, 4, true);
    const std::string path = Temp("read.png");
    ASSERT_EQ(a->SaveToFile(path), 1);
    PictClass b(path.c_str());
    ASSERT_FALSE(b.Invalid());
    EXPECT_EQ(b.Pixels(), a->Pixels()) << "rows bottom-up both ways, alpha kept";
    ASSERT_EQ(b.NumDefPts, 4);
    // Point 1 is the corner opposite the origin, placed at one model unit per pixel.
    EXPECT_EQ(b.m_pts[1].x, 6);
    EXPECT_EQ(b.m_pts[1].y, 4);
    int w = 0, h = 0;
    SYS_GetCGImageSizes(b.CGImage(), &w, &h);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 4);
    std::remove(path.c_str());

    PictClass missing(Temp("absent.png").c_str());
    EXPECT_TRUE(missing.Invalid());
    PictClass unknown("picture.webp");
    EXPECT_TRUE(unknown.Invalid());
}

TEST(PictImageFiles, AnImageWiderThan2048IsResampledOnReading) {
    auto a = Gradient(4096, 8, false);
    const std::string path = Temp("wide.png");
    ASSERT_EQ(a->SaveToFile(path), 1);
    PictClass b(path.c_str());
    ASSERT_FALSE(b.Invalid());
    // 4096 x 8 is halved to 2048 x 4, and the corner follows the reduced size, not the one in the
    // file.
    EXPECT_EQ(b.Width(), 2048);
    EXPECT_EQ(b.Height(), 4);
    EXPECT_EQ(b.m_pts[1].x, 2048);
    EXPECT_NE(b.CGImage(), nullptr);
    std::remove(path.c_str());
}

// A BMP header that claims 40000 x 40000 pixels over a few bytes: refused before decoding.
TEST(PictImageFiles, AnOversizedHeaderIsRefused) {
    // Fourteen bytes of file header, forty of image header and sixteen of pixel data. The zero
    // fill leaves the fields not set below at 0.
    std::vector<unsigned char> bmp(54 + 16, 0);
    // BMP numbers are stored low byte first: 40000 is 0x9C40 and goes in as 40 9C 00 00.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, uint32_t(bmp.size()));
    // Pixel data begins at 14 + 40 = 54. The size of the image header follows at 14, width at 18,
    // height at 22, the single plane at 26 and 24 bits per pixel at 28.
    put32(10, 54);
    put32(14, 40);
    put32(18, 40000);
    put32(22, 40000);
    bmp[26] = 1;
    bmp[28] = 24;
    const std::string path = Temp("huge.bmp");
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the picture opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<char*>(bmp.data()), std::streamsize(bmp.size()));
    PictClass p;
    EXPECT_EQ(p.LoadFromFile(path), 0);
    // Converting reads the source too, so it must refuse the same header instead of writing a
    // result.
    EXPECT_FALSE(PictClass::Convert(path, Temp("huge.png")));
    std::remove(path.c_str());
}

// The size a header names is read without the pixels: a cut-off file naming 4096 x 4096 gives it
// at once, a format that says its size only with its pixels, or no image, gives 0.
TEST(PictImageFiles, TheHeadersSizeIsReadWithoutThePixels) {
    const std::string png = Temp("small.png");
    ASSERT_EQ(Gradient(30, 20, false)->SaveToFile(png), 1);
    // 30 * 20 = 600 for a complete file, the plain case before the damaged ones.
    EXPECT_EQ(PictClass::FileHeaderPixels(png), 600);
    struct Case {
        const char* name;
        // A std::string, because the GIF bytes contain zeros. That case passes its length of 14,
        // as a bare literal would end at the first zero. The PPM has a full header but only two
        // bytes of pixels.
        std::string bytes;
        int64_t pixels;
    } cases[] = {
        {"cut.ppm", "P6\n4096 4096\n255\n\x01\x02", int64_t(4096) * 4096},
        {"frame.gif", std::string("GIF89a\x10\x00\x10\x00\x00\x00\x00;", 14), 0},
        {"words.png", "not an image", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Temp(c.name);
        // As a temporary, the stream is closed before the header is read on the next line.
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_EQ(PictClass::FileHeaderPixels(path), c.pixels);
        std::remove(path.c_str());
    }
    std::remove(png.c_str());
}

TEST(PictImageFiles, AFailedWriteLeavesTheTargetAsItWas) {
    auto a = Gradient(4, 4, false);
    const std::string path = Temp("keep.xyz");
    // Known content in the target, so that a write which truncates the file before failing would
    // be noticed.
    std::ofstream(path) << "precious";
    // No render engine writes unknown extensions: reported, and the file is untouched.
    EXPECT_EQ(a->SaveToFile(path), 0);
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    // The folder does not exist, so there is nowhere to create the file, and the failure comes
    // back as 0. A picture without pixels is refused the same way.
    EXPECT_EQ(a->SaveToFile(Temp("nofolder/x.png")), 0);
    PictClass empty;
    EXPECT_EQ(empty.SaveToFile(Temp("empty.png")), 0);
    // Nothing is left beside the target.
    const std::string dir = ::testing::TempDir();
    // The search is for this target's name with .tmp added. When nothing matches, grep -c still
    // prints a count, hence the expected 0 and newline.
    EXPECT_EQ(
        Shell("ls " + dir + " | grep -c 'pictimg_" + std::to_string(getpid()) + "_keep.xyz.tmp'"),
        "0\n");
    std::remove(path.c_str());
}

TEST(PictImageFilesOracle, WrittenFilesAreIdentifiedWithTheirSizeAndDepth) {
    if (!HaveIdentify()) GTEST_SKIP() << "ImageMagick is not installed";
    struct Case {
        const char* ext;
        const char* want; // identify's "%m %w %h" and a depth check
        const char* depth;
    };
    // An icon file is expected at 128 x 128 whatever the picture's size, whereas the other formats
    // keep 30 x 20. The empty depth for hdr leaves that check out.
    const Case cases[] = {
        {"png", "PNG 30 20", "8"},  {"jpg", "JPEG 30 20", "8"}, {"bmp", "BMP3 30 20", "8"},
        {"tif", "TIFF 30 20", "8"}, {"gif", "GIF 30 20", "8"},  {"ico", "ICO 128 128", "8"},
        {"hdr", "HDR 30 20", ""},
    };
    auto a = Gradient(30, 20, true);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.ext);
        const std::string path = Temp(std::string("out.") + c.ext);
        ASSERT_EQ(a->SaveToFile(path), 1);
        // Bars separate the three parts: format with size, depth, and alpha state. The depth check
        // can then look for "|8|" without meeting an 8 from the size.
        const std::string got = Shell("identify -format '%m %w %h|%z|%A\\n' '" + path + "'");
        // identify prints one line per image in the file, so just the first is looked at.
        const std::string first = got.substr(0, got.find('\n'));
        EXPECT_EQ(first.substr(0, first.find('|')), std::string(c.want));
        if (*c.depth) {
            EXPECT_NE(first.find(std::string("|") + c.depth + "|"), std::string::npos) << first;
        }
        if (std::string(c.ext) == "jpg") {
            // The gradient has alpha, but JPEG cannot store it, so the file must report none.
            EXPECT_NE(first.find("|False"), std::string::npos) << "24 bits, no alpha: " << first;
        }
        if (std::string(c.ext) == "png") {
            EXPECT_EQ(first.find("|False"), std::string::npos) << "alpha kept: " << first;
        }
        std::remove(path.c_str());
    }
}

// The pixels python3-pil reads from a file, as "r g b a" per pixel, rows from the top.
std::vector<int> PilPixels(std::string const& path) {
    // Converting to RGBA gives four values per pixel whatever the file's own mode, so a file
    // without alpha reads as 255 there.
    const std::string script = "from PIL import Image\n"
                               "im = Image.open(\"" +
                               path +
                               "\").convert(\"RGBA\")\n"
                               "print(*[c for p in im.getdata() for c in p])\n";
    std::vector<int> values;
    const std::string out = Shell("/usr/bin/python3 -c '" + script + "'");
    size_t at = 0;
    while (at < out.size()) {
        size_t used = 0;
        try {
            // stoi skips the blank before each number and tells how many characters it used, which
            // moves the position on. The newline at the end holds no number, so stoi throws and
            // the loop ends. If Python printed nothing, the result is empty.
            values.push_back(std::stoi(out.substr(at), &used));
        } catch (...) {
            break;
        }
        at += used;
    }
    return values;
}

TEST(PictImageFilesOracle, PngBmpAndTiffPixelsEqualWhatPilReads) {
    if (!HavePil()) GTEST_SKIP() << "python3-pil is not installed";
    for (const char* ext : {"png", "bmp", "tif"}) {
        SCOPED_TRACE(ext);
        // The BMP is compared as an opaque picture, so the alpha of 255 that PIL supplies matches;
        // PNG and TIFF must bring the varying alpha back.
        const bool alpha = std::string(ext) != "bmp";
        auto a = Gradient(9, 5, alpha);
        const std::string path = Temp(std::string("pil.") + ext);
        ASSERT_EQ(a->SaveToFile(path), 1);
        const std::vector<int> pil = PilPixels(path);
        ASSERT_EQ(pil.size(), size_t(9 * 5 * 4));
        for (int row = 0; row < 5; ++row)
            for (int x = 0; x < 9; ++x)
                for (int c = 0; c < 4; ++c) {
                    // The picture's row 0 is the bottom row; PIL's is the top one.
                    const int mine = a->Pixels()[(size_t(4 - row) * 9 + x) * 4 + c];
                    ASSERT_EQ(pil[(size_t(row) * 9 + x) * 4 + c], mine)
                        << "row " << row << " x " << x << " channel " << c;
                }
        std::remove(path.c_str());
    }
}

TEST(PictImageFilesOracle, FilesImageMagickMadeReadAtTheirSizeAndPixels) {
    if (!HaveIdentify() || !HavePil()) GTEST_SKIP() << "ImageMagick or python3-pil missing";
    struct Case {
        const char* name;
        const char* options; // for convert, making a 16 x 8 file from a gradient
        bool exact;          // pixels equal PIL's reading
    };
    // The exact rows cover palettes, true colour and eight-bit alpha, where nothing needs
    // rounding. The sixteen-bit and high-range files have to be reduced to eight bits, so they are
    // compared more loosely.
    const Case cases[] = {
        {"one.bmp", "-monochrome -type bilevel BMP3:", true},
        {"four.bmp", "-colors 16 -type palette BMP3:", true},
        {"eight.bmp", "-colors 200 -type palette BMP3:", true},
        {"rgb.bmp", "-type truecolor BMP3:", true},
        {"rgba.png", "-alpha set -channel A -evaluate set 50% +channel PNG32:", true},
        {"deep.png", "-depth 16 PNG48:", false},
        {"light.hdr", "HDR:", false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Temp(c.name);
        // The options end in a format prefix such as BMP3:, which joins the quoted path into one
        // argument and so fixes the variant that is written.
        Shell(std::string("convert -size 16x8 gradient:red-blue ") + c.options + "'" + path + "'");
        struct stat st {};
        // Shell does not report a failed command, so the file itself is checked before it is read.
        ASSERT_EQ(stat(path.c_str(), &st), 0) << "convert made no file";
        PictClass p(path.c_str());
        ASSERT_FALSE(p.Invalid());
        EXPECT_EQ(p.Width(), 16);
        EXPECT_EQ(p.Height(), 8);
        const std::vector<int> pil = PilPixels(path);
        if (c.exact && pil.size() == size_t(16 * 8 * 4)) {
            for (int row = 0; row < 8; ++row)
                for (int x = 0; x < 16; ++x)
                    for (int k = 0; k < 4; ++k)
                        ASSERT_EQ(p.Pixels()[(size_t(7 - row) * 16 + x) * 4 + k],
                                  pil[(size_t(row) * 16 + x) * 4 + k])
                            << "row " << row << " x " << x << " channel " << k;
        } else if (std::string(c.name) == "deep.png" && pil.size() == size_t(16 * 8 * 4)) {
            // Sixteen-bit channels come down to eight bits: within one step of PIL's.
            for (size_t i = 0; i < pil.size(); ++i) {
                // A row has 16 * 4 = 64 values, so i = 70 is row 1, value 6. The picture's
                // matching row is 7 - row, as its rows run from the bottom.
                const size_t row = i / 64, rest = i % 64;
                ASSERT_NEAR(p.Pixels()[(7 - row) * 64 + rest], pil[i], 1) << i;
            }
        } else {
            // Tone-mapped: the red top row stays redder than the blue bottom row.
            EXPECT_GT(p.Pixels()[(7 * 16) * 4], p.Pixels()[0]);
            // Value 2 is the blue of the bottom left pixel, and 7 * 16 * 4 + 2 = 450 is the blue
            // of the top left one. Comparing the two needs no exact tone-mapped values.
            EXPECT_GT(p.Pixels()[2], p.Pixels()[(7 * 16) * 4 + 2]);
        }
        std::remove(path.c_str());
    }
}

} // namespace
