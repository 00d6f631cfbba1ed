// The point entity: markers, the owners of intersection and spaced points, and the layer
// buttons.

#include "model/curves/point.h"
#include "foundation/entities/drawmodes.h"

#include "model/modeler/geifacets.h"

#include "foundation/geometry/mat.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "model/annotations/hotbutton.h"
#include "model/curves/curveisect.h"
#include "model/entities/entlist.h"
#include "model/entities/entselect.h"
#include "model/entities/entsnap.h"
#include "model/entities/entutil.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/geometry/v3view.h"
#include "model/globals/globals.h"
#include "model/preferences/displayprefs.h"
#include "model/preferences/prefs.h"
#include "model/surfaces/surf.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_pending.h"
#include "platform/system/sys_pointdialog.h"
#include "platform/ui/btnface.h"

#include <cstdio>
#include <vector>

// Keeps marker points on the drawing, and the sets of child points that certain owner points
// compute from linked curves, planes and surfaces. When an owner regenerates, Regen reads its
// parents through the links, works out the positions and hands them to UpdateIsectPoints, which
// moves, makes or retires children to match. Draw paints a symbol sized in pixels or a layer
// button, and POINT_CheckNext tests clicks against the same button rectangle. CurSymbol is shared
// state: the constructor stamps it on new points and the symbol dialog changes it.
short CurSymbol = 10;
double M = 5.0;
double N = 5.0;

namespace {

constexpr short kPlaneHitsLink = 24;
// Shared by two kinds of owner: points along a curve and the surface grid both use it for their
// parent and their children, so the subtype decides how the parent is read.
constexpr short kAlongCurveLink = 42;
constexpr long kPlaneHitRoom = 500;

// The child points of the owner of the link kind, in order.
std::vector<EntData*> ChildPoints(PointClass* owner, unsigned char kind) {
    std::vector<EntData*> children;
    EntData* child = nullptr;
    // Link indices start at 1. child goes back to null after each find so that the previous
    // pointer cannot pass for a new one.
    for (long i = 1; LINK_GetCLink(owner->m_links, kind, i, &child) && child; ++i) {
        children.push_back(child);
        child = nullptr;
    }
    return children;
}

// A child left deleted-pending by an earlier regeneration that has not been purged yet is
// taken back into use rather than lost with the purge.
void MovePoint(EntData* point, Pt3D const& to) {
    if (point->m_flags.deleted == 2) point->m_flags.SetDeleted(0);
    // Visibility is read after the deleted mark is cleared, so a revived child is judged by its
    // new state. The erase must come before the coordinates change, because it works from the
    // position still stored.
    const bool shown = point->CheckFlags();
    if (shown) point->DrawAllWindows(kDrawErase);
    if (point->m_pts && point->NumDefPts > 0)
        point->m_pts[0] = to;
    else
        point->AssignPts(&to, 1);
    point->Regen();
    if (shown) point->DrawAllWindows(kDrawNormal);
}

void DropPoint(EntData* point) {
    // Erased first, then marked. The mark leaves the links in place, which lets MovePoint take the
    // point back later.
    if (point->CheckFlags()) point->DrawAllWindows(kDrawErase);
    point->m_flags.SetDeleted(2);
}

} // namespace

PointClass::PointClass() {
    m_flags.SetType(ENT_POINT);
    m_flags.SetSubType(POINT_SUB_MARKER);
    m_flags.pen.SetArrowStart(static_cast<unsigned char>(CurSymbol));
}

PointClass::PointClass(Pt3D const& p) : PointClass() {
    AssignPts(&p, 1);
    Regen();
}

PointClass::PointClass(Pt3D* p) : PointClass() {
    if (p) AssignPts(p, 1);
    Regen();
}

PointClass::~PointClass() = default;

void PointClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, "modeling/cad_entities/curves/point", 120)) return;
    RecordCurveUndo(action, flag);
}

void PointClass::GetExtents(short how, Pt3D* min, Pt3D* max) {
    if (!m_pts || NumDefPts < 1 || !min || !max) return;
    double d = 0.0;
    // Three pixels measured in model units under the current view. Without a view d stays 0 and
    // the box is the bare point.
    if (curview) {
        Pt3D a, b;
        curview->WinToMod(0, 0, &a.x, &a.y, &a.z);
        curview->WinToMod(3, 0, &b.x, &b.y, &b.z);
        d = (b - a).length();
    }
    Pt3D box[3] = {m_pts[0], m_pts[0] - Pt3D(d, d, d), m_pts[0] + Pt3D(d, d, d)};
    V3GetDExtents(box, 3, 0, how, min, max);
}

PointClass* PointClass::Copy(Matrix4 const& m) {
    Pt3D at = m_pts && NumDefPts > 0 ? m_pts[0] : Pt3D();
    MAT_MultPts(1, &at, m);
    auto* copy = new PointClass();
    if (!copy->AssignPts(&at, 1)) {
        delete copy;
        return nullptr;
    }
    // The flags must be in place before Regen, because their subtype selects the branch it takes.
    // They also replace the marker subtype and current symbol set by the constructor.
    copy->m_flags = ENTU_CopyFlags(&m_flags);
    copy->m_flags.SetSelected(0);
    copy->Regen();
    return copy;
}

short PointClass::Regen() {
    if (!RegenUpdateParents()) return 0;
    short result = 1;
    if (m_flags.subtype == POINT_SUB_PLANE_HITS) {
        EntData* curve = nullptr;
        EntData* plane = nullptr;
        LINK_GetPLink(m_links, kPlaneHitsLink, 1, &curve);
        LINK_GetPLink(m_links, kPlaneHitsLink, 2, &plane);
        auto* c = dynamic_cast<CurveClass*>(curve);
        auto* station = dynamic_cast<SurfClass*>(plane);
        // With the curve or the plane missing or of the wrong kind, the children stay where they
        // were and the result is still 1.
        if (c && curve->ClassType() == ENT_CLASS_CURVE && station && station->IsPlane() &&
            station->m_pts && station->NumDefPts > 0) {
            std::vector<Pt3D> hits(kPlaneHitRoom);
            // count goes in as the negated room, -500, and is read back as the number of hits. A
            // failed call counts as 0 hits, which makes UpdateIsectPoints remove the children.
            short count = -static_cast<short>(kPlaneHitRoom);
            if (!CURVE_PlnIntersection(c, station->m_pts[0], station->normal, hits.data(), &count))
                count = 0;
            UpdateIsectPoints(this, hits.data(), count, kPlaneHitsLink, 1);
        }
    } else if (m_flags.subtype == POINT_SUB_ALONG_CURVE) {
        EntData* curve = nullptr;
        LINK_GetPLink(m_links, kAlongCurveLink, 1, &curve);
        auto* c = dynamic_cast<CurveClass*>(curve);
        if (!c) {
            result = 0;
        } else {
            const long n = m_flags.auxByte;
            // n points share n - 1 gaps, so both ends get one: 5 points on a length of 100 are 25
            // apart, at 0, 25, 50, 75 and 100. A single point gets spacing 0 and sits at the
            // start.
            const double spacing = n > 1 ? c->GetCurveLength(0.0, 1.0) / double(n - 1) : 0.0;
            std::vector<Pt3D> at(size_t(n > 0 ? n : 0));
            for (long i = 0; i < n; ++i)
                c->CalcPointAtLength(double(i) * spacing, &at[size_t(i)], nullptr, nullptr);
            UpdateIsectPoints(this, at.data(), n, kAlongCurveLink, 1);
        }
    } else if (m_flags.subtype == POINT_SUB_SURFACE_GRID) {
        // m x n points on the surface's parameter grid, corners included.
        EntData* surface = nullptr;
        LINK_GetPLink(m_links, kAlongCurveLink, 1, &surface);
        const long m = m_flags.auxByte;
        const long n = MiscBytes() && MiscLength() >= 1 ? MiscBytes()[0] : 0;
        std::vector<Pt3D> at;
        // Both counts must be at least 2 because the parameters are divided by m - 1 and n - 1.
        // With m = 3 and n = 2, u takes 0, 0.5 and 1 and v takes 0 and 1: 6 points, v running
        // fastest.
        if (surface && surface->m_flags.type == ENT_ASURF && m >= 2 && n >= 2) {
            for (long i = 0; i < m; ++i)
                for (long j = 0; j < n; ++j) {
                    Pt3D p;
                    // A parameter pair that cannot be evaluated is left out, so the points after
                    // it move up one place in the list.
                    if (GEI_SurfaceEvalPtNormal(surface, double(i) / double(m - 1),
                                                double(j) / double(n - 1), &p, nullptr, 1))
                        at.push_back(p);
                }
        } else {
            result = 0;
        }
        // Reached after a refused grid too: the empty list then removes the children, whereas the
        // curve case above leaves them when its parent is missing.
        UpdateIsectPoints(this, at.data(), long(at.size()), kAlongCurveLink, 1);
    }
    RegenFinish();
    return result;
}

void PointClass::Draw(short mode) {
    if (!m_pts || NumDefPts < 1) return;
    const short effective = (mode == 1 && m_flags.selected) ? 10 : mode;
    const short symbol = m_flags.pen.GetArrowStart();
    const bool printing = globals && globals->m_printing;
    if (!(globals && globals->m_draw3D) || printing) {
        if (!curview) return;
        // l is the symbol's half size in pixels. Printing scales it by the dots per point: 3 at 4
        // dots per point becomes 12.
        short l = (symbol == 10 || symbol == 11) ? 2 : 3;
        if (printing)
            l = static_cast<short>(l * (globals->m_dotsPerPoint > 0 ? globals->m_dotsPerPoint : 1));
        short x = 0, y = 0;
        curview->ModToWin(m_pts[0].x, m_pts[0].y, m_pts[0].z, &x, &y);
        short r[4];
        curview->WinRect(r);
        // The whole symbol must lie strictly inside the window. With l = 3 and a left edge at 0, x
        // = 3 is skipped and x = 4 passes.
        if (!(x - l > r[0] && x + l < r[2] && y - l > r[1] && y + l < r[3])) return;
        if (globals) globals->m_drawn = 1;
        ENTU_SetColor(this, effective, nullptr);
        const unsigned char sub = m_flags.subtype;
        if (sub == POINT_SUB_NEXT_LAYER || sub == POINT_SUB_PREVIOUS_LAYER) {
            if (printing) return;
            SYS_SetFont(gPromptFont, 10, 0);
            // The button is 60 by 20 pixels about the point, whatever the zoom. POINT_CheckNext
            // uses the same 30 and 10, so the two have to change together.
            const short x1 = short(x - 30), y1 = short(y - 10), x2 = short(x + 30),
                        y2 = short(y + 10);
            // Mode 0 paints the button over with the background colour, 2 and -2 draw its outline,
            // and other modes draw the face and label.
            if (effective == 0) {
                if (prefs && prefs->m_color) G2D_setRGBcolor(prefs->m_color->m_background);
                G2D_rect(2, x1, y1, x2, y2, 0);
            } else if (effective == 2 || effective == -2) {
                G2D_box(x1, y1, x2, y2);
            } else {
                POPUP_DrawButton(x1, y1, x2, y2, 0);
                G2D_setcolor(0);
                const bool next = sub == POINT_SUB_NEXT_LAYER;
                const char* label =
                    SS ? SS->Str(next ? kStr327_NextPoint : kStr328_Point) : nullptr;
                G2D_writes(short(x - (next ? 14 : 25)), short(y + 5), label ? label : "");
            }
            return;
        }
        switch (symbol) {
        case 10:
            G2D_line2d(short(x - l), y, short(x + l), y);
            G2D_line2d(x, short(y - l), x, short(y + l));
            break;
        case 11:
            G2D_line2d(short(x - l), short(y - l), short(x + l), short(y + l));
            G2D_line2d(short(x - l), short(y + l), short(x + l), short(y - l));
            break;
        case 12:
            G2D_oval(5, short(x - l), short(y - l), short(x + l), short(y + l), 0);
            break;
        case 13:
            G2D_box(short(x - l), short(y - l), short(x + l), short(y + l));
            break;
        default:
            G2D_oval(5, short(x - l), short(y - l), short(x + l), short(y + l), 0);
            G2D_line2d(short(x - l), short(y - l), short(x + l), short(y + l));
            G2D_line2d(short(x - l), short(y + l), short(x + l), short(y - l));
            break;
        }
        if (!PREFS_DisplayPrefs().m_selectByColor && (effective == 10 || m_flags.selected))
            ENTSEL_DrawEnds(this, effective);
        return;
    }
    // Owners and layer buttons draw nothing in the 3D path; an owner's children are markers and
    // draw themselves.
    if (m_flags.subtype == POINT_SUB_MARKER || m_flags.subtype == POINT_SUB_MARKER_3D) {
        ENTU_SetColor(this, effective, nullptr);
        SYS_DrawPointBitMap(symbol, m_pts[0]);
    }
}

// Children are matched to positions by index, not by nearness. With 3 children and 5 positions, 3
// are moved and 2 made. With 5 children and 3 positions, the last 2 are dropped but stay linked,
// so a later call with 5 positions can revive them through MovePoint.
void UpdateIsectPoints(PointClass* owner, Pt3D* pts, long n, unsigned char kind, short draw) {
    if (!owner) return;
    const std::vector<EntData*> children = ChildPoints(owner, kind);
    const long c = static_cast<long>(children.size());
    if (n <= 0 || !pts) {
        // Here the links go as well, so a later call makes new points instead of reviving these.
        for (EntData* child : children) {
            DropPoint(child);
            LINK_SetChildDeletePending(child, 0, 1);
            LINK_RemoveLinks(child, 0, 0);
        }
        return;
    }
    // A moved child brings its parents up to date as it regenerates: the owner, still due while
    // it runs, counts as being updated so that it is not regenerated again from inside.
    const bool updating = owner->m_flags.ChkBitFlag(ENT_BIT_IN_UPDATE, 0);
    owner->m_flags.SetBitFlag(ENT_BIT_IN_UPDATE);
    for (long j = 0; j < std::min(c, n); ++j)
        MovePoint(children[size_t(j)], pts[j]);
    // Cleared only if it was clear on entry, so that a caller that had set the flag still finds it
    // set.
    if (!updating) owner->m_flags.ClrBitFlag(ENT_BIT_IN_UPDATE);
    for (long j = c; j < n; ++j) {
        auto* point = new PointClass(pts[j]);
        if (thelist) thelist->Insert(point);
        if (draw && point->CheckFlags()) point->DrawAllWindows(kDrawNormal);
        LINK_AddPCLink(owner, point, kind, 0, 1);
    }
    for (long j = n; j < c; ++j)
        DropPoint(children[size_t(j)]);
}

// Layer buttons are tried before hot buttons, so a layer button wins where they overlap, and
// within a pass the first hit in list order takes the click.
short POINT_CheckNext(short x, short y) {
    if (!thelist || (globals && globals->m_optionKey)) return 0;
    auto visible = [](EntData* e) {
        return e->m_flags.shown && e->m_flags.deleted == 0 && e->m_flags.membership == 0 &&
               (!layerlist || layerlist->IsVisible(e->m_flags.layerId));
    };
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || e->m_flags.type != ENT_POINT || !visible(e) || !e->m_pts || e->NumDefPts < 1)
            continue;
        const unsigned char sub = e->m_flags.subtype;
        if (sub != POINT_SUB_NEXT_LAYER && sub != POINT_SUB_PREVIOUS_LAYER) continue;
        short wx = 0, wy = 0;
        if (curview) curview->ModToWin(e->m_pts[0].x, e->m_pts[0].y, e->m_pts[0].z, &wx, &wy);
        // The limits are strict: a click 29 pixels to the side of the centre hits, one 30 away
        // misses.
        if (!(x - 30 < wx && wx < x + 30 && y - 10 < wy && wy < y + 10)) continue;
        if (layerlist) {
            if (sub == POINT_SUB_NEXT_LAYER)
                layerlist->IncrLayer(1);
            else
                layerlist->DecrLayer(1);
        }
        NewOption = 1;
        SYS_ButtonHit();
        return 1;
    }
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || e->m_flags.type != ENT_HOTBUTTON || !visible(e)) continue;
        auto* button = static_cast<HotButtonClass*>(e);
        if (!button->Action(x, y)) continue;
        NewOption = 1;
        SYS_ButtonHit();
        return 1;
    }
    return 0;
}

short PointSymbolDefaults(short flag) {
    if (flag == 0 && globals && globals->m_optionKey) {
        // The request is cleared before the dialog opens, so that one request opens it once.
        globals->m_optionKey = 0;
        SYS_PointDialog(&CurSymbol);
        return 0;
    }
    return 1;
}

void QBPointsOnSurface(char (*fields)[255], unsigned char const*, unsigned char, short) {
    if (!fields) return;
    double m = 0.0, n = 0.0;
    // Text that is not a number counts as 0 and fails the test below. The pair is accepted
    // together or not at all: 1 and 8 beep and leave both M and N as they were.
    if (std::sscanf(fields[0], "%lf", &m) != 1) m = 0.0;
    if (std::sscanf(fields[1], "%lf", &n) != 1) n = 0.0;
    if (m >= 2.0 && n >= 2.0) {
        M = m;
        N = n;
    } else {
        SYS_Beep(1);
    }
}
