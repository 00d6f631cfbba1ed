/*
 * Stores constraint records between sketch curves, draws and names them, and keeps the tree of
 * geometry nodes used with the solver. A DCMClass writes its fixed fields first and then up to two
 * clue records announced by flags, and reading follows the same order. Drawing and extents take
 * their scale and plane from the installed view frame hook, so marker sizes follow the view width.
 * Undo of the misc data swaps just the value, while other actions go to the base entity.
 * DCMGEIClass nodes own their children, and positions pass between those children and the entity's
 * points.
 */
#include "model/annotations/dcmclass.h"

#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/geometry/mat.h"
#include "model/curves/curvesubtypes.h"
#include "model/entities/entheader.h"
#include "model/entities/enttypes.h"
#include "model/entities/entutil.h"
#include "model/entities/stringtext.h"
#include "model/geometry/v3view.h"
#include "model/globals/globals.h"
#include "model/undo/undo.h"
#include "model/views/dsp.h"
#include "model/views/view.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr unsigned kSolidText = 3609;

struct KindName {
    short kind;
    unsigned text;
};
// The lookup runs from kind to text number. Kinds 24 and 26 share 5127, so a text number does not
// identify one kind.
constexpr KindName kKindNames[] = {
    {11, 5118}, {18, 5125}, {19, 5131}, {20, 5126}, {21, 5120}, {22, 5129}, {23, 5134},
    {24, 5127}, {25, 5132}, {26, 5127}, {27, 5128}, {28, 5122}, {29, 5121}, {30, 5136},
    {31, 5135}, {32, 5119}, {33, 5133}, {34, 5130}, {42, 5123}, {43, 5124}, {44, 5223},
};

DCMViewFrame gViewFrame = nullptr;

// A clue record read from the file, or null when the stream failed in it.
std::unique_ptr<FeatureClues> ReadClues(long file, char mode) {
    auto clues = std::make_unique<FeatureClues>();
    // Failure is judged by the stream's state after the read, which is what ReadOther tests too.
    clues->ReadOther(file, mode);
    if (fileio_ReadFailed()) return nullptr;
    return clues;
}

} // namespace

void DCM_SetViewFrameHook(DCMViewFrame hook) {
    gViewFrame = hook;
}

unsigned DCM_KindNameId(short kind) {
    for (KindName const& k : kKindNames)
        if (k.kind == kind) return k.text;
    return 0;
}

DCMClass::DCMClass() {
    m_flags.SetType(ENT_DCM);
}

DCMClass::DCMClass(short k) : DCMClass() {
    kind = k;
}

// The clue records go before the entity part.
DCMClass::~DCMClass() {
    firstClues.reset();
    secondClues.reset();
}

short DCMClass::WriteOther(long file, char mode, short flavour) {
    (void)flavour;
    if (!file) return ENT_READ_FAILED;
    // The position is taken before the version is written and handed to SetDataSize after the last
    // field, so both calls must enclose the whole record.
    const long at = FILEIO_GetDataPos(file, mode);
    FILEIO_write_short(file, mode, 1);
    FILEIO_write_start(file, mode, "DCM");
    FILEIO_write_short(file, mode, kind);
    FILEIO_write_double(file, mode, value);
    FILEIO_write_double(file, mode, firstParam);
    FILEIO_write_double(file, mode, secondParam);
    point.Write(file, mode, "dcm pt");
    FILEIO_write_short(file, mode, shown);
    FILEIO_write_long(file, mode, firstSubId);
    FILEIO_write_long(file, mode, secondSubId);
    FILEIO_write_long(file, mode, firstEndId);
    FILEIO_write_long(file, mode, secondEndId);
    FILEIO_write_long(file, mode, reserved);
    // These two values are presence flags, not addresses. Both are written before either clue
    // record, so the reader knows which records follow.
    FILEIO_write_pointer(file, mode, firstClues ? 1u : 0u);
    FILEIO_write_pointer(file, mode, secondClues ? 1u : 0u);
    if (firstClues) firstClues->WriteOther(file, mode, 1);
    if (secondClues) secondClues->WriteOther(file, mode, 1);
    FILEIO_write_end(file, mode);
    FILEIO_SetDataSize(file, mode, at);
    return ENT_READ_KEEP;
}

short DCMClass::ReadOther(long file, char mode) {
    long end = -1;
    short version = 0;
    // Every version is read: the record has had one layout.
    if (const short r = ENTU_ReadRecordStart(file, mode, -32768, 32767, &end, &version)) return r;
    FILEIO_read_start(file, mode);
    // Read into locals, so that a damaged record leaves this one as it was.
    const short k = FILEIO_read_short(file, mode);
    const double v = FILEIO_read_double(file, mode);
    const double p1 = FILEIO_read_double(file, mode);
    const double p2 = FILEIO_read_double(file, mode);
    Pt3D pt;
    pt.Read(file, mode, "dcm pt");
    const short sh = FILEIO_read_short(file, mode);
    const int32_t s1 = FILEIO_read_long(file, mode);
    const int32_t s2 = FILEIO_read_long(file, mode);
    const int32_t e1 = FILEIO_read_long(file, mode);
    const int32_t e2 = FILEIO_read_long(file, mode);
    const int32_t res = FILEIO_read_long(file, mode);
    const uint32_t c1 = FILEIO_read_pointer(file, mode);
    const uint32_t c2 = FILEIO_read_pointer(file, mode);
    if (fileio_ReadFailed()) return ENT_READ_FAILED;
    std::unique_ptr<FeatureClues> clues1, clues2;
    // A nonzero flag means a clue record comes next in the stream. If the second one fails, the
    // unique_ptr frees the first on return.
    if (c1 && !(clues1 = ReadClues(file, mode))) return ENT_READ_FAILED;
    if (c2 && !(clues2 = ReadClues(file, mode))) return ENT_READ_FAILED;
    FILEIO_read_end(file, mode);
    if (fileio_ReadFailed()) return ENT_READ_FAILED;
    if (end >= 0) {
        // A record that read past its own size is damaged.
        const long now = FILEIO_Tell(file);
        if (now < 0 || now > end) return ENT_READ_FAILED;
        // Bytes left before the end are skipped. With an end of 200, a read that stops at 180
        // moves on to 200, while one that stops at 204 was refused above.
        FILEIO_Seek(file, mode, end);
    }
    // Nothing below can fail, so the entity takes over the whole record or, on the earlier
    // returns, none of it.
    kind = k;
    value = v;
    firstParam = p1;
    secondParam = p2;
    point = pt;
    shown = sh;
    firstSubId = s1;
    secondSubId = s2;
    firstEndId = e1;
    secondEndId = e2;
    reserved = res;
    firstClues = std::move(clues1);
    secondClues = std::move(clues2);
    return ENT_READ_KEEP;
}

void DCMClass::CalcDisplayPts(short, double) {}

void DCMClass::GetExtents(short mode, Pt3D* min, Pt3D* max) {
    if (!m_pts || NumDefPts < 1) return;
    // An offset is measured by the segment between its first two points; other kinds, or an offset
    // with one point, use the circle below.
    if (kind == DCM_OFFSET && NumDefPts >= 2) {
        V3GetDExtents(m_pts, 2, 1, mode, min, max);
        return;
    }
    // A small circle about the first point, in the plane of the view.
    double w = 0;
    Pt3D across(1, 0, 0), up(0, 1, 0);
    if (!gViewFrame || !gViewFrame(&w, &across, &up)) w = 0;
    // The radius is a fiftieth of the view width: a width of 100 gives 2. Without a view it is 0
    // and the ring collapses onto the first point.
    const double r = 2 * 0.01 * w;
    if (!across.normalize()) across = Pt3D(1, 0, 0);
    if (!up.normalize()) up = Pt3D(0, 1, 0);
    Pt3D ring[16];
    // Fifteen points lie 24 degrees apart, so i = 5 falls at 120 degrees. The sixteenth repeats
    // the first to close the ring.
    for (int i = 0; i < 15; ++i) {
        const double a = 2 * M_PI * i / 15;
        const double c = r * std::cos(a), s = r * std::sin(a);
        ring[i] = Pt3D(m_pts[0].x + across.x * c + up.x * s, m_pts[0].y + across.y * c + up.y * s,
                       m_pts[0].z + across.z * c + up.z * s);
    }
    ring[15] = ring[0];
    V3GetDExtents(ring, 16, 1, mode, min, max);
}

short DCMClass::Modify(short, Matrix4, Pt3D*) {
    return 1;
}

EntData* DCMClass::Copy(Matrix4 const& m) {
    auto* copy = new (std::nothrow) DCMClass();
    if (!copy) return nullptr;
    if (m_pts && NumDefPts > 0) copy->AssignPts(m_pts, NumDefPts);
    // The flags are copied whole and then the selection is cleared, so copying a selected
    // constraint does not yield a selected copy.
    copy->m_flags = ENTU_CopyFlags(&m_flags);
    copy->m_flags.selected = 0;
    copy->kind = kind;
    copy->value = value;
    copy->firstParam = firstParam;
    copy->secondParam = secondParam;
    copy->point = point;
    copy->shown = shown;
    copy->reserved = reserved;
    copy->firstSubId = firstSubId;
    copy->secondSubId = secondSubId;
    copy->firstEndId = firstEndId;
    copy->secondEndId = secondEndId;
    // The copy has clue records of its own: the source frees its own.
    if (firstClues) copy->firstClues = std::make_unique<FeatureClues>(*firstClues);
    if (secondClues) copy->secondClues = std::make_unique<FeatureClues>(*secondClues);
    // Modify ignores the matrix for this class, so the copy keeps the source's points and values
    // whatever m holds.
    copy->Modify(2, m, nullptr);
    return copy;
}

short DCMClass::EntSelect(SelectStruct const&, double*, SelectInfoStruct*) {
    return 0;
}

short DCMClass::Regen() {
    return 1;
}

// A constraint makes no display points of its own; what it shows is what others gave it, an
// offset's arrowheads, its points when shown and its selection.
void DCMClass::Draw(short mode) {
    double w = 0;
    Pt3D across(1, 0, 0), up(0, 1, 0);
    if (!gViewFrame || !gViewFrame(&w, &across, &up)) w = 0;
    const double size = 0.005 * w;
    if (mode == 4) mode = 0;
    const short viewKind = curview ? short(curview->IsSubType(255)) : 0;
    // Display data is refreshed when it is missing, when the view kind differs from the one last
    // drawn, or when the global extents are stale.
    bool stale = (globals && globals->m_extentsStale) || !m_dpts || m_numDPts <= 0 ||
                 displayMode != viewKind;
    if (m_extents) {
        const int wide = m_extents->winRect[2] - m_extents->winRect[0];
        // A window rectangle 8 to 25 wide is kept; a width of 7 or 26 forces new extents. The
        // circle in GetExtents scales with the view, so its stored extents go out of date when the
        // view width changes.
        stale = stale || wide < 8 || wide > 25;
    }
    if (stale) {
        CalcDisplayPts(1, 0);
        CalcExtents(17);
        displayMode = viewKind;
    }
    // The highlight colour 10 applies to a selected constraint in mode 1; otherwise the mode
    // itself serves as the colour.
    const short colour = (m_flags.selected && mode == 1) ? 10 : mode;
    ENTU_SetColor(this, colour, nullptr);
    if (m_dpts && m_numDPts > 0 && (m_dptKind == 2 || m_dptKind == 6)) {
        std::vector<Pt3D> pts(static_cast<size_t>(m_numDPts));
        for (long i = 0; i < m_numDPts; ++i)
            pts[size_t(i)] = Pt3D(m_dpts[i]);
        // Kind 6 holds separate segments as point pairs: 0-1, 2-3 and so on, with an odd last
        // point left out. Kind 2 is a single connected line.
        if (m_dptKind == 6)
            for (long i = 0; i + 1 < m_numDPts; i += 2)
                DSP_DrawLine(2, &pts[size_t(i)], &m_flags.pen, 2);
        else
            DSP_DrawLine(m_numDPts, pts.data(), &m_flags.pen, 2);
        if (kind == DCM_OFFSET && m_numDPts >= 2) {
            const Pt3D viewDir = across ^ up;
            const short arrowColour = short(std::abs(colour));
            // The two calls swap the end points, giving an arrowhead for both ends of the offset.
            // Their size is 0.005 of the view width, so 1 for a width of 200.
            DSP_DrawArrow2(pts[1], pts[0], viewDir, size, size, 3, arrowColour);
            DSP_DrawArrow2(pts[0], pts[1], viewDir, size, size, 3, arrowColour);
        }
    }
    ENTU_DrawDecorations(this, colour);
}

char* DCMClass::GetSubName(char* buf, short len, short withId) {
    const unsigned id = DCM_KindNameId(kind);
    std::string name;
    if (id) {
        name = ENTU_StringText(id);
    } else {
        // A kind without a name falls back to a general text followed by the entity's subtype, not
        // its kind.
        std::snprintf(m_unknown, sizeof m_unknown, "%s %hd", ENTU_StringText(kSolidText).c_str(),
                      short(m_flags.subtype));
        name = m_unknown;
    }
    if (withId) {
        // The name is held in a separate string, so m_unknown can be the target here without
        // overwriting its own source. A name X on entity 12 becomes X_12.
        std::snprintf(m_unknown, sizeof m_unknown, "%s_%ld", name.c_str(), long(m_flags.entityId));
        name = m_unknown;
    }
    if (buf && len > 0) {
        std::strncpy(buf, name.c_str(), size_t(len));
        // strncpy adds no terminator when the name fills the buffer, so the last byte is set by
        // hand: a len of 5 keeps at most four characters.
        buf[len - 1] = '\0';
        return buf;
    }
    // Without a caller's buffer the result lives in this entity. It is overwritten by the next
    // call on the same entity and is gone once the entity is deleted.
    std::snprintf(m_unknown, sizeof m_unknown, "%s", name.c_str());
    return m_unknown;
}

namespace {

// The value of a constraint record, swapped with the record's on every undo and redo.
bool CaptureDCMValue(EntData* e, std::vector<unsigned char>& state) {
    auto* c = e && e->m_flags.type == ENT_DCM ? dynamic_cast<DCMClass*>(e) : nullptr;
    if (!c) return false;
    // The state is the raw bytes of the value alone, and RestoreDCMValue expects at least that
    // many. Adding another field means changing both functions together.
    state.resize(sizeof c->value);
    std::memcpy(state.data(), &c->value, sizeof c->value);
    return true;
}

short RestoreDCMValue(EntData* e, long* data, long length) {
    auto* c = e && e->m_flags.type == ENT_DCM ? dynamic_cast<DCMClass*>(e) : nullptr;
    if (!c || !data || length < long(sizeof c->value)) return 0;
    std::memcpy(&c->value, data, sizeof c->value);
    return 1;
}

} // namespace

void DCMClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, "modeling/cad_entities/misc/dcmclass", __LINE__)) return;
    if (action == UNDO_MISC_DATA) {
        if (undo) undo->SaveMiscState(this, CaptureDCMValue, RestoreDCMValue);
        return;
    }
    EntData::Undo(action, flag);
}

// ---- geometry nodes

DCMGEIClass::~DCMGEIClass() {
    // Children are owned, so deleting a node deletes its whole subtree. The list is emptied
    // afterwards because it holds plain pointers.
    for (long i = 0; i < children.Qty(); ++i)
        delete Child(i);
    children.Reset();
}

short DCMGEIClass::PtFromList(long i, Pt3D& pt) const {
    if (i == 9999) i = children.Qty() - 1;
    DCMGEIClass* c = i >= 0 && i < children.Qty() ? Child(i) : nullptr;
    if (!c) return 0;
    pt = c->position;
    return 1;
}

long DCMGEIClass::NodeFromList(long i, EntData* e) const {
    if (i == 9999) {
        // For a through-points spline the last node is counted from the entity's points: 8 points
        // give index 5. Other entities use the last child.
        i = e && e->m_flags.type == ENT_BSPL && e->m_flags.subtype == kBSplThroughPoints
                ? e->NumDefPts - 3
                : children.Qty() - 1;
    }
    DCMGEIClass* c = i >= 0 && i < children.Qty() ? Child(i) : nullptr;
    return c ? c->handle : 0;
}

void DCMGEIClass::UpdateSpline(EntData* e) {
    // The node must be the one the entity carries and must have a nonzero solver handle; otherwise
    // the spline is left alone.
    if (!e || e->DcmGeom() != this || handle == 0 || e->m_flags.type != ENT_BSPL) return;
    const unsigned char sub = e->m_flags.subtype;
    if (sub != kBSplControlPoints && sub != kBSplThroughPoints && sub != kBSplHandles) return;
    std::vector<Pt3D> pts(e->m_pts, e->m_pts + e->NumDefPts);
    for (size_t k = 0; k < pts.size(); ++k)
        if (!PtFromList(long(k), pts[k])) return;
    e->AssignPts(pts.data(), long(pts.size()));
    e->Regen();
}

void DCMGEIClass::UpdateDependents(Matrix4& t) {
    EntData* e = entity;
    if (!e) return;
    const unsigned char sub = e->m_flags.subtype;
    if (e->m_flags.type == ENT_BSPL && (sub == kBSplHandles || sub == kBSplThroughPoints)) {
        // The loop stops at the shorter of the two lists, so surplus points or children are left
        // untouched.
        for (long k = 0; k < e->NumDefPts && k < children.Qty(); ++k)
            Child(k)->position = e->m_pts[k];
        return;
    }
    if (e->m_flags.type != ENT_ELLIPSE) return;
    std::vector<long> moved;
    if (sub == kEllipseCorners) moved = {0, 1};
    if (sub == kEllipseCentreSides) moved = {2};
    if (sub == kEllipseParallelogram) moved = {0, 1, 2};
    if (sub == kEllipseCentreCorner) moved = {1};
    // The indices name the children that hold points to be moved for this subtype; a child that
    // does not exist is skipped.
    for (long k : moved)
        if (DCMGEIClass* c = k < children.Qty() ? Child(k) : nullptr)
            MAT_MultPts(1, &c->position, t);
}

DCMGEIClass* DCM_GetDCMClass(EntData* e) {
    if (!e) return nullptr;
    if (DCMGEIClass* node = e->DcmGeom()) return node;
    auto* node = new (std::nothrow) DCMGEIClass();
    if (!node) return nullptr;
    node->entity = e;
    // Attaching the node to the entity is what makes the next call return this same node instead
    // of making another.
    e->DcmGeom(node);
    return node;
}
