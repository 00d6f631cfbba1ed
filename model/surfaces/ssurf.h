#pragma once
// The modeler-backed surface (entity type 15): a sheet body of the modeler with the construction
// that made it, its facets, its wireframe curve lists and, for plain NURBS surfaces, the control
// net. The entity model below the modeler reaches it only through its fields and the virtual
// slots of EntData (ASURF_Cast), so it needs no link to the modeler.

#include "model/curves/curve.h"
#include "model/entities/cplane.h"
#include "model/entities/entdata.h"
#include "model/entities/surfanal.h"
#include "model/surfaces/facelist.h"

#include <cstdint>
#include <vector>

class ENTITY;

// Plain NURBS surface data exchanged with the modeler and the importers. Point (i, j), i in u
// and j in v, is at index i * nV + j; the arrays are owned.
class NurbSurfClass {
public:
    NurbSurfClass() = default;
    NurbSurfClass(NurbSurfClass const&) = delete;
    NurbSurfClass& operator=(NurbSurfClass const&) = delete;
    ~NurbSurfClass() { Clear(); }
    void Clear();
    // Arrays for the counts (weights 1, points and knots 0); false when memory ran out.
    bool Allocate(int32_t nU, int32_t nV, int32_t knotsU, int32_t knotsV);
    // A new record with copies of the fields and arrays; null when memory ran out.
    NurbSurfClass* Copy() const;

    int32_t dimension = 0;
    int16_t rationalU = 0, rationalV = 0;
    int32_t nU = 0, nV = 0;
    int16_t formU = 0, formV = 0;
    int16_t poleU = 0, poleV = 0;
    int16_t degreeU = 0, degreeV = 0;
    int32_t knotCountU = 0, knotCountV = 0;
    double* weights = nullptr;
    double* knotsU = nullptr;
    double* knotsV = nullptr;
    Pt3D* points = nullptr;
};

// The construction record: the values a surface is rebuilt from and its display settings. It
// holds no pointers, so undo, restore and copies take it as one block.
struct ASurfStruct {
    int32_t m_intA = 0;  // construction integer A (a skin's perpendicular option)
    int32_t m_intB = -1; // construction integer B
    int16_t m_s1 = 0, m_s2 = 0;
    short m_isoU = 0, m_isoV = 0;
    Pt3D m_xAxis{1, 0, 0}, m_yAxis{0, 1, 0}; // the work plane's axes when made
    // Construction values 1-7; 7 is the fit tolerance of section fitting.
    double m_constructDoubles[7] = {0, 0, 0, 0, 0, 0, 1e-6};
    unsigned char m_reversed = 0;
    // Display method 0-2, plus 100 when precise facets are used.
    unsigned char m_displayMethod = 2;
    // 1 facets due, 0 current; 2 and 3 ask for one coarse or precise faceting.
    unsigned char m_facetsDue = 1;
    uint32_t m_silTime = 0;
    int16_t m_silViewKind = 0;
    // 0 display points due, 1 current, 2 regenerating.
    int8_t m_displayStatus = 0;
    // 3: the last regeneration failed or the stored body could not be read.
    int8_t m_regenStatus = 0;
};

class ASurfClass : public EntData, public ASurfStruct {
public:
    ASurfClass();
    ~ASurfClass() override;
    ASurfClass(ASurfClass const&) = delete;
    ASurfClass& operator=(ASurfClass const&) = delete;

    short WriteOther(long file, char mode, short level) override;
    short ReadOther(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void SetResolution(unsigned char level) override;
    // With mode 1000 existing edge and iso curves stay.
    void CalcDisplayPts(short mode, double tolerance) override;
    void CalcExtents(short flags) override;
    void GetExtents(short flags, Pt3D* min, Pt3D* max) override;
    short EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) override;
    void Draw(short mode) override;
    short Modify(short mode, Matrix4 m, Pt3D* pt) override;
    EntData* Copy(Matrix4 const& m) override;
    short Copy(EntData* from) override;
    short Regen() override;
    char* GetSubName(char* dst, short len, short withId) override;
    short RemoveLinks(short withUndo, short d) override;
    void Color(RGB8 const& c) override;
    using EntData::Color;
    void ChangeDirection() override;
    // The facet list itself (as solids answer it), null after an undo restore until the next
    // faceting.
    FaceListClass* GetFaceList() override;

    unsigned char DisplayMethod() const {
        return m_displayMethod >= 100 ? m_displayMethod - 100 : m_displayMethod;
    }
    void DisplayMethod(short method) {
        m_displayMethod = static_cast<unsigned char>(method + (m_displayMethod >= 100 ? 100 : 0));
    }
    short UsePreciseFacets() const { return m_displayMethod >= 100 ? 1 : 0; }
    void UsePreciseFacets(short on) {
        if ((on != 0) == (m_displayMethod >= 100)) return;
        m_displayMethod =
            static_cast<unsigned char>(on ? m_displayMethod + 100 : m_displayMethod - 100);
    }

    bool IsPlanar();
    short ProjectPt(Pt3D p, double* u, double* v, Pt3D* foot, Pt3D* normal);
    short MoveControlPoint(long index, Pt3D offset);
    short CalcFacets();
    // The lazy display entry of drawing and extents: display points and extents when due; 0
    // while regenerating or without a body.
    short CheckDisplayStatus();
    // The control net of a plain NURBS surface from its body, its points the defining points.
    short CalcControlPoints();
    short ShowControlPoints();
    void DrawDirection(short mode);
    // Curvature combs along the edge and iso curves.
    void DrawCurvature(short mode);
    // One comb of n teeth (at most 4000) along the curve, params and vectors scratch room for n
    // entries; the number of teeth drawn (none below 2, where no spacing exists).
    static long DrawOneEdge(CurveClass* curve, ASurfClass* surface, long n, double* params,
                            Pt3D* vectors);

    // Frees the analysis buffers, the display arrays and the faces (the list stays); facets due.
    short FreeFacets() {
        m_surfAnal.cleanUp();
        m_facets.Triangles().Free();
        if (FaceListClass* list = m_facets.List()) list->DeleteAll();
        m_facetsDue = 1;
        return 1;
    }
    FaceListClass* FacetList() { return m_facets.List(); }

    // Mesh-manager entries: ready a face for the counts, then add to it (index 0 and nothing
    // added without a facet list).
    short ReallocSurf(long faceId, long vertices, long facets, long normals, short keep = 0) {
        m_surfAnal.cleanUp();
        m_facets.Prepare(faceId, vertices, facets, normals, keep != 0);
        return 1;
    }
    void AddVertex(long faceId, double x, double y, double z, long* index = nullptr) {
        const long i = m_facets.AddVertex(faceId, x, y, z);
        if (index) *index = i < 0 ? 0 : i;
    }
    long AddNormal(long faceId, const Pt3D& n, long* index = nullptr) {
        long i = m_facets.AddNormal(faceId, n.x, n.y, n.z);
        if (i < 0) i = 0;
        if (index) *index = i;
        return i;
    }
    void AddFacet(long faceId, const int32_t vertex[4], const int32_t normal[4]) {
        m_facets.AddFacet(faceId, vertex, normal);
    }

    void ClearEdgeList();
    void ClearIsoList();
    void ClearSilList();
    NurbSurfClass* ControlNet() const { return m_controlNet; }
    // Takes the net (null drops it).
    void SetControlNet(NurbSurfClass* net);

    SurfAnalData m_surfAnal;
    FacetListHolder m_facets;                 // the facet list and the display vertex arrays
    ENTITY* m_body = nullptr;                 // the modeler body (GEI_GetEntity, GEI_SetEntity)
    std::vector<SolidEdgeCurve> m_edgeCurves; // edges of the body, with their two faces
    std::vector<CurveClass*> m_isoCurves;
    std::vector<CurveClass*> m_silCurves;
    Pt3D m_normal{0, 0, 1}; // the plane of a planar profile, for when the modeler has none

private:
    NurbSurfClass* m_controlNet = nullptr;
};

// The surface behind an entity of type 15; null for any other entity.
inline ASurfClass* ASURF_Cast(EntData* e) {
    return e && e->m_flags.type == ENT_ASURF ? static_cast<ASurfClass*>(e) : nullptr;
}
inline const ASurfClass* ASURF_Cast(const EntData* e) {
    return e && e->m_flags.type == ENT_ASURF ? static_cast<const ASurfClass*>(e) : nullptr;
}

// The control-net rebuild of a surface whose points an undo restored; the undo list below the
// modeler reaches MoveControlPoint through it (set by ssurf.cpp).
using ASurfControlPointFn = short (*)(ASurfClass* surface);
inline ASurfControlPointFn& ASURF_ControlPointHook() {
    static ASurfControlPointFn hook = nullptr;
    return hook;
}

// The undo restore of a surface's construction record: 1, or 0 for no entity, no data or an
// entity of another type.
short RestoreSurfData(EntData* e, long* saved, long length);
