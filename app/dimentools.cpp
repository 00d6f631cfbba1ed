// The dimension palette's tools: its four options make radius and diameter dimensions (outside
// radius, inside radius, outside diameter, inside diameter) on the circle clicked; with any
// option, a click on a line and one away from curves make the line's linear dimension, clicks on
// two lines and then at the arc's place make an angular dimension, and a click
// on a circle with Option held a centre mark, and two clicks away from curves a numbered circle
// balloon from its arrow tip to its leader's end; two clicks on another curve (a polyline, a
// spline) a length dimension of the stretch between them.
#include "app/dimentools.h"

#include "app/dimenview.h"

#include "modeling/base/globals/globals.h"
#include "modeling/base/istring/istring.h"
#include "modeling/cad_entities/core/drawmodes.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/dimensions/dimendefaults.h"
#include "modeling/dimensions/ndimangular.h"
#include "modeling/dimensions/ndimballoon.h"
#include "modeling/dimensions/ndimcentre.h"
#include "modeling/dimensions/ndimlength.h"
#include "modeling/dimensions/ndimlinear.h"
#include "modeling/dimensions/ndimradial.h"
#include "modeling/display/view.h"
#include "modeling/macfiles/sys_appflags.h"
#include "modeling/macfiles/sys_eventsource.h"
#include "modeling/ui/events/events.h"
#include "modeling/ui/popup.h"
#include "modeling/ui/snap/smartcursor.h"
#include "modeling/undo/undo.h"

#include <cmath>
#include <iterator>
#include <new>
#include <optional>
#include <string>

namespace {

// The dimension palette (the tools palette's Dimension fly-out) and the undo name of new
// dimensions.
constexpr short kDimensionPalette = 8;
constexpr unsigned kDimensionLabel = 480;
// How near a click must come to a curve that the snapping did not name.
constexpr short kPickPixels = 6;

constexpr unsigned char kKinds[] = {kDimSubRadius, kDimSubRadiusLeader, kDimSubDiameter,
                                    kDimSubDiameterLeader};

bool Measurable(EntData const* e) {
    return e && !e->m_flags.deleted && (const_cast<EntData*>(e)->ClassType() == 1);
}

// Curves other than circles, ellipses and two-point lines get length dimensions.
bool AlongCurve(EntData const* e) {
    return e->m_flags.type != ENT_CIRCLE && e->m_flags.type != ENT_ELLIPSE &&
           !(e->m_flags.type == ENT_LINE && e->NumDefPts == 2);
}

// The circle, arc, ellipse or line under the click: the snapped one, else the nearest within a
// few pixels.
EntData* CurveAt(EntData* snapped, Pt3D const& p) {
    if (Measurable(snapped)) return snapped;
    if (!thelist || !curview) return nullptr;
    Pt3D o, a;
    curview->WinToMod(0, 0, &o.x, &o.y, &o.z);
    curview->WinToMod(kPickPixels, 0, &a.x, &a.y, &a.z);
    double best = (a - o).length();
    EntData* found = nullptr;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!Measurable(e) || e->m_flags.membership) continue;
        Pt3D foot;
        double t = 0;
        if (!static_cast<CurveClass*>(e)->ProjectPoint(0, p, &foot, nullptr, &t)) continue;
        const Pt3D d = foot - p;
        const double dist = std::sqrt(d.x * d.x + d.y * d.y);
        if (dist <= best) best = dist, found = e;
    }
    return found;
}

void Record(DimenClass* d) {
    thelist->Insert(d);
    d->DrawAllWindows(kDrawNormal);
    if (undo) {
        undo->InitList(SS_Text(kDimensionLabel).c_str(), 1);
        d->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
    }
}

void MakeAngular(EntData* lines[2], Pt3D const& at) {
    auto* d = new (std::nothrow) AngularDimen(&gDimenData);
    if (!d) return;
    d->SetText("#");
    DIMSetDimensionLayer(d);
    const Pt3D pts[6] = {
        lines[0]->m_pts[0], lines[0]->m_pts[1], lines[1]->m_pts[0], lines[1]->m_pts[1], at, at};
    d->AssignPts(pts, 6);
    Pt3D oriented[4];
    if (!LINK_AddPCLink(lines[0], d, kDimLinkRadial, 0, 1) ||
        !LINK_AddPCLink(lines[1], d, kDimLinkRadial, 0, 1) ||
        !DIMANGLE_ProcessAngularLines(*d, lines, at, oriented, 1)) {
        LINK_RemoveLinks(d, 0, 1);
        delete d;
        return;
    }
    d->Regen();
    AngularDimen::ResetQuadLocation(*d);
    Record(d);
}

void MakeCentreMark(EntData* circle) {
    auto* d = new (std::nothrow) CenterMark(&gDimenData);
    if (!d) return;
    DIMSetDimensionLayer(d);
    if (!LINK_AddPCLink(circle, d, kDimLinkRadial, 0, 1) || !d->Regen()) {
        LINK_RemoveLinks(d, 0, 1);
        delete d;
        return;
    }
    Record(d);
}

// The balloon tool's width and the next balloon's number.
constexpr double kBalloonWidth = 0.5;
int gBalloonNumber = 1;

void MakeBalloon(Pt3D const& tip, Pt3D const& end) {
    auto* d = new (std::nothrow) BalloonDim(&gDimenData);
    if (!d) return;
    d->m_flags.SetSubType(kDimSubBalloonFirst);
    DIMSetDimensionLayer(d);
    const Pt3D pts[2] = {tip, end};
    d->AssignPts(pts, 2);
    BalloonDim::SetWidth(*d, kBalloonWidth);
    d->dimData.arrowLeader = 0;
    d->SetTextStr(kDimTextValue, std::to_string(gBalloonNumber++).c_str());
    d->Regen();
    Record(d);
}

void MakeLength(EntData* curve, Pt3D const& a, Pt3D const& b) {
    auto* c = static_cast<CurveClass*>(curve);
    auto* d = new (std::nothrow) LengthDimen(c, a, b, a, Pt3D(0, 0, 1));
    if (!d) return;
    if (d->NumDefPts < 2) {
        // The clicks did not land on the curve itself: snap them onto it.
        Pt3D fa, fb;
        double ta = 0, tb = 0;
        c->ProjectPoint(0, a, &fa, nullptr, &ta);
        c->ProjectPoint(0, b, &fb, nullptr, &tb);
        delete d;
        d = new (std::nothrow) LengthDimen(c, fa, fb, fa, Pt3D(0, 0, 1));
        if (!d) return;
    }
    DIMSetDimensionLayer(d);
    if (d->NumDefPts < 2 || !LINK_AddPCLink(curve, d, kDimLinkLinear, 0, 1) || !d->Regen() ||
        d->NumDefPts != 3) {
        LINK_RemoveLinks(d, 0, 1);
        delete d;
        return;
    }
    Record(d);
}

// A linear dimension of a two-point line, its dimension line through the click, linked to the
// line's ends so that it follows them.
void MakeLinear(EntData* line, Pt3D const& at) {
    const Pt3D pts[3] = {line->m_pts[0], line->m_pts[1], at};
    DimenClass* d = DIMEN_MakeLinear(pts);
    if (!d) return;
    d->parentPointId1 = -1;
    d->parentPointId2 = -3;
    LINK_AddPCLink(line, d, kDimLinkLinear, 0, 0);
}

void MakeRadial(EntData* curve, Pt3D const& at, unsigned char kind) {
    auto* d = new (std::nothrow) RadialDimen(&gDimenData);
    if (!d) return;
    d->m_flags.SetSubType(kind);
    d->SetText(kind == kDimSubDiameter || kind == kDimSubDiameterLeader ? gDiaDimStr : gRadDimStr);
    d->AssignPts(&at, 1);
    DIMSetDimensionLayer(d);
    if (!LINK_AddPCLink(curve, d, kDimLinkRadial, 0, 1) || !d->Regen()) {
        LINK_RemoveLinks(d, 0, 1);
        delete d;
        return;
    }
    Record(d);
}

} // namespace

void APP_DimensionTools() {
    PopUpClass* palette = nullptr;
    POPUP_GetPopup(kDimensionPalette, &palette);
    SCData& snap = EVT_Snap();
    EntData* lines[2] = {nullptr, nullptr};
    std::optional<Pt3D> balloonTip;
    EntData* lengthCurve = nullptr;
    Pt3D lengthStart;
    while (!NewOption) {
        short choice = 0, sub = 0;
        if (palette) palette->GetCurOption(&choice, &sub);
        if (choice < 0 || choice >= short(std::size(kKinds))) choice = 0;
        // Points snap onto curves, so that the click names the curve it is on.
        snap.SetMaskOnOnly(-3, 0);
        Pt3D p;
        long n = 1;
        short button = 0;
        const bool click = EVT_GetModelPts(&n, &p, 1, &button, 0, nullptr) && !NewOption;
        snap.UpdateInternalMasks();
        if (!click || !thelist) continue;
        EntData* e = CurveAt(snap.GetSnapEntity(), p);
        if (!e && lines[0] && !lines[1]) {
            // A line, then a click away from curves: the line's linear dimension there.
            EntData* line = lines[0];
            lines[0] = nullptr;
            if (!line->m_flags.deleted && line->NumDefPts == 2) MakeLinear(line, p);
        } else if (balloonTip && !e && !lines[0]) {
            MakeBalloon(*balloonTip, p);
            balloonTip.reset();
        } else if (!e && !lines[0]) {
            balloonTip = p;
        } else if (lines[0] && lines[1]) {
            // The third click places the arc and names the sector.
            EntData* both[2] = {lines[0], lines[1]};
            lines[0] = lines[1] = nullptr;
            if (!both[0]->m_flags.deleted && !both[1]->m_flags.deleted) MakeAngular(both, p);
        } else if (e && AlongCurve(e)) {
            lines[0] = lines[1] = nullptr;
            if (lengthCurve == e) {
                MakeLength(e, lengthStart, p);
                lengthCurve = nullptr;
            } else {
                lengthCurve = e, lengthStart = p;
            }
        } else if (e && e->m_flags.type == ENT_LINE) {
            if (!lines[0])
                lines[0] = e;
            else if (e != lines[0])
                lines[1] = e;
        } else if (e) {
            lines[0] = lines[1] = nullptr;
            const bool option = SYS_EventSource() && (SYS_EventSource()->Modifiers() & kModOption);
            if (option && e->m_flags.type == ENT_CIRCLE)
                MakeCentreMark(e);
            else
                MakeRadial(e, p, kKinds[choice]);
        }
    }
}
