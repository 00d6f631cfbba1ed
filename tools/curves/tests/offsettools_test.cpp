// The offset tool driven through the platform's event seam: a chain of curves offset as one
// towards a side point, Alt closing its corners naturally, and a typed distance replacing the
// last result.

#include "foundation/entities/drawmodes.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_primitives.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_sheets.h"
#include "model/curves/spline.h"
#include "model/entities/layers.h"
#include "model/solids/solid.h"
#include "tools/curves/curvetoolkit.h"
#include "tools/curves/tests/curvetools_fixture.h"

namespace {

// The fixture keeps the offset tool's popup alive for a test's whole length without showing it. A
// test puts curves in the list, gives the clicks and moves, and then calls Run with a popup item:
// 0 offsets, 1 explodes and 5 fits a spline. The input is given ahead of Run, in the order the
// tool is to meet it.
class OffsetTools : public CurveTools {
protected:
    void SetUp() override {
        CurveTools::SetUp();
        OFFSET_menu();
        // The popup object must outlive its window, because the tests hand off_popup to Run;
        // TearDown deletes it.
        if (off_popup) off_popup->DestroyWindow();
        EVT_Snap().SetMaskOnOnly(-SNAP_ENDPOINT, 0);
        ENTSEL_edgeCurves = CURVETOOL_BodyEdgeCurves;
    }
    void TearDown() override {
        // The hook, the popup and the curve chain are globals, so each is put back here; otherwise
        // the next test would start with this one's state.
        ENTSEL_edgeCurves = nullptr;
        delete off_popup;
        off_popup = nullptr;
        offSetCurves.Reset(1, 0);
        CurveTools::TearDown();
    }
    // A closed square of four lines, side 60, lower left corner at (100, 100).
    std::vector<LineClass*> Square() {
        const Pt3D c[4] = {Pt3D(100, 100, 0), Pt3D(160, 100, 0), Pt3D(160, 160, 0),
                           Pt3D(100, 160, 0)};
        std::vector<LineClass*> out;
        for (int i = 0; i < 4; ++i) {
            // The modulo closes the loop: for i = 3 the line runs from c[3] back to c[0]. The
            // sides go bottom, right, top, left, and each line starts exactly where the one before
            // it ends, so the four can chain.
            auto* l = new LineClass(c[i], c[(i + 1) % 4]);
            thelist->Insert(l);
            l->Regen();
            l->DrawAllWindows(kDrawNormal);
            out.push_back(l);
        }
        return out;
    }
    // Shift-clicks on the four sides; Shift going up ends the selection.
    void SelectSquare() {
        // Each click is at the middle of a side, 30 away from both corners, so it can't be taken
        // for the neighbouring side.
        for (Pt3D p : {Pt3D(130, 100, 0), Pt3D(160, 130, 0), Pt3D(130, 160, 0), Pt3D(100, 130, 0)})
            TClick(p, kModShift);
        // This move carries no modifier, which is how the tool learns that Shift is up, and it
        // lies well clear of the square.
        Move(380, 380);
    }
    // The counts cover all results, but the length and radius are those of the last line and arc
    // met. They stay 0 if there was none.
    struct Made {
        long lines = 0, arcs = 0;
        double lineLength = 0, arcRadius = 0;
    };
    // What the offset added after the first `skip` entities.
    Made Results(size_t skip) {
        Made m;
        size_t i = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next(), ++i) {
            EntData* e = el->Data();
            // The index counts deleted entities too, so skip is a position in the list and not a
            // number of live ones. Callers must have put their own entities in first.
            if (i < skip || !e || e->m_flags.deleted) continue;
            if (e->m_flags.type == ENT_LINE) {
                ++m.lines;
                m.lineLength = (e->m_pts[1] - e->m_pts[0]).length();
            } else if (e->m_flags.type == ENT_CIRCLE) {
                ++m.arcs;
                m.arcRadius = static_cast<CircleClass*>(e)->Radius();
            }
        }
        return m;
    }
};

TEST_F(OffsetTools, AClosedSquareOffsetsAsOneChainOnTheSideOfThePoint) {
    struct Case {
        const char* name;
        Pt3D side;
        unsigned short mods;
        long lines, arcs;
        double length, radius;
    };
    // With a distance of 15, the inside square has sides of 60 - 2 * 15 = 30. Outside, the sides
    // keep their 60 and four arcs of radius 15 join them; with Alt they run on to meet at 60 + 2 *
    // 15 = 90.
    const Case cases[] = {
        {"inside", Pt3D(130, 130, 0), 0, 4, 0, 30, 0},
        {"outside rounds the corners", Pt3D(200, 130, 0), 0, 4, 4, 60, 15},
        {"outside with Alt runs the sides on", Pt3D(200, 130, 0), kModOption, 4, 0, 90, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The square must take positions 0 to 3 again, as Results(4) skips exactly those, and
        // TopUndo must not find the previous case's record.
        thelist->FreeList(1);
        undoList_.Clear();
        Square();
        Cur0ffset = 15;
        SelectSquare();
        // The modifiers go with both the move and the click, so Alt is down when the side is
        // chosen; the two moves after the click are without it.
        Move(c.side.x, c.side.y, c.mods);
        TClick(c.side, c.mods);
        Move(c.side.x + 1, c.side.y);
        Move(c.side.x + 2, c.side.y);
        Run(off_popup, 0, OFFSET_uio);
        const Made m = Results(4);
        EXPECT_EQ(m.lines, c.lines);
        EXPECT_EQ(m.arcs, c.arcs);
        EXPECT_NEAR(m.lineLength, c.length, 1e-6);
        if (c.arcs) {
            EXPECT_NEAR(m.arcRadius, c.radius, 1e-6);
        }
        EXPECT_EQ(TopUndo(), "Offset");
    }
}

TEST_F(OffsetTools, ATypedDistanceReplacesTheLastOffsetOnly) {
    Square();
    Cur0ffset = 15;
    SelectSquare();
    TClick(Pt3D(130, 130, 0));
    Run(off_popup, 0, OFFSET_uio);
    ASSERT_EQ(Results(4).lines, 4);
    // While the tool runs the quick bar holds the first result.
    std::vector<LineClass*> lines = All<LineClass>(ENT_LINE);
    // The first four lines are the square, so index 4 is the first side of the offset.
    QBAR_Hilite(lines[4]);
    // The new sides are 60 - 2 * 7.5 = 45 long. Had the offset by 15 stayed, eight lines would be
    // counted instead of four.
    Type(QBOffset, {7.5}, 0);
    const Made m = Results(4);
    EXPECT_EQ(m.lines, 4) << "the old inner square was taken back";
    EXPECT_NEAR(m.lineLength, 45, 1e-6);
    EXPECT_EQ(TopUndo(), "Offset");
    // The count drops to 0 and not back to the 30 long sides: undoing the typed offset doesn't
    // bring back the one it replaced.
    UNDO_UndoCmd(0);
    EXPECT_EQ(Results(4).lines, 0) << "the new one is a command of its own";

    // Another command on top is never taken back by a typed distance.
    UNDO_RedoCmd(0);
    QBAR_Hilite(All<LineClass>(ENT_LINE).back());
    auto* other = new LineClass(Pt3D(0, 0, 0), Pt3D(5, 5, 0));
    thelist->Insert(other);
    // Recording the line puts it on top of the undo stack, so the offset is no longer the last
    // command when 12 is typed.
    CURVETOOL_RecordNew(other, 306);
    Type(QBOffset, {12}, 0);
    EXPECT_FALSE(other->m_flags.deleted) << "the line drawn since stays";
    // A distance of 0 is refused.
    Type(QBOffset, {0}, 0);
    // The 12 typed before was taken as the current distance even with another command on top, and
    // the 0 leaves it as it was.
    EXPECT_DOUBLE_EQ(Cur0ffset, 12);
}

TEST_F(OffsetTools, BezierSplinesFittedToCurvesAreOneUndoStep) {
    auto* line = new LineClass(Pt3D(100, 200, 0), Pt3D(300, 250, 0));
    thelist->Insert(line);
    line->Regen();
    line->DrawAllWindows(kDrawNormal);
    // The click is at the middle of the line. Fitting has no side to choose, so one click is all
    // the input.
    TClick(Pt3D(200, 225, 0));
    Run(off_popup, 5, OFFSET_uio);
    EXPECT_FALSE(line->m_flags.deleted) << "the curve stays";
    ASSERT_EQ(All<SplineClass>(ENT_SPLINE).size(), 1u) << "a fitted Bezier spline";
    EXPECT_EQ(TopUndo(), "Bezier Spline") << "the drawing is marked changed";
    UNDO_UndoCmd(0);
    EXPECT_TRUE(All<SplineClass>(ENT_SPLINE).empty());
}

TEST_F(OffsetTools, APickedSurfaceEdgeOffsetsWithinTheSurfaceOrElseAsACurve) {
    GEI_InstallFacetServices(true);
    // A sheet over x = 100 to 300, y = 100 to 200; its lower edge is picked.
    FACE* face = nullptr;
    ASSERT_TRUE(api_face_plane(SPAposition(100, 100, 0), 200, 100, nullptr, face).ok());
    BODY* body = nullptr;
    ASSERT_TRUE(api_mk_by_faces(nullptr, 1, &face, body).ok());
    auto* sheet = new ASurfClass();
    GEI_AssignBody(sheet, body, 0);
    thelist->Insert(sheet);
    sheet->DrawAllWindows(kDrawNormal);
    // The edge is picked through the sheet's edge curves; with none there, the click at (200, 100)
    // would have nothing to hit.
    ASSERT_FALSE(sheet->m_edgeCurves.empty());
    Cur0ffset = 20;
    struct Case {
        const char* name;
        short answer; // to "within the surface?"
        double y;     // where the offset runs
    };
    // The edge lies at y = 100 and the distance is 20, so the offset across the sheet runs at 120
    // and the one towards the point below at 80.
    const Case cases[] = {
        {"yes: within the sheet, across it", 1, 120},
        {"no: the edge as a curve, towards the side point below", 0, 80},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        AnswerBoxes(c.answer);
        // Emptied for each case, so the size of 1 checked below means one question in this run.
        boxes_.clear();
        // Collects by class rather than by entity type, so the test doesn't depend on which kind
        // of curve the offset yields.
        auto curves = [] {
            std::vector<CurveClass*> out;
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                if (EntData* e = el->Data();
                    e && !e->m_flags.deleted && e->ClassType() == ENT_CLASS_CURVE)
                    out.push_back(static_cast<CurveClass*>(e));
            return out;
        };
        TClick(Pt3D(200, 100, 0));
        // A side point is given just for the plain curve; within the surface the answer alone
        // settles the direction.
        if (!c.answer) TClick(Pt3D(200, 60, 0));
        Run(off_popup, 0, OFFSET_uio);
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].text, "Offset the curve within the surface?");
        const std::vector<CurveClass*> made = curves();
        ASSERT_EQ(made.size(), 1u);
        // Both ends and the middle are sampled, so a result that bends or leaves the plane z = 0
        // fails too.
        for (double t : {0.0, 0.5, 1.0}) {
            Pt3D p;
            made[0]->CalcOnePoint(1, t, &p, nullptr);
            EXPECT_NEAR(p.y, c.y, 2e-3) << "at t = " << t;
            EXPECT_NEAR(p.z, 0, 2e-3);
        }
        Pt3D a, b;
        made[0]->CalcOnePoint(1, 0, &a, nullptr);
        made[0]->CalcOnePoint(1, 1, &b, nullptr);
        // Smallest and largest x are compared because the curve may run either way along the edge.
        EXPECT_NEAR(std::min(a.x, b.x), 100, 2e-3);
        EXPECT_NEAR(std::max(a.x, b.x), 300, 2e-3);
        EXPECT_EQ(TopUndo(), "Offset");
        if (!c.answer) {
            // The sheet's own edge curves are rebuilt; a typed distance still redoes the offset
            // from the edge as it was picked.
            sheet->CalcDisplayPts(0, 0);
            // While the tool runs the quick bar holds the result.
            QBAR_Hilite(made[0]);
            Type(QBOffset, {30}, 0);
            // The list is gathered again since the typed distance replaces the entity; made still
            // holds the old one. The new curve runs at 100 - 30 = 70.
            const std::vector<CurveClass*> again = curves();
            ASSERT_EQ(again.size(), 1u) << "the typed distance replaces the offset";
            Pt3D m;
            again[0]->CalcOnePoint(1, 0.5, &m, nullptr);
            EXPECT_NEAR(m.y, 70, 2e-3);
        }
        // This also clears the way for the next case, which again expects exactly one curve.
        UNDO_UndoCmd(0);
        EXPECT_TRUE(curves().empty()) << "one undo takes the offset back";
    }
}

// Cylinders of radius 30 lying along x from x = 100 to 300 at a height y, seen from above: their
// silhouettes run along y - 30 and y + 30.
class ExplodeTools : public OffsetTools {
protected:
    void SetUp() override {
        OffsetTools::SetUp();
        GEI_InstallFacetServices(true);
        // The popup's selection matches the item 1 that the test passes to Run.
        if (off_popup) off_popup->SetCurSel(1);
        // Silhouettes and pick rays are seen from an eye above the drawing.
        curview->eyePt = Pt3D(200, 200, 1000);
        // The reference point shares x and y with the eye, so the line of sight runs straight down
        // z.
        curview->refPt = Pt3D(200, 200, 0);
    }
    // The caller takes over the body: Add either assigns it to an entity or deletes it. Failure is
    // reported with EXPECT, since ASSERT can't be used in a function that returns a value.
    static BODY* Cylinder(double y) {
        BODY* b = nullptr;
        EXPECT_TRUE(api_solid_cylinder_cone(SPAposition(100, y, 0), SPAposition(300, y, 0), 30, 30,
                                            30, nullptr, b)
                        .ok());
        return b;
    }
    // The solid, or a modeler surface of its side face, with iso lines, drawn.
    EntData* Add(bool solid, double y) {
        BODY* body = Cylinder(y);
        EntData* e = nullptr;
        if (solid) {
            auto* s = new SolidClass();
            s->data.IsoU = s->data.IsoV = 1;
            GEI_AssignBody(s, body, 0);
            e = s;
        } else {
            ENTITY_LIST faces;
            EXPECT_TRUE(api_get_faces(body, faces).ok());
            // Takes the first face listed to be the side face. If it were an end cap, no matching
            // line would be found and the test would stop at its check for one.
            FACE* side[1] = {static_cast<FACE*>(faces[0])};
            BODY* sheet = nullptr;
            EXPECT_TRUE(api_sheet_from_ff(1, side, sheet).ok());
            // The sheet is a body of its own, so the cylinder it was made from is deleted here and
            // the sheet is used on.
            api_del_entity(body);
            auto* a = new ASurfClass();
            a->m_isoU = a->m_isoV = 1;
            GEI_AssignBody(a, sheet, 0);
            e = a;
        }
        thelist->Insert(e);
        e->DrawAllWindows(kDrawNormal);
        return e;
    }
    // Solids wrap each display curve in a record while surfaces hold plain pointers; both become
    // one list. The curves still belong to the entity, and any other kind of entity gives an empty
    // list.
    static std::vector<CurveClass*> Shown(EntData* e, bool silhouettes) {
        std::vector<CurveClass*> out;
        if (auto* s = dynamic_cast<SolidClass*>(e)) {
            for (SolidEdgeCurve const& c : silhouettes ? s->data.SilCurves : s->data.IsoCurves)
                out.push_back(c.curve);
        } else if (ASurfClass* a = ASURF_Cast(e)) {
            out = silhouettes ? a->m_silCurves : a->m_isoCurves;
        }
        return out;
    }
};

TEST_F(ExplodeTools, SilhouetteAndIsoLinesOfSolidsAndSurfacesExplodeIntoCurves) {
    struct Case {
        const char* name;
        bool solid, silhouette;
    };
    const Case cases[] = {
        {"a surface's silhouette", false, true},
        {"a surface's iso line", false, false},
        {"a solid's silhouette", true, true},
        {"a solid's iso line", true, false},
    };
    double y = 50;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier bodies stay in the drawing, so each gets its own strip: the axes are at 120,
        // 190, 260 and 330. With a radius of 30 that leaves gaps of 10, such as from 150 to 160,
        // and a click can't reach a neighbour.
        y += 70;
        EntData* body = Add(c.solid, y);
        // Where to click: at x = 150 on the upper silhouette, or on the iso line along the
        // axis (seen on the axis); nothing else is seen there (the iso circle runs at x = 200,
        // the end circles at 100 and 300).
        const Pt3D at(150, c.silhouette ? y + 30 : y, 0);
        CurveClass* want = nullptr;
        for (CurveClass* k : Shown(body, c.silhouette)) {
            const Pt3D a = k->CalcOnePoint(0), b = k->CalcOnePoint(1);
            // The line is found by its shape, not its index: it must span more than 100 in x,
            // which rules out circles around the axis, and have both ends at the clicked y.
            if (std::fabs(a.x - b.x) > 100 && std::fabs(a.y - at.y) < 1e-3 &&
                std::fabs(b.y - at.y) < 1e-3)
                want = k;
        }
        ASSERT_NE(want, nullptr) << "the body shows such a line";
        auto curves = [] {
            std::vector<EntData*> out;
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                if (EntData* e = el->Data();
                    e && !e->m_flags.deleted && e->ClassType() == ENT_CLASS_CURVE)
                    out.push_back(e);
            return out;
        };
        // Counted before the click, so the check holds whatever curves the drawing already has.
        const size_t before = curves().size();
        TClick(at);
        Run(off_popup, 1, OFFSET_uio);
        const std::vector<EntData*> made = curves();
        ASSERT_EQ(made.size(), before + 1);
        // New entities go to the end of the list, so the last curve is the one just made.
        auto* curve = static_cast<CurveClass*>(made.back());
        for (double t : {0.0, 0.5, 1.0}) {
            Pt3D foot;
            // Each sample is projected onto the source line and its distance measured, so the copy
            // may run the other way or be parametrised differently.
            want->ProjectPoint(0, curve->CalcOnePoint(t), &foot, nullptr, nullptr);
            EXPECT_LT((foot - curve->CalcOnePoint(t)).length(), 1e-6) << "a copy of the line";
        }
        // The curve takes the work layer and the current line pen's colour, as a newly drawn one
        // would, rather than relying on the body's.
        EXPECT_EQ(curve->m_flags.layerId, layerlist->GetWork());
        EXPECT_EQ(curve->Color(), globals->m_linePen.GetRGB());
        EXPECT_EQ(curve->m_flags.selected, 1) << "the new curve is selected afterwards";
        EXPECT_EQ(body->m_flags.selected, 0);
        EXPECT_EQ(TopUndo(), "Explode Curve");
        UNDO_UndoCmd(0);
        EXPECT_EQ(curves().size(), before) << "one undo takes it back";
    }
}

} // namespace
