/*
 * Carries out the palette's commands on the drawing: attaching rows to the selection, placing,
 * updating and exporting a table, and adding balloons. Each command makes the last used drawing
 * window current before it works. Entities are matched to a template by its name, and the rows sit
 * on the holder BOMUIO_RecordHolder gives, so all steps of one solid share them. Attaching,
 * placing and ballooning open an undo list, record their changes in it and close it only if they
 * opened it.
 */
#include "app/bomuio.h"

#include "display/views/docwindow.h"
#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/attbomsettings.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "model/annotations/bom.h"
#include "model/annotations/group.h"
#include "model/annotations/poly.h"
#include "model/curves/curve.h"
#include "model/dimensions/dimendefaults.h"
#include "model/dimensions/ndimballoon.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_filedialogs.h"

#include <algorithm>
#include <string>
#include <strings.h>
#include <vector>

namespace {

constexpr unsigned kNothingSelected = 8600;
constexpr unsigned kUndoAttach = 8601;
constexpr unsigned kUndoTable = 8602;
constexpr unsigned kPromptTable = 5050;
constexpr unsigned kCannotWrite = 8604;
constexpr unsigned kExportTitle = 8605;
constexpr unsigned kUndoBalloons = 450;
constexpr unsigned kNotOnATable = 5221;
constexpr unsigned kPaletteTitle = 5207;
constexpr short kTextFileType = 43;

// Keeps the order of the selection list and drops entries that are null or not flagged as
// selected.
std::vector<EntData*> Selection() {
    kvoList list;
    if (gSelect) ENTSel_MakeQList(&gSelect->filter, 0, &list);
    std::vector<EntData*> out;
    for (long i = 0; i < list.Qty(); ++i)
        if (auto* e = static_cast<EntData*>(list.Data(i)); e && e->m_flags.selected)
            out.push_back(e);
    return out;
}

// The palette's buttons act on the drawing window last used.
void DrawingCurrent() {
    if (kvoDrawWindowClass* d = WINDOW_CurDrawWindow()) WINDOW_SetCurrentWindow(d->id, 0);
}

// False when there is no undo manager or the list could not be opened; the callers then skip
// CloseList, so they never close a list that is not theirs.
bool Open(unsigned name) {
    return undo && undo->InitList(SS_Text(name).c_str(), 1);
}

// Among the curves of the list, the projection of q nearest to it; q for an empty list and the
// origin for a list without a curve.
Pt3D PtFromList(kvoList& curves, Pt3D q) {
    if (curves.Qty() == 0) return q;
    Pt3D best(0, 0, 0);
    // Starts above any distance that will be accepted: a foot 1000000 or more away is passed over.
    // Of two equally near feet the first is kept.
    double bestDistance = 1000000;
    for (long i = 0; i < curves.Qty(); ++i) {
        auto* c = static_cast<EntData*>(curves.Data(i));
        if (!c || c->ClassType() != ENT_CLASS_CURVE) continue;
        Pt3D foot, tangent;
        double t = 0;
        if (!static_cast<CurveClass*>(c)->ProjectPoint(0, q, &foot, &tangent, &t)) continue;
        const double d = V3Dist2Pts(foot, q);
        if (d < bestDistance) {
            bestDistance = d;
            best = foot;
        }
    }
    return best;
}

// Finds the point a balloon's leader starts from: the spot on the entity nearest the upper corner
// of its extents. For extents from (0,0,0) to (4,3,2) the search starts at (4,3,2). Entities with
// no curves or edges to search get the origin.
Pt3D Anchor(EntData* e) {
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    e->GetExtents(2, &lo, &hi);
    const Pt3D q = hi;
    if (e->ClassType() == ENT_CLASS_CURVE) {
        // The foot starts as the corner, so there is a usable point even if the projection does
        // not set one.
        Pt3D foot = q, tangent;
        double t = 0;
        static_cast<CurveClass*>(e)->ProjectPoint(0, q, &foot, &tangent, &t);
        return foot;
    }
    kvoList curves;
    if (e->m_flags.type == ENT_GROUP) {
        GROUP_Expand(e, &curves, 1, nullptr);
        return PtFromList(curves, q);
    }
    // A solid or a modeler surface: its edges.
    std::vector<SolidEdgeCurve> const* edges = nullptr;
    if (auto* solid = e->m_flags.type == ENT_SOLID ? dynamic_cast<SolidClass*>(e) : nullptr) {
        // The edge curves are filled in by the display calculation, so an entity that has none yet
        // is calculated first.
        if (solid->data.EdgeCurves.empty()) solid->CalcDisplayPts(1, 0);
        edges = &solid->data.EdgeCurves;
    } else if (ASurfClass* surface = e->m_flags.type == ENT_ASURF ? ASURF_Cast(e) : nullptr) {
        if (surface->m_edgeCurves.empty()) surface->CalcDisplayPts(1, 0);
        edges = &surface->m_edgeCurves;
    }
    if (edges) {
        // These curves still belong to the solid or surface and must not be deleted here, unlike
        // the polygon's pieces below.
        for (SolidEdgeCurve const& edge : *edges)
            if (edge.curve) curves.Add(edge.curve);
        return PtFromList(curves, q);
    }
    if (e->m_flags.type == ENT_POLY) {
        // Explode makes new curves, which are deleted once the point has been found; the point is
        // a copy and outlives them.
        static_cast<PolyClass*>(e)->Explode(curves);
        const Pt3D a = PtFromList(curves, q);
        for (long i = 0; i < curves.Qty(); ++i)
            delete static_cast<EntData*>(curves.Data(i));
        return a;
    }
    return Pt3D(0, 0, 0);
}

} // namespace

EntData* BOMUIO_RecordHolder(EntData* e) {
    // Null comes back as null, so callers can test the result alone.
    if (!e || e->m_flags.type != ENT_SOLID) return e;
    return SOLIDU_GetHistoryContainer(static_cast<SolidClass*>(e), 1);
}

long BOMUIO_Attach(AttributeClass const* templ) {
    if (!templ || !thelist) return 0;
    DrawingCurrent();
    const std::vector<EntData*> chosen = Selection();
    if (chosen.empty()) {
        PROMPT_Message(1, 2, SS_Text(kNothingSelected).c_str());
        return 0;
    }
    // A table's own entities describe nothing.
    for (EntData* e : chosen) {
        kvoList tables;
        if (LINK_GetLinks(tables, e, LINK_DIR_PARENT, LINK_ATT_BOM_TABLE) > 0 ||
            e->m_flags.type == ENT_ATTRIBUTE) {
            SYS_AlertDialog(1, SS_Text(kNotOnATable).c_str(), SS_Text(kPaletteTitle).c_str());
            return 0;
        }
    }
    const bool opened = Open(kUndoAttach);
    // The rows go to the parts: steps of one history share their container's row.
    std::vector<EntData*> targets;
    // Three steps of one solid and a line give two targets, so the result is 2. Selection order is
    // kept and a null holder is left out.
    for (EntData* e : chosen)
        if (EntData* holder = BOMUIO_RecordHolder(e);
            holder && std::find(targets.begin(), targets.end(), holder) == targets.end())
            targets.push_back(holder);
    long n = 0;
    for (EntData* e : targets) {
        // A row of the same template takes the new values; otherwise a new row.
        AttributeClass* same = nullptr;
        // Names are compared without regard to case; if several rows match, the last one is taken.
        for (AttributeClass* r : BOM_Records(e))
            if (strcasecmp(r->TemplateName(), templ->TemplateName()) == 0) same = r;
        if (same) {
            // The old values must be recorded before Copy overwrites them, or undo would have
            // nothing to bring back.
            same->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
            same->Copy(templ);
            // Copy also brought in the template's computed fields, so they are worked out again
            // for this entity.
            BOM_UpdateEntityDrivenTypes(e);
            ++n;
            continue;
        }
        AttributeClass* row = BOM_AttachRow(templ, e);
        if (!row) continue;
        BOM_UpdateEntityDrivenTypes(e);
        // A new row is recorded as something to remove, so undoing the command takes it off again.
        row->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        ++n;
    }
    if (opened) undo->CloseList();
    if (n) WINDOW_SetFileChanged(1);
    return n;
}

short BOMUIO_PlaceTable(AttributeClass const* templ) {
    if (!templ || !thelist) return 0;
    DrawingCurrent();
    PROMPT_Message(1, 0, SS_Text(kPromptTable).c_str());
    long n = 1;
    Pt3D at;
    short button = 0;
    // The palette's button ended the tool that ran; the point input is this command's own.
    NewOption = 0;
    const short got = EVT_GetModelPts(&n, &at, 1, &button, 0, nullptr);
    // Stops when no point was given or when another command was chosen meanwhile, which sets
    // NewOption. Nothing has been changed by then.
    if (!got || n < 1 || NewOption) return 0;
    // The builder asks for the settings: rows downwards, the upper-left corner at the point.
    BomTableSettings s;
    s.order = 1;
    s.corner = 1;
    short option = 0;
    // The dialog writes its choices straight into s. Cancelling clears the selection and makes no
    // table.
    if (!DLG_AttBOMSettings(&s.height, &s.order, &option, &s.corner)) {
        if (gSelect) gSelect->DeSelect(1);
        return 0;
    }
    std::vector<EntData*> made;
    const bool opened = Open(kUndoTable);
    AttributeClass* table = BOM_CreateBOM(templ, at, s, made);
    if (!table) {
        // The list was opened before the builder ran, so it has to be closed on failure too, or
        // later changes would join it.
        if (opened) undo->CloseList();
        return 0;
    }
    table->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    // The old selection goes first, so that only the table's lines and texts end up selected.
    if (gSelect) gSelect->DeSelect(1);
    for (EntData* e : made) {
        // Each piece joins the entity list before it is recorded, selected and drawn.
        thelist->Insert(e);
        e->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        if (gSelect) gSelect->SelectOne(e, 0, 1, 0);
        e->DrawAllWindows(kDrawNormal);
    }
    if (opened) undo->CloseList();
    WINDOW_SetFileChanged(1);
    return 1;
}

short BOMUIO_Export(AttributeClass const* templ) {
    if (!templ) return 0;
    DrawingCurrent();
    FileNameSpec file;
    // Cancelling the file dialog returns 0 without a message.
    if (!SYS_SafeSaveFile(kTextFileType, &file)) return 0;
    char path[1024] = {};
    file.FullName(path, sizeof path);
    // A negative result brings up the alert; zero is passed on quietly as 0, and a positive one
    // becomes 1.
    const short written = BOM_ExportBOM(templ, path);
    if (written < 0)
        SYS_AlertDialog(1, (SS_Text(kCannotWrite) + " \"" + path + "\"").c_str(),
                        SS_Text(kExportTitle).c_str());
    return written > 0 ? 1 : 0;
}

long BOM_AttachBalloons(AttributeClass const* templ) {
    if (!templ || !thelist) return 0;
    DrawingCurrent();
    kvoList entities, rows;
    BOM_MakeEntityList(templ->TemplateName(), entities, 1);
    // Computed values come first, then sums, then index numbers, because the balloons below print
    // the index found in each row.
    for (long i = 0; i < entities.Qty(); ++i)
        BOM_UpdateEntityDrivenTypes(static_cast<EntData*>(entities.Data(i)));
    BOM_MakeAttributeList(entities, templ->TemplateName(), rows);
    BOM_UpdateSumField(rows);
    BOM_UpdateIndexField(rows);
    // Leaves before the undo list is opened, so an empty run adds no undo step.
    if (entities.Qty() == 0) return 0;
    const bool opened = Open(kUndoBalloons);
    const Pt3D xAxis = cp ? cp->CurXAxis() : Pt3D(1, 0, 0);
    const Pt3D yAxis = cp ? cp->CurYAxis() : Pt3D(0, 1, 0);
    // A unit step along the diagonal of the construction plane. With the default axes it is about
    // (0.707, 0.707, 0), so a balloon anchored at (4,3,0) has its second point near (4.707, 3.707,
    // 0).
    Pt3D u = xAxis + yAxis;
    u = u.normal();
    long made = 0;
    for (long i = 0; i < entities.Qty(); ++i) {
        auto* e = static_cast<EntData*>(entities.Data(i));
        const Pt3D a = Anchor(e);
        auto* ball = new BalloonDim(&gDimenData);
        ball->m_flags.SetSubType(84);
        ball->dimData.arrowLeader = 0;
        ball->SetAxis(xAxis, yAxis);
        const Pt3D pts[2] = {a, a + u};
        ball->AssignPts(pts, 2);
        // The number of the entity's row; a row without an index field gets none.
        std::string number;
        for (AttributeClass* r : BOM_Records(e)) {
            if (strcasecmp(r->TemplateName(), templ->TemplateName()) != 0) continue;
            // The first index field of a matching row gives the number: a value of 3 becomes "3".
            // The search goes on to further rows of the same template until one has an index.
            for (long f = 0; f < r->Count() && number.empty(); ++f)
                if (r->Kind(f) == kAttIndex) number = std::to_string(int(short(r->Value(f))));
            if (!number.empty()) break;
        }
        ball->SetTextStr(0, number.c_str());
        // Only a curve is linked to its balloon; for other entities the balloon is placed from the
        // anchor alone.
        if (e->ClassType() == ENT_CLASS_CURVE)
            LINK_AddPCLink(e, ball, LINK_DIMENSION, 0, LINK_CLASS_NORMAL);
        // Regenerated after the points, text and link are set, since it builds the balloon from
        // them.
        ball->Regen();
        DIMSetDimensionLayer(ball);
        thelist->Insert(ball);
        ball->DrawAllWindows(kDrawNormal);
        ball->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        ++made;
    }
    if (opened) undo->CloseList();
    WINDOW_SetFileChanged(1);
    return made;
}

short BOMUIO_UpdateTable(AttributeClass const* templ) {
    if (!templ || !thelist) return 0;
    DrawingCurrent();
    kvoList entities;
    BOM_MakeEntityList(templ->TemplateName(), entities, 0);
    // The table is the last live one found among the described entities.
    EntData* table = nullptr;
    // Every entity's links are searched, because those attached after the table was placed have
    // none yet. Deleted tables are passed over.
    for (long i = 0; i < entities.Qty(); ++i) {
        kvoList tables;
        LINK_GetLinks(tables, static_cast<EntData*>(entities.Data(i)), LINK_DIR_CHILD,
                      LINK_ATT_BOM_TABLE);
        for (long k = 0; k < tables.Qty(); ++k)
            if (auto* t = static_cast<EntData*>(tables.Data(k)); t && !t->m_flags.deleted)
                table = t;
    }
    if (!table) return 0;
    for (long i = 0; i < entities.Qty(); ++i) {
        auto* e = static_cast<EntData*>(entities.Data(i));
        kvoList tables;
        // An entity already linked to a table, this one or another, is left as it is. New links
        // are made before Regen, so that the rebuilt table can include those entities.
        if (LINK_GetLinks(tables, e, LINK_DIR_CHILD, LINK_ATT_BOM_TABLE) == 0)
            LINK_AddPCLink(e, table, LINK_ATT_BOM_TABLE, 0, LINK_CLASS_LOOSE3);
    }
    // Only a real table record is rebuilt; without one of that subtype the links are still made
    // and the result is still 1.
    if (table->m_flags.type == ENT_ATTRIBUTE && table->m_flags.subtype == kAttTable) {
        table->Regen();
        if (curDrawView) curDrawView->Change(25);
        WINDOW_SetFileChanged(1);
    }
    return 1;
}
