// Change Type: the rules every conversion shares and the conversions of curves.

#include "interaction/dialogs/convert/convert.h"

#include "display/windows/window.h"
#include "foundation/base/safemalloc.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/convert/convertutil.h"
#include "interaction/selection/entsel.h"
#include "model/annotations/text.h"
#include "model/curves/acurve.h"
#include "model/curves/bezu.h"
#include "model/curves/bspline.h"
#include "model/curves/curve.h"
#include "model/curves/line.h"
#include "model/curves/spline.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkreplace.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/surfaces/nurbkit_entities.h"
#include "model/undo/undo.h"
#include "platform/system/sys_alert.h"

#include <cstdio>
#include <new>
#include <vector>

// Holds the steps the conversions have in common, then turns curves and texts into lines,
// polylines and splines. A conversion opens an undo command, gives each result its fonts and
// layer, adds it to the entity list with an undo record, and closes the command. Sources leave in
// one of two ways: handle_delete drops their links, so OkToConvertDialog asks first, while
// ReplaceSource moves the links to the result and needs no question. fUseConstLayer must be set
// before a conversion starts, because CONVERT_WorkLayer reads it for each result.
short fUseConstLayer = 0;

namespace {

// True when the entity has at least one link as parent or child. The entity found is not used,
// just the fact that there is one.
bool Linked(EntData* e) {
    EntData* other = nullptr;
    return LINK_GetNextLink(e, nullptr, LINK_DIR_PARENT, LINK_ALL, &other) ||
           LINK_GetNextLink(e, nullptr, LINK_DIR_CHILD, LINK_ALL, &other);
}

// The curve types whose display polyline becomes lines.
bool DisplayedCurve(short type) {
    switch (type) {
    case 1:
    case ENT_POLY:
    case ENT_CIRCLE:
    case ENT_CONIC:
    case ENT_SPLINE:
    case ENT_ELLIPSE:
    case ENT_ACURVE:
    case ENT_BSPL:
        return true;
    default:
        return false;
    }
}

// The source's curve types of the spline conversions.
bool SplineSource(short type) {
    return DisplayedCurve(type);
}

// The line is not in the drawing yet: the caller owns it until CONVERT_AddNew takes it. Null means
// that memory ran out.
LineClass* Segment(EntData* source, Pt3D const& a, Pt3D const& b) {
    auto* line = new (std::nothrow) LineClass(a, b);
    if (!line) return nullptr;
    line->Regen();
    ENTU_CopyLayerFonts(source, line);
    CONVERT_WorkLayer(line);
    return line;
}

// Moves source's links to result and deletes source, all undoably; result is recorded as a
// replacement.
void ReplaceSource(EntData* source, EntData* result) {
    source->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
    result->Undo(UNDO_REMOVE, UNDO_ADD_REPLACEMENT);
    // The links are saved for undo before the next call moves them; afterwards the source's old
    // links could no longer be read.
    if (undo) undo->SaveReplaceLinks(source, result);
    LINK_ReplaceLinks(source, result);
    source->DrawAllWindows(kDrawErase);
}

} // namespace

// Does nothing unless the option is on and a layer list exists. Call it after any step that sets
// the entity's layer, or that step would override it.
void CONVERT_WorkLayer(EntData* e) {
    if (fUseConstLayer && layerlist && e) e->m_flags.layerId = layerlist->GetWork();
}

// Hands the entity to the drawing, so the caller must not delete it afterwards. The undo record
// removes it again. The list is used unchecked, which is why the conversions leave early without
// one.
void CONVERT_AddNew(EntData* e, short select, UndoFlagType flag) {
    thelist->Insert(e);
    e->Undo(UNDO_REMOVE, flag);
    if (select && gSelect) gSelect->SelectOne(e, 0, 1, 0);
    e->DrawAllWindows(kDrawNormal);
}

// False when there is no undo manager or it opened no list. Pass the result to
// CONVERT_CloseCommand, so that a command closes a list only if it opened one itself.
bool CONVERT_OpenCommand(unsigned name) {
    return undo && undo->InitList(SS_Text(name).c_str(), 1);
}

void CONVERT_CloseCommand(bool opened) {
    // A true value implies that undo was not null when the command was opened.
    if (opened) undo->CloseList();
}

// Asks at most once: the first linked source brings up the box and its answer holds for the whole
// list. Kept sources lose no links, so then, as for a list without links, the result is 1 unasked.
short OkToConvertDialog(kvoList& list, short deleteSources) {
    if (!deleteSources) return 1;
    for (long i = 0; i < list.Qty(); ++i) {
        if (!Linked(static_cast<EntData*>(list.Data(i)))) continue;
        char message[1024];
        std::snprintf(
            message, sizeof message, "%s %s %s", SS_Text(kStr2940_SomeOfObjectsAre).c_str(),
            SS_Text(kStr2941_ChangingTheirTypeRemoves).c_str(), SS_Text(kStr2942_GoOn).c_str());
        const short yes = SYS_AlertDialog(2, message, SS_Text(kStr2938_ChangeType).c_str()) ? 1 : 0;
        // The box drew in its own port; the conversion draws in the drawing window.
        if (globals) WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
        return yes;
    }
    return 1;
}

// Flags the entity as deleted instead of freeing it, so undo can bring it back and pointers to it
// in the source list stay valid. Links are removed while the entity is still in place. Does
// nothing when sources are kept.
void handle_delete(EntData* entity, short deleteSources) {
    if (!deleteSources || !entity) return;
    if (Linked(entity)) LINK_RemoveLinks(entity, 1, 0);
    entity->DrawAllWindows(kDrawErase);
    entity->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
}

// Kind 1 makes a spline straight from the curve; any other kind goes through NURBS data into an
// ACurveClass. The caller owns the result. Null means the entity is no curve or a step failed.
EntData* MakeSpline(EntData* curve, short kind) {
    auto* c = dynamic_cast<CurveClass*>(curve);
    if (!c) return nullptr;
    if (kind == 1) return SPLINE_FromCurve(c);
    NURBCurveClass nurbs;
    if (!GEI_GetBSplineInfo(curve, &nurbs, 1)) return nullptr;
    auto* made = new (std::nothrow) ACurveClass(&nurbs);
    if (!made) return nullptr;
    if (!made->Regen()) {
        delete made;
        return nullptr;
    }
    return made;
}

// Mode 1 makes a separate line per segment, any other mode one polyline per source.
void kvoConvertDlgC::_toLines(short deleteSources, short mode) {
    if (!m_sources.Qty() || !thelist) return;
    if (!OkToConvertDialog(m_sources, deleteSources)) return;
    const bool opened = CONVERT_OpenCommand(2927);
    for (long i = 0; i < m_sources.Qty(); ++i) {
        auto* src = static_cast<EntData*>(m_sources.Data(i));
        const short type = src->m_flags.type;
        if (mode == 1) {
            std::vector<LineClass*> made;
            if (DisplayedCurve(type)) {
                // Neighbouring display points are joined, so five points give four lines. Writing
                // the test as k + 1 also covers sources with one point or none, which give no
                // line.
                for (long k = 0; k + 1 < src->m_numDPts; ++k) {
                    const DPt3D& a = src->m_dpts[k];
                    const DPt3D& b = src->m_dpts[k + 1];
                    if (LineClass* l = Segment(src, Pt3D(a.x, a.y, a.z), Pt3D(b.x, b.y, b.z)))
                        made.push_back(l);
                }
            } else if (type == ENT_TEXT) {
                // Texts are finished here and skip the shared ending, since no lines are collected
                // in made for them.
                if (CONVERT_TextOutlines(static_cast<TextClass*>(src), 1, nullptr))
                    handle_delete(src, deleteSources);
                continue;
            } else if (type == ENT_LINE) {
                auto* line = static_cast<LineClass*>(src);
                const long n = line->NumDefPts;
                if (line->m_flags.subtype == ENT_SUB_LINE_SEGMENTS) {
                    for (long k = 0; k + 1 < n; k += 2)
                        if (LineClass* l = Segment(src, line->m_pts[k], line->m_pts[k + 1]))
                            made.push_back(l);
                } else if (n >= 3) {
                    // Here the points form a chain, so four points give three lines. A line of two
                    // points is a single segment already; it gives nothing and is kept.
                    for (long k = 0; k + 1 < n; ++k)
                        if (LineClass* l = Segment(src, line->m_pts[k], line->m_pts[k + 1]))
                            made.push_back(l);
                }
            } else {
                continue;
            }
            // A source that gave no line is kept: deleting it would lose it.
            if (made.empty()) continue;
            for (LineClass* l : made)
                CONVERT_AddNew(l, 1, UNDO_FLG_NONE);
            handle_delete(src, deleteSources);
            continue;
        }
        std::vector<Pt3D> pts;
        if (src->m_numDPts > 0) {
            auto* curve =
                src->ClassType() == ENT_CLASS_CURVE ? dynamic_cast<CurveClass*>(src) : nullptr;
            for (long k = 0; k < src->m_numDPts; ++k) {
                const DPt3D& d = src->m_dpts[k];
                Pt3D p(d.x, d.y, d.z);
                if (curve) {
                    // Display points only approximate the curve. The ends are therefore taken from
                    // the curve at parameters 0 and 1, and the points between are projected onto
                    // it.
                    if (k == 0)
                        p = curve->CalcOnePoint(0.0);
                    else if (k == src->m_numDPts - 1)
                        p = curve->CalcOnePoint(1.0);
                    else
                        curve->ProjectPoint(0, p, &p, nullptr, nullptr);
                }
                pts.push_back(p);
            }
        } else if (type == ENT_LINE) {
            auto* line = static_cast<LineClass*>(src);
            for (long k = 0; k < line->NumDefPts; ++k)
                pts.push_back(line->m_pts[k]);
        }
        if (pts.empty()) continue;
        auto* poly = new (std::nothrow) LineClass(pts.data(), long(pts.size()));
        if (!poly) continue;
        poly->Regen();
        ENTU_CopyLayerFonts(src, poly);
        poly->m_flags.layerId = src->m_flags.layerId;
        poly->Regen();
        CONVERT_AddNew(poly, 1, UNDO_FLG_NONE);
        handle_delete(src, deleteSources);
    }
    CONVERT_CloseCommand(opened);
}

// There is no question about links, because ReplaceSource moves them to the result. Sources that
// give no result are left alone.
void kvoConvertDlgC::_toSplines(short deleteSources, short kind) {
    if (!m_sources.Qty() || !thelist) return;
    const bool opened = CONVERT_OpenCommand(2928);
    for (long i = 0; i < m_sources.Qty(); ++i) {
        auto* src = static_cast<EntData*>(m_sources.Data(i));
        EntData* result = nullptr;
        // Lines are elevated to a curve whichever kind was asked for; kind matters only for the
        // other curve types.
        if (src->m_flags.type == ENT_LINE)
            SURFU_ElevateCurve(src, &result);
        else if (SplineSource(src->m_flags.type))
            result = MakeSpline(src, kind);
        if (!result) continue;
        ENTU_CopyLayerFonts(src, result);
        CONVERT_WorkLayer(result);
        thelist->Insert(result);
        if (deleteSources)
            ReplaceSource(src, result);
        else
            result->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        if (deleteSources && gSelect) gSelect->SelectOne(result, 0, 1, 0);
        result->DrawAllWindows(kDrawNormal);
    }
    CONVERT_CloseCommand(opened);
}

// Builds one curve per source from its Bezier points and slopes. As with the splines, links move
// to the result, so nothing is asked.
void kvoConvertDlgC::_toBezierSpline(short deleteSources) {
    if (!m_sources.Qty() || !thelist) return;
    const bool opened = CONVERT_OpenCommand(2930);
    for (long i = 0; i < m_sources.Qty(); ++i) {
        auto* src = static_cast<EntData*>(m_sources.Data(i));
        if (src->ClassType() != ENT_CLASS_CURVE) continue;
        auto* curve = dynamic_cast<CurveClass*>(src);
        if (!curve) continue;
        Pt3D* through = nullptr;
        Pt3D* slopes = nullptr;
        long n = 0;
        // A curve that gives no Bezier points directly is first fitted with a spline, which is
        // tried instead. That spline is a helper and is deleted once its points are read.
        if (!BEZU_CurveToBezierPts(curve, &through, &slopes, &n)) {
            if (EntData* fitted = MakeSpline(src, 1)) {
                if (auto* fc = dynamic_cast<CurveClass*>(fitted))
                    BEZU_CurveToBezierPts(fc, &through, &slopes, &n);
                delete fitted;
            }
        }
        // One array may exist without the other, so both are released before the source is
        // skipped.
        if (!through || !slopes || n < 1) {
            SafeFree(reinterpret_cast<long*>(through));
            SafeFree(reinterpret_cast<long*>(slopes));
            continue;
        }
        // The whole curve, in a buffer of its own size: a cut-off curve would lose its rest when
        // the source is deleted.
        std::vector<Pt3D> pts;
        pts.reserve(size_t(2 * n));
        // The buffer holds all the points first and then all the slope ends, each slope end being
        // its point plus its slope. With n = 3 there are six entries: points at 0 to 2, their
        // slope ends at 3 to 5.
        for (long k = 0; k < n; ++k)
            pts.push_back(through[k]);
        for (long k = 0; k < n; ++k)
            pts.push_back(through[k] + slopes[k]);
        SafeFree(reinterpret_cast<long*>(through));
        SafeFree(reinterpret_cast<long*>(slopes));
        auto* bez = new (std::nothrow) BSplClass(pts.data(), long(pts.size()), 4);
        if (!bez) continue;
        bez->Regen();
        ENTU_CopyLayerFonts(src, bez);
        CONVERT_WorkLayer(bez);
        if (gSelect) gSelect->SelectOne(bez, 0, 1, 0);
        bez->DrawAllWindows(kDrawNormal);
        bez->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        // The result has to be in the list before ReplaceSource gives it the source's links.
        thelist->Insert(bez);
        if (deleteSources) ReplaceSource(src, bez);
    }
    CONVERT_CloseCommand(opened);
}
