// The polygon entity: its record, undo, regeneration, drawing, transforms, copies and explode.
// The outline itself is computed in polygeom.cpp.
#include "model/annotations/poly.h"
#include "model/annotations/polyview.h"

#include "foundation/base/kvolist.h"
#include "foundation/base/safemalloc.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/v3.h"
#include "model/curves/line.h"
#include "model/entities/cplane.h"
#include "model/entities/entheader.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"
#include "model/exchange/postscript.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "platform/system/sys_draw2d.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The least room given to an outline, and also the largest number of points the fill in Draw
// passes on.
constexpr long kSharedPoints = 4000;
// From this many display points on, Draw leaves out the outline and paints only the fill.
constexpr long kNoOutlineFrom = 1000;

// Empty until POLY_SetViewHooks is called; Draw tests each hook before use and skips that part of
// the drawing when it is missing.
PolyViewHooks gViewHooks;

bool IsPolygon(EntData const* e) {
    return e && e->m_flags.type == ENT_POLY;
}

// The outline room: the shared buffer when it is large enough, else a vector of our own.
class OutlineBuffer {
public:
    explicit OutlineBuffer(long room) {
        // The shared buffer is only borrowed: two of these alive at once could overwrite each
        // other's points, so one must be finished with before the next is made.
        if (globals && globals->m_ptBuf && globals->m_ptBufSize >= room) {
            pts_ = globals->m_ptBuf;
        } else {
            own_.resize(static_cast<size_t>(room));
            pts_ = own_.data();
        }
    }
    Pt3D* get() { return pts_; }

private:
    std::vector<Pt3D> own_;
    Pt3D* pts_ = nullptr;
};

// Signed extent of P from O along axis: the distance of P's foot, negative when the foot does
// not lie along the axis (a zero distance counts as negative).
double SignedExtent(Pt3D const& o, Pt3D const& p, Pt3D const& axis) {
    Pt3D q;
    V3ProjPtToLine(p, o, o + axis, &q);
    const Pt3D d = q - o;
    const double len = d.length();
    const Pt3D u = len > 0 ? d.normal() : Pt3D(0, 0, 0);
    const double dot = u.x * axis.x + u.y * axis.y + u.z * axis.z;
    // For a unit axis the product is 1 when the foot lies ahead and -1 when it lies behind. With O
    // at the origin, axis (1,0,0) and P (-3,2,0), the foot is (-3,0,0) and the result -3. The axis
    // must have unit length: one of length 0.5 would give 0.5 and turn a forward distance
    // negative.
    return dot < 0.99 ? -len : len;
}

// Takes the polygon's fields as raw bytes for undo; RestorePolyData puts such a block back. The
// points are not part of it and are saved separately.
bool CaptureBlock(EntData* e, std::vector<unsigned char>& state) {
    auto* poly = IsPolygon(e) ? dynamic_cast<PolyClass*>(e) : nullptr;
    if (!poly) return false;
    const PolyInfo info = poly->Info();
    const auto* bytes = reinterpret_cast<unsigned char const*>(&info);
    state.assign(bytes, bytes + sizeof(PolyInfo));
    return true;
}

// The reverse of what Regen does for rectangles: places the other defining points from length,
// width and axes, with point 0 fixed. Without it the next Regen would measure the old points and
// undo the new size.
void MoveRectPoints(PolyClass* p) {
    if (!p->m_pts) return;
    const double l = p->m_length, w = p->m_width;
    const Pt3D x = p->m_xAxis, y = p->m_yAxis;
    switch (p->m_flags.subtype) {
    case POLY_RECT_CENTRE:
        // The second point is a corner, half the size away from the centre: length 4 and width 2
        // put it at (2, 1) from point 0, and Regen doubles those distances back to 4 and 2.
        if (p->NumDefPts >= 2) p->m_pts[1] = p->m_pts[0] + x * (l / 2) + y * (w / 2);
        break;
    case POLY_RECT_2PT:
        if (p->NumDefPts >= 2) p->m_pts[1] = p->m_pts[0] + x * l + y * w;
        break;
    case POLY_RECT_CENTRE_3PT:
        if (p->NumDefPts >= 3) {
            p->m_pts[1] = p->m_pts[0] + x * (l / 2);
            p->m_pts[2] = p->m_pts[1] + y * (w / 2);
        }
        break;
    case POLY_RECT_3PT:
        if (p->NumDefPts >= 3) {
            p->m_pts[1] = p->m_pts[0] + x * l;
            p->m_pts[2] = p->m_pts[1] + y * w;
        }
        break;
    default:
        break;
    }
}

} // namespace

void POLY_SetViewHooks(PolyViewHooks const& hooks) {
    gViewHooks = hooks;
}

long POLY_OutlineRoom(PolyClass const* poly) {
    // A regular polygon or star may hand back the outline it keeps.
    const long n = poly ? std::max(poly->NumDefPts + 1, poly->m_numDPts) : 0;
    // Never less than the shared size, even for a null or empty polygon. GetDFloatPts is not told
    // the size of its buffer, so this figure has to cover all it may write.
    return n > kSharedPoints ? n : kSharedPoints;
}

// Takes its defaults from the current drawing settings and construction plane. ReadOther and Copy
// also start from such an object and then overwrite these values.
PolyClass::PolyClass() {
    m_flags.SetType(ENT_POLY);
    m_fillPattern = gFillPoly ? POLY_curFillPattern : 0;
    m_frame = gFramePoly;
    if (cp) {
        m_xAxis = cp->CurXAxis();
        m_yAxis = cp->CurYAxis();
    }
    if (globals) m_fillColor = globals->FillColor();
}

PolyClass::~PolyClass() = default;

PolyInfo PolyClass::Info() const {
    PolyInfo i;
    // Clears the padding between fields too, because undo keeps the structure as raw bytes and
    // would otherwise store undefined ones.
    std::memset(static_cast<void*>(&i), 0, sizeof i);
    i.starFreeInner = m_starFreeInner;
    i.frame = static_cast<char>(m_frame);
    i.fillPattern = m_fillPattern;
    i.flipped = static_cast<char>(m_flipped);
    i.cornerRadius = m_cornerRadius;
    i.shapeParam = m_shapeParam;
    i.xAxis = m_xAxis;
    i.yAxis = m_yAxis;
    i.fillColor = m_fillColor;
    i.spareColor1 = m_spareColor1;
    i.spareColor2 = m_spareColor2;
    i.length = m_length;
    i.width = m_width;
    return i;
}

// Mirror of Info. Undo, Copy and ReadOther all carry the fields through this pair, so a field
// added to one and not the other is lost in all three. Subtype, points and links are not included.
void PolyClass::SetInfo(PolyInfo const& i) {
    m_starFreeInner = i.starFreeInner;
    m_frame = static_cast<unsigned char>(i.frame);
    m_fillPattern = i.fillPattern;
    m_flipped = static_cast<unsigned char>(i.flipped);
    m_cornerRadius = i.cornerRadius;
    m_shapeParam = i.shapeParam;
    m_xAxis = i.xAxis;
    m_yAxis = i.yAxis;
    m_fillColor = i.fillColor;
    m_spareColor1 = i.spareColor1;
    m_spareColor2 = i.spareColor2;
    m_length = i.length;
    m_width = i.width;
}

short RestorePolyData(EntData* entity, long* data, long length) {
    auto* poly = IsPolygon(entity) ? dynamic_cast<PolyClass*>(entity) : nullptr;
    // A block shorter than the structure is refused before copying, since memcpy would read past
    // its end.
    if (!poly || !data || length < static_cast<long>(sizeof(PolyInfo))) return 0;
    PolyInfo info;
    std::memcpy(static_cast<void*>(&info), data, sizeof info);
    poly->SetInfo(info);
    return 1;
}

// ---- Record

short PolyClass::WriteOther(long file, char mode, short level) {
    if (!file) return ENT_READ_FAILED;
    const long at = FILEIO_GetDataPos(file, mode);
    // Only version 2 has room for m_starFreeInner, so writing at level 8 or below leaves it out
    // and reading it back gives 0.
    const short version = level > 8 ? 2 : 1;
    FILEIO_write_short(file, mode, version);
    FILEIO_write_char(file, mode, static_cast<char>(m_frame));
    FILEIO_write_char(file, mode, static_cast<char>(m_fillPattern));
    FILEIO_write_char(file, mode, static_cast<char>(m_flipped));
    FILEIO_write_double(file, mode, m_cornerRadius);
    FILEIO_write_double(file, mode, m_shapeParam);
    m_xAxis.Write(file, mode);
    m_yAxis.Write(file, mode);
    m_fillColor.Write(file, mode);
    m_spareColor1.Write(file, mode);
    m_spareColor2.Write(file, mode);
    FILEIO_write_double(file, mode, m_length);
    FILEIO_write_double(file, mode, m_width);
    if (version > 1) FILEIO_write_int(file, mode, m_starFreeInner);
    FILEIO_SetDataSize(file, mode, at);
    return ENT_READ_KEEP;
}

short PolyClass::ReadOther(long file, char mode) {
    long end = -1;
    short version = 0;
    // Later versions are accepted as well: the known fields are read in order and the seek to the
    // record's end skips whatever follows them.
    if (const short r = ENTU_ReadRecordStart(file, mode, 1, SHRT_MAX, &end, &version)) return r;
    // Read into a copy, so that a damaged record leaves the polygon as it was.
    PolyClass f;
    f.m_frame = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    // Read back as unsigned, so a pattern above 127 does not turn negative.
    f.m_fillPattern = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    f.m_flipped = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    f.m_cornerRadius = FILEIO_read_double(file, mode);
    f.m_shapeParam = FILEIO_read_double(file, mode);
    f.m_xAxis.Read(file, mode);
    f.m_yAxis.Read(file, mode);
    f.m_fillColor.Read(file, mode);
    f.m_spareColor1.Read(file, mode);
    f.m_spareColor2.Read(file, mode);
    f.m_length = FILEIO_read_double(file, mode);
    f.m_width = FILEIO_read_double(file, mode);
    f.m_starFreeInner = version > 1 ? FILEIO_read_int(file, mode) : 0;
    if (fileio_ReadFailed()) return ENT_READ_FAILED;
    if (end >= 0) {
        const long now = FILEIO_Tell(file);
        // Standing past the end means the fields ran into the next record, so nothing read is
        // kept.
        if (now < 0 || now > end) return ENT_READ_FAILED;
        FILEIO_Seek(file, mode, end);
    }
    // The first point at which this polygon changes; each failure above returns before it.
    SetInfo(f.Info());
    return ENT_READ_KEEP;
}

// ---- Undo

void PolyClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, "modeling/drafting/polygon")) return;
    if (!undo) return;
    switch (action) {
    case UNDO_MISC_DATA:
        // The block swaps with the polygon's on every run, so that a change is redone as well.
        undo->SaveMiscState(this, CaptureBlock, RestorePolyData);
        // The points are outside the block saved above, so an edit that moves them needs both to
        // be undone.
        undo->SavePts(this);
        break;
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

// ---- Geometry accessors

Pt3D PolyClass::Normal() const {
    Pt3D n = m_xAxis ^ m_yAxis;
    // Only the sign depends on the flag: ChangeDirection turns the normal round while the axes,
    // and with them length and width, stay as they are.
    return m_flipped ? n.neg() : n;
}

// Reads two axes, x then y, and only stores them; the outline follows at the next Regen.
short PolyClass::SetAxis(Pt3D const* axes) {
    if (!axes) return 0;
    m_xAxis = axes[0];
    m_yAxis = axes[1];
    return 1;
}

void PolyClass::ChangeDirection() {
    m_flipped = m_flipped ? 0 : 1;
}

// Changes the size and moves the defining points to match, but does not recompute the display
// points, which stay as they were until Regen. SetWidth works the same way.
short PolyClass::SetLength(double x) {
    m_length = x;
    MoveRectPoints(this);
    return 1;
}

short PolyClass::SetWidth(double y) {
    m_width = y;
    MoveRectPoints(this);
    return 1;
}

short PolyClass::ProjectPoint(Pt3D p, Pt3D* closest, Pt3D* direction, double* param) {
    Pt3D best(0, 0, 0), dir(1, 0, 0);
    // These start values are what the caller gets, still with a return of 1, when no segment of
    // the outline takes the foot of P.
    double bestDistance = 1e12, bestT = 0;
    for (long i = 0; m_dpts && i + 1 < m_numDPts; ++i) {
        const Pt3D a(m_dpts[i]), b(m_dpts[i + 1]);
        Pt3D q;
        const double t = V3ProjPtToLine(p, a, b, &q);
        // A foot beyond either end of a segment is skipped, so only true perpendicular feet
        // compete, not the nearest corner.
        if (t < 0 || t > 1) continue;
        const double d = (p - q).length();
        if (d < bestDistance) {
            best = q;
            dir = b - a;
            bestDistance = d;
            // The parameter runs from 0 to 1 within the winning segment, not along the whole
            // outline.
            bestT = t;
        }
    }
    if (closest) *closest = best;
    if (direction) *direction = dir;
    if (param) *param = bestT;
    return 1;
}

short PolyClass::Explode(kvoList& out) {
    if (m_flags.subtype == POLY_FROM_CURVES) {
        Matrix4 identity;
        // A polygon that follows curves is taken apart into copies of those curves, not into
        // chords. Its links are counted from 1 and the first missing one ends the walk.
        for (long n = 1;; ++n) {
            EntData* parent = nullptr;
            if (!LINK_GetPLink(m_links, LINK_POLYGON, n, &parent) || !parent) break;
            if (EntData* copy = parent->Copy(identity)) out.Add(copy);
        }
        return 1;
    }
    if (!m_dpts || m_numDPts <= 0) CalcDisplayPts(2, 0);
    // Each pair of neighbouring points gives one line, so a closed square of 5 points gives 4. The
    // lines are handed over to the list.
    for (long i = 0; m_dpts && i + 1 < m_numDPts; ++i) {
        auto* line = new (std::nothrow) LineClass(Pt3D(m_dpts[i]), Pt3D(m_dpts[i + 1]));
        if (line) out.Add(line);
    }
    return 1;
}

// ---- Regeneration and display points

void PolyClass::CalcDisplayPts(short, double) {
    // The room is settled before the outline is computed, and the buffer lives only for this call.
    // Both parameters are ignored.
    OutlineBuffer buffer(POLY_OutlineRoom(this));
    long count = 0;
    GetDFloatPts(buffer.get(), &count);
    AssignDPts(buffer.get(), 1, count);
}

short PolyClass::Regen() {
    switch (m_flags.subtype) {
    case POLY_FROM_CURVES:
        // When the curves cannot be followed, the previous display points are left alone.
        if (!RegenPolyCurves(this)) return 0;
        break;
    case POLY_RECT_CENTRE:
    case POLY_RECT_2PT:
        if (m_pts && NumDefPts >= 2) {
            // In the centre form the second point marks half of each side, so the measured extents
            // are doubled; between two corners they are the full size.
            const double f = m_flags.subtype == POLY_RECT_CENTRE ? 2.0 : 1.0;
            m_length = f * SignedExtent(m_pts[0], m_pts[1], m_xAxis);
            m_width = f * SignedExtent(m_pts[0], m_pts[1], m_yAxis);
        }
        break;
    case POLY_RECT_CENTRE_3PT:
    case POLY_RECT_3PT:
        if (m_pts && NumDefPts >= 3) {
            const double f = m_flags.subtype == POLY_RECT_CENTRE_3PT ? 2.0 : 1.0;
            // The normal is taken from the old axes before x is replaced. It keeps the new y axis
            // on the same side of the plane: with the normal along z and x turned to (0,1,0), y
            // becomes (-1,0,0).
            const Pt3D n = m_xAxis ^ m_yAxis;
            m_xAxis = (m_pts[1] - m_pts[0]).normal();
            m_yAxis = n ^ m_xAxis;
            m_length = f * (m_pts[1] - m_pts[0]).length();
            // Measured from the second point, where the first side ends. The width turns negative
            // when the third point lies against the y axis, while the length is a plain distance
            // and does not.
            m_width = f * SignedExtent(m_pts[1], m_pts[2], m_yAxis);
        }
        break;
    default:
        break;
    }
    // The snap cache must see the new outline: it is computed before the base's refresh.
    CalcDisplayPts(1, 0);
    return EntData::Regen();
}

// ---- Drawing

void PolyClass::Draw(short mode) {
    if (!m_dpts || m_numDPts <= 0) CalcDisplayPts(2, 0);
    short m = (m_flags.selected && mode == kDrawNormal) ? short(kDrawHighlight) : mode;
    if (m == kDrawEraseOutline) m = kDrawErase;
    // Neither the exclusive-or mode nor the direction display paints the fill.
    const bool hasFill = m_fillPattern != 0 && std::abs(m) != kDrawXor && m != kDrawDirection;
    if (hasFill) {
        short pattern = m_fillPattern;
        if (m == kDrawNormal || std::abs(m) == kDrawHighlight) {
            G2D_setRGBcolor(m_fillColor);
            G2D_pendrawmode(1, 1, 1);
        } else if (m == kDrawErase) {
            // Erasing paints the same area in the background colour, white when there are no
            // preferences, with one fixed pattern in place of the polygon's own.
            const RGB8 ground =
                prefs && prefs->m_color ? prefs->m_color->GetBackground() : RGB8(255, 255, 255);
            G2D_setRGBcolor(ground);
            G2D_pendrawmode(0, 1, 1);
            pattern = 21;
        }
        const long n = m_dpts && m_numDPts > 0 ? m_numDPts : NumDefPts;
        // Keeps the count within the shared size, which also fits the cast to short below: 4000
        // points pass unchanged, 4001 are cut to 3999.
        const long count = n > kSharedPoints ? kSharedPoints - 1 : n;
        if (gViewHooks.toWindow && count > 2 && globals && globals->m_xBuf && globals->m_yBuf) {
            for (long i = 0; i < count; ++i) {
                const Pt3D p = m_dpts && m_numDPts > 0 ? Pt3D(m_dpts[i]) : m_pts[i];
                gViewHooks.toWindow(p, &globals->m_xBuf[i], &globals->m_yBuf[i]);
            }
            G2D_DrawPoly(pattern, static_cast<short>(count), globals->m_xBuf, globals->m_yBuf, m);
            globals->m_drawn = 1;
        }
        if (globals && globals->m_postScript && m_dpts && m_numDPts > 2)
            PS_DrawPoly(m_fillColor, pattern, count, m_dpts);
    }
    // A highlighted polygon shows its outline even with the frame switched off, as one without
    // fill would otherwise not be visible at all. The base is given the original mode, not the
    // adjusted one.
    if (m_frame || std::abs(m) == kDrawHighlight) {
        if (m_numDPts < kNoOutlineFrom) EntData::Draw(mode);
    } else if (globals) {
        globals->m_drawn = 1;
    }
    if (m == kDrawDirection && gViewHooks.drawNormal && m_pts) {
        Pt3D n = m_flipped ? (m_yAxis ^ m_xAxis) : (m_xAxis ^ m_yAxis);
        n = n.normal();
        // The arrows are sized by the view and not by the polygon: 6 per cent of its width, so 12
        // in a view 200 wide.
        const double length = 0.06 * (gViewHooks.viewWidth ? gViewHooks.viewWidth() : 0.0);
        for (long i = 0; i < NumDefPts; ++i)
            gViewHooks.drawNormal(m_pts[i], n, length);
    }
    if (m == kDrawNormal) G2D_setcolor(0);
}

// ---- Transforms and copies

short PolyClass::Modify(short mode, Matrix4 m, Pt3D*) {
    // With no selected points to move, any request becomes mode 2 and the whole polygon is
    // transformed.
    if (m_numSelectPIds <= 0 || !SelectPIds() || !m_pts || NumDefPts <= 0) mode = 2;
    if (mode == 1) {
        // The matrix keeps its translation in row 3. Mode 1 uses only that part, so selected
        // points are shifted and not rotated or scaled.
        const Pt3D t(m(3, 0), m(3, 1), m(3, 2));
        const unsigned char st = m_flags.subtype;
        // In these two kinds the points are independent, so any selection of them can move. The
        // others define their shape by few points: a single one may be dragged, and with more
        // selected the polygon moves as a whole.
        if (st == POLY_ARBITRARY || st == POLY_FROM_CURVES) {
            for (int32_t i = 0; i < m_numSelectPIds; ++i) {
                const int32_t id = SelectPIds()[i].id;
                // A selected number may lie outside the defining points, in which case it is
                // passed over.
                if (id >= 0 && id < NumDefPts) m_pts[id] = m_pts[id] + t;
            }
        } else if (m_numSelectPIds == 1) {
            const int32_t id = SelectPIds()[0].id;
            if (id >= 0 && id < NumDefPts) m_pts[id] = m_pts[id] + t;
        } else {
            mode = 2;
        }
    }
    if (mode == 2 || mode == 3) {
        MAT_MultPts(NumDefPts, m_pts, m);
        Pt3D axes[2] = {m_xAxis, m_yAxis};
        // The axes are directions, so they are transformed as normals and take no translation.
        MAT_MultNormals(2, axes, m);
        m_xAxis = axes[0];
        m_yAxis = axes[1];
    }
    // The points or axes have changed, so length, width and display points are derived anew before
    // anything linked is told.
    Regen();
    // Mode 3 makes the same change as mode 2 but leaves the linked entities unmarked.
    if (mode != 3) LINK_SetRegenDue(0, this);
    return 1;
}

EntData* PolyClass::Copy(Matrix4 const& m) {
    if (!m_pts || NumDefPts <= 0) return nullptr;
    auto* copy = new (std::nothrow) PolyClass();
    if (!copy) return nullptr;
    if (!copy->AssignPts(m_pts, NumDefPts) || !copy->m_pts) {
        delete copy;
        return nullptr;
    }
    copy->SetInfo(Info());
    copy->m_flags = ENTU_CopyFlags(&m_flags);
    // The links to the curves are not copied, so the copy has nothing to follow. It becomes a
    // plain polygon on the points the original had.
    if (m_flags.subtype == POLY_FROM_CURVES) {
        copy->m_flags.SetSubType(POLY_ARBITRARY);
        copy->Regen();
    }
    // Applied last, when points, axes and kind are in place: it transforms them and regenerates
    // the copy. The caller owns the result.
    copy->Modify(2, m, nullptr);
    return copy;
}

short PolyClass::RemoveLinks(short saveUndo, short makePlain) {
    // Room first: without it links and kind stay as they are. The outline is taken exact, not
    // from the single-precision display points: a polygon of its own points, or one that follows
    // curves (its points the chain's, as its last regeneration left them), keeps them to the bit.
    const bool own = m_flags.subtype == POLY_ARBITRARY || m_flags.subtype == POLY_FROM_CURVES;
    const long room = own ? (m_pts ? NumDefPts : 0) : POLY_OutlineRoom(this);
    Pt3D* pts = room > 0
                    ? reinterpret_cast<Pt3D*>(SafeMalloc(room * long(sizeof(Pt3D)), SAFE_TAG_BLOCK))
                    : nullptr;
    if (room > 0 && !pts) return 0;
    long n = 0;
    // The points must be copied out before the base call below removes the links, and into memory
    // of their own, because AssignPts later replaces m_pts.
    if (pts && own) {
        std::copy(m_pts, m_pts + room, pts);
        n = room;
    } else if (pts) {
        GetDFloatPts(pts, &n);
        n = std::clamp(n, 0L, room);
    }
    EntData::RemoveLinks(saveUndo, makePlain);
    if (saveUndo) {
        // The old subtype is recorded before SetSubType changes it; recorded afterwards, undo
        // would bring back the new one.
        Undo(UNDO_FLAG, UNDO_FLG_SUBTYPE);
        // It keeps the outline it followed as its own points: undo gives back its own.
        if (n > 0 && undo) undo->SavePts(this);
    }
    m_flags.SetSubType(POLY_ARBITRARY);
    if (n > 0) AssignPts(pts, n);
    SafeFree(reinterpret_cast<long*>(pts));
    return 1;
}
