// Solids in the generic entity operations: copies by a matrix and from another solid, transforms
// in place and handle drags, moving display data along, undo records, and cutting a solid out of
// its feature history.

#include "model/solids/solid.h"

#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mat.h"
#include "foundation/kernel/api_save.h"
#include "foundation/kernel/entity_list.h"
#include "model/entities/entsnap.h"
#include "model/entities/featutils.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/instances/inst.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_pid.h"
#include "model/undo/undo.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr short kTranslate = 1;
constexpr short kRotate = 2;
constexpr short kScale = 4;
constexpr short kMirror = 8;
constexpr unsigned char kSubPlain = 16;
constexpr unsigned char kSubContainer = 53;
constexpr unsigned char kSubInstance = 220;

kvoList* Dup(const kvoList* l) {
    return l ? new (std::nothrow) kvoList(*l) : nullptr;
}

// The primitive dimensions a uniform scale multiplies, by subtype (bits of D1 to D4).
unsigned ScaledDims(unsigned char sub) {
    switch (sub) {
    case 100:
    case 101:
        return 0x1;
    case 120:
    case 121:
    case 163:
    case 164:
        return 0x7;
    case 130:
    case 131:
    case 135:
    case 136:
    case 150:
    case 151:
        return 0x3;
    case 140:
    case 141:
        return 0xD;
    case 160:
    case 161:
        return 0x9;
    default:
        return 0;
    }
}

void ScaleDims(SolidClass* s, double f) {
    const unsigned bits = ScaledDims(s->m_flags.subtype);
    for (int i = 0; i < 4; ++i)
        if (bits & (1u << i)) SOLIDU_Dim(s->data, i) *= f;
}

void XFormAxes(SolidClass* s, Matrix4 const& m) {
    if (MirrorPrimitive(s, m)) return;
    Pt3D axes[2] = {s->data.XAxis, s->data.YAxis};
    MAT_MultNormals(2, axes, m);
    s->data.XAxis = axes[0];
    s->data.YAxis = axes[1];
}

void CopyCurves(std::vector<SolidEdgeCurve> const& from, std::vector<SolidEdgeCurve>& to,
                Matrix4 const& m) {
    for (SolidEdgeCurve const& c : from) {
        if (!c.curve) continue;
        SolidEdgeCurve copy = c;
        copy.curve = dynamic_cast<CurveClass*>(c.curve->Copy(m));
        if (copy.curve) to.push_back(copy);
    }
}

// A body copied by the modeler still shares its placements with its source's, and so with the
// solids the source was made from: a boolean of the copy and one of those stores fewer of them
// than the same boolean once the source was rebuilt (an undo and a redo of its history), and a
// redo would give back another body. Written out and read back, the copy owns all it holds, ids
// and colours with it; when that fails it stays as it was.
void OwnBody(SolidClass* s) {
    ENTITY* body = GEI_GetEntity(s);
    if (!body) return;
    ENTITY_LIST list;
    list.add(body);
    std::vector<unsigned char> bytes;
    if (!api_save_entity_list(list, bytes).ok()) return;
    ENTITY_LIST back;
    if (!api_restore_entity_list(bytes.data(), bytes.size(), back).ok()) return;
    if (back.count() != 1 || !back[0]) {
        SolidClass holder;
        for (int i = 0; i < back.count(); ++i) {
            holder.data.Body = back[i];
            GEI_Delete(&holder);
        }
        return;
    }
    GEI_Delete(s);
    GEI_SetEntity(s, back[0]);
}

// The undo record handed to the undo list: the bytes of one pointer to the record.
SolidStruct* RecordOf(long* data, long size) {
    if (!data || size != static_cast<long>(sizeof(SolidStruct*))) return nullptr;
    SolidStruct* rec = nullptr;
    std::memcpy(&rec, data, sizeof rec);
    return rec;
}

} // namespace

short MirrorPrimitive(SolidClass* s, Matrix4 const& m) {
    if (!s || m.Type() != kMirror) return 0;
    switch (s->m_flags.subtype) {
    case 120:
    case 130:
    case 132:
    case 135:
    case 140:
    case 150:
    case 160:
    case 162:
        break;
    default:
        return 0;
    }
    const Pt3D p0 = s->AllocatedPts() && s->NumDefPts > 0 ? s->m_pts[0] : Pt3D();
    const Pt3D up = s->ZAxis();
    const Pt3D up2 = (p0 + up) * m - p0 * m;
    GEOMU_AxisFromNormal(up2, &s->data.XAxis, &s->data.YAxis);
    return 1;
}

short XFormACISData(SolidClass* s, Matrix4 const& m) {
    if (!s || !s->data.Body) return 0;
    switch (m.Type()) {
    case kTranslate:
        return GEI_Translate(s, m.Origin());
    case kRotate:
        return GEI_Rotate(s, m.Origin(), m.XAxis(), m.Angle());
    case kScale:
        return GEI_Scale(s, m);
    case kMirror:
        return GEI_Mirror(s, m.Origin(), m.XAxis(), m);
    default:
        return GEI_XFormEntity(s, m);
    }
}

// ---- copies

EntData* SolidClass::Copy(Matrix4 const& m) {
    auto* copy = new (std::nothrow) SolidClass;
    if (!copy) return nullptr;
    SOLIDU_CopySolidData(this, copy);
    // A copy by matrix starts without texts, records, clues or colours of its own.
    delete[] copy->data.Text1;
    delete[] copy->data.Text2;
    copy->data.Text1 = copy->data.Text2 = nullptr;
    delete copy->data.MiscList;
    copy->data.MiscList = nullptr;
    delete copy->data.Clues;
    copy->data.Clues = nullptr;
    copy->data.FaceColors.clear();
    // Its ids are its own: the regeneration or the body copy gives them.
    copy->data.EdgeIds->Reset(1, 0);
    copy->data.FaceIds->Reset(1, 0);
    copy->data.Facets = data.Facets;
    copy->data.Facets.Triangles().Free();
    if (AllocatedPts()) copy->AssignPts(m_pts, NumDefPts);
    copy->m_flags = ENTU_CopyFlags(&m_flags);
    copy->m_transparent = m_transparent;
    copy->data.FacetState = 1;
    XFormAxes(copy, m);
    if (copy->AllocatedPts()) MAT_MultPts(copy->NumDefPts, copy->m_pts, m);
    if (IsPrimitive()) {
        if (m.Type() == kScale) ScaleDims(copy, m.Scale());
        copy->Regen();
        return copy;
    }
    GEI_CopyEntity(this, copy, 0);
    OwnBody(copy);
    XFormACISData(copy, m);
    copy->m_flags.SetSubType(kSubPlain);
    if (m.Type() == kMirror) {
        copy->Regen();
        return copy;
    }
    CopyDisplayList(copy, m);
    if (!copy->QuickModify(m, 0)) copy->Regen();
    return copy;
}

short SolidClass::Copy(EntData* from) {
    auto* src = dynamic_cast<SolidClass*>(from);
    if (!src || src == this) return 0;
    const unsigned char sub = m_flags.subtype;
    const int32_t id = m_flags.entityId;
    SOLIDU_CopySolidData(src, this);
    delete[] data.Text1;
    delete[] data.Text2;
    data.Text1 = data.Text2 = nullptr;
    data.FaceColors.clear();
    SOLIDU_CopyBody(src, this);
    data.Facets = src->data.Facets;
    if (src->AllocatedPts()) AssignPts(src->m_pts, src->NumDefPts);
    m_flags = ENTU_CopyFlags(&src->m_flags);
    m_flags.entityId = id;
    m_flags.SetSubType(sub);
    return Regen();
}

// ---- transforms

short SolidClass::QuickModify(Matrix4 const& m, short withCurves) {
    if (m.Type() == kScale &&
        (std::fabs(m(1, 1) - m.Scale()) > 1e-12 || std::fabs(m(2, 2) - m.Scale()) > 1e-12))
        return 0;
    if (FaceListClass* list = data.Facets.List()) {
        for (long f = 0; f < list->NumFaces(); ++f) {
            PerFaceInfo* face = list->FaceAt(f);
            if (!face->verts.empty())
                MAT_MultDPts(static_cast<long>(face->verts.size()), face->verts.data(), m);
            if (!face->norms.empty())
                MAT_MultSNormals(static_cast<long>(face->norms.size()), face->norms.data(), m);
        }
        data.Facets.Triangles().Free();
    }
    if (withCurves)
        for (auto* curves : {&data.EdgeCurves, &data.SilCurves, &data.IsoCurves})
            for (SolidEdgeCurve& c : *curves)
                if (c.curve) c.curve->Modify(2, m, nullptr);
    if (data.Body) SetEdgeFaceIds(0);
    CalcExtents(17);
    ENTSNAP_UpdateEntity(this);
    LINK_SetRegenDue(0, this);
    if (SolidClass* container = SOLIDU_GetHistoryContainer(this, 0);
        container && container != this) {
        if (SOLIDU_GetLastHistory(this, 0, 0, 0) == this)
            SOLID_RegenHistorySolid(container);
        else
            LINK_SetDueMark(container, 1);
    }
    return 1;
}

void SolidClass::CopyDisplayList(SolidClass* to, Matrix4 const& m) const {
    if (!to) return;
    to->data.FacetState = 0;
    auto* self = const_cast<SolidClass*>(this);
    if (self->data.Facets.List()) {
        to->data.Facets = data.Facets;
    } else if (m_flags.subtype == kSubContainer) {
        EntData* first = nullptr;
        LINK_GetPLink(m_links, LINK_SOLID_HISTORY, 1, &first);
        if (auto* root = dynamic_cast<SolidClass*>(first)) {
            SolidClass* last = SOLIDU_GetLastHistory(root, 0, 0, 0);
            if (last && last != this && last->data.Facets.List())
                to->data.Facets = last->data.Facets;
        }
    }
    CopyCurves(data.EdgeCurves, to->data.EdgeCurves, m);
    GEI_UpdateCurveParentIds(to);
    CopyCurves(data.SilCurves, to->data.SilCurves, m);
    CopyCurves(data.IsoCurves, to->data.IsoCurves, m);
}

short SolidClass::Modify(short how, Matrix4 m, Pt3D* pt) {
    ModifyBBox(how, m, pt);
    bool whole = how == 2 || how == 3;
    if (how == 1) {
        whole = true;
        if (m_numSelectPIds > 0 && AllocatedPts()) {
            // Handles move only when every selected sub-object is one: look at all first.
            bool allHandles = true;
            for (int32_t i = 0; i < m_numSelectPIds; ++i)
                if (SelectPIds()[i].kind != 1) allHandles = false;
            if (allHandles) {
                whole = false;
                const Pt3D t(m(3, 0), m(3, 1), m(3, 2));
                const unsigned char sub = m_flags.subtype;
                for (int32_t i = 0; i < m_numSelectPIds; ++i) {
                    const long k = SelectPIds()[i].id;
                    if (k < 0 || k >= NumDefPts) continue;
                    const Pt3D moved = m_pts[k] + t;
                    if ((sub == 122 || sub == 165) && k == 2 && NumDefPts >= 3) {
                        // The height point stays on its line through the corner.
                        Pt3D line = m_pts[2] - m_pts[1];
                        const double len = line.length();
                        if (len < 1e-12) continue;
                        line.normalize();
                        const Pt3D d = moved - m_pts[1];
                        const double along = d.x * line.x + d.y * line.y + d.z * line.z;
                        const Pt3D off = d - Pt3D(line.x * along, line.y * along, line.z * along);
                        if (off.length() > 1e-4 || std::fabs(along / len) < 1e-5) continue;
                    }
                    m_pts[k] = moved;
                }
            }
        }
    }
    if (whole) {
        XFormAxes(this, m);
        if (AllocatedPts()) MAT_MultPts(NumDefPts, m_pts, m);
        if (m_flags.subtype == kSubInstance) {
            // An instance's body is its source's moved by its own matrix: the move goes there,
            // or the next regeneration would put the body back.
            INST_ModifyInstance(this, &m);
            INST_RegenInstance(this);
        } else {
            XFormACISData(this, m);
        }
        if (m.Type() == kScale) ScaleDims(this, m.Scale());
        if (m.Type() != kMirror && QuickModify(m, 1)) return 1;
    }
    const short ok = Regen();
    if (how != 3) LINK_SetRegenDue(0, this);
    return ok;
}

// ---- undo

void SolidClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!undo) return;
    switch (action) {
    case UNDO_MISC_DATA: {
        SolidStruct* rec = SaveSolidData(this);
        if (rec) {
            long bytes[1];
            std::memcpy(bytes, &rec, sizeof rec);
            if (!undo->SaveMiscData(this, bytes, sizeof rec, &RestoreSolidData, &FreePtrsSolidData,
                                    true)) {
                FreePtrsSolidData(bytes);
            } else if (rec->Body) {
                // The record keeps the body itself and the solid goes on with the copy: a copy
                // is written with ids of its own, and undo gives back the very body it had.
                std::swap(rec->Body, data.Body);
            }
        }
        if (m_flags.subtype == kSubInstance) undo->SaveLinks(this);
        undo->SavePts(this);
        break;
    }
    case UNDO_PTS:
    case UNDO_FLAGS:
    case UNDO_REMOVE:
    case UNDO_FLAG:
    case UNDO_LINKS:
    case UNDO_BBOX:
        EntData::Undo(action, flag);
        break;
    default:
        break;
    }
}

SolidStruct* SaveSolidData(SolidClass const* s) {
    if (!s) return nullptr;
    auto* rec = new (std::nothrow) SolidStruct;
    if (!rec) return nullptr;
    // The owned parts of the record are its own; display data and bodies are rebuilt.
    SolidStruct const& d = s->data;
    rec->Analysis = d.Analysis;
    rec->RefId1 = d.RefId1;
    rec->RefId2 = d.RefId2;
    rec->S1 = d.S1, rec->S2 = d.S2, rec->S3 = d.S3, rec->S4 = d.S4, rec->S5 = d.S5, rec->S6 = d.S6;
    rec->XAxis = d.XAxis, rec->YAxis = d.YAxis;
    rec->D1 = d.D1, rec->D2 = d.D2, rec->D3 = d.D3, rec->D4 = d.D4, rec->D5 = d.D5;
    rec->D6 = d.D6, rec->D7 = d.D7;
    rec->P1 = d.P1, rec->P2 = d.P2, rec->P3 = d.P3, rec->P4 = d.P4;
    rec->L1 = d.L1, rec->L2 = d.L2;
    rec->Reversed = d.Reversed;
    rec->DispMethod = d.DispMethod;
    rec->FacetState = 1;
    rec->IsoU = d.IsoU, rec->IsoV = d.IsoV;
    rec->EdgeIds = Dup(d.EdgeIds);
    rec->FaceIds = Dup(d.FaceIds);
    rec->MiscList = Dup(d.MiscList);
    rec->Clues = Dup(d.Clues);
    rec->SilView = d.SilView;
    rec->Status = d.Status;
    rec->MaterialId = d.MaterialId;
    rec->Density = d.Density;
    rec->ThroughHist = d.ThroughHist;
    rec->NewEdgeIds = d.NewEdgeIds;
    rec->NewFaceIds = d.NewFaceIds;
    rec->FaceColors = d.FaceColors;
    if (d.Text1) rec->Text1 = new (std::nothrow) char[std::strlen(d.Text1) + 1];
    if (rec->Text1) std::strcpy(rec->Text1, d.Text1);
    if (d.Text2) rec->Text2 = new (std::nothrow) char[std::strlen(d.Text2) + 1];
    if (rec->Text2) std::strcpy(rec->Text2, d.Text2);
    if (s->m_flags.subtype == kSubPlain && d.Body) {
        SolidClass holder;
        if (SOLIDU_CopyBody(s, &holder)) {
            rec->Body = holder.data.Body;
            holder.data.Body = nullptr;
        }
    }
    return rec;
}

short RestoreSolidData(EntData* e, long* data, long size) {
    auto* s = dynamic_cast<SolidClass*>(e);
    SolidStruct* rec = RecordOf(data, size);
    if (!s || !rec || e->m_flags.type != ENT_SOLID) return 0;
    s->FreeFacets();
    const bool plain = s->m_flags.subtype == kSubPlain;
    // The solid and the record change places, so that the same call undoes and redoes. The
    // display curves stay the solid's; a solid that is not plain keeps its own body.
    std::vector<SolidEdgeCurve> edges = std::move(s->data.EdgeCurves);
    std::vector<SolidEdgeCurve> sils = std::move(s->data.SilCurves);
    std::vector<SolidEdgeCurve> isos = std::move(s->data.IsoCurves);
    ENTITY* ownBody = s->data.Body;
    ENTITY* savedBody = s->data.SavedBody;
    const unsigned char histShown = s->data.HistShown;
    SolidStruct old = s->data;
    s->data = *rec;
    *rec = old;
    // Both copies above were shallow: the owned pointers now sit exactly once on each side.
    old.EdgeIds = old.FaceIds = old.MiscList = old.Clues = nullptr;
    old.Text1 = old.Text2 = nullptr;
    old.Body = old.SavedBody = nullptr;
    rec->EdgeCurves.clear();
    rec->SilCurves.clear();
    rec->IsoCurves.clear();
    rec->Facets.Free();
    rec->SavedBody = nullptr;
    rec->HistShown = 0;
    if (!plain) {
        if (s->data.Body && s->data.Body != ownBody) {
            SolidClass holder;
            holder.data.Body = s->data.Body;
            GEI_Delete(&holder);
        }
        s->data.Body = ownBody;
        rec->Body = nullptr;
    }
    s->data.EdgeCurves = std::move(edges);
    s->data.SilCurves = std::move(sils);
    s->data.IsoCurves = std::move(isos);
    s->data.SavedBody = savedBody;
    s->data.HistShown = histShown;
    s->data.DispState = 0;
    s->data.FacetState = 1;
    if (!s->data.EdgeIds) s->data.EdgeIds = new (std::nothrow) kvoList(sizeof(int32_t), 10);
    if (!s->data.FaceIds) s->data.FaceIds = new (std::nothrow) kvoList(sizeof(int32_t), 10);
    LINK_SetRegenDue(1, s);
    return 1;
}

void FreePtrsSolidData(long* data) {
    SolidStruct* rec = RecordOf(data, sizeof(SolidStruct*));
    if (!rec) return;
    delete rec->MiscList;
    delete rec->Clues;
    delete rec->EdgeIds;
    delete rec->FaceIds;
    delete[] rec->Text1;
    delete[] rec->Text2;
    if (rec->Body) {
        SolidClass holder;
        holder.data.Body = rec->Body;
        GEI_Delete(&holder);
    }
    delete rec;
}

// ---- out of the history

short SolidClass::RemoveLinks(short withUndo, short makePlain) {
    (void)makePlain;
    EntData* first = SOLIDU_GetFirstHistoryParent(this);
    auto* root = dynamic_cast<SolidClass*>(first);
    if (!root) return 0;
    kvoList steps;
    steps.Add(root);
    FEATU_BuildFeatureList(root, &steps);
    EntData::RemoveLinks(withUndo, 0);
    if (!IsPrimitive()) {
        // The subtype lives in the flag block; the data go first, so that undo takes them back
        // while the solid is a history step again (keeping the body it has) and redo brings
        // them forward before it becomes plain.
        if (withUndo) {
            Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
            Undo(UNDO_FLAGS, UNDO_FLG_NONE);
        }
        m_flags.SetSubType(kSubPlain);
        // From here the body is the solid's own, with the ids it has: a history container's
        // lists are not kept up with the copies of the last step it takes.
        if (data.Body) SetEdgeFaceIds(0);
    }
    for (long i = 0; i < steps.Qty(); ++i) {
        auto* step = static_cast<EntData*>(steps.Data(i));
        if (!step || step == this || step->m_flags.membership == 0) continue;
        if (withUndo) step->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
        step->m_flags.deleted = 2;
    }
    data.Status = 0;
    return 1;
}
