// Damaged drawings in the running application: a drawing cut short opens, by every road a
// person takes, as an untitled copy that shows what it holds, told in one alert, and no Save
// writes over the damaged file; a hatch shows while its boundary survives and is told lost when
// it does not; a file that is no drawing is called so and leaves the open drawing as it was.
#include "app/tests/running_app.h"

#include "display/windows/statuswin.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/mbar.h"
#include "model/annotations/group.h"
#include "model/dimensions/dimendefaults.h"
#include "model/dimensions/ndimlinear.h"
#include "model/entities/layers.h"
#include "model/solids/solid.h"
#include "platform/system/sys_filedialogs.h"

#include <algorithm>
#include <cmath>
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

    // One of the tree's damaged drawings, copied into the documents folder for a fresh run: its
    // path there.
    std::string DamagedFixture(const char* file) {
        const std::string path = root + "docs/" + file;
        std::ofstream(path, std::ios::binary) << Bytes(
            std::string(QM_APP_TEST_DIR) + "/../../model/exchange/tests/data/damaged/" + file);
        boxes.clear();
        script.steps.clear();
        return path;
    }

    // The status bar's layer pop-up as the screen shows it, and its dark pixels.
    static std::vector<uint32_t> LayerPopup() {
        int w = 0, h = 0;
        const std::vector<uint32_t> status = PresentedShot(StatusWindowId, &w, &h);
        const kvoRect r = WINDOW_StatusWidgets().layer;
        std::vector<uint32_t> out;
        for (int y = r.top; y < r.bottom && y < h; ++y)
            for (int x = r.left; x < r.right && x < w; ++x)
                out.push_back(status[size_t(y) * size_t(w) + size_t(x)]);
        return out;
    }
    static long Dark(std::vector<uint32_t> const& pixels) {
        return std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) {
            return ((p >> 16) & 0xFF) < 96 && ((p >> 8) & 0xFF) < 96 && (p & 0xFF) < 96;
        });
    }
    // The dark pixels along a window row between two columns, as the screen shows it.
    long DarkAlong(int row, int from, int to) {
        int w = 0, h = 0;
        const std::vector<uint32_t> shot = WindowShot(&w, &h);
        long dark = 0;
        for (int x = std::max(from, 0); !shot.empty() && row >= 0 && row < h && x < to && x < w;
             ++x) {
            const uint32_t p = shot[size_t(row) * size_t(w) + size_t(x)];
            if (((p >> 16) & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 && (p & 0xFF) < 128) ++dark;
        }
        return dark;
    }

    // A dimension along the line from (100, y) to (300, y), whose text height (a value no other
    // field of the file has) finds its record's settings in the saved file.
    static constexpr double kHeight = 0.3141592653589793;
    HVPDim* Dimension(short y) {
        auto* d = new HVPDim(&gDimenData, kDimSubHorizontal);
        d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        const Pt3D pts[3] = {Model(100, y), Model(300, y), Model(200, short(y - 40))};
        d->AssignPts(pts, 3);
        d->dimData.textHeight = kHeight;
        thelist->Insert(d);
        d->Regen();
        return d;
    }
    // The saved file of such a dimension with the text count behind the height set to 99,
    // where a dimension has room for 55.
    static std::string WithDamagedTextCount(std::string bytes) {
        uint64_t bits = 0;
        std::memcpy(&bits, &kHeight, sizeof bits);
        std::string height;
        for (int i = 7; i >= 0; --i)
            height.push_back(char((bits >> (8 * i)) & 0xFF));
        const size_t at = bytes.find(height);
        EXPECT_NE(at, std::string::npos);
        EXPECT_EQ(bytes.find(height, at + 1), std::string::npos);
        if (at == std::string::npos) return bytes;
        bytes[at + 8] = 0;
        bytes[at + 9] = 99;
        return bytes;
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

TEST_F(DamagedDrawing, ARecoveredHatchIsDrawnOrToldLost) {
    // A hatched square saved by the application; the file cut short after the links, which keep
    // the hatch's boundary, and before them, which loses it.
    short r[4] = {};
    Step([&] {
        curDrawView->WinRect(r);
        const short x0 = short(r[0] + (r[2] - r[0]) / 4), x1 = short(r[0] + (r[2] - r[0]) * 3 / 4);
        const short y0 = short(r[1] + (r[3] - r[1]) / 4), y1 = short(r[1] + (r[3] - r[1]) * 3 / 4);
        const Pt3D c[4] = {Model(x0, y0), Model(x1, y0), Model(x1, y1), Model(x0, y1)};
        gSelect->DeSelect(1);
        for (int i = 0; i < 4; ++i)
            gSelect->SelectOne(Line(c[i], c[(i + 1) % 4]), 0, 1, 0);
        EXPECT_EQ(menuBar->Action(134 * 256 + 13), 1) << "Pen > Hatch";
        ASSERT_EQ(NATIVE_SaveDrawing((root + "docs/whole.vq3").c_str(), 2, 0), 1);
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
    const std::string whole = Bytes(root + "docs/whole.vq3");
    struct Case {
        const char* name;
        double kept; // the share of the file kept
        bool boundary;
    } cases[] = {{"after the links", 0.5, true}, {"before the links", 0.3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string cut = root + "docs/cut.vq3";
        std::ofstream(cut, std::ios::binary) << whole.substr(0, size_t(whole.size() * c.kept));
        boxes.clear();
        script.steps.clear();
        Step([&] {
            ASSERT_EQ(boxes.size(), 1u) << "the alert of the recovered copy";
            const std::string& told = boxes[0].text;
            ASSERT_EQ(told.find("links") == std::string::npos, c.boundary) << told;
            long hatches = 0;
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                hatches += el->Data()->m_flags.type == ENT_HATCH && !el->Data()->m_flags.deleted;
            EXPECT_EQ(Entities(), c.boundary ? 5 : 4);
            EXPECT_EQ(hatches, c.boundary ? 1 : 0);
            EXPECT_EQ(told.find("1 hatch lost its boundary and was left out.") != std::string::npos,
                      !c.boundary)
                << told;
            // The square fills the window, zoomed to the drawing: its inside row crosses the
            // hatch's lines, or none.
            const int row = r[1] + (r[3] - r[1]) / 2;
            const long inked =
                DarkAlong(row, r[0] + (r[2] - r[0]) / 4, r[0] + (r[2] - r[0]) * 3 / 4);
            if (c.boundary)
                EXPECT_GT(inked, 6) << "the hatch's lines are on the screen";
            else
                EXPECT_EQ(inked, 0);
            SYS_FileDialogResponder().saveChanges = [](FileNameSpec const&) {
                return static_cast<unsigned char>(2); // Don't save
            };
        });
        EXPECT_EQ(Run({cut}), 0);
    }
}

TEST_F(DamagedDrawing, AFileThatIsNoDrawingLeavesTheOpenDrawingAsItWas) {
    // File > Open of a file that is no drawing, over a drawing with a line: the window opened
    // for it goes, and the drawing's title and layer pop-up show what they showed.
    {
        std::ofstream out(root + "docs/notes.vq3");
        out << "shopping list";
    }
    std::string title;
    std::vector<uint32_t> popup;
    Step([&] {
        Line(Pt3D(0, 0, 0), Pt3D(4, 1, 0));
        WINDOW_SetFileChanged(0);
        WINDOW_DrawPopups();
        SYS_FileDialogResponder().openFile = [this](FileNameSpec* f, short) {
            *f = FileNameSpec((root + "docs").c_str(), "notes.vq3");
            return short(1);
        };
    });
    Step([&] {
        title = Title(CurrentId());
        popup = LayerPopup();
        ASSERT_GT(Dark(popup), 40) << "the name \"Layer1\"";
    });
    CommandKey('o');
    Step([&] {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "\"notes.vq3\" is not a Quillmark drawing.");
        EXPECT_EQ(DrawingTitles(), std::vector<std::string>{title});
        EXPECT_TRUE(LayerPopup() == popup) << "the layer pop-up names \"Layer1\" again, not "
                                           << Dark(LayerPopup()) << " dark pixels";
    });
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
    Step([this] {
        Line(Model(100, 100), Model(300, 100));
        Dimension(100);
        Line(Model(100, 200), Model(300, 200));
        ASSERT_EQ(NATIVE_SaveDrawing((root + "docs/dims.vq3").c_str(), 2, 0), 1);
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
    std::ofstream(root + "docs/damaged.vq3", std::ios::binary)
        << WithDamagedTextCount(Bytes(root + "docs/dims.vq3"));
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

// The damaged dimension is a group's member, so it has a link record: the link records of the
// objects after it still fall to the objects they were written for.
TEST_F(DamagedDrawing, ARecordLeftOutByItsOwnCheckKeepsTheLinksAfterItInPlace) {
    Step([this] {
        kvoList first, second;
        first.Add(Line(Model(100, 100), Model(300, 100)));
        first.Add(Dimension(100));
        thelist->Insert(GROUP_CreateFromList(&first));
        second.Add(Line(Model(100, 200), Model(300, 200)));
        second.Add(Line(Model(100, 250), Model(300, 250)));
        second.Add(Line(Model(100, 300), Model(300, 300)));
        thelist->Insert(GROUP_CreateFromList(&second));
        ASSERT_EQ(NATIVE_SaveDrawing((root + "docs/grouped.vq3").c_str(), 2, 0), 1);
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
    std::ofstream(root + "docs/damaged.vq3", std::ios::binary)
        << WithDamagedTextCount(Bytes(root + "docs/grouped.vq3"));
    boxes.clear();
    script.steps.clear();
    Step([this] {
        ASSERT_EQ(boxes.size(), 1u) << "one alert";
        EXPECT_NE(boxes[0].text.find(", a dimension, was left out"), std::string::npos)
            << boxes[0].text;
        std::vector<size_t> members;
        long free = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (!e || e->m_flags.deleted) continue;
            if (e->m_flags.type == ENT_GROUP) members.push_back(GROUP_Members(e).size());
            if (e->m_flags.type != ENT_GROUP && e->m_flags.membership == 0) ++free;
        }
        // The first group keeps its line, the second its three.
        EXPECT_EQ(members, (std::vector<size_t>{1, 3}));
        EXPECT_EQ(free, 0) << "every line is still a member";
        SYS_FileDialogResponder().saveChanges = [](FileNameSpec const&) {
            return static_cast<unsigned char>(2); // Don't save
        };
    });
    EXPECT_EQ(Run({root + "docs/damaged.vq3"}), 0);
}

} // namespace

namespace {
// A record its class declines as damaged was kept raw and showed nothing, with no word: the
// drawing opens as a recovered copy that names the record.
TEST_F(DamagedDrawing, ARecordItsClassCannotReadMakesARecoveredCopyThatNamesIt) {
    struct Case {
        const char* file;
        std::string says;
        // Records kept as they stand, and symbol definitions read: what the file's damage
        // leaves of the rest.
        long kept, symbols;
    };
    const Case cases[] = {
        {"native_picture_kept.vq3",
         "Record 10, a picture, could not be read: it is kept as it stands in the file and "
         "shows nothing.",
         1, 2},
        // One character less in the picture's pixels, which its frame still counts: the symbol
        // after it is read from where the picture's fields end, not from inside itself.
        {"native_symbol_kept.vq3", "Record 10, a picture, could not be read", 1, 2},
        {"native_material_kept.vq3", "Record 35, render settings, could not be read", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = DamagedFixture(c.file);
        Step([&] {
            ASSERT_EQ(boxes.size(), 1u) << "the alert of the recovered copy";
            EXPECT_NE(boxes[0].text.find(c.says), std::string::npos) << boxes[0].text;
            EXPECT_EQ(boxes[0].text.find("more records"), std::string::npos) << boxes[0].text;
            EXPECT_EQ(Title(CurrentId()), "Untitled 1*--Top") << "a copy, never saved over";
            long kept = 0, symbols = 0;
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
                if (!el->Data()) continue;
                kept += el->Data()->m_flags.type == ENT_GENERIC;
                symbols += el->Data()->m_flags.type == ENT_SYMBOL;
            }
            EXPECT_EQ(kept, c.kept);
            EXPECT_EQ(symbols, c.symbols);
            SYS_FileDialogResponder().saveChanges = [](FileNameSpec const&) {
                return static_cast<unsigned char>(2); // Don't save
            };
        });
        EXPECT_EQ(Run({path}), 0);
    }
}
} // namespace

namespace {
// An object whose damage made it a member of an owner the file does not hold, or gave its
// deleted byte a value it never has, went with the drawing's clean-up and no one was told. The
// open is a recovered copy that says so.
TEST_F(DamagedDrawing, AnObjectTheDamageMarkedAsNoLongerThereIsToldAsLeftOut) {
    struct Case {
        const char* file;
        long left; // the objects the drawing keeps
    };
    const Case cases[] = {
        {"native_member_orphan.vq3", 2}, // a solid made a member: the other solid, a circle
        {"native_deleted_byte.vq3", 3},  // a text's deleted byte 255: the other texts, an arc
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = DamagedFixture(c.file);
        Step([&] {
            ASSERT_EQ(boxes.size(), 1u) << "the alert of the recovered copy";
            EXPECT_NE(boxes[0].text.find("1 object was left out."), std::string::npos)
                << boxes[0].text;
            EXPECT_EQ(Title(CurrentId()), "Untitled 1*--Top") << "a copy, never saved over";
            EXPECT_EQ(Entities(), c.left);
            SYS_FileDialogResponder().saveChanges = [](FileNameSpec const&) {
                return static_cast<unsigned char>(2); // Don't save
            };
        });
        EXPECT_EQ(Run({path}), 0);
    }
}
} // namespace

namespace {
// A damaged number made a solid's face not finite; the search for its silhouette then never
// ended and the drawing never opened. It opens now, its solids drawn by their edges.
TEST_F(DamagedDrawing, ASolidWhoseGeometryIsNotFiniteStillLetsTheDrawingOpen) {
    const std::string path = root + "docs/native_solid_nan.vq3";
    std::ofstream(path, std::ios::binary)
        << Bytes(std::string(QM_APP_TEST_DIR) +
                 "/../../model/exchange/tests/data/damaged/native_solid_nan.vq3");
    Step([&] {
        long solids = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            solids += el->Data() && el->Data()->m_flags.type == ENT_SOLID;
        EXPECT_GE(solids, 1);
        // The damage is named, as the other damage of a drawing is.
        ASSERT_EQ(boxes.size(), 1u) << "the alert of the recovered copy";
        EXPECT_NE(boxes[0].text.find("Record 2, a solid, holds points outside the drawing's range"),
                  std::string::npos)
            << boxes[0].text;
        EXPECT_EQ(Title(CurrentId()), "Untitled 1*--Top") << "a copy, never saved over";
        SYS_FileDialogResponder().saveChanges = [](FileNameSpec const&) {
            return static_cast<unsigned char>(2); // Don't save
        };
    });
    EXPECT_EQ(Run({path}), 0);
}
} // namespace

namespace {
// Damage that every field's read takes in its stride: a point that is no number, a hatch whose
// lines lie no distance apart, an object id that no link finds. The hatch showed nothing, or
// lost its island, and no one was told.
TEST_F(DamagedDrawing, DamageTheFieldsReadWithoutFailingIsTold) {
    struct Case {
        const char* file;
        std::string says;
        long shown;   // the objects the drawing shows
        long hatches; // of them hatches
    };
    const Case cases[] = {
        // A boundary line's x read as a NaN: the hatch it bounds drew nothing.
        {"native_line_nan.vq3",
         "Record 3, a line, was left out: its points lie outside the drawing's range", 8, 1},
        // A corner's z of 1.1e217: the boundary was no longer flat.
        {"native_line_far.vq3",
         "Record 1, a line, was left out: its points lie outside the drawing's range", 8, 1},
        // An island arc's centre y read as minus infinity: the hatch drew nothing.
        {"native_arc_infinite.vq3",
         "Record 6, a circle, was left out: its points lie outside the drawing's range", 8, 1},
        // The same arc's radius 0.25 read as about 0.0067: the island drew another arc.
        {"native_arc_radius.vq3",
         "Record 6, a circle, was left out: its radius disagrees with its points", 8, 1},
        // A cylinder's state byte 0 read as 42: it waited for a parent's body and had none.
        {"native_solid_state.vq3",
         "Record 3, a solid, had a damaged state: it was rebuilt from its own data.", 3, 0},
        // The last step of a solid's history with the membership byte 255: shown nowhere.
        {"native_membership.vq3", "1 object was left out.", 0, 0},
        // A surface's drawing view id damaged to a view the file lacks: shown nowhere.
        {"native_view_id.vq3", "1 object was left out.", 1, 0},
        {"native_hatch_spacing.vq3",
         "Record 9, a hatch, was left out: its pattern's lines have no length or distance apart", 8,
         0},
        // A pattern layer's one line a period read as 33,025 with no spacing: too many to lay
        // out, the hatch drew nothing.
        {"native_hatch_lines.vq3",
         "Record 9, a hatch, was left out: its pattern's count of lines is damaged", 8, 0},
        // An island line's id damaged: the hatch's record of it names nothing.
        {"native_link_id.vq3",
         "1 link names an object the file does not hold: what it joined is incomplete.", 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = DamagedFixture(c.file);
        Step([&] {
            ASSERT_EQ(boxes.size(), 1u) << "the alert of the recovered copy";
            EXPECT_NE(boxes[0].text.find(c.says), std::string::npos) << boxes[0].text;
            // The window keeps the view the file names.
            EXPECT_EQ(Title(CurrentId()).rfind("Untitled 1*--", 0), 0u)
                << "a copy, never saved over: " << Title(CurrentId());
            long shown = 0, hatches = 0;
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
                EntData* e = el->Data();
                // A kept record shows nothing.
                if (!e || !e->CheckFlags() || e->m_flags.type == ENT_GENERIC) continue;
                ++shown;
                hatches += e->m_flags.type == ENT_HATCH;
                if (auto* solid = dynamic_cast<SolidClass*>(e)) {
                    EXPECT_NE(solid->data.Body, nullptr)
                        << "the solid of id " << e->m_flags.entityId;
                }
                for (long i = 0; e->m_pts && i < e->NumDefPts; ++i)
                    EXPECT_TRUE(std::isfinite(e->m_pts[i].x + e->m_pts[i].y + e->m_pts[i].z));
            }
            EXPECT_EQ(shown, c.shown);
            EXPECT_EQ(hatches, c.hatches);
            SYS_FileDialogResponder().saveChanges = [](FileNameSpec const&) {
                return static_cast<unsigned char>(2); // Don't save
            };
        });
        EXPECT_EQ(Run({path}), 0);
    }
}
} // namespace

namespace {
// Damage that leaves every object in the drawing but one of them unshown: a boundary end moved
// by 9e-5, so the hatch it bounds no longer closes and fills nothing (a hatch of picked curves,
// and a section view's hatch of the cut curves the file holds); a dimension's version
// field damaged, so its class reads no version of it and it is kept as it stands. Nothing of
// the file is lost (the kept record is written back as it came), so the drawing keeps its name;
// but a person would not know why nothing shows, so the open says which record it is.
TEST_F(DamagedDrawing, WhatTheDrawingKeepsButCannotShowIsTold) {
    struct Case {
        const char* file;
        std::string says;
        long shown, kept; // the objects the drawing shows, and the records kept as they stand
    };
    const Case cases[] = {
        {"native_hatch_open.vq3",
         "Record 9, a hatch, has a boundary that does not close: that part is not filled.", 9, 0},
        {"native_view_hatch_open.vq3",
         "Record 16, a hatch, has a boundary that does not close: that part is not filled.", 15, 0},
        {"native_dimension_version.vq3",
         "Record 16, a dimension, is of a version this program does not read: it is kept as it "
         "stands in the file and shows nothing.",
         19, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = DamagedFixture(c.file);
        Step([&] {
            ASSERT_EQ(boxes.size(), 1u) << "never a silent loss";
            EXPECT_EQ(boxes[0].text, c.says);
            EXPECT_FALSE(NATIVE_LastReadRecovered()) << "everything the file holds is kept";
            EXPECT_EQ(Title(CurrentId()).rfind(c.file, 0), 0u) << Title(CurrentId());
            long shown = 0, kept = 0;
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
                EntData* e = el->Data();
                if (!e || e->m_flags.deleted) continue;
                kept += e->m_flags.type == ENT_GENERIC;
                shown += e->m_flags.type != ENT_GENERIC && e->CheckFlags();
            }
            EXPECT_EQ(shown, c.shown);
            EXPECT_EQ(kept, c.kept);
        });
        EXPECT_EQ(Run({path}), 0);
    }
}
} // namespace
