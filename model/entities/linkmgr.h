#pragma once
// Links between entities. Every dependency (a dimension on its curve, a feature on the solid it
// modifies, a group on its members, an instance on its block, ...) is a pair of link records, one
// on each entity: a child record on the parent pointing at the child and a parent record on the
// child pointing at the parent, with the same kind, class and link id. Each entity owns one
// singly linked list of records. This file also holds the link engine that marks dependants due
// for regeneration and brings an entity's parents up to date before it regenerates.

#include "foundation/base/kvolist.h"

#include <cstdint>
#include <unordered_set>

class EntData;
class Matrix4;

// One link record.
struct SmartStruct {
    unsigned char kind;      // 1..127
    unsigned char direction; // LINK_DIR_CHILD or LINK_DIR_PARENT
    unsigned char linkClass; // LINK_CLASS_*
    uint16_t linkId;         // the same on both records of a pair
    EntData* target;         // the entity at the other end; null when it was not found on reading
    int32_t targetId;        // the target's entity id; -1 without a target
    int16_t dataLength;      // bytes of attached data; 0 without
    unsigned char* data;     // attached data, owned by the record
    // Transform data (an instance's matrix on its LINK_COPY records), held typed and owned by
    // the record; data is then null and dataLength the 220 or 224 bytes it takes in old files.
    Matrix4* matrix;
    SmartStruct* next;
};

// Directions.
inline constexpr unsigned char LINK_DIR_CHILD = 1;  // the target depends on the owner
inline constexpr unsigned char LINK_DIR_PARENT = 2; // the owner depends on the target

// Classes: a normal dependency and a feature-history link cascade when links are removed or an
// entity is deleted; the loose associations are only unlinked.
inline constexpr unsigned char LINK_CLASS_NORMAL = 1;
inline constexpr unsigned char LINK_CLASS_LOOSE = 2;
inline constexpr unsigned char LINK_CLASS_LOOSE3 = 3;
inline constexpr unsigned char LINK_CLASS_FEATURE = 4;

// Kind filters of the queries.
inline constexpr short LINK_ALL = 255;
inline constexpr short LINK_ALL_BUT_FEATURES = 254;
inline constexpr short LINK_FEATURES_ONLY = 253; // known to LINK_Match only

// The link kinds; the values are stored in drawing files. 73 is reserved.
enum : short {
    LINK_SPATIAL = 1,
    LINK_DATA = 2,
    LINK_AUDIO_FILE = 3,
    LINK_PICT_FILE = 4,
    LINK_VIDEO_FILE = 5,
    LINK_TEXT_FILE = 6,
    LINK_HYPERCARD_FILE = 7,
    LINK_ANIM_PATH = 8,
    LINK_TEXT_CURVE = 9,
    LINK_POLY_HOLE = 10,
    LINK_DIMENSION = 11,
    LINK_WALL = 12,
    LINK_EXTRUDE_MESH = 13,
    LINK_SWEEP_MESH = 14,
    LINK_LATHE_MESH = 15,
    LINK_CMESH = 16,
    LINK_RULED_SURF = 17,
    LINK_POLY_SURF = 18,
    LINK_FREE_EMPTY = 19,
    LINK_SOR_SURF = 20,
    LINK_SCULPT_SURF = 21,
    LINK_TEXTURE = 22,
    LINK_SYMBOL = 23,
    LINK_PLNCURVE_ISECT = 24,
    LINK_CONSTRAINTS = 25,
    LINK_FILLET = 26,
    LINK_POLYGON = 27,
    LINK_OBJECTINTERSECT = 28,
    LINK_INSTANCE = 29,
    LINK_SOLID_SWEEP_PATH = 30,
    LINK_SOLID_EXTRUDE_VEC = 31,
    LINK_SOLID_LATHE_AXIS = 32,
    LINK_CURVE_SOLID = 33,
    LINK_GROUP = 34,
    LINK_WALL_INSERT = 35,
    LINK_ISECT_SURFSURF = 36,
    LINK_ISECT_PLNSURF = 37,
    LINK_ISECT_CRVSURF = 38,
    LINK_ISECT_PROJSURF = 39,
    LINK_ISECT_CRVSURFPROJ = 40,
    LINK_WALL_INSERT_SYMB = 41,
    LINK_PT_ALONG_CURVE = 42,
    LINK_COONS_SURF = 43,
    LINK_TUBE_SURF = 44,
    LINK_SWEEP_SURF = 45,
    LINK_DIM_ORD_BASE = 46,
    LINK_DIM_TOLERANCE = 47,
    LINK_DIM_FRACTION = 48,
    LINK_SOLID_UNION = 49,
    LINK_SOLID_SUBTRACT = 50,
    LINK_SOLID_INTERSECT = 51,
    LINK_SOLID_SPLIT = 52,
    LINK_SOLID_FILLET = 53,
    LINK_SOLID_CHAMFER = 54,
    LINK_SOLID_HOLE = 55,
    LINK_SOLID_PID = 56,
    LINK_SOLID_BOSS = 57,
    LINK_SOLID_PIPE = 58,
    LINK_SOLID_CUTOUT = 59,
    LINK_SOLID_ADDON = 60,
    LINK_SURFACE_SKIN = 61,
    LINK_SURFACE_OFFSET = 62,
    LINK_SOLID_SURFACE = 63,
    LINK_SOLID_SECTION = 64,
    LINK_EDGE_SURF = 65,
    LINK_COPY = 66,
    LINK_BLEND_SURF = 67,
    LINK_TANGENT_SURF = 68,
    LINK_FILLET_SURF = 69,
    LINK_SOLID_POLAR_ARRAY = 70,
    LINK_SOLID_RECT_ARRAY = 71,
    LINK_ORIGIN_MARKER = 72,
    LINK_TRIM_SURF = 74,
    LINK_SURFACE_BOOLEAN = 75,
    LINK_SURFACE_NET = 76,
    LINK_PROFILE = 77,
    LINK_DIM_TEXT = 78,
    LINK_SOLID_SHELL = 79,
    LINK_SOLID_TAPER = 80,
    LINK_SOLID_PARTINGLINE = 81,
    LINK_SOLID_REMOVE_FACE = 82,
    LINK_SOLID_MOVE_FACE = 83,
    LINK_SOLID_WARP = 84,
    LINK_SOLID_OFFSET_FACE = 85,
    LINK_SOLID_LOFT_FACE = 86,
    LINK_RENDER_PROPS = 87,
    LINK_SOLID_THIN = 88,
    LINK_SOLID_THICKEN = 89,
    LINK_AUXVIEW_PARENT = 90,
    LINK_AUXVIEW_CHILD = 91,
    LINK_SOLID_REPLACE_FACE = 92,
    LINK_AUXVIEW_VIEWDEPEND = 93,
    LINK_SOLID_DEFORM = 94,
    LINK_AUXVIEW_DIMENSION = 95,
    LINK_ASSEMBLY = 96,
    LINK_AUXVIEW_COPY = 97,
    LINK_SPACE_SPLINE = 98,
    LINK_RENDER_DECAL = 99,
    LINK_HATCH = 100,
    LINK_SOLID_LOFT = 101,
    LINK_SOLID_BEND = 102,
    LINK_SOLID_TWIST = 103,
    LINK_SOLID_STRETCH = 104,
    LINK_SOLID_HISTORY = 105,
    LINK_BODY_IMPRINT = 106,
    LINK_SURFACE_HOLDLINE = 107,
    LINK_SURFACE_GUIDECURVE = 108,
    LINK_SOLID_GUIDECURVE = 109,
    LINK_SOLID_RIB = 110,
    LINK_SOLID_LIP = 111,
    LINK_SURFACE_MATCH = 112,
    LINK_SOLID_SHAVE = 113,
    LINK_SURFACE_JOIN = 114,
    LINK_SKETCH = 115,
    LINK_SOLID_2RAIL_SWEEP = 116,
    LINK_ATT_BOM = 117,
    LINK_ATT_BOM_TABLE = 118,
    LINK_BRANCHED_SURF = 119,
    LINK_SOLID_SHELL_CORE = 120,
    LINK_SKETCH_AXIS = 121,
    LINK_SURFACE_CLIP = 122,
    LINK_SKETCH_PROJECT = 123,
    LINK_HOLE_CENTER = 124,
    LINK_FEATURE_ARRAY = 125,
    LINK_LINE_LIGHT = 126,
    LINK_AREA_LIGHT = 127,
};

// Bytes of the transform an instance keeps on its LINK_COPY parent record.
inline constexpr short LINK_COPY_DATA_LENGTH = 220;
// The other length a transform's data has in older drawings.
inline constexpr short LINK_COPY_DATA_LENGTH_ALIGNED = 224;

// ---- transform data ----

// Whether data of that length is a transform (220 or 224 bytes).
bool LINK_IsMatrixLength(long length);
// The transform a record carries: its typed matrix, or data of a transform's length decoded as
// the image below. 0 (out untouched) when it carries none.
short LINK_GetMatrix(const SmartStruct* record, Matrix4* out);
// Replaces the record's data by a typed copy of m; a length other than 224 counts as 220. 0
// when memory is short (the record is unchanged).
short LINK_SetMatrix(SmartStruct* record, Matrix4 const& m, short length);
// The byte image of a transform as drawings of older versions store it: big-endian, the 16
// values row by row from offset 0, the type at 128, then the scale, the angle, the x and y axes
// and the origin from offset 132 (220-byte form) or 136 (224-byte form). Encoding fills length
// bytes; decoding reads them. 0 for another length.
short LINK_EncodeMatrixImage(Matrix4 const& m, unsigned char* image, long length);
short LINK_DecodeMatrixImage(const unsigned char* image, long length, Matrix4* out);

// A zeroed record of class 1 from checked allocation (tag 12345); null when memory is short.
SmartStruct* LINK_NewRecord();
// Frees a record and its data (null does nothing); the record must be out of every list.
void LINK_FreeRecord(SmartStruct* record);

// ---- creating links ----

// Links parent and child with a pair of records of the kind and class; linkId 0 asks for a free
// id. 1 when both records were added; 0 (and nothing added) for parent == child, a null entity or
// a failed allocation.
short LINK_AddPCLink(EntData* parent, EntData* child, short kind, short linkId,
                     unsigned char linkClass);
// Appends one child record of class 1 with the given id (0 stays 0); the target gets no record.
short LINK_AddOneLink(EntData* owner, EntData* target, short linkId, short kind);
// Appends one record shaped like model (kind, direction, class, link id, a copy of its data) that
// points at target; a model link id of 0 asks for a free id.
short LINK_AddOneLink(EntData* owner, EntData* target, SmartStruct const& model);

// ---- queries (none changes anything) ----

// The target of the n-th (from 1) child record that passes the filter and has a target.
short LINK_GetCLink(const SmartStruct* list, short kindFilter, long n, EntData** out);
// The same over parent records; every matching parent record counts, with or without a target:
// when the n-th has none the answer is 0 (callers loop n = 1, 2, ... until 0).
short LINK_GetPLink(const SmartStruct* list, short kindFilter, long n, EntData** out);
// 1 when the record has a live target (deleted state 0), the direction and the filter match.
short LINK_Match(const SmartStruct* record, short direction, short kindFilter);
long LINK_CountLinks(const EntData* e);
long LINK_CountLinks(const EntData* e, short direction, short kindFilter);
// Empties out, then adds the target of every record of e for which LINK_Match holds; the count.
long LINK_GetLinks(kvoList& out, EntData* e, short direction, short kindFilter);
// The first matching record after previous (from the first when null), its target in out.
SmartStruct* LINK_GetNextLink(EntData* e, SmartStruct* previous, short direction, short kindFilter,
                              EntData** out);
// The first record of e with exactly this kind whose target is parent (either direction).
SmartStruct* LINK_GetLinkFromParent(const EntData* parent, const EntData* e, short kind);
// The first record of e whose target is target.
SmartStruct* LINK_GetLinkFromObjects(EntData* e, EntData* target);

// Called with each target until a call answers 0.
using LINK_ForEachFn = short (*)(EntData* target, void* data);
// The targets of the child records of list of the kind (255 any): an entity's children.
void LINK_ForEachParent(SmartStruct* list, short kind, LINK_ForEachFn fn, void* data);
// The targets of the parent records of e of the kind (255 any), not e itself: its parents.
void LINK_ForEachChild(const EntData* e, short kind, LINK_ForEachFn fn, void* data);

// The n-th live target of e's feature (class 4) parent and child records. A feature child may be
// looked up through a split node (throughSplit): then the n-th piece of the split answers, and a
// deleted piece gives 1 with out null.
short LINK_GetFeatureParent(const EntData* e, long n, EntData** out);
short LINK_GetFeatureChild(const EntData* e, long n, EntData** out, short throughSplit);

// ---- changing links ----

// Copies every field but next (to->next becomes null); to gives up its own data and gets a
// copy of from's (none when memory is short: then the data length is 0 too). to must be a
// record of LINK_NewRecord or one of a list.
void LINK_CopyOneLink(const SmartStruct* from, SmartStruct* to);
// Unlinks the record from e's list without freeing it.
void LINK_RemoveLink(EntData* e, const SmartStruct* record);
// Unlinks and frees the record; 1 when it was in e's list.
short RemoveLinkFromObj(EntData* e, SmartStruct* record);
// Removes and frees owner's first record pointing at target; 1 when there was one.
short LINK_RemoveOneWayLink(EntData* target, EntData* owner);
// Removes every record of a pointing at b and of b pointing at a.
void LINK_RemovePCLink(EntData* a, EntData* b);
// Removes every link of e. Children of class 1 and 4 lose all their links too; the other partners
// lose their records pointing at e. With saveUndo each changed list is recorded first; with
// makePlain (and no undo) a solid or modeler surface that loses a parent becomes a plain one.
short LINK_RemoveLinks(EntData* e, short saveUndo, short makePlain);
// Removes and frees every record of owner whose target is in gone; how many. Undo restores one
// entity's list at a time, so a partner may list an entity that no longer lists it back: before
// entities are freed, the survivors forget them this way.
long LINK_DropRecordsToAny(EntData* owner, std::unordered_set<const EntData*> const& gone);
// Makes the dependants of e (class 1 and 4 children, transitively) delete-pending, through a
// recorded flag change with withUndo; with featureParents also e's feature parents that are
// history steps.
void LINK_SetChildDeletePending(const EntData* e, short withUndo, short featureParents);
// Selects e and, transitively, the parents it depends on (so that they are written with it).
void LINK_SetSelectFlag(EntData* e);
// The double-click action of an entity: 1 for a sound, which plays; 0 for the others.
short LINK_Activate(EntData* e);

// ---- the index of long lists ----

// An entity whose list holds many records (a symbol definition and its instances, a group and
// its members) keeps an index of it beside it: its last record, each record's predecessor, its
// records by target, by direction and kind and by link id. Adding, finding and removing a link
// then cost the same however many the list holds. The functions of this file keep it in step;
// code that changes a list or a record in it by hand calls LINK_ListChanged, and the index is
// made again when next needed.
struct LinkIndex;
// Frees an index (null does nothing); the entity holding it calls it.
void LINK_FreeIndex(LinkIndex* index);
// Forgets e's index after its list or a record of it was changed by hand.
void LINK_ListChanged(EntData* e);
// Whether e's index, when it has one, says what its list holds (tests).
bool LINK_IndexInStep(const EntData* e);

// ---- the link engine ----

// Start-up hook; nothing to set up.
void LINK_InitLinkEngine();
// Marks the dependants of e due for regeneration, and e itself when opt is 1; 1 when it ran.
short LINK_SetRegenDue(short opt, EntData* e);
// Counts the live due entities of the current list; with a null count answers whether there is
// one. marked, when given, tells whether any entity of the list, deleted ones too, is marked due.
short LINK_UpdateNeeded(long* count, bool* marked = nullptr);
// While one lives, whether an entity is due (LINK_UpdateNeeded with a null count) is answered
// as known, without a pass, until an entity is marked: for a caller that has just counted and
// redraws what shows the answer.
class LINK_NoneDueScope {
public:
    LINK_NoneDueScope();
    ~LINK_NoneDueScope();
    LINK_NoneDueScope(LINK_NoneDueScope const&) = delete;
    LINK_NoneDueScope& operator=(LINK_NoneDueScope const&) = delete;

private:
    bool m_outer;
};
// Brings e's parents up to date; 0 when a parent failed to regenerate.
short LINK_RegenUpdateParents(EntData* e);
// Hands the render links of from (materials, decals, render properties) over to to, undoably:
// a moved modeler surface's instance takes its source's.
void MoveRenderLinks(EntData* from, EntData* to);
