// The solid entity: construction, facets and display curves, ids, per-edge and per-face
// records, subtypes and their names, and the ray test of one facet triangle.

#include "model/solids/solid.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "model/entities/linkdue.h"
#include "model/globals/globals.h"
#include "model/instances/instname.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_pid.h"
#include "model/preferences/displayprefs.h"
#include "model/preferences/prefs.h"
#include "model/solids/solidsubtypes.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Id records are one 32-bit id each, as the modeler binding reads and writes them.
kvoList* NewIdList() {
    // Gives null instead of throwing when memory runs out, so users of the lists test the pointer.
    // `SetEdgeFaceIds` tries again for a list that is missing.
    return new (std::nothrow) kvoList(sizeof(int32_t), 10);
}

kvoList* NewMiscList(long increment) {
    return new (std::nothrow) kvoList(sizeof(SolidMiscClass), increment > 0 ? increment : 10);
}

char* DupText(const char* s) {
    if (!s) return nullptr;
    const size_t n = std::strlen(s) + 1;
    char* t = new (std::nothrow) char[n];
    if (t) std::memcpy(t, s, n);
    return t;
}

kvoList* DupList(const kvoList* l) {
    return l ? new (std::nothrow) kvoList(*l) : nullptr;
}

// The name of a subtype that the table names by a string id; 0 for a composed or default name.
unsigned NameId(unsigned char sub, short s1) {
    switch (sub) {
    case 1:
        return kStr3814_Lathe;
    case 3:
        return kStr3815_Sweep;
    case 4:
        return kStr3813_Extrude;
    case 16:
        return kStr3829_Solid;
    case 46:
        return kStr4380_Imprint;
    case 50:
        return kStr3821_Bend;
    case 51:
        return kStr3822_Twist;
    case 52:
        return kStr3823_Stretch;
    case 53:
        return kStr3842_History;
    case 54:
        return kStr5215_BendAlongCurve;
    case 110:
        return kStr3795_Slab;
    case 175:
        return kStr3811_ChamferLengthAngle;
    case 176:
        return kStr3810_ChamferLengths;
    case 200:
        return kStr3796_Union;
    case 201:
        return kStr3798_Subtraction;
    case 202:
        return kStr3797_Intersection;
    case 204:
        return kStr3830_SplitPiece;
    case 205:
        return kStr3831_Split;
    case 206:
        return kStr4759_Lip;
    case 210:
    case 222:
    case 235:
        // The subtype alone does not settle the name here: `S1` 4 is the general fillet, any other
        // value an edge fillet.
        return s1 == 4 ? kStr3805_Fillet : kStr3806_EdgeFillet;
    case 211:
        return kStr3812_Chamfer;
    case 212:
        return kStr3817_Hole;
    case 213:
        return kStr3819_CounterboreHole;
    case 214:
        return kStr3818_CountersinkHole;
    case 215:
        return kStr3816_Boss;
    case 217:
        return kStr3820_Pipe;
    case 218:
        return kStr3824_CutOut;
    case 219:
        return kStr3825_AddOn;
    case 221:
        return kStr3804_FaceFillet;
    case 223:
        return kStr3826_SolidFromFaces;
    case 224:
        return kStr3828_Skin;
    case 225:
        return kStr3841_MatchFace;
    case 226:
        return kStr3827_Loft;
    case 227:
        return kStr4760_Rib;
    case 230:
        return kStr3832_Shell;
    case 231:
        return kStr3833_TaperFaces;
    case 232:
        return kStr3834_PartingLine;
    case 233:
        return kStr3835_RemoveFaces;
    case 234:
        return kStr3836_MoveFaces;
    case 236:
        // Computes the id, so the strings 3807 to 3809 must stay consecutive and in the order of
        // `S1`. An `S1` of 2 gives 3808.
        return s1 >= 1 && s1 <= 3 ? 3806 + unsigned(s1) : kStr3805_Fillet;
    case 237:
        return kStr4586_Sketch;
    case 239:
        return kStr3837_OffsetFaces;
    case 241:
        return kStr1303_ThinExtrusion;
    case 242:
        return kStr3838_Thicken;
    case 243:
        return kStr3840_ReplaceFaces;
    case 244:
        return kStr3839_FaceFeature;
    case 245:
        return kStr4396_TwoRailSweep;
    case 246:
        return kStr4742_Core;
    case 250:
        return kStr3843_Part;
    default:
        break;
    }
    // The input modes of a primitive share one name, so subtypes 100, 101 and 102 all read as a
    // sphere.
    if (sub >= 100 && sub <= 102) return kStr3793_Sphere;
    if (sub >= 120 && sub <= 122) return kStr3794_Block;
    if (sub >= 130 && sub <= 132) return kStr3799_Pyramid;
    if (sub >= 135 && sub <= 137) return kStr3800_Prism;
    if (sub >= 140 && sub <= 142) return kStr3801_Cylinder;
    if (sub >= 150 && sub <= 152) return kStr3803_Torus;
    if (sub >= 160 && sub <= 162) return kStr3802_Cone;
    if (sub >= 163 && sub <= 165) return kStr3792_Ellipsoid;
    return 0;
}

// The text of a string id (empty when missing).
std::string Text(unsigned id) {
    const char* s = SS ? SS->Str(id) : nullptr;
    // The text is copied before `Release` gives the string back; `s` must not be read after that.
    std::string t = s ? s : "";
    if (SS) SS->Release(id);
    return t;
}

// Composed names get storage of their own per call, so two names taken for one message stay
// apart; the ring outlives any one message.
constexpr size_t kNameSize = 70;
char* NameBuffer() {
    // One ring per thread, so threads do not overwrite each other's names. A name lasts until the
    // sixteenth later request on the same thread takes its slot again.
    static thread_local char ring[16][kNameSize];
    static thread_local unsigned next = 0;
    char* b = ring[next++ % 16];
    b[0] = '\0';
    return b;
}

void PutName(char* b, std::string const& s) {
    // Cuts the name to 69 characters plus the terminator.
    std::snprintf(b, kNameSize, "%s", s.c_str());
}

} // namespace

// ---- SolidMiscClass

void SolidMiscClass::SetMiscData(short kind, long value, double x) {
    // Several kinds are two names for one field: 1 and 3, 2 and 4, 7 and 12, 10 and 11. Writing
    // kind 4 therefore changes what kind 2 reads. Real-valued kinds take `x` and ignore `value`,
    // the others do the reverse, and an unknown kind changes nothing.
    switch (kind) {
    case 1:
    case 3:
        V1 = x;
        break;
    case 2:
    case 4:
        V2 = x;
        break;
    case 13:
        V3 = x;
        break;
    case 14:
        V4 = x;
        break;
    case 15:
        V5 = x;
        break;
    case 5:
        N1 = value;
        break;
    case 6:
        N2 = value;
        break;
    case 7:
    case 12:
        N3 = value;
        break;
    case 8:
        N4 = value;
        break;
    case 9:
        Id = value;
        break;
    case 10:
    case 11:
        // The flag fields are short, so only values in that range survive the cast.
        F1 = static_cast<short>(value);
        break;
    case 16:
        F2 = static_cast<short>(value);
        break;
    default:
        break;
    }
}

short SolidMiscClass::GetMiscData(short kind, long* value, double* x) const {
    double d = 0;
    long l = 0;
    bool isDouble = true;
    switch (kind) {
    case 1:
    case 3:
        d = V1;
        break;
    case 2:
    case 4:
        d = V2;
        break;
    case 13:
        d = V3;
        break;
    case 14:
        d = V4;
        break;
    case 15:
        d = V5;
        break;
    case 5:
        l = N1, isDouble = false;
        break;
    case 6:
        l = N2, isDouble = false;
        break;
    case 7:
    case 12:
        l = N3, isDouble = false;
        break;
    case 8:
        l = N4, isDouble = false;
        break;
    case 9:
        l = Id, isDouble = false;
        break;
    case 10:
    case 11:
        l = F1, isDouble = false;
        break;
    case 16:
        l = F2, isDouble = false;
        break;
    default:
        // An unknown kind leaves both outputs untouched.
        return 0;
    }
    // Only the output that fits the kind is written. Asking for kind 9 with just `x` returns 1 and
    // stores nothing, so a caller must know which type the kind has.
    if (isDouble) {
        if (x) *x = d;
    } else if (value) {
        *value = l;
    }
    return 1;
}

// ---- construction

SolidClass::SolidClass() {
    m_flags.SetType(ENT_SOLID);
    // Plain solid until the creator says otherwise: readers and copies set theirs.
    m_flags.SetSubType(16);
    data.Analysis.init();
    // Without a current work plane the axes keep their default values.
    if (cp) {
        data.XAxis = cp->CurXAxis();
        data.YAxis = cp->CurYAxis();
    }
    m_flags.pen.SetArrowStart(0);
    m_flags.pen.SetArrowEnd(0);
    data.EdgeIds = NewIdList();
    data.FaceIds = NewIdList();
    if (prefs) {
        // The lookups use the type and subtype set above. A derived class sets its own subtype
        // only after this constructor has run, so its display settings start as those of a plain
        // solid.
        kvoDisplayPrefsGroup const& d = PREFS_DisplayPrefs();
        data.IsoU = d.GetETypeIsoU(ENT_SOLID, m_flags.subtype);
        data.IsoV = d.GetETypeIsoV(ENT_SOLID, m_flags.subtype);
        data.DispMethod = d.GetETypeSilhouette(ENT_SOLID, m_flags.subtype);
        m_flags.resolution = d.GetETypeResolution(ENT_SOLID, m_flags.subtype);
        m_transparent = d.GetTransparentByDefault(ENT_SOLID);
    } else {
        data.IsoU = data.IsoV = 0;
        data.DispMethod = 2;
        m_flags.resolution = 2;
    }
}

SolidClass::~SolidClass() {
    FreeDisplayLists();
    // The body is the solid's own, and so is the one it keeps while it is shown through its
    // history (the body then being a moved copy).
    GEI_Delete(this);
    if (data.SavedBody) {
        // `GEI_Delete` is given the solid, not a body, so the saved body has to move into `Body`
        // for the second call to reach it.
        data.Body = data.SavedBody;
        data.SavedBody = nullptr;
        GEI_Delete(this);
    }
    delete data.EdgeIds;
    delete data.FaceIds;
    delete data.Clues;
    delete data.MiscList;
    delete[] data.Text1;
    delete[] data.Text2;
    data.Analysis.cleanUp();
}

void SOLIDU_CopySolidData(SolidClass const* from, SolidClass* to) {
    // The check for the same solid is essential: the lists of `to` are deleted before those of
    // `from` are read.
    if (!from || !to || from == to) return;
    // Everything `to` owns goes before the assignment below overwrites the pointers; afterwards
    // nothing could free it.
    delete to->data.EdgeIds;
    delete to->data.FaceIds;
    delete to->data.Clues;
    delete to->data.MiscList;
    delete[] to->data.Text1;
    delete[] to->data.Text2;
    ClearEdgeList(to);
    ClearSilList(to);
    ClearIsoList(to);
    // Set aside because the assignment would replace it with the source's body, and both
    // destructors would then delete the same one.
    ENTITY* body = to->data.Body;
    to->data = from->data;
    // What the copy owns is its own: lists and texts are duplicated; body, curves, facets and
    // the saved body are not shared.
    to->data.Body = body;
    to->data.SavedBody = nullptr;
    to->data.HistShown = 0;
    to->data.EdgeCurves.clear();
    to->data.SilCurves.clear();
    to->data.IsoCurves.clear();
    to->data.Facets.Free();
    to->data.FacetState = 1;
    to->data.DispState = 0;
    // The id lists are created empty when the source has none, while `Clues` and `MiscList` may
    // stay null.
    to->data.EdgeIds = from->data.EdgeIds ? DupList(from->data.EdgeIds) : NewIdList();
    to->data.FaceIds = from->data.FaceIds ? DupList(from->data.FaceIds) : NewIdList();
    to->data.Clues = DupList(from->data.Clues);
    to->data.MiscList = DupList(from->data.MiscList);
    to->data.Text1 = DupText(from->data.Text1);
    to->data.Text2 = DupText(from->data.Text2);
}

namespace {

// The chain of dispatchers in order; -1 when none handles the subtype.
short RunChain(SolidClass* s) {
    SolidRegenChain const& chain = SOLIDU_RegenChain();
    // The first dispatcher that answers anything but -1 ends the search, even with 0 for a
    // failure. A dispatcher must therefore return -1 for subtypes that are not its own, or the
    // later ones never see them.
    const SolidRegenFn first[] = {chain.primitive, chain.profile, chain.feature};
    for (SolidRegenFn fn : first)
        if (fn)
            if (const short r = fn(s); r != -1) return r;
    if (const short r = SOLID_RegenHistorySolid(s); r != -1) return r;
    return chain.other ? chain.other(s) : -1;
}

// A suppressed feature stands for its feature parent (behind a split, the split's parent): it
// takes a copy of that body. A failed copy is a failure.
short TakeParentBody(SolidClass* s) {
    EntData* parent = nullptr;
    // A suppressed feature without a parent has no body to take, which counts as a failed
    // regeneration.
    if (!LINK_GetFeatureParent(s, 1, &parent) || !parent) return 0;
    if (parent->m_flags.type == ENT_SOLID && parent->m_flags.subtype == kSolidSplit) {
        EntData* before = nullptr;
        if (!LINK_GetFeatureParent(parent, 1, &before) || !before) return 0;
        parent = before;
    }
    return SOLIDU_CopyBody(parent, s);
}

// The stored ids go back onto a body that replaced none (a solid read without its body), when
// it has the shape they were written for; then both lists are read from the body.
void RenewIds(SolidClass* s, bool hadNoBody) {
    bool stamp = false;
    if (hadNoBody && s->data.FaceIds && s->data.FaceIds->Qty() > 0) {
        // The new body's ids are read only to count them. Stored ids for 6 faces and 12 edges go
        // back onto a body with 6 and 12; a body with 7 faces keeps its own ids.
        kvoList faces(sizeof(int32_t), 10), edges(sizeof(int32_t), 10);
        GEI_GetEntityIds(s, 1, &faces);
        GEI_GetEntityIds(s, 2, &edges);
        // A missing edge list counts as no edges, so it matches only a body without edges.
        const long storedEdges = s->data.EdgeIds ? s->data.EdgeIds->Qty() : 0;
        stamp = faces.Qty() == s->data.FaceIds->Qty() && edges.Qty() == storedEdges;
    }
    s->SetEdgeFaceIds(stamp ? 1 : 0);
    if (stamp) GEI_UpdateMaxId(s);
}

} // namespace

short SolidClass::Regen() {
    if (!globals) return 0;
    // While the modeler's error alert (or an interrupt check) is up nothing regenerates.
    if (!globals->m_modelerDisplay) return 1;
    // The old value is put back on each way out below this line. A new early return must do the
    // same, or the solid stays marked.
    const unsigned char hidden = m_flags.membership;
    m_flags.membership = 1;
    globals->m_regenState = 1;
    data.DispState = 2;
    // Has to be read before the dispatchers run, since they may give the solid a body.
    const bool hadNoBody = data.Body == nullptr;

    // The parents come first, because the build may read their bodies. If they cannot be updated
    // the solid keeps its body and its status.
    if (!LINK_RegenUpdateParents(this)) {
        globals->m_regenState = 0;
        m_flags.membership = hidden;
        return 0;
    }
    // The analysis and triangles describe the old body and are dropped before it changes.
    data.Analysis.cleanUp();
    data.Facets.Triangles().Free();
    UpdateFeatureIds();

    short result;
    const unsigned char status = data.Status;
    // Status 3 is what a failed run leaves behind, so a failed solid is built again on the next
    // call. Any status other than these three takes the parent's body.
    if (status == 0 || status == 2 || status == 3)
        result = RunChain(this);
    else
        result = TakeParentBody(this);
    // A subtype that no dispatcher knows keeps its body.
    if (result == -1) result = 1;
    // Only a positive result is a success; 0 and negative values other than -1 go to the failure
    // branch.
    const bool ok = result > 0;

    if (ok) {
        // A success clears an earlier failure; status 2 is kept. This must come before
        // `AttachFeatureClues`, which does nothing unless the status is 0.
        if (data.Status == 3) data.Status = 0;
        FreeDisplayLists();
        RenewIds(this, hadNoBody);
        // The extents belong to the old shape. Clearing the pointer after the block is given back
        // keeps it from being given back twice.
        if (m_extents) {
            ENTU_GiveExtentsBlock(m_extents);
            m_extents = nullptr;
        }
        // The link engine stops at an entity that is still due: the byte goes first.
        LINK_SetDueMark(this, 0);
        // A split passes nothing on through this call; its due byte is cleared above like that of
        // other solids.
        if (m_flags.subtype != kSolidSplit) LINK_SetRegenDue(0, this);
        data.DispState = 0;
        SetContainerRegenDue(this);
        AttachFeatureClues();
        m_flags.linkCount = 1;
        SOLIDU_ReCalcNewEdges(this);
        SOLIDU_ReCalcNewFaces(this);
    }
    m_flags.membership = hidden;
    if (!ok) {
        // The due marks are cleared after a failure too, so the failure is recorded in the status
        // and not by leaving the solid due.
        LINK_SetDueMark(this, 0);
        LINK_SetRegenDue(0, this);
        data.Status = 3;
        // A solid that still has a body can go on being displayed; without one the state stays at
        // 2.
        if (data.Body) data.DispState = 0;
    }
    globals->m_regenState = 1;
    return ok ? 1 : 0;
}

void SolidClass::UsePreciseFacets(short on) {
    // Leaves early when the setting is already as asked, since the offset of 100 must be added or
    // removed just once. Display method 2 becomes 102 when switched on and 2 again when switched
    // off.
    if ((on != 0) == (UsePreciseFacets() != 0)) return;
    data.DispMethod =
        static_cast<unsigned char>(on ? data.DispMethod + 100 : data.DispMethod - 100);
}

// ---- facets

short SolidClass::ReallocSolid(long faceId, long vertices, long facets, long normals, short keep) {
    // The facets are about to change, so analysis results based on them are no longer valid.
    data.Analysis.cleanUp();
    data.Facets.Prepare(faceId, vertices, facets, normals, keep != 0);
    return 1;
}

long SolidClass::AddVertex(long faceId, double x, double y, double z, long* index) {
    const long i = data.Facets.AddVertex(faceId, x, y, z);
    if (index) *index = i;
    // A return of 0 stands for index 0 as well as for a failure. Only `index` tells them apart, as
    // it receives the negative value.
    return i < 0 ? 0 : i;
}

long SolidClass::AddVertex(long faceId, DPt3D const* p, long* index) {
    if (!p) {
        // A null point is reported like a failed add: -1 in `index` and 0 returned.
        if (index) *index = -1;
        return 0;
    }
    return AddVertex(faceId, p->x, p->y, p->z, index);
}

long SolidClass::AddNormal(long faceId, const Pt3D& n, long* index) {
    const long i = data.Facets.AddNormal(faceId, n.x, n.y, n.z);
    if (index) *index = i;
    return i < 0 ? 0 : i;
}

long SolidClass::AddNormal(long faceId, DPt3D* n, long* index) {
    if (!n) {
        if (index) *index = -1;
        return 0;
    }
    return AddNormal(faceId, Pt3D(*n), index);
}

void SolidClass::AddFacet(long faceId, long v1, long v2, long v3, long v4, long n1, long n2,
                          long n3, long n4) {
    // A negative `v4` marks a triangle; `ReverseNormals` relies on this to count the corners.
    const int32_t v[4] = {int32_t(v1), int32_t(v2), int32_t(v3), int32_t(v4)};
    const int32_t n[4] = {int32_t(n1), int32_t(n2), int32_t(n3), int32_t(n4)};
    data.Facets.AddFacet(faceId, v, n);
}

short SolidClass::MoveFacetLists(SolidClass* from) {
    if (!from || from == this || !from->data.Facets.List()) return 0;
    // The list moves and is not copied: `from` gives it up and this solid takes it over.
    data.Facets.Assign(from->data.Facets.Release());
    return 1;
}

// ---- display curves (drawing, extents and picking: soliddisplay.cpp)

void SolidClass::Color(RGB8 const& c) {
    EntData::Color(c);
    // The display curves are entities with a colour of their own, so changing the solid's alone
    // would leave them drawn in the old one. Entries without a curve are skipped.
    for (auto* list : {&data.EdgeCurves, &data.SilCurves, &data.IsoCurves})
        for (SolidEdgeCurve& e : *list)
            if (e.curve) e.curve->Color(c);
}

// ---- ids and normals

short SolidClass::SetEdgeFaceIds(short keep) {
    // An earlier allocation may have failed, so missing lists are created here. If that fails
    // again, the steps below skip the list.
    if (!data.FaceIds) data.FaceIds = NewIdList();
    if (!data.EdgeIds) data.EdgeIds = NewIdList();
    // The stored ids must be written to the body before the lists are read back. In the other
    // order the body's ids would replace the stored ones first.
    if (keep) {
        if (data.FaceIds && data.FaceIds->Qty() > 0) GEI_SetEntityIds(this, 1, data.FaceIds);
        if (data.EdgeIds && data.EdgeIds->Qty() > 0) GEI_SetEntityIds(this, 2, data.EdgeIds);
    }
    if (data.FaceIds) GEI_GetEntityIds(this, 1, data.FaceIds);
    if (data.EdgeIds) GEI_GetEntityIds(this, 2, data.EdgeIds);
    return 1;
}

void SolidClass::ReverseNormals(short how) {
    // Only -1 reverses; any other value does nothing.
    if (how != -1) return;
    // A toggle, so two calls restore the first state.
    data.Reversed = data.Reversed ? 0 : 1;
    GEI_ReverseKVO(this);
    if (FaceListClass* list = data.Facets.List()) {
        // The facets turn round: corners in the other order, normals the other way.
        for (long f = 0; f < list->NumFaces(); ++f) {
            PerFaceInfo* face = list->FaceAt(f);
            for (DPt3D& n : face->norms)
                n = DPt3D(-n.x, -n.y, -n.z);
            for (FacetStruct& t : face->facets) {
                // A negative fourth index marks a triangle, and the swap must then leave that slot
                // alone. Triangle 5, 6, 7, -1 becomes 7, 6, 5, -1, and quad 1, 2, 3, 4 becomes 4,
                // 3, 2, 1.
                const int k = t.vertex[3] < 0 ? 3 : 4;
                for (int a = 0, b = k - 1; a < b; ++a, --b) {
                    std::swap(t.vertex[a], t.vertex[b]);
                    // Normal indices move with their corners, so each corner keeps its normal.
                    std::swap(t.normal[a], t.normal[b]);
                }
            }
        }
    }
    // These were built from the facets in their old order.
    data.Facets.Triangles().Free();
}

// ---- per-edge and per-face records

SolidMiscClass* SolidClass::GetMiscClass(long id) const {
    // A linear search in which the first match wins, so a second record with the same id is never
    // returned.
    for (long i = 0; i < MiscCount(); ++i) {
        SolidMiscClass* m = MiscAt(i);
        if (m && m->Id == id) return m;
    }
    return nullptr;
}

short SolidClass::AddMisc(SolidMiscClass const& m) {
    if (!data.MiscList) data.MiscList = NewMiscList(10);
    // Appends without looking for the id. `SetMiscClass` is the one that reuses an existing
    // record.
    return data.MiscList && data.MiscList->Add(&m) ? 1 : 0;
}

short SolidClass::SetMiscClass(short kind, long id, long value, double x) {
    if (!data.MiscList) data.MiscList = NewMiscList(10);
    if (!data.MiscList) return 0;
    if (SolidMiscClass* m = GetMiscClass(id)) {
        // On an existing record kind 9 replaces the id with `value`. The record is then found only
        // under the new id, unless the two are equal.
        m->SetMiscData(kind, value, x);
        return 1;
    }
    SolidMiscClass m;
    m.Id = id;
    // A new record already has its id, so kind 9 adds nothing and its `value` is ignored.
    if (kind != 9) m.SetMiscData(kind, value, x);
    return data.MiscList->Add(&m) ? 1 : 0;
}

// ---- feature history hooks

short SolidClass::AttachFeatureClues() {
    const unsigned char sub = m_flags.subtype;
    // History solids (53) and splits (205) get no clues, nor does a solid whose status is not 0.
    // Skipping counts as success.
    if (sub == 53 || sub == 205 || data.Status != 0) return 1;
    return FEATU_AttachFeatureClues(this);
}

short SolidClass::UpdateFeatureIds() {
    const unsigned char sub = m_flags.subtype;
    if (sub == 53 || sub == 205) return 1;
    // Status 2 is accepted here, unlike in `AttachFeatureClues`.
    if (data.Status == 0 || data.Status == 2) return FEATU_UpdateIds(this);
    return 1;
}

// ---- subtypes

short SolidClass::IsPrimitive() const {
    const unsigned char s = m_flags.subtype;
    // The range 160 to 165 covers the cone and the ellipsoid together.
    return (s >= 100 && s <= 102) || s == 110 || (s >= 120 && s <= 122) || (s >= 130 && s <= 132) ||
                   (s >= 135 && s <= 137) || (s >= 140 && s <= 142) || (s >= 150 && s <= 152) ||
                   (s >= 160 && s <= 165) || s == 255
               ? 1
               : 0;
}

short SolidClass::IsFeature() const {
    const unsigned char s = m_flags.subtype;
    return (s >= 200 && s <= 202) || (s >= 208 && s <= 215) || s == 218 || s == 219 || s == 221 ||
                   s == 222 || s == 225 || s == 230 || s == 231 || (s >= 233 && s <= 235) ||
                   s == 239
               ? 1
               : 0;
}

short SolidClass::FeatureClass() const {
    const unsigned char s = m_flags.subtype;
    // The order of these tests matters. Subtypes 218 and 219 and the booleans 200 to 202 also
    // satisfy `IsFeature`, and would be reported as 1 if that test came first.
    if (s == 1 || s == 3 || s == 4 || s == 218 || s == 219) return 2;
    if (s >= 200 && s <= 203) return 3;
    if (s == 220) return 220;
    if (IsFeature()) return 1;
    if (IsPrimitive()) return 4;
    return 5;
}

short SolidClass::IsClosed() const {
    const unsigned char s = m_flags.subtype;
    // These shapes are taken as closed without asking the modeler. The slab (110) is a primitive
    // but not in this list, so it is measured like the rest.
    if ((s >= 100 && s <= 102) || (s >= 120 && s <= 122) || (s >= 130 && s <= 132) ||
        (s >= 135 && s <= 137) || (s >= 140 && s <= 142) || (s >= 150 && s <= 152) ||
        (s >= 160 && s <= 165) || s == 217)
        return 1;
    double volume = 0;
    // Only whether a closed volume was found matters; the volume itself is discarded.
    return GEI_ClosedVolume(this, &volume) ? 1 : 0;
}

char* SolidClass::GetSubName(char* buf, short len, short withId) {
    const unsigned char sub = m_flags.subtype;
    std::string name;
    bool composed = false;
    // A nonzero id settles the name. The branches below handle the subtypes that `NameId` answers
    // with 0.
    if (const unsigned id = NameId(sub, data.S1)) {
        name = Text(id);
    } else if (sub == 228) {
        name = "Trim Solid";
        composed = true;
    } else if (sub == 220 || sub == 248) {
        char instance[kNameSize] = {};
        INST_GetInstanceName(this, instance);
        name = instance;
        composed = true;
    } else if (sub == 247) {
        static const unsigned kArrayText[] = {1005, 1007, 1009, 1011, 4445};
        name = Text(kStr5539_FeatureArray) + "_";
        // An `S1` outside 0 to 4 would index past the table; the name then ends at the underscore.
        if (data.S1 >= 0 && data.S1 <= 4) name += Text(kArrayText[data.S1]);
        composed = true;
    } else if (sub >= 251 && sub <= 254) {
        static const unsigned kArrayText[] = {kStr5505_CylindricalDuplicate,
                                              kStr5503_SphericalDuplicate, kStr969_LinearDuplicate,
                                              kStr991_PolarDuplicate};
        // Subtypes 251 to 254 map to entries 0 to 3, so 253 takes the third, the linear one. The
        // table must keep the order of the subtypes.
        name = Text(kStr5539_FeatureArray) + "_" + Text(kArrayText[sub - 251]);
        composed = true;
    } else if (sub == 45) {
        static const unsigned kAsmText[] = {kStr3845_AssemblyMate,    kStr3846_AssemblyAlign,
                                            kStr3847_AssemblyInsert,  kStr3848_AssemblyOrient,
                                            kStr3844_AssemblyTangent, kStr3849_AssemblyAngle};
        // The assembly type is S1 (AssemblyClass::GetAsmType), also on a plain solid read
        // from a file.
        const short type = data.S1;
        // The assembly types count from 1, so type 1 reads entry 0. A type outside 1 to 6 leaves
        // the name empty.
        if (type >= 1 && type <= 6) name = Text(kAsmText[type - 1]);
    } else {
        char b[kNameSize];
        std::snprintf(b, sizeof b, "%s %hd", Text(kStr3609_Solid).c_str(), static_cast<short>(sub));
        name = b;
        composed = true;
    }
    // Composed names are cut to 69 characters before the id is added; names from the string table
    // are not cut here.
    if (composed && name.size() >= kNameSize) name.resize(kNameSize - 1);
    if (withId) {
        char b[kNameSize];
        std::snprintf(b, sizeof b, "%s_%ld", name.c_str(), static_cast<long>(m_flags.entityId));
        name = b;
    }
    // With a usable buffer the result is cut to `len`. Otherwise the caller gets a slot of the
    // thread's ring, which it must not free and should copy if it needs the name for long.
    if (buf && len > 0) {
        std::snprintf(buf, size_t(len), "%s", name.c_str());
        return buf;
    }
    char* own = NameBuffer();
    PutName(own, name);
    return own;
}

char* SolidClass::GetPartName(char* buf, short len) {
    SolidClass* holder = SOLIDU_GetHistoryContainer(this, 0);
    // A solid inside a history takes its part name from the container. One without a container, or
    // that is its own, uses the entity's name through the base class.
    if (!holder || holder == this) return EntData::GetName(buf, len);
    return holder->GetName(buf, len);
}

char* SolidClass::SetPartName(char const* name) {
    SolidClass* holder = SOLIDU_GetHistoryContainer(this, 0);
    // Follows the same rule as `GetPartName`, so a name set here is read back there.
    if (!holder || holder == this) return EntData::SetName(name);
    return holder->SetName(name);
}

// ---- ray and triangle

double SOLIDINT_TriIntersect(Pt3D origin, Pt3D dir, Pt3D* t3, Pt3D* n3, Pt3D* hit, Pt3D* normal,
                             char* unused) {
    (void)unused;
    const Pt3D e1 = t3[1] - t3[0];
    const Pt3D e2 = t3[2] - t3[0];
    Pt3D m = e1 ^ e2;
    m.normalize();
    // A unit vector has at least one component of 0.57 or more, so three tiny ones mean that the
    // corners gave no usable normal.
    const bool degenerate = std::fabs(m.x) < 1e-4 && std::fabs(m.y) < 1e-4 && std::fabs(m.z) < 1e-4;
    const double a0 = e1.x, a1 = e1.y, a2 = e1.z, b0 = e2.x, b1 = e2.y, b2 = e2.z;
    // The determinant of `e1`, `e2` and `m`. As `m` is the unit normal this equals the length of
    // `e1 ^ e2`, twice the triangle's area.
    const double det = a0 * b1 * m.z + a1 * b2 * m.x + a2 * b0 * m.y - a2 * b1 * m.x -
                       a0 * b2 * m.y - a1 * b0 * m.z;
    Pt3D r0, r1, r2;
    auto scaled = [](Pt3D v, double k) { return Pt3D(v.x / k, v.y / k, v.z / k); };
    if (!degenerate && std::fabs(det) >= 1e-5) {
        // These three are the rows of the inverse of that matrix. `r0` and `r1` turn an offset
        // from the first corner into shares of `e1` and `e2`, and `r2` gives its distance from the
        // plane.
        r0 = scaled(e2 ^ m, det);
        r1 = scaled(m ^ e1, det);
        r2 = scaled(e1 ^ e2, det);
    }
    auto dot = [](Pt3D const& a, Pt3D const& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    const double g = dot(r2, dir);
    // Rejects a ray nearly parallel to the plane. Written as a negated comparison, it also rejects
    // a NaN, as the tests below do.
    if (!(std::fabs(g) >= 1e-4)) return -1.0;
    const double t = dot(r2, t3[0] - origin) / g;
    // Hits behind the origin or almost at it do not count. `t` is measured in lengths of `dir`, so
    // it is a distance only when `dir` is a unit vector.
    if (!(t > 1e-4)) return -1.0;
    const Pt3D d(origin.x + t * dir.x - t3[0].x, origin.y + t * dir.y - t3[0].y,
                 origin.z + t * dir.z - t3[0].z);
    // For corners (0, 0, 0), (2, 0, 0), (0, 2, 0), origin (0.5, 0.5, 5) and direction (0, 0, -1),
    // `t` is 5, `d` is (0.5, 0.5, 0) and both `u` and `v` are 0.25.
    const double u = dot(r0, d), v = dot(r1, d);
    // The edges belong to the triangle, so a ray through an edge shared by two triangles can hit
    // both.
    if (!(u >= 0) || !(v >= 0) || !(u + v <= 1)) return -1.0;
    // Receives the offset from `t3[0]`, not a position in space. Neither output is written when
    // the ray misses.
    if (hit) *hit = d;
    const double fu = static_cast<float>(u), fv = static_cast<float>(v);
    // Taken from the rounded weights, so that the three still add up to 1. In the example above
    // the weights are 0.5, 0.25 and 0.25.
    const double w = 1.0 - fu - fv;
    // Blends the corner normals by these weights. `n3` is read even when `normal` is null, so it
    // must hold three vectors.
    Pt3D n(w * n3[0].x + fu * n3[1].x + fv * n3[2].x, w * n3[0].y + fu * n3[1].y + fv * n3[2].y,
           w * n3[0].z + fu * n3[1].z + fv * n3[2].z);
    n.normalize();
    if (normal) *normal = n;
    return t;
}
