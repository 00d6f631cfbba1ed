// Modeler surfaces through a whole native drawing: saved and opened again in both forms, at the
// newest flavour (the body in the record) and an older one (the body in the closing block), and
// a transform undone and redone.

#include "foundation/kernel/api_measure.h"
#include "model/curves/line.h"
#include "model/entities/isolines.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/filemgr/native_modeler.h"
#include "model/filemgr/tests/native_fixture.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_filedata.h"
#include "model/modeler/gei_native.h"
#include "model/modeler/gei_nurbs_surfaces.h"
#include "model/modeler/gei_picking.h"
#include "model/modeler/testing/nurbs_net.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/modeler/tests/native_modeler_fixture.h"
#include "model/preferences/prefs.h"
#include "model/surfaces/ssurf.h"
#include "model/undo/undo.h"

#include <vector>

namespace {

// Writes modeler surfaces to a native file, empties the drawing, opens the file and compares what
// comes back, in file modes 2 and 1. AddSheet makes a surface without parents, whose body can
// therefore come only from the file, while the compact test uses a ruled surface that its two
// lines can rebuild. Surfaces() picks the surfaces out of the opened drawing, since pointers from
// before NewDocument no longer serve. One further test needs no file: it moves a sheet by a matrix
// and checks undo and redo.
class SurfaceFileTest : public gei_test::NativeModelerTest {
protected:
    // A 6 x 4 flat sheet.
    ASurfClass* AddSheet() {
        auto* s = Add<ASurfClass>();
        s->m_flags.SetSubType(225);
        TestNet d;
        d.degreeU = d.degreeV = 1;
        d.countU = d.countV = 2;
        // The points run along v first: u spans 6 in x and v spans 4 in y, so the area is 24.
        d.points = {{0, 0, 0}, {0, 4, 0}, {6, 0, 0}, {6, 4, 0}};
        d.knotsU = d.knotsV = {0, 0, 1, 1};
        EXPECT_EQ(MakeSurface(d, s), 1);
        return s;
    }
    std::vector<ASurfClass*> Surfaces() const {
        std::vector<ASurfClass*> out;
        for (EntData* e : Entities())
            if (ASurfClass* s = ASURF_Cast(e)) out.push_back(s);
        return out;
    }
    static double Area(EntData* e) {
        double a = 0, achieved = 0;
        ENTITY* body = GEI_GetEntity(e);
        // -1 stands for no body or a failed measurement, so a surface that opens bodiless can't
        // pass an area check.
        return body && api_ent_area(body, 1e-9, a, achieved).ok() ? a : -1;
    }
};

TEST_F(SurfaceFileTest, SavedSurfacesOpenWithTheirBodyAndConstruction) {
    struct Case {
        const char* name;
        short flavour;
    };
    const Case cases[] = {{"newest", 10}, {"older", 5}};
    for (Case const& c : cases)
        for (char mode : {char(2), char(1)}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(int(mode));
            NewDocument();
            ASurfClass* s = AddSheet();
            // An int, a double and an iso-line count are set so that the construction values are
            // checked apart from the body.
            s->m_intA = 3;
            s->m_constructDoubles[1] = 0.75;
            s->m_isoU = 4;
            Save("sheet.vq3", mode, c.flavour);
            // The drawing is emptied before opening, so whatever is found afterwards was read from
            // the file.
            NewDocument();
            ASSERT_EQ(Open("sheet.vq3", mode), 1) << NATIVE_LastReadReport();
            const std::vector<ASurfClass*> read = Surfaces();
            ASSERT_EQ(read.size(), 1u);
            EXPECT_EQ(read[0]->m_flags.subtype, 225);
            EXPECT_EQ(read[0]->m_intA, 3);
            // 0.75 is exact in binary, so it is compared without a tolerance.
            EXPECT_EQ(read[0]->m_constructDoubles[1], 0.75);
            EXPECT_EQ(read[0]->m_isoU, 4);
            EXPECT_EQ(read[0]->m_regenStatus, 0);
            EXPECT_NEAR(Area(read[0]), 24.0, 1e-9);
        }
}

TEST_F(SurfaceFileTest, IsoLineCountsBeyondWhatAFaceShowsReadAsTheMost) {
    // A damaged record once asked for 28,524 lines a face, which took seconds a read to draw.
    for (char mode : {char(2), char(1)}) {
        SCOPED_TRACE(int(mode));
        NewDocument();
        ASurfClass* s = AddSheet();
        // One count lies far above the limit and the other below zero: the first must come back as
        // ENT_MOST_ISO_LINES and the second as 0.
        s->m_isoU = 28524;
        s->m_isoV = -7;
        Save("lines.vq3", mode);
        NewDocument();
        ASSERT_EQ(Open("lines.vq3", mode), 1) << NATIVE_LastReadReport();
        const std::vector<ASurfClass*> read = Surfaces();
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0]->m_isoU, ENT_MOST_ISO_LINES);
        EXPECT_EQ(read[0]->m_isoV, 0);
    }
}

TEST_F(SurfaceFileTest, UndoAndRedoOfATransformRestoreTheBody) {
    ASurfClass* s = AddSheet();
    // This fixture has no undo list of its own, so the test lends the global pointer a local one
    // and puts the old one back at the end.
    UndoList list;
    UndoList* before = undo;
    undo = &list;
    auto box = [&] {
        Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
        GEI_GetExtents(s, 0, &lo, &hi);
        return lo;
    };
    ASSERT_EQ(undo->InitList("move", 1), 1);
    // The surface and then the matrix are recorded before Modify applies it. The sheet's low
    // corner starts at x = 0, so it stands at 5 after the move, 0 after undo and 5 after redo.
    s->Undo(UNDO_XFORM, UNDO_FLG_NONE);
    Matrix4 m;
    m.translate(5, 0, 0);
    m.Type(MAT_TYPE_TRANSLATE);
    undo->SaveXForm(m);
    s->Modify(2, m, nullptr);
    undo->CloseList();
    EXPECT_NEAR(box().x, 5.0, 1e-6);
    undo->PerformUndo(0);
    EXPECT_NEAR(box().x, 0.0, 1e-6);
    undo->PerformRedo(0);
    EXPECT_NEAR(box().x, 5.0, 1e-6);
    // The records are cleared before the local list goes out of scope.
    list.ClearUndo();
    list.ClearRedo();
    undo = before;
}

// With "CompactFile" on, a surface that its parents rebuild and that nothing hangs on is saved
// without its body; it opens bodiless and the regeneration gives it the same surface again.
TEST_F(SurfaceFileTest, ACompactRuledSurfaceReopensBodilessAndRebuilds) {
    // Opening the file has to create the parent lines, so a maker for them is registered. The call
    // returns the former maker, which the last line puts back.
    const NativeEntityMaker before =
        NATIVE_SetEntityMaker(ENT_LINE, []() -> EntData* { return new LineClass(); });
    ASSERT_NE(prefs, nullptr);
    ASSERT_NE(prefs->m_filing, nullptr);
    prefs->m_filing->m_compactFile = 1;
    auto* a = Add<LineClass>(Pt3D(0, 0, 0), Pt3D(3, 0, 0));
    // The second line is slanted: the rulings grow from 2 to sqrt(5) long, so the area exceeds the
    // 3·2 = 6 of a flat strip.
    auto* b = Add<LineClass>(Pt3D(0, 0, 2), Pt3D(3, 1, 2));
    auto* s = Add<ASurfClass>();
    s->m_flags.SetSubType(11);
    LINK_AddPCLink(a, s, LINK_RULED_SURF, 0, LINK_CLASS_NORMAL);
    LINK_AddPCLink(b, s, LINK_RULED_SURF, 0, LINK_CLASS_NORMAL);
    ASSERT_EQ(s->Regen(), 1);
    const double area = Area(s);
    ASSERT_GT(area, 6.0);
    for (char mode : {char(2), char(1)}) {
        SCOPED_TRACE(int(mode));
        prefs->m_filing->m_compactFile = 0;
        // The same drawing is saved in full as a yardstick for the compact size. In the second
        // round this is the drawing reopened in the first, whose surface has a body again by then.
        const size_t full = Save("full.vq3", mode).size();
        prefs->m_filing->m_compactFile = 1;
        const size_t compact = Save("ruled.vq3", mode).size();
        EXPECT_LT(compact + 1000, full) << "the body is left out";
        NewDocument();
        ASSERT_EQ(Open("ruled.vq3", mode), 1) << NATIVE_LastReadReport();
        const std::vector<ASurfClass*> read = Surfaces();
        ASSERT_EQ(read.size(), 1u);
        // The reopened surface has no body until the pass rebuilds it, and it is marked due for
        // that.
        LINK_SetRegenDue(1, read[0]);
        EXPECT_EQ(LINKUIO_RegenAll(1), 1);
        EXPECT_NEAR(Area(read[0]), area, 1e-9);
        EXPECT_EQ(read[0]->m_regenStatus, 0);
    }
    NATIVE_SetEntityMaker(ENT_LINE, before);
}

} // namespace
