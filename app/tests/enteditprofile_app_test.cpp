// The profile feature and feature array pages of the Edit Object palette in the running
// application: each solid takes only what its kind carries, refused drafts write nothing, a
// direction that points nowhere is not stored, array counts stay within what their slots hold,
// the duplicate dialogs edit each array as an undo step of its own, and both file forms keep
// what was applied.

#include "app/tests/solidpages_app.h"

#include "interaction/dialogs/cylindupdlg.h"
#include "interaction/dialogs/dupdlgs.h"
#include "interaction/dialogs/enteditarray.h"
#include "interaction/dialogs/enteditprofile.h"
#include "interaction/dialogs/polardupdlg.h"
#include "interaction/dialogs/spherdupdlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrllist.h"
#include "model/curves/line.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_booleans.h"
#include "model/modeler/gei_face_queries.h"
#include "model/solids/primitives.h"
#include "tools/transform/xformfa.h"

#include <cstdlib>

namespace {

using namespace solidpages_app;

// Drives the Edit Object palette as a user would: a test builds solids, selects them, types into
// the palette's fields, applies, and compares the stored slots, the volume of the rebuilt body and
// the undo count. The static helpers make the drawing content and the plates whose hole is
// repeated as an array. The work of a test is queued as steps with typing, clicks and Apply
// between them, and Run() at its end plays them in order. Steps share locals of the test by
// reference, so a solid made in one step is checked in a later one. Most tests finish by saving
// and reopening the drawing or by checking the last edit applied.
class ProfilePagesApp : public SolidPagesApp {
protected:
    // A curve put into the drawing; the command that makes its solid records it.
    static LineClass* Curve(std::vector<Pt3D> pts) {
        auto* l = new LineClass(pts.data(), long(pts.size()));
        l->m_flags.SetSubType(1);
        thelist->Insert(l);
        l->Regen();
        // Recorded as an insertion, so undoing removes the curve. The caller must have opened an
        // undo list first, or the curve would not belong to the same step as its solid.
        l->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        return l;
    }
    static LineClass* Square(Pt3D c, double half) {
        // The first corner is repeated as the fifth point to close the loop. The side is twice
        // half, so half 1 gives an area of 4 and an extrusion of length 2 gives a volume of 8.
        return Curve({{c.x - half, c.y - half, c.z},
                      {c.x + half, c.y - half, c.z},
                      {c.x + half, c.y + half, c.z},
                      {c.x - half, c.y + half, c.z},
                      {c.x - half, c.y - half, c.z}});
    }
    // A solid of the subtype from its parents by the link, its first slots set, as one command.
    static SolidClass* Feature(unsigned char subtype, std::vector<EntData*> const& parents,
                               short link, double d1, double d2, Pt3D dir, short s1 = 0,
                               short s2 = 0) {
        // The slots and the parent links must both be in place before Regen, because the body is
        // built from them. D5 to D7 hold the direction, and what D1, D2, S1 and S2 mean depends on
        // the subtype.
        auto* s = new SolidClass;
        s->m_flags.SetSubType(subtype);
        thelist->Insert(s);
        s->data.D1 = d1;
        s->data.D2 = d2;
        s->data.D5 = dir.x;
        s->data.D6 = dir.y;
        s->data.D7 = dir.z;
        s->data.S1 = s1;
        s->data.S2 = s2;
        // Parents are linked in the order given. A cut-out or add-on passes the solid it changes
        // first and its profile second.
        for (EntData* p : parents)
            LINK_AddPCLink(p, s, link, 0, LINK_CLASS_NORMAL);
        // A failed rebuild is reported but does not stop the helper, so the caller still gets a
        // solid, which may have no usable body.
        EXPECT_EQ(s->Regen(), 1);
        s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        s->DrawAllWindows(kDrawNormal);
        return s;
    }
    // The thin kind the drop-down shows; -1 when it shows none.
    static long ChosenKind() {
        // Reads the number attached to the chosen item, not its position in the list. A missing
        // control and an empty choice both end in -1, so a test that expects -1 should also know
        // that the page is there.
        auto* list = dynamic_cast<kvoBaseListControl*>(Palette()->FindCtl(1863));
        unsigned value = 0, index = 0;
        return list && list->GetCurItemUserData(value, index) ? long(value) : -1;
    }
    // Takes the position in the list, while ChosenKind and the S1 slot use the attached number,
    // which is one higher in the tests here: item 0 stores 1 and item 2 stores 3.
    void ChooseKind(unsigned item) {
        auto* list = dynamic_cast<kvoBaseListControl*>(Palette()->FindCtl(1863));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->SetCurItem(item));
        // The choice is made on the control directly, so the event a user's choice would raise is
        // built and dispatched to the palette by hand, for the page to learn of it.
        kvoEventDropDown chosen(0xE00, list);
        kvoDialog::SysDispatchEvent(Palette(), 1863, chosen);
    }
    static void Reselect(std::vector<EntData*> const& ents) {
        // Selecting afresh starts the next round from the stored values rather than from text left
        // in the fields. The tab is set again because the selection decides which pages exist.
        SelectOnly(ents);
        if (HasTab(43)) Palette()->getTabPageMgr()->SetCurTab(43u);
    }

    // A 4 x 4 x 1 plate about c with a through hole of radius 0.2 at c + (-1, -1).
    static SolidClass* Plate(Pt3D c) {
        // Block and pin are working solids on the stack that never enter the drawing. The pin is 2
        // long against a plate 1 thick, so the subtraction opens both faces.
        SolidClass block, pin;
        GEI_AssignBody(&block, gei_test::Block(4, 4, 1), 0);
        GEI_AssignBody(&pin, gei_test::Cylinder(0.2, -1, 1), 0);
        EXPECT_TRUE(GEI_Translate(&block, c));
        EXPECT_TRUE(GEI_Translate(&pin, c + Pt3D(-1, -1, 0)));
        kvoList tools;
        tools.Add(&pin);
        auto* plate = new SolidClass;
        EXPECT_EQ(GEI_SubtractSolid(&block, &tools, plate), 1);
        plate->m_flags.SetSubType(16);
        // The working bodies are released once the subtraction has filled the plate, and not
        // before, since the subtraction reads both.
        GEI_Delete(&block);
        GEI_Delete(&pin);
        thelist->Insert(plate);
        plate->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        return plate;
    }
    // The plate's hole picked as a face, its feature mode begun: the next array repeats it.
    static void PickHole(SolidClass* plate, Pt3D c) {
        Pt3D closest;
        double u = 0, v = 0;
        long face = -1;
        // The probe lies inside the hole, 0.1 from its axis towards +x. The wall of radius 0.2 is
        // then 0.1 away on that side and nearer than anywhere else, so the face found is the
        // hole's wall and the closest point is unique.
        ASSERT_TRUE(GEI_FindClosestPoint(plate, c + Pt3D(-0.9, -1, 0), &closest, &u, &v, &face));
        // The old selection goes first, so that the hole's face is the sole thing feature mode
        // starts from.
        gSelect->DeSelect(0);
        SelectInfoStruct hit;
        ENTSEL_NewRecord(&hit);
        hit.entity = plate;
        hit.kind = 6;
        hit.pickIds[hit.pickCount++] = int32_t(face);
        hit.redraw = 0;
        entsel_AddSelect(&hit, 1, 1);
        ENTSEL_FreeRecord(&hit);
        // Feature mode takes up the selected face, so this must come after the pick. An ASSERT
        // here leaves just this helper, and the calling array function carries on with the failure
        // recorded.
        ASSERT_EQ(XFORM_FA_Begin(), 1);
    }
    static SolidClass* PolarArray(Pt3D c, long copies) {
        // Opened before the plate is made, so that the plate's own undo record and the array's
        // land in one step.
        undo->InitList("Array", 1);
        SolidClass* plate = Plate(c);
        PickHole(plate, c);
        PolarDupValues v;
        v.copies = copies;
        v.total = 360;
        // The copies share the full turn evenly: 4 copies give a step of 90 degrees. The count
        // must not be zero.
        v.step = 360.0 / double(copies);
        v.rings = 1;
        v.centre = c;
        // The reference point is the centre of the plate's original hole, so the copies lie on a
        // circle of radius sqrt(2) about c. For four copies neighbours are 2 apart and do not
        // overlap.
        v.reference = c + Pt3D(-1, -1, 0);
        SolidClass* a = XFORM_FA_Polar(v, -1, 0, 0);
        EXPECT_EQ(_FA_Create_Spec(a), 1);
        undo->CloseList();
        // Feature mode and the selection are both cleared, so that the next array starts from its
        // own plate and face.
        _ResetFaData();
        gSelect->DeSelect(0);
        return a;
    }
    static SolidClass* LinearArray(Pt3D c, long cols, long rows, double col, double row) {
        undo->InitList("Array", 1);
        SolidClass* plate = Plate(c);
        PickHole(plate, c);
        LinearDupValues v;
        v.cols = cols;
        v.rows = rows;
        // Columns run along x and rows along y from the hole at c + (-1, -1). With spacing 1.5 the
        // last hole is centred at c + (0.5, 0.5), still well within the plate's edge at 2.
        v.deltaCol = Pt3D(col, 0, 0);
        v.deltaRow = Pt3D(0, row, 0);
        SolidClass* a = XFORM_FA_Linear(v, -1, 0, 0);
        EXPECT_EQ(_FA_Create_Spec(a), 1);
        undo->CloseList();
        _ResetFaData();
        gSelect->DeSelect(0);
        return a;
    }
    // Volume of the 4 x 4 x 1 plate less n holes of radius 0.2: 16 - 4 * 0.1257 is about 15.497
    // for four. It holds as long as the holes neither overlap nor cross the plate's edge, which
    // limits the spacings a test may use.
    static double Holes(int n) { return 16 - n * kPi * 0.04; }
    static kvoPolarDupDlgC* PolarDialog() {
        // Looks the dialog up anew at each call, because the options button opens one after
        // another and an earlier pointer may be stale. A dialog that is not managed counts as
        // closed.
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* p = dynamic_cast<kvoPolarDupDlgC*>(d); p && p->IsManaged()) return p;
        return nullptr;
    }
    void PostClickInPolar(unsigned id) {
        kvoControl* c = PolarDialog() ? PolarDialog()->FindCtl(id) : nullptr;
        ASSERT_NE(c, nullptr) << id;
        // The click is aimed at the middle of the control's present bounds and posted to the
        // script as move, press and release, so the dialog reacts to it after this helper has
        // returned.
        kvoRect r;
        ASSERT_TRUE(c->GetBounds(r, 0));
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
};

// A straight extrusion of mode 4 beside a thin wall: the page shows the distance of both, the
// draft of the one and the direction, wall and side of the other, and a typed draft and
// direction go each to the solid that carries it, in one undo step that records both.
TEST_F(ProfilePagesApp, AnExtrusionAndAThinWallTakeOnlyWhatEachCarries) {
    // Declared outside the steps because the steps fill and read them through references; they
    // must live until Run() has returned.
    SolidClass *ext = nullptr, *thin = nullptr;
    double thinVolume = 0;
    Step([&] {
        undo->InitList("Draw", 1);
        ext = Feature(4, {Square(Pt3D(0, 0, 0), 1)}, LINK_SOLID_EXTRUDE_VEC, 2, 0, Pt3D(0, 0, 1), 0,
                      4);
        thin = Feature(241, {Curve({{10, 0, 0}, {14, 0, 0}})}, LINK_SOLID_THIN, 3, 0.5,
                       Pt3D(0, 0, 1), 2, 0);
        undo->CloseList();
        ExpectRelNear(Volume(ext), 8);
        thinVolume = Volume(thin);
        ExpectRelNear(thinVolume, 4 * 3 * 0.5);
        ENTLIST_UpdateWindowExtents(1);
        SelectOnly({ext, thin});
    });
    WindowItem18();
    long undos = 0;
    Step([&] {
        ASSERT_TRUE(HasTab(43));
        EXPECT_FALSE(HasTab(42)) << "the lathe page refused both";
        Palette()->getTabPageMgr()->SetCurTab(43u);
        // One field serves both solids; with 2 and 3 stored it has no common value to show. The
        // draft and the direction below are not blank, since each comes from just one of the two.
        EXPECT_EQ(Text(1851), "") << "the distances differ";
        EXPECT_NEAR(Lead(1853), 0, 1e-9);
        EXPECT_NEAR(Num(1855), 0, 1e-9);
        EXPECT_NEAR(Num(1859), 1, 1e-9);
        EXPECT_NEAR(Num(1861), 0.5, 1e-9);
        EXPECT_EQ(ChosenKind(), 2);
        for (unsigned id : {1850u, 1851u, 1852u, 1853u, 1855u, 1857u, 1859u, 1861u, 1863u})
            EXPECT_TRUE(Shown(id)) << id;
        // Taken after the solids were made and before Apply, so the difference counts what the
        // Apply added.
        undos = undo->UndoCount();
        PostTyping(1853, "5");
        PostTyping(1855, "0.5");
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        // For the extrusion D2 is the draft, while in the thin wall the same slot is the
        // thickness. A draft written to both would turn the 0.5 wall into one of 5.
        EXPECT_NEAR(ext->data.D2, 5, 1e-12);
        EXPECT_NEAR(thin->data.D2, 0.5, 1e-12) << "a wall is no draft";
        EXPECT_NEAR(ext->data.D5, 0, 1e-12) << "mode 4 carries no direction";
        EXPECT_NEAR(thin->data.D5, 0.5, 1e-12) << "stored as typed";
        EXPECT_NEAR(thin->data.D7, 1, 1e-12);
        EXPECT_LT(Volume(ext), 8) << "the sides lean in";
        // The stored direction (0.5, 0, 1) has length sqrt(1.25), about 1.118, so the field reads
        // 0.447 while the slot keeps 0.5.
        EXPECT_NEAR(Num(1855), 0.5 / std::sqrt(1.25), 1e-3) << "shown normalised";
    });
    Undo();
    Step([&] {
        EXPECT_NEAR(ext->data.D2, 0, 1e-12) << "one Ctrl+Z takes both back";
        EXPECT_NEAR(thin->data.D5, 0, 1e-12);
        ExpectRelNear(Volume(ext), 8);
        ExpectRelNear(Volume(thin), thinVolume);
    });
    // Brings the draft of 5 back, which the refused drafts below are compared with.
    Redo();
    // Right-angle drafts: the alert, and not even the distance typed with them is written.
    for (const char* draft : {"90", "270", "-90", "90.00005"}) {
        // The draft is copied into the step, because the loop variable has moved on by the time
        // the step runs. The last value is not exactly 90, so the refusal must allow a small
        // tolerance.
        Step([&, draft] {
            Reselect({ext, thin});
            undos = undo->UndoCount();
            boxes.clear();
            PostTyping(1851, "7");
            PostTyping(1853, draft);
        });
        Apply();
        Step([&, draft] {
            SCOPED_TRACE(draft);
            EXPECT_EQ(Alerts(4125), 1u);
            EXPECT_EQ(boxes.size(), 1u);
            // The 7 typed beside the refused draft would have been valid alone. Both distances
            // staying at 2 and 3 shows that the draft is checked before anything is written.
            EXPECT_NEAR(ext->data.D1, 2, 1e-12);
            EXPECT_NEAR(thin->data.D1, 3, 1e-12);
            EXPECT_NEAR(ext->data.D2, 5, 1e-12);
            EXPECT_EQ(undo->UndoCount(), undos);
        });
    }
    // A zero distance is not stored; the side chosen goes to the thin wall.
    Step([&] {
        Reselect({ext, thin});
        boxes.clear();
        // Unlike a refused draft, a zero distance raises no alert and does not hold back the other
        // fields: the draft of -3 typed with it is applied.
        PostTyping(1851, "0");
        PostTyping(1853, "-3");
        ChooseKind(2);
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_NEAR(ext->data.D1, 2, 1e-12);
        EXPECT_NEAR(thin->data.D1, 3, 1e-12);
        EXPECT_NEAR(ext->data.D2, -3, 1e-12);
        EXPECT_EQ(thin->data.S1, 3);
        EXPECT_GT(Volume(ext), 8) << "the sides lean out";
        EXPECT_EQ(ChosenKind(), 3);
    });
    double extVolume = 0;
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            // Measured in the first round, while ext is still the solid that was edited. Later
            // rounds compare a loaded solid with this value, so the order of the modes matters
            // here.
            if (mode == 2) extVolume = Volume(ext);
            SaveAndReopen(root + "docs/extrude" + std::to_string(mode) + ".qm", mode);
            const std::vector<SolidClass*> e = Live(4), t = Live(241);
            ASSERT_EQ(e.size(), 1u);
            ASSERT_EQ(t.size(), 1u);
            EXPECT_NEAR(e[0]->data.D2, -3, 1e-12);
            EXPECT_NEAR(t[0]->data.D5, 0.5, 1e-12);
            EXPECT_EQ(t[0]->data.S1, 3);
            // A solid may come back from the file without its body. It is then rebuilt from its
            // slots and links, which also shows that these were kept.
            for (SolidClass* s : {e[0], t[0]})
                if (!s->data.Body) {
                    EXPECT_EQ(s->Regen(), 1);
                }
            ExpectRelNear(Volume(e[0]), extVolume);
            // Reopening replaces the drawing, so the old pointers must not be used again. The
            // second round saves what the first one loaded, and the values thus pass through both
            // forms in turn.
            ext = e[0];
            thin = t[0];
            WINDOW_SetFileChanged(0);
        });
    }
    // Plays the queued steps to their end. Nothing built or expected in them has happened before
    // this call.
    ASSERT_EQ(Run(), 0);
}

// Two slanted extrusions whose directions differ only in x: x shows blank, and a typed z goes
// to both while each keeps its own x.
TEST_F(ProfilePagesApp, ATypedDirectionComponentGoesToEachExtrusionWhichKeepsItsOthers) {
    std::vector<SolidClass*> ext;
    Step([&] {
        undo->InitList("Draw", 1);
        // With z at 0.8 both directions have length 1, and the squares, centred at x = 6 and x =
        // -6, stay clear of each other.
        for (double x : {0.6, -0.6})
            ext.push_back(Feature(4, {Square(Pt3D(10 * x, 0, 0), 1)}, LINK_SOLID_EXTRUDE_VEC, 2, 0,
                                  Pt3D(x, 0, 0.8), 0, 1));
        undo->CloseList();
        for (SolidClass* s : ext)
            EXPECT_GT(Volume(s), 0);
        ENTLIST_UpdateWindowExtents(1);
        SelectOnly({ext[0], ext[1]});
    });
    WindowItem18();
    Step([&] {
        ASSERT_TRUE(HasTab(43));
        Palette()->getTabPageMgr()->SetCurTab(43u);
        EXPECT_EQ(Text(1855), "");
        EXPECT_NEAR(Num(1857), 0, 1e-9);
        EXPECT_NEAR(Num(1859), 0.8, 1e-9);
        EXPECT_NEAR(Num(1851), 2, 1e-9);
        EXPECT_FALSE(Shown(1861)) << "no thin wall";
        EXPECT_FALSE(Shown(1863));
        PostTyping(1859, "0.5");
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        // The directions become (0.6, 0, 0.5) and (-0.6, 0, 0.5). They are not scaled back to
        // length 1, or x would no longer be 0.6, and the blank x field is not taken as a zero.
        EXPECT_NEAR(ext[0]->data.D5, 0.6, 1e-12);
        EXPECT_NEAR(ext[1]->data.D5, -0.6, 1e-12);
        for (SolidClass* s : ext) {
            EXPECT_NEAR(s->data.D7, 0.5, 1e-12);
            EXPECT_GT(Volume(s), 0) << "rebuilt";
        }
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

// One cut-out: a typed direction that points nowhere leaves the stored one, a depth and a
// slanted direction are applied; two cut-outs, or one with a line, show no cut-out page. A
// revolution's angle typed as it is changes nothing; a new one is applied and kept.
TEST_F(ProfilePagesApp, ACutOutKeepsItsDirectionUnlessTheTypedOnePointsAndARevolutionItsAngle) {
    SolidClass *block = nullptr, *cut = nullptr, *cut2 = nullptr, *ring = nullptr;
    LineClass* line = nullptr;
    Step([&] {
        undo->InitList("Draw", 1);
        block = Feature(4, {Square(Pt3D(0, 0, 0), 1)}, LINK_SOLID_EXTRUDE_VEC, 2, 0, Pt3D(0, 0, 1),
                        0, 1);
        // The pocket is 1 x 1 and goes 1 down from the top of the block at z = 2, so 8 - 1 leaves
        // the 7 expected below.
        cut = Feature(218, {block, Square(Pt3D(0, 0, 2), 0.5)}, LINK_SOLID_CUTOUT, 1, 0,
                      Pt3D(0, 0, -1));
        // A rectangle standing in the xz plane, 0.5 to 1 from the axis and 1 high. A full turn
        // about z sweeps pi * (1 - 0.25) * 1 = 0.75 pi.
        LineClass* profile = Curve({{0.5, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0.5, 0, 1}, {0.5, 0, 0}});
        ring = new SolidClass;
        ring->m_flags.SetSubType(1);
        thelist->Insert(ring);
        ring->data.D1 = 360;
        LINK_AddPCLink(profile, ring, LINK_SOLID_LATHE_AXIS, 0, LINK_CLASS_NORMAL);
        // The axis is given as two points on the solid itself, separate from the linked profile,
        // and must be assigned before Regen.
        const Pt3D axis[2] = {{0, 0, 0}, {0, 0, 5}};
        ring->AssignPts(axis, 2);
        EXPECT_EQ(ring->Regen(), 1);
        ring->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        ExpectRelNear(Volume(cut), 7);
        ExpectRelNear(Volume(ring), 0.75 * kPi, 1e-5);
        line = Line(Pt3D(20, 0, 0), Pt3D(21, 0, 0));
        ENTLIST_UpdateWindowExtents(1);
        SelectOnly({cut});
    });
    WindowItem18();
    // What one round types, by control id, and what the cut-out must hold afterwards. A volume
    // that is not positive means that no exact value is compared.
    struct Case {
        std::vector<std::pair<unsigned, std::string>> typed;
        double depth;
        Pt3D dir;
        double volume;
    };
    const double s = std::sqrt(0.5);
    // The rounds build on one another: the depth 0.5 of the third is still expected in the fourth.
    // In the first, z = 0 joins the stored x and y of 0 to make a zero vector, so (0, 0, -1)
    // stays. In the second 1e-9 is too short to count as a direction and abc is no number.
    const std::vector<Case> cases = {
        {{{1704, "0"}}, 1, {0, 0, -1}, 7},
        {{{1704, "1e-9"}, {1702, "abc"}}, 1, {0, 0, -1}, 7},
        {{{1700, "0.5"}}, 0.5, {0, 0, -1}, 7.5},
        // Normalised when stored; the pocket leans half way over.
        {{{1702, "1"}, {1704, "-1"}}, 0.5, {s, 0, -s}, -1},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        Step([&, i] {
            SelectOnly({cut});
            ASSERT_TRUE(HasTab(40));
            Palette()->getTabPageMgr()->SetCurTab(40u);
            boxes.clear();
            for (auto const& [id, text] : cases[i].typed)
                PostTyping(id, text);
        });
        Apply();
        Step([&, i] {
            SCOPED_TRACE(i);
            const Case& c = cases[i];
            EXPECT_TRUE(boxes.empty());
            EXPECT_NEAR(cut->data.D1, c.depth, 1e-12);
            EXPECT_NEAR(cut->data.D5, c.dir.x, 1e-12);
            // A cut-out's direction is stored at length 1, so the typed (1, 0, -1) becomes about
            // (0.707, 0, -0.707). The extrusions and thin walls of the other tests keep theirs as
            // typed.
            EXPECT_NEAR(cut->data.D6, c.dir.y, 1e-12);
            EXPECT_NEAR(cut->data.D7, c.dir.z, 1e-12);
            if (c.volume > 0)
                ExpectRelNear(Volume(cut), c.volume);
            else
                EXPECT_LT(Volume(cut), 8) << "rebuilt with its pocket";
        });
    }
    Step([&] {
        undo->InitList("Draw", 1);
        // A second cut-out on the same block, with its corner pocket 1 deep. That depth later
        // tells it apart from the first one, which is 0.5 deep by now.
        cut2 = Feature(218, {block, Square(Pt3D(0.6, 0.6, 2), 0.2)}, LINK_SOLID_CUTOUT, 1, 0,
                       Pt3D(0, 0, -1));
        undo->CloseList();
        SelectOnly({cut, cut2});
        EXPECT_FALSE(HasTab(40)) << "one cut-out at a time";
        SelectOnly({cut, line});
        EXPECT_FALSE(HasTab(40));
        SelectOnly({ring});
        ASSERT_TRUE(HasTab(42));
        Palette()->getTabPageMgr()->SetCurTab(42u);
        EXPECT_NEAR(Lead(1800), 360, 1e-9);
        PostTyping(1800, "360");
    });
    long undos = 0;
    // Read in a step of its own, after the second cut-out's undo step was closed and before Apply,
    // so that step is not mistaken for one made by the revolution.
    Step([&] { undos = undo->UndoCount(); });
    Apply();
    Step([&] {
        EXPECT_EQ(undo->UndoCount(), undos) << "the angle it has already changes nothing";
        SelectOnly({ring});
        Palette()->getTabPageMgr()->SetCurTab(42u);
        PostTyping(1800, "180");
    });
    Apply();
    Step([&] {
        // Reports the text of any alert as the failure, which says more than a count would.
        for (auto const& b : boxes)
            ADD_FAILURE() << b.text;
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        EXPECT_NEAR(ring->data.D1, 180, 1e-12);
        ExpectRelNear(Volume(ring), 0.375 * kPi, 1e-5);
    });
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            SaveAndReopen(root + "docs/lathe" + std::to_string(mode) + ".qm", mode);
            const std::vector<SolidClass*> r = Live(1), c = Live(218);
            ASSERT_EQ(r.size(), 1u);
            ASSERT_EQ(c.size(), 2u);
            EXPECT_NEAR(r[0]->data.D1, 180, 1e-12);
            if (!r[0]->data.Body) {
                EXPECT_EQ(r[0]->Regen(), 1);
            }
            ExpectRelNear(Volume(r[0]), 0.375 * kPi, 1e-5);
            // The order of the loaded cut-outs is not relied on. The depths are 0.5 and 1, so 0.75
            // separates them and picks the slanted one.
            const SolidClass* kept = c[0]->data.D1 < 0.75 ? c[0] : c[1];
            EXPECT_NEAR(kept->data.D5, s, 1e-12);
            EXPECT_NEAR(kept->data.D7, -s, 1e-12);
            WINDOW_SetFileChanged(0);
        });
    }
    ASSERT_EQ(Run(), 0);
}

// A linear array's counts: shown as rows and copies per row, a typed count truncated toward
// zero, one no 16-bit slot can hold refused with the alert, and a negative row spacing runs
// the rows the other way.
TEST_F(ProfilePagesApp, ALinearArrayTakesCountsItsSlotsCanHoldAndANegativeRowSpacing) {
    SolidClass* array = nullptr;
    Step([&] {
        array = LinearArray(Pt3D(0, 0, 0), 2, 2, 1, 1);
        ExpectRelNear(Volume(array), Holes(4));
        ENTLIST_UpdateWindowExtents(1);
        SelectOnly({array});
    });
    WindowItem18();
    Step([&] {
        ASSERT_TRUE(HasTab(97));
        Palette()->getTabPageMgr()->SetCurTab(97u);
        EXPECT_NEAR(Num(4260), 2, 1e-9);
        EXPECT_NEAR(Num(4261), 2, 1e-9);
        EXPECT_NEAR(Num(4262), 1, 1e-9);
        EXPECT_NEAR(Num(4263), 1, 1e-9);
        EXPECT_FALSE(Shown(4280)) << "not the options page";
    });
    // One edit and the full state expected after it: copies per row in S1, rows in S2, the row
    // spacing in D2, the holes that remain and the number of alerts.
    struct Case {
        unsigned id;
        const char* typed;
        short copies, rows;
        double rowSpacing;
        int holes;
        size_t alerts;
    };
    // The rows run in order on the same array. 1.9 becomes 1 copy in each of 2 rows, so 2 holes.
    // 40000 and -40000 lie outside -32768 to 32767 and raise the alert, while abc is ignored
    // without one. The 2 restores four holes for the spacing test.
    const Case cases[] = {
        {4261, "1.9", 1, 2, 1, 2, 0},    {4261, "40000", 1, 2, 1, 2, 1},
        {4260, "-40000", 1, 2, 1, 2, 1}, {4261, "abc", 1, 2, 1, 2, 0},
        {4261, "2", 2, 2, 1, 4, 0},      {4263, "-0.5", 2, 2, -0.5, 4, 0},
    };
    for (const Case& c : cases) {
        // c refers to an element of cases, which lives until the test ends, so the step may use it
        // after the loop is over.
        Step([&] {
            SelectOnly({array});
            Palette()->getTabPageMgr()->SetCurTab(97u);
            boxes.clear();
            PostTyping(c.id, c.typed);
        });
        Apply();
        Step([&] {
            SCOPED_TRACE(c.typed);
            EXPECT_EQ(Alerts(4652), c.alerts);
            EXPECT_EQ(boxes.size(), c.alerts);
            EXPECT_EQ(array->data.S1, c.copies);
            EXPECT_EQ(array->data.S2, c.rows);
            EXPECT_NEAR(array->data.D2, c.rowSpacing, 1e-12);
            // With -0.5 the second row is centred at y = -1.5 instead of 0. Its holes are 0.5 from
            // the first row, more than their diameter of 0.4, and inside the edge at -2, so four
            // whole holes are still removed.
            ExpectRelNear(Volume(array), Holes(c.holes));
        });
    }
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            SaveAndReopen(root + "docs/linear" + std::to_string(mode) + ".qm", mode);
            const std::vector<SolidClass*> back = Live(253);
            ASSERT_EQ(back.size(), 1u);
            EXPECT_EQ(back[0]->data.S1, 2);
            EXPECT_NEAR(back[0]->data.D2, -0.5, 1e-12);
            if (!back[0]->data.Body) {
                EXPECT_EQ(back[0]->Regen(), 1);
            }
            ExpectRelNear(Volume(back[0]), Holes(4));
            WINDOW_SetFileChanged(0);
        });
    }
    ASSERT_EQ(Run(), 0);
}

// Two linear arrays of equal counts and different spacings: the spacings show blank, a typed row
// spacing goes to each, and the spacing left blank keeps each one's own.
TEST_F(ProfilePagesApp, TwoLinearArraysKeepTheSpacingLeftBlankAndTakeTheTypedOne) {
    SolidClass *a = nullptr, *b = nullptr;
    Step([&] {
        a = LinearArray(Pt3D(0, 0, 0), 2, 2, 1, 1);
        // Ten units along x keeps the two plates, each 4 wide, clear of each other.
        b = LinearArray(Pt3D(10, 0, 0), 2, 2, 1.5, 1.5);
        ExpectRelNear(Volume(a), Holes(4));
        ExpectRelNear(Volume(b), Holes(4));
        ENTLIST_UpdateWindowExtents(1);
        SelectOnly({a, b});
    });
    WindowItem18();
    long undos = 0;
    Step([&] {
        ASSERT_TRUE(HasTab(97));
        Palette()->getTabPageMgr()->SetCurTab(97u);
        EXPECT_NEAR(Num(4260), 2, 1e-9);
        EXPECT_NEAR(Num(4261), 2, 1e-9);
        // The counts agree and show 2, while 1 against 1.5 leaves both spacing fields blank. A
        // blank field must later mean no change, not zero.
        EXPECT_EQ(Text(4262), "");
        EXPECT_EQ(Text(4263), "");
        undos = undo->UndoCount();
        PostTyping(4263, "0.5");
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        EXPECT_NEAR(a->data.D2, 0.5, 1e-12);
        EXPECT_NEAR(b->data.D2, 0.5, 1e-12) << "from 1.5";
        // The column spacing was never typed, so 1 and 1.5 must both survive the Apply that set
        // the row spacing.
        EXPECT_NEAR(a->data.D1, 1, 1e-12);
        EXPECT_NEAR(b->data.D1, 1.5, 1e-12);
        ExpectRelNear(Volume(a), Holes(4));
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

// Two polar arrays through the options button: the dialog opens once for each, filled from
// it; the first cancelled and the second given three copies is one undo step that changes the
// second only. Confirmed unchanged, the step it opened goes at once. A polar array selected
// with a linear one shows neither page.
TEST_F(ProfilePagesApp, TheOptionsButtonRunsThePolarDialogOnEachArrayAsItsOwnStep) {
    script.waitForSteps = true;
    SolidClass *first = nullptr, *second = nullptr, *linear = nullptr;
    long undos = 0;
    Step([&] {
        first = PolarArray(Pt3D(0, 0, 0), 4);
        second = PolarArray(Pt3D(10, 0, 0), 4);
        linear = LinearArray(Pt3D(0, 10, 0), 2, 1, 1, 1);
        for (SolidClass* a : {first, second})
            ExpectRelNear(Volume(a), Holes(4));
        ENTLIST_UpdateWindowExtents(1);
        SelectOnly({first, linear});
    });
    WindowItem18();
    Step([&] {
        EXPECT_FALSE(HasTab(97)) << "arrays of two kinds";
        SelectOnly({first, second});
        ASSERT_TRUE(HasTab(97));
        Palette()->getTabPageMgr()->SetCurTab(97u);
        EXPECT_TRUE(Shown(4280));
        EXPECT_FALSE(Shown(4260));
        undos = undo->UndoCount();
        // Posted as the last thing in the step: the dialog it opens is handled by the steps that
        // follow while it is still up.
        PostClickOn(4280);
    });
    Step([&] {
        kvoPolarDupDlgC* d = PolarDialog();
        ASSERT_NE(d, nullptr) << "the dialog for the first array";
        EXPECT_EQ(d->numCopies, 4u);
        // The rotation centre tells which array filled the dialog: x is 0 for the first and 10 for
        // the second.
        EXPECT_NEAR(d->rotCenter.x, 0, 1e-12);
        // Cancelling ends the edit of this array alone; the button's run goes on and opens the
        // dialog for the second.
        PostClickInPolar(kvoIdCancel);
    });
    Step([&] {
        kvoPolarDupDlgC* d = PolarDialog();
        ASSERT_NE(d, nullptr) << "the dialog for the second array";
        EXPECT_NEAR(d->rotCenter.x, 10, 1e-12);
        d->SetControlText(kvoPolarDupDlgC::kCopies, "3");
        // The total stays at 360, so a count of 3 moves the step angle from 90 to 120 at once,
        // before OK.
        EXPECT_DOUBLE_EQ(d->GetStepAngle(), 120);
        PostClickInPolar(kvoIdOK);
    });
    Step([&] {
        EXPECT_EQ(PolarDialog(), nullptr);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(undo->UndoCount(), undos + 1) << "one step, for the second array";
        EXPECT_EQ(first->data.S1, 4);
        EXPECT_EQ(second->data.S1, 3);
        ExpectRelNear(Volume(first), Holes(4));
        ExpectRelNear(Volume(second), Holes(3));
    });
    Undo();
    Step([&] {
        EXPECT_EQ(second->data.S1, 4);
        ExpectRelNear(Volume(second), Holes(4));
    });
    Redo();
    Step([&] {
        SelectOnly({first, second});
        Palette()->getTabPageMgr()->SetCurTab(97u);
        // Counted again after the redo, because the next two dialogs must leave this number as it
        // is.
        undos = undo->UndoCount();
        PostClickOn(4280);
    });
    // The first array is confirmed as it stands and the second cancelled. Neither may leave an
    // entry behind that Ctrl+Z would then appear to do nothing with.
    Step([&] { PostClickInPolar(kvoIdOK); });
    Step([&] { PostClickInPolar(kvoIdCancel); });
    Step([&] {
        EXPECT_EQ(PolarDialog(), nullptr);
        EXPECT_EQ(undo->UndoCount(), undos) << "nothing changed: no step";
        EXPECT_EQ(first->data.S1, 4);
        EXPECT_EQ(second->data.S1, 3);
    });
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            SaveAndReopen(root + "docs/polar" + std::to_string(mode) + ".qm", mode);
            std::vector<SolidClass*> back = Live(254);
            ASSERT_EQ(back.size(), 2u);
            // Puts the three-copy array first, whatever order the file gave them in.
            if (back[0]->data.S1 != 3) std::swap(back[0], back[1]);
            EXPECT_EQ(back[0]->data.S1, 3);
            // The step angle was saved with the count: 360 / 3.
            EXPECT_NEAR(back[0]->data.D1, 120, 1e-9);
            if (!back[0]->data.Body) {
                EXPECT_EQ(back[0]->Regen(), 1);
            }
            ExpectRelNear(Volume(back[0]), Holes(3));
            WINDOW_SetFileChanged(0);
        });
    }
    ASSERT_EQ(Run(), 0);
}

// Two thin walls growing to different sides: no side shows, and the side chosen goes to both.
// One add-on: a typed direction that points nowhere leaves its own, a new distance is applied.
TEST_F(ProfilePagesApp, ThinWallsOfTwoSidesTakeTheChosenOneAndAnAddOnKeepsItsDirection) {
    SolidClass *a = nullptr, *b = nullptr, *block = nullptr, *addOn = nullptr;
    Step([&] {
        undo->InitList("Draw", 1);
        // The two walls differ in S1, which holds the side, and in where they stand; distance,
        // thickness and direction are equal.
        a = Feature(241, {Curve({{10, 0, 0}, {14, 0, 0}})}, LINK_SOLID_THIN, 3, 0.5, Pt3D(0, 0, 1),
                    1, 0);
        b = Feature(241, {Curve({{10, 5, 0}, {14, 5, 0}})}, LINK_SOLID_THIN, 3, 0.5, Pt3D(0, 0, 1),
                    2, 0);
        block = Feature(4, {Square(Pt3D(0, 0, 0), 1)}, LINK_SOLID_EXTRUDE_VEC, 2, 0, Pt3D(0, 0, 1),
                        0, 1);
        addOn = Feature(219, {block, Square(Pt3D(0, 0, 2), 0.5)}, LINK_SOLID_ADDON, 1, 0,
                        Pt3D(0, 0, 1));
        undo->CloseList();
        // The block's 8 plus a boss of 1 x 1 and height 1.
        ExpectRelNear(Volume(addOn), 9);
        ENTLIST_UpdateWindowExtents(1);
        SelectOnly({a, b});
    });
    WindowItem18();
    Step([&] {
        ASSERT_TRUE(HasTab(43));
        Palette()->getTabPageMgr()->SetCurTab(43u);
        EXPECT_EQ(ChosenKind(), -1) << "the sides differ";
        EXPECT_FALSE(Shown(1853)) << "thin walls carry no draft";
        ChooseKind(0);
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        // Item 0 of the list stands for side 1, so the second wall changes from 2 while the first
        // keeps the value it had.
        EXPECT_EQ(a->data.S1, 1);
        EXPECT_EQ(b->data.S1, 1);
        EXPECT_EQ(ChosenKind(), 1);
        SelectOnly({addOn});
        ASSERT_TRUE(HasTab(41));
        EXPECT_FALSE(HasTab(40));
        Palette()->getTabPageMgr()->SetCurTab(41u);
        EXPECT_NEAR(Num(1750), 1, 1e-9);
        EXPECT_NEAR(Num(1754), 1, 1e-9);
        // The other two components are already 0, so this leaves no direction at all.
        PostTyping(1754, "0");
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_NEAR(addOn->data.D7, 1, 1e-12) << "no direction is no change";
        ExpectRelNear(Volume(addOn), 9);
        SelectOnly({addOn});
        Palette()->getTabPageMgr()->SetCurTab(41u);
        PostTyping(1750, "2");
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_NEAR(addOn->data.D1, 2, 1e-12);
        // The boss is now 2 high: 8 + 1 * 1 * 2.
        ExpectRelNear(Volume(addOn), 10);
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

// A cylindrical and a spherical array through the options button: each one's dialog opens
// filled from it, and what is confirmed there is one undo step: three holes about the centre, a
// half turn made a quarter.
TEST_F(ProfilePagesApp, TheOptionsButtonRunsTheCylindricalAndSphericalDialogsOnTheirArrays) {
    SolidClass *array = nullptr, *sphere = nullptr;
    unsigned shown = 0;
    double shownStep = 0;
    // Stands in for the user: it receives the dialog once filled, notes the count shown, changes
    // it and returns 1 to confirm. It holds references to locals of this test, so the slot must be
    // emptied before they go out of scope.
    DLG_CylDupResponderSlot() = [&](kvoCylinDupDlgC& d) {
        shown = d.count;
        d.count = 3;
        return short(1);
    };
    // The same for the spherical dialog, where the horizontal step angle is noted and set to 90.
    DLG_SpherDupResponderSlot() = [&](kvoSpherDupDlgC& d) {
        shownStep = d.GetHorStepAngle();
        d.SetHorStepAngle(90);
        return short(1);
    };
    Step([&] {
        undo->InitList("Array", 1);
        SolidClass* plate = Plate(Pt3D(0, 0, 0));
        PickHole(plate, Pt3D(0, 0, 0));
        CylDupValues v;
        v.copies = 4;
        // The step must agree with the total, 4 * 90 = 360, as in the polar case. One level keeps
        // the copies in the plate's plane.
        v.step = 90;
        v.total = 360;
        v.levels = 1;
        v.centre = Pt3D(0, 0, 0);
        array = XFORM_FA_Cylindrical(v, -1);
        EXPECT_EQ(_FA_Create_Spec(array), 1);
        undo->CloseList();
        _ResetFaData();
        ExpectRelNear(Volume(array), Holes(4));
        // A half turn about the upright through (-0.5, -0.5) of the second plate.
        const Pt3D c(10, 0, 0);
        undo->InitList("Array", 1);
        SolidClass* other = Plate(c);
        PickHole(other, c);
        SpherDupValues h;
        h.vCopies = 1;
        h.hCopies = 2;
        h.hStep = 180;
        // The hole starts 0.5 off the pivot in both x and y. The half turn carries it from c +
        // (-1, -1) to c, so the two holes are clear of each other and inside the plate.
        h.centre = c + Pt3D(-0.5, -0.5, 0);
        h.ref1 = c + Pt3D(-0.5, -0.5, 1);
        h.ref2 = c + Pt3D(0.5, -0.5, 0);
        sphere = XFORM_FA_Spherical(h);
        EXPECT_EQ(_FA_Create_Spec(sphere), 1);
        undo->CloseList();
        _ResetFaData();
        gSelect->DeSelect(0);
        ExpectRelNear(Volume(sphere), Holes(2));
        ENTLIST_UpdateWindowExtents(1);
        SelectOnly({array});
    });
    WindowItem18();
    long undos = 0;
    Step([&] {
        ASSERT_TRUE(HasTab(97));
        Palette()->getTabPageMgr()->SetCurTab(97u);
        undos = undo->UndoCount();
        PostClickOn(4280);
    });
    Step([&] {
        // The answer has been used, so the slot is emptied before the next dialog is asked for.
        DLG_CylDupResponderSlot() = nullptr;
        EXPECT_EQ(shown, 4u) << "filled from the array";
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        EXPECT_EQ(array->data.S1, 3);
        ExpectRelNear(Volume(array), Holes(3));
        SelectOnly({array, sphere});
        EXPECT_FALSE(HasTab(97)) << "arrays of two kinds";
        SelectOnly({sphere});
        ASSERT_TRUE(HasTab(97));
        Palette()->getTabPageMgr()->SetCurTab(97u);
        undos = undo->UndoCount();
        PostClickOn(4280);
    });
    Step([&] {
        DLG_SpherDupResponderSlot() = nullptr;
        EXPECT_NEAR(shownStep, 180, 1e-9) << "filled from the array";
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        // A quarter turn instead of a half one moves the second hole but removes as much material,
        // so the volume below stays at two holes and this slot is what shows the change.
        EXPECT_NEAR(sphere->data.D2, 90, 1e-9);
        ExpectRelNear(Volume(sphere), Holes(2));
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
    DLG_CylDupResponderSlot() = nullptr;
    DLG_SpherDupResponderSlot() = nullptr;
}

// Two solids thickened inward by different amounts: the field is blank, and a typed thickness
// goes to both, to the one that had it too, each rebuilt to the cube it leaves.
TEST_F(ProfilePagesApp, ATypedThicknessGoesToEveryThickenedSolid) {
    std::vector<SolidClass*> shells;
    Step([&] {
        undo->InitList("Draw", 1);
        for (double t : {-0.1, -0.2}) {
            // The thickness also sets the cube apart from the other: -0.1 puts it at x = -2 and
            // -0.2 at x = -4.
            auto* cube = new BlockClass(Pt3D(20 * t, 0, 0), 2, 2, 2);
            thelist->Insert(cube);
            ASSERT_EQ(cube->Regen(), 1);
            cube->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            shells.push_back(Feature(242, {cube}, LINK_SOLID_THICKEN, t, 0, Pt3D(0, 0, 0), 1, 0));
            cube->m_flags.membership = 1;
        }
        undo->CloseList();
        // A negative thickness takes material off both sides of each dimension: 2 - 2 * 0.1 = 1.8
        // and 2 - 2 * 0.2 = 1.6.
        ExpectRelNear(Volume(shells[0]), 1.8 * 1.8 * 1.8);
        ExpectRelNear(Volume(shells[1]), 1.6 * 1.6 * 1.6);
        ENTLIST_UpdateWindowExtents(1);
        SelectOnly({shells[0], shells[1]});
    });
    WindowItem18();
    long undos = 0;
    Step([&] {
        ASSERT_TRUE(HasTab(68));
        Palette()->getTabPageMgr()->SetCurTab(68u);
        EXPECT_EQ(Text(3100), "");
        undos = undo->UndoCount();
        PostTyping(3100, "-0.2");
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        // The first shell shrinks from 1.8 to 1.6 a side. The second already had -0.2 and must
        // come out unchanged, not thickened twice.
        for (SolidClass* s : shells) {
            EXPECT_NEAR(s->data.D1, -0.2, 1e-12);
            ExpectRelNear(Volume(s), 1.6 * 1.6 * 1.6);
        }
        EXPECT_NEAR(Num(3100), -0.2, 1e-9);
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

// The drawing the profile page journey opens: one extrusion of a 2 x 2 square along x, 2 long,
// in view of the drawing window, kept in the source tree in the binary form (QM_UPDATE_GOLDEN
// writes it anew); the kept file must open with it.
TEST_F(ProfilePagesApp, TheJourneysExtrusionDrawingOpensWithItsExtrusion) {
    Step([&] {
        const std::string kept = std::string(QM_JOURNEY_DATA) + "/extrusion.vq3";
        // With the variable set, the drawing is written first and then opened like the kept one,
        // so a newly written file passes the same checks before it is relied on.
        if (std::getenv("QM_UPDATE_GOLDEN")) {
            const Pt3D at = Model(260, 200);
            // A point seen in the window is turned into model coordinates and rounded to whole
            // units, so the file holds plain numbers. The profile built about it spans 2 in y and
            // 2 in z.
            const Pt3D c(std::round(at.x), std::round(at.y) - 1, 0);
            undo->InitList("Draw", 1);
            Feature(4,
                    {Curve({c + Pt3D(0, -1, 0), c + Pt3D(0, 1, 0), c + Pt3D(0, 1, 2),
                            c + Pt3D(0, -1, 2), c + Pt3D(0, -1, 0)})},
                    LINK_SOLID_EXTRUDE_VEC, 2, 0, Pt3D(1, 0, 0), 0, 1);
            undo->CloseList();
            ASSERT_EQ(NATIVE_SaveDrawing(kept.c_str(), 2, 0), 1);
        }
        // The mode must match the one used for saving above, since the file is kept in the binary
        // form.
        Reopen(kept, 2);
        const std::vector<SolidClass*> e = Live(4);
        ASSERT_EQ(e.size(), 1u);
        EXPECT_NEAR(e[0]->data.D1, 2, 1e-12);
        if (!e[0]->data.Body) {
            EXPECT_EQ(e[0]->Regen(), 1);
        }
        // A 2 x 2 profile drawn out by 2 gives 8, which fails if either the curve or its link to
        // the solid did not load.
        ExpectRelNear(Volume(e[0]), 8);
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

} // namespace
