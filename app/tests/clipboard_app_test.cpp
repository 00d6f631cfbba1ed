// Edit > Cut and Edit > Paste across drawings in the running application: what the clipboard
// holds keeps no link into the drawing it came from, so that closing that drawing leaves
// nothing for a paste into another drawing, or for the clipboard's freeing at the quit, to reach.
#include "app/dimentools.h"
#include "app/tests/decal_spot.h"
#include "app/tests/links_inside.h"
#include "app/tests/solidtools_app.h"

#include "interaction/selection/entsel.h"
#include "model/annotations/group.h"
#include "model/annotations/hatch.h"
#include "model/annotations/symbol.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/dimensions/ndimradial.h"
#include "model/drafting/auxview.h"
#include "model/entities/entlistclipboard.h"
#include "model/undo/undo.h"
#include "platform/ui/menubar.h"
#include "tools/solids/solidbooluio.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Two tests cut and paste through the real Edit menu, using these menu and item numbers, and then
// look at the entities, the links, the undo count and the alerts that result. Each test is a table
// of cases whose make function builds entities in the current drawing and returns what is to be
// selected. The steps work on the program's shared state: thelist, gSelect, undo and
// globals->m_clipboard. Run is called once per case, so a case does not inherit the clipboard of
// the one before.
constexpr short kEditMenu = 130, kCutItem = 4, kPasteItem = 7;

// The helpers are static so that the captureless lambdas in the case tables can call them.
class ClipboardApp : public SolidToolsApp {
protected:
    // An entity of the current drawing, regenerated and shown.
    static EntData* Shown(EntData* e) {
        thelist->Insert(e);
        e->Regen();
        e->DrawAllWindows(kDrawNormal);
        return e;
    }
    // A hatch that follows the boundary.
    static EntData* HatchOf(EntData* boundary) {
        auto* hatch = new HatchClass(static_cast<HatchClass::HatchStruct const*>(nullptr));
        // The link has to exist before Shown regenerates the hatch: the hatch was built from a
        // null record, and the boundary reaches it only as the parent of this link.
        LINK_AddPCLink(boundary, hatch, LINK_HATCH, 0, LINK_CLASS_NORMAL);
        return Shown(hatch);
    }
    // An instance of a new one-line symbol "Mark".
    static EntData* MarkInstance() {
        SymbolClass* def = nullptr;
        // EXPECT and a null return stand in for ASSERT, which needs a function returning void. The
        // caller's ASSERT_NE on the entity then ends the step.
        EXPECT_EQ(SYMBOL_NewSymbol(&def, Pt3D(0, 0, 0), "Mark"), 1);
        if (!def) return nullptr;
        SYMBOL_AddMember(def, Shown(new LineClass(Pt3D(-1, 0, 0), Pt3D(1, 0, 0))));
        Pt3D at(2, 2, 0);
        return Shown(SYMBOL_CreateInstance(def, 1, &at, 0, Pt3D(1, 1, 1), Pt3D(0, 0, 0)));
    }
};

// Each case cuts in the first drawing, makes a second one, closes the first and only then pastes.
// The close must come before the paste: a link left over in the clipboard then leads to a drawing
// that is gone, which is the situation under test.
TEST_F(ClipboardApp, ACutEntityPastedIntoANewDrawingAfterItsOwnClosedKeepsNoLinkIntoIt) {
    // The defaults describe an entity that is cut alone, copied and gone from its drawing. A
    // refused case also sets copied to false, because the clipboard starts empty and the refusal
    // leaves it so.
    struct Case {
        const char* name;
        std::function<EntData*()> make; // what is cut
        bool withParents = false;       // cut with what it depends on, as a hatch goes
        bool copied = true;             // whether the clipboard takes a copy of it
        bool refused = false;           // whether the Cut refuses it and it stays
    };
    // Trailing values follow the field order withParents, copied, refused. The hatch's true,
    // false, true means that its circle is selected too, nothing reaches the clipboard and the
    // hatch stays.
    const std::vector<Case> cases = {
        {"decal on a block's top face",
         [] {
             SolidClass* block = AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
             FaceSpot spot;
             EXPECT_TRUE(SpotBelow(block, 0.5, 0.5, spot));
             kvoRenderDecal* decal = DecalAt(block, spot, 1, 1);
             EXPECT_NE(decal, nullptr);
             if (decal) {
                 EXPECT_EQ(decal->Regen(spot.hit[0], spot.normal, 0, 0, 0), 1);
             }
             return decal;
         }},
        {"radius dimension of a circle",
         [] {
             auto* circle = static_cast<CircleClass*>(Shown(new CircleClass(Pt3D(1, 1, 0), 1.5)));
             // This point is about 2.69 from the centre (1, 1), the root of 2.5 squared plus 1
             // squared, so it lies outside the circle.
             Pt3D at(3.5, 2, 0);
             return static_cast<EntData*>(CreateRadialOut(circle, &at, 1));
         }},
        {"hatch of a circle", [] { return HatchOf(Shown(new CircleClass(Pt3D(1, 1, 0), 1.5))); },
         true, false, true},
        {"symbol instance", [] { return MarkInstance(); }, false, false, true},
        {"drawing view of a block",
         [] {
             SolidClass* block = AddBlock(Pt3D(0, 0, 0), 4, 2, 1);
             Pt3D corners[2] = {Pt3D(-4, -3, 0), Pt3D(4, 3, 0)};
             auto* view = new AuxViewClass(curDrawView, corners, 1.0);
             view->m_flags.SetSubType(kAuxViewModelToSheet);
             view->OwnView()->MakeView(Pt3D(0, -100, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
             thelist->Insert(view);
             // The constructor is not given the block, so this link has to be in place before
             // Regen. Its class is loose where the hatch's is normal.
             LINK_AddPCLink(block, view, LINK_AUXVIEW_PARENT, 0, LINK_CLASS_LOOSE);
             EXPECT_EQ(view->Regen(), 1);
             return static_cast<EntData*>(view);
         }},
        {"union of two blocks",
         [] {
             EntData* a = AddBlock(Pt3D(0, 0, 0), 2, 2, 2);
             EntData* b = AddBlock(Pt3D(1, 1, 0), 2, 2, 2);
             // The second block is shifted by 1 in x and y, so the two share a part of 1 by 1 by 2
             // and the union is a real merge.
             EXPECT_TRUE(SOLIDU_Unite({a, b}));
             EntData* result = nullptr;
             // The union reports only success, so its result is searched for: the last solid in
             // the list whose CheckFlags is not zero, which passes over deleted entities.
             for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                 if (el->Data()->CheckFlags() && el->Data()->m_flags.type == ENT_SOLID)
                     result = el->Data();
             return result;
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The steps hold this variable and c by reference, so Run must be called within the same
        // iteration, while both still exist.
        short first = -1;
        Step([&] {
            FreeSnapping();
            first = CurrentId();
            EntData* e = c.make();
            ASSERT_NE(e, nullptr);
            // An entity without links would pass the later link checks without testing anything.
            ASSERT_NE(e->m_links, nullptr) << "linked in its drawing";
            gSelect->DeSelect(0);
            gSelect->SelectOne(e, 1, 1, 0);
            kvoList parents;
            // For the hatch this finds its circle, which then joins it in the selection.
            if (c.withParents) LINK_GetLinks(parents, e, LINK_DIR_PARENT, LINK_ALL);
            for (long i = 0; i < parents.Qty(); ++i)
                gSelect->SelectOne(static_cast<EntData*>(parents.Data(i)), 0, 1, 0);
            menuBar->Action(kEditMenu, kCutItem);
            EXPECT_EQ(globals->m_clipboard->GetFirst() != nullptr, c.copied);
            EXPECT_EQ(e->CheckFlags() != 0, c.refused) << "only a refused cut leaves it";
            EXPECT_TRUE(LinksStayIn(globals->m_clipboard, "the clipboard"));
            // Marked unchanged, so that closing this drawing in the next step does not raise the
            // matter of unsaved work.
            WINDOW_SetFileChanged(0);
        });
        CommandKey('n'); // File > New
        Step([&] {
            // Without a second, current drawing the paste would go back to where the entity came
            // from and prove nothing.
            ASSERT_EQ(WINDOW_CountDrawings(), 2);
            ASSERT_NE(CurrentId(), first);
            const short second = CurrentId();
            ASSERT_EQ(WINDOW_Close(first), 1);
            ASSERT_EQ(WINDOW_CountDrawings(), 1);
            ASSERT_EQ(CurrentId(), second);
            menuBar->Action(kEditMenu, kPasteItem);
            long pasted = 0;
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                pasted += el->Data()->CheckFlags() ? 1 : 0;
            // A refused cut left the clipboard empty, so no count is asked of its paste; the link
            // checks below still run.
            if (c.copied) {
                EXPECT_GT(pasted, 0) << "the paste brought its copy";
            }
            // Both lists are checked, since a paste could also tie the new copy to the one still
            // on the clipboard.
            EXPECT_TRUE(LinksStayIn(thelist, "the drawing"));
            EXPECT_TRUE(LinksStayIn(globals->m_clipboard, "the clipboard"));
            WINDOW_SetFileChanged(0);
        });
        // The quit frees the clipboard.
        EXPECT_EQ(Run(), 0);
        // A failed ASSERT inside a step leaves only that lambda, so the loop has to ask for itself
        // whether to go on.
        if (HasFatalFailure()) return;
    }
}

// What the clipboard cannot hold (a symbol, a hatch) is not cut: the Cut says so and takes
// nothing away, and the clipboard keeps what it held. What it can hold comes back with Paste.
TEST_F(ClipboardApp, ACutThatTheClipboardCannotHoldIsRefusedAndWhatItHoldsComesBack) {
    // The alert is compared in full, so any change to its wording has to be made here as well.
    const std::string refusal = "Symbols and hatches cannot go on the clipboard: nothing was cut. "
                                "Delete them, or cut the rest without them.";
    struct Case {
        const char* name;
        std::function<std::vector<EntData*>()> make; // the selection cut
        bool refused;
    };
    // One entity that cannot be held refuses the whole selection: in the last case the line must
    // stay along with the symbol instance.
    const std::vector<Case> cases = {
        {"a line",
         [] { return std::vector<EntData*>{Shown(new LineClass(Pt3D(1, 2, 0), Pt3D(5, 3, 0)))}; },
         false},
        {"a hatch without its boundary",
         [] { return std::vector<EntData*>{HatchOf(Shown(new CircleClass(Pt3D(1, 1, 0), 1.5)))}; },
         true},
        {"a hatch with its boundary",
         [] {
             EntData* circle = Shown(new CircleClass(Pt3D(1, 1, 0), 1.5));
             return std::vector<EntData*>{circle, HatchOf(circle)};
         },
         true},
        {"a symbol instance", [] { return std::vector<EntData*>{MarkInstance()}; }, true},
        {"a group of a line and a hatch",
         [] {
             // The hatch sits one level down, so the refusal has to look into the group's members
             // and not just at the selected entity.
             kvoList members;
             members.Add(Shown(new LineClass(Pt3D(1, 2, 0), Pt3D(5, 3, 0))));
             members.Add(HatchOf(Shown(new CircleClass(Pt3D(1, 1, 0), 1.5))));
             GroupClass* group = GROUP_CreateFromList(&members);
             return std::vector<EntData*>{Shown(group)};
         },
         true},
        {"a line and a symbol instance",
         [] {
             return std::vector<EntData*>{Shown(new LineClass(Pt3D(1, 2, 0), Pt3D(5, 3, 0))),
                                          MarkInstance()};
         },
         true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Step([&] {
            FreeSnapping();
            gSelect->DeSelect(0);
            // The undo history goes before the entities, as a command left in it could still refer
            // to something FreeList has freed.
            undo->Clear();
            thelist->FreeList(1);
            // The clipboard holds a circle from before.
            EntData* held = Shown(new CircleClass(Pt3D(9, 9, 0), 0.5));
            gSelect->SelectOne(held, 1, 1, 0);
            ENTLIST_Copy(0);
            // The refused branch reads the first clipboard entry without a null check and relies
            // on this.
            ASSERT_NE(globals->m_clipboard->GetFirst(), nullptr);
            gSelect->DeSelect(0);

            const std::vector<EntData*> selection = c.make();
            for (EntData* e : selection) {
                ASSERT_NE(e, nullptr);
                gSelect->SelectOne(e, 0, 1, 0);
            }
            // Alerts are cleared and undo commands counted after make has run, so that only what
            // the Cut itself adds is measured.
            boxes.clear();
            const long commands = undo->UndoCount();
            menuBar->Action(kEditMenu, kCutItem);
            if (c.refused) {
                ASSERT_EQ(boxes.size(), 1u) << "the Cut says why it takes nothing";
                EXPECT_EQ(boxes[0].text, refusal);
                EXPECT_EQ(boxes[0].title, "Cut");
                for (EntData* e : selection)
                    EXPECT_NE(e->CheckFlags(), 0) << "it stays in the drawing";
                EXPECT_EQ(undo->UndoCount(), commands) << "nothing to take back";
                // The clipboard must be as ENTLIST_Copy left it: one circle with nothing after it.
                EntData* kept = globals->m_clipboard->GetFirst()->Data();
                EXPECT_EQ(kept->m_flags.type, ENT_CIRCLE) << "the clipboard keeps what it held";
                EXPECT_EQ(globals->m_clipboard->GetFirst()->Next(), nullptr);
            } else {
                EXPECT_TRUE(boxes.empty());
                for (EntData* e : selection)
                    EXPECT_EQ(e->CheckFlags(), 0) << "cut away";
                menuBar->Action(kEditMenu, kPasteItem);
                // The cut original may still stand in the list, so lines with CheckFlags 0 are
                // passed over. A line adds 1 only when both ends match (1, 2) and (5, 3); a copy
                // pasted with an offset adds 0 and fails the count.
                long lines = 0;
                for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                    if (auto* line = dynamic_cast<LineClass*>(el->Data());
                        line && line->CheckFlags())
                        lines +=
                            line->GetPts(0) == Pt3D(1, 2, 0) && line->GetPts(1) == Pt3D(5, 3, 0);
                EXPECT_EQ(lines, 1) << "the paste brought the line back where it was";
            }
            WINDOW_SetFileChanged(0);
        });
        EXPECT_EQ(Run(), 0);
        if (HasFatalFailure()) return;
    }
}

} // namespace
