// Exporting as a person does it: File > Export shows the format list with the native format
// chosen, Return confirms it, the save dialog takes a name, and the drawing lands in that file.
#include "app/journeys/journey.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class FiltersJourney : public Journey {
protected:
    // File: New, Open, Close, Save, Save As, Revert, Import, Export...
    static constexpr int kExportRow = 7;
};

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

} // namespace
