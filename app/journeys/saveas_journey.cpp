// Save As of a drawing that lives in a folder of its own, as a person meets it: the program
// started in another folder with the drawing named on its command line, File > Save As opens
// beside the drawing, not in the folder the program was started in.
#include "app/journeys/journey.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class SaveAsJourney : public Journey {
protected:
    // The rows of the dialog's list that hold a name: runs of pixel rows with ink inside its
    // border, a gap of a few rows inside one name's glyphs ("../") not counted.
    static int ListedNames(const Shot& s, const Rect& list) {
        const Rect inside = list.Inset(3);
        int names = 0, blank = 4;
        for (int y = inside.y; y < inside.Bottom(); ++y) {
            if (s.Count({inside.x, y, inside.w, 1}, Dark) == 0) {
                ++blank;
                continue;
            }
            if (blank >= 4) ++names;
            blank = 0;
        }
        return names;
    }
};

TEST_F(SaveAsJourney, ItOpensInTheDrawingsOwnFolder) {
    namespace fs = std::filesystem;
    // The folder the program starts in holds six notes and the drawing's folder; the drawing's
    // folder holds the drawing alone, so the two lists differ by their length.
    for (int i = 0; i < 6; ++i)
        std::ofstream(Scratch().File("note" + std::to_string(i) + ".txt")) << "x";
    fs::create_directory(Scratch().File("plans"));
    const std::string drawing = Scratch().File("plans/plate.vq3");
    fs::copy_file(std::string(QM_JOURNEY_DATA) + "/commands.vq3", drawing);
    Launch({drawing});
    AtRest();
    ASSERT_TRUE(OpenSaveAs());
    const Shot opened = Settled();
    const Rect box = ModalBox(opened);
    // The list: below the folder's name, above the name field.
    const Rect list{box.x + 20, box.y + 36, box.w - 40, 230};
    Keep("the save dialog", opened);
    // "../" and "plate.vq3"; the starting folder would list "../", "plans/" and the six notes.
    EXPECT_EQ(ListedNames(opened, list), 2) << "the list is not the drawing's folder";
    Key("Escape");
    EXPECT_TRUE(Await("the dialog closed", [&](const Shot& s) { return ModalBox(s).Empty(); }));
}

} // namespace
