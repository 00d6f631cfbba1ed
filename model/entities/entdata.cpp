/*
 * Holds the state and default behaviour that drawing entities share: flags and ids, definition and
 * display points, names, picked parts and links. A new entity takes its flags, with a fresh id,
 * from ENTU_InitFlags; AssignPts gives it definition points, and Regen then renews what is derived
 * from them. Seldom used parts live in a separate block that Rare makes on the first real store,
 * so plain entities stay small. The entity owns its point arrays and rare parts, and the
 * destructor lets them go. Many methods here are plain defaults that do nothing or give a neutral
 * answer, for entity classes to refine.
 */
#include "model/entities/entdata.h"
#include "foundation/entities/drawmodes.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/blockpool.h"
#include "foundation/base/safemalloc.h"
#include "foundation/geometry/mat.h"
#include "foundation/system/sys_memory.h"
#include "model/annotations/dcmregen.h"
#include "model/annotations/symbol.h"
#include "model/drafting/auxview.h"
#include "model/entities/entheader.h"
#include "model/entities/entlist.h"
#include "model/entities/entselect.h"
#include "model/entities/entsnap.h"
#include "model/entities/entutil.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/modeler/geifacets.h"
#include "model/surfaces/surf.h"
#include "model/undo/undo.h"
#include "model/views/dsp.h"
#include "platform/system/sys_draw.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

// The id the next entity gets. Counting starts at 1 because 0 stands for no entity, as in
// ownerViewId.
int32_t CurId = 1;

namespace {

constexpr char kRangeWarning[] = "Dangerous Memory Access.  Please notify Development";

// What RefPts hands out for a bad index, since a reference cannot be null. One object serves all
// such calls.
Pt3D gDummyPoint;
// Holds a single saved state: a second save in backup_restore replaces the first, so saves do not
// nest.
std::vector<bool> gSavedClipPlanes;

// Gives raw bytes and runs no constructor, so it suits plain data types only. The division checks
// that the byte count cannot overflow; a count of 0 or less gives null.
template <class T> T* Allocate(long count) {
    if (count <= 0 || count > LONG_MAX / static_cast<long>(sizeof(T))) return nullptr;
    return reinterpret_cast<T*>(SafeMalloc(count * static_cast<long>(sizeof(T)), SAFE_TAG_BLOCK));
}

BlockPool& ExtentsBlocks() {
    // Made with new and never deleted, so entities destroyed late at program exit can still give
    // their blocks back.
    static auto* pool = new BlockPool(sizeof(EntExtents), alignof(EntExtents));
    return *pool;
}

// Most of an entity's blocks are never made: a line made and dropped at once has only its points.
template <class T> void Release(T*& p) {
    if (!p) return;
    SafeFree(reinterpret_cast<long*>(p));
    p = nullptr;
}

bool IsCurveType(int32_t type) {
    switch (type) {
    case ENT_LINE:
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

int32_t NextId() {
    int32_t id = CurId;
    // Goes from INT32_MAX back to 1, so the counter neither overflows nor hands out 0.
    CurId = CurId == INT32_MAX ? 1 : CurId + 1;
    return id;
}

} // namespace

void ENTU_ResetCurId() {
    CurId = 1;
}

FlagData ENTU_InitFlags() {
    FlagData f;
    f.shown = 1;
    f.selected = 0;
    f.deleted = 0;
    if (globals) f.pen = globals->m_linePen;
    f.redrawMark = 1;
    f.regenDue = 0;
    f.auxByte = 0;
    f.membership = 0;
    f.layerId = layerlist ? layerlist->GetWork() : 0;
    f.type = ENT_ANY;
    f.subtype = 0;
    // Each call uses up an id, even if the caller then overwrites the flags.
    f.entityId = NextId();
    f.resolution = 2;
    f.groupKind = 0;
    f.locked = 0;
    f.ownerViewId = 0;
    f.linkCount = 0;
    f.displayBits = globals ? globals->m_showPoints : 0;
    f.bitFlags = 0;
    return f;
}

// A copy counts as a new entity, so it gets its own id and starts unselected. All else, such as
// the layer, pen and owner view, is carried over.
FlagData ENTU_CopyFlags(FlagData const* from) {
    FlagData f;
    if (from) {
        f = *from;
        f.entityId = NextId();
        f.selected = 0;
        f.ClrBitFlag(ENT_BIT_SELECTED_WHOLE);
    } else {
        f = ENTU_InitFlags();
    }
    // In symbol mode this layer replaces both a copied one and the default one.
    if (globals && globals->m_symbolMode) f.layerId = SYMBOL_ConLayer();
    return f;
}

void* ENTU_TakeExtentsBlock() {
    return ExtentsBlocks().Take();
}

void ENTU_GiveExtentsBlock(EntExtents* block) {
    ExtentsBlocks().Give(block);
}

EntData::EntData() : m_flags(ENTU_InitFlags()) {
    // The view is held by id, not by pointer; with no auxiliary view active the id stays 0 and the
    // entity belongs to none.
    if (globals && globals->m_activeAuxView)
        m_flags.ownerViewId = static_cast<EntData*>(globals->m_activeAuxView)->m_flags.entityId;
}

EntData::~EntData() {
    // Done first, while the entity's points and links are still whole.
    ENTU_ForgetRubberBand(this);
    ReleaseDPts();
    // Points held in a derived entity's own room were let go by its destructor.
    Release(m_pts);
    NumDefPts = 0;
    ENTU_GiveExtentsBlock(m_extents);
    m_extents = nullptr;
    // Comes before the link index is freed below. The zeros ask for no undo record.
    if (m_links) LINK_RemoveLinks(this, 0, 0);
    m_numSelectPIds = 0;
    // The unique_ptr frees only the RareParts struct itself; the raw pointers inside it have to be
    // released one by one here.
    if (!m_rare) return;
    Release(m_rare->miscData);
    m_rare->miscSize = 0;
    LINK_FreeIndex(m_rare->linkIndex);
    Release(m_rare->name);
    Release(m_rare->selectPIds);
    delete m_rare->dcmGeom;
    SC_FreeSCData(m_rare->scData);
    m_rare->scData = nullptr;
}

// Makes the block on demand. The getters test m_rare instead of calling this, so that reading
// never allocates.
EntData::RareParts& EntData::Rare() {
    if (!m_rare) m_rare = std::make_unique<RareParts>();
    return *m_rare;
}

DCMGEIClass* EntData::DcmGeom() const {
    return m_rare ? m_rare->dcmGeom : nullptr;
}

// Takes ownership of geometry and deletes the one held, unless it is the same object. Passing null
// to an entity with no rare parts makes no block.
void EntData::DcmGeom(DCMGEIClass* geometry) {
    if (!m_rare && !geometry) return;
    DCMGEIClass*& held = Rare().dcmGeom;
    if (held != geometry) delete held;
    held = geometry;
}

LinkIndex* EntData::LinkIdx() const {
    return m_rare ? m_rare->linkIndex : nullptr;
}

void EntData::LinkIdx(LinkIndex* index) {
    if (!m_rare && !index) return;
    LinkIndex*& held = Rare().linkIndex;
    if (held != index) LINK_FreeIndex(held);
    held = index;
}

uint32_t EntData::DisplayList() const {
    return m_rare ? m_rare->displayList : 0;
}

void EntData::DisplayList(uint32_t id) {
    // An id of 0 is what the getter answers without rare parts, so storing it needs no block.
    if (m_rare || id) Rare().displayList = id;
}

// Stores the pointer without freeing the block held before; AllocateMiscData releases that one
// first. The entity owns data from here on, and the destructor frees it.
void EntData::MiscBytes(unsigned char* data, int32_t size) {
    if (!m_rare && !data && size == 0) return;
    Rare().miscData = data;
    m_rare->miscSize = size;
}

// Like StoredName and SelectPIds below, this only swaps the pointer. Whoever replaces a held block
// lets the old one go first, as SetName and SetSelectPIds do.
void EntData::SnapCache(SCObjectData* cache) {
    if (m_rare || cache) Rare().scData = cache;
}

void EntData::StoredName(char* name) {
    if (m_rare || name) Rare().name = name;
}

void EntData::SelectPIds(SelectPId* ids) {
    if (m_rare || ids) Rare().selectPIds = ids;
}

short EntData::Is3D() const {
    return 1;
}

long EntData::GetNumDefPts() const {
    return NumDefPts;
}

long EntData::ObjectSize() {
    return SYS_HandleSize(reinterpret_cast<char*>(this));
}

long EntData::MiscSize() {
    return 0;
}

// The common header goes first and the class's own data after it; ReadHeader relies on the same
// order.
short EntData::WriteHeader(long file, char mode, short flavour) {
    ENTU_WriteBinaryHeader(file, mode, this, flavour);
    return WriteOther(file, mode, flavour);
}

short EntData::ReadHeader(long file, char mode) {
    // After a failed header the class data is not read.
    if (!ReadBinaryHeader(file, mode, this)) return ENT_READ_FAILED;
    return ReadOther(file, mode);
}

short EntData::WriteOther(long, char, short) {
    return ENT_READ_KEEP;
}

short EntData::ReadOther(long, char mode) {
    return mode == 4 ? ENT_READ_DROP : ENT_READ_KEEP;
}

// Restoring only switches on the planes that were on at the save; it switches none off. That suits
// AnalyseCPforSO, which only disables planes, provided the state was saved before it ran.
void EntData::backup_restore(bool save) {
    const short n = SYS_GetMaxClipPlanes();
    if (save) {
        gSavedClipPlanes.assign(n > 0 ? static_cast<size_t>(n) : 0, false);
        for (short i = 0; i < n; ++i)
            gSavedClipPlanes[i] = SYS_ClipPlaneIsEnabled(i) != 0;
        return;
    }
    for (size_t i = 0; i < gSavedClipPlanes.size(); ++i)
        if (gSavedClipPlanes[i]) SYS_enableClipPlane(static_cast<short>(i));
}

// Switches off the clip plane of each visible, active clipping surface in the drawing, unless this
// entity is selected.
void EntData::AnalyseCPforSO() {
    if (m_flags.selected || !thelist) return;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        auto* s = dynamic_cast<SurfClass*>(el->Data());
        if (!s || !s->m_flags.IsType(ENT_SURF) || s->m_flags.subtype != ENT_SUB_CLIPPLANE) continue;
        if (s->CheckFlags() && s->ClippingActive()) SYS_disableClipPlane(short(s->clipIndex));
    }
}

// The recording operation of each kind that needs nothing but the entity; the other kinds need
// data only the caller has, and entity classes with state of their own refine this.
bool EntData::UndoActionInRange(UndoActionType action, char const* source, int line) {
    // Both bounds are exclusive. A value outside them is reported to stderr and answered with
    // false; the program goes on.
    if (action > UNDO_MIN_ACTION_TYPE && action < UNDO_MAX_ACTION_TYPE) return true;
    if (line > 0)
        std::fprintf(stderr, "%s:%d: failed assertion \"%s\"\n", source, line,
                     "UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE");
    else
        std::fprintf(stderr, "%s: failed assertion \"%s\"\n", source,
                     "UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE");
    return false;
}

// Only removal and the single-flag record use flag. Other actions pass through without a record,
// as does every action while there is no undo manager.
void EntData::Undo(UndoActionType action, UndoFlagType flag) {
    if (!undo) return;
    switch (action) {
    case UNDO_PTS:
        undo->SavePts(this);
        break;
    case UNDO_FLAGS:
        undo->SaveFlags(this);
        break;
    case UNDO_REMOVE:
        undo->RemoveEnt(this, flag);
        break;
    case UNDO_XFORM:
        undo->SavePtr(this);
        break;
    case UNDO_FLAG:
        undo->SaveWhichFlag(this, flag);
        break;
    case UNDO_LINKS:
        undo->SaveLinks(this);
        break;
    case UNDO_BBOX:
        undo->SaveBBox(this);
        break;
    default:
        break;
    }
}

short EntData::GetResolution() {
    const unsigned level = m_flags.resolution;
    if (m_flags.type == ENT_LINE) return 2;
    // Guards the six-entry tables below; a line has already been answered, whatever its level.
    if (level > 5) return 0;
    static const short surf[6] = {10, 2, 20, 40, 75, 40};
    static const short mesh[6] = {10, 1, 20, 50, 70, 50};
    static const short solid[6] = {10, 4, 30, 75, 125, 75};
    static const short poly[6] = {10, 15, 30, 55, 80, 55};
    static const short circle[6] = {10, 10, 45, 80, 100, 80};
    static const short spline[6] = {10, 2, 50, 105, 300, 105};
    static const short asurf[6] = {10, 2, 30, 75, 125, 75};
    // A circle at level 2 gets 45, a spline at the same level 50. Types without a table here, such
    // as ENT_BSPL, get 0.
    switch (m_flags.type) {
    case ENT_SURF:
        return surf[level];
    case ENT_MESH:
        return mesh[level];
    case ENT_SOLID:
        return solid[level];
    case ENT_POLY:
    case ENT_CONIC:
    case ENT_ELLIPSE:
        return poly[level];
    case ENT_CIRCLE:
        return circle[level];
    case ENT_SPLINE:
        return spline[level];
    case ENT_ASURF:
        return asurf[level];
    default:
        return 0;
    }
}

void EntData::SetResolution(unsigned char level) {
    // Existing facets were made for the old level, so they are dropped. Display points are not
    // rebuilt here; Regen does that.
    GEI_ClearFacetData(this);
    m_flags.resolution = level < 6 ? level : 2;
}

void EntData::CalcDisplayPts(short, double) {}

short EntData::AllocateMiscData(long size) {
    // A block that is large enough is kept with its old length: asking for 40 bytes while holding
    // 100 leaves 100. Growing does not carry the old bytes over, and a failed allocation leaves
    // the entity with none.
    if (size <= 0 || (MiscBytes() && MiscLength() >= size)) return 1;
    if (m_rare) {
        Release(m_rare->miscData);
        m_rare->miscSize = 0;
    }
    if (size > INT32_MAX) return 0;
    unsigned char* block = Allocate<unsigned char>(size);
    if (!SafeCheckPtr(block, "ENT_ASSIGN MISCDATA")) return 0;
    MiscBytes(block, static_cast<int32_t>(size));
    return 1;
}

// An entity is drawn only if it is shown, not deleted, not a member of another and on a visible
// layer. Without a layer list each layer counts as visible.
bool EntData::CheckFlags() const {
    if (!m_flags.shown || m_flags.deleted != 0 || m_flags.membership != 0) return false;
    return !layerlist || layerlist->IsVisible(m_flags.layerId);
}

short EntData::Modify(short mode, Matrix4 m, Pt3D*) {
    // With no picked points or no points at all, the matrix applies to the whole entity, whichever
    // mode was asked for.
    if (m_numSelectPIds <= 0 || !m_pts || NumDefPts <= 0) {
        MAT_MultPts(NumDefPts, m_pts, m);
        mode = 2;
    } else if (mode == 1) {
        // Translation sits in row 3 of the matrix. Mode 1 uses nothing else of it and moves the
        // picked points alone: with a shift of (5,0,0) and point 1 picked, (2,0,0) goes to (7,0,0)
        // and the others stay.
        const Pt3D t(m(3, 0), m(3, 1), m(3, 2));
        SelectPId const* ids = SelectPIds();
        for (int32_t i = 0; ids && i < m_numSelectPIds; ++i) {
            const int32_t index = ids[i].id;
            // Picked ids can name other kinds of part, or points that a later change removed.
            if (ids[i].kind != ENT_PID_POINT || index < 0 || index >= NumDefPts) continue;
            m_pts[index] = m_pts[index] + t;
        }
    } else if (mode == 2 || mode == 3) {
        MAT_MultPts(NumDefPts, m_pts, m);
    }
    Regen();
    if (mode != 3) LINK_SetRegenDue(0, this);
    return 1;
}

EntData* EntData::Copy(Matrix4 const&) {
    return nullptr;
}

short EntData::Copy(EntData*) {
    return 0;
}

short EntData::EntSelect(SelectStruct const& request, double* distance, SelectInfoStruct* info) {
    // Points are tested on request, and also when there are no display points whose segments could
    // be hit. A miss falls through to the segment test.
    if (request.testPoints || !m_dpts || m_numDPts <= 0) {
        if (short hit = ENTSEL_CheckDefPtInBox(this, request, distance, info)) return hit;
    }
    if (request.testSegments) return ENTSEL_CheckDPtSegInBox(this, request, distance, info);
    return 0;
}

unsigned short EntData::LayerId() const {
    return m_flags.layerId;
}

unsigned short EntData::ChangeLayer(unsigned short layer, EntData* ent) {
    const unsigned short old = m_flags.layerId;
    m_flags.layerId = layer;
    // The layer changes in any case; passing ent also takes it out of the selection and erases it
    // when the new layer is hidden. With a null ent the screen and the selection are left alone.
    if (ent && layerlist && !layerlist->IsVisible(layer)) {
        if (ENTSEL_Current()) ENTSEL_Current()->DeSelectOne(ent, 1, 1, 1);
        ent->DrawAllWindows(kDrawErase);
    }
    return old;
}

void EntData::Hilite(short mode, short style) {
    if (mode != 2 && mode != 4) return;
    for (int32_t i = 0; m_pts && i < NumDefPts; ++i)
        DSP_DrawMarker(&m_pts[i], style);
}

// To be called after the definition points change. It renews the snap data, display points and
// extents, marks linked entities as due, and deletes the display list, which still shows the old
// shape. The base CalcDisplayPts is empty, so a class with display points supplies its own.
short EntData::Regen() {
    ENTSNAP_UpdateEntity(this);
    CalcDisplayPts(0, 0);
    CalcExtents(17);
    LINK_SetRegenDue(0, this);
    m_flags.regenDue = 0;
    SYS_DeleteList(this);
    return 1;
}

short EntData::ClassType() const {
    // All curve types answer with one shared class code, so callers can treat them alike.
    return IsCurveType(m_flags.type) ? ENT_CLASS_CURVE : static_cast<short>(m_flags.type);
}

char* EntData::SetName(char const* name) {
    // The name given may be the one held.
    char* held = StoredName();
    if (!name) {
        if (m_rare) Release(m_rare->name);
        return nullptr;
    }
    const size_t length = std::strlen(name);
    char* copy = nullptr;
    // An empty name or a single space means no name: the held one goes and GetName falls back to
    // the type name.
    if (length > 0 && !(length == 1 && name[0] == ' ') && length < static_cast<size_t>(INT32_MAX)) {
        copy = Allocate<char>(static_cast<long>(length) + 1);
        if (copy) std::memcpy(copy, name, length + 1);
    }
    // Freed only after the copy is made, because name may point into it.
    if (held) Release(m_rare->name);
    if (copy) Rare().name = copy;
    return copy;
}

char* EntData::GetName(char* buf, short len) {
    char* name = StoredName();
    if (buf && len > 0) {
        if (name && name[0]) {
            // strncpy adds no terminator when it cuts the text, so one is set: "Bracket" into a
            // buffer of 5 gives "Brac".
            std::strncpy(buf, name, static_cast<size_t>(len - 1));
            buf[len - 1] = '\0';
            return buf;
        }
        return GetSubName(buf, len, 1);
    }
    // Without a buffer the caller gets the entity's own string, which the next SetName frees.
    if (name) return name;
    return GetSubName(buf, len, 1);
}

char* EntData::SetPartName(char const* name) {
    return SetName(name);
}

char* EntData::GetPartName(char* buf, short len) {
    return GetName(buf, len);
}

char* EntData::GetSubName(char* buf, short len, short withId) {
    return ENTU_TypeToStr(static_cast<short>(m_flags.type), m_flags.subtype, buf, len,
                          withId ? m_flags.entityId : 0);
}

void EntData::SetSelectPIds(long count, long* ids, short kind) {
    if (m_rare) Release(m_rare->selectPIds);
    // Cleared before the early returns, so the count never claims entries that are no longer held.
    m_numSelectPIds = 0;
    if (count <= 0 || !ids || count > INT32_MAX) return;
    SelectPId* fresh = Allocate<SelectPId>(count);
    if (!fresh) return;
    for (long i = 0; i < count; ++i)
        fresh[i] = SelectPId{static_cast<int32_t>(ids[i]), kind};
    SelectPIds(fresh);
    m_numSelectPIds = static_cast<int32_t>(count);
}

void EntData::AddSelectPId(long id, short kind) {
    SelectPId* held = SelectPIds();
    // A pair of id and kind is held once; adding it again changes nothing.
    for (int32_t i = 0; held && i < m_numSelectPIds; ++i)
        if (held[i].id == id && held[i].kind == kind) return;
    SelectPId* grown = Allocate<SelectPId>(long(m_numSelectPIds) + 1);
    // The old list is still in place, so a failed allocation loses nothing.
    if (!grown) return;
    if (held && m_numSelectPIds > 0)
        std::memcpy(grown, held, sizeof(SelectPId) * static_cast<size_t>(m_numSelectPIds));
    grown[m_numSelectPIds] = SelectPId{static_cast<int32_t>(id), kind};
    if (held) Release(m_rare->selectPIds);
    SelectPIds(grown);
    ++m_numSelectPIds;
}

void EntData::RemoveSelectPId(long id, short kind) {
    SelectPId* held = SelectPIds();
    for (int32_t i = 0; held && i < m_numSelectPIds; ++i) {
        if (held[i].id != id || held[i].kind != kind) continue;
        // Closes the gap and keeps the order: 4, 7, 9 without 7 becomes 4, 9. The block keeps its
        // size until the last entry goes.
        for (int32_t j = i + 1; j < m_numSelectPIds; ++j)
            held[j - 1] = held[j];
        if (--m_numSelectPIds == 0) Release(m_rare->selectPIds);
        return;
    }
}

short EntData::RemoveLinks(short saveUndo, short makePlain) {
    EntData* view = nullptr;
    kvoList children;
    // The owner view and the children that belong to a view are looked up now, because the removal
    // below destroys the links that lead to them.
    if (m_flags.ownerViewId != 0) {
        if (!LINK_GetPLink(m_links, LINK_AUXVIEW_VIEWDEPEND, 1, &view))
            LINK_GetPLink(m_links, LINK_AUXVIEW_CHILD, 1, &view);
        kvoList all;
        LINK_GetLinks(all, this, LINK_DIR_CHILD, LINK_ALL);
        for (long i = 0; i < all.Qty(); ++i) {
            auto* child = static_cast<EntData*>(all.Data(i));
            if (child && child->m_flags.ownerViewId != 0) children.Add(child);
        }
    }
    LINK_RemoveLinks(this, saveUndo, makePlain);
    // Ties the entity and those children back to the view directly, so they go on depending on it
    // after losing their other links.
    if (view) {
        LINK_AddPCLink(view, this, LINK_AUXVIEW_VIEWDEPEND, 0, 1);
        for (long i = 0; i < children.Qty(); ++i)
            LINK_AddPCLink(view, static_cast<EntData*>(children.Data(i)), LINK_AUXVIEW_VIEWDEPEND,
                           0, 1);
    }
    return 1;
}

RGB8 EntData::Color() const {
    RGB8 c;
    // The layer's colour wins only if the layer is set to use it and has one to give; otherwise
    // the pen decides.
    if (layerlist && layerlist->IsUseColor(m_flags.layerId) &&
        layerlist->GetColor(m_flags.layerId, c))
        return c;
    return m_flags.pen.GetRGB();
}

void EntData::Color(RGB8 const& c) {
    m_flags.pen.SetRGB(c);
}

void EntData::Color(short r, short g, short b) {
    // Keeps the low byte of each part: 256 becomes 0 and -1 becomes 255.
    Color(RGB8(static_cast<unsigned char>(r & 0xFF), static_cast<unsigned char>(g & 0xFF),
               static_cast<unsigned char>(b & 0xFF)));
}

void EntData::ChangeDirection() {}

short EntData::ApplyInverseScale(double a, double b) {
    double ratio = 0.0;
    if (ENTU_CalcScaleRatio(ratio, a, b)) {
        const float scaled = static_cast<float>(ratio * m_flags.pen.GetScale());
        m_flags.pen.SetScale(scaled); // a change clears the pen-style index
    }
    return 0;
}

short EntData::Scale(int) {
    return 1;
}

void EntData::setSectionColor(int, RGB8 const&) {}

FaceListClass* EntData::GetFaceList() {
    return nullptr;
}

short EntData::getCursor() {
    return 20;
}

// Logs a warning on failure, and the accessors below add an error of their own, so one bad index
// leaves two messages.
bool EntData::CheckRange(long index) const {
    if (NumDefPts > 0 && m_pts && index >= 0 && index < NumDefPts) return true;
    MSGLOG_AddWarningMsg(kRangeWarning, __FILE__, __LINE__);
    return false;
}

Pt3D EntData::GetPts(long index) const {
    if (CheckRange(index)) return m_pts[index];
    MSGLOG_AddErrorMsg("GetPts: Index Out of Range", __FILE__, __LINE__);
    return Pt3D();
}

Pt3D* EntData::AccessPts(long index) {
    // Both values ask for the start of the array and skip the range check, so an entity without
    // points gives null and logs nothing.
    if (index == 0 || index == -99) return m_pts;
    if (CheckRange(index)) return &m_pts[index];
    MSGLOG_AddErrorMsg("AccessPts: Index Out of Range", __FILE__, __LINE__);
    return nullptr;
}

Pt3D& EntData::RefPts(long index) {
    if (CheckRange(index)) return m_pts[index];
    MSGLOG_AddErrorMsg("RefPts: Index Out of Range", __FILE__, __LINE__);
    return gDummyPoint;
}

void EntData::SetPts(long index, Pt3D const& p) {
    if (CheckRange(index)) {
        m_pts[index] = p;
        return;
    }
    MSGLOG_AddErrorMsg("SetPts: Index Out of Range", __FILE__, __LINE__);
}

// Takes over the array as it is and does not free the one held before. ReleasePts will later free
// pts, so it must come from SafeMalloc or be the entity's own room.
void EntData::SetPts(Pt3D* pts, long count) {
    m_pts = pts;
    NumDefPts = static_cast<int32_t>(count);
}

// Tries the present array, then room inside the entity, then a new block. A null src only sets the
// size and leaves the points for the caller to fill. On failure it answers 0 and the entity has no
// points.
short EntData::AssignPts(Pt3D const* src, long n) {
    if (n <= 0) {
        ReleasePts();
        NumDefPts = 0;
        return 1;
    }
    if (m_pts && NumDefPts >= n) {
        // src may be a part of the array itself.
        if (src) std::memmove(m_pts, src, sizeof(Pt3D) * static_cast<size_t>(n));
        // The count doubles as the known capacity: after going from 10 points to 4, a request for
        // 8 no longer fits this branch.
        NumDefPts = static_cast<int32_t>(n);
        return 1;
    }
    long capacity = 0;
    if (Pt3D* room = PtsRoom(&capacity); room && n <= capacity) {
        // Filled before the old array goes, which src may be part of.
        if (src) std::memmove(room, src, sizeof(Pt3D) * static_cast<size_t>(n));
        if (m_pts != room) ReleasePts();
        m_pts = room;
        NumDefPts = static_cast<int32_t>(n);
        return 1;
    }
    // The new array is filled before the old one goes: src may be the entity's own points.
    Pt3D* fresh = n <= INT32_MAX ? Allocate<Pt3D>(n) : nullptr;
    if (!SafeCheckPtr(fresh, "Ent Assign Points Malloc")) {
        ReleasePts();
        NumDefPts = 0;
        return 0;
    }
    // memcpy is enough here, since a new block cannot overlap src.
    if (src) std::memcpy(fresh, src, sizeof(Pt3D) * static_cast<size_t>(n));
    ReleasePts();
    m_pts = fresh;
    NumDefPts = static_cast<int32_t>(n);
    return 1;
}

// The base class has no room of its own. A class that keeps a few points inside itself answers
// with their address and capacity, and AssignPts then avoids an allocation.
Pt3D* EntData::PtsRoom(long* capacity) {
    *capacity = 0;
    return nullptr;
}

void EntData::ReleasePts() {
    long capacity = 0;
    // Room inside the entity is not a heap block and must not be freed. NumDefPts is left for the
    // caller to set.
    if (m_pts != PtsRoom(&capacity)) Release(m_pts);
    m_pts = nullptr;
}

short EntData::AssignDPts(Pt3D const* src, short kind, long n) {
    if (n <= 0) {
        ReleaseDPts();
        return 1;
    }
    DPt3D* target = m_dpts;
    // A block that is large enough is written over, and only the count shrinks. If a new one
    // cannot be had, the old display points go too, so none remain that no longer match the
    // entity.
    if (!m_dpts || m_numDPts < n) {
        target = n <= INT32_MAX ? Allocate<DPt3D>(n) : nullptr;
        if (!SafeCheckPtr(target, "ENT_ASSIGN DPOINTS")) {
            ReleaseDPts();
            return 0;
        }
    }
    // Narrowed here as DPt3D(Pt3D) narrows, without a call per point.
    if (src)
        for (long i = 0; i < n; ++i)
            target[i] = DPt3D(static_cast<float>(src[i].x), static_cast<float>(src[i].y),
                              static_cast<float>(src[i].z));
    // True only when a new block was made; the old one is released after the fill.
    if (target != m_dpts) Release(m_dpts);
    m_dpts = target;
    m_numDPts = static_cast<int32_t>(n);
    m_dptKind = kind;
    return 1;
}

// Leaves m_dptKind as it was; it has meaning only while the count is above 0.
void EntData::ReleaseDPts() {
    Release(m_dpts);
    m_numDPts = 0;
}
