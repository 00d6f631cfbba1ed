// The Edit Object palette's pages in the running application: instances, lights, hatches,
// pictures, the display settings of solids, meshes and groups, meshes, dimensions, balloons,
// centre marks, section labels, tolerance frames, drawing views, assemblies and offset
// constraints. The values typed are applied as one undo step, refused or clamped as the pages
// say, and kept by both file forms.

#include "app/tests/entedit_app.h"

#include "app/tests/dialog_typing.h"
#include "display/views/docwindow.h"
#include "foundation/geometry/mat.h"
#include "foundation/strings/istring.h"
#include "interaction/dialogs/enteditdisplay.h"
#include "interaction/dialogs/gdtdlg.h"
#include "interaction/dialogs/gdtlists.h"
#include "interaction/dialogs/renderoptsdlg.h"
#include "interaction/dialogs/xhatchdlg.h"
#include "interaction/ui/kvoevent.h"
#include "model/annotations/dcmclass.h"
#include "model/annotations/hatch.h"
#include "model/annotations/pict.h"
#include "model/dimensions/dimendefaults.h"
#include "model/dimensions/ndimballoon.h"
#include "model/dimensions/ndimcentre.h"
#include "model/dimensions/ndimgdt.h"
#include "model/dimensions/ndimlinear.h"
#include "model/dimensions/ndimsection.h"
#include "model/drafting/auxview.h"
#include "model/entities/mesh.h"
#include "model/instances/inst.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_measure.h"
#include "model/solids/assembly.h"
#include "model/solids/primitives.h"
#include "model/solids/solidsubtypes.h"
#include "model/views/light.h"
#include "model/views/viewlist.h"
#include "platform/views/renderoptions.h"

namespace {

// Each test first queues its work with Step and related helpers, and Run at its end plays the
// queue inside the application. A step therefore sees what earlier steps' events did, and locals
// captured by reference must live until Run returns. The helpers below build entities, select them
// and read values back. A typical test makes and selects its entities, opens the palette, types,
// clicks Apply, then checks the values and the undo count. Many tests go on to undo, or to save
// and reopen in both file forms. An ASSERT that fails inside a step leaves that lambda, not the
// whole test.
class EntEditPagesApp : public EntEditApp {
protected:
    // Checks and returns in one call. A null entity skips the query, so the start value of -1
    // comes back and the caller's comparison with a positive volume fails as well, beside the
    // message given here.
    static double Volume(EntData* e) {
        double v = -1;
        EXPECT_TRUE(e && GEI_ClosedVolume(e, &v) == 1) << "no closed volume";
        return v;
    }
    // Replaces the selection rather than adding to it. The entities go in by list order, and an
    // empty list leaves nothing selected, which some tests use to make the palette load its values
    // afresh.
    static void SelectOnly(std::vector<EntData*> const& ents) {
        gSelect->DeSelect(1);
        for (EntData* e : ents)
            gSelect->SelectOne(e, 0, 1, 1);
    }
    // Walks the whole drawing list and skips entries marked deleted, since an entity can stay in
    // the list with that flag set. The result follows list order and may hold helper entities of
    // the same type, so callers filter or count it.
    static std::vector<EntData*> Live(int type) {
        std::vector<EntData*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* d = el->Data(); d && !d->m_flags.deleted && d->m_flags.type == type)
                out.push_back(d);
        return out;
    }
    // Sends the keyboard shortcut through the application instead of calling the undo code
    // directly. It queues a step of its own, so call it between steps, not inside one, and look at
    // the result in the step after it.
    void Undo() {
        Step([this] {
            script.PostKeyDown('z', 0, kModCmd);
            script.PostKeyUp('z', 0, kModCmd);
        });
    }
    // A 1 x 1 x 1 block and an instance of it made by the transform, as one command.
    static EntData* Instance(Matrix4 const& m) {
        // The open undo list gathers the block and the instance into one command, so a test that
        // counts undo steps afterwards starts from a closed list.
        undo->InitList("Draw", 1);
        auto* block = new BlockClass(Pt3D(0, 0, 0), 1, 1, 1);
        thelist->Insert(block);
        block->Regen();
        // Records for undo that the block was added: taking the command back removes it again. The
        // instance gets the same record below.
        block->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        EntData* inst = nullptr;
        EXPECT_EQ(INST_MakeInstance(block, &inst, m, 4, 1), 1);
        // The EXPECT above does not stop the function, so a failed instance has to be skipped
        // here. The undo list is still closed below, and the caller gets null to assert on.
        if (inst) {
            INST_RegenInstance(inst);
            inst->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        }
        undo->CloseList();
        ENTLIST_UpdateWindowExtents(1);
        return inst;
    }
    // Fills both halves of the matrix: the coefficients through scale, and the parameters (type,
    // factor, origin) that describe them. Uniform(2) has 2 on the first three diagonal places and
    // a stored factor of 2. The scale test checks both halves after an Apply, so a matrix with one
    // half unset would be a false start.
    static Matrix4 Uniform(double f) {
        Matrix4 m;
        m.scale(f, f, f);
        m.Type(MAT_TYPE_SCALE);
        m.Scale(f);
        m.Origin(Pt3D(0, 0, 0));
        return m;
    }
    // A drop-down's item texts, read through its current item, which is left as it was.
    static std::vector<std::string> Items(unsigned id) {
        // Stays empty when the palette is closed or the control is no list, so a caller comparing
        // the texts fails cleanly instead of going through a null pointer.
        std::vector<std::string> items;
        auto* list =
            Palette() ? dynamic_cast<kvoBaseListControl*>(Palette()->FindCtl(id)) : nullptr;
        if (!list) return items;
        // Kept because the loop below moves the current item to read each text. If nothing was
        // current this is the value for no item, and that same value is handed back at the end.
        const unsigned shown = CurItem(id);
        // Ends at whichever comes first: 16 items, an index the list refuses, or an item with no
        // text. The limit keeps a list that accepts every index from looping on.
        for (unsigned i = 0; i < 16 && list->SetCurItem(i); ++i) {
            char text[32] = {};
            if (!list->GetCurItem(text, sizeof text) || !text[0]) break;
            items.push_back(text);
        }
        list->SetCurItem(shown);
        return items;
    }
    // Returns a copy of the instance's transform, so a test can hold it while later steps change
    // the instance.
    static Matrix4 Stored(EntData* inst) {
        Matrix4 m;
        INST_GetXFormType(inst, &m, nullptr);
        return m;
    }
};

// Follows one factor through typing, Apply, undo, redo and both file forms. Volume is the
// independent witness: it grows with the cube of the factor, so 2 gives 8 and 3 gives 27 for a
// parent of volume 1, whatever the matrix claims about itself.
TEST_F(EntEditPagesApp, AScaleInstanceTakesATypedFactorAndCtrlZBringsTheOldOneBack) {
    EntData* inst = nullptr;
    double parent = 0;
    Step([&] {
        inst = Instance(Uniform(2));
        ASSERT_NE(inst, nullptr);
        // The volume of the 1 x 1 x 1 parent block, from which the expected 8 and 27 are worked
        // out.
        parent = 1;
        EXPECT_NEAR(Volume(inst), 8 * parent, 1e-6);
        SelectOnly({inst});
    });
    // Opens the palette here, with the instance already selected. The menu item is a toggle: a
    // second call closes the palette again, as the shading test near the end does on purpose.
    WindowItem18();
    long undos = 0;
    Step([&] {
        ASSERT_NE(Palette(), nullptr);
        Palette()->getTabPageMgr()->SetCurTab(50u);
        EXPECT_TRUE(Shown(2201)) << "one factor for a uniform scale";
        EXPECT_FALSE(Shown(2203));
        // The caption is compared with the string table entry, not with literal words, so the test
        // follows the text the program itself uses.
        EXPECT_EQ(Text(2200), SS_Text(873));
        // Read just before typing, so the later comparison covers the typing and the Apply
        // together. Creating the instance has already added its own command by now.
        undos = undo->UndoCount();
        Type(2201, "3");
    });
    // Typing, Apply and the checks sit in separate steps so that the events of one have been
    // handled before the next begins.
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        EXPECT_EQ(undo->UndoCount(), undos + 1) << "one undo step";
        EXPECT_NEAR(Volume(inst), 27 * parent, 1e-6);
        // Both descriptions of the transform are checked: the stored type and factor, and the
        // diagonal coefficients. An Apply that changed one of them without the other would pass
        // half of these lines.
        const Matrix4 m = Stored(inst);
        EXPECT_EQ(m.Type(), MAT_TYPE_SCALE);
        EXPECT_NEAR(m.Scale(), 3, 1e-12);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(m(i, i), 3, 1e-12);
    });
    Undo();
    Step([&] {
        EXPECT_NEAR(Volume(inst), 8 * parent, 1e-6) << "Ctrl+Z brings back the factor 2";
        EXPECT_NEAR(Stored(inst)(0, 0), 2, 1e-12);
    });
    // Redone, saved and reopened: the factor 3 and its volume.
    Step([this] {
        // Redo brings the factor 3 back after the undo above, so the files saved next hold the
        // edited value and not the first one.
        script.PostKeyDown('y', 16, kModCmd);
        script.PostKeyUp('y', 16, kModCmd);
    });
    // Mode 2 is the binary form and mode 1 the ASCII form. The second pass saves the drawing that
    // the first pass reopened, so the value survives two round trips by the end.
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            EXPECT_NEAR(Stored(inst)(0, 0), 3, 1e-12);
            // to_string turns the char into its number, giving docs/inst2.qm and docs/inst1.qm, so
            // the two forms do not overwrite each other.
            SaveAndReopen(root + "docs/inst" + std::to_string(mode) + ".qm", mode);
            EntData* back = nullptr;
            // The parent block is a solid too, so the type alone does not identify the instance in
            // the reopened drawing.
            for (EntData* e : Live(ENT_SOLID))
                if (INST_IsInstance(e)) back = e;
            ASSERT_NE(back, nullptr);
            const Matrix4 m = Stored(back);
            EXPECT_EQ(m.Type(), MAT_TYPE_SCALE);
            EXPECT_NEAR(m.Scale(), 3, 1e-12);
            EXPECT_NEAR(m(1, 1), 3, 1e-12);
            EXPECT_NEAR(Volume(back), 27 * parent, 1e-6);
            // Reopening builds new entities, so the next pass must look at this one and not at the
            // pointer from the drawing before it.
            inst = back;
        });
    }
    Step([] { Quit(); });
    // Everything above was queued; it runs here. The Quit step ends the application's loop, and
    // Run gives 0 for a clean end.
    ASSERT_EQ(Run(), 0);
}

// After the translate, mirror and rotate pages apply, the stored coefficients are what the
// stored parameters describe (not the old ones composed with themselves).
TEST_F(EntEditPagesApp, InstancePagesStoreTheTransformTheirParametersDescribe) {
    struct Case {
        const char* name;
        short units; // 1 inches, 4 millimetres
        Matrix4 made;
        unsigned page, field;
        const char* typed;
        Pt3D corner; // where the parent's corner (1, 1, 1) goes after the Apply, inches
    };
    // Writes the shift twice, once as coefficients and once as the origin parameter, so the
    // instance starts out with both in agreement.
    auto translation = [](Pt3D v) {
        Matrix4 m;
        m.translate(v.x, v.y, v.z);
        m.Type(MAT_TYPE_TRANSLATE);
        m.Origin(v);
        return m;
    };
    // The turn is about Z through the origin. XAxis is the field that holds the rotation axis
    // here; the other parameters stay as MAT_RotateArbAxis left them.
    auto rotation = [](double degrees) {
        Matrix4 m;
        MAT_RotateArbAxis(Pt3D(0, 0, 0), Pt3D(0, 0, 1), degrees, &m);
        m.XAxis(Pt3D(0, 0, 1));
        return m;
    };
    // A mirror in the plane x = 0. MAT_MirrorPlane supplies the coefficients, while the type, a
    // point of the plane and its normal are written by hand as the parameters.
    Matrix4 mirror;
    MAT_MirrorPlane(Pt3D(1, 0, 0), &mirror);
    mirror.Type(MAT_TYPE_MIRROR);
    mirror.Origin(Pt3D(0, 0, 0));
    mirror.XAxis(Pt3D(1, 0, 0));
    // Worked for the corner (1, 1, 1): a shift of (5, 2, 3) gives (6, 3, 4), while composing it
    // with the old (1, 2, 3) would give (7, 5, 7). Moving the mirror plane to x = 2 sends x = 1 to
    // 2 * 2 - 1 = 3. Half a turn about Z gives (-1, -1, 1). The millimetre rows type the same
    // lengths, 127 / 25.4 = 5 and 50.8 / 25.4 = 2.
    const std::vector<Case> cases = {
        {"translate, inches", 1, translation(Pt3D(1, 2, 3)), 49, 2151, "5", Pt3D(6, 3, 4)},
        {"translate, mm", 4, translation(Pt3D(1, 2, 3)), 49, 2151, "127", Pt3D(6, 3, 4)},
        {"mirror point, inches", 1, mirror, 51, 2251, "2", Pt3D(3, 1, 1)},
        {"mirror point, mm", 4, mirror, 51, 2251, "50.8", Pt3D(3, 1, 1)},
        {"rotate angle", 1, rotation(90), 52, 2301, "180", Pt3D(-1, -1, 1)},
    };
    // The palette stays open and follows the selection.
    WindowItem18();
    // Sized before the loop because the queued steps refer to its elements; growing it later would
    // move them and leave those references dangling.
    std::vector<EntData*> made(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // The steps capture the element this refers to, not the loop's local name, so they still
        // reach it when they run after the loop has ended. The case itself is captured by copy.
        EntData*& inst = made[i];
        Step([&, c] {
            // Set before the instance is selected, so the page fills its fields in this unit and
            // reads the typed text in it.
            prefs->m_units->m_unitType = c.units;
            inst = Instance(c.made);
            ASSERT_NE(inst, nullptr);
            SelectOnly({inst});
        });
        Step([&, c] {
            SCOPED_TRACE(c.name);
            ASSERT_NE(Palette(), nullptr);
            Palette()->getTabPageMgr()->SetCurTab(c.page);
            ASSERT_TRUE(Shown(c.field));
            Type(c.field, c.typed);
        });
        Step([&] { Click(kvoIdApply); });
        Step([&, c] {
            SCOPED_TRACE(c.name);
            const Matrix4 m = Stored(inst);
            // Points are row vectors multiplied from the left, which is why the shift is read from
            // row 3 of the matrix further down.
            const Pt3D p = Pt3D(1, 1, 1) * m;
            EXPECT_NEAR(p.x, c.corner.x, 1e-9);
            EXPECT_NEAR(p.y, c.corner.y, 1e-9);
            EXPECT_NEAR(p.z, c.corner.z, 1e-9);
            // Shift, mirror and turn all keep the size, so the volume must stay 1. A transform
            // that came out scaled, or a mirror giving a negative volume, would fail here.
            EXPECT_NEAR(Volume(inst), 1, 1e-6);
            // A later transform composes onto the stored coefficients, which agree with the
            // parameters.
            if (m.Type() == MAT_TYPE_TRANSLATE) {
                EXPECT_NEAR(m(3, 0), m.Origin().x, 1e-12);
                EXPECT_NEAR(m(3, 1), m.Origin().y, 1e-12);
            }
            if (m.Type() == MAT_TYPE_ROTATE) {
                EXPECT_NEAR(m.Angle(), 180, 1e-9);
            }
            // Clears the selection, so the next case's instance arrives as a new selection for the
            // open palette.
            SelectOnly({});
        });
    }
    // The unit preference is a global that outlives this step, so it is put back to inches once
    // the millimetre cases are done.
    Step([] {
        prefs->m_units->m_unitType = 1;
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Two lights with different cones show that limits are worked out per light and not from one
// shared value. The flip is then tested apart, because it acts at once and without Apply.
TEST_F(EntEditPagesApp, TheLightPageClampsConeAndDeltaAndFlipDirectionIsOneUndoStep) {
    LightClass* a = nullptr;
    LightClass* b = nullptr;
    Step([&] {
        a = Made(new LightClass(kLightSpot, Pt3D(0, 0, 5), Pt3D(0, 0, -1), 0.75));
        b = Made(new LightClass(kLightSpot, Pt3D(2, 0, 5), Pt3D(0, 0, -1), 0.75));
        // Different cones, 40 and 100, so the same typed delta must end as different values: 20
        // for one light and 50 for the other.
        a->m_coneAngle = 40;
        b->m_coneAngle = 100;
        SelectOnly({a, b});
    });
    WindowItem18();
    Step([&] {
        ASSERT_NE(Palette(), nullptr);
        Palette()->getTabPageMgr()->SetCurTab(55u);
        // Spot lights choose among the three kinds every light may take.
        EXPECT_EQ(CurItem(2451), 2u) << "the lights' own kind";
        // Item 2, the third text, is the current one, which matches the spot kind both lights were
        // made with.
        const std::vector<std::string> items = Items(2451);
        EXPECT_EQ(items, (std::vector<std::string>{"Distant", "Point", "Spot"}));
        EXPECT_TRUE(Shown(2470)) << "spot lights can be flipped";
    });
    // Cone and delta typed together and apart, against the mixed cones 40 and 100.
    struct Case {
        // An empty string means the field is not typed into at all, so it keeps what the page
        // shows.
        const char *cone, *delta;
        double coneA, deltaA, coneB, deltaB;
    };
    // The cases build on one another and must stay in this order. After the first the deltas are
    // 20 and 50, which the second keeps because both lie under 90, half of 180. The third brings
    // both lights to 2 and 1, and the last leaves the 60 and 0 that the reopened files are checked
    // against.
    const std::vector<Case> cases = {
        {"", "100", 40, 20, 100, 50},  // each light's delta is held to half its own cone
        {"200", "", 180, 20, 180, 50}, // 180 or more is 180
        {"-5", "100", 2, 1, 2, 1},     // 0 or less is 2, the delta to half the new cone
        {"60", "-3", 60, 0, 60, 0},    // the delta is 0 at least
        {"abc", "", 60, 0, 60, 0},     // garbage changes nothing
    };
    for (const Case& c : cases) {
        Step([&, c] {
            ASSERT_NE(Palette(), nullptr);
            Palette()->getTabPageMgr()->SetCurTab(55u);
            if (*c.cone) Type(2462, c.cone);
        });
        // The delta goes in as a step of its own, after the cone's typing has been handled. When
        // both are typed, the result must use the new cone as the limit: -5 becomes 2, so a delta
        // of 100 becomes 1.
        Step([&, c] {
            if (*c.delta) Type(2464, c.delta);
        });
        Step([&] { Click(kvoIdApply); });
        Step([&, c] {
            SCOPED_TRACE(std::string(c.cone) + " / " + c.delta);
            EXPECT_NEAR(a->m_coneAngle, c.coneA, 1e-9);
            EXPECT_NEAR(a->m_coneDelta, c.deltaA, 1e-9);
            EXPECT_NEAR(b->m_coneAngle, c.coneB, 1e-9);
            EXPECT_NEAR(b->m_coneDelta, c.deltaB, 1e-9);
        });
    }
    long undos = 0;
    Step([&] {
        // Resets the changed mark that earlier edits left set; otherwise the later check would
        // pass even if the flip did not mark the drawing.
        WINDOW_SetFileChanged(0);
        undos = undo->UndoCount();
        Palette()->getTabPageMgr()->SetCurTab(55u);
        // No Apply follows. The button itself turns both lights, so the undo count read just above
        // must grow by one from this click alone.
        Click(2470);
    });
    Step([&] {
        EXPECT_NEAR(a->Direction().z, 1, 1e-9) << "Flip Direction turned the light at once";
        EXPECT_NEAR(b->Direction().z, 1, 1e-9);
        EXPECT_EQ(undo->UndoCount(), undos + 1) << "as one undo step";
        EXPECT_NE(WINDOW_fileChangedState, 0) << "the drawing is marked changed";
    });
    Undo();
    Step([&] {
        EXPECT_NEAR(a->Direction().z, -1, 1e-9) << "Ctrl+Z restores the direction";
        EXPECT_NEAR(b->Direction().z, -1, 1e-9);
    });
    // The pointers a and b belong to the drawing before it was reopened, so the checks below look
    // the lights up again.
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            SaveAndReopen(root + "docs/lights" + std::to_string(mode) + ".qm", mode);
            const std::vector<EntData*> back = Live(ENT_LIGHT);
            ASSERT_EQ(back.size(), 2u);
            for (EntData* e : back) {
                // Both lights ended with the same cone and delta, so the order in which they are
                // read back does not matter.
                EXPECT_NEAR(static_cast<LightClass*>(e)->m_coneAngle, 60, 1e-9);
                EXPECT_NEAR(static_cast<LightClass*>(e)->m_coneDelta, 0, 1e-9);
            }
        });
    }
    Step([] { Quit(); });
    ASSERT_EQ(Run(), 0);
}

// First two scales that must be refused with a message and no change, then a valid rotation in the
// same palette session, which also shows that a refusal does not block the next Apply.
TEST_F(EntEditPagesApp, AHatchScaleOfZeroIsRefusedAndARotationTurnsTwoHatchesAsOneStep) {
    std::vector<EntData*> hatches;
    Step([&] {
        // Each circle is selected alone before the menu command runs, so two separate hatches come
        // out instead of one hatch with two boundaries. The size check below confirms this.
        for (short x : {150, 300}) {
            auto* c = new CircleClass(Model(x, 200), 0.3, Pt3D(0, 0, 1));
            thelist->Insert(c);
            c->Regen();
            SelectOnly({c});
            menuBar->Action(134 * 256 + 13);
        }
        hatches = Live(ENT_HATCH);
        ASSERT_EQ(hatches.size(), 2u);
        SelectOnly(hatches);
    });
    WindowItem18();
    double scale = 0;
    long undos = 0;
    const std::vector<std::string> refused = {"0", "-2"};
    for (const std::string& typed : refused) {
        Step([&, typed] {
            ASSERT_NE(Palette(), nullptr);
            Palette()->getTabPageMgr()->SetCurTab(75u);
            // Taken again for each refused text, so the comparison is with the value held just
            // before that Apply.
            scale = static_cast<HatchClass*>(hatches[0])->GetScale(1);
            undos = undo->UndoCount();
            // Drops messages caught earlier, so exactly one box afterwards means that this Apply
            // raised it.
            boxes.clear();
            Type(3451, typed);
        });
        Step([&] { Click(kvoIdApply); });
        Step([&, typed] {
            SCOPED_TRACE(typed);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, SS_Text(2387));
            EXPECT_EQ(boxes[0].title, SS_Text(2388));
            EXPECT_EQ(static_cast<HatchClass*>(hatches[0])->GetScale(1), scale);
            // At most one more: a refused Apply may or may not leave an undo step behind, and the
            // test accepts both. What counts is the unchanged scale above.
            EXPECT_LE(undo->UndoCount(), undos + 1);
        });
    }
    // Only the rotation is typed now. One Apply has to reach both hatches and still count as a
    // single undo step.
    Step([&] {
        Palette()->getTabPageMgr()->SetCurTab(75u);
        undos = undo->UndoCount();
        Type(3453, "45");
    });
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        for (EntData* h : hatches)
            EXPECT_NEAR(static_cast<HatchClass*>(h)->GetRotation(), 45, 1e-9);
        EXPECT_EQ(undo->UndoCount(), undos + 1);
    });
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            SaveAndReopen(root + "docs/hatched" + std::to_string(mode) + ".qm", mode);
            const std::vector<EntData*> back = Live(ENT_HATCH);
            ASSERT_EQ(back.size(), 2u);
            for (EntData* h : back)
                EXPECT_NEAR(static_cast<HatchClass*>(h)->GetRotation(), 45, 1e-9);
        });
    }
    Step([] { Quit(); });
    ASSERT_EQ(Run(), 0);
}

// Shows that one Apply writes both a typed number and a ticked box to every selected block, while
// an entity the page cannot edit is passed over.
TEST_F(EntEditPagesApp, TwoBlocksTakeIsoLinesAndTransparencyFromTheDisplayPage) {
    std::vector<EntData*> blocks;
    Step([&] {
        for (double x : {0.0, 3.0})
            blocks.push_back(Made(new BlockClass(Pt3D(x, 0, 0), 1, 1, 1)));
        // Makes the two blocks differ, which is what lets the blank field below be tested.
        static_cast<SolidClass*>(blocks[1])->data.IsoU = 2;
        // A line offered first is skipped, not refused.
        auto* line = Made(new LineClass(Pt3D(0, -2, 0), Pt3D(3, -2, 0)));
        // The line comes first on purpose: a page that judged the selection by its first entity
        // would not be offered here.
        SelectOnly({line, blocks[0], blocks[1]});
    });
    WindowItem18();
    long undos = 0;
    Step([&] {
        ASSERT_NE(Palette(), nullptr);
        Palette()->getTabPageMgr()->SetCurTab(24u);
        ASSERT_TRUE(Shown(901));
        EXPECT_EQ(Text(901), "") << "mixed iso lines are shown empty";
        undos = undo->UndoCount();
        Type(901, "6");
    });
    // Ticks the transparency box. Nothing reaches the blocks before the Apply in the next step.
    Step([&] { Click(906); });
    Step([&] { Click(kvoIdApply); });
    // Takes the list by value because the history containers are erased from it. The caller's
    // vector must stay whole, and the reopened drawing's list is a temporary anyway.
    auto expectApplied = [](std::vector<EntData*> list) {
        // The parts' history containers the palette made are not the blocks.
        std::erase_if(list, [](EntData* e) { return e->m_flags.subtype == kSolidHistory; });
        ASSERT_EQ(list.size(), 2u);
        for (EntData* e : list) {
            EXPECT_EQ(static_cast<SolidClass*>(e)->data.IsoU, 6);
            EXPECT_EQ(e->m_transparent, 1);
        }
    };
    Step([&] {
        EXPECT_EQ(undo->UndoCount(), undos + 1) << "one undo step";
        expectApplied(blocks);
    });
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            SaveAndReopen(root + "docs/display" + std::to_string(mode) + ".qm", mode);
            expectApplied(Live(ENT_SOLID));
        });
    }
    Step([] { Quit(); });
    ASSERT_EQ(Run(), 0);
}

// Separates the three points that define the mesh from the vertices built out of them: an edit
// must change the first and then rebuild the second.
TEST_F(EntEditPagesApp, AThreeNodeMeshTakesAVertexMovedInX) {
    MeshClass* mesh = nullptr;
    Pt3D corners[3] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 2, 0)};
    Step([&] {
        mesh = Made(new MeshClass(corners, 3));
        SelectOnly({mesh});
    });
    WindowItem18();
    long undos = 0;
    Step([&] {
        ASSERT_NE(Palette(), nullptr);
        Palette()->getTabPageMgr()->SetCurTab(18u);
        EXPECT_EQ(Text(609), "3");
        // The second vertex of the list.
        auto* list = static_cast<kvoBaseListControl*>(Palette()->FindCtl(607));
        ASSERT_NE(list, nullptr);
        // Index 1 is the second vertex, as the list counts from 0. Setting the item from code
        // moves the list alone, so the event below is dispatched by hand to make the page load
        // that vertex.
        list->SetCurItem(1u);
        kvoEventList change(0xE00, list);
        kvoDialog::SysDispatchEvent(Palette(), 607, change);
        // The caption confirms that the page switched to the second vertex before X is typed;
        // otherwise the 5 could land on another point.
        EXPECT_EQ(Text(600).find(" 2 of 3") != std::string::npos, true) << Text(600);
        undos = undo->UndoCount();
        Type(601, "5");
    });
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        ASSERT_GE(mesh->GetNumDefPts(), 3);
        // X takes the typed 5 while Y keeps its 0, and the first point is untouched, so the edit
        // reached one coordinate of one vertex.
        EXPECT_NEAR(mesh->m_pts[1].x, 5, 1e-9);
        EXPECT_NEAR(mesh->m_pts[1].y, 0, 1e-9);
        EXPECT_NEAR(mesh->m_pts[0].x, 0, 1e-9) << "the others stay";
        // Searches all built vertices because their order need not match the defining points. The
        // tolerance is wider here than for the points, which hold the typed value itself.
        bool moved = false;
        for (const auto& v : mesh->m_vertices)
            moved = moved || std::fabs(v.x - 5) < 1e-6;
        EXPECT_TRUE(moved) << "the mesh was rebuilt through the moved vertex";
    });
    Undo();
    Step([&] {
        EXPECT_NEAR(mesh->m_pts[1].x, 2, 1e-9);
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Several fields typed one after another must end in a single undo step, and a text size of 0 must
// not overwrite the stored one even though the field was touched.
TEST_F(EntEditPagesApp, ALinearDimensionTakesATypedTextOffsetAndTolerancesAndKeepsThem) {
    DimenClass* d = nullptr;
    double percent = 0;
    Step([&] {
        d = new HVPDim(&gDimenData, kDimSubHorizontal);
        d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        // The first two points lie 4 apart along X and the third stands one unit above their
        // middle.
        const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 1, 0)};
        d->AssignPts(pts, 3);
        d->TolTextPercent(0.75);
        Made(d);
        // Read back once the dimension is in the drawing, so the later comparison uses what was
        // really stored and not the 0.75 passed in.
        percent = d->TolTextPercent();
        SelectOnly({d});
    });
    WindowItem18();
    long undos = 0;
    Step([&] {
        ASSERT_NE(Palette(), nullptr);
        Palette()->getTabPageMgr()->SetCurTab(47u);
        ASSERT_TRUE(Shown(2051));
        // The units list: the drawing's unit, then the six units by name.
        const std::vector<std::string> items = Items(2058);
        // Item 0 follows the drawing's unit and the named units start at 1. The later unit tests
        // rely on this when they choose items by index.
        ASSERT_EQ(items.size(), 7u);
        EXPECT_EQ(items[0], SS_Text(2408));
        undos = undo->UndoCount();
        Type(2051, "0.5");
    });
    Step([&] { Type(2056, "0.01"); });
    Step([&] { Type(2057, "0.02"); });
    // A tolerance text of no size counts as left alone.
    Step([&] { Type(2064, "0"); });
    Step([&] { Click(kvoIdApply); });
    // The percentage is captured by reference because it gets its value when the first step runs,
    // long after this lambda is created.
    auto expectEdited = [&percent](DimenClass* e) {
        ASSERT_NE(e, nullptr);
        EXPECT_NEAR(e->TextOffset(0), 0.5, 1e-9);
        EXPECT_NEAR(e->TolUpper(), 0.01, 1e-9);
        EXPECT_NEAR(e->TolLower(), 0.02, 1e-9);
        EXPECT_NEAR(e->TolTextPercent(), percent, 1e-12) << "0% is not written";
    };
    Step([&] {
        EXPECT_EQ(undo->UndoCount(), undos + 1) << "one undo step";
        expectEdited(d);
    });
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            SaveAndReopen(root + "docs/dim" + std::to_string(mode) + ".qm", mode);
            // One dimension was drawn, so exactly one must come back; a second would mean that
            // saving or reopening had doubled it.
            const std::vector<EntData*> back = Live(ENT_DIMEN);
            ASSERT_EQ(back.size(), 1u);
            expectEdited(static_cast<DimenClass*>(back[0]));
        });
    }
    Step([] { Quit(); });
    ASSERT_EQ(Run(), 0);
}

// The Advanced button opens one dialog and that opens another, so a script hook answers both while
// the click is still being handled. The result must be in the frame without an Apply on the
// palette page.
TEST_F(EntEditPagesApp, TheToleranceFrameAdvancedDialogAcceptedWithANewDatumIsOneUndoStep) {
    GDTDim* frame = nullptr;
    Step([&] {
        frame = new GDTDim();
        GDTDimData& g = *frame->dimData.gdtData;
        GDTFeatureData& f = g.features[0];
        // A frame with a known tolerance and datum A, so that the change to D and the undo back to
        // A can both be seen.
        f.geomCharac = 8, f.tolShape = 1, f.tolValue = 0.05, f.matCond = 1;
        f.datums[0].layout = 1;
        f.datums[0].ref1[0] = 'A';
        frame->ToleranceType(2);
        frame->SetFont(globals->TextFontType());
        const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0)};
        frame->AssignPts(pts, 2);
        Made(frame);
        SelectOnly({frame});
    });
    WindowItem18();
    long undos = 0;
    Step([&] {
        ASSERT_NE(Palette(), nullptr);
        Palette()->getTabPageMgr()->SetCurTab(86u);
        ASSERT_TRUE(Enabled(4010)) << "Advanced is offered for one frame";
        undos = undo->UndoCount();
        // Installed before the click, because the dialogs run while Click is being handled. The
        // hook is called for each dialog as it opens and decides by the dialog's class what to do.
        DLG_GDTScriptSlot() = [](kvoDialog& dlg) {
            // Presses a button by dispatching its event straight to the dialog, without mouse
            // input.
            auto press = [&dlg](unsigned id) {
                kvoEventPushBtn e(0x500, dlg.FindCtl(id));
                kvoDialog::SysDispatchEvent(&dlg, id, e);
            };
            if (auto* gdt = dynamic_cast<kvoGDTDlgC*>(&dlg)) {
                // The outer dialog: pressing 327 opens the datum dialog, for which this same hook
                // is entered again. When that one has been applied, control returns here and the
                // outer dialog is applied.
                gdt->Tabs()->SetCurTab(200u);
                press(327);
                press(kvoIdApply);
            } else {
                // The datum dialog: the first datum becomes D.
                auto* r = dynamic_cast<kvoRadioBtnControl*>(dlg.FindCtl(107));
                ASSERT_NE(r, nullptr);
                // Checking the button from code does not tell the dialog, so the radio event below
                // is sent as well before the datum's letter is typed.
                r->SetChecked(1);
                kvoEventRadioBtn e(0x700, r);
                kvoDialog::SysDispatchEvent(&dlg, 107, e);
                TypeInto(dlg, 109, "D");
                press(kvoIdApply);
            }
        };
        Click(4010);
    });
    Step([&] {
        // The hook is global, so it is removed; otherwise the next dialog of this kind would be
        // driven by it too.
        DLG_GDTScriptSlot() = nullptr;
        // No click on the palette's own Apply came before this: accepting the dialog has already
        // written the new datum.
        EXPECT_EQ(frame->dimData.gdtData->features[0].datums[0].ref1[0], 'D');
        EXPECT_EQ(undo->UndoCount(), undos + 1) << "applied at once, as one undo step";
    });
    Undo();
    Step([&] {
        EXPECT_EQ(frame->dimData.gdtData->features[0].datums[0].ref1[0], 'A');
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Covers three Applies on the same two views: a refused 0, a valid 2 for both, and a page left
// untouched, which must add no undo step.
TEST_F(EntEditPagesApp, DrawingViewScalesRefuseZeroAndTheLabelFollowsTheNewScale) {
    std::vector<AuxViewClass*> views;
    Step([&] {
        for (int i = 0; i < 2; ++i) {
            // Places the views side by side in window pixels: the first from 100 to 340 and the
            // second from 400 to 640. Model then turns these into drawing coordinates.
            const short l = short(100 + 300 * i);
            Pt3D corners[2] = {Model(l, 150), Model(short(l + 240), 290)};
            // Keeps the frame's corners flat on the sheet, whatever depth Model gives for a window
            // point.
            corners[0].z = corners[1].z = 0;
            auto* view = new AuxViewClass(curDrawView, corners, 1.0);
            view->m_flags.SetSubType(kAuxViewModelToSheet);
            view->OwnView()->MakeView(Pt3D(0, -100, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
            AuxViewData& d = view->Data();
            d.winXMin = -1, d.winXMax = 1, d.winYMin = -1, d.winYMax = 1;
            view->Scale(i == 0 ? 0.5 : 2);
            auto* block = Made(new BlockClass(Pt3D(3.0 * i, 0, 0), 1, 1, 1));
            // Links the block to the view as its parent before the view is made, so the view has a
            // model when it is first generated.
            LINK_AddPCLink(block, view, LINK_AUXVIEW_PARENT, 0, 2);
            views.push_back(Made(view));
        }
        SelectOnly({views[0], views[1]});
    });
    WindowItem18();
    long undos = 0;
    Step([&] {
        ASSERT_NE(Palette(), nullptr);
        Palette()->getTabPageMgr()->SetCurTab(77u);
        ASSERT_TRUE(Shown(3551));
        EXPECT_EQ(Text(3551), "") << "two scales shown blank";
        boxes.clear();
        undos = undo->UndoCount();
        Type(3551, "0");
    });
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        // One box for the whole Apply, although two views were selected and both would have been
        // refused.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, SS_Text(2387));
        EXPECT_EQ(boxes[0].title, SS_Text(2388));
        // Compared exactly: a refused Apply must leave the values alone, not write them again with
        // rounding.
        EXPECT_EQ(views[0]->Scale(), 0.5);
        EXPECT_EQ(views[1]->Scale(), 2);
        char label[32];
        // The label is derived from the scale: 0.5 reads as (1:2) here, and the later 2 reads as
        // (2:1).
        AUXVIEW_ScaleLabel(views[0]->Scale(), label, sizeof label);
        EXPECT_STREQ(label, "(1:2)");
        // Both the messages and the undo count are taken afresh, so the checks after the second
        // Apply do not see the refusal.
        boxes.clear();
        Palette()->getTabPageMgr()->SetCurTab(77u);
        undos = undo->UndoCount();
        Type(3551, "2");
    });
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        for (AuxViewClass* v : views)
            EXPECT_EQ(v->Scale(), 2);
        char label[32];
        AUXVIEW_ScaleLabel(views[0]->Scale(), label, sizeof label);
        EXPECT_STREQ(label, "(2:1)");
        // An untouched page applies nothing and shows no message.
        undos = undo->UndoCount();
        // Both views now share the scale 2, and the page is applied with nothing typed. The next
        // step expects neither a message nor an undo step.
        Palette()->getTabPageMgr()->SetCurTab(77u);
        Click(kvoIdApply);
    });
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(undo->UndoCount(), undos);
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Mixed blends are left alone by an Apply, and a slider set to exactly 50 applies 50 to all.
TEST_F(EntEditPagesApp, AMixedBlendSlidToFiftyAppliesFifty) {
    std::vector<EntData*> blocks;
    Step([&] {
        for (double x : {0.0, 3.0})
            blocks.push_back(Made(new BlockClass(Pt3D(x, 0, 0), 1, 1, 1)));
        // Values on either side of 50, so that 50 for both cannot be mistaken for one of the old
        // values.
        static_cast<SolidClass*>(blocks[0])->data.Analysis.m_curvaturePercent = 20;
        static_cast<SolidClass*>(blocks[1])->data.Analysis.m_curvaturePercent = 80;
        SelectOnly(blocks);
    });
    WindowItem18();
    struct Case {
        bool slide;
        double first, second;
    };
    // The untouched case must come first, because it leaves 20 and 80 in place and so keeps the
    // blend mixed for the second. The sliding case makes both 50.
    for (const Case c : {Case{false, 20, 80}, Case{true, 50, 50}}) {
        Step([&, c] {
            ASSERT_NE(Palette(), nullptr);
            Palette()->getTabPageMgr()->SetCurTab(24u);
            EXPECT_EQ(Text(910), "") << "a mixed blend shows no value";
            if (c.slide) {
                auto* slider = Palette()->FindCtl(913);
                ASSERT_NE(slider, nullptr);
                // The slider is not moved itself; the event carries the new position in both its
                // value fields, as if the user had dragged it there.
                kvoEventSlider moved(0x900, slider);
                moved.m_dValue = 50;
                moved.m_value = 50;
                kvoDialog::SysDispatchEvent(Palette(), 913, moved);
            }
        });
        Step([&] { Click(kvoIdApply); });
        Step([&, c] {
            SCOPED_TRACE(c.slide);
            EXPECT_EQ(static_cast<SolidClass*>(blocks[0])->data.Analysis.m_curvaturePercent,
                      c.first);
            EXPECT_EQ(static_cast<SolidClass*>(blocks[1])->data.Analysis.m_curvaturePercent,
                      c.second);
            if (!c.slide) {
                // Mixed again for the next case.
                SelectOnly({});
                // Selecting the blocks again makes the page load its values once more, so the
                // second case starts from an untouched mixed slider.
                SelectOnly(blocks);
            }
        });
    }
    Step([] { Quit(); });
    ASSERT_EQ(Run(), 0);
}

// Two kinds of bad input are told apart. A number that is zero or nearly so is refused with a
// message, while text that is no number, or an empty field, counts as nothing typed and passes
// silently.
TEST_F(EntEditPagesApp, AZeroOrUnreadableFactorChangesNoInstance) {
    struct Case {
        const char* typed;
        bool message;
    };
    // 1e-9 can be read and is not zero, yet it is refused like 0, so the page's limit lies above
    // it. One instance serves all four cases because none may change it.
    const std::vector<Case> cases = {{"0", true}, {"1e-9", true}, {"abc", false}, {"", false}};
    EntData* inst = nullptr;
    Step([&] {
        inst = Instance(Uniform(2));
        ASSERT_NE(inst, nullptr);
        SelectOnly({inst});
    });
    WindowItem18();
    for (const Case& c : cases) {
        Step([&, c] {
            ASSERT_NE(Palette(), nullptr);
            Palette()->getTabPageMgr()->SetCurTab(50u);
            boxes.clear();
            Type(2201, c.typed);
        });
        Step([&] { Click(kvoIdApply); });
        Step([&, c] {
            SCOPED_TRACE(c.typed);
            EXPECT_EQ(boxes.size(), c.message ? 1u : 0u);
            if (c.message && !boxes.empty()) {
                EXPECT_EQ(boxes[0].text, SS_Text(2387));
                EXPECT_EQ(boxes[0].title, SS_Text(2388));
            }
            const Matrix4 m = Stored(inst);
            // Exact comparison on both the factor and the coefficient shows that nothing was
            // written, not even the same transform computed again.
            EXPECT_EQ(m.Scale(), 2);
            EXPECT_EQ(m(0, 0), 2);
            EXPECT_NEAR(Volume(inst), 8, 1e-6);
        });
    }
    Step([] { Quit(); });
    ASSERT_EQ(Run(), 0);
}

// Two pictures, one scaled with the view and one not: the box shows mixed, a click clears it
// and a second click ticks it; each Apply is one undo step and the files keep the setting.
TEST_F(EntEditPagesApp, PicturesTakeScaleWithViewFromTheirThreeStateBox) {
    std::vector<EntData*> pictures;
    Step([&] {
        for (int i = 0; i < 2; ++i) {
            auto* p = new PictClass(255, 0, 0);
            const double x = 3.0 * i;
            const Pt3D corners[] = {Pt3D(x, 1, 0), Pt3D(x + 1, 2, 0), Pt3D(x, 2, 0),
                                    Pt3D(x + 1, 1, 0)};
            p->AssignPts(corners, 4);
            // The first picture gets 0 and the second 1, which makes the box start in its mixed
            // state.
            p->Data().scaleToCorners = static_cast<unsigned char>(i);
            pictures.push_back(Made(p));
        }
        SelectOnly(pictures);
    });
    WindowItem18();
    struct Case {
        int clicks;
        unsigned char stored; // 255: each keeps its own
    };
    // The clicks add up across the cases: none leaves 0 and 1 as they are, the first click turns
    // mixed into cleared, and the next, starting from cleared, ticks the box. The 255 marks the
    // case where each picture keeps its own value.
    const std::vector<Case> cases = {{0, 255}, {1, 0}, {1, 1}};
    long undos = 0;
    for (const Case& c : cases) {
        Step([&, c] {
            ASSERT_NE(Palette(), nullptr);
            Palette()->getTabPageMgr()->SetCurTab(64u);
            ASSERT_TRUE(Shown(2901));
            undos = undo->UndoCount();
            for (int i = 0; i < c.clicks; ++i)
                Click(2901);
        });
        Step([&] { Click(kvoIdApply); });
        Step([&, c] {
            SCOPED_TRACE(c.clicks);
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(static_cast<PictClass*>(pictures[size_t(i)])->Data().scaleToCorners,
                          c.stored == 255 ? i : c.stored);
            // The untouched mixed box must add no undo step at all, while each real change adds
            // one for both pictures together.
            EXPECT_EQ(undo->UndoCount(), undos + (c.stored == 255 ? 0 : 1));
        });
    }
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            SaveAndReopen(root + "docs/pictures" + std::to_string(mode) + ".qm", mode);
            const std::vector<EntData*> back = Live(ENT_PICT);
            ASSERT_EQ(back.size(), 2u);
            for (EntData* e : back)
                EXPECT_EQ(static_cast<PictClass*>(e)->Data().scaleToCorners, 1);
        });
    }
    Step([] { Quit(); });
    ASSERT_EQ(Run(), 0);
}

// A face of the solid whose normal is n (-1 when none is).
long FaceFacing(SolidClass* s, Pt3D n) {
    // Asked for with face -1 and no other results, the query gives the number of faces, which
    // tells the search below when it has seen them all.
    long count = 0;
    GEI_GetFaceType(s, -1, nullptr, nullptr, nullptr, nullptr, &count);
    // Face numbers may have gaps, so the loop counts the faces it finds and stops after the last
    // one. The upper bound of 100000 ends the search if fewer faces answer than were counted.
    for (long id = 1, seen = 0; id < 100000 && seen < count; ++id) {
        Pt3D p, normal;
        if (!GEI_SolidPtNorm(s, id, 1000.5, 1000.5, &p, &normal)) continue;
        ++seen;
        // The dot product of two unit vectors is 1 when they agree, so the limit accepts a
        // deviation of about 0.08 degrees. The direction passed in must have length 1. If two
        // faces look the same way, the lower number wins.
        if (normal.x * n.x + normal.y * n.y + normal.z * n.z > 0.999999) return id;
    }
    return -1;
}

// The stored offset is in inches whatever the display unit, so 25.4 must be shown for the stored
// 1, and a typed 50.8 must be stored as 2. The solid's own geometry is then measured to confirm
// that it followed.
TEST_F(EntEditPagesApp, AnAssemblyOffsetTypedInMillimetresIsStoredInInches) {
    AssemblyClass* a = nullptr;
    Step([&] {
        prefs->m_units->m_unitType = 4;
        auto* fixed = Made(new BlockClass(Pt3D(0, 0, 0), 2, 2, 2));
        auto* moving = Made(new BlockClass(Pt3D(5, 0, 0), 1, 2, 3));
        a = new AssemblyClass;
        a->SetAsmType(1);
        a->SetOffset(1);
        // The moving block's bottom is mated to the fixed block's top. Both blocks were already
        // built by Made, which FaceFacing needs in order to find their faces.
        a->SetFromFace(FaceFacing(moving, Pt3D(0, 0, -1)), 1000.5, 1000.5);
        a->SetToFace(FaceFacing(fixed, Pt3D(0, 0, 1)), 1000.5, 1000.5);
        undo->InitList("Mate", 1);
        thelist->Insert(a);
        // The link class tells the two parts apart: FEATURE for the block that moves and NORMAL
        // for the one that stays. Both links and both faces have to be in place before Regen.
        LINK_AddPCLink(moving, a, LINK_ASSEMBLY, 0, LINK_CLASS_FEATURE);
        LINK_AddPCLink(fixed, a, LINK_ASSEMBLY, 0, LINK_CLASS_NORMAL);
        ASSERT_EQ(a->Regen(), 1);
        a->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        ENTLIST_UpdateWindowExtents(1);
        SelectOnly({a});
    });
    WindowItem18();
    long undos = 0;
    Step([&] {
        ASSERT_NE(Palette(), nullptr);
        Palette()->getTabPageMgr()->SetCurTab(74u);
        ASSERT_TRUE(Shown(3401));
        // Compares the first four characters, so the test does not depend on how many decimals the
        // field adds.
        EXPECT_EQ(Text(3401).substr(0, 4), "25.4") << "one inch in millimetres";
        undos = undo->UndoCount();
        Type(3401, "50.8");
    });
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        EXPECT_NEAR(a->GetOffset(), 2, 1e-12);
        Pt3D p, n;
        // Measures the built solid and not the stored number: the fixed top lies at z = 2 and the
        // offset is 2, so the face stands at z = 4.
        ASSERT_EQ(GEI_SolidPtNorm(a, a->data.RefId1, 1000.5, 1000.5, &p, &n), 1);
        EXPECT_NEAR(p.z, 4, 1e-9) << "the moving block stands two inches above the fixed top";
    });
    Undo();
    Step([&] {
        EXPECT_NEAR(a->GetOffset(), 1, 1e-12);
        // The millimetre preference is global, so inches are restored before the application ends.
        prefs->m_units->m_unitType = 1;
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// A typed sign is dropped: -0.3 must be stored as 0.3 in both marks, and it must read the same
// after saving.
TEST_F(EntEditPagesApp, ACentreMarkOverlapIsStoredAsItsMagnitude) {
    std::vector<EntData*> marks;
    Step([&] {
        for (int i = 0; i < 2; ++i) {
            auto* m = new CenterMark(&gDimenData);
            // A centre mark is defined by a single point, so the address of this one is passed as
            // an array of length 1.
            const Pt3D at(3.0 * i, 0, 0);
            m->AssignPts(&at, 1);
            m->dimData.firstOffset = 1;
            // Gives the marks different overlaps, 0.1 and 0.2, so the field has no common value to
            // show and starts blank.
            CenterMark::AxisOverlap(*m, 0.1 * (i + 1), 1);
            marks.push_back(Made(m));
        }
        SelectOnly(marks);
    });
    WindowItem18();
    long undos = 0;
    Step([&] {
        ASSERT_NE(Palette(), nullptr);
        Palette()->getTabPageMgr()->SetCurTab(73u);
        ASSERT_TRUE(Shown(3351));
        EXPECT_EQ(Text(3351), "") << "two overlaps shown blank";
        undos = undo->UndoCount();
        Type(3351, "-0.3");
    });
    Step([&] { Click(kvoIdApply); });
    // Used on the marks first and then on the dimensions read back from each file. The size check
    // also catches a mark lost or doubled in saving.
    auto expectOverlap = [](std::vector<EntData*> const& list) {
        ASSERT_EQ(list.size(), 2u);
        for (EntData* e : list)
            EXPECT_NEAR(CenterMark::AxisOverlap(*static_cast<DimenClass*>(e), 1), 0.3, 1e-12);
    };
    Step([&] {
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        expectOverlap(marks);
    });
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            SaveAndReopen(root + "docs/marks" + std::to_string(mode) + ".qm", mode);
            expectOverlap(Live(ENT_DIMEN));
        });
    }
    Step([] { Quit(); });
    ASSERT_EQ(Run(), 0);
}

// A balloon's text typed, then its frame turned into a split circle with a lower text, and back
// into a plain circle, which drops the lower text: each Apply one undo step.
TEST_F(EntEditPagesApp, ABalloonTakesItsTextFrameAndLowerText) {
    // Tracked through one pointer over all three cases: changing the frame changes this object's
    // subtype and does not replace the entity.
    DimenClass* balloon = nullptr;
    Step([&] {
        balloon = new BalloonDim(&gDimenData);
        const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0)};
        balloon->AssignPts(pts, 2);
        balloon->SetTextStr(0, "1");
        Made(balloon);
        SelectOnly({balloon});
    });
    WindowItem18();
    struct Case {
        unsigned char frame;
        // A null text means that the field is not typed into in that case, so what the balloon
        // already has must survive.
        const char *text, *lower;
        bool lowerShown, hasLower;
    };
    // Each case starts from the balloon the last one left. The 7 typed first has to outlast both
    // frame changes, while the B typed for frame 90 must be gone once the frame is 84 again.
    const std::vector<Case> cases = {
        {84, "7", nullptr, false, false},
        {90, nullptr, "B", true, true},
        {84, nullptr, nullptr, false, false},
    };
    long undos = 0;
    for (const Case& c : cases) {
        Step([&, c] {
            ASSERT_NE(Palette(), nullptr);
            Palette()->getTabPageMgr()->SetCurTab(72u);
            auto* frames = dynamic_cast<kvoBaseListControl*>(Palette()->FindCtl(3301));
            ASSERT_NE(frames, nullptr);
            // The event is sent when the frame really changes. If the balloon already has the
            // wanted frame, the list is left untouched and the Apply covers the text alone.
            if (balloon->m_flags.subtype != c.frame) {
                // The frames in their list's order.
                const unsigned char order[9] = {84, 85, 86, 87, 88, 89, 90, 91, 103};
                // The position in this table is the item's index in the drop-down: 84 is item 0
                // and 90 is item 6. The table has to match the list's order, or another frame
                // would be chosen.
                const auto* at = std::find(std::begin(order), std::end(order), c.frame);
                ASSERT_TRUE(frames->SetCurItem(unsigned(at - std::begin(order))));
                kvoEventDropDown chosen(0xE00, frames);
                kvoDialog::SysDispatchEvent(Palette(), 3301, chosen);
            }
            // Checked before Apply: the lower field appears or disappears as soon as a frame is
            // chosen, not when it is applied.
            EXPECT_EQ(Shown(3307), c.lowerShown);
            undos = undo->UndoCount();
            if (c.text) Type(3305, c.text);
        });
        // The lower text is typed in a later step, when the choice of frame has been handled and
        // its field is open.
        Step([&, c] {
            if (c.lower) Type(3307, c.lower);
        });
        Step([&] { Click(kvoIdApply); });
        Step([&, c] {
            SCOPED_TRACE(int(c.frame));
            EXPECT_EQ(undo->UndoCount(), undos + 1);
            EXPECT_EQ(balloon->m_flags.subtype, c.frame);
            ASSERT_NE(balloon->GetTextPtr(0), nullptr);
            EXPECT_STREQ(balloon->GetTextPtr(0)->m_text, "7");
            // A plain frame must hold no second text at all, so the pointer itself is tested
            // rather than an empty string.
            EXPECT_EQ(balloon->GetTextPtr(1) != nullptr, c.hasLower);
            if (c.lower && balloon->GetTextPtr(1)) {
                EXPECT_STREQ(balloon->GetTextPtr(1)->m_text, c.lower);
            }
        });
    }
    Step([] { Quit(); });
    ASSERT_EQ(Run(), 0);
}

// Two section labels, one flipped: the flip box shows mixed and the text field is closed; a
// click clears the box and Apply turns the flipped one back, the offset typed reaching both.
TEST_F(EntEditPagesApp, SectionLabelsTakeFlipAndOffsetTogether) {
    std::vector<SectionDimen*> labels;
    Step([&] {
        for (int i = 0; i < 2; ++i) {
            auto* label = new SectionDimen();
            label->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
            label->SetFont(globals->TextFontType());
            // Both labels start with the offset 0.5, so the typed 0.75 shows a change in each of
            // them.
            label->dimData.firstOffset = 0.5;
            const Pt3D a(3.0 * i, 0, 0), b(3.0 * i, 4, 0);
            // The section line is given by its two ends with the middle point between them.
            const Pt3D line[3] = {a, (a + b) * 0.5, b};
            label->AssignPts(line, 3);
            label->SetTextStr(0, "A");
            label->SetTextStr(1, "A");
            // The first label is unflipped and the second flipped, so the box must show its third,
            // unknown state.
            label->SetFlipDirection(short(i));
            labels.push_back(Made(label));
        }
        SelectOnly({labels[0], labels[1]});
    });
    WindowItem18();
    long undos = 0;
    Step([&] {
        ASSERT_NE(Palette(), nullptr);
        Palette()->getTabPageMgr()->SetCurTab(76u);
        ASSERT_TRUE(Shown(3501));
        auto* flip = static_cast<kvoCheckBtnControl*>(Palette()->FindCtl(3501));
        EXPECT_TRUE(flip->IsUnknown()) << "the labels differ";
        // With two labels the text cannot be edited, and the check after Apply confirms that the
        // text of both is still A.
        EXPECT_FALSE(Enabled(3500)) << "the text only for one label";
        undos = undo->UndoCount();
        // One click takes the box from mixed to cleared, which stands for unflipped. Apply must
        // therefore change the second label and leave the first as it was.
        Click(3501);
    });
    Step([&] { Type(3502, "0.75"); });
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        for (SectionDimen* l : labels) {
            EXPECT_EQ(l->DirectionIsFlipped(), 0);
            EXPECT_NEAR(l->FirstOffset(0), 0.75, 1e-9);
            ASSERT_NE(l->GetTextPtr(0), nullptr);
            EXPECT_STREQ(l->GetTextPtr(0)->m_text, "A") << "the text left alone";
        }
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// A group of two blocks and a nested group holding a mesh, selected with a line: the Display
// tab merges the members, writes every one of them, and one Ctrl+Z takes it back.
TEST_F(EntEditPagesApp, TheDisplayPageMergesAndWritesAGroupsMembers) {
    std::vector<EntData*> blocks;
    MeshClass* mesh = nullptr;
    GroupClass* group = nullptr;
    Step([&] {
        for (double x : {0.0, 3.0})
            blocks.push_back(Made(new BlockClass(Pt3D(x, 0, 0), 1, 1, 1)));
        // Different values, 1 and 3, make the merged iso lines mixed, and they also let the undo
        // check tell whether each block got its own value back.
        static_cast<SolidClass*>(blocks[0])->data.IsoU = 1;
        static_cast<SolidClass*>(blocks[1])->data.IsoU = 3;
        Pt3D corners[3] = {Pt3D(0, 3, 0), Pt3D(1, 3, 0), Pt3D(0, 4, 0)};
        mesh = Made(new MeshClass(corners, 3));
        kvoList inner;
        inner.Add(mesh, nullptr);
        // The mesh sits one level deeper, so reaching it shows that groups inside groups are
        // walked too.
        GroupClass* nested = Made(GROUP_CreateFromList(&inner));
        kvoList members;
        members.Add(blocks[0], nullptr);
        // The blocks are added before the nested group. The walk meets a solid first, which is why
        // stopping at the first member gives one solid and no mesh.
        members.Add(blocks[1], nullptr);
        members.Add(nested, nullptr);
        group = Made(GROUP_CreateFromList(&members));
        ASSERT_NE(group, nullptr);
        // When the merge walk stops, by mode.
        struct Case {
            GrpDisplayEntData::eStopMode mode;
            int32_t solids, meshes;
        };
        for (const Case c : {Case{GrpDisplayEntData::kStopFirst, 1, 0},
                             Case{GrpDisplayEntData::kStopAllKinds, 2, 1},
                             Case{GrpDisplayEntData::kStopNever, 2, 1}}) {
            SCOPED_TRACE(int(c.mode));
            GrpDisplayEntData record(group, c.mode);
            EXPECT_EQ(record.solids, c.solids);
            EXPECT_EQ(record.meshes, c.meshes);
            EXPECT_EQ(record.surfaces, 0);
        }
        // The walk that collects every kind reports two things: a flag saying that the iso lines
        // differ, and the transparency the members have in common.
        GrpDisplayEntData all(group, GrpDisplayEntData::kStopAllKinds);
        EXPECT_EQ(all.isoUFlag, 1) << "the blocks' iso lines differ";
        EXPECT_EQ(all.transparent, 0);
        // Anything but a group merges nothing.
        EXPECT_EQ(GrpDisplayEntData(blocks[0], GrpDisplayEntData::kStopFirst).isoU,
                  GrpDisplayEntData::kNoValue);
        auto* line = Made(new LineClass(Pt3D(0, -2, 0), Pt3D(3, -2, 0)));
        // The line is selected along with the group to show that the page skips it and still
        // offers the group's members.
        SelectOnly({line, group});
    });
    WindowItem18();
    long undos = 0;
    Step([&] {
        ASSERT_NE(Palette(), nullptr);
        Palette()->getTabPageMgr()->SetCurTab(24u);
        ASSERT_TRUE(Shown(901));
        EXPECT_EQ(Text(901), "");
        undos = undo->UndoCount();
        Type(901, "5");
    });
    // Ticks transparency as well, because the iso lines belong to the solids while transparency
    // must reach the mesh too.
    Step([&] { Click(906); });
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        for (EntData* b : blocks) {
            EXPECT_EQ(static_cast<SolidClass*>(b)->data.IsoU, 5);
            EXPECT_EQ(b->m_transparent, 1);
        }
        EXPECT_EQ(mesh->m_transparent, 1) << "the nested group's mesh";
    });
    // One undo has to reverse the change in every member at once, nested ones included.
    Undo();
    Step([&] {
        EXPECT_EQ(static_cast<SolidClass*>(blocks[0])->data.IsoU, 1);
        EXPECT_EQ(static_cast<SolidClass*>(blocks[1])->data.IsoU, 3);
        for (EntData* b : blocks)
            EXPECT_EQ(b->m_transparent, 0) << "Ctrl+Z takes the transparency back";
        EXPECT_EQ(mesh->m_transparent, 0);
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Two offset constraints between lines: the distance shows in millimetres, a typed one reaches
// both in inches as one undo step; a constraint of another kind selected hides the page.
TEST_F(EntEditPagesApp, OffsetConstraintsTakeATypedDistance) {
    std::vector<DCMClass*> offsets;
    DCMClass* parallel = nullptr;
    Step([&] {
        prefs->m_units->m_unitType = 4;
        // Builds a constraint of the given kind and links it to both lines, but leaves it out of
        // the drawing. The caller sets its value first and then passes it to Made.
        auto record = [](short kind, EntData* a, EntData* b) {
            auto* d = new DCMClass(kind);
            LINK_AddPCLink(a, d, LINK_CONSTRAINTS, 0, 1);
            LINK_AddPCLink(b, d, LINK_CONSTRAINTS, 0, 1);
            return d;
        };
        for (int i = 0; i < 2; ++i) {
            // Each pair of lines runs parallel at a distance of 1, which agrees with the value
            // stored in its constraint.
            auto* a = Made(new LineClass(Pt3D(0, 3.0 * i, 0), Pt3D(4, 3.0 * i, 0)));
            auto* b = Made(new LineClass(Pt3D(0, 3.0 * i + 1, 0), Pt3D(4, 3.0 * i + 1, 0)));
            DCMClass* d = record(DCM_OFFSET, a, b);
            d->value = 1;
            offsets.push_back(Made(d));
            // One constraint of another kind, on the first pair of lines, is enough to make the
            // selection mixed.
            if (i == 0) parallel = Made(record(DCM_PARALLEL, a, b));
        }
        SelectOnly({offsets[0], offsets[1], parallel});
    });
    WindowItem18();
    Step([&] {
        ASSERT_NE(Palette(), nullptr);
        // The page counts as hidden either way: the tab cannot be chosen at all, or it can but its
        // field is not shown.
        EXPECT_FALSE(Palette()->getTabPageMgr()->SetCurTab(93u) && Shown(4240))
            << "another kind of constraint hides the page";
        // Reduces the selection to the two offsets. The next step then finds the page, since the
        // open palette follows the selection.
        SelectOnly({offsets[0], offsets[1]});
    });
    long undos = 0;
    Step([&] {
        Palette()->getTabPageMgr()->SetCurTab(93u);
        ASSERT_TRUE(Shown(4240));
        EXPECT_EQ(Text(4240).substr(0, 4), "25.4");
        undos = undo->UndoCount();
        Type(4240, "50.8");
    });
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        // 50.8 mm / 25.4 = 2 inches, stored in both constraints.
        for (DCMClass* d : offsets)
            EXPECT_NEAR(d->value, 2, 1e-12);
    });
    Undo();
    Step([&] {
        for (DCMClass* d : offsets)
            EXPECT_NEAR(d->value, 1, 1e-12);
        prefs->m_units->m_unitType = 1;
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// A mesh through three lines: the sample count typed rebuilds it, a count of 1 or garbage is
// left alone, and the spacing chosen is stored.
TEST_F(EntEditPagesApp, AMeshThroughCurvesTakesItsSampleCountAndSpacing) {
    MeshClass* mesh = nullptr;
    Step([&] {
        undo->InitList("Draw", 1);
        mesh = new MeshClass();
        mesh->m_flags.SetSubType(MESH_CURVES_LENGTH);
        // Starts with a spacing other than the one chosen at the end, so that choosing "Equal"
        // makes a visible change.
        mesh->m_spacingKind = 2;
        thelist->Insert(mesh);
        for (int i = 0; i < 3; ++i) {
            auto* line = new LineClass(Pt3D(0, i, i * i), Pt3D(5, i, 0));
            thelist->Insert(line);
            line->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            // The curves are linked before the mesh is regenerated, because it is built by
            // sampling them.
            LINK_AddPCLink(line, mesh, LINK_CMESH, 0, LINK_CLASS_NORMAL);
        }
        mesh->m_numSamples = 25;
        mesh->Regen();
        mesh->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        // Three curves with 25 samples each give 75 vertices. The later cases use the same
        // product.
        ASSERT_EQ(mesh->NumVertices(), 75);
        SelectOnly({mesh});
    });
    WindowItem18();
    struct Case {
        const char* typed;
        long vertices;
    };
    // A count of 10 gives 3 * 10 = 30 vertices. The texts 1 and abc must leave that 30 standing,
    // and 4 then gives 12, which shows that the page still works after input it ignored. The order
    // matters, as each case builds on the mesh before it.
    for (const Case c : {Case{"10", 30}, Case{"1", 30}, Case{"abc", 30}, Case{"4", 12}}) {
        Step([&, c] {
            ASSERT_NE(Palette(), nullptr);
            Palette()->getTabPageMgr()->SetCurTab(19u);
            ASSERT_TRUE(Shown(651));
            Type(651, c.typed);
        });
        Step([&] { Click(kvoIdApply); });
        Step([&, c] {
            SCOPED_TRACE(c.typed);
            EXPECT_EQ(mesh->NumVertices(), c.vertices);
        });
    }
    Step([&] {
        Palette()->getTabPageMgr()->SetCurTab(19u);
        // "Equal" spacing, the first of the list.
        static_cast<kvoDropDownControl*>(Palette()->FindCtl(650))->SetCurItem(0u);
        // No event was sent for the new item, so Apply has to read the drop-down's current item
        // itself. The list of mesh vertices is different: there the page must be told.
        Click(kvoIdApply);
    });
    Step([&] {
        // The first item, index 0, is stored as 1. The vertex count stays at 12, so changing the
        // spacing did not disturb the samples.
        EXPECT_EQ(mesh->m_spacingKind, 1);
        EXPECT_EQ(mesh->NumVertices(), 12);
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Two dimensions that differ in leading zeros: the box shows mixed until clicked, a click
// clears it for both, the next ticks it for both; the other dimension boxes are left alone.
TEST_F(EntEditPagesApp, DimensionZeroBoxesHaveThreeStates) {
    std::vector<DimenClass*> dims;
    Step([&] {
        for (int i = 0; i < 2; ++i) {
            auto* d = new HVPDim(&gDimenData, kDimSubHorizontal);
            d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
            const Pt3D pts[3] = {Pt3D(0, 3.0 * i, 0), Pt3D(4, 3.0 * i, 0), Pt3D(2, 3.0 * i + 1, 0)};
            d->AssignPts(pts, 3);
            // Both settings differ between the two dimensions. The leading box will be clicked and
            // the trailing one left alone, so the second serves as a control.
            d->DimLeadingZeros(short(i));
            d->DimTrailingZeros(short(i));
            dims.push_back(static_cast<DimenClass*>(Made(d)));
        }
        SelectOnly({dims[0], dims[1]});
    });
    WindowItem18();
    struct Case {
        int clicks;
        short leading; // -1: each keeps its own
    };
    long undos = 0;
    // Mixed turns to cleared on the first click and to ticked on the next. The first case has no
    // click and must write nothing, which leaves the box mixed for the second.
    for (const Case c : {Case{0, -1}, Case{1, 0}, Case{1, 1}}) {
        Step([&, c] {
            ASSERT_NE(Palette(), nullptr);
            Palette()->getTabPageMgr()->SetCurTab(47u);
            auto* box = static_cast<kvoCheckBtnControl*>(Palette()->FindCtl(2060));
            ASSERT_NE(box, nullptr);
            // Worked out from the dimensions as they stand, so the same check expects a mixed box
            // in the first two cases and a plain one in the third, when both agree.
            const bool differ = dims[0]->DimLeadingZeros() != dims[1]->DimLeadingZeros();
            EXPECT_EQ(box->IsUnknown() != 0, differ) << "mixed while the dimensions differ";
            undos = undo->UndoCount();
            for (int i = 0; i < c.clicks; ++i)
                Click(2060);
        });
        Step([&] { Click(kvoIdApply); });
        Step([&, c] {
            SCOPED_TRACE(c.clicks);
            for (int i = 0; i < 2; ++i) {
                // The first dimension was made without leading zeros and the second with them, so
                // an untouched case expects the value to follow the index.
                EXPECT_EQ(dims[size_t(i)]->DimLeadingZeros() != 0,
                          c.leading == -1 ? i != 0 : c.leading != 0);
                EXPECT_EQ(dims[size_t(i)]->DimTrailingZeros() != 0, i != 0)
                    << "the untouched box changes nothing";
            }
            // No click means no undo step; one click means one step for both dimensions.
            EXPECT_EQ(undo->UndoCount(), undos + (c.leading == -1 ? 0 : 1));
        });
    }
    Step([] { Quit(); });
    ASSERT_EQ(Run(), 0);
}

// An assembly mating the bottom of a moving block to the top of a fixed one, as one command.
AssemblyClass* Mate(double offset, double x) {
    // The x argument shifts both blocks together, so two assemblies can stand apart in one
    // drawing. The moving block starts 5 to the side and is brought into place by the assembly's
    // Regen.
    auto* fixed = new BlockClass(Pt3D(x, 0, 0), 2, 2, 2);
    auto* moving = new BlockClass(Pt3D(x + 5, 0, 0), 1, 2, 3);
    auto* a = new AssemblyClass;
    undo->InitList("Mate", 1);
    // The casts give the braced list one element type. Both blocks are inserted and built before
    // their faces are looked up below, since FaceFacing works on the finished solid.
    for (SolidClass* s : {static_cast<SolidClass*>(fixed), static_cast<SolidClass*>(moving)}) {
        thelist->Insert(s);
        s->Regen();
        s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    }
    a->SetAsmType(1);
    a->SetOffset(offset);
    a->SetFromFace(FaceFacing(moving, Pt3D(0, 0, -1)), 1000.5, 1000.5);
    a->SetToFace(FaceFacing(fixed, Pt3D(0, 0, 1)), 1000.5, 1000.5);
    thelist->Insert(a);
    LINK_AddPCLink(moving, a, LINK_ASSEMBLY, 0, LINK_CLASS_FEATURE);
    LINK_AddPCLink(fixed, a, LINK_ASSEMBLY, 0, LINK_CLASS_NORMAL);
    // EXPECT is used because ASSERT cannot leave a function that returns a value. A failed build
    // is reported here, and the undo list is still closed below.
    EXPECT_EQ(a->Regen(), 1);
    a->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    undo->CloseList();
    ENTLIST_UpdateWindowExtents(1);
    return a;
}

// The one live entity of the type (and subtype, when one is given) in the current drawing.
EntData* One(int type, int subtype = -1) {
    // Returns null both when nothing matches and when more than one entity does, so a duplicate
    // made by saving is caught as well. A negative subtype accepts every subtype; callers test the
    // result before using it.
    EntData* found = nullptr;
    int n = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (EntData* d = el->Data(); d && !d->m_flags.deleted && d->m_flags.type == type &&
                                     (subtype < 0 || d->m_flags.subtype == subtype)) {
            found = d;
            ++n;
        }
    EXPECT_EQ(n, 1) << "entities of type " << type << " subtype " << subtype;
    return n == 1 ? found : nullptr;
}

// One drawing edited on the mesh, tolerance-frame, drawing-view, assembly, offset-constraint and
// balloon pages, each Apply one undo step; saved binary and ASCII and reopened, it holds every
// edited value.
TEST_F(EntEditPagesApp, EditsOnEveryPageSurviveBothFileForms) {
    // One row describes a whole page test: how to make the entity, what to type, and what to
    // expect in the reopened file. Adding a page means adding a row; the loops at the end need no
    // change.
    struct Page {
        const char* name;
        unsigned tab;
        std::function<EntData*()> make;
        std::vector<std::function<void()>> edits; // one step each
        std::function<void()> check;              // on the drawing read back
    };
    // Chooses a balloon frame through the drop-down, sending the event a real choice would send,
    // so that the lower text field opens for the step after it.
    auto frames = [this](unsigned char frame) {
        auto* list = dynamic_cast<kvoBaseListControl*>(Palette()->FindCtl(3301));
        ASSERT_NE(list, nullptr);
        const unsigned char order[9] = {84, 85, 86, 87, 88, 89, 90, 91, 103};
        const auto* at = std::find(std::begin(order), std::end(order), frame);
        ASSERT_TRUE(list->SetCurItem(unsigned(at - std::begin(order))));
        kvoEventDropDown chosen(0xE00, list);
        kvoDialog::SysDispatchEvent(Palette(), 3301, chosen);
    };
    // All the entities share one drawing, so each check has to find its own without help. The
    // tolerance frame and the balloon are both dimensions and the assembly is a solid among
    // blocks; these three are therefore looked up by subtype too.
    const std::vector<Page> pages = {
        {"vertex mesh",
         18,
         [this] {
             Pt3D corners[3] = {Pt3D(0, 10, 0), Pt3D(2, 10, 0), Pt3D(0, 12, 0)};
             return Made(new MeshClass(corners, 3));
         },
         {[] {
              auto* list = static_cast<kvoBaseListControl*>(Palette()->FindCtl(607));
              ASSERT_NE(list, nullptr);
              list->SetCurItem(1u);
              kvoEventList change(0xE00, list);
              kvoDialog::SysDispatchEvent(Palette(), 607, change);
          },
          [this] { Type(601, "5"); }},
         [] {
             auto* m = static_cast<MeshClass*>(One(ENT_MESH));
             ASSERT_NE(m, nullptr);
             ASSERT_GE(m->GetNumDefPts(), 3);
             // The second vertex carries the typed X, and the third keeps its Y of 12, which shows
             // that the other points were saved unchanged.
             EXPECT_NEAR(m->m_pts[1].x, 5, 1e-9);
             EXPECT_NEAR(m->m_pts[2].y, 12, 1e-9);
         }},
        {"tolerance frame",
         86,
         [this] {
             auto* frame = new GDTDim();
             GDTFeatureData& f = frame->dimData.gdtData->features[0];
             f.geomCharac = 8, f.tolShape = 1, f.tolValue = 0.05, f.matCond = 1;
             frame->ToleranceType(2);
             frame->SetFont(globals->TextFontType());
             const Pt3D pts[2] = {Pt3D(10, 10, 0), Pt3D(11, 11, 0)};
             frame->AssignPts(pts, 2);
             return Made(frame);
         },
         {[this] { Type(4001, "0.3"); },
          [] {
              // Millimetres, the fourth unit of the list.
              static_cast<kvoDropDownControl*>(Palette()->FindCtl(4003))->SetCurItem(4u);
          }},
         [] {
             auto* d = static_cast<DimenClass*>(One(ENT_DIMEN, kDimSubGDT));
             ASSERT_NE(d, nullptr);
             EXPECT_NEAR(d->ArrowLeader(1), 0.3, 1e-9);
             // Item 4 of the list was chosen and the stored unit is 4 as well, since item 0 stands
             // for the drawing's own unit.
             EXPECT_EQ(d->GetDisplayUnits(0), 4);
             ASSERT_NE(d->dimData.gdtData, nullptr);
             // The tolerance set when the frame was made must come through an edit that did not
             // touch it.
             EXPECT_NEAR(d->dimData.gdtData->features[0].tolValue, 0.05, 1e-12);
         }},
        {"drawing view",
         77,
         [this] {
             Pt3D corners[2] = {Model(100, 150), Model(340, 290)};
             corners[0].z = corners[1].z = 0;
             auto* view = new AuxViewClass(curDrawView, corners, 1.0);
             view->m_flags.SetSubType(kAuxViewModelToSheet);
             view->OwnView()->MakeView(Pt3D(0, -100, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
             AuxViewData& d = view->Data();
             d.winXMin = -1, d.winXMax = 1, d.winYMin = -1, d.winYMax = 1;
             view->Scale(0.5);
             auto* block = Made(new BlockClass(Pt3D(-20, 0, 0), 1, 1, 1));
             LINK_AddPCLink(block, view, LINK_AUXVIEW_PARENT, 0, 2);
             return Made(view);
         },
         {[this] { Type(3551, "2"); }},
         [] {
             auto* v = static_cast<AuxViewClass*>(One(ENT_AUXVIEW));
             ASSERT_NE(v, nullptr);
             EXPECT_EQ(v->Scale(), 2);
         }},
        {"assembly",
         74,
         [] { return Mate(1, 20); },
         {[this] { Type(3401, "2.5"); }},
         [] {
             // The offset and the kind are read as plain solid data, D1 and S1, which is where the
             // assembly keeps them. Subtype 45 tells it apart from the blocks it joins.
             auto* a = static_cast<SolidClass*>(One(ENT_SOLID, 45));
             ASSERT_NE(a, nullptr);
             EXPECT_NEAR(a->data.D1, 2.5, 1e-12) << "the offset, in inches";
             EXPECT_EQ(a->data.S1, 1) << "the assembly's kind";
         }},
        {"offset constraint",
         93,
         [this] {
             auto* a = Made(new LineClass(Pt3D(0, 20, 0), Pt3D(4, 20, 0)));
             auto* b = Made(new LineClass(Pt3D(0, 21, 0), Pt3D(4, 21, 0)));
             auto* d = new DCMClass(DCM_OFFSET);
             LINK_AddPCLink(a, d, LINK_CONSTRAINTS, 0, 1);
             LINK_AddPCLink(b, d, LINK_CONSTRAINTS, 0, 1);
             d->value = 1;
             return Made(d);
         },
         {[this] { Type(4240, "1.75"); }},
         [] {
             auto* d = static_cast<DCMClass*>(One(ENT_DCM));
             ASSERT_NE(d, nullptr);
             EXPECT_EQ(d->kind, DCM_OFFSET);
             EXPECT_NEAR(d->value, 1.75, 1e-12);
         }},
        {"balloon",
         72,
         [this] {
             auto* balloon = new BalloonDim(&gDimenData);
             const Pt3D pts[2] = {Pt3D(-10, -10, 0), Pt3D(-9, -9, 0)};
             balloon->AssignPts(pts, 2);
             balloon->SetTextStr(0, "1");
             return Made(balloon);
         },
         {[frames] { frames(90); }, [this] { Type(3305, "7"); }, [this] { Type(3307, "B"); }},
         [] {
             // Looked up by the new frame's subtype, 90, so finding the balloon at all already
             // shows that the frame was saved.
             auto* d = static_cast<DimenClass*>(One(ENT_DIMEN, 90));
             ASSERT_NE(d, nullptr);
             ASSERT_NE(d->GetTextPtr(0), nullptr);
             EXPECT_STREQ(d->GetTextPtr(0)->m_text, "7");
             ASSERT_NE(d->GetTextPtr(1), nullptr);
             EXPECT_STREQ(d->GetTextPtr(1)->m_text, "B");
         }},
    };
    // Filled when the first step runs, in the order of the pages, so one index serves both lists.
    std::vector<EntData*> made(pages.size(), nullptr);
    Step([&] {
        for (size_t i = 0; i < pages.size(); ++i)
            made[i] = pages[i].make();
        SelectOnly({made[0]});
    });
    WindowItem18();
    long undos = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        // Selecting is a step of its own, so the open palette has followed the new selection
        // before a tab is asked for.
        Step([&, i] { SelectOnly({made[i]}); });
        Step([&, i] {
            SCOPED_TRACE(pages[i].name);
            ASSERT_NE(Palette(), nullptr);
            ASSERT_TRUE(Palette()->getTabPageMgr()->SetCurTab(pages[i].tab));
            undos = undo->UndoCount();
        });
        // Each edit runs as a separate step, so a field that opens after an earlier choice, like
        // the balloon's lower text, is there when it is typed into.
        for (const auto& edit : pages[i].edits)
            Step(edit);
        Step([&] { Click(kvoIdApply); });
        Step([&, i] {
            SCOPED_TRACE(pages[i].name);
            EXPECT_EQ(undo->UndoCount(), undos + 1) << "one undo step";
        });
    }
    // The entities made above are not used from here on. The checks search the reopened drawing,
    // and the ASCII file is written from what the binary file gave back.
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SaveAndReopen(root + "docs/pages" + std::to_string(mode) + ".qm", mode);
            for (const Page& p : pages) {
                SCOPED_TRACE(std::string(p.name) + (mode == 2 ? ", binary" : ", ASCII"));
                p.check();
            }
        });
    }
    Step([] { Quit(); });
    ASSERT_EQ(Run(), 0);
}

// Two dimensions (and two tolerance frames) following different units: the units list shows no
// unit and Apply leaves each its own; a unit chosen, even the drawing's, reaches both. A unit the
// list does not name shows as none too and is kept.
TEST_F(EntEditPagesApp, MixedUnitsAreLeftAloneUntilAUnitIsChosen) {
    struct Kind {
        const char* name;
        unsigned tab, list;
        bool frame;
    };
    struct Case {
        // Here -1 means following the drawing's unit and 1 means inches. The 9 is a unit the list
        // has no item for.
        short made[2]; // the units each follows before
        int item;      // -1: none chosen
        short first, second;
    };
    const Kind kinds[] = {{"dimensions", 47, 2058, false}, {"tolerance frames", 86, 4003, true}};
    // The drawing's unit and inches, mixed; then a unit the list does not name, shown as none
    // and kept.
    const Case cases[] = {
        {{-1, 1}, -1, -1, 1}, {{-1, 1}, 0, -1, -1}, {{-1, 1}, 4, 4, 4}, {{9, 9}, -1, 9, 9}};
    // One inner list for each pair of kind and case, eight in total. The steps fill them in when
    // they run.
    std::vector<std::vector<DimenClass*>> made;
    std::vector<long> undos;
    for (const Kind& k : kinds)
        for (const Case& c : cases) {
            // The steps keep this index and not a reference, because the outer vectors grow with
            // each round of the loop and may move their elements.
            const size_t n = made.size();
            made.emplace_back();
            undos.push_back(0);
            Step([&, k, c, n] {
                const double y = 3.0 * double(n);
                for (int i = 0; i < 2; ++i) {
                    // Gives every dimension its own height: pairs are 3 apart and the two within a
                    // pair 1.5 apart, so none lies on top of another.
                    const double at = y + 1.5 * i;
                    DimenClass* d = nullptr;
                    if (k.frame) {
                        auto* g = new GDTDim();
                        g->dimData.gdtData->features[0].geomCharac = 8;
                        g->SetFont(globals->TextFontType());
                        const Pt3D pts[2] = {Pt3D(0, at, 0), Pt3D(1, at + 1, 0)};
                        g->AssignPts(pts, 2);
                        d = g;
                    } else {
                        d = new HVPDim(&gDimenData, kDimSubHorizontal);
                        d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
                        const Pt3D pts[3] = {Pt3D(0, at, 0), Pt3D(4, at, 0), Pt3D(2, at + 1, 0)};
                        d->AssignPts(pts, 3);
                    }
                    d->SetDisplayUnits(c.made[i]);
                    made[n].push_back(Made(d));
                }
                SelectOnly({made[n][0], made[n][1]});
            });
            // Called in the first round alone, after its pair has been selected. The palette then
            // stays open, and another call would close it.
            if (n == 0) WindowItem18();
            Step([&, k, c, n] {
                SCOPED_TRACE(k.name);
                ASSERT_NE(Palette(), nullptr);
                ASSERT_TRUE(Palette()->getTabPageMgr()->SetCurTab(k.tab));
                // The list's value for no current item. It is expected for the mixed pairs and
                // equally for the pair that shares unit 9, which has no name in the list.
                EXPECT_EQ(CurItem(k.list), 0xFFFFFFFFu) << "no unit shown";
                undos[n] = undo->UndoCount();
                if (c.item >= 0)
                    static_cast<kvoDropDownControl*>(Palette()->FindCtl(k.list))
                        ->SetCurItem(unsigned(c.item));
            });
            Step([&] { Click(kvoIdApply); });
            Step([&, k, c, n] {
                SCOPED_TRACE(std::string(k.name) + ", item " + std::to_string(c.item));
                EXPECT_EQ(made[n][0]->GetDisplayUnits(0), c.first);
                EXPECT_EQ(made[n][1]->GetDisplayUnits(0), c.second);
                // Choosing item 0 for the mixed pair counts as a real change: the dimension in
                // inches goes over to the drawing's unit, so one undo step is expected. With no
                // choice made there is none.
                EXPECT_EQ(undo->UndoCount(), undos[n] + (c.item < 0 ? 0 : 1));
            });
        }
    Step([] { Quit(); });
    ASSERT_EQ(Run(), 0);
}

// An assembly of the kind built from two connection points has no offset: the page is not
// shown for it, alone or beside one that has.
TEST_F(EntEditPagesApp, TheAssemblyPageRefusesConnectionAssemblies) {
    AssemblyClass* plain = nullptr;
    AssemblyClass* connection = nullptr;
    Step([&] {
        plain = Mate(1, 0);
        connection = Mate(1, 20);
        // Turned into a connection assembly once built: its faces stay.
        connection->SetAsmType(5);
        SelectOnly({plain});
    });
    WindowItem18();
    struct Case {
        const char* name;
        bool plain, connection, shown;
    };
    // The combined selection is the important case: one assembly without an offset is enough to
    // take the page away from the other.
    for (const Case c : {Case{"plain", true, false, true}, Case{"connection", false, true, false},
                         Case{"both", true, true, false}}) {
        Step([&, c] {
            std::vector<EntData*> chosen;
            if (c.plain) chosen.push_back(plain);
            if (c.connection) chosen.push_back(connection);
            SelectOnly(chosen);
        });
        Step([&, c] {
            SCOPED_TRACE(c.name);
            ASSERT_NE(Palette(), nullptr);
            // Hidden may mean that the tab is refused or that its field is not shown; both count
            // as not shown here.
            EXPECT_EQ(Palette()->getTabPageMgr()->SetCurTab(74u) && Shown(3401), c.shown);
        });
    }
    Step([] { Quit(); });
    ASSERT_EQ(Run(), 0);
}

// Two blocks made see-through on the Display tab, shaded with the Shade Options' transparency
// on: the background shows through them where, opaque, they covered it.
TEST_F(EntEditPagesApp, TransparentBlocksShadedLetTheBackgroundThrough) {
    std::vector<EntData*> blocks;
    std::vector<uint32_t> opaque;
    uint32_t background = 0;
    // The middles of the blocks' top faces (a block's own middle lies on an edge in this view).
    const Pt3D tops[2] = {Pt3D(0, 0, 2), Pt3D(4, 0, 2)};
    // Projects the points into window pixels using the current view, so it must run while that
    // view is in place. A point within about two pixels of the window's edge fails, as its pixel
    // could not be relied on.
    auto middles = [&tops](int w, int h) {
        std::vector<std::pair<int, int>> at;
        for (const Pt3D& c : tops) {
            short x = 0, y = 0;
            curDrawView->ModToWin(c, &x, &y);
            EXPECT_TRUE(x > 2 && y > 2 && x < w - 2 && y < h - 2) << "in the window";
            at.emplace_back(x, y);
        }
        return at;
    };
    auto pixelsAt = [&](std::vector<uint32_t>* out) {
        int w = 0, h = 0;
        const std::vector<uint32_t> px = WindowShot(&w, &h);
        ASSERT_FALSE(px.empty());
        // The pixel at (5, 5) stands for the background, so the blocks must stay clear of that
        // corner. The mask drops the top byte and leaves the three colour channels.
        background = px[size_t(5) * size_t(w) + 5] & 0xFFFFFF;
        out->clear();
        // Pixels are stored row by row, so the one at (x, y) has the index y * w + x.
        for (auto [x, y] : middles(w, h))
            out->push_back(px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF);
    };
    // How far a colour lies from the background, channels summed.
    auto away = [&background](uint32_t p) {
        // Adds up the three channel differences, from 0 for equal colours to 765 for black against
        // white. Against black, the colour 0x102030 gives 16 + 32 + 48 = 96.
        int d = 0;
        for (int shift : {0, 8, 16})
            d += std::abs(int((p >> shift) & 255) - int((background >> shift) & 255));
        return d;
    };
    Step([&] {
        ASSERT_EQ(globals->m_has3D, 1);
        for (const Pt3D& top : tops) {
            auto* b = new BlockClass(Pt3D(top.x, 0, 0), 2, 2, 2);
            b->Color(RGB8(60, 130, 210));
            blocks.push_back(Made(b));
        }
        VIEW_SetCurview(1, 7, nullptr); // isometric
        // Fixes the visible region, so both blocks are in the window and the same points can be
        // compared in both pictures.
        curDrawView->UpdateExtents(Pt3D(-4, -4, -10), Pt3D(8, 6, 10));
        PickFromMenu(script, 132, 36); // View > Render Options
    });
    Step([this] {
        kvoRenderOptionsDlgC* d = nullptr;
        // Searches the open dialogs for the render options that the menu pick has just opened. One
        // that exists but is not on screen is passed over.
        for (kvoDialog* open : DLGC_ActiveDialogs())
            if (auto* r = dynamic_cast<kvoRenderOptionsDlgC*>(open); r && r->IsManaged()) d = r;
        ASSERT_NE(d, nullptr);
        static_cast<kvoCheckBtnControl*>(d->FindCtl(kvoRenderOptionsDlgC::kTransparency))
            ->SetChecked(1);
        static_cast<kvoSliderControl*>(d->FindCtl(kvoRenderOptionsDlgC::kIntensity))
            ->SetValue(70.0);
        kvoControl* ok = d->FindCtl(kvoIdOK);
        // The dialog is accepted with real mouse events at the middle of its OK button, which are
        // handled once this step is over.
        kvoRect r;
        ASSERT_TRUE(ok->GetBounds(r, 0));
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    });
    CommandKey('t');
    Step([&] {
        ASSERT_TRUE(RenderOptions.useTransparency);
        // The first picture is the reference. Its colours are checked to stand out clearly from
        // the background; without that, the later comparison would prove nothing.
        pixelsAt(&opaque);
        for (uint32_t p : opaque)
            EXPECT_GT(away(p), 150) << "the opaque block covers the background";
        SelectOnly(blocks);
    });
    WindowItem18();
    Step([&] {
        ASSERT_NE(Palette(), nullptr);
        Palette()->getTabPageMgr()->SetCurTab(24u);
        Click(906);
    });
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        for (EntData* b : blocks)
            EXPECT_EQ(b->m_transparent, 1);
        // Nothing selected, so that only the blocks' own switch makes them see-through.
        SelectOnly({});
    });
    // This second call closes the palette, so it cannot cover the blocks in the window shot that
    // follows.
    WindowItem18(); // the palette closed, off the drawing
    // Shades again, as the first picture was drawn before the blocks were made transparent.
    CommandKey('t');
    Step([&] {
        std::vector<uint32_t> seeThrough;
        pixelsAt(&seeThrough);
        ASSERT_EQ(seeThrough.size(), opaque.size());
        for (size_t i = 0; i < opaque.size(); ++i) {
            SCOPED_TRACE(i);
            // Both distances are measured from the background of the second picture. The
            // see-through colour must lie at least a quarter closer: if the opaque one is 200
            // away, it has to be under 150.
            EXPECT_LT(away(seeThrough[i]), away(opaque[i]) * 3 / 4)
                << std::hex << "opaque " << opaque[i] << ", transparent " << seeThrough[i]
                << ", background " << background;
        }
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

} // namespace

namespace {

// The lines an auxiliary view generates carry no copy mark of their own: they are known as the
// view's through their owner and their link to it, and no geometry page edits them.
TEST_F(EntEditPagesApp, LinesAnAuxiliaryViewGeneratedShowNoLinePage) {
    std::vector<EntData*> lines;
    Step([&] {
        // Prepares a view of the given kind but leaves it out of the drawing. The caller links its
        // parent first and then makes it, so it has something to draw when it is generated.
        auto view = [&](unsigned char subtype, short left) {
            Pt3D corners[2] = {Model(left, 150), Model(short(left + 240), 290)};
            corners[0].z = corners[1].z = 0;
            auto* v = new AuxViewClass(curDrawView, corners, 1.0);
            v->m_flags.SetSubType(subtype);
            v->OwnView()->MakeView(Pt3D(0, -100, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
            AuxViewData& d = v->Data();
            // The window is 4 wide and 2 high, enough for the whole front of the 4 x 2 x 1 block.
            d.winXMin = -2, d.winXMax = 2, d.winYMin = -1, d.winYMax = 1;
            d.displayMode = d.wireframeMode = 20;
            return v;
        };
        AuxViewClass* front = view(kAuxViewModelToSheet, 100);
        auto* block = Made(new BlockClass(Pt3D(-2, -1, -0.5), 4, 2, 1));
        LINK_AddPCLink(block, front, LINK_AUXVIEW_PARENT, 0, 2);
        Made(front);
        AuxViewClass* aux = view(kAuxViewAuxiliary, 400);
        // Folded along the block's top edge as the front view shows it.
        Pt3D pts[4] = {aux->m_pts[0], aux->m_pts[1], Pt3D(-2, 0, 0.5), Pt3D(2, 0, 0.5)};
        // The four points are the frame's two corners followed by the two ends of the folding
        // line.
        aux->AssignPts(pts, 4);
        // The front view is the parent of the auxiliary one, so it was made first; the second view
        // is derived from it.
        LINK_AddPCLink(front, aux, LINK_AUXVIEW_PARENT, 0, 2);
        Made(aux);
        EntData* c = nullptr;
        // Children are numbered from 1 and the loop ends when there is no further one. The pointer
        // is cleared before each call, so an old child cannot be counted twice.
        for (long n = 1; LINK_GetCLink(aux->m_links, LINK_AUXVIEW_CHILD, n, &c); ++n, c = nullptr)
            if (c && c->m_flags.type == ENT_LINE) lines.push_back(c);
        ASSERT_FALSE(lines.empty()) << "the view drew the block";
        // Confirms the premise of the test: the line has no mark of its own, so the palette has to
        // recognise it through the view that owns it.
        EXPECT_FALSE(lines[0]->m_flags.ChkBitFlag(ENT_BIT_VIEW_CURVE_COPY, 1));
        SelectOnly({lines[0]});
    });
    WindowItem18();
    Step([&] {
        ASSERT_NE(Palette(), nullptr);
        EXPECT_EQ(Tabs(), std::vector<std::string>{"Entity Data"})
            << "a generated line is the view's to change";
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

} // namespace
