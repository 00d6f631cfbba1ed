/*
 * Keeps the references of a solid feature to faces and edges of its parent body usable after the
 * body's ids have changed. Attaching looks the parent up through the links and stores a geometric
 * snapshot of each referenced face or edge in the feature's Clues list. Updating compares the
 * snapshots with the body as it is now and writes the ids found, and for point-based features the
 * UV position, back into the feature. The feature's subtype selects the same kind of clue in both
 * directions, and clues are matched to elements by index, so the order of attaching matters. All
 * geometry questions go through one shared table of callbacks, which has to be set before either
 * step can find anything.
 */
#include "model/entities/featclues.h"

#include "foundation/base/kvolist.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/geometry/v3.h"
#include "model/entities/entheader.h"
#include "model/entities/linkmgr.h"
#include "model/solids/shellsolid.h"
#include "model/solids/solid.h"

#include <cmath>

namespace {

constexpr short kClueVersion = 1;
constexpr long kMaxClues = 1000000;
constexpr long kVersionBytes = 2;
constexpr double kMiddle = 1000.5; // the middle of a face's parameter range
constexpr double kNearPoint = 0.001;
constexpr double kSameVector = 1e-6;
constexpr double kOnPlane = 0.001;

// These values are compared with m_flags.subtype when attaching and when updating; a subtype that
// no test below covers gets no clues and updates successfully without change.
enum : unsigned char {
    kSubEdgeBlend1 = 175,
    kSubEdgeBlend2 = 176,
    kSubChamfer1 = 211,
    kSubHoleFirst = 212,
    kSubHoleLast = 214,
    kSubBoss = 215,
    kSubFaceFeature221 = 221,
    kSubChamfer2 = 222,
    kSubReplaceFace = 225,
    kSubShell = 230,
    kSubFaces231 = 231,
    kSubFaces233 = 233,
    kSubFaces234 = 234,
    kSubBlend235 = 235,
    kSubBlend236 = 236,
    kSubSketch = 237,
    kSubFaces239 = 239,
    kSubFaceFeature243 = 243,
    kSubFaceFeature244 = 244,
};
constexpr unsigned char kBlendTypeAlternative = 3;

// Shared by every wrapper below. An entry that is not set makes its wrapper answer 0, which
// callers treat as not found.
FeatureClueQueries gQueries;

// ---- the modeler's answers (0 without a binding)

long FaceType(EntData* s, long face, Pt3D* first, Pt3D* second, double* radius, long* count) {
    // The second radius is requested because the query takes a pointer for it, but no clue stores
    // it, so it ends here.
    double radius2 = 0;
    return s && gQueries.getFaceType
               ? gQueries.getFaceType(s, face, first, second, radius, &radius2, count)
               : 0;
}

short Neighbours(EntData* s, long face, long* a, long* b) {
    return s && gQueries.getFaceNeighbors ? gQueries.getFaceNeighbors(s, face, a, b) : 0;
}

short PointNormal(EntData* s, long face, double u, double v, Pt3D* p, Pt3D* n) {
    return s && gQueries.solidPtNorm ? gQueries.solidPtNorm(s, face, u, v, p, n) : 0;
}

short FacesOfEdge(EntData* s, long edge, long* a, long* b) {
    // The bound query takes a SolidClass, so an entity of another class, or null, gives 0 instead
    // of a bad cast.
    auto* solid = dynamic_cast<SolidClass*>(s);
    return solid && gQueries.getFaceFromEdge ? gQueries.getFaceFromEdge(solid, edge, a, b) : 0;
}

short ClosestPoint(EntData* s, Pt3D p, Pt3D* closest, double* u, double* v, long* face) {
    auto* solid = dynamic_cast<SolidClass*>(s);
    return solid && gQueries.findClosestPoint
               ? gQueries.findClosestPoint(solid, p, closest, u, v, face)
               : 0;
}

// Compares component by component, so direction counts: (0, 0, 1) and (0, 0, -1) are different
// vectors here.
bool SameVector(Pt3D const& a, Pt3D const& b) {
    return std::fabs(a.x - b.x) < kSameVector && std::fabs(a.y - b.y) < kSameVector &&
           std::fabs(a.z - b.z) < kSameVector;
}

double Distance(Pt3D const& a, Pt3D const& b) {
    return (a - b).length();
}

// ---- the clue list

kvoList* Clues(SolidClass* s) {
    // Creates the list on first use. Readers go through ClueAt and ClueCount instead, which take a
    // missing list as empty and leave the solid unchanged.
    if (!s->data.Clues) s->data.Clues = new kvoList(sizeof(FeatureStruct), 10);
    return s->data.Clues;
}

void AddClue(SolidClass* s, FeatureStruct const& clue) {
    Clues(s)->Add(&clue);
}

const FeatureStruct* ClueAt(SolidClass const* s, long i) {
    return s->data.Clues ? static_cast<const FeatureStruct*>(s->data.Clues->Data(i)) : nullptr;
}

long ClueCount(SolidClass const* s) {
    return s->data.Clues ? s->data.Clues->Qty() : 0;
}

// The target of the solid's first parent record of the kind.
EntData* ParentOfKind(EntData const* e, short kind, long n = 1) {
    EntData* parent = nullptr;
    // Null in gives null out, so calls can be nested, as SketchHolder does, without testing the
    // step between.
    if (!e || !LINK_GetPLink(e->m_links, kind, n, &parent)) return nullptr;
    return parent;
}

EntData* FeatureParent(EntData const* e) {
    EntData* parent = nullptr;
    LINK_GetFeatureParent(e, 1, &parent);
    return parent;
}

// The holder of a replaced face's second face: the second parent of kind 92, else the feature
// parent.
EntData* SecondFaceHolder(SolidClass const* feature) {
    EntData* holder = ParentOfKind(feature, LINK_SOLID_REPLACE_FACE, 2);
    return holder ? holder : FeatureParent(feature);
}

// A sketch's body holder: the sketch parent of its sketch parent.
EntData* SketchHolder(SolidClass const* sketch) {
    return ParentOfKind(ParentOfKind(sketch, LINK_SKETCH), LINK_SKETCH);
}

// ---- taking clues

// A face clue of face f of S at (u, v) (the middle of the face without them); 0 when the face
// has no geometry kind or no point there.
short FaceClue(EntData* s, long f, double u, double v, FeatureStruct& clue) {
    long count = 0;
    const long kind = FaceType(s, f, &clue.pointC, &clue.pointD, &clue.value, &count);
    // The clue is filled in part before this can fail, so a caller must drop it when 0 comes back.
    if (kind == 0 || !PointNormal(s, f, u, v, &clue.pointA, &clue.pointB)) return 0;
    // Both start at 0 because the result of Neighbours is not tested; a face without an answer is
    // stored with neighbours 0 and 0.
    long a = 0, b = 0;
    Neighbours(s, f, &a, &b);
    clue.neighbourA = static_cast<int32_t>(a);
    clue.neighbourB = static_cast<int32_t>(b);
    clue.geometryKind = static_cast<int32_t>(kind);
    clue.id = static_cast<int32_t>(f);
    clue.count = static_cast<int32_t>(count);
    return 1;
}

short AttachFaceClues(EntData* s, long f, SolidClass* feature) {
    FeatureStruct clue;
    if (!FaceClue(s, f, kMiddle, kMiddle, clue)) return 0;
    AddClue(feature, clue);
    return 1;
}

// Takes the clue at the feature's own point, D6 and D7 on face RefId1, instead of the middle of
// the face. UpdateUVFaceId later looks for the body point closest to this one.
short AttachUVClues(EntData* s, SolidClass* feature) {
    FeatureStruct clue;
    if (!FaceClue(s, feature->data.RefId1, feature->data.D6, feature->data.D7, clue)) return 0;
    AddClue(feature, clue);
    return 1;
}

// Edge clues of every element whose edge the modeler can describe; the others are skipped.
short AttachFillet2ChamferClues(EntData* s, SolidClass* feature, bool alternative) {
    for (long i = 0; i < feature->MiscCount(); ++i) {
        SolidMiscClass const& el = *feature->MiscAt(i);
        // The alternative blend keeps its edge id in N1, the others in Id. UpdateFillet2ChamferIds
        // chooses by the same flag, so the new id lands in the field the old one was read from.
        const long edge = alternative ? el.N1 : el.Id;
        FeatureStruct clue;
        long kind = 0, count = 0, a = 0, b = 0;
        if (!s || !gQueries.edgeProperties ||
            !gQueries.edgeProperties(s, edge, &kind, &clue.pointA, &clue.pointB, &clue.pointC,
                                     &clue.pointD, &clue.value, &count) ||
            !FacesOfEdge(s, edge, &a, &b))
            continue;
        clue.neighbourA = static_cast<int32_t>(a);
        clue.neighbourB = static_cast<int32_t>(b);
        clue.geometryKind = static_cast<int32_t>(kind);
        clue.id = static_cast<int32_t>(edge);
        clue.count = static_cast<int32_t>(count);
        AddClue(feature, clue);
    }
    return 1;
}

// ---- finding again

// The face that clue i of the feature describes on S; 0 when it is not found.
long UpdateFaceId(EntData* s, long i, SolidClass* feature) {
    // Tries the old id first, then the nearest point on the body, then the middle points of all
    // its faces, and last the plane of the face. The order matters: the earlier tests are tied to
    // the recorded place, while the plane test accepts a face anywhere in that plane.
    const FeatureStruct* clue = ClueAt(feature, i);
    if (!s || !clue) return 0;
    // The cheap check first: the old face still has its kind, its neighbours and its body.
    Pt3D first, second;
    double radius = 0;
    long count = 0, a = 0, b = 0;
    long lastKind = FaceType(s, clue->id, &first, &second, &radius, &count);
    Neighbours(s, clue->id, &a, &b);
    // Neighbours are compared in order here, unlike the edge test in SameFaces. The face count has
    // to agree too, so a body that gained or lost a face goes on to the searches even if this id
    // looks the same.
    if (lastKind == clue->geometryKind && a == clue->neighbourA && b == clue->neighbourB &&
        count == clue->count)
        return clue->id;

    // pointA lay on the face when the clue was taken. A closest point 0.0004 away is accepted, one
    // exactly 0.001 away is not, and the face it lies on must also be of the recorded kind.
    Pt3D closest;
    double u = 0, v = 0;
    long face = 0;
    if (ClosestPoint(s, clue->pointA, &closest, &u, &v, &face) &&
        Distance(closest, clue->pointA) < kNearPoint) {
        lastKind = FaceType(s, face, &first, &second, &radius, &count);
        if (lastKind == clue->geometryKind) return face;
    }

    auto* solid = dynamic_cast<SolidClass*>(s);
    kvoList const* ids = solid ? solid->data.FaceIds : nullptr;
    // Without a solid or an id list the count is 0 and both searches below are skipped.
    const long n = ids ? ids->Qty() : 0;
    for (long k = 0; k < n; ++k) {
        const long id = *static_cast<const int32_t*>(ids->Data(k));
        Pt3D p, normal;
        // AttachFaceClues took pointA at the middle of the face, so each candidate is measured at
        // its own middle. The distance is tested before the kind is asked for.
        if (!PointNormal(s, id, kMiddle, kMiddle, &p, &normal) ||
            Distance(p, clue->pointA) >= kNearPoint)
            continue;
        lastKind = FaceType(s, id, &first, &second, &radius, &count);
        if (lastKind == clue->geometryKind) return id;
    }
    for (long k = 0; k < n; ++k) {
        const long id = *static_cast<const int32_t*>(ids->Data(k));
        // Position within the plane plays no part. With pointC (0, 0, 5) and pointD (0, 0, 1), a
        // candidate with the same second vector and its first point at (10, 3, 5) has offset 0 and
        // is taken, while one at z = 5.002 is passed over. The first match in list order wins.
        if (FaceType(s, id, &first, &second, &radius, &count) != clue->geometryKind) continue;
        // The candidate's geometry lies in the plane of the clue's: its offset from the plane
        // through pointC with normal pointD, on either side, is below the tolerance.
        if (SameVector(second, clue->pointD) &&
            std::fabs(V3DistPtPlaneNormal(first, clue->pointD, clue->pointC)) < kOnPlane)
            return id;
    }
    return lastKind == clue->geometryKind ? clue->id : 0;
}

// The feature's point on its feature face found again from its first clue: 1 when it still
// holds or was found (the UV point and the face are updated), else 0.
short UpdateUVFaceId(EntData* s, SolidClass* feature) {
    const FeatureStruct* clue = ClueAt(feature, 0);
    if (!s || !clue) return 0;
    Pt3D first, second;
    double radius = 0;
    long count = 0, a = 0, b = 0;
    const long kind = FaceType(s, feature->data.RefId1, &first, &second, &radius, &count);
    Neighbours(s, feature->data.RefId1, &a, &b);
    // Nothing about the face has changed, so the stored UV point is kept exactly as it is.
    if (kind == clue->geometryKind && a == clue->neighbourA && b == clue->neighbourB &&
        count == clue->count)
        return 1;
    Pt3D closest;
    double u = 0, v = 0;
    long face = 0;
    if (!ClosestPoint(s, clue->pointA, &closest, &u, &v, &face)) return 0;
    // The distance to the closest point is not limited here; the kind and the second vector of the
    // face decide. Nothing in the feature is written until both agree, so a failure leaves the old
    // point and face in place.
    if (FaceType(s, face, &first, &second, &radius, &count) != clue->geometryKind ||
        !SameVector(second, clue->pointD))
        return 0;
    feature->data.D6 = u;
    feature->data.D7 = v;
    feature->data.RefId1 = face;
    return 1;
}

// The two faces of an edge may come back in either order: a clue with 5 and 8 matches an edge
// between 8 and 5.
bool SameFaces(long a, long b, FeatureStruct const& clue) {
    return (a == clue.neighbourA && b == clue.neighbourB) ||
           (a == clue.neighbourB && b == clue.neighbourA);
}

// The edge the clue describes on S: the one matching its properties, else the old one when it
// still runs between the clue's two faces; 0 when neither.
long FindNewEdgeId(EntData* s, FeatureStruct const& clue) {
    if (!s) return 0;
    if (gQueries.edgeIdFromProperties) {
        long kind = clue.geometryKind;
        // The query takes pointers to its values, so it is given copies and the stored clue stays
        // as it was taken.
        Pt3D a = clue.pointA, b = clue.pointB, c = clue.pointC, d = clue.pointD;
        double length = clue.value;
        const long id = gQueries.edgeIdFromProperties(s, &kind, &a, &b, &c, &d, &length);
        if (id > 0) return id;
    }
    long f1 = 0, f2 = 0;
    // Reached when the query is not bound or found no id above 0. The old id alone proves nothing,
    // since it may now belong to another edge, so its two faces must still be the recorded ones.
    if (FacesOfEdge(s, clue.id, &f1, &f2) && SameFaces(f1, f2, clue)) return clue.id;
    return 0;
}

short UpdateFillet2ChamferIds(EntData* s, SolidClass* feature, bool alternative) {
    const long n = ClueCount(feature);
    // Clue i belongs to element i only when no edge was skipped while attaching. With three
    // elements and one skipped edge there are two clues, the pairing is unknown, and the ids are
    // left alone with success reported.
    if (n == 0 || feature->MiscCount() == 0 || n != feature->MiscCount()) return 1;
    for (long i = 0; i < n; ++i) {
        const long id = FindNewEdgeId(s, *ClueAt(feature, i));
        // Elements before this one already carry their new ids; they are not put back when a later
        // edge fails.
        if (id == 0) return 0;
        SolidMiscClass& el = *feature->MiscAt(i);
        (alternative ? el.N1 : el.Id) = id;
        // The element also records the faces on both sides of its edge, refreshed with the new id;
        // both become 0 when the modeler gives no answer.
        long f1 = 0, f2 = 0;
        FacesOfEdge(s, id, &f1, &f2);
        el.N3 = f1;
        el.N4 = f2;
    }
    return 1;
}

// The shell's faces: a multi-wall shell finds every face with a clue again, a plain one only
// those of no thickness of their own (the others are not opened).
short UpdateShellIds(EntData* s, SolidClass* shell) {
    const bool multiWall = SOLIDU_MultiWallShellThickness(shell) != 0;
    const long n = ClueCount(shell);
    // Attaching stops at the first face without a clue, so the clues cover an unbroken run from
    // element 0 and the index fits both lists.
    for (long i = 0; i < n && i < shell->MiscCount(); ++i) {
        SolidMiscClass& el = *shell->MiscAt(i);
        if (!multiWall) {
            // D1 is the thickness for the whole shell, and an element found for the face overrides
            // it with V2. With D1 = 2, a face whose V2 is 0 is searched for, while one whose V2 is
            // 2 keeps its id.
            double thickness = shell->data.D1;
            if (const SolidMiscClass* m = shell->GetMiscClass(el.Id)) thickness = m->V2;
            if (thickness != 0) continue;
        }
        const long id = UpdateFaceId(s, i, shell);
        // A face that had an id and cannot be found again fails the whole shell; an element whose
        // id was already 0 is passed over.
        if (id != 0)
            el.Id = id;
        else if (el.Id != 0)
            return 0;
    }
    return 1;
}

bool IsEdgeBlend(unsigned char sub) {
    return sub == kSubEdgeBlend1 || sub == kSubEdgeBlend2 || sub == kSubChamfer1 ||
           sub == kSubChamfer2 || sub == kSubBlend235;
}

bool IsSingleFace(unsigned char sub) {
    return sub == kSubFaceFeature221 || sub == kSubReplaceFace || sub == kSubFaceFeature243 ||
           sub == kSubFaceFeature244;
}

bool IsMultiFace(unsigned char sub) {
    return sub == kSubFaces231 || sub == kSubFaces233 || sub == kSubFaces234 || sub == kSubFaces239;
}

bool IsHole(unsigned char sub) {
    return sub >= kSubHoleFirst && sub <= kSubHoleLast;
}

} // namespace

// Replaces the whole table, so entries left empty in the new one are no longer bound, whatever was
// set before.
void FEATU_SetClueQueries(FeatureClueQueries const& queries) {
    gQueries = queries;
}

FeatureClueQueries const& FEATU_ClueQueries() {
    return gQueries;
}

// ---- the records

short FeatureClues::WriteOther(long file, char mode, short flag) const {
    if (flag == 0) return 1;
    // The version comes first because ReadOther decides by it whether fields follow. Both methods
    // must keep the same field order, and a new field needs a new version number for older data to
    // stay readable.
    FILEIO_write_short(file, mode, kClueVersion);
    pointA.Write(file, mode);
    pointB.Write(file, mode);
    pointC.Write(file, mode);
    pointD.Write(file, mode);
    FILEIO_write_long(file, mode, neighbourA);
    FILEIO_write_long(file, mode, neighbourB);
    FILEIO_write_double(file, mode, value);
    FILEIO_write_long(file, mode, geometryKind);
    FILEIO_write_long(file, mode, id);
    FILEIO_write_long(file, mode, count);
    return 101;
}

short FeatureClues::ReadOther(long file, char mode) {
    const short version = FILEIO_read_short(file, mode);
    // A record with version 0 or below ends after the version, and the clue keeps the values it
    // was constructed with.
    if (version > 0) {
        pointA.Read(file, mode);
        pointB.Read(file, mode);
        pointC.Read(file, mode);
        pointD.Read(file, mode);
        neighbourA = FILEIO_read_long(file, mode);
        neighbourB = FILEIO_read_long(file, mode);
        value = FILEIO_read_double(file, mode);
        geometryKind = FILEIO_read_long(file, mode);
        id = FILEIO_read_long(file, mode);
        count = FILEIO_read_long(file, mode);
    }
    return 101;
}

short FEATU_WriteClues(SolidClass* solid, long file, char mode, short flag) {
    const long n = solid ? ClueCount(solid) : 0;
    FILEIO_write_long(file, mode, static_cast<int32_t>(n));
    for (long i = 0; i < n; ++i)
        FeatureClues(*ClueAt(solid, i)).WriteOther(file, mode, flag);
    return 1;
}

// Appends to the clues the solid already has. With a null solid the records are still read and
// dropped, which moves the stream past them.
short FEATU_ReadClues(SolidClass* solid, long file, char mode) {
    // Drops a failure left by an earlier read, so the tests below answer for this list alone.
    fileio_ClearReadFailure();
    const int32_t n = FILEIO_read_long(file, mode);
    if (fileio_ReadFailed() || n > kMaxClues || n < 0) return 0;
    // Every clue record starts with its version, so a count beyond what the file holds fails
    // before anything is allocated.
    const long each = ENTU_MinValueBytes(mode, kVersionBytes);
    // The test for each above 0 also protects the division. If a version takes 2 bytes and 10
    // bytes remain, at most 5 records can follow, so a count of 6 is refused.
    if (n > 0 && each > 0 && n > ENTU_StreamRemaining(file) / each) return 0;
    for (int32_t i = 0; i < n; ++i) {
        FeatureClues clue;
        clue.ReadOther(file, mode);
        // Clues read before the failure stay in the solid, so 0 can mean a list filled in part.
        if (fileio_ReadFailed()) return 0;
        if (solid) AddClue(solid, clue);
    }
    return 1;
}

// ---- attaching and updating

short FEATU_AttachFeatureClues(SolidClass* solid) {
    if (!solid) return 0;
    // Clues are rebuilt from nothing, since appending to old ones would shift the indices that
    // updating relies on. The pointer is cleared at once because Clues tests it to decide whether
    // to create a new list.
    delete solid->data.Clues;
    solid->data.Clues = nullptr;
    const unsigned char sub = solid->m_flags.subtype;
    if (IsEdgeBlend(sub)) {
        if (EntData* s = ParentOfKind(solid, LINK_SOLID_FILLET))
            AttachFillet2ChamferClues(s, solid, false);
    } else if (sub == kSubBlend236) {
        if (solid->data.S1 != kBlendTypeAlternative) return 1;
        EntData* s = ParentOfKind(solid, LINK_SOLID_FILLET);
        return s ? AttachFillet2ChamferClues(s, solid, true) : 0;
    } else if (IsHole(sub)) {
        if (EntData* s = ParentOfKind(solid, LINK_SOLID_HOLE)) AttachUVClues(s, solid);
    } else if (sub == kSubBoss) {
        if (EntData* s = ParentOfKind(solid, LINK_SOLID_BOSS)) AttachUVClues(s, solid);
    } else if (IsSingleFace(sub)) {
        EntData* s = FeatureParent(solid);
        // The replaced face must give clue 0 before the second face is tried, so clue 1 can only
        // describe RefId2. FEATU_UpdateIds reads them by these two positions.
        if (s && AttachFaceClues(s, solid->data.RefId1, solid) && sub == kSubReplaceFace)
            AttachFaceClues(SecondFaceHolder(solid), solid->data.RefId2, solid);
    } else if (sub == kSubShell) {
        if (EntData* s = ParentOfKind(solid, LINK_SOLID_SHELL))
            for (long i = 0; i < solid->MiscCount(); ++i)
                if (!AttachFaceClues(s, solid->MiscAt(i)->Id, solid)) break;
    } else if (IsMultiFace(sub)) {
        if (EntData* s = FeatureParent(solid))
            for (long i = 0; i < solid->MiscCount(); ++i) {
                const long face = solid->MiscAt(i)->Id;
                // Stopping at the first failure keeps clue i with element i. For faces 4, 7 and 9
                // where 9 cannot be described, there are two clues and RefId1 ends as 7.
                if (!AttachFaceClues(s, face, solid)) break;
                solid->data.RefId1 = face;
            }
    } else if (sub == kSubSketch) {
        if (EntData* s = SketchHolder(solid)) AttachUVClues(s, solid);
    }
    return 1;
}

// Returns 0 when a reference the feature depends on could not be found again, and 1 also when
// there was nothing to update. It relies on clues attached or read earlier.
short FEATU_UpdateIds(SolidClass* solid) {
    if (!solid) return 0;
    const unsigned char sub = solid->m_flags.subtype;
    if (IsEdgeBlend(sub))
        return UpdateFillet2ChamferIds(ParentOfKind(solid, LINK_SOLID_FILLET), solid, false);
    if (sub == kSubBlend236) {
        if (solid->data.S1 != kBlendTypeAlternative) return 1;
        return UpdateFillet2ChamferIds(ParentOfKind(solid, LINK_SOLID_FILLET), solid, true);
    }
    if (IsHole(sub)) return UpdateUVFaceId(ParentOfKind(solid, LINK_SOLID_HOLE), solid);
    if (sub == kSubBoss) return UpdateUVFaceId(ParentOfKind(solid, LINK_SOLID_BOSS), solid);
    if (IsSingleFace(sub)) {
        const long face = UpdateFaceId(FeatureParent(solid), 0, solid);
        if (face == 0) return 0;
        // Written before the second face is looked for, so a replaced face whose second search
        // fails returns 0 with RefId1 already updated.
        solid->data.RefId1 = face;
        if (sub != kSubReplaceFace) return 1;
        const long second = UpdateFaceId(SecondFaceHolder(solid), 1, solid);
        if (second == 0) return 0;
        solid->data.RefId2 = second;
        return 1;
    }
    if (sub == kSubShell) return UpdateShellIds(ParentOfKind(solid, LINK_SOLID_SHELL), solid);
    if (IsMultiFace(sub)) {
        EntData* s = ParentOfKind(solid, LINK_ALL);
        const long n = ClueCount(solid);
        // Unlike the single-face features, a face that is not found keeps its old id and does not
        // turn the result into a failure.
        for (long i = 0; i < n && i < solid->MiscCount(); ++i)
            if (const long face = UpdateFaceId(s, i, solid)) solid->MiscAt(i)->Id = face;
        return 1;
    }
    if (sub == kSubSketch) {
        EntData* p = ParentOfKind(solid, LINK_SKETCH);
        EntData* s = ParentOfKind(p, LINK_SKETCH);
        // A sketch without a holder two links up has no body face to follow, which counts as
        // success; holes and bosses without their parent return 0 instead.
        return p && s ? UpdateUVFaceId(s, solid) : 1;
    }
    return 1;
}
