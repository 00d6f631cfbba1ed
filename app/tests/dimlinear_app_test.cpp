// Linear dimensions in the running application: one linked to the ends of a line follows the
// line's end dragged with the select tool in one undo step, Ctrl+Z brings both back, dragging
// the dimension's text moves its dimension line, the Dimension tool measures a clicked line,
// and both file forms keep its points and lines. A dimension on a block's edge follows the
// block's edit, an aligned section label's end slides along its path, stroke texts on a
// mirroring drawing view are turned to read, a driving dimension's text is read as a number.
#include "app/tests/running_app.h"

#include "foundation/ui/menuids.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/fonttable.h"
#include "model/annotations/text.h"
#include "model/curves/line.h"
#include "model/dimensions/dimendefaults.h"
#include "model/dimensions/ndimaligned.h"
#include "model/dimensions/ndimlinear.h"
#include "model/dimensions/ndimordinate.h"
#include "model/drafting/auxview.h"
#include "model/entities/linkmgr.h"
#include "model/preferences/prefs.h"
#include "model/solids/primitives.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_fonttable.h"
#include "platform/system/sys_windows.h"
#include "tools/solids/blockuio.h"
#include "tools/solids/soliduio_quickbar.h"
#include "tools/transform/xform.h"
#include "tools/transform/xformtools.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

class DimLinearApp : public RunningApp {
protected:
    void Free() {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        SmartCursor->EnableSnaps(0, 0);
    }
    void Global(short* x, short* y) { SYS_LocalToGlobal(CurrentId(), x, y); }
    void Click(Pt3D const& at) {
        short x = 0, y = 0;
        curview->ModToWin(at, &x, &y);
        SYS_SetCurrentWindow(CurrentId(), 0);
        Global(&x, &y);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    // A press at from, the pointer moved in steps to to, the release there.
    void Drag(Pt3D const& from, Pt3D const& to) {
        short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        curview->ModToWin(from, &x0, &y0);
        curview->ModToWin(to, &x1, &y1);
        SYS_SetCurrentWindow(CurrentId(), 0);
        Global(&x0, &y0);
        Global(&x1, &y1);
        script.PostMove(x0, y0);
        script.PostMouseDown(x0, y0);
        for (int i = 1; i <= 4; ++i) {
            const short x = short(x0 + (x1 - x0) * i / 4), y = short(y0 + (y1 - y0) * i / 4);
            script.PostMove(x, y);
        }
        script.PostMouseUp(x1, y1);
    }
    static std::vector<DimenClass*> Dimensions() {
        std::vector<DimenClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data() && !e->Data()->m_flags.deleted && e->Data()->m_flags.type == ENT_DIMEN)
                out.push_back(static_cast<DimenClass*>(e->Data()));
        return out;
    }
    // The fixture: a line (0,0)-(4,0) and a horizontal dimension linked to its ends, its
    // dimension line through (2,1).
    static DimenClass* Fixture(LineClass** lineOut) {
        LineClass* line = Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
        auto* d = new HVPDim(&gDimenData, kDimSubHorizontal);
        d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->dimData.valueInText = 1;
        d->dimData.dimTrailingZeros = 0;
        d->dimData.witnessStart = d->dimData.witnessEnd = 1;
        const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 1, 0)};
        d->AssignPts(pts, 3);
        d->parentPointId1 = -1;
        d->parentPointId2 = -3;
        LINK_AddPCLink(line, d, kDimLinkLinear, 0, 0);
        thelist->Insert(d);
        d->Regen();
        d->DrawAllWindows(kDrawNormal);
        if (lineOut) *lineOut = line;
        return d;
    }
    static std::string Value(DimenClass* d) {
        TextClass* t = d->GetTextPtr(kDimTextValue);
        return t ? t->m_text : "";
    }
    static void Near(Pt3D const& a, Pt3D const& b, double tol) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
    }
    // The transform palette's move picked, then two clicks: from and to (model points). The
    // model distance the clicks stand for lands in *delta.
    void MoveSelection(Pt3D const& from, Pt3D const& to, Pt3D* delta) {
        Step([this] {
            ASSERT_NE(xform_popup, nullptr);
            POPUP_SetCurOption(xform_popup->GetMenuID(), 0);
            script.PostMouseDown(2 + 17, short(76 + 12 * 24 + 12));
            script.PostMouseUp(2 + 17, short(76 + 12 * 24 + 12));
        });
        Step([this, from, to, delta] {
            short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            curview->ModToWin(from, &x0, &y0);
            curview->ModToWin(to, &x1, &y1);
            *delta = Model(x1, y1) - Model(x0, y0);
            Click(Model(x0, y0));
            Click(Model(x1, y1));
        });
    }
    // The dimension's value text outline points, in drawing coordinates.
    static std::vector<Pt3D> Outline(DimenClass* d) {
        std::vector<Pt3D> out;
        TextClass* t = d->GetTextPtr(kDimTextValue);
        for (short c = 0; t && t->m_contours && c < t->m_contourCount; ++c)
            for (int32_t k = 0; t->m_contours[c].contours && k < t->m_contours[c].count; ++k) {
                Contour const& contour = t->m_contours[c].contours[k];
                for (int32_t j = 0; contour.points && j < contour.pointCount; ++j)
                    out.emplace_back(contour.points[j].x, contour.points[j].y, 0);
            }
        return out;
    }
};

TEST_F(DimLinearApp, ALinkedDimensionFollowsTheDraggedLineEndInOneUndoStep) {
    LineClass* line = nullptr;
    DimenClass* d = nullptr;
    Step([&] {
        Free();
        d = Fixture(&line);
        EXPECT_EQ(Value(d), "4");
        EXPECT_NEAR(d->GetDimValue(), 4, 1e-9);
        // The line's end picked on its own, as a click on its shown point does.
        gSelect->SelectOne(line, 1, 1, 1);
        long end = 1;
        ENTSEL_AddSelectIds(line, 1, &end, 1);
    });
    Step([&] {
        ASSERT_EQ(line->m_numSelectPIds, 1) << "the line's end is picked";
        Drag(Pt3D(4, 0, 0), Pt3D(6, 0, 0));
    });
    double px = 0;
    Step([&] {
        px = (Model(1, 0) - Model(0, 0)).length();
        Near(line->GetPts(1), Pt3D(6, 0, 0), 1.5 * px);
        Near(line->GetPts(0), Pt3D(0, 0, 0), 1e-9);
        const double length = (line->GetPts(1) - line->GetPts(0)).length();
        Near(d->GetPts(1), line->GetPts(1), 1e-9);
        EXPECT_NEAR(d->GetDimValue(), length, 1e-9);
        EXPECT_NEAR(d->GetPts(2).x, line->GetPts(1).x / 2, 1e-9) << "P2 keeps its fraction";
        EXPECT_NEAR(d->GetPts(2).y, 1, 1e-9);
        if (std::abs(length - 6) < 1e-9) {
            EXPECT_EQ(Value(d), "6");
        }
        UNDO_UndoCmd(1);
    });
    Step([&] {
        Near(line->GetPts(1), Pt3D(4, 0, 0), 1e-9);
        Near(d->GetPts(1), Pt3D(4, 0, 0), 1e-9);
        Near(d->GetPts(2), Pt3D(2, 1, 0), 1e-9);
        EXPECT_EQ(Value(d), "4") << "one undo step brought both back";
        gSelect->DeSelect(1);
    });
    // The text dragged up by one unit carries the dimension line with it.
    Step([&] {
        TextClass* t = d->GetTextPtr(kDimTextValue);
        ASSERT_NE(t, nullptr);
        Pt3D c[5];
        t->GetCornerPoints(0, t->m_pts[0], c);
        const Pt3D middle((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, 0);
        Click(middle);
        script.PostMove(0, 0);
    });
    Step([&] {
        ASSERT_TRUE(d->m_flags.selected) << "a click on the text picked the dimension";
        TextClass* t = d->GetTextPtr(kDimTextValue);
        Pt3D c[5];
        t->GetCornerPoints(0, t->m_pts[0], c);
        const Pt3D middle((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, 0);
        Drag(middle, middle + Pt3D(0, 1, 0));
    });
    Step([&] {
        EXPECT_NEAR(d->dimData.firstOffset, 2, 1.5 * px);
        EXPECT_NEAR(d->dimLinePts[0].y, d->dimData.firstOffset, 1e-9);
        Near(d->GetPts(0), Pt3D(0, 0, 0), 1e-9);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DimLinearApp, TheDimensionToolMeasuresAClickedLineAndFilesKeepIt) {
    Step([&] {
        Free();
        ASSERT_NE(tools_popup, nullptr);
        POPUP_SetCurOption(kToolsMenu, 8);
        globals->m_menuId = kToolsMenu;
        globals->m_menuItem = 8;
        NewOption = 1;
    });
    Pt3D a, b, c;
    Step([&] {
        a = Model(150, 250);
        b = Model(350, 250);
        c = Model(250, 180);
        Line(a, b);
        Click(Model(220, 250));
        Click(c);
    });
    Step([&] {
        std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 1u) << "a click on the line and one beside it made a dimension";
        DimenClass* d = dims[0];
        EXPECT_EQ(d->m_flags.IsSubType(255), kDimSubHorizontal);
        EXPECT_NEAR(d->GetDimValue(), std::abs(b.x - a.x), 1e-6);
        EXPECT_FALSE(Value(d).empty());
    });
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            std::vector<DimenClass*> dims = Dimensions();
            ASSERT_EQ(dims.size(), 1u);
            DimenClass* d = dims[0];
            const Pt3D p[3] = {d->GetPts(0), d->GetPts(1), d->GetPts(2)};
            Pt3D w[4], l[4], anchor = d->GetTextPtr(kDimTextValue)->m_pts[0];
            for (int i = 0; i < 4; ++i)
                w[i] = d->witnessPts[i], l[i] = d->dimLinePts[i];
            SaveAndReopen(root + (mode == 2 ? "linear.bin" : "linear.txt"), mode);
            dims = Dimensions();
            ASSERT_EQ(dims.size(), 1u);
            DimenClass* r = dims[0];
            r->Regen();
            for (int i = 0; i < 3; ++i)
                Near(r->GetPts(i), p[i], 1e-9);
            for (int i = 0; i < 4; ++i) {
                Near(r->witnessPts[i], w[i], 1e-9);
                Near(r->dimLinePts[i], l[i], 1e-9);
            }
            ASSERT_NE(r->GetTextPtr(kDimTextValue), nullptr);
            Near(r->GetTextPtr(kDimTextValue)->m_pts[0], anchor, 1e-9);
        });
    }
    EXPECT_EQ(Run(), 0);
}

// Dimensions whose measured points lie at different heights keep their dimension lines where
// they were drawn through both file forms and through a standard picked from its menu.
TEST_F(DimLinearApp, DimensionLinesStayPutThroughFilesAndStandards) {
    struct Case {
        const char* name;
        unsigned char sub;
        Pt3D p0, p1, p2;
    };
    static const Case cases[] = {
        {"horizontal, line above", kDimSubHorizontal, {0.1, 0.2, 0}, {4.3, 1.7, 0}, {2.2, 2.9, 0}},
        {"horizontal, line below", kDimSubHorizontal, {0.1, 0.2, 0}, {4.3, 1.7, 0}, {2.2, -1, 0}},
        {"vertical, line left", kDimSubVertical, {0.2, 0.1, 0}, {1.7, 4.3, 0}, {-1.3, 2.2, 0}},
        {"vertical, line right", kDimSubVertical, {0.2, 0.1, 0}, {1.7, 4.3, 0}, {2.9, 2.2, 0}},
    };
    auto points = [] {
        std::vector<Pt3D> out;
        for (DimenClass* d : Dimensions())
            for (int i = 0; i < 3; ++i)
                out.push_back(d->GetPts(i));
        return out;
    };
    auto same = [](std::vector<Pt3D> const& got, std::vector<Pt3D> const& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(std::string(cases[i / 3].name) + ", point " + std::to_string(i % 3));
            Near(got[i], want[i], 1e-9);
        }
    };
    std::vector<Pt3D> drawn;
    Step([&] {
        for (Case const& c : cases) {
            auto* d = new HVPDim(&gDimenData, c.sub);
            d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
            const Pt3D pts[3] = {c.p0, c.p1, c.p2};
            d->AssignPts(pts, 3);
            thelist->Insert(d);
            d->Regen();
            d->DrawAllWindows(kDrawNormal);
        }
        drawn = points();
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].name);
            Near(drawn[3 * i + 2], cases[i].p2, 1e-9);
        }
    });
    for (char mode : {char(2), char(1)})
        Step([&, mode] {
            SaveAndReopen(root + (mode == 2 ? "heights.bin" : "heights.txt"), mode);
            same(points(), drawn);
        });
    Step([&] {
        for (DimenClass* d : Dimensions())
            gSelect->SelectOne(d, 1, 1, 0);
        instream_options(184, 2);
        same(points(), drawn);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// An ordinate series: the origin ordinate moved with the transform palette carries every value.
TEST_F(DimLinearApp, MovingTheOriginOrdinateMovesEveryValueOfItsSeries) {
    OrdinateDim* origin = nullptr;
    std::vector<OrdinateDim*> series;
    auto make = [](double x, bool isOrigin) {
        auto* d = new OrdinateDim(&gDimenData);
        d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->dimData.valueInText = 1;
        d->dimData.dimTrailingZeros = 0;
        d->dimData.textPlacement = 1;
        if (isOrigin) d->dimData.dimFlags |= kDimFlagOrdinateOrigin;
        const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(x, 0, 0), Pt3D(x, 1, 0)};
        d->AssignPts(pts, 3);
        thelist->Insert(d);
        return d;
    };
    Step([&] {
        Free();
        origin = make(-2, true);
        origin->m_pts[0] = Pt3D(-2, 0, 0);
        origin->Regen();
        for (double x : {0.0, 2.0}) {
            OrdinateDim* d = make(x, false);
            LINK_AddPCLink(origin, d, kDimLinkOrdinateOrigin, 0, 0);
            d->Regen();
            series.push_back(d);
        }
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            e->Data()->DrawAllWindows(kDrawNormal);
        EXPECT_EQ(Value(series[0]), "2");
        EXPECT_EQ(Value(series[1]), "4");
        gSelect->DeSelect(1);
        gSelect->SelectOne(origin, 1, 1, 1);
    });
    Pt3D delta;
    MoveSelection(Pt3D(-2, 0, 0), Pt3D(-1, 0, 0), &delta);
    Step([&] {
        ASSERT_GT(delta.x, 0.5);
        EXPECT_NEAR(origin->GetPts(0).x, -2 + delta.x, 1e-9);
        EXPECT_NEAR(series[0]->GetDimValue(), 2 - delta.x, 1e-9);
        EXPECT_NEAR(series[1]->GetDimValue(), 4 - delta.x, 1e-9);
        EXPECT_NEAR(series[1]->GetPts(0).x, origin->GetPts(0).x, 1e-9) << "the origin followed";
    });
    EXPECT_EQ(Run(), 0);
}

// A dimension on an edge of a block follows the block made longer through its quick bar: its
// points are taken from the curve of the measured edge, which its clue finds again in the
// rebuilt body.
TEST_F(DimLinearApp, ADimensionOnASolidsEdgeFollowsTheChangedSolid) {
    BlockClass* block = nullptr;
    DimenClass* d = nullptr;
    // The curve of the solid's lowest edge along x: its id and ends.
    auto lowestEdge = [](SolidClass* s, Pt3D* a, Pt3D* b) {
        if (s->data.EdgeCurves.empty()) s->CalcDisplayPts(1, 0);
        long id = 0;
        double lowest = 1e9;
        for (SolidEdgeCurve const& e : s->data.EdgeCurves) {
            if (!e.curve) continue;
            const Pt3D p = e.curve->CalcOnePoint(0.0), q = e.curve->CalcOnePoint(1.0);
            const Pt3D v = q - p;
            if (std::abs(v.y) > 1e-9 || std::abs(v.z) > 1e-9 || std::abs(v.x) < 1e-6) continue;
            if (p.y + p.z < lowest) lowest = p.y + p.z, id = e.curve->EdgeId(), *a = p, *b = q;
        }
        return id;
    };
    Step([&] {
        Free();
        prefs->m_general->m_autoRegen = 1;
        block = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        thelist->Insert(block);
        block->SetEdgeFaceIds(0);
        block->Regen();
        Pt3D start, end;
        const long edgeId = lowestEdge(block, &start, &end);
        ASSERT_GT(edgeId, 0) << "the block shows its edges with their ids";
        d = new HVPDim(&gDimenData, kDimSubHorizontal);
        d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->dimData.valueInText = 1;
        d->dimData.dimTrailingZeros = 0;
        const Pt3D pts[3] = {Pt3D(start.x, start.y, 0), Pt3D(end.x, end.y, 0),
                             Pt3D((start.x + end.x) / 2, start.y - 1, 0)};
        d->AssignPts(pts, 3);
        d->parentEdgeId1 = d->parentEdgeId2 = int32_t(edgeId);
        d->parentPointId1 = -1;
        d->parentPointId2 = -3;
        ASSERT_TRUE(LINK_AddPCLink(block, d, kDimLinkLinear, 0, 0));
        thelist->Insert(d);
        ASSERT_EQ(d->Regen(), 1);
        EXPECT_EQ(Value(d), "2");
        EXPECT_EQ(d->parentEdgeId1, edgeId) << "the clue confirms the edge";
        // The modeler described the edge for its clue: its length and its two faces.
        ASSERT_NE(d->parentClue1, nullptr);
        EXPECT_EQ(d->parentClue1->id, edgeId);
        EXPECT_NEAR(d->parentClue1->value, 2, 1e-9);
        EXPECT_GT(d->parentClue1->neighbourA, 0);
        EXPECT_GT(d->parentClue1->neighbourB, 0);
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            e->Data()->DrawAllWindows(kDrawNormal);
        // Selecting the block loads its quick bar; its length typed as 5.
        gSelect->SelectOne(block, 1, 1, 1);
        SOLIDUIO_Quickbar(block);
        char fields[10][255] = {"5", "2", "2"};
        QBModifyBlock(fields, nullptr, 0, 0);
    });
    Step([&] {
        ASSERT_EQ(block->data.D1, 5.0);
        Pt3D a, b;
        const long edgeId = lowestEdge(block, &a, &b);
        ASSERT_GT(edgeId, 0);
        ASSERT_NEAR((b - a).length(), 5, 1e-9) << "the block was rebuilt longer";
        EXPECT_EQ(d->parentEdgeId1, edgeId) << "the dimension measures the same edge";
        ASSERT_NE(d->parentClue1, nullptr);
        EXPECT_NEAR(d->parentClue1->value, 5, 1e-9) << "a fresh clue of the rebuilt edge";
        Near(d->GetPts(0), Pt3D(a.x, a.y, 0), 1e-9);
        Near(d->GetPts(1), Pt3D(b.x, b.y, 0), 1e-9);
        EXPECT_EQ(Value(d), "5") << "the regeneration after the edit carried the dimension";
        UNDO_UndoCmd(1);
    });
    Step([&] {
        EXPECT_EQ(block->data.D1, 2.0);
        d->Regen();
        EXPECT_EQ(Value(d), "2");
        gSelect->DeSelect(1);
    });
    EXPECT_EQ(Run(), 0);
}

// An aligned section label's end moved with the transform palette slides along its path line.
TEST_F(DimLinearApp, AnAlignedSectionLabelsMovedEndSlidesAlongItsPath) {
    AlignedSectionDimen* d = nullptr;
    Step([&] {
        Free();
        d = new AlignedSectionDimen(&gDimenData);
        d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        const Pt3D pts[5] = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {5, 5, 0}, {6, 6, 0}};
        d->AssignPts(pts, 5);
        d->dimData.firstOffset = 0.5;
        d->dimData.textHeight = 0.2;
        d->SetTextStr(0, "A");
        d->SetTextStr(1, "A");
        thelist->Insert(d);
        ASSERT_EQ(d->Regen(), 1);
        d->DrawAllWindows(kDrawNormal);
        gSelect->SelectOne(d, 1, 1, 1);
        long end = 2;
        ENTSEL_AddSelectIds(d, 1, &end, 1);
    });
    Pt3D delta;
    Step([&] { ASSERT_EQ(d->m_numSelectPIds, 1) << "the label's end is picked"; });
    MoveSelection(Pt3D(4, 0, 0), Pt3D(5, 3, 0), &delta);
    Step([&] {
        ASSERT_GT(delta.y, 2.5) << "the move went off the path's line";
        EXPECT_NEAR(d->GetPts(2).x, 4 + delta.x, 1e-9);
        EXPECT_NEAR(d->GetPts(2).y, 0, 1e-9) << "the end stayed on the path's line";
        Near(d->GetPts(0), Pt3D(0, 0, 0), 1e-9);
        EXPECT_EQ(d->m_flags.IsDeleted(255), 0);
        UNDO_UndoCmd(1);
    });
    Step([&] { Near(d->GetPts(2), Pt3D(4, 0, 0), 1e-9); });
    // Its aligned section view is named after its letter at the label's regeneration.
    Step([&] {
        auto* view = new AuxViewClass();
        view->m_flags.subtype = kAuxViewAlignedSection;
        thelist->Insert(view);
        ASSERT_TRUE(LINK_AddPCLink(d, view, LINK_AUXVIEW_DIMENSION, 0, 0));
        ASSERT_EQ(d->Regen(), 1);
        char name[256] = {};
        view->GetName(name, sizeof name);
        EXPECT_NE(std::string(name).find("A-A"), std::string::npos) << name;
        gSelect->DeSelect(1);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A linear dimension in stroke text on a drawing view whose own view mirrors x: its text is
// mirrored within its box, so that it reads the right way through the view.
TEST_F(DimLinearApp, StrokeTextsOnAMirroringDrawingViewAreTurnedToRead) {
    Step([&] {
        Free();
        DimenClass* plain = Fixture(nullptr);
        DimenClass* onView = Fixture(nullptr);
        for (DimenClass* d : {plain, onView}) {
            d->SetFont(kStrokeFontId);
            d->UpdateFonts();
        }
        auto* view = new AuxViewClass();
        view->Data().ownView->SetViewMatrix(Matrix4(Pt3D(-1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)));
        thelist->Insert(view);
        ASSERT_TRUE(LINK_AddPCLink(view, onView, kDimLinkViewDepend, 0, 0));
        ASSERT_EQ(plain->Regen(), 1);
        ASSERT_EQ(onView->Regen(), 1);
        // A second regeneration mirrors the rebuilt outlines, not the mirrored ones back.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            if (pass) {
                ASSERT_EQ(onView->Regen(), 1);
            }
            const std::vector<Pt3D> a = Outline(plain), b = Outline(onView);
            ASSERT_FALSE(a.empty()) << "the stroke font is loaded";
            ASSERT_EQ(a.size(), b.size());
            TextClass* t = onView->GetTextPtr(kDimTextValue);
            const double rx = t->m_pts[0].x, w = t->GetTextWidth();
            Near(t->m_pts[0], plain->GetTextPtr(kDimTextValue)->m_pts[0], 1e-9);
            for (size_t i = 0; i < a.size(); ++i) {
                EXPECT_NEAR(b[i].x, 2 * rx + w - a[i].x, 1e-5);
                EXPECT_NEAR(b[i].y, a[i].y, 1e-5);
            }
        }
        LINK_RemovePCLink(view, onView);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A driving dimension's typed text is read by the evaluator the shell installed, in the
// preferred unit: "R 1,5" in millimetres is 1.5 mm.
TEST_F(DimLinearApp, ADrivingDimensionsTextIsReadInThePreferredUnit) {
    Step([&] {
        ASSERT_NE(DIMEN_EvaluateProc, nullptr) << "the shell installs the evaluator";
        const short unit = prefs->m_units->m_unitType;
        prefs->m_units->m_unitType = 4;
        DimenClass* d = Fixture(nullptr);
        d->dimData.dimFlags |= kDimFlagSketch;
        d->SetTextStr(kDimTextValue, "R 1,5");
        EXPECT_NEAR(DIMEN_GetDimensionValue(d, nullptr, 0), 1.5 / 25.4, 1e-12);
        d->SetTextStr(kDimTextValue, "2*3");
        EXPECT_NEAR(DIMEN_GetDimensionValue(d, nullptr, 0), 6 / 25.4, 1e-12);
        prefs->m_units->m_unitType = unit;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The drawing the linear dimension journey opens, built here and kept in the source tree in the
// binary form (QM_UPDATE_GOLDEN writes it anew); the kept file must open with its dimension.
TEST_F(DimLinearApp, TheJourneysFixtureDrawingOpensWithItsLinkedDimension) {
    Step([&] {
        const std::string kept = std::string(QM_JOURNEY_DATA) + "/lineardim.vq3";
        if (std::getenv("QM_UPDATE_GOLDEN")) {
            Fixture(nullptr);
            ASSERT_EQ(NATIVE_SaveDrawing(kept.c_str(), 2, 0), 1);
        }
        Reopen(kept, 2);
        std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 1u);
        DimenClass* d = dims[0];
        d->Regen();
        EXPECT_EQ(Value(d), "4");
        Near(d->GetPts(2), Pt3D(2, 1, 0), 1e-9);
        EntData* parent = nullptr;
        d->GetDimParents(&parent, nullptr);
        ASSERT_NE(parent, nullptr) << "the link to the line came back";
        EXPECT_EQ(parent->m_flags.type, ENT_LINE);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
