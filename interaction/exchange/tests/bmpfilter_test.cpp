// The raster image import: its format names, the placement of the picture on the view, the
// import's failures, and which files File > Open reads as pictures.
#include "interaction/exchange/filefilter_bmp.h"

#include "foundation/strings/istring.h"
#include "interaction/exchange/tests/filter_fixture.h"
#include "interaction/ui/ctrllist.h"
#include "model/annotations/pict.h"
#include "model/entities/cplane.h"
#include "model/views/view.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_filedialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The process id keeps test processes that run side by side apart. The plain tests that use this
// have no fixture folder, so they remove the files they write themselves.
std::string Temp(std::string const& name) {
    return ::testing::TempDir() + "raster_" + std::to_string(getpid()) + "_" + name;
}

// Binary mode writes the bytes as they are, and embedded zero bytes go out too, since the string's
// length counts them. The stream closes on return, so the file is complete when the caller opens
// it.
void WriteBytes(std::string const& path, std::string const& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class BmpFilterTest : public FilterTest {};

TEST_F(BmpFilterTest, FormatNamesAreComparedExactly) {
    kvoBMPFilterC filter(dialog.get(), page.get());
    // Order is part of the check: row i must match entry i of BMP_FormatNames(), so a format added
    // there needs its row at the same place. The size is asserted first to keep the index in
    // range.
    const std::vector<std::pair<std::string, short>> table = {
        {"BMP", 19}, {"G3", 87},   {"GIF", 81},  {"HDR", 82}, {"ICO", 83}, {"IFF", 88}, {"LBM", 89},
        {"JNG", 90}, {"JPG", 68},  {"JPEG", 22}, {"KOA", 91}, {"MNG", 92}, {"PBM", 75}, {"PCD", 93},
        {"PCX", 94}, {"PGM", 76},  {"PNG", 69},  {"PPM", 70}, {"PSD", 95}, {"RAS", 96}, {"SGI", 97},
        {"TGA", 78}, {"TIFF", 79}, {"WBMP", 84}, {"XBM", 71}, {"XPM", 72}};
    ASSERT_EQ(BMP_FormatNames().size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].first);
        EXPECT_EQ(BMP_FormatNames()[i], table[i].first);
        // One filter serves the whole table, so a choice must also undo the one before: WBMP after
        // TIFF has to clear the note that TIFF set.
        filter.ChooseFormat(table[i].first.c_str());
        EXPECT_EQ(filter.GetFileType(), table[i].second);
        const bool lossless = table[i].first == "BMP" || table[i].first == "PNG" ||
                              table[i].first == "TGA" || table[i].first == "TIFF" ||
                              table[i].first == "GIF";
        EXPECT_EQ(filter.NoteText(), lossless ? SS_Text(5604) : std::string());
    }
    // Skipped when the string table has no text 5556, because an empty name must give type 0, as
    // the loop below checks.
    if (!SS_Text(5556).empty()) {
        filter.ChooseFormat(SS_Text(5556).c_str());
        EXPECT_EQ(filter.GetFileType(), 66);
    }
    for (const char* other : {"bmp", "Tiff", "TIF", ""}) {
        filter.ChooseFormat(other);
        EXPECT_EQ(filter.GetFileType(), 0) << other;
    }
    // PNG is chosen first so that there is a note to be left behind: null resets the name and the
    // type, but not the note.
    filter.ChooseFormat("PNG");
    filter.ChooseFormat(nullptr);
    EXPECT_EQ(filter.FormatName(), "NONE");
    EXPECT_EQ(filter.NoteText(), SS_Text(5604)) << "no current item leaves the note";
    EXPECT_EQ(filter.GetFileType(), 0);
}

TEST_F(BmpFilterTest, TheTypeListSetsTheFormatAndTheBoxesAreKept) {
    kvoBMPFilterC filter(dialog.get(), page.get());
    ASSERT_EQ(filter.Activate(1), 1);
    EXPECT_TRUE(filter.WorkPlaneStartPoint);
    EXPECT_TRUE(filter.ImageCenter);
    auto* list = dynamic_cast<kvoDropDownControl*>(dialog->FindControl(kvoBMPFilterC::kTypeList));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->SetCurItem("TIFF"));
    kvoEvent choose = Event(3584);
    filter.DispatchEvent(kvoBMPFilterC::kTypeList, choose);
    EXPECT_EQ(filter.GetFileType(), 79);
    filter.ImageCenter = false;
    // The default is true, so a false read back by the second filter must have come through the
    // saved settings. The format is not kept: TIFF's 79 is 19 again after the next activation.
    filter.SaveSettings();
    filter.Deactivate();
    kvoBMPFilterC again(dialog.get(), page.get());
    again.Activate(1);
    EXPECT_FALSE(again.ImageCenter);
    EXPECT_TRUE(again.WorkPlaneStartPoint);
    EXPECT_EQ(again.GetFileType(), 19) << "every activation starts at BMP";
}

// One image pixel covers one window pixel at 100 %, half of one at 50 %.
TEST_F(BmpFilterTest, PlacementFollowsTheViewScaleAndTheAnchors) {
    ASSERT_NE(curview, nullptr);
    struct Case {
        double scale;
        bool center, workPlane;
    };
    const Case cases[] = {{1.0, false, false},
                          {0.5, false, false},
                          {1.0, true, true},
                          {0.5, true, true},
                          {1.0, true, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + (c.center ? " centre" : " corner") +
                     (c.workPlane ? " work plane" : ""));
        curview->Scale(5, c.scale);
        ASSERT_NEAR(curview->GetScale(), 100 * c.scale, 1e-6);
        auto* picture = new PictClass();
        ASSERT_TRUE(picture->SetPixels(200, 100, std::vector<unsigned char>(200 * 100 * 4, 9)));
        const long before = CountEntities();
        ASSERT_TRUE(BMP_PlacePicture(*picture, c.center, c.workPlane));
        EXPECT_EQ(CountEntities(), before + 1);
        ASSERT_EQ(picture->NumDefPts, 4);
        // Window y grows downwards, so a positive y[1] - y[0] puts corner 1 below corner 0. At 50
        // % the 200 x 100 picture must cover 100 x 50 window pixels. Corner 2 shares its x with
        // corner 0, and corner 3 its y.
        short x[4], y[4];
        for (int i = 0; i < 4; ++i)
            curview->ModToWin(picture->m_pts[i], &x[i], &y[i]);
        EXPECT_EQ(x[1] - x[0], int(200 * c.scale));
        EXPECT_EQ(y[1] - y[0], int(100 * c.scale)) << "corner 0 is the upper left";
        EXPECT_EQ(x[2], x[0]);
        EXPECT_EQ(y[3], y[0]);
        short ox = 0, oy = 0;
        curview->ModToWin(c.workPlane && cp ? cp->CurLoc() : Pt3D(0, 0, 0), &ox, &oy);
        // The anchor is the picture's middle when it is centred and otherwise corner 2. One pixel
        // of slack covers the integer halving of the sums.
        const int mx = c.center ? (x[0] + x[1]) / 2 : x[2],
                  my = c.center ? (y[0] + y[1]) / 2 : y[2];
        EXPECT_NEAR(mx, ox, 1);
        EXPECT_NEAR(my, oy, 1);
    }
}

TEST_F(BmpFilterTest, AnUnreadableImageIsToldOfInsertsNothingAndAnswersFailure) {
    kvoBMPFilterC filter(dialog.get(), page.get());
    filter._useSelection = 1;
    const std::string path = root + "broken.bmp";
    // Thirteen bytes that start like a BMP but end before the 14-byte file header is complete.
    WriteBytes(path, "BM not really");
    FileNameSpec file(path.c_str());
    const long before = CountEntities();
    EXPECT_EQ(filter.Import(&file), 0) << "a batch conversion must not go on with it";
    EXPECT_EQ(CountEntities(), before);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, SS_Text(5555));
    EXPECT_EQ(boxes[0].title, "Error");
}

TEST_F(BmpFilterTest, AnImportIntoTheDrawingIsOneUndoStep) {
    PictClass source;
    ASSERT_TRUE(source.SetPixels(40, 30, std::vector<unsigned char>(40 * 30 * 4, 200)));
    const std::string path = root + "holiday-photo.png";
    ASSERT_EQ(source.SaveToFile(path), 1);
    kvoBMPFilterC filter(dialog.get(), page.get());
    filter._useSelection = 1;
    FileNameSpec file(path.c_str());
    const long before = CountLive();
    ASSERT_NE(undo, nullptr);
    // With the history emptied first, the command on top afterwards is the import's own, and
    // undoing it must take the picture out again.
    undo->ClearUndo();
    EXPECT_EQ(filter.Import(&file), 1);
    EXPECT_EQ(CountLive(), before + 1);
    EXPECT_TRUE(boxes.empty());
    // The file's part is its first ten characters and the whole is cut at 17: a menu text of six
    // letters fits with the space and the ten, a longer one costs letters of the file name.
    EXPECT_EQ(FILTER_ImportUndoName(file.name), (SS_Text(770) + " holiday-ph").substr(0, 17));
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(undo->TopUndoCmd(), nullptr);
    undo->PerformUndo(0);
    EXPECT_EQ(CountLive(), before);
}

TEST(RasterTypes, TheTypeComesFromTheSignatureAndElseFromTheExtension) {
    struct Case {
        const char* name;
        std::string bytes;
        short type;
    };
    // The length is given because the chunk length holds zero bytes, at which a plain literal
    // would end: 8 signature bytes, 4 of length and 4 of name make 16.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // A signature decides before the extension, which is the fallback and is matched in either
    // case of letters. A TIFF file gives 21 here, while ChooseFormat("TIFF") gives 79.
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
    EXPECT_EQ(FILE_RasterTypeOfFile(Temp("missing.png").c_str()), -1) << "a missing file";
    EXPECT_EQ(FILE_RasterTypeOfFile(nullptr), -1);
    EXPECT_EQ(FILE_RasterTypeOfBytes(reinterpret_cast<unsigned char const*>("\x89PNG"), 4), -1)
        << "a cut signature is none";
}

TEST(RasterTypes, EveryRasterTypeIsOneTheTableNamesAndNoDrawingTypeIs) {
    for (short type : FILE_RasterTypes())
        EXPECT_TRUE(FILE_IsRasterType(type)) << type;
    for (short type : {1, 2, 3, 4, 8, 16, 59})
        EXPECT_FALSE(FILE_IsRasterType(type)) << type;
}

TEST(RasterTypes, APngBecomesAPictureOfItsPixelsAndADamagedOneNone) {
    PictClass source;
    std::vector<unsigned char> px(7 * 5 * 4);
    // Red climbs by 4 a pixel, from 0 to 136, while blue falls from 255 to 119, so swapped
    // channels or shifted pixels would show in the comparison.
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = static_cast<unsigned char>(i);
        px[i + 1] = 0x80;
        px[i + 2] = static_cast<unsigned char>(255 - i);
        px[i + 3] = 255;
    }
    ASSERT_TRUE(source.SetPixels(7, 5, px));
    const std::string good = Temp("good.png");
    ASSERT_EQ(source.SaveToFile(good), 1);
    std::unique_ptr<PictClass> read(FILE_ReadRasterPicture(good.c_str()));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Width(), 7);
    EXPECT_EQ(read->Height(), 5);
    EXPECT_EQ(read->Pixels(), px);

    const std::string damaged = Temp("damaged.png");
    {
        std::ifstream in(good, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Thirty bytes hold the 8 of the signature, 8 of the IHDR length and name, its 13 data
        // bytes and one of the 4 checksum bytes: the size is there, but the chunk is not whole.
        WriteBytes(damaged, bytes.substr(0, 30)); // the signature and a cut header
    }
    EXPECT_EQ(FILE_ReadRasterPicture(damaged.c_str()), nullptr);
    EXPECT_EQ(FILE_ReadRasterPicture(Temp("missing.png").c_str()), nullptr);
    std::remove(good.c_str());
    std::remove(damaged.c_str());
}

} // namespace

namespace {

class BmpImportTest : public FilterTest {};

TEST_F(BmpImportTest, ACancelOrAPendingCommandPlacesNothingAndALargeImageIsFitted) {
    PictClass source;
    ASSERT_TRUE(source.SetPixels(4000, 1000, std::vector<unsigned char>(4000 * 1000 * 4, 90)));
    const std::string path = root + "wide.png";
    ASSERT_EQ(source.SaveToFile(path), 1);
    kvoBMPFilterC filter(dialog.get(), page.get());
    filter._useSelection = 1;
    const long before = CountLive();

    SYS_FileDialogResponder().openFile = [](FileNameSpec*, short) { return short(0); };
    EXPECT_EQ(filter.Import(nullptr), 0) << "a cancelled open dialog";
    FileNameSpec file(path.c_str());
    NewOption = 1;
    EXPECT_EQ(filter.Import(&file), 0) << "a pending command";
    NewOption = 0;
    EXPECT_EQ(CountLive(), before);

    short askedType = -1;
    // This answer plays a user who picks the file: it notes the type asked for, fills in the path
    // and returns 1 for accepted.
    SYS_FileDialogResponder().openFile = [&](FileNameSpec* f, short type) {
        askedType = type;
        *f = FileNameSpec(path.c_str());
        return short(1);
    };
    filter.ChooseFormat("PNG");
    EXPECT_EQ(filter.Import(nullptr), 1);
    EXPECT_EQ(askedType, 69) << "the open dialog lists the chosen format";
    ASSERT_EQ(CountLive(), before + 1);
    PictClass* placed = nullptr;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (auto* p = dynamic_cast<PictClass*>(el->Data())) placed = p;
    ASSERT_NE(placed, nullptr);
    // 4000 pixels shrink to 2048, a factor of 0.512, which takes the height of 1000 to 512 and
    // keeps the proportions.
    EXPECT_EQ(placed->Width(), 2048);
    EXPECT_EQ(placed->Height(), 512);
    EXPECT_TRUE(boxes.empty());
}

} // namespace

namespace {

// A picture's BMP goes through our decoder: a plain 32-bit file with reserved zero bytes is
// opaque.
TEST(PictureBmp, PicturesReadBmpThroughOurDecoder) {
    std::string b = "BM";
    // Writes the low n bytes of v, lowest first: 62 in four bytes becomes 3E 00 00 00.
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b.push_back(char(v >> (8 * i)));
    };
    // File size 62, reserved, pixel offset 54, info header size 40, width 2, height 1, one plane.
    // The next line goes on with 32 bits a pixel, no compression, 8 bytes of image data and four
    // fields left at 0.
    put(54 + 8, 4), put(0, 4), put(54, 4), put(40, 4), put(2, 4), put(1, 4), put(1, 2);
    put(32, 2), put(0, 4), put(8, 4), put(0, 4), put(0, 4), put(0, 4), put(0, 4);
    // BMP stores blue, green, red and a reserved byte, so 10 20 30 00 must come back as 30 20 10
    // with alpha 255.
    b += std::string("\x10\x20\x30\x00\x40\x50\x60\x00", 8);
    const std::string path = Temp("plain32.bmp");
    WriteBytes(path, b);
    PictClass picture(path.c_str(), false);
    ASSERT_FALSE(picture.Invalid());
    ASSERT_EQ(picture.Width(), 2);
    const std::vector<unsigned char> expected = {0x30, 0x20, 0x10, 255, 0x60, 0x50, 0x40, 255};
    EXPECT_EQ(picture.Pixels(), expected);
    std::remove(path.c_str());
}

} // namespace
