/*
 * Implements named symbols: a definition gathers member entities over links, and an instance shows
 * those members through a matrix of its own. Regen derives the matrix from the definition's base
 * point and the instance's scale, rotation, mirror and points; GetExtents, Draw and Copy then use
 * the stored result, so a change to any of those inputs needs a Regen before it shows. Drawing
 * through the matrix and picking an instance are left to hooks. The palette's functions share a
 * current row and a scroll start, both counted in the live definitions in list order.
 */
#include "model/annotations/symbol.h"

#include "model/annotations/memberwalk.h"
#include "model/entities/entheader.h"

#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mat.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/entselect.h"
#include "model/entities/enttypes.h"
#include "model/entities/entutil.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/preferences/displayprefs.h"
#include "model/undo/undo.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

SymbolDrawThroughHook gDrawThrough = nullptr;
SymbolHitHook gHit = nullptr;
SymbolExitHook gExit = nullptr;
// Both are positions in what LiveDefinitions returns, not entity ids, so inserting or deleting a
// definition can make them mean another row.
short gCurSelect = 0;
short gStart = 0;

// Starting value for empty boxes: a coordinate of this size or more counts as not measured.
constexpr double kUnbounded = 1e12;

bool IsDefinition(EntData const* e) {
    return e && e->m_flags.type == ENT_SYMBOL && e->m_flags.subtype == kSymbolDefinition;
}

// A definition stands for itself and an instance is resolved through its link, so callers can
// treat both alike. Null when the instance has no definition or the subtype is neither.
SymbolClass* DefinitionOf(SymbolClass* s) {
    if (!s) return nullptr;
    if (s->m_flags.subtype == kSymbolDefinition) return s;
    SymbolClass* def = nullptr;
    return SYMBOL_GetParentFromInstance(s, &def) ? def : nullptr;
}

// Built afresh from the current list on every call, so the result goes out of date as soon as
// definitions are inserted, deleted or restored.
std::vector<SymbolClass*> LiveDefinitions() {
    std::vector<SymbolClass*> out;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        if (EntData* e = el->Data(); IsDefinition(e) && !e->m_flags.deleted)
            out.push_back(static_cast<SymbolClass*>(e));
    return out;
}

struct DrawContext {
    SymbolClass* symbol;
    SymbolClass* definition;
    short mode;
};

// Has the plain callback form the draw hook takes, with a DrawContext behind the pointer. Layer
// and membership are borrowed for the length of one member's Draw and put back after it; the
// selected mark is cleared and stays so.
void DrawMembers(void* context) {
    auto* c = static_cast<DrawContext*>(context);
    for (EntData* m : SYMBOL_Members(c->definition)) {
        // A selected nested symbol would turn a normal draw into a highlighted one in its own
        // Draw; cleared, it follows the mode of the outer symbol.
        m->m_flags.selected = 0;
        const unsigned short layer = m->m_flags.layerId;
        const unsigned char blank = m->m_flags.membership;
        // Drawn in the instance's layer, and as itself, not as a hidden member.
        m->m_flags.layerId = c->symbol->m_flags.layerId;
        m->m_flags.membership = 0;
        m->Draw(c->mode);
        m->m_flags.membership = blank;
        m->m_flags.layerId = layer;
    }
}

void ReleaseUnit(long* data);

// A restore uses its record up: the undo list frees only the record's bytes afterwards.
short RestoreUnit(EntData* e, long* data, long length) {
    if (!e || !data || e->m_flags.type != ENT_SYMBOL || length != long(sizeof(SymbolClass*)))
        return 0;
    SymbolClass* saved = nullptr;
    std::memcpy(&saved, data, sizeof saved);
    if (!saved) return 0;
    static_cast<SymbolClass*>(e)->CopyData(saved);
    ReleaseUnit(data);
    // The snapshot has just been deleted, so its address is wiped to keep a later ReleaseUnit from
    // deleting it again.
    std::memset(data, 0, sizeof saved);
    return 1;
}

void ReleaseUnit(long* data) {
    if (!data) return;
    SymbolClass* saved = nullptr;
    std::memcpy(&saved, data, sizeof saved);
    delete saved;
}

} // namespace

void SYMBOL_SetViewHooks(SymbolDrawThroughHook draw, SymbolHitHook hit) {
    gDrawThrough = draw;
    gHit = hit;
}

SymbolClass::SymbolClass() {
    m_flags.SetType(ENT_SYMBOL);
    // A new symbol takes the axes of the current construction plane; without one it keeps the
    // default x and y axes. Regen turns the instance about the normal of these axes.
    if (cp) {
        m_info.xAxis = cp->CurXAxis();
        m_info.yAxis = cp->CurYAxis();
    }
}

void SymbolClass::CopyData(SymbolClass const* from) {
    if (!from || from == this) return;
    m_info = from->m_info;
    std::memcpy(m_symbolName, from->m_symbolName, sizeof m_symbolName);
    m_mirror = from->m_mirror;
}

// ReadOther takes the fields in exactly this order, so a change here needs the same change there.
short SymbolClass::WriteOther(long file, char mode, short) {
    if (!file) return ENT_READ_FAILED;
    const long at = FILEIO_GetDataPos(file, mode);
    FILEIO_write_short(file, mode, 1);
    m_info.scale.Write(file, mode);
    m_info.rotation.Write(file, mode);
    m_info.xAxis.Write(file, mode);
    m_info.yAxis.Write(file, mode);
    m_info.matrix.Write(file, mode);
    m_info.inverse.Write(file, mode);
    FILEIO_write_string(file, mode, m_symbolName, sizeof m_symbolName);
    FILEIO_write_char(file, mode, static_cast<char>(m_mirror));
    FILEIO_SetDataSize(file, mode, at);
    return ENT_READ_KEEP;
}

short SymbolClass::ReadOther(long file, char mode) {
    long end = -1;
    short version = 0;
    if (const short r = ENTU_ReadRecordStart(file, mode, 1, 1, &end, &version)) return r;
    // Everything is read into locals first, so a damaged record leaves the symbol's own fields
    // unchanged.
    SymbolInfo d;
    d.scale.Read(file, mode);
    d.rotation.Read(file, mode);
    d.xAxis.Read(file, mode);
    d.yAxis.Read(file, mode);
    d.matrix.Read(file, mode);
    d.inverse.Read(file, mode);
    char name[sizeof m_symbolName + 1] = {};
    FILEIO_read_string(file, mode, name, sizeof m_symbolName);
    const char mirror = FILEIO_read_char(file, mode);
    if (fileio_ReadFailed()) {
        return ENTU_DropDamagedRecord(file, mode, end);
    }
    if (end >= 0) {
        const long now = FILEIO_Tell(file);
        if (now < 0 || now > end) return ENT_READ_FAILED;
        FILEIO_Seek(file, mode, end);
    }
    m_info = d;
    std::memcpy(m_symbolName, name, sizeof m_symbolName - 1);
    m_symbolName[sizeof m_symbolName - 1] = '\0';
    m_mirror = static_cast<unsigned char>(mirror);
    // This relies on the subtype being set before the data is read. A definition's members are
    // drawn in their own coordinates, so stored matrices are replaced by fresh ones, and its
    // membership mark is set again.
    if (m_flags.subtype == kSymbolDefinition) {
        m_info.matrix = Matrix4();
        m_info.inverse = Matrix4();
        m_flags.membership = 1;
    }
    return ENT_READ_KEEP;
}

void SymbolClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, __FILE__, __LINE__)) return;
    switch (action) {
    case UNDO_MISC_DATA: {
        if (!undo) return;
        auto* copy = new (std::nothrow) SymbolClass;
        if (!copy) return;
        // The snapshot is a full SymbolClass used as a mere container: it is not inserted in a
        // list, and the undo record owns it once SaveMiscData accepts it.
        copy->CopyData(this);
        if (!undo->SaveMiscData(this, reinterpret_cast<long*>(&copy), long(sizeof copy),
                                RestoreUnit, ReleaseUnit, false))
            delete copy;
        EntData::Undo(UNDO_PTS, flag);
        break;
    }
    case UNDO_PTS:
    case UNDO_FLAGS:
    case UNDO_REMOVE:
    case UNDO_FLAG:
        EntData::Undo(action, flag);
        break;
    default:
        break;
    }
}

// Widens the caller's box rather than setting it, so min and max must come in holding either a box
// to extend or the unbounded starting values.
void SymbolClass::GetExtents(short mode, Pt3D* min, Pt3D* max) {
    SymbolClass* def = DefinitionOf(this);
    if (!def || !min || !max) return;
    // The guards stop a symbol that contains itself, directly or through others, from being walked
    // without end. For a definition both guards are on the same object, so the second one's
    // refusal counts only when the two differ.
    WalkGuard guard(this);
    if (!guard.entered) return;
    WalkGuard defGuard(def);
    if (def != this && !defGuard.entered) return;
    const bool instance = m_flags.subtype == kSymbolInstance;
    bool any = false;
    for (EntData* m : SYMBOL_Members(def)) {
        Pt3D lo(kUnbounded, kUnbounded, kUnbounded), hi(-kUnbounded, -kUnbounded, -kUnbounded);
        // In view coordinates (mode 4) the box goes through the matrix in model coordinates
        // and is projected after.
        const bool view = (mode & 4) != 0 && curview;
        // The view bit is taken off for the member: mode 21 asks it for mode 17, and the
        // projection is done below, after the instance's matrix. A member that leaves the box at
        // its starting values is skipped by the next test.
        m->GetExtents(view ? short(mode & ~4) : mode, &lo, &hi);
        if (!(std::fabs(lo.x) < kUnbounded && std::fabs(lo.y) < kUnbounded &&
              std::fabs(hi.x) < kUnbounded && std::fabs(hi.y) < kUnbounded))
            continue;
        // All eight corners are needed, because two opposite ones do not bound a turned box. A
        // square from (0, 0) to (10, 10) turned by 45 degrees spans about -7.07 to 7.07 in x,
        // while its corners (0, 0) and (10, 10) both land on x = 0.
        if (instance || view) {
            Pt3D box[8];
            GEOMU_ExtentsToBox(lo, hi, box);
            if (instance) MAT_MultPts(8, box, m_info.matrix);
            if (view) curview->ModToView(8, box, 0);
            GEOMU_BoxToExtents(box, &lo, &hi);
        }
        min->x = std::min(min->x, lo.x);
        min->y = std::min(min->y, lo.y);
        min->z = std::min(min->z, lo.z);
        max->x = std::max(max->x, hi.x);
        max->y = std::max(max->y, hi.y);
        max->z = std::max(max->z, hi.z);
        any = true;
    }
    // A symbol with no measurable member shrinks to its first point, but only if the caller's box
    // was still empty; a box already begun is left alone.
    if (!any && min->x >= kUnbounded && m_pts && NumDefPts > 0) *min = *max = m_pts[0];
}

// For an instance, rebuilds the matrix and its inverse, then the extents, which are measured
// through that matrix and so have to come after it. Other subtypes have nothing to derive and just
// drop their due mark.
short SymbolClass::Regen() {
    if (m_flags.subtype != kSymbolInstance) {
        LINK_SetDueMark(this, 0);
        return 1;
    }
    SymbolClass* def = DefinitionOf(this);
    if (!def) {
        m_info.matrix = Matrix4();
        m_info.inverse = Matrix4();
    } else {
        // Points are row vectors here, so the product applies from left to right: move the base to
        // the origin, scale, rotate; the instance's point is added last. With base x 10, scale 2,
        // no rotation and the instance at x 100, the x offset is -10 * 2 + 100 = 80, and a member
        // point at x 12 lands on 12 * 2 + 80 = 104.
        const Pt3D base = def->m_pts && def->NumDefPts > 0 ? def->m_pts[0] : Pt3D(0, 0, 0);
        Matrix4 t1;
        t1(3, 0) = -base.x;
        t1(3, 1) = -base.y;
        t1(3, 2) = -base.z;
        t1.Type(MAT_TYPE_TRANSLATE);
        Matrix4 s;
        s(0, 0) = m_info.scale.x;
        s(1, 1) = m_info.scale.y;
        s(2, 2) = m_info.scale.z;
        s.Type(MAT_TYPE_SCALE);
        Matrix4 r;
        if (NumDefPts == 1) {
            const Pt3D n = m_info.xAxis ^ m_info.yAxis;
            MAT_RotateArbAxis(Pt3D(0, 0, 0), n, m_info.rotation.z, &r);
            // The mirror is a half turn in space, not a reflection, and is applied before the
            // rotation. Mode 1 turns about y and takes (3, 2, 0) to (-3, 2, 0); modes 2 and 3 turn
            // about x and give (3, -2, 0).
            if (m_mirror) {
                Matrix4 half;
                const Pt3D axis = m_mirror == 1                    ? Pt3D(0, 1, 0)
                                  : m_mirror == 2 || m_mirror == 3 ? Pt3D(1, 0, 0)
                                                                   : n;
                MAT_RotateArbAxis(Pt3D(0, 0, 0), axis, 180, &half);
                r = half * r;
            }
        } else if (NumDefPts == 2 && m_pts) {
            // With two points their direction sets the rotation, and the angle and mirror mode are
            // not consulted. Coincident points give no direction, so r keeps its initial value.
            const Pt3D d = m_pts[1] - m_pts[0];
            if (d.length() > 0) r = Matrix4(Pt3D(1, 0, 0), d.normal());
        }
        Matrix4 m = t1 * s * r;
        const Pt3D at = m_pts && NumDefPts > 0 ? m_pts[0] : Pt3D(0, 0, 0);
        m(3, 0) += at.x;
        m(3, 1) += at.y;
        m(3, 2) += at.z;
        m.Type(MAT_TYPE_GENERAL);
        m_info.matrix = m;
        // A matrix that cannot be inverted, for example after a scale of 0, gets a default inverse
        // instead of a half-computed one.
        if (!MAT_InverseMatrix(m, &m_info.inverse)) m_info.inverse = Matrix4();
    }
    CalcExtents(17);
    EntData::Regen();
    LINK_SetRegenDue(0, this);
    LINK_SetDueMark(this, 0);
    return 1;
}

void SymbolClass::Draw(short mode) {
    if (m_flags.subtype == kSymbolNone) return;
    if (m_flags.selected && mode == kDrawNormal) mode = kDrawHighlight;
    ENTU_SetColor(this, mode, nullptr);
    // The context lives on this stack frame, so the hook has to run DrawMembers before it returns
    // and must not keep the pointer. Without a hook no members are drawn.
    auto members = [&](SymbolClass* def, Matrix4 const& m) {
        if (!def || !gDrawThrough) return;
        WalkGuard guard(this);
        WalkGuard defGuard(def);
        if (!guard.entered || (def != this && !defGuard.entered)) return;
        DrawContext context{this, def, mode};
        gDrawThrough(m, DrawMembers, &context);
    };
    if (std::abs(mode) == kDrawXor) {
        // A rubber band shows the extents' box, not every member.
        if (!m_extents) CalcExtents(17);
        if (m_extents && curview) {
            const Pt3D lo = m_extents->modelMin, hi = m_extents->modelMax;
            // A box with thickness in all three directions is drawn in space. A flat one is drawn
            // as a window rectangle, with the corners sorted because projection can swap left and
            // right or top and bottom.
            if (std::fabs(hi.x - lo.x) > 1e-4 && std::fabs(hi.y - lo.y) > 1e-4 &&
                std::fabs(hi.z - lo.z) > 1e-4) {
                DSP_DrawBoxExtents(lo, hi);
            } else {
                short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                curview->ModToWin(lo, &x0, &y0);
                curview->ModToWin(hi, &x1, &y1);
                G2D_box(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
            }
        }
    } else if (m_flags.subtype == kSymbolDefinition) {
        // A drawn definition can't be picked up and moved.
        m_flags.locked = 1;
        Pt3D base = m_pts && NumDefPts > 0 ? m_pts[0] : Pt3D(0, 0, 0);
        if (!gDrawParentOrigin) {
            // Kept inside the preview's limits, a hundredth of their span from the edge.
            auto keep = [](double v, double lo, double hi) {
                // With limits 0 and 200 the inset is 2: a base at 250 is drawn at 198, one at -5
                // at 2, and one at 120 stays.
                const double in = (hi - lo) / 100;
                return v < lo ? lo + in : v > hi ? hi - in : v;
            };
            base.x = keep(base.x, gCor1.x, gCor2.x);
            base.y = keep(base.y, gCor1.y, gCor2.y);
        }
        DSP_DrawOrigin(mode, base);
        if (!gDrawParentOrigin) members(this, m_info.matrix);
    } else {
        members(DefinitionOf(this), m_info.matrix);
    }
    if (globals) globals->m_drawn = 1;
    if (m_flags.displayBits & ENT_SHOW_POINTS) Hilite(2, mode);
    if (!PREFS_DisplayPrefs().m_selectByColor && (mode == kDrawHighlight || m_flags.selected))
        ENTSEL_DrawEnds(this, mode);
}

short SymbolClass::EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) {
    if (m_flags.subtype == kSymbolNone) return 0;
    if (m_flags.subtype == kSymbolDefinition) {
        // The point count is lowered to one for the base class's pick, so that just the base point
        // can be hit, and restored before returning.
        const int32_t count = NumDefPts;
        NumDefPts = std::min<int32_t>(count, 1);
        const short hit = EntData::EntSelect(request, box, info);
        NumDefPts = count;
        return hit;
    }
    return gHit ? gHit(this, request, box, info) : 0;
}

// With selected points, mode 1 moves those points by the matrix's translation row, mode 2
// transforms all of them and mode 3 changes nothing. Without a selection every point is
// transformed whatever the mode. Regen follows each change because the instance's matrix is
// derived from the points.
short SymbolClass::Modify(short mode, Matrix4 m, Pt3D*) {
    if (m_numSelectPIds > 0 && SelectPIds() && m_pts && NumDefPts > 0) {
        if (mode == 1) {
            const Pt3D d(m(3, 0), m(3, 1), m(3, 2));
            for (int32_t i = 0; i < m_numSelectPIds; ++i) {
                const long id = SelectPIds()[i].id;
                if (id == 0 || (id == 1 && NumDefPts > 1)) m_pts[id] = m_pts[id] + d;
            }
            // Dragging the first of two points takes the second along, which keeps the direction
            // and so the rotation: (0, 0) and (5, 0) moved by (1, 2) become (1, 2) and (6, 2).
            // Dragging the second alone changes the direction.
            if (m_numSelectPIds == 1 && SelectPIds()[0].id == 0 && NumDefPts == 2)
                m_pts[1] = m_pts[1] + d;
        } else if (mode == 2) {
            MAT_MultPts(NumDefPts, m_pts, m);
        } else if (mode == 3) {
            return 1;
        }
        Regen();
        return 1;
    }
    if (m_pts) MAT_MultPts(NumDefPts, m_pts, m);
    Regen();
    return 1;
}

// Definitions are not copied here, and neither are instances while the clipboard is the current
// list or when their definition cannot be found. The caller gets null in these cases as well as on
// failed allocation.
EntData* SymbolClass::Copy(Matrix4 const& m) {
    if (m_flags.subtype != kSymbolInstance) return nullptr;
    if (globals && thelist && thelist == globals->m_clipboard) return nullptr;
    SymbolClass* def = DefinitionOf(this);
    if (!def) return nullptr;
    auto* copy = new (std::nothrow) SymbolClass;
    if (!copy) return nullptr;
    if (m_pts && NumDefPts > 0) {
        std::vector<Pt3D> pts(m_pts, m_pts + NumDefPts);
        MAT_MultPts(long(pts.size()), pts.data(), m);
        copy->AssignPts(pts.data(), long(pts.size()));
    }
    copy->CopyData(this);
    copy->m_flags = ENTU_CopyFlags(&m_flags);
    // The instance's own matrix comes first and m after it, in row-vector order. This has to
    // follow CopyData, which has just overwritten the copy's matrices with the source's.
    copy->m_info.matrix = m_info.matrix * m;
    if (!MAT_InverseMatrix(copy->m_info.matrix, &copy->m_info.inverse))
        copy->m_info.inverse = Matrix4();
    // Without this link the copy would find no definition, and so would draw and measure no
    // members.
    LINK_AddPCLink(def, copy, LINK_INSTANCE, 0, LINK_CLASS_NORMAL);
    return copy;
}

char* SymbolClass::GetSubName(char* dst, short len, short withId) {
    SymbolClass* def = m_flags.subtype == kSymbolInstance ? DefinitionOf(this) : nullptr;
    if (!def) return EntData::GetSubName(dst, len, withId);
    // Shared by all calls: a caller that passes no dst gets this buffer and must use the text
    // before the next call overwrites it.
    static char text[96];
    if (withId)
        std::snprintf(text, sizeof text, "%.80s_%ld", def->m_symbolName, long(m_flags.entityId));
    else
        std::snprintf(text, sizeof text, "%.95s", def->m_symbolName);
    if (dst && len > 0) {
        std::strncpy(dst, text, size_t(len - 1));
        dst[len - 1] = '\0';
        return dst;
    }
    return text;
}

SymbolClass* SYMBOL_CreateInstance(EntData* definition, long count, Pt3D* points,
                                   unsigned char mirror, Pt3D scale, Pt3D rotation) {
    auto* s = new (std::nothrow) SymbolClass;
    if (!s) return nullptr;
    s->m_flags.SetSubType(kSymbolInstance);
    // More than two points are cut to two: one places the instance, a second gives its direction.
    if (points && count > 0) s->AssignPts(points, std::min<long>(count, 2));
    s->m_info.scale = scale;
    s->m_info.rotation = rotation;
    s->m_mirror = mirror;
    if (definition) {
        LINK_AddPCLink(definition, s, LINK_INSTANCE, 0, LINK_CLASS_NORMAL);
        if (auto* d = dynamic_cast<SymbolClass*>(definition))
            std::memcpy(s->m_symbolName, d->m_symbolName, sizeof s->m_symbolName);
    }
    return s;
}

EntData* SYMBOL_FindBlock(EntListClass* list, const char* name) {
    if (!list || !name) return nullptr;
    for (EntListElement* el = list->GetFirst(); el; el = el->Next())
        if (EntData* e = el->Data();
            IsDefinition(e) && std::strcmp(static_cast<SymbolClass*>(e)->m_symbolName, name) == 0)
            return e;
    return nullptr;
}

EntData* SYMBOL_FindBlock(const char* name) {
    return SYMBOL_FindBlock(thelist, name);
}

short SYMBOL_GetParentFromInstance(SymbolClass* s, SymbolClass** out) {
    if (!s || !out || s->m_flags.subtype != kSymbolInstance || !s->m_links) return 0;
    EntData* parent = nullptr;
    if (!LINK_GetPLink(s->m_links, LINK_INSTANCE, 1, &parent) || !parent) return 0;
    auto* def = dynamic_cast<SymbolClass*>(parent);
    if (!def) return 0;
    *out = def;
    return 1;
}

long SYMBOL_CountInstances(SymbolClass* definition) {
    return definition ? LINK_CountLinks(definition, LINK_DIR_CHILD, LINK_INSTANCE) : 0;
}

std::vector<EntData*> SYMBOL_Members(EntData const* definition, bool withDeleted) {
    std::vector<EntData*> out;
    if (!definition || !definition->m_links) return out;
    kvoList linked;
    // A member is the link's parent and the definition its child, the reverse of an instance,
    // which is the definition's child. SYMBOL_AddMember creates the links in this same direction.
    LINK_GetLinks(linked, const_cast<EntData*>(definition), LINK_DIR_PARENT, LINK_SYMBOL);
    for (long i = 0; i < linked.Qty(); ++i)
        if (auto* e = static_cast<EntData*>(linked.Data(i));
            e && e != definition && (withDeleted || !e->m_flags.deleted))
            out.push_back(e);
    return out;
}

void SYMBOL_AddMember(SymbolClass* definition, EntData* e) {
    if (!definition || !e || e == definition) return;
    // The mark is set only once the link exists, so an entity that failed to become a member is
    // not treated as one.
    if (LINK_AddPCLink(e, definition, LINK_SYMBOL, 0, LINK_CLASS_LOOSE3)) e->m_flags.membership = 1;
}

unsigned short SYMBOL_ConLayer() {
    if (!layerlist) return 0xFFFF;
    unsigned short id = layerlist->FindByNameSymbol("SymbolConLayer", 0, 0);
    if (id != 0xFFFF) return id;
    id = layerlist->AddLayerSymbol("SymbolConLayer", 0, 0);
    // Visibility is switched off just when the layer is created; a layer that already exists keeps
    // the state it has.
    if (id != 0xFFFF) layerlist->SetLayerBit(id, 0, LAYER_VISIBLE);
    return id;
}

unsigned short SYMBOL_DisLayer() {
    if (!layerlist) return 0xFFFF;
    const unsigned short id = layerlist->FindByNameSymbol("SymbolDisLayer", 0, 0);
    if (id != 0xFFFF) return id;
    return layerlist->AddLayerSymbol("SymbolDisLayer", 0, 0);
}

bool SYMBOL_ExitButtonHit(short x, short y, short w, short h) {
    // In a window of 500 by 400 the square starts at (395, 295). The two bands cut away x up to
    // 431 with y up to 384, and x up to 484 with y up to 331. So (450, 340) and (490, 300) hit,
    // while (480, 300) misses.
    const int l = w - 105, t = h - 105;
    if (x < l || y < t || x > w || y > h) return false;
    const bool band1 = x <= w - 69 && y <= h - 16;
    const bool band2 = x <= w - 16 && y <= h - 69;
    return !band1 && !band2;
}

void SYMBOL_SetExitHook(SymbolExitHook hook) {
    gExit = hook;
}

short SYMBOL_ExitButton(short x, short y, short drawOnly) {
    if (!gExit || !globals || !globals->m_symbolMode) return 0;
    return gExit(x, y, drawOnly);
}

short SYMBOL_CountNames() {
    return static_cast<short>(LiveDefinitions().size());
}

short SYMBOL_NewSymbol(SymbolClass** out, Pt3D base, const char* name) {
    if (out) *out = nullptr;
    auto* def = new (std::nothrow) SymbolClass;
    if (!def) return 0;
    def->m_flags.SetSubType(kSymbolDefinition);
    def->AssignPts(&base, 1);
    char own[256] = {};
    if (!name) {
        ENTU_TypeToStr(ENT_SYMBOL, kSymbolDefinition, own, sizeof own, def->m_flags.entityId);
        name = own;
    }
    // The stored name field holds 79 characters: a longer name is cut to it.
    std::snprintf(def->m_symbolName, sizeof def->m_symbolName, "%.79s", name);
    // Without a current list the definition is still returned as made, but no list holds it.
    if (thelist) thelist->Insert(def);
    if (out) *out = def;
    return 1;
}

unsigned SYMBOL_GetHelpStr(short item) {
    static const struct {
        short item;
        unsigned id;
    } kHelp[] = {{3, 3433}, {6, 3434}, {7, 3435}, {9, 3436}, {11, 3437}, {13, 3438}};
    for (auto const& h : kHelp)
        if (h.item == item) return h.id;
    return 0;
}

short SYMBOL_GetCurPtr(SymbolClass** out) {
    const std::vector<SymbolClass*> defs = LiveDefinitions();
    if (gCurSelect < 0 || size_t(gCurSelect) >= defs.size()) {
        if (out) *out = nullptr;
        return 0;
    }
    if (out) *out = defs[size_t(gCurSelect)];
    return 1;
}

void SYMBOL_SetCurSelect(short index) {
    gCurSelect = index;
}

short SYMBOL_GetCurSelect() {
    return gCurSelect;
}

// The caller's name buffer must hold the full 80-character field and its count buffer 32
// characters.
short SYMBOL_GetInfo(short n, char* name, char* count) {
    const std::vector<SymbolClass*> defs = LiveDefinitions();
    if (n < 0 || size_t(n) >= defs.size()) return 0;
    SymbolClass* d = defs[size_t(n)];
    if (name) std::strcpy(name, d->m_symbolName);
    if (count) std::snprintf(count, 32, "%ld  ", SYMBOL_CountInstances(d));
    return 1;
}

// With 25 names, a fraction of 0.5 rounds 12.5 to row 13 and returns 13 / 25 = 0.52; a fraction of
// 1 is held at row 15, the last full page, and returns 1.
double SYMBOL_SetStart(short kind, double value) {
    const long n = SYMBOL_CountNames();
    long start = gStart;
    if (kind == 10)
        start = gCurSelect;
    else if (kind == 1)
        start = long(std::lround(value)) + start;
    else
        start = long(std::lround(double(n) * value));
    // The upper limit goes first because with fewer than ten names it is negative (5 names give
    // -5), which the next line lifts to 0.
    if (start >= n - 9) start = n - 10;
    if (start < 0) start = 0;
    gStart = static_cast<short>(start);
    if (n <= 0) return 0;
    if (n <= 10 || start + 10 < n) return double(start) / double(n);
    return 1;
}

short SYMBOL_GetStart() {
    return gStart;
}

namespace {
SymbolToolHook gToolHook = nullptr;
} // namespace

void SYMBOL_SetToolHook(SymbolToolHook hook) {
    gToolHook = hook;
}

void SYMBOL_RunTool(short option) {
    if (gToolHook) gToolHook(option);
}

short SYMBOL_Rename(SymbolClass* definition, const char* name) {
    if (!definition || !name || !*name) return 0;
    char cut[sizeof definition->m_symbolName] = {};
    std::strncpy(cut, name, sizeof cut - 1);
    // The comparison uses the cut name, so a long name that shortens to the present one counts as
    // done and leaves no undo command.
    if (std::strcmp(cut, definition->m_symbolName) == 0) return 1;
    const bool opened = undo && undo->InitList("Rename Symbol", 1);
    // The snapshot has to be taken before the name changes, or undo would restore the new name.
    // The list is closed below only if this call opened it.
    definition->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    std::memcpy(definition->m_symbolName, cut, sizeof cut);
    if (opened) undo->CloseList();
    return 1;
}
