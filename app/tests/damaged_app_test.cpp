// Damaged drawings in the running application: a drawing cut short opens, by every road a
// person takes, as an untitled copy that shows what it holds, told in one alert, and no Save
// writes over the damaged file; a file that is no drawing is called so.
#include "app/tests/running_app.h"

#include "modeling/cad_entities/core/layers.h"
#include "modeling/dimensions/dimendefaults.h"
#include "modeling/dimensions/ndimlinear.h"
#include "modeling/macfiles/sys_filedialogs.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string Bytes(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DamagedDrawing : public RunningApp {
protected:
    // Three lines across the window saved by the application, and the first half of the file as
    // docs/half.vq3.
    void MakeHalf() {
        Step([this] {
            short r[4];
            curDrawView->WinRect(r);
            for (int i = 1; i <= 3; ++i) {
                const short y = static_cast<short>(r[1] + (r[3] - r[1]) * i / 4);
                Line(Model(static_cast<short>(r[0] + 50), y),
                     Model(static_cast<short>(r[2] - 50), y));
            }
            ASSERT_EQ(NATIVE_SaveDrawing((root + "docs/whole.vq3").c_str(), 2, 0), 1);
            WINDOW_SetFileChanged(0);
        });
        ASSERT_EQ(Run(), 0);
        const std::string whole = Bytes(root + "docs/whole.vq3");
        ASSERT_GT(whole.size(), 200u);
        std::ofstream(root + "docs/half.vq3", std::ios::binary)
            << whole.substr(0, whole.size() / 2);
        half = Bytes(root + "docs/half.vq3");
        boxes.clear();
        script.steps.clear();
    }
    // The share of dark pixels in a window row between the lines' ends, as the screen shows it.
    double InkedShare(int row) {
        int w = 0, h = 0;
        const std::vector<uint32_t> shot = WindowShot(&w, &h);
        short r[4];
        curDrawView->WinRect(r);
        if (shot.empty() || row < 0 || row >= h) return -1;
        long inked = 0, all = 0;
        for (int x = r[0] + 60; x < r[2] - 60 && x < w; ++x, ++all) {
            const uint32_t p = shot[size_t(row) * size_t(w) + size_t(x)];
            if (((p >> 16) & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 && (p & 0xFF) < 128) ++inked;
        }
        return all ? double(inked) / double(all) : -1;
    }
    // What a person finds once the damaged drawing is open, then Ctrl+S.
    void ExpectTheRecoveredCopy(std::string const& title) {
        Step([this, title] {
            ASSERT_EQ(boxes.size(), 1u) << "one alert";
            EXPECT_NE(boxes[0].text.find("are missing: "), std::string::npos) << boxes[0].text;
            EXPECT_EQ(Title(CurrentId()), title) << "untitled and changed";
            EXPECT_EQ(Entities(), 3) << "what the half holds";
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                EXPECT_TRUE(layerlist->IsVisible(el->Data()->m_flags.layerId));
            short r[4];
            curDrawView->WinRect(r);
            for (int i = 1; i <= 3; ++i) {
                const int y = r[1] + (r[3] - r[1]) * i / 4;
                const double on = std::max({InkedShare(y - 1), InkedShare(y), InkedShare(y + 1)});
                EXPECT_GT(on, 0.75)
                    << "line " << i << " is on the screen (palettes may hide a little)";
                EXPECT_LT(InkedShare(y + 15), 0.1) << "and nothing beside it";
            }
            SYS_FileDialogResponder().saveFile = [this](short, FileNameSpec*) {
                ++askedForAName;
                return short(0);
            };
        });
        CommandKey('s');
        Step([this] {
            EXPECT_EQ(askedForAName, 1) << "Save asks for a name";
            EXPECT_EQ(Bytes(root + "docs/half.vq3"), half) << "the damaged file is as it was";
            SYS_FileDialogResponder().saveChanges = [](FileNameSpec const&) {
                return static_cast<unsigned char>(2); // Don't save
            };
        });
    }

    std::string half;
    int askedForAName = 0;
};

TEST_F(DamagedDrawing, NamedAtStartItOpensAsAnUntitledCopyAndIsNeverSavedOver) {
    MakeHalf();
    ExpectTheRecoveredCopy("Untitled 1*--Top");
    EXPECT_EQ(Run({root + "docs/half.vq3"}), 0);
    EXPECT_EQ(Bytes(root + "docs/half.vq3"), half);
}

TEST_F(DamagedDrawing, OpenedFromTheFileMenuItOpensAsAnUntitledCopyAndIsNeverSavedOver) {
    MakeHalf();
    Step([this] {
        SYS_FileDialogResponder().openFile = [this](FileNameSpec* f, short) {
            *f = FileNameSpec((root + "docs").c_str(), "half.vq3");
            return short(1);
        };
    });
    CommandKey('o');
    ExpectTheRecoveredCopy("Untitled 1*--Top");
    EXPECT_EQ(Run(), 0);
}

TEST_F(DamagedDrawing, AFileThatIsNoDrawingIsCalledSo) {
    {
        std::ofstream out(root + "docs/notes.vq3");
        out << "shopping list";
    }
    onStarted = [this] {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "\"notes.vq3\" is not a Quillmark drawing.");
        EXPECT_EQ(DrawingTitles(), std::vector<std::string>{"Untitled 1--Top"});
    };
    EXPECT_EQ(Run({root + "docs/notes.vq3"}), 0);
}

// A dimension whose record is damaged inside its size: the drawing opens with everything else,
// as an untitled recovered copy, and the alert names the dimension in words.
TEST_F(DamagedDrawing, ADamagedDimensionRecordCostsThatDimensionAlone) {
    // A height no other value of the file has, to find the record's settings by.
    constexpr double kHeight = 0.3141592653589793;
    Step([this] {
        Line(Model(100, 100), Model(300, 100));
        auto* d = new HVPDim(&gDimenData, kDimSubHorizontal);
        d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        const Pt3D pts[3] = {Model(100, 100), Model(300, 100), Model(200, 60)};
        d->AssignPts(pts, 3);
        d->dimData.textHeight = kHeight;
        thelist->Insert(d);
        d->Regen();
        Line(Model(100, 200), Model(300, 200));
        ASSERT_EQ(NATIVE_SaveDrawing((root + "docs/dims.vq3").c_str(), 2, 0), 1);
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
    std::string bytes = Bytes(root + "docs/dims.vq3");
    uint64_t bits = 0;
    std::memcpy(&bits, &kHeight, sizeof bits);
    std::string height;
    for (int i = 7; i >= 0; --i)
        height.push_back(char((bits >> (8 * i)) & 0xFF));
    const size_t at = bytes.find(height);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes.find(height, at + 1), std::string::npos);
    // The text count behind the height: 99 texts, where a dimension has room for 55.
    bytes[at + 8] = 0;
    bytes[at + 9] = 99;
    std::ofstream(root + "docs/damaged.vq3", std::ios::binary) << bytes;
    boxes.clear();
    script.steps.clear();
    Step([this] {
        ASSERT_EQ(boxes.size(), 1u) << "one alert";
        EXPECT_NE(boxes[0].text.find(", a dimension, was left out: its text count is outside 0 "
                                     "to 55."),
                  std::string::npos)
            << boxes[0].text;
        EXPECT_EQ(Entities(), 2) << "both lines";
        EXPECT_TRUE(NATIVE_LastReadRecovered()) << "no Save writes over the damaged file";
        EXPECT_EQ(Title(CurrentId()), "Untitled 1*--Top");
        SYS_FileDialogResponder().saveChanges = [](FileNameSpec const&) {
            return static_cast<unsigned char>(2); // Don't save
        };
    });
    EXPECT_EQ(Run({root + "docs/damaged.vq3"}), 0);
}

} // namespace
