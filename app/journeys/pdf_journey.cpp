// Exporting a PDF as a person does it: File > Export, the "*.PDF" row of the format list shows
// the PDF page's check boxes and Options button, which opens the PDF options dialog (Escape
// leaves it), Return confirms, the save dialog takes a name, and a PDF document lands in that
// file. The drawing looks as it did before: its title without a changed mark, the layer
// pop-up naming its work layer, its lines.
#include "app/journeys/journey.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class PdfJourney : public Journey {
protected:
    // File: New, Open, Close, Save, Save As, Revert, Import, Export...
    static constexpr int kExportRow = 7;
    // The list's selection, which opens on its first row; "*.PDF" is the eighth.
    static constexpr uint32_t kSelection = 0x3875D7;
    static constexpr int kPdfRow = 7;
    // The page's check boxes from the first row's corner, which is about (12, 14) in the dialog.
    static constexpr int kChecksLeft = 148, kChecksTop = 11, kChecksRight = 273, kChecksBottom = 56;
    // The Options button below them.
    static constexpr int kOptionsLeft = 148, kOptionsTop = 71, kOptionsRight = 248,
                         kOptionsBottom = 91;

    // File > Export with the "*.PDF" row, saved as name in the scratch folder; the path written.
    std::string ExportPdf(const std::string& name) {
        Choose(kFile, kExportRow);
        Shot dialog;
        if (!Await(
                "the export dialog",
                [&](const Shot& s) {
                    const Rect box = ModalBox(s);
                    return !box.Empty() && s.Count(box, Dark) > 100;
                },
                &dialog))
            return {};
        const Rect box = ModalBox(dialog);
        const Rect first = dialog.Bounds(Rect{box.x, box.y - 20, box.w, box.h},
                                         [](uint32_t c) { return (c & 0xFFFFFF) == kSelection; });
        if (first.Empty()) return {};
        const int y = first.y + kPdfRow * first.h + first.h / 2;
        ClickAt(first.CentreX(), y);
        if (!Await("the PDF row chosen",
                   [&](const Shot& s) { return (s.At(first.x + 2, y) & 0xFFFFFF) == kSelection; }))
            return {};
        Key("Return");
        if (!Await("the save dialog", [&](const Shot& s) {
                const Rect b = ModalBox(s);
                return !b.Empty() && (b.x != box.x || b.w != box.w || b.h != box.h);
            }))
            return {};
        Type(name);
        Key("Return");
        const std::string path = Scratch().File(name + ".pdf");
        if (!Await("the exported document", [&](const Shot& s) {
                return ModalBox(s).Empty() && std::filesystem::exists(path) &&
                       std::filesystem::file_size(path) > 0;
            }))
            return {};
        return path;
    }
};

TEST_F(PdfJourney, ADrawingExportedAsPdfLandsInTheNamedFile) {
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
    const Rect checks{first.x + kChecksLeft, first.y + kChecksTop, kChecksRight - kChecksLeft,
                      kChecksBottom - kChecksTop};
    const Rect options{first.x + kOptionsLeft, first.y + kOptionsTop, kOptionsRight - kOptionsLeft,
                       kOptionsBottom - kOptionsTop};
    const int before = dialog.Count(checks, Dark);
    const int beforeOptions = dialog.Count(options, Dark);
    ClickAt(first.CentreX(), first.y + kPdfRow * first.h + first.h / 2);
    ASSERT_TRUE(Await("the PDF page's two check boxes and its Options button", [&](const Shot& s) {
        return s.Count(checks, Dark) > before + 100 && s.Count(options, Dark) > beforeOptions + 30;
    }));
    // Options opens the PDF options dialog over the export dialog; Cancel goes back to it.
    ClickAt(options.CentreX(), options.CentreY());
    Rect optionsBox;
    ASSERT_TRUE(Await("the PDF options dialog", [&](const Shot& s) {
        optionsBox = ModalBox(s);
        return !optionsBox.Empty() && optionsBox.w > box.w && optionsBox.h > box.h &&
               s.Count(optionsBox, Dark) > 500;
    }));
    Key("Escape");
    ASSERT_TRUE(Await("the export dialog again", [&](const Shot& s) {
        const Rect b = ModalBox(s);
        return !b.Empty() && b.x == box.x && b.w == box.w && b.h == box.h;
    }));
    Key("Return");
    ASSERT_TRUE(Await("the save dialog instead", [&](const Shot& s) {
        const Rect b = ModalBox(s);
        return !b.Empty() && (b.x != box.x || b.w != box.w || b.h != box.h);
    }));
    Type("exported");
    Key("Return");
    std::string path;
    ASSERT_TRUE(Await("the exported document", [&](const Shot& s) {
        if (!ModalBox(s).Empty()) return false;
        for (const auto& e : std::filesystem::directory_iterator(Scratch().Path()))
            if (e.path().stem() == "exported" && e.file_size() > 0) path = e.path().string();
        return !path.empty();
    }));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(bytes.substr(0, 9), "%PDF-1.4\n");
    EXPECT_EQ(bytes.substr(bytes.size() - 5), "%%EOF");
    EXPECT_EQ(bytes.find("/Type/Font"), std::string::npos) << "a drawing without text, no font";
}

// A drawing whose "Construction" layer is shown beside its work layer "Layer1", opened unchanged:
// after the export its title has no changed mark, the layer pop-up still names "Layer1", and the
// window, title and strips look as they did.
TEST_F(PdfJourney, AnExportLeavesTheDrawingAsItWas) {
    Launch({std::string(QM_JOURNEY_DATA) + "/export.vq3"});
    const Shot before = AtRest();
    const Rect title = DrawingTitle(before), area = DrawingArea(before),
               strips = LowerStrips(before);
    ASSERT_FALSE(title.Empty());
    ASSERT_GT(before.Count(area, Dark), 200) << "the two lines";
    Keep("before the export", before);
    ASSERT_FALSE(ExportPdf("state").empty());
    const Shot after = AtRest();
    EXPECT_TRUE(after.SameAs(before, title))
        << "the title, without a changed mark: changes in " << after.Changed(before, title).Text();
    EXPECT_TRUE(after.SameAs(before, strips))
        << "the layer pop-up and the strips: changes in " << after.Changed(before, strips).Text();
    EXPECT_TRUE(after.SameAs(before, area))
        << "the drawing: changes in " << after.Changed(before, area).Text();
    Keep("after the export", after);
}

} // namespace
