#pragma once
// A test double of the modeler's answers that the feature clues ask for: bodies of numbered
// faces and edges held per entity, installed as the clue queries for the life of the object.
// Faces are horizontal squares (z constant) around their middle; a point (u, v) of a face lies
// at middle + (u, v, 0), and parameters above 1000 give the middle.

#include "model/entities/featclues.h"
#include "model/solids/solid.h"

#include <cmath>
#include <map>

struct FakeFace {
    long kind = 1;
    Pt3D first;           // origin of the face's geometry
    Pt3D second{0, 0, 1}; // its normal or axis
    double radius = 0;
    long neighbour1 = 0, neighbour2 = 0;
    Pt3D middle;
    double halfSize = 1;
};

struct FakeEdge {
    long kind = 1;
    Pt3D start, end, startTangent, endTangent;
    double length = 1;
    long face1 = 0, face2 = 0;
};

struct FakeBody {
    std::map<long, FakeFace> faces;
    std::map<long, FakeEdge> edges;
};

class FakeModeler {
public:
    FakeModeler() : saved_(FEATU_ClueQueries()) {
        Bodies().clear();
        copies = 0;
        FeatureClueQueries q;
        q.getFaceType = &GetFaceType;
        q.getFaceNeighbors = &GetFaceNeighbors;
        q.solidPtNorm = &SolidPtNorm;
        q.edgeProperties = &EdgeProperties;
        q.edgeIdFromProperties = &EdgeIdFromProperties;
        q.getFaceFromEdge = &GetFaceFromEdge;
        q.findClosestPoint = &FindClosestPoint;
        q.copyEntity = &CopyEntity;
        FEATU_SetClueQueries(q);
    }
    ~FakeModeler() {
        FEATU_SetClueQueries(saved_);
        Bodies().clear();
    }
    FakeModeler(FakeModeler const&) = delete;
    FakeModeler& operator=(FakeModeler const&) = delete;

    // The body of e (made empty when missing); a solid gets its face ids and a body pointer.
    FakeBody& Body(EntData* e) { return Bodies()[e]; }
    // The solid keeps the ids of the faces of its body, in id order.
    static void KeepFaceIds(SolidClass* s) {
        delete s->data.FaceIds;
        s->data.FaceIds = new kvoList(sizeof(int32_t), 10);
        for (auto const& [id, face] : Bodies()[s].faces) {
            const auto v = static_cast<int32_t>(id);
            s->data.FaceIds->Add(&v);
        }
    }
    static ENTITY* Token() { return reinterpret_cast<ENTITY*>(&token_); }

    static inline int copies = 0;

private:
    static std::map<const EntData*, FakeBody>& Bodies() {
        static std::map<const EntData*, FakeBody> bodies;
        return bodies;
    }
    static FakeBody* Find(const EntData* e) {
        auto it = Bodies().find(e);
        return it == Bodies().end() ? nullptr : &it->second;
    }
    static FakeFace* Face(const EntData* e, long id) {
        FakeBody* b = Find(e);
        if (!b) return nullptr;
        auto it = b->faces.find(id);
        return it != b->faces.end() ? &it->second : nullptr;
    }
    static FakeEdge* Edge(const EntData* e, long id) {
        FakeBody* b = Find(e);
        if (!b || b->edges.empty()) return nullptr;
        if (id == -1) return &b->edges.begin()->second;
        auto it = b->edges.find(id);
        return it != b->edges.end() ? &it->second : nullptr;
    }
    static bool Near(Pt3D const& a, Pt3D const& b, double t) {
        return std::fabs(a.x - b.x) < t && std::fabs(a.y - b.y) < t && std::fabs(a.z - b.z) < t;
    }

    static long GetFaceType(EntData* e, long id, Pt3D* first, Pt3D* second, double* r1, double* r2,
                            long* count) {
        FakeFace* f = Face(e, id);
        if (count) *count = Find(e) ? long(Find(e)->faces.size()) : 0;
        if (!f) return 0;
        if (first) *first = f->first;
        if (second) *second = f->second;
        if (r1) *r1 = f->radius;
        if (r2) *r2 = 0;
        return f->kind;
    }
    static short GetFaceNeighbors(EntData* e, long id, long* a, long* b) {
        FakeFace* f = Face(e, id);
        if (!f) return 0;
        *a = f->neighbour1;
        *b = f->neighbour2;
        return 1;
    }
    static short SolidPtNorm(EntData* e, long id, double u, double v, Pt3D* p, Pt3D* n) {
        FakeFace* f = Face(e, id);
        if (!f) return 0;
        const bool middle = u > 1000 && v > 1000;
        if (p) *p = middle ? f->middle : f->middle + Pt3D(u, v, 0);
        if (n) *n = Pt3D(0, 0, 1);
        return 1;
    }
    static short EdgeProperties(EntData* e, long id, long* kind, Pt3D* s, Pt3D* t, Pt3D* ds,
                                Pt3D* dt, double* length, long* count) {
        FakeEdge* g = Edge(e, id);
        if (count) *count = Find(e) ? long(Find(e)->edges.size()) : 0;
        if (!g) return 0;
        *kind = g->kind;
        *s = g->start;
        *t = g->end;
        *ds = g->startTangent;
        *dt = g->endTangent;
        *length = g->length;
        return 1;
    }
    static long EdgeIdFromProperties(EntData* e, long* kind, Pt3D* s, Pt3D* t, Pt3D* ds, Pt3D* dt,
                                     double* length) {
        FakeBody* b = Find(e);
        if (!b) return -1;
        for (auto const& [id, g] : b->edges)
            if (g.kind == *kind && std::fabs(g.length - *length) < 0.005 &&
                Near(g.start, *s, 0.005) && Near(g.end, *t, 0.005) &&
                Near(g.startTangent, *ds, 0.005) && Near(g.endTangent, *dt, 0.005))
                return id;
        return 0;
    }
    static short GetFaceFromEdge(SolidClass* s, long id, long* a, long* b) {
        FakeEdge* g = Edge(s, id);
        if (!g) return 0;
        *a = g->face1;
        *b = g->face2;
        return 1;
    }
    // The nearest point on the faces whose square holds p's x and y.
    static short FindClosestPoint(SolidClass* s, Pt3D p, Pt3D* closest, double* u, double* v,
                                  long* faceId) {
        FakeBody* b = Find(s);
        if (!b) return 0;
        double best = 1e300;
        for (auto const& [id, f] : b->faces) {
            const double du = p.x - f.middle.x, dv = p.y - f.middle.y;
            if (std::fabs(du) > f.halfSize || std::fabs(dv) > f.halfSize) continue;
            const double d = std::fabs(p.z - f.middle.z);
            if (d >= best) continue;
            best = d;
            *closest = Pt3D(p.x, p.y, f.middle.z);
            *u = du;
            *v = dv;
            *faceId = id;
        }
        return best < 1e300 ? 1 : 0;
    }
    static void CopyEntity(const EntData* from, EntData* to, short) {
        auto* a = dynamic_cast<const SolidClass*>(from);
        auto* b = dynamic_cast<SolidClass*>(to);
        if (!a || !b || !a->data.Body) return;
        b->data.Body = a->data.Body;
        Bodies()[to] = Bodies()[from];
        ++copies;
    }

    FeatureClueQueries saved_;
    static inline char token_ = 0;
};
