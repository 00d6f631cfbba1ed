// Dimensions in the running application: a text-only dimension with value, tolerance, prefix and
// suffix texts in a TrueType font and the stroke font, picked by a click on its text, moved with
// the transform palette, deleted and brought back with its texts by Ctrl+Z, copied and pasted as
// a copy moved once, an edit undone and redone, and saved and reopened in both forms.
#include "app/tests/running_app.h"

#include "app/dimenmenus.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/text.h"
#include "model/dimensions/ndim.h"
#include "model/entities/entselect.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"
#include "tools/transform/xform.h"
#include "tools/transform/xformtools.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Drives dimensions by posting mouse and key input in one step and reading the drawing in a later
// one, once the application has handled it. A shared fixture puts a dimension with value, prefix
// and suffix texts into the global entity list, and the tests go through that list, the global
// selection and the undo object. Pointers are looked up again after undo, paste or reopening, as
// the entities may be other objects by then. The function here is the hook LeakSanitizer calls for
// its suppressions: leaks with libfontconfig.so in their stack are not reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

class DimensionApp : public RunningApp {
protected:
    // Takes window pixels and converts its own copies to screen pixels in place, so the caller's
    // values stay as they were. The events are just posted here; what the click does can be
    // checked in the next step, not in this one.
    void ClickLocal(short x, short y, unsigned short mods = 0) {
        SYS_SetCurrentWindow(CurrentId(), 0);
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y, mods);
        script.PostMouseDown(x, y, mods);
        script.PostMouseUp(x, y, mods);
    }
    // Deleted entities can still be in the list with their flag set, so they are filtered out
    // here; hidden dimensions are returned. The result keeps the list's order, and the type check
    // is what makes the cast valid.
    static std::vector<DimenClass*> Dimensions() {
        std::vector<DimenClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data() && !e->Data()->m_flags.deleted && e->Data()->m_flags.type == ENT_DIMEN)
                out.push_back(static_cast<DimenClass*>(e->Data()));
        return out;
    }
    // The fixture: value "2.5" in the drawing's TrueType font with the tolerance "±.005" and the
    // prefix and suffix in the stroke font, anchored at the model point under a pixel.
    static DimenClass* Fixture(short x, short y) { return FixtureAt(Model(x, y)); }
    // Grid snapping is turned off first, since the tests compare positions with the exact model
    // points under the clicked pixels, to a millionth, and a snapped click would shift them.
    static DimenClass* FixtureAt(Pt3D const& at) {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        auto* d = new DimenClass();
        d->m_flags.SetSubType(kDimSubTextOnly);
        d->AssignPts(&at, 1);
        d->TextHeight(0.25, 1);
        d->SetFont(globals->TextFontType());
        // The hex escape ends at the dot, which is not a hex digit. A digit or a letter from a to
        // f straight after B1 would be read as part of the escape.
        d->SetTextStr(kDimTextValue, "2.5 \xB1.005")->m_pts[0] = at;
        // Prefix and suffix sit at fixed distances from the anchor: with the anchor at x = 2 they
        // are at 1.7 and 3.6. The reopening test relies on the 1.6 of the suffix.
        TextClass* prefix = d->SetTextStr(kDimTextPrefix, "R");
        prefix->SetTextType(kDimStrokeFontId);
        prefix->m_pts[0] = at - Pt3D(0.3, 0, 0);
        TextClass* suffix = d->SetTextStr(kDimTextSuffix, "TYP");
        suffix->SetTextType(kDimStrokeFontId);
        suffix->m_pts[0] = at + Pt3D(1.6, 0, 0);
        thelist->Insert(d);
        d->Regen();
        d->DrawAllWindows(kDrawNormal);
        return d;
    }
    // The window pixel of the middle of the dimension's value text.
    static void TextMiddle(DimenClass* d, short* x, short* y) {
        // Corners 0 and 2 are opposite each other, so their average is the middle of the text: (0,
        // 0) and (2, 0.5) give (1, 0.25). Clicking there hits the text itself and not the anchor
        // at its edge.
        TextClass* t = d->GetTextPtr(kDimTextValue);
        Pt3D c[5];
        t->GetCornerPoints(0, t->m_pts[0], c);
        const Pt3D m = Pt3D((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, 0);
        curview->ModToWin(m, x, y);
    }
    // Queues a step of its own, so it is called between steps. The option is captured by value
    // because this method has returned by the time the step runs. The click goes to x = 19 and y =
    // 76 + 288 + 12 = 376, the middle of the row with index 12 in rows 24 pixels high; the first
    // test then expects 12 as the menu item.
    void PickTransform(short option) {
        Step([this, option] {
            ASSERT_NE(xform_popup, nullptr);
            POPUP_SetCurOption(xform_popup->GetMenuID(), option);
            script.PostMouseDown(2 + 17, short(76 + 12 * 24 + 12));
            script.PostMouseUp(2 + 17, short(76 + 12 * 24 + 12));
        });
    }
    // Compares x and y and leaves z out; the tolerance absorbs rounding from the conversions
    // between pixels and model units.
    static void ExpectNear(Pt3D const& a, Pt3D const& b) {
        EXPECT_NEAR(a.x, b.x, 1e-6);
        EXPECT_NEAR(a.y, b.y, 1e-6);
    }
};

// Each step leaves the state the next one starts from, so their order matters. The locals captured
// by reference carry the dimension and its positions from step to step.
TEST_F(DimensionApp, AClickOnATextPicksItsDimensionWhichMovesDeletesComesBackAndPastesOnce) {
    DimenClass* d = nullptr;
    Pt3D anchor, prefixAt;
    Step([&] {
        d = Fixture(200, 200);
        anchor = d->GetPts(0);
        prefixAt = d->GetTextPtr(kDimTextPrefix)->m_pts[0];
        short x = 0, y = 0;
        TextMiddle(d, &x, &y);
        ClickLocal(x, y);
    });
    Step([&] {
        ASSERT_EQ(gSelect->count, 1) << "the click on the text picked the dimension";
        EXPECT_EQ(gSelect->First(), d);
    });
    PickTransform(0);
    Pt3D moved;
    Step([&] {
        // The first click gives the start of the move and the second its end. Just their
        // difference counts, so neither has to touch the dimension.
        EXPECT_EQ(globals->m_menuItem, 12);
        ClickLocal(100, 300);
        ClickLocal(220, 260);
    });
    Step([&] {
        std::vector<DimenClass*> dims = Dimensions();
        // One dimension, not two, shows that the transform moved the original and left no copy.
        // The prefix is compared as well, since texts hold points of their own that have to move
        // with the anchor.
        ASSERT_EQ(dims.size(), 1u);
        const Pt3D delta = Model(220, 260) - Model(100, 300);
        moved = anchor + delta;
        ExpectNear(dims[0]->GetPts(0), moved);
        ExpectNear(dims[0]->GetTextPtr(kDimTextPrefix)->m_pts[0], prefixAt + delta);
        // The selection is emptied and made anew, so the Delete key has exactly this dimension to
        // act on.
        gSelect->DeSelect(1);
        gSelect->SelectOne(dims[0], 1, 1, 1);
        script.PostKeyDown(8, 51);
        script.PostKeyUp(8, 51);
    });
    Step([&] {
        EXPECT_TRUE(Dimensions().empty()) << "Delete took it away";
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    });
    Step([&] {
        std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 1u) << "Ctrl+Z brought it back";
        // Taken from the list again, since undo may bring the dimension back as another object
        // than the one held before.
        d = dims[0];
        ASSERT_NE(d->GetTextPtr(kDimTextValue), nullptr);
        EXPECT_STREQ(d->GetTextPtr(kDimTextValue)->m_text, "2.5 \xB1.005");
        ASSERT_NE(d->GetTextPtr(kDimTextSuffix), nullptr);
        EXPECT_STREQ(d->GetTextPtr(kDimTextSuffix)->m_text, "TYP");
        gSelect->DeSelect(1);
        gSelect->SelectOne(d, 1, 1, 1);
    });
    CommandKey('c');
    Step([&] {
        // Pasted at a point: the translation shows whether the texts moved once or twice.
        globals->m_pasteAtPoint = 1;
        globals->m_pasteX = 320;
        globals->m_pasteY = 120;
    });
    CommandKey('v');
    Step([&] {
        // This is a global setting, so it is put back for any paste that follows.
        globals->m_pasteAtPoint = 0;
        std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 2u);
        // The copy is whichever of the two is not the original; nothing is assumed about where
        // paste puts it in the list.
        DimenClass* copy = dims[0] == d ? dims[1] : dims[0];
        const Pt3D shift = copy->GetPts(0) - d->GetPts(0);
        EXPECT_GT(shift.length(), 0.1) << "pasted at the point";
        // Offsets from each dimension's own anchor are compared. If the paste shifts by 1.5, a
        // prefix moved once keeps its offset of -0.3, while one moved twice would show 1.2.
        for (short slot : {kDimTextValue, kDimTextPrefix, kDimTextSuffix}) {
            SCOPED_TRACE(slot);
            ASSERT_NE(copy->GetTextPtr(slot), nullptr);
            ExpectNear(copy->GetTextPtr(slot)->m_pts[0] - copy->GetPts(0),
                       d->GetTextPtr(slot)->m_pts[0] - d->GetPts(0));
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DimensionApp, AnEditIsUndoneAndRedoneAndTheDrawingReopensInBothForms) {
    Step([&] {
        DimenClass* d = Fixture(200, 200);
        // The dimension's state is recorded before the edits below. Recorded after them, it would
        // hold the new text and Ctrl+Z would have nothing older to restore.
        ASSERT_TRUE(undo->InitList("Tolerance", 1));
        d->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        undo->CloseList();
        d->SetTextStr(kDimTextValue, "3.0");
        // A second change that is not a text, so redo and both file forms are also checked on a
        // plain setting.
        d->ToleranceType(4);
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    });
    Step([&] {
        std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 1u);
        EXPECT_STREQ(dims[0]->GetTextPtr(kDimTextValue)->m_text, "2.5 \xB1.005");
        script.PostKeyDown('y', 16, kModCmd);
        script.PostKeyUp('y', 16, kModCmd);
    });
    Step([&] {
        std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 1u);
        EXPECT_STREQ(dims[0]->GetTextPtr(kDimTextValue)->m_text, "3.0") << "redo after undo";
        EXPECT_EQ(dims[0]->ToleranceType(), 4);
        // Mode 2 is the binary form and 1 the text form. The second pass saves the drawing that
        // the first one reopened, so the text file is written from data that has already been
        // through the binary one.
        for (char mode : {char(2), char(1)}) {
            SCOPED_TRACE(int(mode));
            SaveAndReopen(root + (mode == 2 ? "dims.bin" : "dims.txt"), mode);
            std::vector<DimenClass*> back = Dimensions();
            ASSERT_EQ(back.size(), 1u);
            EXPECT_EQ(back[0]->m_flags.subtype, kDimSubTextOnly);
            ASSERT_NE(back[0]->GetTextPtr(kDimTextPrefix), nullptr);
            EXPECT_STREQ(back[0]->GetTextPtr(kDimTextPrefix)->m_text, "R");
            EXPECT_EQ(back[0]->GetTextPtr(kDimTextPrefix)->GetTextType(), kDimStrokeFontId);
            EXPECT_EQ(back[0]->ToleranceType(), 4);
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The drawing the dimension journey opens: two dimensions built here and kept in the source
// tree in the binary form (QM_UPDATE_GOLDEN writes it anew); the kept file must open with them.
// The Dimension menu is on while nothing shown is selected or a selected dimension shows, and
// its settings come from the first selected dimension, as a look at every entity says, whether
// or not a census of the selection lives: lines alone turn it off, a deleted or hidden dimension
// counts for nothing.
TEST_F(DimensionApp, TheMenuFollowsTheSelectedDimensionsWithOrWithoutACensus) {
    Step([&] {
        EntData* a = Line(Model(100, 100), Model(200, 100));
        EntData* b = Line(Model(100, 150), Model(200, 150));
        DimenClass* first = Fixture(200, 250);
        DimenClass* second = Fixture(300, 350);
        DimenClass* hidden = Fixture(400, 450);
        hidden->m_flags.shown = 0;
        // Works out the expected answer by walking the whole list. An entity counts when it is
        // selected and passes CheckFlags. The first dimension is the first in list order, not in
        // order of selection: with second selected ahead of first, the answer is still first,
        // which was inserted earlier.
        auto everyEntity = [] {
            bool shownSelected = false, dimSelected = false;
            DimenClass* firstDim = nullptr;
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
                EntData* e = el->Data();
                if (!e || !e->m_flags.selected || !e->CheckFlags()) continue;
                shownSelected = true;
                if (e->m_flags.type != ENT_DIMEN) continue;
                dimSelected = true;
                if (!firstDim) firstDim = static_cast<DimenClass*>(e);
            }
            return std::pair<bool, DimenClass*>{!shownSelected || dimSelected, firstDim};
        };
        // The deleted member names an entity that is flagged after it has been selected; null
        // means that none is.
        struct Case {
            const char* selection;
            std::vector<EntData*> selected;
            EntData* deleted;
            bool on;
            DimenClass* firstDim;
        };
        const Case cases[] = {
            {"nothing", {}, nullptr, true, nullptr},
            {"lines", {a, b}, nullptr, false, nullptr},
            {"a dimension", {second}, nullptr, true, second},
            {"lines and two dimensions", {a, second, first, b}, nullptr, true, first},
            {"lines and a deleted dimension", {a, first}, first, false, nullptr},
            {"a hidden dimension", {hidden}, nullptr, true, nullptr},
            {"a line and a hidden dimension", {hidden, a}, nullptr, false, nullptr},
        };
        kvoMenuItem* standards = menuBar->Menu()->FindItem(136 * 256 + 1);
        ASSERT_NE(standards, nullptr);
        for (Case const& c : cases)
            for (bool counted : {false, true}) {
                SCOPED_TRACE(std::string(c.selection) + (counted ? ", counted" : ""));
                gSelect->DeSelect(0);
                for (EntData* e : c.selected)
                    gSelect->SelectOne(e, 0, 1, 0);
                // Flagged after the selection is made, so the entity is deleted and still marked
                // as selected, and before the census is created, so the census meets it in that
                // state.
                if (c.deleted) c.deleted->m_flags.deleted = 2;
                std::optional<SelectionCensus> census;
                // The census exists in the counted pass alone. It lives to the end of the loop
                // body and so covers both the menu update and the search for the first dimension.
                if (counted) census.emplace();
                // The item starts in the state opposite to the expected one, so an update that
                // does nothing cannot pass.
                standards->SetEnabled(c.on ? 0 : 1);
                DIMEN_SelUpdate();
                const auto [on, firstDim] = everyEntity();
                // The program is checked against the walk and the walk against the table, so a
                // mistake in the walk shows up too.
                EXPECT_EQ(standards->IsEnabled() != 0, on);
                EXPECT_EQ(on, c.on);
                EXPECT_EQ(dimen_FindFirstSelectedDimEnt(nullptr), firstDim);
                EXPECT_EQ(firstDim, c.firstDim);
                // The same entities serve the next pass and the later cases, so the flag is
                // cleared again.
                if (c.deleted) c.deleted->m_flags.deleted = 0;
            }
        gSelect->DeSelect(0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DimensionApp, TheJourneysFixtureDrawingOpensWithItsDimensions) {
    Step([&] {
        const std::string kept = std::string(QM_JOURNEY_DATA) + "/dimensions.vq3";
        // With the variable set, the file is written and then opened and checked below in the same
        // run. Without it, the file already in the tree is what gets tested.
        if (std::getenv("QM_UPDATE_GOLDEN")) {
            Fixture(200, 160);
            DimenClass* second = Fixture(200, 240);
            // Setting the text again is followed by placing it at the anchor again, because the
            // checks below expect each value text to stand exactly there.
            second->SetTextStr(kDimTextValue, "45\xA1 30'")->m_pts[0] = second->GetPts(0);
            second->Regen();
            ASSERT_EQ(NATIVE_SaveDrawing(kept.c_str(), 2, 0), 1);
        }
        Reopen(kept, 2);
        std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 2u);
        for (DimenClass* d : dims) {
            d->DrawAllWindows(kDrawNormal);
            ASSERT_NE(d->GetTextPtr(kDimTextSuffix), nullptr);
            EXPECT_STREQ(d->GetTextPtr(kDimTextSuffix)->m_text, "TYP");
            // Positions are checked relative to each dimension's own anchor, so the checks hold
            // for both dimensions wherever they lie in the drawing.
            ExpectNear(d->GetTextPtr(kDimTextValue)->m_pts[0], d->GetPts(0));
            ExpectNear(d->GetTextPtr(kDimTextSuffix)->m_pts[0], d->GetPts(0) + Pt3D(1.6, 0, 0));
            EXPECT_NE(d->GetTextPtr(kDimTextValue)->GetTextType(), kDimStrokeFontId);
            EXPECT_EQ(d->GetTextPtr(kDimTextPrefix)->GetTextType(), kDimStrokeFontId);
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DimensionApp, TheShippedSymbolFileGivesTheGdtFontAndItsCodes) {
    Step([] {
        CharIdTable table;
        // Reading -1 before loading shows that the 97 found afterwards came from InitCharIdTable
        // and was not there from the start.
        EXPECT_EQ(table[0].code, -1) << "not loaded yet";
        table.InitCharIdTable();
        EXPECT_STREQ(table.GetFontName(nullptr, 0), "ZevedUvuruzaGDT");
        EXPECT_STREQ(table[0].name, "PlusMinus");
        EXPECT_EQ(table[0].code, 97);
        // An entry far from the first is checked as well, so a table that lost or gained a row on
        // the way would show.
        EXPECT_STREQ(table[36].name, "Slope");
        EXPECT_EQ(table[36].code, 75);
        EXPECT_EQ(table[36].byte, 75);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
