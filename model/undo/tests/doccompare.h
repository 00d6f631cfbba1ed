#pragma once
// A document's state as undo must restore it, and a comparison of two states that names the
// first difference. The state holds what a user of the drawing sees or relies on: the list
// order, each entity's flags (without the marks that only drive redrawing, selection and
// regeneration), points, box and links, the layers and the current view. An entity that exists
// only as a pending deletion counts as absent, since undoing a command that made it leaves it
// pending in the list.

#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/views/view.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

struct LinkState {
    int kind, direction, linkClass;
    const EntData* target;
    int32_t targetId;
    std::vector<unsigned char> data;
    bool operator<(LinkState const& o) const {
        return std::tie(kind, direction, linkClass, target, targetId, data) <
               std::tie(o.kind, o.direction, o.linkClass, o.target, o.targetId, o.data);
    }
    bool operator==(LinkState const& o) const { return !(*this < o) && !(o < *this); }
};

struct EntityState {
    int32_t id = 0;
    std::vector<int64_t> flags; // the compared fields of the flag block, in a fixed order
    std::vector<Pt3D> points;
    std::vector<Pt3D> box;
    std::vector<LinkState> links; // sorted: undo may give a record back at another place
    bool Deleted() const { return flags[kDeletedIndex] != 0; }
    static constexpr size_t kDeletedIndex = 9;
};

struct DocState {
    std::vector<const EntData*> order;
    std::map<const EntData*, EntityState> entities;
    std::map<unsigned short, std::pair<int, uint32_t>> layers; // id: own visibility, attributes
    unsigned short work = 0;
    int view = 0;
};

inline std::vector<int64_t> FlagFields(EntData const& e) {
    FlagData const& f = e.m_flags;
    pwLineFont const& p = f.pen;
    RGB8 const c = p.GetRGB();
    return {f.type,
            f.subtype,
            f.resolution,
            f.groupKind,
            f.ownerViewId,
            f.auxByte,
            f.membership,
            f.entityId,
            f.layerId,
            f.deleted, // kDeletedIndex
            f.shown,
            f.locked,
            f.displayBits,
            static_cast<int64_t>(f.bitFlags & ~ENT_BIT_IN_UPDATE),
            e.m_transparent,
            p.GetPenStyle(),
            p.GetLineStyle(),
            p.GetArrowStartByte(),
            p.GetArrowEndByte(),
            static_cast<int64_t>(std::lround(p.GetWidth() * 1e4)),
            static_cast<int64_t>(std::lround(p.GetScale() * 1e4)),
            c.red,
            c.green,
            c.blue};
}

inline DocState TakeState(EntListClass const* list, LayerClass const* layers, ViewClass* view) {
    DocState s;
    for (EntListElement* el = list ? list->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e) continue;
        s.order.push_back(e);
        EntityState& x = s.entities[e];
        x.id = e->m_flags.entityId;
        x.flags = FlagFields(*e);
        for (long i = 0; e->m_pts && i < e->NumDefPts; ++i)
            x.points.push_back(e->m_pts[i]);
        if (e->HasBBox()) {
            x.box.assign(e->BBox().pts, e->BBox().pts + BBOX_NUM_PTS);
            x.box.push_back(e->BBox().origin);
        }
        for (SmartStruct const* r = e->m_links; r; r = r->next) {
            LinkState l{r->kind, r->direction, r->linkClass, r->target, r->targetId, {}};
            if (r->data && r->dataLength > 0) l.data.assign(r->data, r->data + r->dataLength);
            x.links.push_back(l);
        }
        std::sort(x.links.begin(), x.links.end());
    }
    if (layers) {
        kvoList ids;
        layers->FindAll(ids, LAYER_TYPE_ANY, 1, 0xFFFF);
        for (long i = 0; i < ids.Qty(); ++i) {
            const auto id = static_cast<unsigned short>(reinterpret_cast<uintptr_t>(ids.Data(i)));
            if (LayerItem* item = layers->GetLayerItem(id))
                s.layers[id] = {layers->GetLayerBit(id, LAYER_VISIBLE), item->Attributes()};
        }
        s.work = layers->GetWork();
    }
    s.view = view ? view->IsSubType(255) : 0;
    return s;
}

inline bool SamePoint(Pt3D const& a, Pt3D const& b) {
    auto close = [](double u, double v) {
        return std::fabs(u - v) <= 1e-6 * std::max(1.0, std::max(std::fabs(u), std::fabs(v)));
    };
    return close(a.x, b.x) && close(a.y, b.y) && close(a.z, b.z);
}

inline bool SamePoints(std::vector<Pt3D> const& a, std::vector<Pt3D> const& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SamePoint(a[i], b[i])) return false;
    return true;
}

// "" when the states are equal, else the first difference found.
inline std::string CompareStates(DocState const& a, DocState const& b) {
    std::ostringstream out;
    std::vector<const EntData*> all = a.order;
    for (const EntData* e : b.order)
        if (!a.entities.count(e)) all.push_back(e);
    for (const EntData* e : all) {
        auto ia = a.entities.find(e), ib = b.entities.find(e);
        const bool inA = ia != a.entities.end(), inB = ib != b.entities.end();
        if (!inA || !inB) {
            // Existing on one side only: it must be a pending (or final) deletion there.
            EntityState const& x = inA ? ia->second : ib->second;
            if (!x.Deleted()) {
                out << "entity " << x.id << " exists live on one side only";
                return out.str();
            }
            continue;
        }
        EntityState const& x = ia->second;
        EntityState const& y = ib->second;
        if (x.flags != y.flags) {
            for (size_t i = 0; i < x.flags.size(); ++i)
                if (x.flags[i] != y.flags[i]) {
                    out << "entity " << x.id << ": flag field " << i << " is " << x.flags[i]
                        << " and " << y.flags[i];
                    return out.str();
                }
        }
        if (!SamePoints(x.points, y.points)) {
            out << "entity " << x.id << ": points differ:";
            for (size_t i = 0; i < std::max(x.points.size(), y.points.size()); ++i) {
                out << " [" << i << "]";
                if (i < x.points.size())
                    out << " (" << x.points[i].x << ", " << x.points[i].y << ", " << x.points[i].z
                        << ")";
                if (i < y.points.size())
                    out << " / (" << y.points[i].x << ", " << y.points[i].y << ", " << y.points[i].z
                        << ")";
            }
            return out.str();
        }
        if (!SamePoints(x.box, y.box)) {
            out << "entity " << x.id << ": boxes differ";
            return out.str();
        }
        if (!(x.links == y.links)) {
            out << "entity " << x.id << ": links differ (" << x.links.size() << " and "
                << y.links.size() << " records)";
            return out.str();
        }
    }
    // The entities both sides hold keep their relative order.
    std::vector<const EntData*> orderA, orderB;
    for (const EntData* e : a.order)
        if (b.entities.count(e)) orderA.push_back(e);
    for (const EntData* e : b.order)
        if (a.entities.count(e)) orderB.push_back(e);
    if (orderA != orderB) return "the list order differs";
    if (a.layers != b.layers) return "the layers differ";
    if (a.work != b.work) return "the work layer differs";
    if (a.view != b.view) return "the view differs";
    return "";
}

// Every link record has its partner: the target holds a record pointing back with the same
// kind, class and link id in the other direction.
inline std::string CheckPairs(EntListClass const* list) {
    for (EntListElement* el = list ? list->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        for (SmartStruct const* r = e->m_links; r; r = r->next) {
            if (!r->target) continue;
            bool found = false;
            for (SmartStruct const* p = r->target->m_links; p && !found; p = p->next)
                found = p->target == e && p->kind == r->kind && p->linkClass == r->linkClass &&
                        p->linkId == r->linkId && p->direction != r->direction;
            if (!found)
                return "entity " + std::to_string(e->m_flags.entityId) +
                       " has a record without partner";
        }
    }
    return "";
}
