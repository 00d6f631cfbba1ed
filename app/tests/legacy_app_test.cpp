// The legacy family format through File > Export and File > Import in the running application:
// a drawing of curves, a text, a dimension, a hatch and a group written and read back into it
// as one undo step.

#include "app/tests/filter_dialog_app.h"

#include "model/annotations/fonttable.h"
#include "model/annotations/group.h"
#include "model/annotations/hatch.h"
#include "model/annotations/text.h"
#include "model/curves/line.h"
#include "model/dimensions/ndim.h"
#include "model/entities/layers.h"
#include "model/entities/pwapi.h"
#include "model/exchange/lanrek/lkimport.h"
#include "model/exchange/lanrek/tests/lkfixture.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_fonts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <tuple>

namespace {

class LegacyApp : public FilterDialogApp {
protected:
    // What a round trip must keep of a model entity.
    struct Kept {
        int type = 0, subtype = 0;
        std::vector<Pt3D> points;
        std::string text, layer;
        bool owned = false; // a part of another entity (a symbol definition's)
        auto Key() const {
            const Pt3D p = points.empty() ? Pt3D() : points[0];
            return std::make_tuple(type, subtype, points.size(), p.x, p.y, p.z, text);
        }
    };
    static std::vector<Kept> KeptOf(const std::vector<EntData*>& entities) {
        std::vector<Kept> out;
        for (EntData* e : entities) {
            if (e->m_flags.ownerViewId != 0) continue;
            Kept k;
            k.type = e->m_flags.IsType(ENT_ANY);
            k.subtype = e->m_flags.IsSubType(255);
            k.owned = e->m_flags.membership == 1;
            for (short i = 0; i < e->NumDefPts; ++i)
                k.points.push_back(e->GetPts(i));
            if (auto* t = dynamic_cast<TextClass*>(e)) k.text = t->m_text;
            if (auto* d = dynamic_cast<DimenClass*>(e)) {
                k.text = d->GetText();
            }
            char name[128] = "";
            if (layerlist) layerlist->GetName(e->m_flags.layerId, name, sizeof name);
            k.layer = name;
            out.push_back(std::move(k));
        }
        std::sort(out.begin(), out.end(),
                  [](const Kept& a, const Kept& b) { return a.Key() < b.Key(); });
        return out;
    }
    // The model's entities by type (not the copies a drawing view shows, nor group members).
    static std::map<int, int> Kinds(const std::vector<EntData*>& entities) {
        std::map<int, int> kinds;
        for (EntData* e : entities)
            if (e->m_flags.ownerViewId == 0 && e->m_flags.membership == 0)
                ++kinds[e->m_flags.IsType(ENT_ANY)];
        return kinds;
    }
};

TEST_F(LegacyApp, ADrawingExportedAndImportedComesBackAsItsEntitiesInOneUndoStep) {
    script.waitForSteps = true;
    const std::string path = root + "docs/drawing.ln6";
    std::map<int, int> before;
    short font = 0;
    Step([&] {
        auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(3, 1, 0));
        pw_colorEntity(line, RGB8{255, 0, 0});
        thelist->Insert(line);
        auto* text = new TextClass(Pt3D(1, 2, 0));
        std::strcpy(text->m_text, "Legacy");
        text->m_height = 0.25f;
        // An outline family other than the one unturned texts fall back to.
        for (short i = 1; i < gFontTable.Qty() && !font; ++i)
            if (gFontTable[i].trueType && gFontTable[i].fontId != SYS_GetTrueTypeFont())
                font = gFontTable[i].fontId;
        ASSERT_NE(font, 0) << "the font table lists a second outline family";
        text->SetTextType(font);
        text->Regen();
        thelist->Insert(text);
        auto* dim = new DimenClass();
        dim->m_flags.SetSubType(77);
        const Pt3D points[3] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, 1, 0)};
        dim->AssignPts(points, 3);
        dim->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        dim->SetTextStr(6, "L=");
        dim->Regen();
        thelist->Insert(dim);
        auto* hatch = new HatchClass();
        const Pt3D segments[4] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(0, 1, 0), Pt3D(4, 1, 0)};
        hatch->AssignPts(segments, 4);
        thelist->Insert(hatch);
        GroupClass* group = nullptr;
        ASSERT_EQ(pw_Group("Pair", &group), 0);
        for (int i = 0; i < 2; ++i) {
            auto* member = new LineClass(Pt3D(5, i, 0), Pt3D(6, i, 0));
            thelist->Insert(member);
            pw_GroupAdd(member, group);
        }
        thelist->Insert(group);
        before = Kinds(Live());
    });
    Through(10, "*.LNR, *.LN6", path);
    size_t count = 0;
    Step([&] {
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr) << "the export wrote the file";
        std::fclose(f);
        count = Live().size();
        if (undo) undo->ClearUndo();
    });
    Through(9, "*.LNR, *.LN6", path);
    Step([&] {
        const std::vector<EntData*> now = Live();
        std::vector<EntData*> added(now.begin() + std::ptrdiff_t(count), now.end());
        std::map<int, int> kinds = Kinds(added);
        // The hatch comes back as a group of its lines, the sheet as a drawing view.
        EXPECT_EQ(kinds[ENT_LINE], 1);
        EXPECT_EQ(kinds[ENT_TEXT], 1);
        EXPECT_EQ(kinds[ENT_DIMEN], 1);
        EXPECT_EQ(kinds[ENT_GROUP], 2);
        EXPECT_EQ(kinds[ENT_AUXVIEW], 1) << "the sheet";
        for (EntData* e : added) {
            if (e->m_flags.ownerViewId != 0) continue;
            if (auto* t = dynamic_cast<TextClass*>(e)) {
                EXPECT_STREQ(t->m_text, "Legacy");
                EXPECT_EQ(t->GetTextType(), font) << "the text keeps its font family";
            }
            if (auto* d = dynamic_cast<DimenClass*>(e)) {
                EXPECT_EQ(d->GetText(), "L=#");
                EXPECT_EQ(d->m_flags.IsSubType(255), 77);
            }
            if (e->m_flags.IsType(ENT_LINE) && e->m_flags.membership == 0) {
                EXPECT_NEAR(e->GetPts(1).x, 3, 1e-9);
                RGB8 c;
                pw_colorEntity(e, &c);
                EXPECT_EQ(c.red, 255);
            }
        }
        EXPECT_EQ(LANREK_LastImportReport(), "");
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_EQ(undo->TopUndoCmd()->Next(), nullptr) << "one undo command";
    });
    CommandKey('z');
    Step([&] {
        EXPECT_EQ(Live().size(), count) << "undo removes exactly the imported entities";
        std::remove(path.c_str());
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// The journey's drawing (a line, a text, linear, radial and angular dimensions, a hatch, a
// symbol instance and a sheet view) imported, exported and imported again into a new drawing:
// what the format carries comes back as the same entities (types, subtypes, points to 1e-9,
// texts and layers), and what it does not carry (symbols and what they are made of) stays out.
TEST_F(LegacyApp, TheJourneysDrawingExportedAndImportedAgainKeepsItsEntities) {
    script.waitForSteps = true;
    const std::string fixture = root + "docs/journey.ln6", again = root + "docs/again.ln6";
    std::vector<Kept> first;
    Step([&] {
        std::filesystem::create_directories(root + "docs");
        std::filesystem::copy_file(std::string(QM_JOURNEY_DATA) + "/legacy_drawing.ln6", fixture);
    });
    Through(9, "*.LNR, *.LN6", fixture);
    Step([&] {
        EXPECT_EQ(LANREK_LastImportReport(), "");
        first = KeptOf(Live());
        std::map<int, int> kinds = Kinds(Live());
        EXPECT_EQ(kinds[ENT_DIMEN], 3);
        EXPECT_EQ(kinds[ENT_TEXT], 1);
        EXPECT_EQ(kinds[ENT_AUXVIEW], 1);
    });
    Through(10, "*.LNR, *.LN6", again);
    Step([&] {
        WINDOW_SetFileChanged(0);
        ASSERT_EQ(WINDOW_AddDrawing(0), 1);
    });
    Through(9, "*.LNR, *.LN6", again);
    Step([&] {
        EXPECT_EQ(LANREK_LastImportReport(), "");
        const std::vector<Kept> second = KeptOf(Live());
        // What the format carries comes back as it was; symbols and their instances stay out,
        // an angular dimension comes back as its pieces and the sheet's view as curves.
        std::vector<bool> used(second.size(), false);
        auto same = [](const Kept& a, const Kept& b) {
            if (a.type != b.type || a.subtype != b.subtype || a.text != b.text ||
                a.layer != b.layer || a.points.size() != b.points.size())
                return false;
            for (size_t k = 0; k < a.points.size(); ++k)
                if ((a.points[k] - b.points[k]).length() >= 1e-9) return false;
            return true;
        };
        int carried = 0;
        for (const Kept& a : first) {
            if (a.type == ENT_SYMBOL || a.type == ENT_AUXVIEW || a.owned ||
                (a.type == ENT_DIMEN && a.subtype == 83))
                continue;
            ++carried;
            SCOPED_TRACE("entity of type " + std::to_string(a.type) + " subtype " +
                         std::to_string(a.subtype) + " on " + a.layer);
            bool found = false;
            for (size_t i = 0; i < second.size() && !found; ++i)
                if (!used[i] && same(a, second[i])) found = used[i] = true;
            EXPECT_TRUE(found);
        }
        // The line, the hatch's four lines and its group, the text and the linear and radial
        // dimensions.
        EXPECT_EQ(carried, 9);
        // The symbol's own lines are not written as plain ones: none shows up at its place.
        int lines = 0;
        for (const Kept& b : second)
            if (b.type == ENT_LINE && b.layer == "Layer1" && b.points[0].x < 0.5) ++lines;
        EXPECT_EQ(lines, 0);
        std::map<int, int> kinds = Kinds(Live());
        EXPECT_EQ(kinds[ENT_SYMBOL], 0);
        // Two of the model and two of what the sheet's view showed; the angular ones went as
        // their pieces.
        EXPECT_EQ(kinds[ENT_DIMEN], 4);
        EXPECT_EQ(kinds[ENT_AUXVIEW], 1) << "the sheet of the file";
        std::remove(again.c_str());
        answers.push_back(2);
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// File > Open of a legacy file reads it into a window of its own.
TEST_F(LegacyApp, FileOpenRecognisesALegacyFileAndReadsIt) {
    script.waitForSteps = true;
    const std::string path = root + "docs/open.ln6";
    Step([&] {
        auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
        thelist->Insert(line);
    });
    Through(10, "*.LNR, *.LN6", path);
    Step([&] {
        SYS_FileDialogResponder().openFile = [path](FileNameSpec* f, short) {
            *f = FileNameSpec(path.c_str());
            return short(1);
        };
    });
    FileMenu(2);
    Step([&] {
        std::map<int, int> kinds = Kinds(Live());
        EXPECT_EQ(kinds[ENT_LINE], 1);
        EXPECT_EQ(kinds[ENT_AUXVIEW], 1);
        EXPECT_EQ(Live().size(), 3u) << "the line, the sheet's view and the copy it shows";
        std::remove(path.c_str());
        answers.push_back(2);
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// Crafted and damaged legacy files through File > Import: a group inside a surface's trim data
// costs nothing, and a document stream that ends before the records it counts brings what it
// holds and says so in one alert.
TEST_F(LegacyApp, CraftedAndCutShortFilesImportWhatTheyHoldAndSaySo) {
    script.waitForSteps = true;
    struct Case {
        const char* file;
        size_t alerts;
        const char* says;
        int lines;
    };
    const Case cases[] = {
        {"trim_group_ignored.ln6", 0, "", 0},
        {"trim_group.ln6", 0, "", 0},
        {"ends_early.ln6", 1, "2 objects of the file could not be read and were left out.", 2},
    };
    size_t shown = 0;
    for (const Case& c : cases) {
        const std::string path = root + "docs/" + c.file;
        Step([&, path, c] {
            std::filesystem::copy_file(std::string(QM_LEGACY_SEEDS) + c.file, path,
                                       std::filesystem::copy_options::overwrite_existing);
            thelist->FreeList(1);
            shown = boxes.size();
        });
        Through(9, "*.LNR, *.LN6", path);
        Step([&, c] {
            SCOPED_TRACE(c.file);
            ASSERT_EQ(boxes.size(), shown + c.alerts);
            if (c.alerts) {
                EXPECT_NE(boxes.back().text.find(c.says), std::string::npos) << boxes.back().text;
            }
            EXPECT_EQ(Kinds(Live())[ENT_LINE], c.lines);
            for (EntData* e : Live())
                EXPECT_FALSE(e->m_flags.IsType(ENT_GROUP)) << "no trim's group";
        });
    }
    Step([&] { answers.push_back(2); });
    EXPECT_EQ(Run(), 0);
}

// File > Import of a legacy file with view definitions gives the drawing its named views.
TEST_F(LegacyApp, ImportedViewDefinitionsBecomeNamedViews) {
    script.waitForSteps = true;
    const std::string path = root + "docs/views.lnr";
    Step([&] {
        using namespace lktest;
        Bytes definitions;
        definitions.I(0).I(2);
        for (const char* title : {"Front", "Detail A"})
            definitions.S(title).I(1).V(0, 0, 0).V(0, 0, 5).V(0, 1, 0);
        WriteBytes(path, LegacyFile(Bytes().endMarker(), {{"file", 14}}, 5, {{6, definitions}}));
    });
    Through(9, "*.LNR, *.LN6", path);
    Step([&] {
        ASSERT_NE(viewlist, nullptr);
        int named = 0;
        for (long i = 0; i < viewlist->Qty(); ++i)
            named += std::strcmp((*viewlist)[i]->name, "Detail A") == 0;
        EXPECT_EQ(named, 1);
        std::remove(path.c_str());
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
