#pragma once
// The constraint record (entity type 39, file record "DCM"): a geometric constraint between one
// or two sketch curves, which are its parents through links of kind 25. It has no geometry of
// its own, is never picked and ignores transforms; it takes part in undo like any entity.
// Beside it the geometry node an entity carries while its geometry is handed to the solver.

#include "foundation/base/kvolist.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/pt3d.h"
#include "model/entities/entdata.h"
#include "model/entities/featclues.h"

#include <cstdint>
#include <memory>

// The constraint kinds the sketch tools make (kind 100 in a query means any kind).
enum DCMKind : short {
    DCM_TANGENT = 18,
    DCM_FIXED = 19,
    DCM_COINCIDENT = 20,
    DCM_PARALLEL = 21,
    DCM_PERPENDICULAR = 22,
    DCM_OFFSET = 23,
    DCM_CONCENTRIC = 27,
    DCM_HORIZONTAL = 28,
    DCM_VERTICAL = 29,
    DCM_SYMMETRIC = 30,
    DCM_EQUAL_LINES = 31,
    DCM_COLINEAR = 32,
    DCM_EQUAL = 33,
    DCM_PERPENDICULAR_OTHER = 34,
    DCM_ANY_KIND = 100,
};

class DCMClass : public EntData {
public:
    DCMClass();
    explicit DCMClass(short kind);
    ~DCMClass() override;
    DCMClass(DCMClass const&) = delete;
    DCMClass& operator=(DCMClass const&) = delete;

    short WriteOther(long file, char mode, short flavour) override;
    short ReadOther(long file, char mode) override;
    void CalcDisplayPts(short mode, double tolerance) override;
    void GetExtents(short mode, Pt3D* min, Pt3D* max) override;
    short Modify(short mode, Matrix4 m, Pt3D* pt) override;
    EntData* Copy(Matrix4 const& m) override;
    using EntData::Copy;
    short EntSelect(SelectStruct const& request, double* distance, SelectInfoStruct* info) override;
    short Regen() override;
    void Draw(short mode) override;
    char* GetSubName(char* buf, short len, short withId) override;
    // UNDO_MISC_DATA keeps the value (an offset's distance); the rest as any entity records it.
    void Undo(UndoActionType action, UndoFlagType flag) override;

    void AttachClues() {}
    void UpdateClues() {}

    short kind = 0;
    double value = 0;      // fixed: -1 whole, 0 start, 1 end; offset: the distance (inches)
    double firstParam = 0; // curve parameters of the connections
    double secondParam = 0;
    Pt3D point; // horizontal: the plane's X axis, vertical: its Y axis
    short shown = 1;
    int32_t reserved = 0;
    int32_t firstSubId = 0; // picked edge when the constrained entity is a solid
    int32_t secondSubId = 0;
    int32_t firstEndId = 0; // -1 start, -3 end, -10 interior, -4 centre, 0 unset
    int32_t secondEndId = 0;
    std::unique_ptr<FeatureClues> firstClues;
    std::unique_ptr<FeatureClues> secondClues;
    short displayMode = 0; // not stored

private:
    char m_unknown[300] = {};
};

// The current view's window width in view units and its plane (right and up directions), which
// the display installs; false without a view.
using DCMViewFrame = bool (*)(double* width, Pt3D* across, Pt3D* up);
void DCM_SetViewFrameHook(DCMViewFrame hook);

// The string-table number of a kind's display name; 0 for a kind not in the table.
unsigned DCM_KindNameId(short kind);

// The geometry node of an entity handed to the solver.
struct DCMGEIStruct {
    short nodeKind = 0; // entity type, 8 for a point node, the kind for a constraint's node
    double value = 0;
    double firstParam = 0;
    double secondParam = 0;
    EntData* entity = nullptr;
    int32_t handle = 0;
    int32_t secondHandle = 0;
    Pt3D position;
    unsigned char distanceCode = 0;
    short flags[3] = {0, 0, 0};
    Pt3D direction;
};

class DCMGEIClass : public DCMGEIStruct {
public:
    DCMGEIClass() = default;
    explicit DCMGEIClass(short kind) : DCMGEIClass() { nodeKind = kind; }
    explicit DCMGEIClass(EntData* e) : DCMGEIClass() {
        if (e) nodeKind = e->m_flags.type;
    }
    ~DCMGEIClass();
    DCMGEIClass(DCMGEIClass const&) = delete;
    DCMGEIClass& operator=(DCMGEIClass const&) = delete;

    // The position of child i (9999 the last) into pt: 1, or 0 with pt unchanged.
    short PtFromList(long i, Pt3D& pt) const;
    // The solver handle of child i (9999 the last; a subtype-1 B-spline's points minus 3).
    long NodeFromList(long i, EntData* e) const;
    // A registered B-spline of subtype 1, 3 or 4 takes its points from the children.
    void UpdateSpline(EntData* e);
    // After a move by t: a B-spline's children follow its points, an ellipse's are moved.
    void UpdateDependents(Matrix4& t);
    // Appends a child node (owned).
    void AddChild(DCMGEIClass* child) { children.Add(child); }
    DCMGEIClass* Child(long i) const { return static_cast<DCMGEIClass*>(children.Data(i)); }

    kvoList children;
};

// The node of an entity, made on first use; null for null.
DCMGEIClass* DCM_GetDCMClass(EntData* e);
