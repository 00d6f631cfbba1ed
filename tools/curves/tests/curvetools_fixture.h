#pragma once
// The curve drawing tools' fixture: a drawing window whose view maps model x, y one to one
// onto its pixels, clicks and drags posted as a user makes them with time passing between
// the events, and the drawing, the undo list and the screen read back.

#include "foundation/base/kvolist.h"
#include "foundation/geometry/v3.h"
#include "foundation/kernel/api_project.h"
#include "foundation/kernel/topology.h"
#include "foundation/system/sys_beep.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/curves/circle.h"
#include "model/curves/conic.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/entities/tests/edit_fixture.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_facets.h"
#include "model/preferences/prefs.h"
#include "model/surfaces/ssurf.h"
#include "platform/system/sys_draw2d.h"
#include "tools/curves/curvetools.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

// Time passes between the events, so a press held while the pointer moves is a drag.
class TimedEvents : public ScriptedEvents {
public:
    bool Next(EventRecord* e, unsigned sleepTicks) override {
        SYS_AdvanceManualClock(10);
        // Something the user does between two events, such as a Return in the quick bar.
        if (between && served == betweenAt) {
            std::function<void()> run = std::move(between);
            between = nullptr;
            run();
        }
        ++served;
        return ScriptedEvents::Next(e, sleepTicks);
    }
    void RunAfter(int events, std::function<void()> step) {
        served = 0;
        betweenAt = events;
        between = std::move(step);
    }

private:
    std::function<void()> between;
    int betweenAt = 0;
    int served = 0;
};

class CurveTools : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        SYS_SetEventSource(&timed_);
        gQBar = new QuickBarClass();
        LINE_menu();
        CIRCLE_menu();
        ARC_menu();
        CONIC_menu();
        SPLINE_menu();
        TRIM_menu();
        // The palettes' windows would lie over the drawing: only their options are used here.
        for (PopUpClass* p : {line_popup, cir_popup, arc_popup, conic_popup, spl_popup, trim_popup})
            if (p) p->DestroyWindow();
        gLineFirstRun = true;
        clean_ = Pixels();
    }
    void TearDown() override {
        for (PopUpClass** p :
             {&line_popup, &cir_popup, &arc_popup, &conic_popup, &spl_popup, &trim_popup}) {
            delete *p;
            *p = nullptr;
        }
        QBAR_Activate(nullptr, 1);
        delete gQBar;
        gQBar = nullptr;
        if (globals) globals->SetExecuteWhenOptionHit(nullptr);
        EditTest::TearDown();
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
    // Pixels that differ from the clean window farther than two pixels from every line.
    long PixelsOffCurves(std::vector<LineClass*> const& lines) {
        const std::vector<uint32_t> now = Pixels();
        long off = 0;
        for (size_t i = 0; i < now.size(); ++i) {
            if (now[i] == clean_[i]) continue;
            // Window pixel (x, y) shows model (x, 399 - y): trunc(400 - (y' + 0.5)) is y for
            // y' = 399 - y.
            const Pt3D p(double(i % 400), 399.0 - double(i / 400), 0);
            bool near = false;
            for (LineClass* l : lines) {
                Pt3D foot;
                const double t = V3ProjPtToLine(p, l->m_pts[0], l->m_pts[1], &foot);
                if (t >= -0.05 && t <= 1.05 && (p - foot).length() <= 2.5) near = true;
            }
            off += near ? 0 : 1;
        }
        return off;
    }
    // The live entities of a type, in list order.
    template <class T> std::vector<T*> All(int type) {
        std::vector<T*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data(); e && e->m_flags.type == type && !e->m_flags.deleted)
                out.push_back(static_cast<T*>(e));
        return out;
    }
    void Move(double x, double y, unsigned short mods = 0) {
        timed_.PostMove(At(x, y).h, At(x, y).v, mods);
    }
    void TClick(Pt3D p, unsigned short mods = 0) {
        Move(p.x, p.y, mods);
        timed_.PostMouseDown(At(p.x, p.y).h, At(p.x, p.y).v, mods);
        timed_.PostMouseUp(At(p.x, p.y).h, At(p.x, p.y).v, mods);
    }
    void TDrag(Pt3D from, Pt3D to) {
        Move(from.x, from.y);
        timed_.PostMouseDown(At(from.x, from.y).h, At(from.x, from.y).v);
        for (int i = 1; i <= 4; ++i)
            Move(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4);
        timed_.PostMouseUp(At(to.x, to.y).h, At(to.x, to.y).v);
    }
    static void Run(PopUpClass* palette, short option, void (*loop)()) {
        if (palette) palette->SetCurSel(option);
        NewOption = 0;
        loop();
        NewOption = 0;
    }
    static std::string TopUndo() {
        return undo && undo->TopUndoCmd() ? undo->TopUndoCmd()->Name() : "<none>";
    }
    // The values in the bar and Return, with the edited field (and any of alsoTyped) typed
    // into as a person types; the rest are what the bar showed.
    static void Type(QBAR_Callback handler, std::vector<double> const& values, unsigned char field,
                     short live = 0, std::vector<short> const& alsoTyped = {}) {
        if (gQBar) {
            gQBar->typedAtReturn[field] = 1;
            for (short k : alsoTyped)
                gQBar->typedAtReturn[k] = 1;
        }
        ReturnUntyped(handler, values, field, live);
        if (gQBar)
            for (short& t : gQBar->typedAtReturn)
                t = 0;
    }
    // Return with nothing typed: the bar hands over what it showed.
    static void ReturnUntyped(QBAR_Callback handler, std::vector<double> const& values,
                              unsigned char field, short live = 0) {
        char texts[10][255] = {};
        for (size_t i = 0; i < values.size(); ++i)
            std::snprintf(texts[i], 255, "%.17g", values[i]);
        handler(texts, nullptr, field, live);
    }

    TimedEvents timed_;
    std::vector<uint32_t> clean_;
    TestStrings strings_{{{147, "Circle"},
                          {255, "Change Rho"},
                          {260, "Ellipse"},
                          {263, "Conic"},
                          {302, "Copy Line"},
                          {305, "Change Line"},
                          {306, "New Line"},
                          {307, "Line"},
                          {308, "Arc"},
                          {316, "Stroke Line"},
                          {332, "Point"},
                          {336, "Points Along Curve"},
                          {338, "Redistribute"},
                          {371, "Spline"},
                          {372, "Spline Point"},
                          {380, "Helix"},
                          {382, "Remove Point"},
                          {385, "Add Point"},
                          {370, "Slope"},
                          {404, "Trim"},
                          {223, "Offset"},
                          {3246, "Bezier Spline"},
                          {401, "Unlink?"},
                          {403, "Linked?"},
                          {417, "Break"},
                          {420, "Join"},
                          {3250, "Change Helix"},
                          {402, "Trim"},
                          {405, "No pieces"},
                          {406, "No piece under the pick"},
                          {407, "Split Surface"},
                          {3244, "Select the edges to explode"},
                          {3245, "Explode Curve"},
                          {222, "Distance"},
                          {2516, "Offset the curve within the surface?"},
                          {3258, "Trim"},
                          {98600, "Delete the whole surface?"}}};
};
