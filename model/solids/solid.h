#pragma once
// The solid entity (type 4): a modeler body with its display facets and curves, the persistent
// face and edge ids, the per-edge and per-face records, the values of the operation that made it,
// its part data and its file record. Every value of a solid lives in its one member `data`.

#include "foundation/base/kvolist.h"
#include "model/curves/curve.h"
#include "model/entities/cplane.h"
#include "model/entities/entdata.h"
#include "model/entities/featclues.h"
#include "model/entities/surfanal.h"
#include "model/surfaces/facelist.h"

#include <cstdint>
#include <map>
#include <vector>

class ENTITY;
class SurfClass;

// One property record of an edge or a face, keyed by `Id`. The kinds that reach its fields:
// 1 and 3 `V1`, 2 and 4 `V2`, 13 to 15 `V3` to `V5`, 9 `Id`, 5 `N1`, 6 `N2`, 7 and 12 `N3`, 8
// `N4`, 10 and 11 `F1`, 16 `F2`. Stored by value in a solid's `MiscList`.
class SolidMiscClass {
public:
    SolidMiscClass() = default;

    // The field of the kind; any other kind is left alone.
    void SetMiscData(short kind, long value, double x);
    // A double kind into *x, a long or short kind into *value; nothing (and 0) for any other
    // kind.
    short GetMiscData(short kind, long* value, double* x) const;

    // The record in the solid record's version (V4 and V5 from version 9 on).
    void WriteSolidMiscData(long file, char mode, short version) const;
    void ReadSolidMiscData(long file, char mode, short version);

    double V1 = 0.0;
    double V2 = 0.0;
    double V3 = 0.0;
    double V4 = 0.0;
    double V5 = 0.0;
    long Id = -1;
    long N1 = -1;
    long N2 = -1;
    long N3 = -1;
    long N4 = -1;
    short F1 = 0;
    short F2 = 0;
};

// All of a solid's own state, copied whole by assignment (copies and undo); the owned pointers
// are the copier's to duplicate. The display cache of the shaded display is the facet holder's.
struct SolidStruct {
    SolidStruct() = default;
    SolidStruct(SolidStruct const&) = default;
    SolidStruct& operator=(SolidStruct const&) = default;
    ~SolidStruct() = default;

    SurfAnalData Analysis;
    FacetListHolder Facets; // one entry per persistent face id, with the shaded-display cache
    ENTITY* Body = nullptr;
    long RefId1 = -1;
    long RefId2 = 0;
    short S1 = 0, S2 = 0, S3 = 0, S4 = 0;
    Pt3D XAxis{1, 0, 0}, YAxis{0, 1, 0};
    double D1 = 0.0, D2 = 0.0, D3 = 0.0, D4 = 0.0, D5 = 0.0, D6 = 0.0, D7 = 0.0;
    Pt3D P1, P2, P3, P4;
    short S5 = 0, S6 = 0;
    long L1 = 0, L2 = 0;
    unsigned char Reversed = 0;
    unsigned char DispMethod = 2; // 0 to 2, plus 100 with precise facets
    unsigned char FacetState = 1; // 0 current, 1 due, 2 and 3 special tolerances
    short IsoU = 0, IsoV = 0;
    std::vector<SolidEdgeCurve> EdgeCurves; // owned with their curves
    kvoList* EdgeIds = nullptr;             // records of one 32-bit id
    kvoList* FaceIds = nullptr;
    std::vector<SolidEdgeCurve> SilCurves;
    std::vector<SolidEdgeCurve> IsoCurves;
    unsigned char SilView = 0;
    long SilTicks = 0;
    kvoList* MiscList = nullptr; // SolidMiscClass records; made on first use
    unsigned char DispState = 0; // 0 display data due, 1 built, 2 regenerating
    unsigned char Status = 0;    // 0 active, 1 suppressed, 2 unsuppressing, 3 failed
    kvoList* Clues = nullptr;    // FeatureStruct records
    char* Text1 = nullptr;
    char* Text2 = nullptr;
    uint16_t MaterialId = 0xFFFF;
    double Density = 0.0;
    unsigned char ThroughHist = 0;
    unsigned char HistShown = 0;
    ENTITY* SavedBody = nullptr;
    std::vector<int32_t> NewEdgeIds;
    std::vector<int32_t> NewFaceIds;
    std::map<long, RGB8> FaceColors;
};

// D1 to D7 by position (0 to 6), for the tables that fill a subtype's dimensions in order.
inline double& SOLIDU_Dim(SolidStruct& d, int i) {
    double* const dims[7] = {&d.D1, &d.D2, &d.D3, &d.D4, &d.D5, &d.D6, &d.D7};
    return *dims[i >= 0 && i < 7 ? i : 0];
}
inline double SOLIDU_Dim(SolidStruct const& d, int i) {
    return SOLIDU_Dim(const_cast<SolidStruct&>(d), i);
}

class SolidClass;
// The regeneration of a solid by its subtype is a chain of dispatchers, each answering -1 for a
// subtype it does not handle, 0 for a failure and 1 for a success. The solid operations fill the
// slots when they start (SOLIDU_RegisterPrimitives and its siblings); the history container's
// dispatcher (SOLID_RegenHistorySolid) is the entity's own.
using SolidRegenFn = short (*)(SolidClass* solid);
struct SolidRegenChain {
    SolidRegenFn primitive = nullptr;
    SolidRegenFn profile = nullptr;
    SolidRegenFn feature = nullptr;
    SolidRegenFn other = nullptr;
};
inline SolidRegenChain& SOLIDU_RegenChain() {
    static SolidRegenChain chain;
    return chain;
}
// The regeneration of instances (subtypes 220 and 248), installed by the instances.
inline SolidRegenFn& SOLIDU_InstanceRegen() {
    static SolidRegenFn fn = nullptr;
    return fn;
}

class SolidClass : public EntData {
public:
    SolidClass();
    ~SolidClass() override;
    SolidClass(SolidClass const&) = delete;
    SolidClass& operator=(SolidClass const&) = delete;

    // The file record (solidrecord.cpp).
    short WriteOther(long file, char mode, short level) override;
    short ReadOther(long file, char mode) override;
    // 1 when the body goes into the file.
    short SaveACISData();

    // Rebuilds the body through the dispatcher chain (a suppressed feature copies its feature
    // parent's), renews ids, new faces and edges, marks the dependants and the container. 1 on
    // success and while regeneration is not allowed; a failure keeps the body with `Status` 3.
    short Regen() override;

    // Copies, transforms and undo (solidcopy.cpp).
    EntData* Copy(Matrix4 const& m) override;
    short Copy(EntData* from) override;
    short Modify(short how, Matrix4 m, Pt3D* pt) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    // Cuts the solid out of its history: it becomes plain (a primitive keeps its subtype) and
    // the hidden steps of the history go delete-pending. 0 without a history.
    short RemoveLinks(short withUndo, short makePlain) override;
    // Moves the display data along with the transform; 0 (nothing done) for a non-uniform
    // scale.
    short QuickModify(Matrix4 const& m, short withCurves);
    // Gives `to` this solid's facets (a container: its last step's) and its curves moved by m.
    void CopyDisplayList(SolidClass* to, Matrix4 const& m) const;

    // Subtypes.
    short IsPrimitive() const;
    short IsFeature() const;
    short FeatureClass() const;
    short IsClosed() const;
    char* GetSubName(char* buf, short len, short withId) override;
    char* SetPartName(char const* name) override;
    char* GetPartName(char* buf, short len) override;

    // Display settings.
    short DisplayMethod() const {
        return data.DispMethod >= 100 ? data.DispMethod - 100 : data.DispMethod;
    }
    void DisplayMethod(short m) {
        data.DispMethod = static_cast<unsigned char>(m + (UsePreciseFacets() ? 100 : 0));
    }
    short UsePreciseFacets() const { return data.DispMethod >= 100 ? 1 : 0; }
    void UsePreciseFacets(short on);

    // Part data.
    void SetDensity(double d) {
        if (d >= 0) data.Density = static_cast<float>(d);
    }
    double GetDensity() const { return data.Density; }
    void SetMaterialId(unsigned short id) { data.MaterialId = id; }
    unsigned short GetMaterialId() const { return data.MaterialId; }

    // axes[0] and axes[1] become the X and Y axis; null changes nothing.
    void SetAxis(Pt3D const* axes) {
        if (!axes) return;
        data.XAxis = axes[0];
        data.YAxis = axes[1];
    }
    // The up direction: the unit XAxis x YAxis.
    Pt3D ZAxis() const {
        Pt3D z = data.XAxis ^ data.YAxis;
        z.normalize();
        return z;
    }
    // The centre of gravity of the body (defined with the solid operations of the modeler
    // interface); (0, 0, 0) when it cannot be computed.
    Pt3D GetCG() const;

    // Facets, filled face by face by the modeler's mesh manager.
    FaceListClass* GetFaceList() override { return data.Facets.List(); }
    // Readies the facet list's entry of the face id for the counts, making the list when
    // missing and emptying an existing entry (with `keep`, growing it instead). 1.
    short ReallocSolid(long faceId, long vertices, long facets, long normals, short keep = 0);
    // Append to the entry of the face id (nothing without a facet list); the index of the new
    // element goes to `index` (-1 when nothing was added). 0 when nothing was added.
    long AddVertex(long faceId, double x, double y, double z, long* index = nullptr);
    long AddVertex(long faceId, DPt3D const* p, long* index = nullptr);
    long AddNormal(long faceId, const Pt3D& n, long* index = nullptr);
    long AddNormal(long faceId, DPt3D* n, long* index = nullptr);
    void AddFacet(long faceId, long v1, long v2, long v3, long v4, long n1, long n2, long n3,
                  long n4);
    void AddFacet(long faceId, const int32_t vertex[4], const int32_t normal[4]) {
        AddFacet(faceId, vertex[0], vertex[1], vertex[2], vertex[3], normal[0], normal[1],
                 normal[2], normal[3]);
    }
    // Takes from's facet list over, leaving from without one; 0 and nothing changes when from
    // has none.
    short MoveFacetLists(SolidClass* from);

    // Display, extents and picking (soliddisplay.cpp). The display data are built from the
    // body on the first draw, measurement or pick, and dropped whenever the body changes.
    // CheckDisplayStatus: 0 when the solid cannot be shown.
    short CheckDisplayStatus();
    // The body comes later, with the drawing's block of modeler data.
    bool BodyToCome();
    // Mode 1000 keeps the edge and iso curves and refreshes only the silhouettes.
    void CalcDisplayPts(short mode, double tolerance) override;
    // 1 when facets were made.
    short CalcFacets();
    short FreeFacets();
    void SetResolution(unsigned char level) override;
    // Modes of the repaint: 1 normal, 10 selected, 0 and 4 erasing, 33 with the facets always.
    void Draw(short mode) override;
    void DrawSelectIDs(short mode);
    // The cut of a clipping plane station through the solid: the station's cap polygon in the
    // solid's colour (a sketch shows its curves instead); the stencil the station set keeps the
    // cap inside the cut.
    void DrawSlice(short mode, SurfClass* plane);
    // Marks the faces the solid's feature made or changed as its selected faces and selects it.
    void SetSelectFaces();
    void DrawDirection(short mode);
    void GetExtents(short flags, Pt3D* min, Pt3D* max) override;
    void CalcExtents(short flags) override;
    // Vertices, edges (their ids; with the pick's second curves the iso curves, its third the
    // silhouettes) and faces (their ids, at most 1000 for a window).
    short EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) override;
    // The rotated box along the solid's own axes; the arguments are not used.
    void CreateRotBBPts(Pt3D* x, Pt3D* y, Pt3D* z) override;
    short FreeDisplayLists();
    void Color(RGB8 const& c) override;
    using EntData::Color;

    // Ids: with keep, the stored lists are first stamped back onto the body; then both lists
    // are filled from the body. 1.
    short SetEdgeFaceIds(short keep);
    // With -1: toggles `Reversed`, the body's orientation and the facets' normals.
    void ReverseNormals(short how);

    // Per-edge and per-face records.
    short SetMiscClass(short kind, long id, long value, double x);
    SolidMiscClass* GetMiscClass(long id) const;
    long MiscCount() const { return data.MiscList ? data.MiscList->Qty() : 0; }
    SolidMiscClass* MiscAt(long i) const {
        return data.MiscList ? static_cast<SolidMiscClass*>(data.MiscList->Data(i)) : nullptr;
    }
    // Appends a record as it is (made by its constructor and filled); 0 when the list cannot
    // take it.
    short AddMisc(SolidMiscClass const& m);

    // Feature history hooks of the regeneration.
    short AttachFeatureClues();
    short UpdateFeatureIds();

    SolidStruct data;
    // A marker read from an older file: the drawing's block of modeler data brings the body.
    unsigned char m_bodyFollows = 0;
};

// For a mirror and the primitives that keep an up direction, the axes rebuilt from the mirrored
// up direction (so the solid stays right-handed); 1 when it did.
short MirrorPrimitive(SolidClass* s, Matrix4 const& m);
// The matrix applied to the body by its type; 0 without a body or when the modeler refused.
short XFormACISData(SolidClass* s, Matrix4 const& m);
// The undo record of a solid (its values and owned lists, a plain solid's body too), put back by
// exchanging it with the solid's (so that it redoes as well), and freed. The undo list keeps
// the bytes of the record's pointer.
SolidStruct* SaveSolidData(SolidClass const* s);
short RestoreSolidData(EntData* e, long* record, long size);
void FreePtrsSolidData(long* record);

// Copies from's values into to: lists and texts duplicated; to keeps its own body, and its
// curves and facets are dropped.
void SOLIDU_CopySolidData(SolidClass const* from, SolidClass* to);

// The chord value the display curves are computed with: the box's diagonal, at least 0.01 and
// at most 1000 (0.01 for an empty box).
double SOLIDU_CurveResolution(Pt3D const& min, Pt3D const& max);
// Marks the curves of the selected faces and edges as selected, the others not.
void SOLIDU_SetDrawSelectIDs(SolidClass const* s, short mode);
// A sketch solid: the curves linked to it (kind 115), in link order.
void DrawSketch(SolidClass const* s, short mode);
// A history step the design explorer asks to see: the last step drawn as usual, an earlier one
// as its edges (render mode 16, no facet outlines) where the later steps place it.
void DrawSolidWithDExOpts(SolidClass* s);

void ClearEdgeList(SolidClass* s);
void ClearSilList(SolidClass* s);
void ClearIsoList(SolidClass* s);

// The ray origin + t dir against the triangle of three corners: t (above 1e-4) with the vector
// from the first corner to the hit and the normal interpolated from the corner normals, or -1.
// The ray-test record of a facet: the lowest and highest window x and y of its corners, made by
// the ray-test set-up of the solid intersection helpers.
struct RayStruct {
    short xMin, xMax, yMin, yMax;
};

double SOLIDINT_TriIntersect(Pt3D origin, Pt3D dir, Pt3D* corners, Pt3D* normals, Pt3D* hit,
                             Pt3D* normal, char* unused);

// The feature history.
#include "model/solids/solidhist.h"
