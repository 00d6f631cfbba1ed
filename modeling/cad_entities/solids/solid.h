#pragma once
// LEAST FORM of the solid entity, until solids are built: the fields the entity model and the
// modeler interface read (display settings, surface analysis, per-face colours, the modeler body,
// its edge curves and the face and edge ids the solid keeps for it), the face instance of a
// face move, the feature data the feature clues refer to and the walks of a feature history. A
// solid has no part data to copy and no quick-bar fields of its own yet. Every virtual member stays
// in this header, so the entity core can recognise solids without linking them.

#include "modeling/base/kvolist.h"
#include "modeling/cad_entities/core/cplane.h"
#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/core/featclues.h"
#include "modeling/cad_entities/core/kvobitfield.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/cad_entities/core/surfanal.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/surfaces/facelist.h"
#include "modeling/ui/quickbar/quickbar.h"

#include <cmath>
#include <map>
#include <new>
#include <unordered_set>
#include <utility>
#include <vector>

class ENTITY;

// One element of a feature step's element list: the edge it works on with the edge's two faces
// (and the alternative edge id of a blend of type 3), or the face it works on.
struct SolidFeatureElement {
    int32_t edgeId = 0;
    int32_t altEdgeId = 0;
    int32_t face1 = 0;
    int32_t face2 = 0;
    int32_t faceId = 0;
};

// One per-edge or per-face record of a solid. Field codes: 1 and 3 value 1, 2 and 4 value 2,
// 13-15 values 3-5, 9 the id, 5 point edge, 6 spare, 7 and 12 first face, 8 second face, 10 and
// 11 chain flag, 16 flip flag.
struct SolidMiscClass {
    double m_value[5] = {0, 0, 0, 0, 0};
    int32_t m_id = 0, m_pointEdge = -1, m_spare = -1, m_face1 = -1, m_face2 = -1;
    int16_t m_chain = 0, m_flip = 0;

    // Reads one field by its code into d (doubles) or l (the others); 0 for an unknown code.
    short GetMiscData(short code, long* l, double* d) const {
        if (const double* v = DoubleField(code)) {
            if (d) *d = *v;
            return 1;
        }
        if (const int32_t* i = IntField(code)) {
            if (l) *l = *i;
            return 1;
        }
        const int16_t* f = FlagField(code);
        if (f) {
            if (l) *l = *f;
            return 1;
        }
        return 0;
    }
    // Sets one field by its code; flags take the low 16 bits of the value.
    void SetMiscData(short code, long value, double x) {
        if (double* dv = const_cast<double*>(DoubleField(code)))
            *dv = x;
        else if (int32_t* i = const_cast<int32_t*>(IntField(code)))
            *i = static_cast<int32_t>(value);
        else if (int16_t* f = const_cast<int16_t*>(FlagField(code)))
            *f = static_cast<int16_t>(value);
    }

private:
    const double* DoubleField(short code) const {
        switch (code) {
        case 1:
        case 3:
            return &m_value[0];
        case 2:
        case 4:
            return &m_value[1];
        case 13:
            return &m_value[2];
        case 14:
            return &m_value[3];
        case 15:
            return &m_value[4];
        default:
            return nullptr;
        }
    }
    const int32_t* IntField(short code) const {
        switch (code) {
        case 9:
            return &m_id;
        case 5:
            return &m_pointEdge;
        case 6:
            return &m_spare;
        case 7:
        case 12:
            return &m_face1;
        case 8:
            return &m_face2;
        default:
            return nullptr;
        }
    }
    const int16_t* FlagField(short code) const {
        switch (code) {
        case 10:
        case 11:
            return &m_chain;
        case 16:
            return &m_flip;
        default:
            return nullptr;
        }
    }
};

class SolidClass;
// The regeneration of a solid by its subtype: each set of solid operations registers its own
// (the primitives through SOLIDU_RegisterPrimitives). 1 when the solid got a body.
using SolidRegenFn = short (*)(SolidClass* solid);
inline SolidRegenFn& SOLIDU_RegenEntry(unsigned char subtype) {
    static SolidRegenFn table[256] = {};
    return table[subtype];
}

class SolidClass : public EntData {
public:
    SolidClass() {
        m_flags.SetType(ENT_SOLID);
        m_flags.SetSubType(16);
        if (cp) {
            m_xAxis = cp->CurXAxis();
            m_yAxis = cp->CurYAxis();
        }
    }
    ~SolidClass() override {
        for (SolidEdgeCurve& c : m_edgeCurves)
            delete c.curve;
        delete m_faceIds;
        delete m_edgeIds;
        delete m_clues;
    }

    // A primitive regenerates from its own points and dimensions alone and so has no parents.
    // Its subtype tells, so that a solid read back from a file is still known as one.
    short IsPrimitive() const {
        const unsigned char s = m_flags.subtype;
        const bool listed = (s >= 100 && s <= 102) || s == 110 || (s >= 120 && s <= 122) ||
                            (s >= 130 && s <= 132) || (s >= 135 && s <= 137) ||
                            (s >= 140 && s <= 142) || (s >= 150 && s <= 152) ||
                            (s >= 160 && s <= 165) || s == 255;
        return listed || m_isPrimitive ? 1 : 0;
    }
    // The feature clues are checked before a feature's body is rebuilt and taken after.
    short AttachFeatureClues() { return FEATU_AttachFeatureClues(this); }
    short UpdateFeatureIds() { return FEATU_UpdateIds(this); }

    // Empties the facet list and marks the facets due.
    void FreeFacets() {
        m_facets.Free();
        m_facetsDue = 1;
    }
    FaceListClass* GetFaceList() override { return m_facets.List(); }
    // Readies the facet list's entry of the face id for the counts, making the list when
    // missing and emptying an existing entry (with `keep`, growing it instead). 1.
    short ReallocSolid(long faceId, long vertices, long facets, long normals, short keep = 0) {
        m_facets.Prepare(faceId, vertices, facets, normals, keep != 0);
        return 1;
    }
    // Append to the entry of the face id (nothing without a facet list); the index of the new
    // element goes to `index` (-1 when nothing was added).
    void AddVertex(long faceId, double x, double y, double z, long* index = nullptr) {
        const long i = m_facets.AddVertex(faceId, x, y, z);
        if (index) *index = i;
    }
    void AddNormal(long faceId, const Pt3D& n, long* index = nullptr) {
        const long i = m_facets.AddNormal(faceId, n.x, n.y, n.z);
        if (index) *index = i;
    }
    void AddFacet(long faceId, const int32_t vertex[4], const int32_t normal[4]) {
        m_facets.AddFacet(faceId, vertex, normal);
    }
    FacetListHolder m_facets;
    unsigned char m_reversedNormals = 0; // its facets' normals point inward

    SurfAnalData m_surfAnal;
    ENTITY* m_body = nullptr;   // the modeler body (GEI_GetEntity, GEI_SetEntity)
    unsigned char m_status = 0; // 3: its modeler data could not be read
    // Read from an older drawing whose block of modeler data, behind the links, brings the body.
    unsigned char m_bodyFollows = 0;
    unsigned char m_displayMethod = 0;
    short m_isoU = 0, m_isoV = 0;
    short m_preciseFacets = 0;
    unsigned char DisplayMethod() const { return m_displayMethod; }
    short UsePreciseFacets() const { return m_preciseFacets; }
    std::map<int32_t, RGB8> m_faceColors;
    std::vector<SolidEdgeCurve> m_edgeCurves;
    // The face and edge ids the solid keeps for its body (records of one 32-bit id each); null
    // when it keeps none.
    kvoList* m_faceIds = nullptr;
    kvoList* m_edgeIds = nullptr;
    unsigned char m_facetsDue = 1;
    Pt3D m_direction{0, 0, 1}; // a sketch's (subtype 237) direction, which serves as its normal

    // The feature clues (records of one FeatureStruct each); null when it keeps none.
    kvoList* m_clues = nullptr;
    // What a feature step refers to on the body of its parent: its element list, its feature
    // face (and the second one of subtype 225) and its UV point on the feature face.
    std::vector<SolidFeatureElement> m_elements;
    int32_t m_featureFace = 0;
    int32_t m_featureFace2 = 0;
    double m_u = 0, m_v = 0;
    unsigned char m_blendType = 0; // of subtype 236
    unsigned char m_regenInProgress = 0;
    unsigned char m_isPrimitive = 0;        // a primitive whatever its subtype
    uint16_t m_sketchLayers[3] = {0, 0, 0}; // the layer ids a sketch (subtype 237) stores

    // Parametric data: what a solid's regeneration builds its body from.
    // Subtype 16 (a plain solid) succeeds without an operation; other subtypes run the entry
    // registered for them, and a subtype without one fails. A failure keeps the previous body.
    short Regen() override {
        const unsigned char sub = m_flags.subtype;
        if (sub == 16) return 1;
        SolidRegenFn fn = SOLIDU_RegenEntry(sub);
        const short ok = fn ? fn(this) : 0;
        m_regenStatus = ok ? 0 : 1;
        return ok && m_body ? 1 : 0;
    }
    // axes[0] and axes[1] become the X and Y axis; null changes nothing.
    void SetAxis(Pt3D const* axes) {
        if (!axes) return;
        m_xAxis = axes[0];
        m_yAxis = axes[1];
    }
    Pt3D ZAxis() const { return m_xAxis ^ m_yAxis; }
    SolidMiscClass* GetMiscClass(long id) {
        for (SolidMiscClass& m : m_misc) {
            if (m.m_id == id) return &m;
        }
        return nullptr;
    }
    void SetMiscClass(short code, long id, long value, double x) {
        if (m_misc.empty()) m_misc.reserve(10);
        SolidMiscClass* m = GetMiscClass(id);
        if (!m) {
            m_misc.emplace_back();
            m = &m_misc.back();
            m->m_id = static_cast<int32_t>(id);
            if (code == 9) return;
        }
        m->SetMiscData(code, value, x);
    }
    // The centre of gravity of the body (defined with the solid operations of the modeler
    // interface); (0, 0, 0) without a body.
    Pt3D GetCG() const;

    int32_t m_pickedId = -1; // the face, edge, vertex or curve a single-item feature works on
    int32_t m_pickedId2 = 0;
    short m_option[4] = {0, 0, 0, 0}; // option words 1-4; word 1: a pyramid's or prism's sides
    Pt3D m_xAxis{1, 0, 0}, m_yAxis{0, 1, 0};
    double m_param[7] = {0, 0, 0, 0, 0, 0, 0}; // parameter values 1-7 (angles in degrees)
    Pt3D m_vector[4];
    short m_oldPlacementFace = 0;
    short m_placementSpare = 0;
    int32_t m_placementFace = 0;
    unsigned char m_regenStatus = 0; // 0: regenerated normally; 1: the last one failed
    std::vector<SolidMiscClass> m_misc;
};

// A shell (subtype 230): a default wall thickness and the faces with one of their own.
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

// 1 when the faces of the shell's element list carry more than one distinct non-zero thickness
// (a face without properties counts with the default thickness, a flagged face as 0).
inline short SOLIDU_MultiWallShellThickness(SolidClass* shell) {
    auto* s = dynamic_cast<ShellSolidClass*>(shell);
    if (!s) return 0;
    bool have = false;
    double first = 0;
    for (SolidFeatureElement const& el : s->m_elements) {
        double t = s->m_thickness;
        short flag = 0;
        if (!s->GetFaceProperties(el.faceId, &t, &flag)) t = s->m_thickness;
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

// A solid's history record; it may hold a body of its own (deleted through GEI_DeleteSolid).
struct SolidStruct {
    ENTITY* m_body = nullptr;
};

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

// A new solid (in no list, without links) that copies from's points, lists, feature data and
// modeler body (through the modeler binding of the feature clue queries).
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
    copy->m_surfAnal = from->m_surfAnal;
    copy->m_status = from->m_status;
    copy->m_displayMethod = from->m_displayMethod;
    copy->m_isoU = from->m_isoU;
    copy->m_isoV = from->m_isoV;
    copy->m_faceColors = from->m_faceColors;
    if (from->m_faceIds) copy->m_faceIds = new (std::nothrow) kvoList(*from->m_faceIds);
    if (from->m_edgeIds) copy->m_edgeIds = new (std::nothrow) kvoList(*from->m_edgeIds);
    if (from->m_clues) copy->m_clues = new (std::nothrow) kvoList(*from->m_clues);
    copy->m_direction = from->m_direction;
    copy->m_elements = from->m_elements;
    copy->m_featureFace = from->m_featureFace;
    copy->m_featureFace2 = from->m_featureFace2;
    copy->m_u = from->m_u;
    copy->m_v = from->m_v;
    copy->m_blendType = from->m_blendType;
    copy->m_isPrimitive = from->m_isPrimitive;
    for (int i = 0; i < 3; ++i)
        copy->m_sketchLayers[i] = from->m_sketchLayers[i];
    copy->m_pickedId = from->m_pickedId;
    copy->m_pickedId2 = from->m_pickedId2;
    for (int i = 0; i < 4; ++i) {
        copy->m_option[i] = from->m_option[i];
        copy->m_vector[i] = from->m_vector[i];
    }
    copy->m_xAxis = from->m_xAxis;
    copy->m_yAxis = from->m_yAxis;
    for (int i = 0; i < 7; ++i)
        copy->m_param[i] = from->m_param[i];
    copy->m_oldPlacementFace = from->m_oldPlacementFace;
    copy->m_placementFace = from->m_placementFace;
    copy->m_regenStatus = from->m_regenStatus;
    copy->m_misc = from->m_misc;
    if (from->m_body && FEATU_ClueQueries().copyEntity)
        FEATU_ClueQueries().copyEntity(from, copy, 0);
    *to = copy;
    return 1;
}

// The ray-test record of a facet: the lowest and highest window x and y of its corners, made by
// the ray-test set-up of the solid intersection helpers.
struct RayStruct {
    short xMin, xMax, yMin, yMax;
};

// The ray origin + t dir against the triangle of the three corners: t (above 1e-4) with the hit
// point and the normal interpolated from the corner normals (unit length), or -1 for no hit.
inline double SOLIDINT_TriIntersect(Pt3D origin, Pt3D dir, Pt3D* corners, Pt3D* normals, Pt3D* hit,
                                    Pt3D* normal) {
    Pt3D e1 = corners[1] - corners[0], e2 = corners[2] - corners[0];
    Pt3D h = dir ^ e2;
    double det = e1.x * h.x + e1.y * h.y + e1.z * h.z;
    if (std::fabs(det) < 1e-12) return -1.0; // parallel, or a degenerate ray or triangle
    double inv = 1.0 / det;
    Pt3D s = origin - corners[0];
    double u = (s.x * h.x + s.y * h.y + s.z * h.z) * inv;
    if (u < 0.0 || u > 1.0) return -1.0;
    Pt3D q = s ^ e1;
    double v = (dir.x * q.x + dir.y * q.y + dir.z * q.z) * inv;
    if (v < 0.0 || u + v > 1.0) return -1.0;
    double t = (e2.x * q.x + e2.y * q.y + e2.z * q.z) * inv;
    if (t <= 1e-4) return -1.0;
    if (hit) *hit = Pt3D(origin.x + dir.x * t, origin.y + dir.y * t, origin.z + dir.z * t);
    if (normal) {
        double w = 1.0 - u - v;
        Pt3D n(w * normals[0].x + u * normals[1].x + v * normals[2].x,
               w * normals[0].y + u * normals[1].y + v * normals[2].y,
               w * normals[0].z + u * normals[1].z + v * normals[2].z);
        n.normalize();
        *normal = n;
    }
    return t;
}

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
// Copies a solid's part data; solids keep none in this form.
inline void SOLIDU_CopyPartData(const EntData* from, EntData* to, kvoBitField const& what) {
    (void)from;
    (void)to;
    (void)what;
}

// The quick-bar fields of a solid.
inline void SOLIDUIO_Quickbar(EntData* e) {
    QBAR_ShowFields(e, ENT_SOLID);
}
