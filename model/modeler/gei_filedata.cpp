// Modeler data inside native drawing files: the data of one entity in its record, the block of
// the older forms at the end of the file, and the binding of what is read back.

#include "model/modeler/gei_filedata.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/filestream/fileio.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_check.h"
#include "foundation/kernel/api_rgb.h"
#include "foundation/kernel/api_save.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/file_info.h"
#include "foundation/kernel/topology.h"
#include "foundation/system/sys_beep.h"
#include "model/curves/acurve.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/generic.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/attrib_kvoid.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"

short gFileMethod = 1;

namespace {

constexpr unsigned char kBareBody = 16; // a solid that is only its body
constexpr unsigned char kHistoryContainer = 53;
constexpr short kUnreadable = 3;
constexpr char kRawBytes = 4; // the stream mode of plain bytes

std::unordered_set<const EntData*>& placeholders() {
    static std::unordered_set<const EntData*> set;
    return set;
}

// The entities marked unreadable since the reader last asked.
std::unordered_set<const EntData*>& unreadable() {
    static std::unordered_set<const EntData*> set;
    return set;
}

// What a save writes: the entities' own objects, each with the records its data gives it (the
// entity's colour, the block's entity id) in place of the object's own. Nothing of the drawing's
// objects changes, and an object two entities share is written for each.
using SaveList = std::vector<saved_entity>;

attrib_record colour_record(const EntData* entity) {
    const RGB8 c = entity->Color();
    return rgb_attrib_record(rgb_color{c.red / 255.0, c.green / 255.0, c.blue / 255.0});
}

attrib_record id_record(long id) {
    attrib_record r;
    ATTRIB_KVOID* a = new ATTRIB_KVOID(nullptr, id);
    save_attrib(*a, r);
    a->lose();
    return r;
}

saved_entity* add_object(EntData* entity, SaveList& list, short colour) {
    ENTITY* object = GEI_GetEntity(entity);
    if (!object) return nullptr;
    list.push_back(saved_entity{object, {}});
    if (colour) list.back().records.push_back(colour_record(entity));
    return &list.back();
}

// A solid's data is worth writing when it is free-standing and live, or when a live entity
// is reached through its links (a deleted step of a live history). Whether one is reached does
// not depend on the way, so each entity is looked at once.
bool reaches_live(EntData* e, std::unordered_set<const EntData*>& seen) {
    if (!e || !seen.insert(e).second) return false;
    if (e->m_flags.membership == 0 && e->m_flags.deleted == 0) return true;
    for (SmartStruct* r = e->m_links; r; r = r->next)
        if (reaches_live(r->target, seen)) return true;
    return false;
}

bool is_good(EntData* e) {
    auto* solid = dynamic_cast<SolidClass*>(e);
    if (!solid || !e->m_flags.IsType(ENT_SOLID)) return true;
    if (e->m_flags.subtype == kHistoryContainer) return false;
    std::unordered_set<const EntData*> seen;
    return reaches_live(e, seen);
}

// A solid or surface: its object, coloured when asked; without `all` a solid that keeps no
// modeler data (SaveACISData) is left out.
void add_solid(EntData* entity, SaveList& list, short all, short colour) {
    auto* solid = dynamic_cast<SolidClass*>(entity);
    if (!all && solid && entity->m_flags.type == ENT_SOLID && !solid->SaveACISData()) return;
    add_object(entity, list, colour);
}

// A modeler curve: its object, or with asWire a wire body made of it (into `made`, which the
// caller deletes after the save). The object is kept whole when it is a body: this layer's data
// carries a body's edges only with their body.
void add_curve(EntData* entity, SaveList& list, std::vector<ENTITY*>& made, short asWire,
               short colour) {
    if (!asWire) {
        add_object(entity, list, colour);
        return;
    }
    BODY* wire = nullptr;
    if (!GEI_KVOToWire(entity, wire) || !wire) return;
    made.push_back(wire);
    list.push_back(saved_entity{wire, {}});
    if (colour) list.back().records.push_back(colour_record(entity));
}

// What an entity puts into a save: its own object, or its group members' (recursively).
void add_entity(EntData* entity, SaveList& list, std::vector<ENTITY*>& made, short curveMode,
                short solidMode);

void add_group(EntData* group, SaveList& list, std::vector<ENTITY*>& made, short curveMode,
               short solidMode) {
    std::unordered_set<const EntData*> seen{group};
    std::vector<EntData*> todo{group};
    while (!todo.empty()) {
        EntData* g = todo.back();
        todo.pop_back();
        for (SmartStruct* r = g ? g->m_links : nullptr; r; r = r->next) {
            EntData* m = r->target;
            if (r->kind != LINK_GROUP || r->direction != LINK_DIR_CHILD || !m) continue;
            if (!seen.insert(m).second) continue; // a group reached twice, or a loop
            if (m->m_flags.type == ENT_GROUP)
                todo.push_back(m);
            else
                add_entity(m, list, made, curveMode, solidMode);
        }
    }
}

void add_entity(EntData* entity, SaveList& list, std::vector<ENTITY*>& made, short curveMode,
                short solidMode) {
    switch (entity->m_flags.type) {
    case ENT_SOLID:
    case ENT_ASURF:
        add_solid(entity, list, 1, solidMode);
        break;
    case ENT_ACURVE:
        add_curve(entity, list, made, curveMode, solidMode);
        break;
    case ENT_GROUP:
        add_group(entity, list, made, curveMode, solidMode);
        break;
    default:
        break;
    }
}

bool write_bytes(long file, const std::vector<unsigned char>& data) {
    FILEIO_write_rawdata(file, kRawBytes, data.data(), long(data.size()));
    return std::ferror(FILEIO_File(file)) == 0;
}

// Whether a save of this version writes SAT: every version but the layer's own, which keeps the
// layer's codec. SAT carries bodies only: a list with free edges or faces keeps the layer's codec.
bool writes_sat(unsigned major, unsigned minor, const SaveList& list) {
    if (major == unsigned(get_major_version()) && minor == unsigned(get_minor_version()))
        return false;
    for (const saved_entity& e : list)
        if (!is_BODY(e.entity)) return false;
    return true;
}

// Saves the list at the file's position in the form the version asks for. False when the save
// failed (reported; nothing is written then) or the file would not take the data.
bool save_list(long file, const SaveList& list, EntData* entity, unsigned major, unsigned minor) {
    GEI_SetApplicationFileInfo();
    std::vector<unsigned char> data;
    outcome r;
    if (writes_sat(major, minor, list)) {
        int was_major = 0, was_minor = 0;
        get_save_version(was_major, was_minor);
        r = api_save_version(int(major), int(minor));
        if (r.ok()) r = api_save_entities_sat(list, false, data);
        api_save_version(was_major, was_minor);
    } else {
        r = api_save_entities(list, data);
    }
    if (!r.ok()) {
        ReportError(r, entity, nullptr);
        return false;
    }
    return write_bytes(file, data);
}

// Up to n bytes from the file's position; the count read.
size_t read_bytes(long file, unsigned char* out, size_t n) {
    const long got = n ? FILEIO_read_rawdata(file, kRawBytes, out, long(n)) : 0;
    return got > 0 ? size_t(got) : 0;
}

// Reads saved data of the layer's own form from the file's position, at most `limit` bytes
// (-1: up to the file's end), and restores it. Data of another form fails as unreadable.
outcome restore_from(long file, long limit, ENTITY_LIST& restored) {
    if (FILEIO_Tell(file) < 0) return outcome(API_FAILED, "the file cannot be read");
    long left = FILEIO_Remaining(file);
    if (limit >= 0 && limit < left) left = limit;
    unsigned char head[SAVED_DATA_HEAD];
    const size_t n =
        read_bytes(file, head, size_t(left) < sizeof head ? size_t(left) : sizeof head);
    size_t size = 0;
    std::string why;
    switch (api_saved_form(head, n)) {
    case saved_form::layer:
        break;
    case saved_form::sat_text:
    case saved_form::sat_binary: {
        // SAT data says where it ends only by its end mark: take what is left, restore up to
        // the mark and stand behind it.
        const long start = FILEIO_Tell(file) - long(n);
        std::vector<unsigned char> data(static_cast<size_t>(left));
        std::copy(head, head + n, data.begin());
        const size_t got = n + read_bytes(file, data.data() + n, size_t(left) - n);
        if (!api_sat_size(data.data(), got, size, &why)) return outcome(BAD_ARGUMENT, why);
        FILEIO_Seek(file, kRawBytes, start + long(size));
        return api_restore_entity_list(data.data(), size, restored);
    }
    case saved_form::unknown:
        return outcome(BAD_ARGUMENT, "not modeler data of a known form");
    }
    if (!api_saved_size(head, n, size, &why)) return outcome(BAD_ARGUMENT, why);
    if (size > size_t(left)) return outcome(BAD_ARGUMENT, "the modeler data is cut short");
    std::vector<unsigned char> data(size);
    std::copy(head, head + n, data.begin());
    if (read_bytes(file, data.data() + n, size - n) != size - n)
        return outcome(BAD_ARGUMENT, "the modeler data is cut short");
    return api_restore_entity_list(data.data(), data.size(), restored);
}

void delete_all(const ENTITY_LIST& list, int from) {
    for (int i = from; i < list.count(); ++i)
        api_del_entity(list[i]);
}

// Binds a restored object to the entity as a read drawing's entity gets it.
void bind(EntData* entity, ENTITY* object) {
    GEI_SetEntity(entity, object);
    if (entity->ClassType() != ENT_CLASS_CURVE) {
        GEI_MakeUniqueIds(object);
        GEI_SetEdgeFaceID(object, 0);
        GEI_UpdateMaxId(entity);
    }
    if (entity->m_flags.deleted == 1) GEI_Delete(entity);
}

bool takes_block_data(EntData* e) {
    return e && gei_HasAcisData(e) && GEI_HasPlaceholder(e);
}

} // namespace

namespace {
GEI_SATImporter& sat_importer() {
    static GEI_SATImporter importer = nullptr;
    return importer;
}
} // namespace

void GEI_SetSATImporter(GEI_SATImporter importer) {
    sat_importer() = importer;
}

void GEI_SetFileMode(short mode) {
    gFileMethod = mode;
}

short FileThisEntity(const EntData* entity, short mode) {
    if (!entity) return 0;
    const FlagData& f = entity->m_flags;
    switch (mode) {
    case 3:
        return f.selected && !f.deleted ? 1 : 0;
    case 4:
        return f.shown && !f.deleted && f.membership == 0 && entity->CheckFlags() ? 1 : 0;
    case 5:
        return f.membership == 0 ? 1 : 0;
    default:
        return 1;
    }
}

short gei_HasAcisData(EntData* entity) {
    if (!entity) return 0;
    switch (entity->m_flags.type) {
    case ENT_SOLID:
    case ENT_ASURF:
        return 1;
    case ENT_ACURVE: {
        // A curve exploded from a solid's edge rebuilds its edge from the solid.
        auto* c = dynamic_cast<ACurveClass*>(entity);
        return c && entity->m_flags.subtype == ACURVE_EDGE && c->S4 == 1 ? 0 : 1;
    }
    case ENT_GENERIC: {
        auto* kept = dynamic_cast<GenericClass*>(entity);
        const unsigned char t = kept ? kept->m_sourceType : 0;
        return t == ENT_SOLID || t == ENT_ASURF || t == ENT_ACURVE ? 1 : 0;
    }
    default:
        return 0;
    }
}

void GEI_AddSavedEntity(EntData* entity, std::vector<saved_entity>& list,
                        std::vector<ENTITY*>& made, short curveMode, short solidMode) {
    if (entity) add_entity(entity, list, made, curveMode, solidMode);
}

void add_Solid(EntData* entity, ENTITY_LIST* list, short all, short colour) {
    SaveList saved;
    if (entity && list) add_solid(entity, saved, all, colour);
    for (const saved_entity& e : saved)
        list->add(e.entity);
}

void add_Curve(EntData* entity, ENTITY_LIST* list, short asWire, short colour) {
    SaveList saved;
    std::vector<ENTITY*> made;
    if (entity && list) add_curve(entity, saved, made, asWire, colour);
    for (const saved_entity& e : saved)
        list->add(e.entity);
}

void gei_WriteGroupEnt(EntData* group, ENTITY_LIST* list, short curveMode, short solidMode) {
    SaveList members;
    std::vector<ENTITY*> made;
    if (group && list) add_group(group, members, made, curveMode, solidMode);
    for (const saved_entity& m : members)
        list->add(m.entity);
}

short GEI_WriteEntity(EntData* entity, long file, char mode) {
    (void)mode; // the data is the same bytes in both forms
    if (!entity || !file) return 0;
    if (!is_good(entity)) return 0;
    if (!FileThisEntity(entity, gFileMethod)) return 0;
    SaveList list;
    std::vector<ENTITY*> made;
    add_entity(entity, list, made, 0, 1);
    if (list.empty()) return 0;
    // A failed save writes nothing, and says so: the record's flag becomes 0.
    unsigned major = 0, minor = 0;
    GEI_GetGEVersion(&major, &minor);
    return save_list(file, list, entity, major, minor) ? 1 : 0;
}

short GEI_ReadEntity(EntData* entity, long file, char mode) {
    (void)mode;
    if (!entity || !file) return 0;
    ENTITY_LIST restored;
    const outcome r = restore_from(file, -1, restored);
    if (!r.ok() || restored.count() == 0) {
        if (gei_HasAcisData(entity)) GEI_SetEntity(entity, nullptr);
        return 0;
    }
    if (GEI_CheckOnOpen()) {
        ENTITY_LIST problems;
        if (!api_check_entity(restored[0], problems).ok()) {
            delete_all(restored, 0);
            if (gei_HasAcisData(entity)) GEI_SetEntity(entity, nullptr);
            return 0;
        }
    }
    // The entity takes the first object; one it cannot hold, and any further ones, go.
    int used = 0;
    if (gei_HasAcisData(entity) && entity->m_flags.type != ENT_GENERIC) {
        bind(entity, restored[0]);
        used = GEI_GetEntity(entity) == restored[0] || entity->m_flags.deleted == 1 ? 1 : 0;
    }
    delete_all(restored, used);
    return 1;
}

void GEI_SetCheckOnOpen(short on) {
    if (prefs && prefs->m_filing) prefs->m_filing->m_acisCheckOnOpen = on ? 1 : 0;
}

short GEI_CheckOnOpen() {
    return prefs && prefs->m_filing && prefs->m_filing->m_acisCheckOnOpen ? 1 : 0;
}

short GEI_WriteEntityData(EntData* entity, long file, char mode) {
    if (!FILEIO_File(file)) return 0;
    const long at = FILEIO_Tell(file);
    FILEIO_write_short(file, mode, 1);
    if (GEI_WriteEntity(entity, file, mode)) return 1;
    // Nothing followed the flag: say so in its place.
    const long end = FILEIO_Tell(file);
    if (at >= 0 && end >= at && FILEIO_Seek(file, mode, at) == 0) {
        FILEIO_write_short(file, mode, 0);
        FILEIO_Seek(file, mode, end);
    }
    return 0;
}

short GEI_ReadEntityData(EntData* entity, long file, char mode) {
    const short flag = FILEIO_read_short(file, mode);
    if (flag == 0) return 1;
    if (flag == 1 && GEI_ReadEntity(entity, file, mode)) return 1;
    GEI_MarkUnreadable(entity);
    return 0;
}

short GEI_EmbedsEntity(EntData* entity, short mode) {
    // A solid that rebuilds from its own data leaves its body out (its marker says so).
    if (auto* solid = dynamic_cast<SolidClass*>(entity);
        solid && entity->m_flags.type == ENT_SOLID && !solid->SaveACISData())
        return 0;
    return entity && gei_HasAcisData(entity) && entity->m_flags.type != ENT_GENERIC &&
                   GEI_GetEntity(entity) && FileThisEntity(entity, mode)
               ? 1
               : 0;
}

void GEI_WritePlaceholder(EntData* entity, long file, char mode, short fileMode) {
    FILEIO_write_pointer(file, mode, GEI_EmbedsEntity(entity, fileMode) ? 1 : 0);
}

void GEI_ReadPlaceholder(EntData* entity, long file, char mode) {
    if (FILEIO_read_pointer(file, mode) == 0 || !entity) return;
    placeholders().insert(entity);
    if (auto* solid = dynamic_cast<SolidClass*>(entity)) solid->m_bodyFollows = 1;
}

short GEI_HasPlaceholder(const EntData* entity) {
    return placeholders().count(entity) ? 1 : 0;
}

void GEI_ClearPlaceholders() {
    placeholders().clear();
}

void GEI_MarkUnreadable(EntData* entity) {
    if (!entity) return;
    unreadable().insert(entity);
    if (gei_HasAcisData(entity) && entity->m_flags.type != ENT_GENERIC)
        GEI_SetEntity(entity, nullptr);
    auto* solid = dynamic_cast<SolidClass*>(entity);
    if (!solid || !entity->m_flags.IsType(ENT_SOLID)) return;
    solid->data.Status = static_cast<unsigned char>(kUnreadable);
    if (entity->m_flags.subtype != kBareBody) LINK_SetDueMark(entity, 1);
}

long GEI_TakeUnreadable(EntData* lastBefore) {
    long n = 0;
    if (thelist && !unreadable().empty())
        for (EntListElement* el = thelist->SetCurrent(lastBefore); el; el = el->Next())
            n += long(unreadable().count(el->Data()));
    unreadable().clear();
    return n;
}

short GEI_EmbedAcisData(long file, unsigned major, unsigned minor, short mode) {
    if (!FILEIO_File(file)) return -1;
    if (!thelist) return 0;
    // One saved body per entity, carrying the entity's id: two entities that share a body each
    // get theirs, so the reader can bind every entity.
    SaveList list;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!GEI_EmbedsEntity(e, mode)) continue;
        if (saved_entity* s = add_object(e, list, 1); s && is_BODY(s->entity))
            s->records.push_back(id_record(e->m_flags.entityId));
    }
    if (list.empty()) return 0;
    return save_list(file, list, nullptr, major, minor) ? 1 : -1;
}

short GEI_ReadSAT(FileNameSpec& spec, long file, short text, EntData* lastBefore, short reid,
                  long size) {
    (void)text; // the data says which form it is
    if (!file) {
        if (sat_importer()) return sat_importer()(spec, reid);
        ReportError(outcome(NOT_SUPPORTED, "SAT files cannot be read"), nullptr, nullptr);
        return 0;
    }
    if (!thelist) return 0;
    std::vector<EntData*> waiting;
    for (EntListElement* el = thelist->SetCurrent(lastBefore); el; el = el->Next())
        if (takes_block_data(el->Data())) waiting.push_back(el->Data());
    if (waiting.empty()) return 1;

    ENTITY_LIST restored;
    const outcome r = restore_from(file, size, restored);
    // The block holds one body per entity that wrote a placeholder, in the same order, so the
    // order binds them; a body whose id names another entity only beeps (ids may have been
    // renumbered on the way in).
    std::vector<bool> bound(waiting.size(), false);
    size_t next = 0;
    for (int i = 0; r.ok() && i < restored.count(); ++i) {
        ENTITY* object = restored[i];
        if (next == waiting.size()) {
            api_del_entity(object); // more bodies than entities
            continue;
        }
        EntData* e = waiting[next];
        const long id = is_BODY(object) ? GEI_GetId(object) : -1;
        if (id != -1 && id != e->m_flags.entityId) SYS_Beep(7);
        bound[next++] = true;
        bind(e, object);
    }
    bool all = true;
    for (size_t k = 0; k < waiting.size(); ++k) {
        placeholders().erase(waiting[k]);
        if (auto* solid = dynamic_cast<SolidClass*>(waiting[k])) solid->m_bodyFollows = 0;
        if (bound[k]) continue;
        all = false;
        GEI_MarkUnreadable(waiting[k]);
    }
    if (!all || !r.ok()) SYS_Beep(7);
    // Unreadable data fails the section, so the reader says the modeler data is missing; the
    // entities themselves stay.
    return r.ok() ? 1 : 0;
}
