/*
 * Carries entities between the drawing's entity list and the item vectors that the IGES and STEP
 * translators read and fill. For a write, the callers walk the list, polygons and groups through
 * callbacks that append items, then run the translator inside the replacing writer, so the target
 * changes only after a successful write. For a read, the filled vector goes through an optional
 * healing pass and is then inserted item by item, which consumes its entities and empties it. Both
 * directions work on the shared global list, and a null list is tolerated.
 */
#include "model/exchange/iges/xchgdraw.h"

#include "foundation/basics/replacefile.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_rgb.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/topology.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "model/annotations/group.h"
#include "model/curves/curvesubtypes.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/pwapi.h"
#include "model/modeler/gei_heal.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_sat.h"
#include "model/modeler/gei_session.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_alert.h"

#include <cstdio>

// Mode 3 narrows the walk to selected entities; any other mode takes each one that is not deleted
// and passes CheckFlags. A null list gives no calls.
void XCHG_ForEachWritten(short mode, const std::function<void(EntData*)>& take) {
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        if (EntData* e = el->Data();
            e && !e->m_flags.deleted && e->CheckFlags() && (mode != 3 || e->m_flags.selected))
            take(e);
}

void XCHG_ColourFrom(const EntData* entity, xchg_item& item) {
    RGB8 c;
    if (pw_colorEntity(entity, &c) != 0) return;
    item.has_color = true;
    // Bytes are scaled to the range 0 to 1, so 51 becomes 0.2; InsertItem reverses this with
    // rounding.
    item.color = {c.red / 255.0, c.green / 255.0, c.blue / 255.0};
}

void IGES_AddPoint(const EntData* point, std::vector<xchg_item>& items) {
    // Point entities of other subtypes, or without a defining point, add no item.
    if (!point || point->m_flags.subtype != kPointMarker || point->NumDefPts < 1 || !point->m_pts)
        return;
    xchg_item i;
    i.kind = xchg_item::point;
    i.position[0] = point->m_pts[0].x;
    i.position[1] = point->m_pts[0].y;
    i.position[2] = point->m_pts[0].z;
    XCHG_ColourFrom(point, i);
    items.push_back(i);
}

void XCHG_PolygonSegments(EntData* polygon, std::vector<EntData*>& temporaries,
                          const std::function<void(EntData*)>& take) {
    if (!polygon) return;
    // The outline the polygon is drawn as: a rectangle's or a regular polygon's defining points
    // are its corner and centre, not its sides. A kind without an outline is drawn through its
    // defining points.
    if (!polygon->m_dpts || polygon->m_numDPts <= 0) polygon->CalcDisplayPts(2, 0);
    // Tested again because the calculation above may still have left no display points, in which
    // case the defining points are used.
    const bool outline = polygon->m_dpts && polygon->m_numDPts > 0;
    const int32_t n = outline ? polygon->m_numDPts : polygon->m_pts ? polygon->NumDefPts : 0;
    // Each pair of neighbouring points gives one line, so 5 points give 4 lines and fewer than 2
    // give none. No closing line is added: a closed shape needs its last point to repeat its
    // first.
    for (int32_t k = 0; k + 1 < n; ++k) {
        const Pt3D a = outline ? Pt3D(polygon->m_dpts[k]) : polygon->m_pts[k];
        const Pt3D b = outline ? Pt3D(polygon->m_dpts[k + 1]) : polygon->m_pts[k + 1];
        LineClass* line = nullptr;
        if (pw_Line(a, b, &line) != 0 || !line) continue;
        // Recorded before take runs, so the caller can destroy the line whatever take does with
        // it. It must outlive the write, since the item made from it points at its edge.
        temporaries.push_back(line);
        RGB8 c;
        pw_colorEntity(polygon, &c);
        pw_colorEntity(line, c);
        take(line);
    }
}

void XCHG_ForEachMember(EntData* group, const std::function<void(EntData*)>& take) {
    kvoList members;
    GROUP_Expand(group, &members, 0, nullptr);
    for (long k = 0; k < members.Qty(); ++k)
        if (auto* m = static_cast<EntData*>(members.Data(k)); m && !m->m_flags.deleted) take(m);
}

short XCHG_WriteReplacing(const FileNameSpec& target,
                          const std::function<outcome(const char* path)>& write) {
    char full[kFileNameSpecText + 1] = {};
    target.FullName(full, sizeof full);
    FILE_ReplacingFile out(full);
    if (!out.Good()) {
        ReportError(outcome(API_FAILED, "the file cannot be written"), nullptr,
                    out.Told("The file \"" + std::string(full) + "\" cannot be written").c_str());
        return 0;
    }
    // The translator gets the temporary path, never the target's; Commit is reached only when it
    // reports success.
    const outcome r = write(out.Temporary().c_str());
    if (!r.ok()) {
        ReportError(r, nullptr, full);
        return 0;
    }
    if (!out.Commit()) {
        ReportError(outcome(API_FAILED, "the file cannot be written"), nullptr,
                    out.Told("The file \"" + std::string(full) + "\" cannot be written").c_str());
        return 0;
    }
    return 1;
}

namespace {

EntData* LastOfList() {
    return thelist ? thelist->GetLastData() : nullptr;
}

// The entities after `last` go onto the item's level layer, shown.
void PutOnLevel(EntData* last, int level, const char* pattern) {
    if (level < 0 || !pattern || !thelist) return;
    char name[64];
    std::snprintf(name, sizeof name, pattern, level);
    // With no last entity the list was empty, so everything in it is new. Otherwise the flag turns
    // on after last has been passed: with A, B before and C, D added, only C and D change layer.
    bool after = last == nullptr;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (after && e) pw_layerEntity(e, name);
        if (e == last) after = true;
    }
    pw_layerDisplay(name, 1);
}

int InsertItem(xchg_item& i, const char* pattern) {
    // Taken before anything is inserted, since it marks where the new entities begin.
    EntData* last = LastOfList();
    int made = 0;
    if (i.kind == xchg_item::point) {
        PointClass* p = nullptr;
        if (pw_Point(Pt3D(i.position[0], i.position[1], i.position[2]), &p) == 0 && p) {
            if (i.has_color)
                pw_colorEntity(p, RGB8{static_cast<unsigned char>(i.color.red * 255 + 0.5),
                                       static_cast<unsigned char>(i.color.green * 255 + 0.5),
                                       static_cast<unsigned char>(i.color.blue * 255 + 0.5)});
            // The list owns the point once Insert succeeds; until then it must be deleted here.
            if (thelist && thelist->Insert(p))
                made = 1;
            else
                delete p;
        }
    } else if (i.entity) {
        if (i.has_color) api_rh_set_entity_rgb(i.entity, i.color);
        made = AddNewEntity(i.entity, 0);
        // A body is the new entity's or gone; a free face or edge was copied from.
        if (i.kind != xchg_item::body) api_del_entity(i.entity);
        i.entity = nullptr;
    }
    if (made) PutOnLevel(last, i.level, pattern);
    return made;
}

} // namespace

int XCHG_InsertItems(std::vector<xchg_item>& items, bool heal, const char* pattern, int* unmade) {
    if (heal) {
        ENTITY_LIST inputs;
        std::vector<BODY*> sheets;
        // Kept by index so that the clean-up after healing can tell the bodies that went into the
        // pass from valid ones, which must stay.
        std::vector<bool> healing(items.size(), false); // the bodies that go into the pass
        const xchg_item* first = nullptr;
        for (size_t k = 0; k < items.size(); ++k) {
            xchg_item& i = items[k];
            if (i.kind == xchg_item::body && i.entity) {
                // A body the check finds valid goes in as it came: healing it would cost many
                // times the reading and could only change it. Loose faces are always sewn.
                if (GEI_CheckEntity(i.entity)) continue;
                healing[k] = true;
                inputs.add(i.entity);
            } else if (i.kind == xchg_item::face && i.entity) {
                FACE* face = static_cast<FACE*>(i.entity);
                BODY* sheet = nullptr;
                if (!api_sheet_from_ff(1, &face, sheet).ok() || !sheet) continue;
                // The sheets exist only as input to the pass and are deleted after it, whether it
                // succeeds or not.
                sheets.push_back(sheet);
                inputs.add(sheet);
            } else {
                continue;
            }
            if (!first) first = &i;
        }
        if (inputs.count() > 0) {
            StitchOptions o;
            o.simplify = 1;
            o.stitchTolerance = 0.1;
            o.healTolerance = 0.1;
            o.makeTolerant = 1;
            o.split = 0;
            o.check = 1;
            ENTITY_LIST results;
            const short healed = GEI_HealBody(&inputs, &results, o);
            for (BODY* s : sheets)
                api_del_entity(s);
            if (healed > 0 && results.count() > 0) {
                // The joined body takes the colour and level of the first item that went in. It is
                // copied before push_back, which may reallocate the vector that first points into.
                xchg_item joined = *first;
                joined.kind = xchg_item::body;
                joined.entity = results[0];
                for (size_t k = 0; k < items.size(); ++k)
                    if ((items[k].kind == xchg_item::face || healing[k]) && items[k].entity) {
                        api_del_entity(items[k].entity);
                        items[k].entity = nullptr;
                    }
                items.push_back(joined);
            } else {
                // On failure the original items keep their entities, so after the alert they are
                // inserted as they were read.
                for (int k = 0; k < results.count(); ++k)
                    api_del_entity(results[k]);
                SYS_AlertDialog(4, SS_Text(kStr5113_ImportedFacesCouldNot).c_str(),
                                SS_Text(kStr833_IGESHealing).c_str());
            }
        }
    }
    int made = 0;
    // Items emptied by healing are skipped and do not count as unmade: three faces sewn into one
    // body are one insertion. Points carry no entity, so they are let through by kind. The unmade
    // counter is added to, not reset, so the caller must start it at zero.
    for (xchg_item& i : items)
        if (i.entity || i.kind == xchg_item::point) {
            const int one = InsertItem(i, pattern);
            made += one;
            if (!one && unmade) ++*unmade;
        }
    items.clear();
    return made;
}
