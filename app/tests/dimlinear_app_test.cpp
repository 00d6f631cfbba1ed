// Linear dimensions in the running application: one linked to the ends of a line follows the
// line's end dragged with the select tool in one undo step, Ctrl+Z brings both back, dragging
// the dimension's text moves its dimension line, the Dimension tool measures a clicked line,
// and both file forms keep its points and lines.
#include "app/tests/running_app.h"

#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/misc/text.h"
#include "modeling/dimensions/dimendefaults.h"
#include "modeling/dimensions/ndimlinear.h"
#include "modeling/dimensions/ndimordinate.h"
#include "modeling/display/view.h"
#include "modeling/macfiles/sys_windows.h"
#include "modeling/misc/entsel.h"
#include "modeling/misc/xform/xform.h"
#include "modeling/misc/xform/xformtools.h"
#include "modeling/ui/menuids.h"
#include "modeling/ui/popup.h"
#include "modeling/ui/snap/smartcursor.h"
#include "modeling/undo/undo.h"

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
        if (std::abs(length - 6) < 1e-9) EXPECT_EQ(Value(d), "6");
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
    Step([this] {
        ASSERT_NE(xform_popup, nullptr);
        POPUP_SetCurOption(xform_popup->GetMenuID(), 0);
        script.PostMouseDown(2 + 17, short(76 + 12 * 24 + 12));
        script.PostMouseUp(2 + 17, short(76 + 12 * 24 + 12));
    });
    Pt3D delta;
    Step([&] {
        const Pt3D from(-2, 0, 0), to(-1, 0, 0);
        short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        curview->ModToWin(from, &x0, &y0);
        curview->ModToWin(to, &x1, &y1);
        delta = Model(x1, y1) - Model(x0, y0);
        Click(Model(x0, y0));
        Click(Model(x1, y1));
    });
    Step([&] {
        ASSERT_GT(delta.x, 0.5);
        EXPECT_NEAR(origin->GetPts(0).x, -2 + delta.x, 1e-9);
        EXPECT_NEAR(series[0]->GetDimValue(), 2 - delta.x, 1e-9);
        EXPECT_NEAR(series[1]->GetDimValue(), 4 - delta.x, 1e-9);
        EXPECT_NEAR(series[1]->GetPts(0).x, origin->GetPts(0).x, 1e-9) << "the origin followed";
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
