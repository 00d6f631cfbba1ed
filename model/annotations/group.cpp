/*
 * A group reaches its members through LINK_GROUP links, and most operations fetch them with
 * GROUP_Members and pass the call on, so nested groups are handled by recursion. Recursive walks
 * ask a WalkGuard first and leave the members alone when it does not let them in. The group's own
 * state is a box of eight points, rebuilt from the members by SetGroupExtents, an instance matrix
 * that gathers the transforms applied by Modify, and the names and texts in its info. Regen has to
 * follow a change to the members for the box to fit again.
 */
#include "model/annotations/group.h"

#include "model/annotations/memberwalk.h"
#include "model/entities/entheader.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_picking.h"

#include "foundation/entities/drawmodes.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mat.h"
#include "model/curves/curveutil.h"
#include "model/entities/entlist.h"
#include "model/entities/entselect.h"
#include "model/entities/entutil.h"
#include "model/entities/layers.h"
#include "model/entities/linkdue.h"
#include "model/globals/globals.h"
#include "model/preferences/displayprefs.h"
#include "model/undo/undo.h"
#include "model/views/dsp.h"
#include "model/views/view.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

// The pass being drawn while GROUP_TwoPass is on: 1 draws the transparent groups, another value
// the opaque ones. Without GROUP_TwoPass it has no effect.
short GROUP_Transparent = 0;
short GROUP_TwoPass = 0;

namespace {

// May be null: the group's own points are then not tested, and a member hit is returned without
// being reported.
GroupHitHook gHitHook = nullptr;

// A text longer than any record would hold is a damaged record.
constexpr long kMaxTextLength = 1L << 20;

// Reads a length and then that many bytes into a new array that the caller owns. A length of 0
// gives null and leaves ok alone, so null by itself is no failure; only ok set to false is. The
// length is checked against the limit and the space left before memory is taken for it.
char* ReadText(long file, char mode, long end, bool* ok) {
    const long length = FILEIO_read_long(file, mode);
    if (fileio_ReadFailed() || length < 0 || length > kMaxTextLength) {
        *ok = false;
        return nullptr;
    }
    if (length == 0) return nullptr;
    const long here = FILEIO_Tell(file);
    // With a known record end the text has to fit between the current position and that end: at
    // 100 with the end at 110, a length of 11 is refused.
    if (end >= 0 && here >= 0 && length > end - here) {
        *ok = false;
        return nullptr;
    }
    // Without a record end the rest of the file is the only bound.
    if (end < 0 && length > FILEIO_Remaining(file) + 1) {
        *ok = false;
        return nullptr;
    }
    char* text = new (std::nothrow) char[length + 1];
    if (!text) {
        *ok = false;
        return nullptr;
    }
    std::memset(text, 0, length + 1);
    if (FILEIO_read_string(file, mode, text, length) < 0 || fileio_ReadFailed()) {
        delete[] text;
        *ok = false;
        return nullptr;
    }
    // The array is one byte longer than the stored length, so the text is terminated even when the
    // file's bytes hold no NUL.
    text[length] = '\0';
    return text;
}

// The length written counts the closing NUL: "AB" is stored as 3 and three bytes, an empty text as
// 1 and one byte. Zero is thus free to stand for a null pointer, and ReadText gives null back for
// it.
void WriteText(long file, char mode, const char* text) {
    if (!text) {
        FILEIO_write_long(file, mode, 0);
        return;
    }
    const long length = long(std::strlen(text)) + 1;
    FILEIO_write_long(file, mode, length);
    FILEIO_write_string(file, mode, text, length);
}

bool LayerShown(EntData const* e) {
    return !layerlist || layerlist->IsVisible(e->m_flags.layerId);
}

// Deleted members are listed too. With recurse a nested group is replaced by its members and does
// not appear itself; without it the nested group is listed like any other member. One owner is
// added for each entry, so owners runs parallel to list when both start out empty, and it names
// the innermost group.
void ExpandInto(EntData* group, kvoList* list, short recurse, kvoList* owners) {
    WalkGuard guard(group);
    if (!guard.entered) return;
    for (EntData* m : GROUP_Members(group, true)) {
        if (recurse && m->m_flags.type == ENT_GROUP) {
            ExpandInto(m, list, recurse, owners);
            continue;
        }
        list->Add(m);
        if (owners) owners->Add(group);
    }
}

// The instance matrix is the group's own: the members' records do not bring it back.
static_assert(std::is_trivially_copyable_v<Matrix4>);

// Copies the matrix as raw bytes, which the assertion above permits. False for anything but a
// group, with state left untouched.
bool CaptureInstance(EntData* e, std::vector<unsigned char>& state) {
    auto* group = e && e->m_flags.type == ENT_GROUP ? dynamic_cast<GroupClass*>(e) : nullptr;
    if (!group) return false;
    const auto* bytes = reinterpret_cast<unsigned char const*>(&group->Info().instance);
    state.assign(bytes, bytes + sizeof(Matrix4));
    return true;
}

// Takes back what CaptureInstance saved. A block of another size than the matrix is refused before
// anything is written.
short RestoreInstance(EntData* e, long* data, long length) {
    auto* group = e && e->m_flags.type == ENT_GROUP ? dynamic_cast<GroupClass*>(e) : nullptr;
    if (!group || !data || length != long(sizeof(Matrix4))) return 0;
    std::memcpy(static_cast<void*>(&group->Info().instance), data, sizeof(Matrix4));
    return 1;
}

} // namespace

void GROUP_SetHitHook(GroupHitHook hook) {
    gHitHook = hook;
}

// In these links the members are the parents and the group is the child, as GROUP_AddMember makes
// them. The result is a separate vector, so callers may change links and flags while going through
// it. A link from the group to itself is left out.
std::vector<EntData*> GROUP_Members(EntData const* group, bool withDeleted) {
    std::vector<EntData*> out;
    if (!group || !group->m_links) return out;
    kvoList linked;
    LINK_GetLinks(linked, const_cast<EntData*>(group), LINK_DIR_PARENT, LINK_GROUP);
    for (long i = 0; i < linked.Qty(); ++i) {
        auto* e = static_cast<EntData*>(linked.Data(i));
        if (e && e != group && (withDeleted || !e->m_flags.deleted)) out.push_back(e);
    }
    return out;
}

// The flags are touched only once the link is made, so an entity that could not be linked is not
// marked as a member. A group without a subtype yet gives its members kGroupInUse.
void GROUP_AddMember(GroupClass* group, EntData* e) {
    if (!group || !e || e == group) return;
    if (!LINK_AddPCLink(e, group, LINK_GROUP, 0, LINK_CLASS_NORMAL)) return;
    e->m_flags.groupKind =
        group->m_flags.subtype ? group->m_flags.subtype : (unsigned char)kGroupInUse;
    e->m_flags.selected = 0;
    e->m_flags.membership = 2;
}

GroupClass::GroupClass() {
    m_flags.SetType(ENT_GROUP);
}

// The group owns both texts; ReadOther allocates them with new[] and hands them over.
GroupClass::~GroupClass() {
    delete[] m_info.firstText;
    delete[] m_info.secondText;
}

short GroupClass::WriteOther(long file, char mode, short level) {
    if (!file) return ENT_READ_FAILED;
    // The position is kept so that the size of the record can be filled in once everything behind
    // it is written.
    const long at = FILEIO_GetDataPos(file, mode);
    // A level below 3 gets the short version 1 record, which ends after the name and code: layer
    // check, texts, value and instance matrix are not in it.
    const short version = level >= 3 ? 2 : 1;
    FILEIO_write_short(file, mode, version);
    for (Pt3D const& p : m_info.points)
        p.Write(file, mode);
    FILEIO_write_string(file, mode, m_info.name, sizeof m_info.name);
    FILEIO_write_string(file, mode, m_info.code, sizeof m_info.code);
    if (version >= 2) {
        FILEIO_write_short(file, mode, m_info.layerCheck);
        WriteText(file, mode, m_info.firstText);
        WriteText(file, mode, m_info.secondText);
        FILEIO_write_long(file, mode, int32_t(m_info.value));
        m_info.instance.Write(file, mode);
    }
    FILEIO_SetDataSize(file, mode, at);
    return ENT_READ_KEEP;
}

short GroupClass::ReadOther(long file, char mode) {
    long end = -1;
    short version = 0;
    // A record of a later version than this program writes is kept raw, as one of 0 or less.
    if (const short r = ENTU_ReadRecordStart(file, mode, 1, 2, &end, &version)) return r;
    // Read into a copy, so that a damaged record leaves the group as it was.
    GroupInfo d;
    for (Pt3D& p : d.points)
        p.Read(file, mode);
    // One byte more than the field, set to zero, keeps what is read terminated even when the file
    // fills the whole field.
    char name[sizeof d.name + 1] = {};
    char code[sizeof d.code + 1] = {};
    FILEIO_read_string(file, mode, name, sizeof d.name);
    FILEIO_read_string(file, mode, code, sizeof d.code);
    // No text has been allocated yet, so this exit has nothing to free.
    if (fileio_ReadFailed()) return ENT_READ_FAILED;
    // The last byte of the name is not taken from the file, whereas the code is copied at its full
    // length.
    std::memcpy(d.name, name, sizeof d.name - 1);
    std::memcpy(d.code, code, sizeof d.code);
    // A version 1 record leaves these fields as a new GroupInfo has them.
    if (version >= 2) {
        d.layerCheck = FILEIO_read_short(file, mode);
        // The first failure clears ok and the later reads are skipped. A text that was already
        // read still belongs to d and has to be freed here.
        bool ok = !fileio_ReadFailed();
        if (ok) d.firstText = ReadText(file, mode, end, &ok);
        if (ok) d.secondText = ReadText(file, mode, end, &ok);
        if (ok) d.value = FILEIO_read_long(file, mode);
        if (ok) d.instance.Read(file, mode);
        if (!ok || fileio_ReadFailed()) {
            delete[] d.firstText;
            delete[] d.secondText;
            // A damaged record is passed over whole when its end is known.
            return ENTU_DropDamagedRecord(file, mode, end);
        }
    }
    // A position beyond the end means that more was read than the record holds. Otherwise the file
    // is moved to the end, past bytes that were not read, so that the next record starts in the
    // right place.
    if (end >= 0) {
        const long now = FILEIO_Tell(file);
        if (now < 0 || now > end) {
            delete[] d.firstText;
            delete[] d.secondText;
            return ENT_READ_FAILED;
        }
        FILEIO_Seek(file, mode, end);
    }
    // The old texts go only after the whole record has been read, and before the assignment
    // overwrites their pointers. From then on the group owns the arrays that d pointed to.
    delete[] m_info.firstText;
    delete[] m_info.secondText;
    m_info = d;
    return ENT_READ_KEEP;
}

// Point and misc changes are passed on to the live members, because Modify moves them along with
// the group; the group adds its links, box and instance matrix. Flag, link and box changes are
// recorded for the group alone, so code that alters members' flags has to record them itself, as
// RemoveLinks and SetFlagsUndo do.
void GroupClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, __FILE__, __LINE__)) return;
    switch (action) {
    case UNDO_PTS:
    case UNDO_MISC_DATA:
        if (undo) undo->SaveLinks(this);
        for (EntData* m : GROUP_Members(this))
            m->Undo(action, flag);
        if (undo) {
            undo->SavePts(this);
            undo->SaveMiscState(this, CaptureInstance, RestoreInstance);
        }
        break;
    case UNDO_REMOVE:
        // A copy made as it is brought copies of its members into the list: they go and come
        // back with it.
        if (flag == UNDO_ADD_ASIS)
            for (EntData* m : GROUP_Members(this))
                m->Undo(action, flag);
        EntData::Undo(action, flag);
        break;
    case UNDO_FLAGS:
    case UNDO_FLAG:
    case UNDO_LINKS:
    case UNDO_BBOX:
        EntData::Undo(action, flag);
        break;
    // Other actions record nothing.
    default:
        break;
    }
}

void GroupClass::SetResolution(unsigned char level) {
    EntData::SetResolution(level);
    WalkGuard guard(this);
    if (!guard.entered) return;
    for (EntData* m : GROUP_Members(this))
        m->SetResolution(level);
}

// Joins the boxes of the live members and stores the result as the group's eight points. For
// members spanning x 0 to 2 and 5 to 7 the group spans 0 to 7. min and max are optional and are
// overwritten, not extended.
void SetGroupExtents(short mode, GroupClass* group, Pt3D* min, Pt3D* max) {
    if (!group) return;
    // The box starts inside out, so lo.x <= hi.x later tells whether a member contributed.
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    WalkGuard guard(group);
    if (guard.entered)
        for (EntData* m : GROUP_Members(group)) {
            // m_extents is read right after this call, which has to bring it up to date first; a
            // member still without extents is passed over.
            m->CalcExtents(mode);
            if (!m->m_extents) continue;
            Pt3D a = m->m_extents->modelMin, b = m->m_extents->modelMax;
            // A body's own box: its display (facets, edge curves) is carried along by transforms
            // with their rounding and made anew only when next needed, so that a box of it would
            // make the stored corners depend on the display's history.
            if (GEI_GetEntity(m)) {
                Pt3D bodyMin(1e12, 1e12, 1e12), bodyMax(-1e12, -1e12, -1e12);
                GEI_GetExtents(m, 2, &bodyMin, &bodyMax);
                // A box still inside out means no body extents came back, and the member's own
                // extents are kept.
                if (bodyMin.x <= bodyMax.x) a = bodyMin, b = bodyMax;
            }
            lo.x = std::min(lo.x, a.x);
            lo.y = std::min(lo.y, a.y);
            lo.z = std::min(lo.z, a.z);
            hi.x = std::max(hi.x, b.x);
            hi.y = std::max(hi.y, b.y);
            hi.z = std::max(hi.z, b.z);
        }
    // Without live members the group keeps its last box; one that never had any has none.
    if (lo.x <= hi.x) {
        Pt3D box[8];
        GEOMU_ExtentsToBox(lo, hi, box);
        group->AssignPts(box, 8);
    } else if (group->m_pts && group->NumDefPts == 8) {
        // Corners 0 and 6 are the opposite ends of the stored box; Draw relies on the same two.
        lo = group->m_pts[0];
        hi = group->m_pts[6];
    }
    // Without members and without a stored box these are still 1e12 and -1e12, and callers have to
    // test for that as GetExtents does.
    if (min) *min = lo;
    if (max) *max = hi;
}

// Widens the box the caller passes in, so min and max must hold a valid or an inside-out box
// beforehand.
void GroupClass::GetExtents(short mode, Pt3D* min, Pt3D* max) {
    Pt3D lo, hi;
    SetGroupExtents(mode, this, &lo, &hi);
    // Written as a negation so that a NaN coordinate is turned away together with the inside-out
    // box.
    if (!(lo.x <= hi.x)) return;
    if (min) {
        min->x = std::min(min->x, lo.x);
        min->y = std::min(min->y, lo.y);
        min->z = std::min(min->z, lo.z);
    }
    if (max) {
        max->x = std::max(max->x, hi.x);
        max->y = std::max(max->y, hi.y);
        max->z = std::max(max->z, hi.z);
    }
}

// Without selected points, or without points at all, the mode becomes 2. The members are moved
// whole in any case, while mode 1 leaves the group's own points and instance matrix out of the
// transform.
short GroupClass::Modify(short mode, Matrix4 m, Pt3D* p) {
    if (!m_numSelectPIds || !m_pts || NumDefPts <= 0) mode = 2;
    ModifyBBox(mode, m, p);
    {
        WalkGuard guard(this);
        if (guard.entered) {
            if (mode != 1 && m_pts) MAT_MultPts(NumDefPts, m_pts, m);
            for (EntData* member : GROUP_Members(this)) {
                // A curve that cannot take the matrix (a circle under a non-uniform scale)
                // becomes one that can, and stays a member.
                EntData* target =
                    GROUP_MemberScaleCheck ? GROUP_MemberScaleCheck(member, m) : member;
                // When the check gives null the member itself is transformed.
                if (!target) target = member;
                // A replacement has not been through GROUP_AddMember, so it gets the member flags
                // here.
                if (target != member) {
                    target->m_flags.groupKind = m_flags.subtype;
                    target->m_flags.membership = 2;
                    target->m_flags.selected = 0;
                }
                target->Modify(2, m, nullptr);
            }
            // The new transform is multiplied on the right: after A and then B the matrix is the
            // earlier instance times A times B.
            if (mode != 1) m_info.instance = m_info.instance * m;
        }
    }
    // Comes after the members have moved, as the box is rebuilt from their new extents.
    Regen();
    if (mode != 3) LINK_SetRegenDue(0, this);
    return 1;
}

// Deleted members are not copied, and of the info only the name is carried over. The copied
// members go into thelist here, but the new group does not: placing it is up to the caller, and a
// nested group's copy is placed by the loop of the outer one.
EntData* GroupClass::Copy(Matrix4 const& m) {
    auto* copy = new (std::nothrow) GroupClass;
    if (!copy) return nullptr;
    if (m_pts && NumDefPts > 0) {
        std::vector<Pt3D> pts(m_pts, m_pts + NumDefPts);
        MAT_MultPts(long(pts.size()), pts.data(), m);
        copy->AssignPts(pts.data(), long(pts.size()));
    }
    copy->m_flags = ENTU_CopyFlags(&m_flags);
    copy->m_flags.SetType(ENT_GROUP);
    copy->m_flags.SetSubType(m_flags.subtype);
    // The copy starts outside any group. When it is itself a member, the outer Copy sets this once
    // the call returns.
    copy->m_flags.groupKind = 0;
    std::memcpy(copy->m_info.name, m_info.name, sizeof m_info.name);
    WalkGuard guard(this);
    if (guard.entered)
        for (EntData* member : GROUP_Members(this)) {
            EntData* c = member->Copy(m);
            // A member that cannot be copied is left out and the rest of the group is still made.
            if (!c) continue;
            c->m_flags.groupKind = copy->m_flags.subtype;
            c->m_flags.layerId = copy->m_flags.layerId;
            LINK_AddPCLink(c, copy, LINK_GROUP, 0, LINK_CLASS_NORMAL);
            if (thelist) thelist->Insert(c);
        }
    // Corners turned by a rotation no longer form an upright box, so the box is made again from
    // the copied members. The transformed corners remain only when no member gives extents.
    SetGroupExtents(17, copy, nullptr, nullptr);
    return copy;
}

short GroupClass::EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) {
    if (m_flags.subtype == kGroupEmpty) return 0;
    WalkGuard guard(this);
    if (!guard.entered) return 0;
    // The defining points first (when shown), then the members; a member hit makes the group
    // the hit, which the selection module records.
    if ((m_flags.displayBits & 1) && gHitHook && gHitHook(this, request, box, info, 0)) return 1;
    // The first member that reports a hit ends the search, so the order of the links decides
    // between overlapping members.
    for (EntData* member : GROUP_Members(this))
        if (member->EntSelect(request, box, info)) {
            if (gHitHook) gHitHook(this, request, box, info, 1);
            return 1;
        }
    return 0;
}

// Both the box and the base class's Regen are redone here, with the box first.
short GroupClass::Regen() {
    CalcExtents(17);
    SetGroupExtents(17, this, nullptr, nullptr);
    EntData::Regen();
    LINK_SetRegenDue(0, this);
    LINK_SetDueMark(this, 0);
    return 1;
}

void GroupClass::Draw(short mode) {
    if (m_flags.subtype == kGroupEmpty) return;
    // Only a plain draw turns into a highlight; a selected group drawn to erase or as a rubber
    // band keeps the mode asked for.
    if (m_flags.selected && mode == kDrawNormal) mode = kDrawHighlight;
    ENTU_SetColor(this, mode, nullptr);
    WalkGuard guard(this);
    if (!guard.entered) return;
    // The negative of the mode counts as a rubber band too.
    if (std::abs(mode) == kDrawXor) {
        // A rubber band is the group's box.
        if (m_pts && NumDefPts == 8 && curview) {
            const Pt3D n = curview->viewNorm;
            // Looking straight along an axis, the box is seen as a rectangle, so one outline
            // replaces its twelve edges. The comparison is exact, and a slightly tilted view draws
            // the full box.
            const bool alongAxis =
                std::fabs(n.x) == 1 || std::fabs(n.y) == 1 || std::fabs(n.z) == 1;
            if (alongAxis) {
                Pt3D lo, hi;
                DSP_BoxViewExtents(m_pts[0], m_pts[6], &lo, &hi);
                // Five points, the last equal to the first, close the outline. They are in view
                // coordinates and are turned into model points before drawing.
                const double xs[5] = {lo.x, hi.x, hi.x, lo.x, lo.x};
                const double ys[5] = {lo.y, lo.y, hi.y, hi.y, lo.y};
                Pt3D rect[5];
                for (int i = 0; i < 5; ++i)
                    curview->ViewToMod(xs[i], ys[i], 0, &rect[i].x, &rect[i].y, &rect[i].z);
                DSP_DrawLine(5, rect, nullptr, 2);
            } else {
                DSP_DrawBox(m_pts);
            }
        }
    } else {
        DrawMembers(mode);
    }
    if (globals) globals->m_drawn = 1;
    if ((m_flags.displayBits & 1) && !HasBBox()) {
        ENTU_SetColor(this, mode, nullptr);
        Hilite(2, mode);
    }
    if (!PREFS_DisplayPrefs().m_selectByColor && (mode == kDrawHighlight || m_flags.selected))
        ENTSEL_DrawEnds(this, mode);
    if (m_numSelectPIds > 0) ENTU_DrawSelectMarkers(this, mode);
    if (m_flags.selected) DrawBBox(mode);
}

// In two-pass drawing a member takes the group's selection and transparency for the length of its
// Draw call, so that the whole group falls into one pass. Both values are put back afterwards, and
// an early exit added between would leave the member altered.
void GroupClass::DrawMembers(short mode) {
    const bool twoPass = GROUP_TwoPass != 0;
    for (EntData* member : GROUP_Members(this)) {
        if (m_info.layerCheck && !LayerShown(member)) continue;
        if (twoPass) {
            const unsigned char selected = member->m_flags.selected;
            const unsigned char transparent = member->m_transparent;
            member->m_flags.selected = m_flags.selected;
            member->m_transparent = m_transparent;
            // For a transparent group this is true while GROUP_Transparent is 1 and false while it
            // is 0. A nested group is called in either pass and sorts out its own members, with
            // the transparency just lent to it; when printing, the pass is not looked at.
            const bool inPass = (member->m_transparent != 0) == (GROUP_Transparent == 1);
            if (member->m_flags.type == ENT_GROUP || inPass || (globals && globals->m_printing))
                member->Draw(mode);
            member->m_flags.selected = selected;
            member->m_transparent = transparent;
        } else {
            member->Draw(mode);
        }
        member->m_flags.redrawMark = 1;
        member->m_flags.membership = 2;
    }
}

// Draws the text members directly in the group; texts inside nested groups are not reached.
void GROUP_Draw2D(short mode, GroupClass* group) {
    if (!group) return;
    for (EntData* member : GROUP_Members(group)) {
        if (member->m_flags.type != ENT_TEXT) continue;
        if (group->Info().layerCheck && !LayerShown(member)) continue;
        member->Draw(mode);
        member->m_flags.redrawMark = 1;
        member->m_flags.membership = 2;
    }
}

short GroupClass::RemoveLinks(short saveUndo, short makePlain) {
    // Recorded, the dissolving is undone whole: the members' flags, the links, the kind and
    // the group itself.
    for (EntData* member : GROUP_Members(this)) {
        // Has to come before the flags are cleared, or the cleared values would be recorded.
        if (saveUndo) member->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
        member->m_flags.membership = 0;
        member->m_flags.groupKind = 0;
        member->m_flags.redrawMark = 1;
        member->DrawAllWindows(kDrawNormal);
        member->CalcExtents(17);
    }
    // Only now, because the loop above finds the members through these links.
    LINK_RemoveLinks(this, saveUndo, makePlain);
    // Records the subtype while it is still the old one. The empty kind set next makes Draw and
    // EntSelect pass the group over.
    if (saveUndo) Undo(UNDO_FLAG, UNDO_FLG_SUBTYPE);
    m_flags.SetSubType(kGroupEmpty);
    if (saveUndo && m_flags.deleted == 0)
        Undo(UNDO_FLAG, UNDO_FLG_DELETE);
    else
        m_flags.SetDeleted(2);
    return 1;
}

void GroupClass::Color(RGB8 const& c) {
    EntData::Color(c);
    WalkGuard guard(this);
    if (!guard.entered) return;
    for (EntData* member : GROUP_Members(this))
        member->Color(c);
}

void GroupClass::Color(short r, short g, short b) {
    Color(RGB8(static_cast<unsigned char>(r), static_cast<unsigned char>(g),
               static_cast<unsigned char>(b)));
}

// The null or non-null state of ent is handed down, but each member gets itself in place of the
// group's argument. The return value is the group's former layer; those of the members are not
// reported.
unsigned short GroupClass::ChangeLayer(unsigned short layer, EntData* ent) {
    const unsigned short old = EntData::ChangeLayer(layer, ent);
    WalkGuard guard(this);
    if (!guard.entered) return old;
    for (EntData* member : GROUP_Members(this))
        member->ChangeLayer(layer, ent ? member : nullptr);
    return old;
}

// Takes curves and points that are direct members and does not look into nested groups, unlike the
// curve overload of GROUP_Expand. The result is added to curves in sorted order when
// CURVE_SortList succeeds; a single curve, or a set it cannot sort, is added in link order.
void GroupClass::GetCurves(kvoList* curves) const {
    if (!curves) return;
    kvoList found;
    for (EntData* member : GROUP_Members(this))
        if (member->ClassType() == ENT_CLASS_CURVE || member->m_flags.type == ENT_POINT)
            found.Add(member);
    if (found.Qty() == 0) return;
    if (found.Qty() == 1 || !CURVE_SortList(&found, curves, 0.0001, 0))
        for (long i = 0; i < found.Qty(); ++i)
            curves->Add(found.Data(i));
}

void GroupClass::SetLineWeight(float w) {
    m_flags.pen.SetWidth(w);
    WalkGuard guard(this);
    if (!guard.entered) return;
    for (EntData* member : GROUP_Members(this)) {
        if (auto* g = dynamic_cast<GroupClass*>(member))
            g->SetLineWeight(w);
        else
            member->m_flags.pen.SetWidth(member->m_flags.pen.GetWidth() * w);
    }
}

// Covers the direct members only; the group's own flags are not recorded here.
void GroupClass::SetFlagsUndo() {
    for (EntData* member : GROUP_Members(this))
        member->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
}

// The new group belongs to the caller and is not put into a list here. Null entries in the list
// are skipped by GROUP_AddMember.
GroupClass* GROUP_CreateFromList(kvoList* list) {
    if (!list || list->Qty() == 0) return nullptr;
    auto* group = new (std::nothrow) GroupClass;
    if (!group) return nullptr;
    // Set before the members are added, since GROUP_AddMember copies the subtype into their flags.
    group->m_flags.SetSubType(kGroupInUse);
    for (long i = 0; i < list->Qty(); ++i)
        GROUP_AddMember(group, static_cast<EntData*>(list->Data(i)));
    group->Regen();
    return group;
}

// Gives back deleted members as well, so a caller that wants live ones has to filter, as the
// overload below does.
short GROUP_Expand(EntData* group, kvoList* list, short recurse, kvoList* owners) {
    if (!group || !list || group->m_flags.type != ENT_GROUP) return 0;
    ExpandInto(group, list, recurse, owners);
    return list->Qty() > 0 ? 1 : 0;
}

void GROUP_Expand(GroupClass* group, kvoList& curves) {
    if (!group) return;
    kvoList all;
    GROUP_Expand(group, &all, 1, nullptr);
    for (long i = 0; i < all.Qty(); ++i)
        if (auto* e = static_cast<EntData*>(all.Data(i));
            e && !e->m_flags.deleted && e->ClassType() == ENT_CLASS_CURVE)
            curves.Add(e);
}

namespace {

// A member whose membership mark is 0 is skipped, and when it is a group its own members are
// skipped with it.
void SetMemberSelect(EntData* group, short value) {
    WalkGuard guard(group);
    if (!guard.entered) return;
    for (EntData* m : GROUP_Members(group)) {
        if (!m->m_flags.membership) continue;
        m->m_flags.selected = static_cast<unsigned char>(value);
        if (m->m_flags.type == ENT_GROUP) SetMemberSelect(m, value);
    }
}

} // namespace

// Writes value into the members of the live groups in the current list, or with onlySelected just
// those of selected groups. The groups' own flags are not changed.
void GROUP_UpdateSelectFlags(short onlySelected, short value) {
    // Every selection broadcast asks this twice: a drawing that never held a group is not walked.
    if (!thelist || !thelist->MayHold(ENT_GROUP)) return;
    bool set = false;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || e->m_flags.type != ENT_GROUP || e->m_flags.deleted) continue;
        if (onlySelected && !e->m_flags.selected) continue;
        SetMemberSelect(e, value);
        set = true;
    }
    // The flags were written directly, so the selection count is renewed, once after the walk and
    // only when a group was found.
    if (set) ENTSEL_RecountCensus();
}

// Clears the flag before the erase draw. Only direct members are handled; those inside a nested
// group keep their flags.
void GroupDeSelect(EntData* group) {
    for (EntData* m : GROUP_Members(group)) {
        m->m_flags.selected = 0;
        m->DrawAllWindows(kDrawErase);
    }
}
