// Deriving views from a clicked view: auxiliary views from a fold line, section views from a
// section line and detail views from a circle, each placed beside its parent and marked in the
// parent by a label dimension linked to it.
#include "interaction/drawingviews/auxviewtools.h"

#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/prompt.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/annotations/linefonts.h"
#include "model/curves/circleconstruct.h"
#include "model/dimensions/dimendefaults.h"
#include "model/dimensions/ndimcentre.h"
#include "model/dimensions/ndimsection.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_draw2d.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <new>

namespace {

constexpr unsigned kStrAuxParent = 4568, kStrFoldLine = 4569, kStrUndoAux = 4570,
                   kStrSectionParent = 3425, kStrSectionVertical = 3422,
                   kStrSectionHorizontal = 3423, kStrSectionTwoPoints = 3424,
                   kStrUndoSection = 3426, kStrDetailParent = 3419, kStrDetailCircle = 3420,
                   kStrUndoDetail = 3421, kStrDetailRadius = 3394;

// The radius of the rubber-band circle drawn last; -1 when none is drawn.
double oldDist = -1.0;

void Repaint() {
    if (curDrawView) curDrawView->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
}
Pt3D Unit(Pt3D v) {
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector is returned unchanged, which avoids a division by zero.
    return l > 0 ? Pt3D(v.x / l, v.y / l, v.z / l) : v;
}
Pt3D Times(Pt3D const& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}
// A view-coordinate vector of a view in model coordinates (differences of mapped points).
Pt3D ViewAxis(ViewClass const* v, double x, double y) {
    Pt3D o, a;
    v->ViewToMod(0, 0, 0, &o.x, &o.y, &o.z);
    v->ViewToMod(x, y, 0, &a.x, &a.y, &a.z);
    return a - o;
}
// The point is taken by value because ModToView overwrites it in place.
Pt3D ToView(ViewClass const* v, Pt3D p) {
    v->ModToView(1, &p, 0);
    return p;
}
Pt3D Projected(Pt3D const& p, Pt3D const& a, Pt3D const& b) {
    // Starts at a, so the result is a defined point even if the projection writes nothing.
    Pt3D out = a;
    V3ProjPtToLine(p, a, b, &out);
    return out;
}
// The tolerance applies to each axis separately, not to the distance.
bool Same(Pt3D const& a, Pt3D const& b, double tol) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol &&
           std::fabs(a.z - b.z) <= tol;
}
// Display modes 17 to 19; AUXVIEW_AuxView regenerates such a view once more after its extents are
// known.
bool Rendered(AuxViewClass* v) {
    return v->Data().displayMode >= 17 && v->Data().displayMode <= 19;
}

// Opens one undo step, which the caller must end with CloseUndo on each way out, failures
// included.
void OpenUndo(unsigned label) {
    if (undo) undo->InitList(SS_Text(label).c_str(), 1);
}
void CloseUndo() {
    if (undo) undo->CloseList();
}
// On true the list holds the entity; on false the caller still owns it and has to remove its links
// and delete it. The undo record belongs to the step opened by OpenUndo, so that must come first.
bool InsertRecorded(EntData* e) {
    if (!thelist || !thelist->Insert(e)) return false;
    if (undo) e->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    return true;
}

// A label dimension with the parent view's axes and the label text, inserted with its undo.
void FinishLabel(DimenClass* label, Pt3D const& x, Pt3D const& y, short bothTexts) {
    label->SetAxis(x, y);
    label->SetTextStr(0, gSectionStr);
    if (bothTexts) label->SetTextStr(1, gSectionStr);
    label->dimData.valueInText = 0;
    label->Regen();
    label->DrawAllWindows(kDrawNormal);
    // The label is handed over for good: it ends up in the list or is deleted here, so callers
    // must not touch it afterwards. Its links go first, so that none refers to a deleted label.
    if (!InsertRecorded(label)) {
        LINK_RemoveLinks(label, 0, 0);
        delete label;
    }
}

DimenClass* NewSectionLabel(AuxViewClass* view, unsigned char subtype) {
    auto* label = new (std::nothrow) SectionDimen(&gDimenData);
    if (!label) return nullptr;
    DIMSetDimensionLayer(label);
    // The label takes the parent's place in this link and the derived view the child's. As the
    // link exists before the label is in the list, dropping the label later means removing its
    // links too.
    LINK_AddPCLink(label, view, LINK_AUXVIEW_DIMENSION, 0, 1);
    label->m_flags.SetSubType(subtype);
    return label;
}

// The parent's contents in its own view's window pixels: its generated children, else its
// window moved inwards by 20 pixels.
void ContentBox(AuxViewClass* parent, double box[4]) {
    ViewClass* own = parent->OwnView();
    // The box is min x, min y, max x, max y. It starts inside out so that the first point added
    // sets all four sides.
    box[0] = box[1] = 99999, box[2] = box[3] = -99999;
    kvoList children;
    parent->GetChildren(LINK_AUXVIEW_CHILD, &children);
    auto add = [&](Pt3D const& p) {
        double x = 0, y = 0;
        own->ModToWin(p.x, p.y, p.z, &x, &y);
        box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
    };
    long counted = 0;
    for (long i = 0; i < children.Qty(); ++i) {
        auto* c = static_cast<EntData*>(children.Data(i));
        if (!c || c->m_flags.deleted) continue;
        for (long k = 0; k < c->NumDefPts && c->m_pts; ++k)
            add(c->m_pts[k]);
        // Extents are added besides the definition points, since an entity can reach beyond those
        // points.
        if (c->m_extents && !c->m_extents->ModelEmpty()) {
            add(c->m_extents->modelMin);
            add(c->m_extents->modelMax);
        }
        ++counted;
    }
    if (counted == 0) {
        box[0] = own->SMinX + 20, box[1] = own->SMinY + 20;
        box[2] = own->SMaxX - 20, box[3] = own->SMaxY - 20;
    }
}

} // namespace

void SectionLabel(AuxViewClass* view, AuxViewClass* parent, short mode, Pt3D const& xDir,
                  Pt3D const& yDir) {
    // Points 2 and 3 of the derived view hold its section line, so fewer than four points leave
    // nothing to label.
    if (!view || !parent || !parent->OwnView() || !view->m_pts || view->NumDefPts < 4) return;
    const unsigned char subtype = mode == 0 ? 100 : (mode == 1 ? 99 : 101);
    DimenClass* label = NewSectionLabel(view, subtype);
    if (!label) return;
    double box[4];
    ContentBox(parent, box);
    ViewClass* own = parent->OwnView();
    Pt3D C[4];
    // C[0] to C[1] is the edge at the smallest window y and C[2] to C[3] the one at the largest;
    // C[0] to C[2] and C[1] to C[3] are the left and right sides.
    const double corner[4][2] = {
        {box[0], box[1]}, {box[2], box[1]}, {box[0], box[3]}, {box[2], box[3]}};
    for (int i = 0; i < 4; ++i)
        own->WinToMod(corner[i][0], corner[i][1], &C[i].x, &C[i].y, &C[i].z);
    const Pt3D p2 = view->m_pts[2];
    Pt3D D4 = view->m_pts[2], D5 = view->m_pts[3];
    // A vertical section line (mode 0) is stretched to the two horizontal edges and a horizontal
    // one (mode 1) to the two sides. For a two-point line the points themselves stay the ends.
    if (mode == 0) {
        D4 = Projected(p2, C[0], C[1]), D5 = Projected(p2, C[2], C[3]);
    } else if (mode == 1) {
        D4 = Projected(p2, C[0], C[2]), D5 = Projected(p2, C[1], C[3]);
    }
    // A tenth longer at each end.
    const Pt3D E0 = D5 - Times(D4 - D5, 0.1), E2 = D4 - Times(D5 - D4, 0.1);
    // With D4 at 0 and D5 at 100 along the line, E0 lies at 110 and E2 at -10. The middle point is
    // the picked section point, which need not be halfway.
    const Pt3D pts[3] = {E0, Projected(p2, E0, E2), E2};
    label->AssignPts(pts, 3);
    FinishLabel(label, xDir, yDir, 1);
}

// The parent is the active view in globals, not an argument, so it has to be active before the
// call. The view returned is linked but not yet in the list: the caller must insert it, or remove
// its links and delete it. gSectionStr must already hold the letter, as the name is made from it.
AuxViewClass* MakeSectionView(short mode, Pt3D* linePts, Pt3D* xDir, Pt3D* yDir) {
    AuxViewClass* parent = globals ? globals->m_activeAuxView : nullptr;
    ViewClass* own = parent ? parent->OwnView() : nullptr;
    if (!own || !linePts) return nullptr;
    const Pt3D x = ViewAxis(own, 1, 0), y = ViewAxis(own, 0, 1);
    if (xDir) *xDir = x;
    if (yDir) *yDir = y;
    // One-point sections get their second point here, so linePts needs room for two. With a view y
    // axis of (0,1,0), the point (3,4,0) is paired with (3,5,0).
    if (mode == 0) linePts[1] = linePts[0] + y;
    if (mode == 1) linePts[1] = linePts[0] + x;
    // Copied as no kind of view, so that it takes over no model links and is not regenerated.
    const unsigned char sub = parent->m_flags.subtype;
    parent->m_flags.SetSubType(255);
    AuxViewClass* copy = parent->Copy(Matrix4(), 0);
    // Restored before the test for a failed copy, so the parent gets its subtype back either way.
    parent->m_flags.SetSubType(sub);
    if (!copy) return nullptr;
    AuxViewData& d = copy->Data();
    if (d.displayMode == 4 || d.displayMode == 6) d.displayMode = 7;
    // Drops the links that came with the copy before the one to its new parent is added below.
    LINK_RemoveLinks(copy, 0, 0);
    copy->m_flags.SetSubType(kAuxViewSection);
    // The first two points are the copied window corners; the section line goes to places 2 and 3,
    // where SectionLabel reads it.
    const Pt3D pts[4] = {copy->m_pts[0], copy->m_pts[1], linePts[0], linePts[1]};
    copy->AssignPts(pts, 4);
    d.sectionOrientation = mode;
    bool surface = false;
    kvoList models;
    parent->GetParents(LINK_AUXVIEW_PARENT, &models);
    for (long i = 0; i < models.Qty(); ++i)
        if (auto* e = static_cast<EntData*>(models.Data(i)); e && e->m_flags.type == ENT_ASURF)
            surface = true;
    // One surface among the parent's models is enough to turn the section hatch off.
    d.sectionHatch = surface ? 0 : 1;
    d.flatten = 1;
    d.shrinkAfterRegen = 1;
    LINK_AddPCLink(parent, copy, LINK_AUXVIEW_PARENT, 0, 1);
    copy->Align(parent);
    copy->AutoName(gSectionStr);
    copy->DrawName(1);
    copy->DrawScale(1);
    return copy;
}

Pt3D AUXVIEW_SectionPlacement(AuxViewClass* parent, short mode, Pt3D const* linePts) {
    if (mode == 0) return Pt3D(0, 1, 0);
    if (mode == 1) return Pt3D(1, 0, 0);
    ViewClass* own = parent ? parent->OwnView() : nullptr;
    if (!own || !linePts) return Pt3D(0, 0, 0);
    // The direction across the section line within the view plane; the next step turns it into
    // view coordinates.
    const Pt3D n = Unit((linePts[1] - linePts[0]) ^ own->viewNorm);
    Pt3D v = Unit(ToView(own, n) - ToView(own, Pt3D(0, 0, 0)));
    // Exactly (1,0,0) and (0,1,0) are placement codes, not directions.
    if (Same(v, Pt3D(1, 0, 0), 1e-6)) v.x = -1;
    // The opposite direction is given instead. In a view whose axes match the model's, a line
    // along (0,1,0) with the normal (0,0,1) yields (1,0,0), which would read as the code for a
    // horizontal section, so (-1,0,0) is returned.
    if (Same(v, Pt3D(0, 1, 0), 1e-6)) v.y = -1;
    return v;
}

void AUXVIEW_AuxView() {
    SetSectionStr();
    lastAuxView = nullptr;
    QBLoadAuxView();
    while (!NewOption) {
        AuxViewClass* parent = AUXView_PickAV(SS_Text(kStrAuxParent).c_str(), 4);
        // A pick without a view goes back to the loop test, where NewOption ends the command.
        if (!parent) continue;
        PROMPT_Message(1, 0, SS_Text(kStrFoldLine).c_str());
        EVT_DAClass acc(2, 2);
        acc.GetModelPoints(1);
        if (NewOption) break;
        if (acc.count < 2) continue;
        Pt3D fold[2] = {acc.GetPts(0), acc.GetPts(1)};
        // Coinciding points give no fold direction, so the pick starts again.
        if (Same(fold[0], fold[1], 1e-6)) continue;
        // Until InsertRecorded succeeds the copy belongs to this loop, and each failure after its
        // links are added removes them before deleting it.
        AuxViewClass* copy = parent->Copy(Matrix4(), kAuxViewAuxiliary);
        if (!copy) continue;
        LINK_RemoveLinks(copy, 0, 0);
        copy->Data().flatten = 1;
        const Pt3D pts[4] = {copy->m_pts[0], copy->m_pts[1], fold[0], fold[1]};
        copy->AssignPts(pts, 4);
        LINK_AddPCLink(parent, copy, LINK_AUXVIEW_PARENT, 0, 1);
        copy->AutoName(gSectionStr);
        // A view that cannot be regenerated is dropped before the undo step is opened, so it
        // leaves no empty step behind.
        if (!copy->Regen(1)) {
            LINK_RemoveLinks(copy, 0, 0);
            delete copy;
            continue;
        }
        copy->Align(parent);
        // The fold line decides on which side of the parent the window goes.
        const Pt3D direction = GetPositionVector(parent, fold);
        copy->ShrinkView();
        PositionWindow(copy, direction);
        OpenUndo(kStrUndoAux);
        if (!InsertRecorded(copy)) {
            CloseUndo();
            LINK_RemoveLinks(copy, 0, 0);
            delete copy;
            continue;
        }
        copy->DrawName(1);
        copy->DrawScale(1);
        copy->Align(parent);
        copy->ShrinkView();
        copy->Data().shrinkAfterRegen = 1;
        copy->CalcExtents(17);
        if (Rendered(copy)) copy->Regen();
        if (DimenClass* label = NewSectionLabel(copy, 101)) {
            // The label is centred on the fold line and twice as long. For a fold from (0,0,0) to
            // (10,0,0), m is (5,0,0) and d is (10,0,0), so the label runs from -5 to 15.
            const Pt3D m = Times(copy->m_pts[2] + copy->m_pts[3], 0.5);
            const Pt3D d = copy->m_pts[3] - copy->m_pts[2];
            const Pt3D lpts[3] = {m - d, m, m + d};
            label->AssignPts(lpts, 3);
            FinishLabel(label, ViewAxis(parent->OwnView(), 1, 0), ViewAxis(parent->OwnView(), 0, 1),
                        1);
        }
        ChangeActivation(copy);
        Repaint();
        lastAuxView = copy;
        // Must follow the insertion of the label, because the next free letter is found by reading
        // the labels in the list.
        SetSectionStr();
        QBLoadAuxView();
        // Closed last, so that the view and its label are undone together.
        CloseUndo();
    }
    QBAR_Activate(nullptr, 0);
}

void AUXVIEW_SectionView(short mode) {
    QBLoadDimension();
    QBAR_Activate(&QBSection, 0);
    lastAuxView = nullptr;
    while (!NewOption) {
        SetSectionStr();
        QBLoadDimension();
        AuxViewClass* parent = AUXView_PickAV(SS_Text(kStrSectionParent).c_str(), 2);
        if (!parent) continue;
        // Set while the points are collected and the view is made; each path that leaves this
        // round after here sets it back to 0.
        gUseCustomTool = 1;
        const unsigned prompt = mode == 0   ? kStrSectionVertical
                                : mode == 1 ? kStrSectionHorizontal
                                            : kStrSectionTwoPoints;
        PROMPT_Message(1, 0, SS_Text(prompt).c_str());
        const short want = mode == 2 ? 2 : 1;
        EVT_DAClass acc(want, want);
        acc.GetModelPoints(1);
        if (!NewOption && acc.count >= want) {
            // For one-point sections both entries start as the same point, and MakeSectionView
            // fills in the second.
            Pt3D line[2] = {acc.GetPts(0), want == 2 ? acc.GetPts(1) : acc.GetPts(0)};
            Pt3D xDir, yDir;
            // Tested for the two-point mode alone, since in the other modes the two entries are
            // equal by design at this stage.
            if (mode == 2 && Same(line[0], line[1], 1e-6)) {
                gUseCustomTool = 0;
                continue;
            }
            if (AuxViewClass* view = MakeSectionView(mode, line, &xDir, &yDir)) {
                PositionWindow(view, AUXVIEW_SectionPlacement(parent, mode, line));
                OpenUndo(kStrUndoSection);
                if (InsertRecorded(view)) {
                    view->Align(parent);
                    view->ShrinkView();
                    view->Align(parent);
                    // If the section cannot be regenerated the view stays in the list, but gets no
                    // label and is not activated.
                    if (view->Regen()) {
                        view->CalcExtents(17);
                        SectionLabel(view, parent, mode, xDir, yDir);
                        ChangeActivation(view);
                        view->DrawAllWindows(kDrawNormal);
                        lastAuxView = view;
                    }
                } else {
                    LINK_RemoveLinks(view, 0, 0);
                    delete view;
                }
                // Reached on success and failure alike, so the undo step does not stay open.
                CloseUndo();
            }
        }
        gUseCustomTool = 0;
    }
    QBAR_Activate(nullptr, 0);
}

// Rubber-band circles about the centre (radii in view units; -1 is none), drawn in exclusive-or:
// drawn again they are erased.
static void XorCircles(Pt3D const& centre, std::initializer_list<double> radii) {
    if (!curview) return;
    // Black stands in when there are no preferences or colour settings.
    const RGB8 fore = prefs && prefs->m_color ? prefs->m_color->GetForeground() : RGB8(0, 0, 0);
    G2D_setRGBcolor(fore);
    G2D_pendrawmode(2, 1, 1);
    for (double r : radii) {
        // Skips the mark for no circle, so callers can pass oldDist without testing it.
        if (r == -1.0) continue;
        // The circle is drawn as a line through 50 points in the plane of the current view.
        Pt3D pts[50];
        CIRCLE_CalcPts(centre, r, curview->viewNorm, 50, pts);
        DSP_DrawLine(50, pts, nullptr, 2);
    }
    G2D_pendrawmode(1, 1, 1);
}

static short UpdateOutline(EVT_DAClass* acc, Pt3D cursor, short phase) {
    if (phase == 1) PROMPT_Message(1, 0, SS_Text(kStrDetailRadius).c_str());
    if (!acc || acc->count < 1 || !curview) return 1;
    const Pt3D centre = acc->GetPts(0);
    if (Same(cursor, centre, 1e-5)) return 1;
    Pt3D a = ToView(curview, centre), b = ToView(curview, cursor);
    // Measured in view coordinates from x and y alone, so depth between the two points does not
    // count.
    const double radius = std::hypot(b.x - a.x, b.y - a.y);
    // An unchanged radius must stop here: drawing the same circle twice in one call would leave
    // the visible one as it is, and the radius gained nothing. The negated comparison also turns
    // away a radius that is not a number.
    if (!(radius > 1e-6) || radius == oldDist) return 1;
    // The old circle is erased and the new one drawn in one call; on the first move oldDist is -1
    // and is skipped.
    XorCircles(centre, {oldDist, radius});
    oldDist = radius;
    return 1;
}

void AUXVIEW_DetailView() {
    lastAuxView = nullptr;
    SetSectionStr();
    QBLoadDetail();
    while (!NewOption) {
        // Forgets any earlier circle, so the first move of this round erases nothing.
        oldDist = -1.0;
        AuxViewClass* parent = AUXView_PickAV(SS_Text(kStrDetailParent).c_str(), 1);
        if (!parent || !parent->OwnView()) continue;
        PROMPT_Message(1, 0, SS_Text(kStrDetailCircle).c_str());
        EVT_DAClass acc(2, 2);
        acc.dragCB = &UpdateOutline;
        acc.GetModelPoints(1);
        // The rubber band's last circle goes, however the collection ended: the label is drawn
        // where it was.
        if (acc.count > 0) XorCircles(acc.GetPts(0), {oldDist});
        oldDist = -1.0;
        if (NewOption || acc.count < 2) continue;
        const Pt3D centre = acc.GetPts(0);
        // Brings the second point into the view plane through the centre, so that the distance
        // between them is the radius seen on the screen.
        const Pt3D onCircle =
            curview ? V3ProjPtPlane(acc.GetPts(1), curview->viewNorm, centre) : acc.GetPts(1);
        // A circle of practically no radius is ignored and the parent is asked for again.
        if (!(V3Dist2Pts(centre, onCircle) > 1e-5)) continue;
        AUXVIEW_MakeDetailView(parent, centre, onCircle);
    }
    QBAR_Activate(nullptr, 0);
}

// Needs gSectionStr set beforehand, as the name and label take their letter from it. Returns the
// view held by the list, or null if the copy or its insertion fails.
AuxViewClass* AUXVIEW_MakeDetailView(AuxViewClass* parent, Pt3D const& centre,
                                     Pt3D const& onCircle) {
    ViewClass* own = parent ? parent->OwnView() : nullptr;
    if (!own || !curDrawView) return nullptr;
    // Opened before anything can fail, so each return below has to close it.
    OpenUndo(kStrUndoDetail);
    AuxViewClass* copy = parent->Copy(Matrix4(), kAuxViewDetail);
    if (!copy || !copy->OwnView()) {
        delete copy;
        CloseUndo();
        return nullptr;
    }
    // The detail's scale builds on the parent's: a parent at 0.5 with gDetailScale 2 gives s = 1.
    copy->Scale(parent->Scale() * gDetailScale);
    const double s = copy->Scale();
    const Pt3D c = ToView(own, centre), p = ToView(own, onCircle);
    // The half width of the square around the circle. A circle of radius 3 in view units with
    // gDetailScale 2 gives R = 6, a square 12 wide before the scaling by s.
    const double R = std::hypot(p.x - c.x, p.y - c.y) * gDetailScale;
    double wx[2], wy[2];
    own->ViewToWin(c.x - R, c.y + R, 0.0, &wx[0], &wy[0]);
    own->ViewToWin(c.x + R, c.y - R, 0.0, &wx[1], &wy[1]);
    // Sorted because window y may run against view y, so the corners need not arrive in rising
    // order.
    const double minX = std::min(wx[0], wx[1]), maxX = std::max(wx[0], wx[1]);
    const double minY = std::min(wy[0], wy[1]), maxY = std::max(wy[0], wy[1]);
    AuxViewData& d = copy->Data();
    if (d.displayMode == 6 || d.displayMode == 4) d.displayMode = 7;
    // Scales a view-coordinate rectangle about its centre.
    auto scaled = [s](double& x0, double& x1, double& y0, double& y1) {
        // With s = 2, a range from 10 to 30 keeps its centre 20 and grows from 20 to 40 wide, so
        // it becomes 0 to 40.
        const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        const double w = (x1 - x0) * s, h = (y1 - y0) * s;
        x0 = cx - w / 2, x1 = cx + w / 2, y0 = cy - h / 2, y1 = cy + h / 2;
    };
    double z = 0;
    // The smallest window y gives the largest view y, hence winYMax here and winYMin in the next
    // call.
    copy->OwnView()->WinToView(minX, minY, &d.winXMin, &d.winYMax, &z);
    copy->OwnView()->WinToView(maxX, maxY, &d.winXMax, &d.winYMin, &z);
    scaled(d.winXMin, d.winXMax, d.winYMin, d.winYMax);
    double l = 0, t = 0, r = 0, b = 0;
    // The same pixels are now read through the drawing view, to get the detail's corners on the
    // sheet rather than its window on the model.
    curDrawView->WinToView(minX, minY, &l, &t, &z);
    curDrawView->WinToView(maxX, maxY, &r, &b, &z);
    // b comes before t because it is the lower y of the pair.
    scaled(l, r, b, t);
    Pt3D corners[2];
    curDrawView->ViewToMod(l, t, 0, &corners[0].x, &corners[0].y, &corners[0].z);
    curDrawView->ViewToMod(r, b, 0, &corners[1].x, &corners[1].y, &corners[1].z);
    // The sheet corners come first, then the circle as its centre and a point on it.
    const Pt3D pts[4] = {corners[0], corners[1], centre, onCircle};
    copy->AssignPts(pts, 4);
    copy->AutoName(gSectionStr);
    copy->DrawName(1);
    copy->DrawScale(1);
    LINK_AddPCLink(parent, copy, LINK_AUXVIEW_PARENT, 0, 1);
    // If there is no memory for the label the view is still made, without its mark in the parent.
    if (auto* label = new (std::nothrow) DetailDimen(&gDimenData)) {
        const Pt3D lpts[2] = {centre, onCircle};
        label->AssignPts(lpts, 2);
        // A negative id means there is no phantom font to use, and both entities then keep their
        // own line style.
        if (LFM_Phantom_ID >= 0)
            for (EntData* e : {static_cast<EntData*>(label), static_cast<EntData*>(copy)})
                e->m_flags.pen.SetLineStyle(static_cast<unsigned char>(LFM_Phantom_ID))
                    .SetScale(0.2f);
        DIMSetDimensionLayer(label);
        LINK_AddPCLink(label, copy, LINK_AUXVIEW_DIMENSION, 0, 1);
        // The last argument is 0, so just the first text gets the letter. The label may be deleted
        // inside this call and is not used again.
        FinishLabel(label, Unit(ViewAxis(own, 1, 0)), Unit(ViewAxis(own, 0, 1)), 0);
    }
    copy->ShrinkView();
    // The zero vector names neither a placement code nor a direction.
    PositionWindow(copy, Pt3D(0, 0, 0));
    if (!InsertRecorded(copy)) {
        LINK_RemoveLinks(copy, 0, 0);
        delete copy;
        CloseUndo();
        return nullptr;
    }
    // If this fails the view stays in the list and is still returned, but is not activated, drawn
    // or made lastAuxView.
    if (copy->Regen()) {
        ChangeActivation(copy);
        copy->DrawAllWindows(kDrawNormal);
        lastAuxView = copy;
        // The letter is now taken by the new label, so the next free one is worked out for the
        // following detail.
        SetSectionStr();
        QBLoadDetail();
    }
    CloseUndo();
    return copy;
}
