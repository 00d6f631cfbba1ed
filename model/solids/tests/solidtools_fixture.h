#pragma once
// The solid tools' fixture: the editing fixture's drawing window with a world work plane, the
// modeler session, and clicks posted at model points through the current view (so that oblique
// views work too), the undo list and the screen read back.

#include "interaction/ui/events/events.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/entities/cplane.h"
#include "model/entities/tests/edit_fixture.h"
#include "model/solids/solid.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

class SolidTools : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        cp = &plane_;
        gQBar = new QuickBarClass();
        EVT_Snap().EnableSnaps(0, 0);
    }
    void TearDown() override {
        QBAR_Activate(nullptr, 1);
        delete gQBar;
        gQBar = nullptr;
        cp = nullptr;
        if (globals) globals->SetExecuteInstreamCmd(nullptr);
        EditTest::TearDown();
    }

    // Looks at the origin area along (1, 2, -2): model (0, 0, 0) lands inside the window, and
    // heights above the work plane show as screen y.
    void ObliqueView(double shift = 0) {
        // The target sits 200 pixels right of and 150 above the window's lower left corner.
        const Pt3D ref(-223.6 + shift, 0, -111.8);
        curview->MakeView(ref + Pt3D(-50, -100, 100), ref, Pt3D(0, 0, 1));
    }
    // The screen point a click at a model point lands on: the pixel the view takes back to
    // that point (its window position unrounded, then to the nearest pixel), which can lie a
    // row below the pixel that shows the point.
    Point Screen(Pt3D const& p) const {
        double wx = 0, wy = 0;
        curview->ModToWin(p.x, p.y, p.z, &wx, &wy);
        Point s;
        s.h = static_cast<short>(kLeft + std::lround(wx));
        s.v = static_cast<short>(kTop + std::lround(wy));
        return s;
    }
    void MoveTo(Pt3D const& p, unsigned short mods = 0) {
        script_.PostMove(Screen(p).h, Screen(p).v, mods);
    }
    void ClickAt(Pt3D const& p, unsigned short mods = 0) {
        MoveTo(p, mods);
        script_.PostMouseDown(Screen(p).h, Screen(p).v, mods);
        script_.PostMouseUp(Screen(p).h, Screen(p).v, mods);
    }
    std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> out;
        SysPortPixels px;
        if (!WM_BeginPixels(SYS_WindowOfId(window_), &px)) return out;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x)
                out.push_back(px.data[size_t(y + px.originY) * px.stride + x + px.originX] &
                              0xFFFFFF);
        WM_EndPixels(SYS_WindowOfId(window_));
        return out;
    }
    static long Differing(std::vector<uint32_t> const& a, std::vector<uint32_t> const& b) {
        long n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += a[i] != b[i] ? 1 : 0;
        return n;
    }
    static std::string TopUndo() {
        return undo && undo->TopUndoCmd() ? undo->TopUndoCmd()->Name() : "<none>";
    }
    // The quick bar's handler called as a Return in a field would call it.
    static void Type(QBAR_Callback handler, std::vector<double> const& values, unsigned char field,
                     short live = 0) {
        char texts[10][255] = {};
        for (size_t i = 0; i < values.size() && i < 10; ++i)
            std::snprintf(texts[i], 255, "%.17g", values[i]);
        handler(texts, nullptr, field, live);
    }
    // The live solids of the drawing, in list order.
    std::vector<SolidClass*> Solids() {
        std::vector<SolidClass*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data(); e && e->m_flags.type == ENT_SOLID && !e->m_flags.deleted)
                out.push_back(static_cast<SolidClass*>(e));
        return out;
    }

    CPClass plane_;
};

#define EXPECT_NEAR_PT(p, x_, y_, z_, tol)                                                         \
    do {                                                                                           \
        const Pt3D p_ = (p);                                                                       \
        EXPECT_NEAR(p_.x, (x_), (tol));                                                            \
        EXPECT_NEAR(p_.y, (y_), (tol));                                                            \
        EXPECT_NEAR(p_.z, (z_), (tol));                                                            \
    } while (0)
