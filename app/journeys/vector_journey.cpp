// Exporting an EPS file as a person does it: File > Export, the "*.EPS" row of the format list,
// Return confirms, the save dialog takes a name, and an EPS file that ghostscript renders lands
// in that file with the drawn line in it.
#include "app/journeys/journey.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class VectorJourney : public Journey {
protected:
    // File: New, Open, Close, Save, Save As, Revert, Import, Export...
    static constexpr int kExportRow = 7;
    // The list's selection, which opens on its first row; "*.EPS" follows the five formats
    // before it that export.
    static constexpr uint32_t kSelection = 0x3875D7;
    static constexpr int kEpsRow = 5;
};

TEST_F(VectorJourney, ADrawingExportedAsEpsRendersInGhostscript) {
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
    const Rect box = ModalBox(dialog);
    const Rect first = dialog.Bounds(Rect{box.x, box.y - 20, box.w, box.h},
                                     [](uint32_t c) { return (c & 0xFFFFFF) == kSelection; });
    ASSERT_FALSE(first.Empty()) << "the list's selected row";
    const int y = first.y + kEpsRow * first.h + first.h / 2;
    ClickAt(first.CentreX(), y);
    ASSERT_TRUE(Await("the EPS row chosen", [&](const Shot& s) {
        return (s.At(first.x + 2, y) & 0xFFFFFF) == kSelection;
    }));
    Key("Return");
    ASSERT_TRUE(Await("the save dialog instead", [&](const Shot& s) {
        const Rect b = ModalBox(s);
        return !b.Empty() && (b.x != box.x || b.w != box.w || b.h != box.h);
    }));
    Type("exported");
    Key("Return");
    // The writer's file stands before the dialog's line ends (CR LF unless chosen otherwise)
    // replace its own: the export is done when the file ends in them.
    std::string path, written;
    ASSERT_TRUE(Await("the exported file in the dialog's line ends", [&](const Shot& s) {
        if (!ModalBox(s).Empty()) return false;
        for (const auto& e : std::filesystem::directory_iterator(Scratch().Path()))
            if (e.path().stem() == "exported" && e.file_size() > 0) path = e.path().string();
        if (path.empty()) return false;
        std::ifstream in(path, std::ios::binary);
        written.assign(std::istreambuf_iterator<char>(in), {});
        return written.size() >= 7 && written.substr(written.size() - 7) == "%%EOF\r\n";
    })) << written.substr(written.size() < 16 ? 0 : written.size() - 16);
    std::string text;
    for (char c : written)
        if (c != '\r') text += c;
    EXPECT_EQ(text.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u) << path;
    EXPECT_NE(text.find(" lineto\n0.25 setlinewidth\n0 setgray\nstroke\n"), std::string::npos)
        << "the drawn line";
    EXPECT_EQ(text.substr(text.size() - 15), "showpage\n%%EOF\n");
    if (std::system("gs --version >/dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=nullpage '" +
                               path + "' >/dev/null 2>&1")
                                  .c_str()),
                  0);
    }
}

} // namespace
