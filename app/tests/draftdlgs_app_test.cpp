// The drafting dialogs in the running application: Layout > Construction Line adds a line per
// Apply, Pen > Arrowhead Size changes the selected lines in one step, and the transform
// palette's spherical duplicate copies the selection by the dialog's counts, keeping them for
// the next opening.
#include "app/tests/dialog_typing.h"
#include "app/tests/filter_dialog_app.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/arrowsizedlg.h"
#include "interaction/dialogs/constlinedlg.h"
#include "interaction/dialogs/cylindupdlg.h"
#include "interaction/dialogs/layerchangedlg.h"
#include "interaction/dialogs/spherdupdlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/curves/curvesubtypes.h"
#include "model/curves/line.h"
#include "model/dialogs/layerdlgs.h"
#include "model/entities/layers.h"
#include "model/undo/undo.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_resdialogs.h"
#include "tools/transform/xformtools.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <string>
#include <vector>

// Runs the real application against scripted input: a test queues its steps, Run() plays them and
// gives the exit code, and the checks that need no live drawing follow. One step opens a dialog
// from a menu, the palette or a direct call, the next finds it with Open, types and clicks, and a
// later one reads the outcome. Steps share data through locals captured by reference, so these
// must outlive Run(). Whatever belongs to the drawing, the layer list or the undo list has to be
// copied out inside a step.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by its exact C name. The pattern drops only leaks whose
    // call stack passes through the font library; other leaks are still reported.
    return "leak:libfontconfig.so\n";
}

namespace {

// The helpers are static and work on the application's globals, so they belong inside steps, while
// the program is running.
class DraftDlgsApp : public FilterDialogApp {
protected:
    // Entities flagged as deleted can still be in the list and are passed over, so the count is
    // that of live lines. The pointers are borrowed from the drawing and are not to be used after
    // it has gone.
    static std::vector<LineClass*> Lines() {
        std::vector<LineClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data() && !e->Data()->m_flags.deleted && e->Data()->m_flags.type == ENT_LINE)
                out.push_back(static_cast<LineClass*>(e->Data()));
        return out;
    }
    // Builds a line and records it as an undo step of its own, so a test must take its starting
    // undo count after this call. Pass true for the first line and false for a further one, which
    // joins the selection instead of replacing it.
    static LineClass* SelectedLine(Pt3D a, Pt3D b, bool first) {
        auto* line = new LineClass(a, b);
        undo->InitList("Line", 1);
        thelist->Insert(line);
        // Recorded between InitList and CloseList so that it lands in this step: undoing a
        // creation means removing the line.
        line->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        gSelect->SelectOne(line, first ? 1 : 0, 1, 1);
        return line;
    }
    // The control must exist in the dialog, since the result of FindCtl is used unchecked. A
    // control without a platform record counts as disabled.
    static bool Enabled(kvoDialog* d, unsigned id) {
        const ControlClass* c = SYS_ControlRecord(d->FindCtl(id)->GetSysObj());
        return c && c->nativeActive;
    }
    // Gives an empty string when there is no undo list, no command or no name. The name is copied,
    // so it can still be compared after the program has quit.
    static std::string TopUndo() {
        UndoCmd* top = undo ? undo->TopUndoCmd() : nullptr;
        return top && top->Name() ? top->Name() : "";
    }
};

TEST_F(DraftDlgsApp, EachApplyOfTheConstructionLineDialogIsALineAndAnUndoStep) {
    long before = 0;
    Step([&] {
        before = undo->UndoCount();
        PickFromMenu(script, kLayoutMenu, PositionOf(kLayoutMenu, 10));
    });
    Step([this] {
        kvoConstLineDlgC* d = Open<kvoConstLineDlgC>();
        // A failed ASSERT leaves only this lambda, not the test, which is why results are checked
        // again after Run().
        ASSERT_NE(d, nullptr);
        TypeInto(*d, kvoConstLineDlgC::kAngle, "30");
        TypeInto(*d, kvoConstLineDlgC::kOffset, "1");
        // Apply keeps the dialog open with its values, so the next step can click it again without
        // typing and gets a second line in the same place.
        Click<kvoConstLineDlgC>(kvoIdApply);
    });
    Step([this] { Click<kvoConstLineDlgC>(kvoIdApply); });
    // Cancel closes the dialog but takes back nothing: both applied lines are still expected
    // afterwards.
    Step([this] { Click<kvoConstLineDlgC>(kvoIdCancel); });
    std::vector<LineClass*> lines;
    long after = 0;
    std::string name;
    Step([&] {
        lines = Lines();
        after = undo->UndoCount();
        name = TopUndo();
        EXPECT_EQ(name, SS_Text(316));
        EXPECT_EQ(Open<kvoConstLineDlgC>(), nullptr);
        // The geometry and the undo are tried only with both lines present; a wrong count is
        // reported after Run().
        if (lines.size() == 2) {
            // Through the point moved left of its 30-degree direction by the offset.
            const double off = UNIT_ConvertFrom(1, -1), a = M_PI / 6;
            // For 30 degrees the direction is (0.866, 0.5), and its left normal (-0.5, 0.866)
            // times the offset gives the point the line must pass through.
            const Pt3D p(-off * std::sin(a), off * std::cos(a), 0),
                dir(std::cos(a), std::sin(a), 0);
            for (LineClass* l : lines) {
                ASSERT_NE(l->m_pts, nullptr);
                const Pt3D d = l->m_pts[1] - l->m_pts[0];
                const Pt3D toP = p - l->m_pts[0];
                // The cross product with a unit vector, divided by the length, is the sine of the
                // angle between them, so either sense along the line passes.
                EXPECT_NEAR((d ^ dir).length() / d.length(), 0, 1e-9);
                // Here the same product is the distance of the point from the line, whichever
                // point of the line m_pts[0] happens to be.
                EXPECT_NEAR((toP ^ dir).length(), 0, 1e-6);
                EXPECT_EQ(l->m_flags.subtype, kLineConstruction);
            }
            // Comes after the count and the name were taken, because undoing changes both. From
            // here on only the size of the collected vector is used, not its pointers.
            UNDO_UndoCmd(0);
            EXPECT_EQ(Lines().size(), 1u) << "undo takes the last line only";
        }
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(after, before + 2);
    EXPECT_EQ(name, "Construction Line");
}

TEST_F(DraftDlgsApp, ArrowSizesChangeTwoSelectedLinesInOneUndoStep) {
    LineClass *a = nullptr, *b = nullptr;
    long before = 0;
    Step([&] {
        a = SelectedLine(Pt3D(0, 0, 0), Pt3D(2, 0, 0), true);
        b = SelectedLine(Pt3D(0, 1, 0), Pt3D(2, 1, 0), false);
        // Only the second line gets another length, so the selection holds mixed values and the
        // dialog has no single one to show.
        b->m_flags.pen.SetArrowLength(0.5f);
        // Counted after both lines were made, since each of them added an undo step.
        before = undo->UndoCount();
        PickFromMenu(script, kPenMenu, PositionOf(kPenMenu, 8));
    });
    Step([this] {
        kvoArrowSizeDlgC* d = Open<kvoArrowSizeDlgC>();
        ASSERT_NE(d, nullptr);
        char text[64] = {};
        d->GetControlText(kvoArrowSizeDlgC::kLength, text, sizeof text);
        EXPECT_STREQ(text, "") << "the two lengths differ";
        // Only the length is typed. The width field is left alone, to show that OK writes just the
        // sizes that were edited.
        TypeInto(*d, kvoArrowSizeDlgC::kLength, "0.4");
        Click<kvoArrowSizeDlgC>(kvoIdOK);
    });
    long after = 0;
    std::string name;
    // The lines go with the drawing when the program quits: they are read before.
    float lengthA = 0, lengthB = 0, widthB = 0;
    Step([&] {
        after = undo->UndoCount();
        name = TopUndo();
        EXPECT_EQ(name, SS_Text(934));
        lengthA = a->m_flags.pen.GetArrowLength();
        lengthB = b->m_flags.pen.GetArrowLength();
        widthB = b->m_flags.pen.GetArrowWidth();
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(after, before + 1);
    EXPECT_EQ(name, "Arrowhead Size");
    // The pen keeps its sizes as float, so they are compared with a tolerance and not for
    // equality.
    EXPECT_NEAR(lengthA, UNIT_ConvertFrom(0.4, -1), 1e-6);
    EXPECT_NEAR(lengthB, UNIT_ConvertFrom(0.4, -1), 1e-6);
    EXPECT_NEAR(widthB, 0.1, 1e-6) << "an untouched size stays";
}

TEST_F(DraftDlgsApp, ASphericalDuplicateOfThreeByFourIsElevenCopiesKeptForTheNextOpening) {
    long before = 0;
    Step([&] {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        SelectedLine(Pt3D(1, 0, 0), Pt3D(2, 0, 0), true);
        before = undo->UndoCount();
        ASSERT_NE(xform_popup, nullptr);
        // The current option decides which dialog the click opens: the cylindrical test clicks the
        // same point, x 19 and y 376, with option 8.
        POPUP_SetCurOption(xform_popup->GetMenuID(), 7);
        script.PostMouseDown(2 + 17, short(76 + 12 * 24 + 12));
        script.PostMouseUp(2 + 17, short(76 + 12 * 24 + 12));
    });
    struct Typed {
        const char* text;
        unsigned count;
        bool ok;
    };
    std::vector<Typed> seen;
    Step([&] {
        kvoSpherDupDlgC* d = Open<kvoSpherDupDlgC>();
        ASSERT_NE(d, nullptr);
        // Each text replaces the one before. The 3 must come last, both to show that OK is enabled
        // again after the refused value and to leave the count that is used.
        for (const char* t : {"-12", "7.9", "1e12", "3"}) {
            TypeInto(*d, kvoSpherDupDlgC::kVerCount, t);
            // verCount is read straight after typing, so it follows the field without waiting for
            // OK.
            seen.push_back({t, d->verCount, Enabled(d, kvoIdOK)});
        }
        TypeInto(*d, kvoSpherDupDlgC::kHorCount, "4");
        TypeInto(*d, kvoSpherDupDlgC::kMerX, "1");
        Click<kvoSpherDupDlgC>(kvoIdOK);
    });
    size_t lines = 0;
    long after = 0;
    std::list<std::string> keys;
    unsigned verAgain = 0, horAgain = 0;
    Step([&] {
        lines = Lines().size();
        after = undo->UndoCount();
        // This second dialog is only constructed, not answered, so the counts it holds are those
        // kept from the first one. It also tells which ini file to look in.
        kvoSpherDupDlgC again(0, kvoFlagModal, true);
        IniFile ini(again.QueryIniFolderFile(nullptr, 0), false);
        ini.GetSectionLVals("Spherical Duplicate", keys);
        verAgain = again.verCount;
        horAgain = again.horCount;
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
    // Guards the indexing below: if the typing step stopped early, there are fewer entries.
    ASSERT_EQ(seen.size(), 4u);
    // The sign is dropped, and below, 7.9 is cut to 7 and not rounded to 8.
    EXPECT_EQ(seen[0].count, 12u);
    EXPECT_TRUE(seen[0].ok);
    EXPECT_EQ(seen[1].count, 7u);
    // 1e12 stops at the largest 32-bit value. Wrapping round would have given 3567587328 instead.
    EXPECT_EQ(seen[2].count, 4294967295u);
    EXPECT_FALSE(seen[2].ok) << "billions of copies are refused";
    EXPECT_TRUE(seen[3].ok);
    EXPECT_EQ(lines, 12u) << "the original and 3 x 4 - 1 copies";
    EXPECT_EQ(after, before + 1);
    for (const char* k :
         {"VerNumCopies", "HorNumCopies", "RotCenter", "RotRef", "RotMer", "VerAngle", "HorAngle",
          "VerAngleAsTotal", "HorAngleAsTotal", "AssocDups"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), k), keys.end()) << k;
    EXPECT_EQ(verAgain, 3u);
    EXPECT_EQ(horAgain, 4u);
}

TEST_F(DraftDlgsApp, TheLayerChooserIndentsByDepthPreselectsTheDimensionLayerAndAddsNewLast) {
    unsigned short b = 0, created = 0xFFFF;
    std::vector<std::string> items;
    std::string title, current, nullTitle;
    short nullOut = -1;
    Step([&] {
        // The second argument is the parent: Beta lies under Alpha and Gamma under Beta, while
        // Delta is at the top like Alpha. The list shows three blanks for each level below the
        // top.
        const unsigned short a = layerlist->AddLayerUser("Alpha", 0, 0);
        b = layerlist->AddLayerUser("Beta", a, 0);
        layerlist->AddLayerUser("Gamma", b, 0);
        layerlist->AddLayerUser("Delta", 0, 0);
        layerlist->SetDimLayer(b);
        nullOut = DLG_LayerChange("x", nullptr);
        {
            // The inner scope destroys this untitled dialog before the chooser opens, so the next
            // step finds the right one.
            kvoChangeLayerDlgC untitled(nullptr, &created, kvoFlagModal);
            char text[64] = {};
            untitled.GetText(text, sizeof text);
            nullTitle = text;
        }
        // Dimension > Layer runs the chooser; the next steps answer it.
        instream_options(186, 3);
        // Reached only once the chooser has closed, so it reads the layer that OK in a later step
        // has set.
        created = layerlist->GetDimLayer();
        WINDOW_SetFileChanged(0);
    });
    unsigned short added = 0xFFFF;
    Step([&] {
        kvoChangeLayerDlgC* d = Open<kvoChangeLayerDlgC>();
        ASSERT_NE(d, nullptr);
        char text[256] = {};
        d->GetText(text, sizeof text);
        title = text;
        kvoDropDownControl* list = d->List();
        list->GetCurItem(text, sizeof text);
        current = text;
        Click<kvoChangeLayerDlgC>(kvoChangeLayerDlgC::kNewLayer);
    });
    Step([&] {
        kvoChangeLayerDlgC* d = Open<kvoChangeLayerDlgC>();
        ASSERT_NE(d, nullptr);
        kvoDropDownControl* list = d->List();
        unsigned value = 0, index = 0;
        ASSERT_TRUE(list->GetCurItemUserData(value, index));
        // Saved now because the loop below reuses the variable for every item.
        added = static_cast<unsigned short>(value);
        unsigned last = 0;
        // Runs until an index has no item. Reading a text means making that item current, so the
        // walk moves the selection, and the chosen index is put back before OK.
        for (unsigned i = 0; list->GetItemUserData(i, value); ++i) {
            char text[256] = {};
            list->SetCurItem(i);
            list->GetCurItem(text, sizeof text);
            items.push_back(text);
            last = i;
        }
        EXPECT_EQ(index, last) << "the new layer is the last item and the chosen one";
        list->SetCurItem(index);
        Click<kvoChangeLayerDlgC>(kvoIdOK);
    });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(nullOut, 0);
    EXPECT_EQ(nullTitle, "<null>");
    EXPECT_EQ(title, "Dimension Layer");
    EXPECT_EQ(current, "   Beta") << "the dimension layer is preselected";
    // Gives the position in the list, or the list's size when the text is missing. Alpha is
    // therefore checked first, as the others are measured from it.
    auto at = [&](const std::string& t) {
        return std::find(items.begin(), items.end(), t) - items.begin();
    };
    ASSERT_LT(size_t(at("Alpha")), items.size());
    EXPECT_EQ(at("   Beta"), at("Alpha") + 1);
    EXPECT_EQ(at("      Gamma"), at("Alpha") + 2) << "three levels down, six blanks";
    EXPECT_EQ(at("Delta"), at("Alpha") + 3);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back().find(' '), std::string::npos) << "a new layer has no indent";
    EXPECT_NE(added, 0xFFFF);
    EXPECT_EQ(created, added) << "OK made the new layer the dimension layer";
}

// The platform's layer chooser is the Change Layer dialog: its title, the layer chosen at OK.
TEST_F(DraftDlgsApp, ThePlatformsLayerChooserRunsTheChangeLayerDialog) {
    short answer = -1;
    // The two start values differ, so the final comparison cannot pass if neither variable was
    // set.
    unsigned short id = 0xFFFF, shown = 0xFFFE;
    std::string title;
    Step([&] {
        EXPECT_EQ(SYS_LayerChange("Isolate", nullptr), 0) << "no variable to answer in";
        // Does not return until the next step has clicked OK; only then are the answer and the id
        // filled in.
        answer = SYS_LayerChange("Isolate", &id);
    });
    Step([&] {
        kvoChangeLayerDlgC* d = Open<kvoChangeLayerDlgC>();
        ASSERT_NE(d, nullptr);
        char text[256] = {};
        d->GetText(text, sizeof text);
        title = text;
        unsigned value = 0, index = 0;
        ASSERT_TRUE(d->List()->GetCurItemUserData(value, index));
        shown = static_cast<unsigned short>(value);
        Click<kvoChangeLayerDlgC>(kvoIdOK);
    });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(title, "Isolate");
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(id, shown);
}

// Layout > Isolate Layer's chooser starts from the work layer, not the dimension layer: OK as it
// comes keeps the work layer alone.
TEST_F(DraftDlgsApp, IsolateLayersChooserStartsFromTheWorkLayer) {
    unsigned short parts = 0, notes = 0, shown = 0xFFFF;
    Step([&] {
        parts = layerlist->AddLayerUser("Parts", 0, 0);
        notes = layerlist->AddLayerUser("Notes", 0, 0);
        // The dimension and work layers are made different on purpose, so the preselected item
        // tells which of them the chooser starts from.
        layerlist->SetDimLayer(notes);
        layerlist->SetWork(parts);
        instream_options(131, 1);
    });
    Step([&] {
        kvoChangeLayerDlgC* d = Open<kvoChangeLayerDlgC>();
        ASSERT_NE(d, nullptr);
        unsigned value = 0, index = 0;
        ASSERT_TRUE(d->List()->GetCurItemUserData(value, index));
        shown = static_cast<unsigned short>(value);
        Click<kvoChangeLayerDlgC>(kvoIdOK);
    });
    unsigned short work = 0xFFFF;
    // Both start opposite to the expected result, so a step that did not run fails the checks.
    bool partsShown = false, notesShown = true;
    Step([&] {
        work = layerlist->GetWork();
        partsShown = layerlist->IsVisible(parts);
        notesShown = layerlist->IsVisible(notes);
    });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(shown, parts) << "the work layer is preselected";
    EXPECT_EQ(work, parts);
    EXPECT_TRUE(partsShown);
    EXPECT_FALSE(notesShown) << "the dimension layer is hidden with the rest";
}

TEST_F(DraftDlgsApp, ACylindricalDuplicateOfThreeInTwoRingsIsFiveCopiesInOneStep) {
    long before = 0;
    bool hugeRefused = false;
    Step([&] {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        SelectedLine(Pt3D(1, 0, 0), Pt3D(2, 0, 0), true);
        before = undo->UndoCount();
        ASSERT_NE(xform_popup, nullptr);
        POPUP_SetCurOption(xform_popup->GetMenuID(), 8);
        script.PostMouseDown(2 + 17, short(76 + 12 * 24 + 12));
        script.PostMouseUp(2 + 17, short(76 + 12 * 24 + 12));
    });
    Step([&] {
        kvoCylinDupDlgC* d = Open<kvoCylinDupDlgC>();
        ASSERT_NE(d, nullptr);
        TypeInto(*d, kvoCylinDupDlgC::kRings, "2");
        // With two rings already typed, this asks for 6000 x 2 - 1 = 11,999 copies. The state of
        // OK is read before the count is replaced by 3, which lets the dialog be accepted.
        TypeInto(*d, kvoCylinDupDlgC::kCount, "6000");
        hugeRefused = !Enabled(d, kvoIdOK);
        TypeInto(*d, kvoCylinDupDlgC::kCount, "3");
        Click<kvoCylinDupDlgC>(kvoIdOK);
    });
    size_t lines = 0;
    long after = 0;
    Step([&] {
        lines = Lines().size();
        after = undo->UndoCount();
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
    EXPECT_TRUE(hugeRefused) << "11,999 copies are refused";
    EXPECT_EQ(lines, 6u) << "the original and 3 x 2 - 1 copies";
    // The five copies share one undo step; the selected line's own step is already in the starting
    // count.
    EXPECT_EQ(after, before + 1);
}

} // namespace
