#pragma once
// LEAST FORM of the feature history walks, the thin feature classes (shell and face operation),
// the copy of a solid and its part data, until the feature history and the feature classes
// are built. Included by solid.h.

#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/core/kvobitfield.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/ui/quickbar/quickbar.h"

#include <map>
#include <new>
#include <string>
#include <unordered_set>
#include <utility>

// A shell (subtype 230): a default wall thickness and the faces with one of their own. Its
// faces are the `Id`s of its misc records.
class ShellSolidClass : public SolidClass {
public:
    ShellSolidClass() { m_flags.SetSubType(230); }

    // The thickness and flag of a face with properties of its own; 0 for the others.
    short GetFaceProperties(long faceId, double* thickness, short* flag) const {
        auto it = m_faceProperties.find(static_cast<int32_t>(faceId));
        if (it == m_faceProperties.end()) return 0;
        if (thickness) *thickness = it->second.first;
        if (flag) *flag = it->second.second;
        return 1;
    }

    double m_thickness = 0;
    std::map<int32_t, std::pair<double, short>> m_faceProperties; // face id: thickness, flag
};

// 1 when the faces of the shell's records carry more than one distinct non-zero thickness (a
// face without properties counts with the default thickness, a flagged face as 0).
inline short SOLIDU_MultiWallShellThickness(SolidClass* shell) {
    auto* s = dynamic_cast<ShellSolidClass*>(shell);
    if (!s) return 0;
    bool have = false;
    double first = 0;
    for (long i = 0; i < s->MiscCount(); ++i) {
        const long face = s->MiscAt(i)->Id;
        double t = s->m_thickness;
        short flag = 0;
        if (!s->GetFaceProperties(face, &t, &flag)) t = s->m_thickness;
        if (flag) t = 0;
        if (t == 0) continue;
        if (!have) {
            have = true;
            first = t;
        } else if (t != first) {
            return 1;
        }
    }
    return 0;
}

// The feature solid in a solid's history that made the face or edge with that persistent id. No
// feature history exists in this form: the answer comes from the hook (set by tests), 0 without
// one.
using SOLIDU_FeatureParentFn = short (*)(SolidClass* solid, long id, SolidClass** parent);
inline SOLIDU_FeatureParentFn& SOLIDU_FeatureParentHook() {
    static SOLIDU_FeatureParentFn hook = nullptr;
    return hook;
}
inline short SOLIDU_GetFeatureParent(SolidClass* solid, long id, SolidClass** parent, short a,
                                     short b) {
    (void)a;
    (void)b;
    if (parent) *parent = nullptr;
    SOLIDU_FeatureParentFn hook = SOLIDU_FeatureParentHook();
    return hook && solid && parent ? hook(solid, id, parent) : 0;
}

// The first (root) solid of e's feature history, found through its feature parents; e itself
// when it has none.
inline EntData* SOLIDU_GetFirstHistoryParent(EntData* e) {
    std::unordered_set<const EntData*> seen{e};
    EntData* parent = nullptr;
    while (e && LINK_GetFeatureParent(e, 1, &parent) && parent && seen.insert(parent).second)
        e = parent;
    return e;
}

// The hidden history container (subtype 53) of the solid's feature history: a child of kind 105
// of its first history parent; containers and sketches are their own. With create it is made
// (hidden, in the current list) when the history has steps but no container; null for a solid
// without a history.
inline SolidClass* SOLIDU_GetHistoryContainer(SolidClass* solid, short create) {
    if (!solid) return nullptr;
    const unsigned char sub = solid->m_flags.subtype;
    if (sub == 53 || sub == 237) return solid;
    auto* root = dynamic_cast<SolidClass*>(SOLIDU_GetFirstHistoryParent(solid));
    if (!root) return nullptr;
    for (SmartStruct* r = root->m_links; r; r = r->next) {
        auto* c = dynamic_cast<SolidClass*>(r->target);
        if (r->direction == LINK_DIR_CHILD && r->kind == LINK_SOLID_HISTORY && c &&
            c->m_flags.subtype == 53 && c->m_flags.deleted == 0)
            return c;
    }
    EntData* step = nullptr;
    if (!create || !thelist || !LINK_GetFeatureChild(root, 1, &step, 1)) return nullptr;
    auto* container = new (std::nothrow) SolidClass;
    if (!container) return nullptr;
    container->m_flags.SetSubType(53);
    container->m_flags.membership = 1;
    if (!thelist->Insert(container)) {
        delete container;
        return nullptr;
    }
    LINK_AddPCLink(root, container, LINK_SOLID_HISTORY, 0, LINK_CLASS_NORMAL);
    return container;
}

// The last solid of s's history, found through feature children (through split nodes: the first
// piece); a container starts from its history's root. The flags for deleted and hidden steps
// are not looked at in this form: only live steps are followed.
inline SolidClass* SOLIDU_GetLastHistory(SolidClass* s, short, short, short) {
    EntData* e = s;
    EntData* root = nullptr;
    if (s && s->m_flags.subtype == 53 && LINK_GetPLink(s->m_links, LINK_SOLID_HISTORY, 1, &root) &&
        root)
        e = root;
    std::unordered_set<const EntData*> seen{e};
    EntData* child = nullptr;
    while (e && LINK_GetFeatureChild(e, 1, &child, 1) && child && seen.insert(child).second)
        e = child;
    return dynamic_cast<SolidClass*>(e);
}

// Brings the solid's solid parents up to date before a level-0 record; nothing to do in this
// form, whose parents regenerate through the link engine.
inline short CheckParents(SolidClass* s) {
    (void)s;
    return 1;
}

// A new solid (in no list, without links) that copies from's points, its values and lists and
// its modeler body (through the modeler binding of the feature clue queries).
inline short SOLIDU_CreateCopySolid(SolidClass* from, SolidClass** to) {
    if (to) *to = nullptr;
    if (!from || !to) return 0;
    SolidClass* copy = nullptr;
    if (auto* shell = dynamic_cast<ShellSolidClass*>(from)) {
        auto* s = new (std::nothrow) ShellSolidClass;
        if (s) {
            s->m_thickness = shell->m_thickness;
            s->m_faceProperties = shell->m_faceProperties;
        }
        copy = s;
    } else {
        copy = new (std::nothrow) SolidClass;
    }
    if (!copy) return 0;
    copy->m_flags = ENTU_CopyFlags(&from->m_flags);
    if (from->AllocatedPts()) copy->AssignPts(from->AccessPts(0), from->NumDefPts);
    SOLIDU_CopySolidData(from, copy);
    if (from->data.Body && FEATU_ClueQueries().copyEntity)
        FEATU_ClueQueries().copyEntity(from, copy, 0);
    *to = copy;
    return 1;
}

// The name of an instance (subtypes 220 and 248); empty until instances name themselves.
inline std::string SOLIDU_InstanceName(SolidClass* s) {
    (void)s;
    return {};
}

// The constraint type (1 to 6) of an assembly solid (subtype 45); 0 for any other solid.
inline short SOLIDU_AssemblyType(SolidClass* s) {
    if (!s || s->m_flags.subtype != 45) return 0;
    return s->data.S1 >= 1 && s->data.S1 <= 6 ? s->data.S1 : 0;
}

// The ray-test record of a facet: the lowest and highest window x and y of its corners, made by
// the ray-test set-up of the solid intersection helpers.
struct RayStruct {
    short xMin, xMax, yMin, yMax;
};

// The face instance of a face operation: which face and how.
class TaperSolidClass : public SolidClass {
public:
    void SetFaceProperties(long kind, long face, double value) {
        m_faceKind = kind;
        m_faceId = face;
        m_faceValue = value;
    }
    long m_faceKind = 0;
    long m_faceId = -1;
    double m_faceValue = 0.0;
};

// The kinds of part data are bits of a kvoBitField; the entity list copies all of them (15).
// Copies a solid's part data: the material and the density.
inline void SOLIDU_CopyPartData(const EntData* from, EntData* to, kvoBitField const& what) {
    (void)what;
    auto* a = dynamic_cast<const SolidClass*>(from);
    auto* b = dynamic_cast<SolidClass*>(to);
    if (!a || !b || a == b) return;
    b->data.MaterialId = a->data.MaterialId;
    b->data.Density = a->data.Density;
}

