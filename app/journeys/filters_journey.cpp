// Exporting as a person does it: File > Export shows the format list with the native format
// chosen, Return confirms it, the save dialog takes a name, and the drawing lands in that file.
#include "app/journeys/journey.h"
#include "foundation/kernel/testing/xchange_oracle.h"
#include "model/exchange/tests/meshtext_fixtures.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

class FiltersJourney : public Journey {
protected:
    // File: New, Open, Close, Save, Save As, Revert, Import, Export...
    static constexpr int kImportRow = 6, kExportRow = 7;
    // View menu rows.
    static constexpr int kIsometricRow = 7, kRenderRow = 28;
    // The open dialog's list: its place in the dialog and its row pitch.
    static constexpr int kListLeft = 16, kListTop = 32, kRowPitch = 16;
    static constexpr uint32_t kChosenRow = 0x3875D7;

    // Opens the File menu's row and waits for its dialog.
    Rect OpenDialog(int row, const std::string& what) {
        Choose(kFile, row);
        Shot dialog;
        if (!Await(
                what,
                [&](const Shot& s) {
                    const Rect box = ModalBox(s);
                    return !box.Empty() && s.CountColour(box, kChosenRow) > 100;
                },
                &dialog))
            return {};
        return ModalBox(dialog);
    }
    // Clicks the format list's row `rows` below the chosen first one.
    void ChooseFormatRow(const Rect& box, int rows) {
        const Shot s = X().Grab();
        const Rect band =
            s.Bounds({box.x, box.y, 170, box.h}, [](uint32_t c) { return c == kChosenRow; });
        ASSERT_FALSE(band.Empty());
        const int y = band.CentreY() + rows * kRowPitch;
        ClickAt(band.CentreX(), y);
        Rest();
        ASSERT_TRUE(Await("the format row chosen",
                          [&](const Shot& t) { return t.At(band.x + 2, y) == kChosenRow; }));
    }
};

// How many colours other than white and black a part of the screen shows.
int Shades(const Shot& s, const Rect& r) {
    std::set<uint32_t> seen;
    for (int y = r.y; y < r.Bottom(); ++y)
        for (int x = r.x; x < r.Right(); ++x) {
            const uint32_t c = s.At(x, y);
            if (c != 0xFFFFFF && !Dark(c)) seen.insert(c);
        }
    return static_cast<int>(seen.size());
}

TEST_F(FiltersJourney, ADrawingExportedInTheNativeFormatLandsInTheNamedFile) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    DrawLine(canvas.x + 80, canvas.y + 80, 300, 150);
    PickTool(kSelectTool);
    AtRest();
    Choose(kFile, kExportRow);
    Shot dialog;
    ASSERT_TRUE(Await(
        "the export dialog",
        [&](const Shot& s) {
            const Rect box = ModalBox(s);
            return !box.Empty() && s.Count(box, Dark) > 100;
        },
        &dialog));
    const Rect exportBox = ModalBox(dialog);
    Key("Return");
    ASSERT_TRUE(Await("the save dialog instead", [&](const Shot& s) {
        const Rect box = ModalBox(s);
        return !box.Empty() &&
               (box.x != exportBox.x || box.w != exportBox.w || box.h != exportBox.h);
    }));
    Type("exported");
    Key("Return");
    std::string path;
    ASSERT_TRUE(Await("the exported drawing", [&](const Shot& s) {
        if (!ModalBox(s).Empty()) return false;
        for (const auto& e : std::filesystem::directory_iterator(Scratch().Path()))
            if (e.path().stem() == "exported" && e.file_size() > 0) path = e.path().string();
        return !path.empty();
    }));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(bytes.substr(0, 8), "Roridizu") << "a native drawing of the current version";
}

// The export list holds only what can be written: its twenty formats show whole, the native
// one first and DXF next, without DWG, and the second row exported is a DXF file at once.
TEST_F(FiltersJourney, TheExportListOffersOnlyWhatCanBeWritten) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    DrawLine(canvas.x + 80, canvas.y + 80, 300, 150);
    PickTool(kSelectTool);
    AtRest();
    const Rect exportBox = OpenDialog(kExportRow, "the export dialog");
    ASSERT_FALSE(exportBox.Empty());
    const Shot listed = Settled();
    const Rect band = listed.Bounds({exportBox.x, exportBox.y, 170, exportBox.h},
                                    [](uint32_t c) { return c == kChosenRow; });
    ASSERT_FALSE(band.Empty()) << "the native format chosen";
    // Rows of text below the chosen one, each a pitch lower, until a row without ink.
    int rows = 1;
    while (listed.Count({band.x + 2, band.y + rows * kRowPitch + 2, band.w - 4, kRowPitch - 4},
                        Dark) > 10)
        ++rows;
    Keep("the export list", listed);
    EXPECT_EQ(rows, 20) << "the formats written";
    ChooseFormatRow(exportBox, 1);
    Key("Return");
    ASSERT_TRUE(Await("the save dialog", [&](const Shot& s) {
        const Rect b = ModalBox(s);
        return !b.Empty() && (b.x != exportBox.x || b.w != exportBox.w);
    }));
    Key("ctrl+a");
    Type("second");
    Key("Return");
    Shot done;
    const std::string written = Scratch().File("second.dxf");
    if (!Await(
            "a DXF file and no question",
            [&](const Shot& s) { return ModalBox(s).Empty() && std::filesystem::exists(written); },
            &done))
        Fail("the second row wrote no DXF file", done);
    std::ifstream in(written, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(bytes.find("SECTION"), std::string::npos) << "a DXF file";
}

// A DXF export under the proposed name, one named by typing over the proposed stem, and one
// named in full with its extension in capitals: each file carries the extension once.
TEST_F(FiltersJourney, AnExportNamedWithOrWithoutItsExtensionCarriesItOnce) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    DrawLine(canvas.x + 80, canvas.y + 80, 300, 150);
    PickTool(kSelectTool);
    AtRest();
    struct Case {
        const char* typed;
        bool whole; // the whole proposal replaced, not only its stem
        const char* written;
    } cases[] = {{"", false, "Untitled 1.dxf"},
                 {"typed", false, "typed.dxf"},
                 {"Full.DXF", true, "Full.DXF"}};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        const Rect exportBox = OpenDialog(kExportRow, "the export dialog");
        ASSERT_FALSE(exportBox.Empty());
        // The DXF row is the second; the next export opens on it.
        if (first) ChooseFormatRow(exportBox, 1);
        first = false;
        Key("Return");
        ASSERT_TRUE(Await("the save dialog", [&](const Shot& s) {
            const Rect b = ModalBox(s);
            return !b.Empty() && (b.x != exportBox.x || b.w != exportBox.w);
        }));
        if (c.whole) Key("ctrl+a");
        if (*c.typed) Type(c.typed);
        Key("Return");
        ASSERT_TRUE(Await("the exported file", [&](const Shot& s) {
            return ModalBox(s).Empty() && std::filesystem::exists(Scratch().File(c.written));
        }));
    }
    for (const auto& e : std::filesystem::directory_iterator(Scratch().Path())) {
        std::string name = e.path().filename().string();
        for (char& ch : name)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(name.find(".dxf.dxf"), std::string::npos) << e.path();
    }
}

// A pyramid read from an STL file through File > Import is one mesh that View > Render shades;
// exported as Shockwave 3D it leaves the intermediate file and says no converter is installed.
TEST_F(FiltersJourney, AnImportedStlShowsShadedAndItsShockwaveExportKeepsTheIntermediate) {
    {
        std::ofstream stl(Scratch().File("0000.stl"));
        const char* facets[][3] = {{"0 0 0", "4 0 0", "2 2 3"}, {"4 0 0", "4 4 0", "2 2 3"},
                                   {"4 4 0", "0 4 0", "2 2 3"}, {"0 4 0", "0 0 0", "2 2 3"},
                                   {"0 0 0", "0 4 0", "4 4 0"}, {"0 0 0", "4 4 0", "4 0 0"}};
        stl << "solid pyramid\n";
        for (auto& f : facets)
            stl << "facet normal 0 0 0\nouter loop\nvertex " << f[0] << "\nvertex " << f[1]
                << "\nvertex " << f[2] << "\nendloop\nendfacet\n";
        stl << "endsolid pyramid\n";
    }
    Launch();
    const Shot start = AtRest();
    const Rect area = DrawingArea(start);

    // File > Import: the STL row (the eleventh of the import list), OK, the file.
    const Rect box = ImportFirstFile(10);
    if (box.Empty()) return;
    ASSERT_TRUE(Await("the import done", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    AtRest();
    Choose(kView, kIsometricRow);
    AtRest();
    Choose(kView, kRenderRow);
    const Rect right{area.x + area.w / 3, area.y, area.w - area.w / 3, area.h};
    ASSERT_TRUE(Await("the pyramid shaded", [&](const Shot& s) {
        return Shades(s, right) >= 2 &&
               s.Count(right, [](uint32_t c) { return c != 0xFFFFFF && !Dark(c); }) > 2000;
    }));
    const Shot shaded = Settled();
    const Rect solid = shaded.Bounds(right, [](uint32_t c) { return c != 0xFFFFFF && !Dark(c); });
    Keep("the shaded pyramid", shaded);
    EXPECT_TRUE(LooksLikeGolden(shaded.Crop({solid.x - 4, solid.y - 4, solid.w + 8, solid.h + 8}),
                                "stl_pyramid_shaded.png"));

    // File > Export: the Shockwave 3D row (the eighteenth, after the listed formats), OK, a name.
    const Rect exportBox = OpenDialog(kExportRow, "the export dialog");
    ASSERT_FALSE(exportBox.Empty());
    ChooseFormatRow(exportBox, 17);
    Key("Return");
    ASSERT_TRUE(Await("the save dialog", [&](const Shot& s) {
        const Rect b = ModalBox(s);
        return !b.Empty() && (b.x != exportBox.x || b.w != exportBox.w);
    }));
    Type("model");
    Key("Return");
    const std::string intermediate = Scratch().File("model.w3dtmp");
    ASSERT_TRUE(Await("the message naming the kept intermediate", [&](const Shot& s) {
        return !ModalBox(s).Empty() && std::filesystem::exists(intermediate);
    }));
    std::ifstream in(intermediate, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(bytes.find("MESH"), std::string::npos);
    Key("Return");
    EXPECT_TRUE(Await("the message closed", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    EXPECT_FALSE(std::filesystem::exists(Scratch().File("model.w3d")));
}

// A red box written by Open CASCADE's IGES writer, read through File > Import's IGES row,
// shows red when View > Render shades it.
TEST_F(FiltersJourney, AnImportedIgesBoxShowsShadedInItsColour) {
    ASSERT_TRUE(oracle_write_iges_fixture(Scratch().File("0000.igs")));
    Launch();
    const Shot start = AtRest();
    const Rect area = DrawingArea(start);
    // The IGES row is the fourth of the import list (after the native, DWG and DXF rows).
    const Rect box = ImportFirstFile(3);
    if (box.Empty()) return;
    // The import reports its counts; OK closes the report.
    ASSERT_TRUE(Await("the import results", [&](const Shot& s) {
        const Rect results = ModalBox(s);
        return !results.Empty() && (results.x != box.x || results.w != box.w);
    }));
    Key("Return");
    ASSERT_TRUE(Await("the import done", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    AtRest();
    Choose(kView, kIsometricRow);
    AtRest();
    Choose(kView, kRenderRow);
    auto reddish = [](uint32_t c) {
        const int r = int((c >> 16) & 255), g = int((c >> 8) & 255), b = int(c & 255);
        return r > 60 && r > 2 * g && r > 2 * b;
    };
    ASSERT_TRUE(
        Await("the box shaded red", [&](const Shot& s) { return s.Count(area, reddish) > 1500; }));
    Keep("the shaded IGES box", Settled());
}

// A 3D Studio file of an orange square beside a blue one, read through File > Import's 3D Studio
// row, shows both colours when View > Render shades it.
TEST_F(FiltersJourney, AnImported3DStudioFileShowsShadedInItsMaterials) {
    using namespace meshtext;
    const Object3ds squares{
        "sq",
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}},
        {{0, 1, 2}, {0, 2, 3}, {4, 5, 6}, {4, 6, 7}},
        {{"A", {0, 1}}, {"B", {2, 3}}}};
    std::ofstream(Scratch().File("0000.3ds"), std::ios::binary)
        << File3ds({{"A", 1, 0.5f, 0}, {"B", 0, 0, 1}}, {squares}, 1.0f);
    Launch();
    const Shot start = AtRest();
    const Rect area = DrawingArea(start);
    // The 3D Studio row is the thirteenth of the import list (after the native, DWG, DXF, IGES,
    // STEP, SAT, FAC, COB, raster image, 3DM, STL and Illustrator rows).
    const Rect box = ImportFirstFile(12);
    if (box.Empty()) return;
    ASSERT_TRUE(Await("the import done", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    AtRest();
    Choose(kView, kIsometricRow);
    AtRest();
    Choose(kView, kRenderRow);
    auto orange = [](uint32_t c) {
        const int r = int((c >> 16) & 255), g = int((c >> 8) & 255), b = int(c & 255);
        return r > 60 && g > r / 4 && g < r && b < g / 2;
    };
    auto blue = [](uint32_t c) {
        const int r = int((c >> 16) & 255), g = int((c >> 8) & 255), b = int(c & 255);
        return b > 60 && b > 2 * r && b > 2 * g;
    };
    ASSERT_TRUE(Await("the squares shaded orange and blue", [&](const Shot& s) {
        return s.Count(area, orange) > 300 && s.Count(area, blue) > 300;
    }));
    Keep("the shaded 3D Studio squares", Settled());
}

// File > Insert Part's key opens the open dialog; the part script a person picks in its list by
// typing its name's beginning shows shaded in the box beside the list, and Escape leaves.
TEST_F(FiltersJourney, TheInsertPartDialogPreviewsThePickedPartScriptShaded) {
    std::ofstream(Scratch().File("block.c3d")) << "box,1,2,3,4\n";
    Launch();
    AtRest();
    Type("J");
    Shot opened;
    ASSERT_TRUE(Await(
        "the open dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }, &opened));
    const Rect box = ModalBox(opened);
    // The preview box stands right of the list, in the dialog's upper right.
    const Rect preview{box.x + box.w * 2 / 3, box.y, box.w / 3, box.h / 2};
    auto shaded = [](uint32_t c) {
        const int r = int((c >> 16) & 255), g = int((c >> 8) & 255), b = int(c & 255);
        const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
        return hi - lo < 16 && hi > 40 && hi < 180;
    };
    const int before = opened.Count(preview, shaded);
    Type("bl");
    ASSERT_TRUE(Await("the block shaded in the preview box",
                      [&](const Shot& s) { return s.Count(preview, shaded) > before + 2000; }));
    Keep("the part script's preview", Settled());
    Key("Escape");
    EXPECT_TRUE(
        Await("the open dialog closed", [&](const Shot& s) { return ModalBox(s).Empty(); }));
}

} // namespace
