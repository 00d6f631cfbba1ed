// Decals chained into render materials for a render: each decal's picture becomes a layer over
// what its material shows, and the decals of an object go into the materials of their faces.
#include "model/render/kvorenderdecal.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/kvorenderprops.h"
#include "model/render/renderutils.h"

#include "foundation/base/kvolist.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/render/engine/li.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// A copy of the shader as a sub-shader argument (the parent owns the copy).
short Bind(LtShader parent, const char* arg, LtShader sub) {
    if (!parent || !sub) return 0;
    LtValue v;
    v.type = LI_SHADER;
    v.ptr = LiShaderCopy(sub);
    if (!v.ptr) return 0;
    if (LiShaderSetArg(parent, arg, &v) != 0) {
        LiShaderDestroy(v.ptr);
        return 0;
    }
    return 1;
}

// The render properties of the first link of kind 87 below the entity, and their material.
kvoRenderMaterial* OwnMaterial(EntData* decal) {
    EntData* child = nullptr;
    if (!LINK_GetCLink(decal->m_links, LINK_RENDER_PROPS, 1, &child) || !child) return nullptr;
    auto* props = dynamic_cast<kvoRenderProps*>(child);
    return props ? props->GetMaterial() : nullptr;
}

// The object's decals (a solid's hang below its history container): those without a material
// of their own, then those with one, each in link order.
std::array<std::vector<kvoRenderDecal*>, 2> Decals(EntData* entity) {
    std::array<std::vector<kvoRenderDecal*>, 2> found;
    std::vector<EntData*> owners{entity};
    if (entity->m_flags.type == ENT_SOLID)
        if (SolidClass* c = SOLIDU_GetHistoryContainer(static_cast<SolidClass*>(entity), 0);
            c && c != entity)
            owners.push_back(c);
    for (EntData* owner : owners) {
        EntData* child = nullptr;
        for (long n = 1; LINK_GetCLink(owner->m_links, LINK_RENDER_DECAL, n, &child); ++n) {
            auto* decal = dynamic_cast<kvoRenderDecal*>(child);
            if (!decal || decal->m_flags.deleted || !decal->DataIsValid()) continue;
            found[OwnMaterial(decal) ? 1 : 0].push_back(decal);
        }
    }
    return found;
}

LtValue PointValue(uint32_t type, const Pt3D& p) {
    LtValue v;
    v.type = type;
    v.f[0] = float(p.x);
    v.f[1] = float(p.y);
    v.f[2] = float(p.z);
    return v;
}

LtValue NumberValue(double d) {
    LtValue v;
    v.type = LI_DFLOAT;
    v.df = d;
    return v;
}

} // namespace

LtShader kvoRenderDecal::_AxisProjection(int axisIndex) const {
    // The coordinate axis asked for, or the one nearest the face's normal, pointing out of the
    // face.
    const Pt3D n = Normal();
    const double a[3] = {std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)};
    const int i = axisIndex >= 0 && axisIndex <= 2
                      ? axisIndex
                      : (a[0] >= a[1] && a[0] >= a[2] ? 0 : (a[1] >= a[2] ? 1 : 2));
    const double sign = (i == 0 ? n.x : i == 1 ? n.y : n.z) < 0 ? -1.0 : 1.0;
    const Pt3D axis(i == 0 ? sign : 0, i == 1 ? sign : 0, i == 2 ? sign : 0);
    Pt3D right(1, 0, 0), up(0, 1, 0);
    if (!_CalcXYAxis(n, right, up)) return nullptr;
    // The picture's up laid into the axis's plane (its right when up runs along the axis).
    auto flat = [&](const Pt3D& v) {
        const double along = v.x * axis.x + v.y * axis.y + v.z * axis.z;
        return Pt3D(v.x - axis.x * along, v.y - axis.y * along, v.z - axis.z * along);
    };
    Pt3D u = flat(up);
    if (u.length() < 1e-9) u = flat(right) ^ axis;
    if (u.length() < 1e-9) return nullptr;
    u.normalize();
    const Pt3D r = u ^ axis;
    const double w = m_data.width, h = m_data.height;
    const Pt3D at = GetLocation();
    const Pt3D corner(at.x + u.x * h / 2 - r.x * w / 2, at.y + u.y * h / 2 - r.y * w / 2,
                      at.z + u.z * h / 2 - r.z * w / 2);
    LtShader s = LiShaderCreateOpen(LI_SHADER_CLASS_BASE + 5, "axis projection");
    if (!s) return nullptr;
    const LtValue values[] = {PointValue(LI_POINT, corner), PointValue(LI_VECTOR, axis),
                              PointValue(LI_VECTOR, u),     NumberValue(w),
                              NumberValue(h / w),           NumberValue(GetWrapRadius())};
    const char* names[] = {"origin", "normal vector", "up", "scale", "aspect ratio", "depth"};
    for (int k = 0; k < 6; ++k)
        if (LiShaderSetArg(s, names[k], &values[k]) != 0) {
            LiShaderDestroy(s);
            return nullptr;
        }
    return s;
}

LtShader kvoRenderDecal::_FaceParameters() const {
    // The scales as the placement set them (u the height, v the width), the place and the face
    // from the decal's own data.
    LtShader space = m_txSpace.GetShPtr();
    if (!space || m_data.faceId < 0) return nullptr;
    LtShader s = LiShaderCreateOpen(LI_SHADER_CLASS_BASE + 5, "face parameters");
    if (!s) return nullptr;
    LtValue scale;
    LtValue id;
    id.type = LI_INT32;
    id.i32 = m_data.faceId;
    bool ok = LiShaderSetArg(s, "face id", &id) == 0;
    for (const char* arg : {"u scale", "v scale"})
        ok = ok && LiShaderGetArg(space, arg, &scale) == 0 && LiShaderSetArg(s, arg, &scale) == 0;
    const LtValue u = NumberValue(m_data.u), v = NumberValue(m_data.v);
    ok = ok && LiShaderSetArg(s, "u", &u) == 0 && LiShaderSetArg(s, "v", &v) == 0;
    if (!ok) {
        LiShaderDestroy(s);
        return nullptr;
    }
    return s;
}

short kvoRenderDecal::_SetBaseColor(LtShader base) {
    LtShader outer = m_outer.GetShPtr(), inner = m_inner.GetShPtr();
    if (!outer || !inner || !base || !m_logo.GetShPtr()) return 0;
    // The "auto axis" space of a decal wrapped by its normal keeps only a scale, and so do the
    // x, y and z planes and an "auto axis" named as the decal's shader: the render projects the
    // picture from the decal's place along that axis (auto: the one nearest the face's normal).
    // A "uv" space keeps only its scales: the render gives it the decal's face and place.
    LtShader projection = nullptr;
    if (m_data.wrapMode == DECAL_WRAP_NORMAL) {
        projection = _AxisProjection();
    } else if (m_data.wrapMode == DECAL_WRAP_SHADER) {
        char type[64] = "";
        if (m_txSpace.GetTypeName(type, sizeof type)) {
            const std::string name = type;
            const int axis = name == "x plane"     ? 0
                             : name == "y plane"   ? 1
                             : name == "z plane"   ? 2
                             : name == "auto axis" ? -1
                                                   : 3;
            if (axis < 3) projection = _AxisProjection(axis);
            // A "uv" space lies over the parameters of the decal's own face.
            if (name == "uv") projection = _FaceParameters();
        }
    }
    const LtShader space = projection ? projection : m_txSpace.GetShPtr();
    // A mode never set leaves its shader out: no mask is opaque, no crop the whole square.
    auto optional = [](LtShader parent, const char* arg, LtShader sub) {
        return short(!sub || Bind(parent, arg, sub));
    };
    short ok = 1;
    ok &= Bind(inner, "decal colour", m_logo.GetShPtr());
    ok &= optional(inner, "decal transparency", m_mask.GetShPtr());
    ok &= optional(inner, "decal texture space", space);
    ok &= Bind(inner, "base colour", base);
    ok &= Bind(outer, "decal colour", inner);
    ok &= optional(outer, "decal transparency", m_crop.GetShPtr());
    ok &= optional(outer, "decal texture space", space);
    ok &= Bind(outer, "base colour", base);
    if (projection) LiShaderDestroy(projection);
    return ok;
}

short kvoRenderMaterial::AddDecal(kvoRenderDecal* decal) {
    if (!decal) {
        if (m_color) _SetShader(1, m_color);
        const short result = m_refl ? _SetShader(2, m_refl) : 0;
        m_decalChain.clear();
        m_decalColours.clear();
        m_decalBaseRefl.reset();
        return result;
    }
    if (!m_material) return 0;
    const LtShader shown = LiMaterialGetShader(m_material, LI_SHADER_CLASS_BASE + 1);
    if (!shown) return 0;
    if (!decal->_SetBaseColor(shown)) return 0;
    // The material keeps its own copy of what it shows: the decal may change or go.
    auto colour = std::make_unique<kvoShaderColor>();
    colour->SetShPtr(LiShaderCopy(decal->Outer()->GetShPtr()), 1);
    if (!colour->GetShPtr()) return 0;
    const short colourResult = _SetShader(1, colour.get());
    m_decalColours.push_back(std::move(colour));
    kvoRenderMaterial* own = OwnMaterial(decal);
    if (!own || !m_refl) return colourResult;
    if (!m_decalBaseRefl) {
        m_decalBaseRefl = std::make_unique<kvoShaderRefl>();
        m_decalBaseRefl->SetShPtr(LiShaderCopy(m_refl->GetShPtr()), 1);
    }
    const LtShader base =
        m_decalChain.empty() ? m_decalBaseRefl->GetShPtr() : m_decalChain.back()->GetShPtr();
    const LtShader crop = decal->Crop()->GetShPtr(), space = decal->TxSpace()->GetShPtr(),
                   mask = decal->Mask()->GetShPtr();
    auto inner = std::make_unique<kvoShaderRefl>("decal");
    Bind(inner->GetShPtr(), "selector", mask);
    Bind(inner->GetShPtr(), "decal reflectance", own->GetReflPtr());
    auto combiner = std::make_unique<kvoShaderRefl>("decal");
    const LtShader c = combiner->GetShPtr();
    Bind(c, "selector", crop);
    Bind(c, "decal texture space", space);
    Bind(c, "base transparency", GetTransPtr());
    Bind(c, "decal transparency", mask);
    Bind(c, "base reflectance", base);
    Bind(c, "decal reflectance", inner->GetShPtr());
    Bind(c, "base displacement", GetDisplPtr());
    Bind(c, "decal displacement", own->GetDisplPtr());
    Bind(c, "base colour", decal->Outer()->GetShPtr());
    Bind(c, "decal colour", decal->Inner()->GetShPtr());
    m_decalChain.push_back(std::move(inner));
    m_decalChain.push_back(std::move(combiner));
    const short reflResult = _SetShader(2, m_decalChain.back().get());
    return short(colourResult && reflResult);
}

short RENU_LoadMaterialDecals(EntData* entity, kvoRenderMaterial& material) {
    if (!entity) return 1;
    // Face id to the material of the render properties that names it: the object's own before
    // its history's (the nearest owner's wins).
    std::map<int32_t, kvoRenderMaterial*> byFace;
    kvoList props;
    RENU_GetEntRenderProps(entity, props);
    for (long i = 0; i < props.Qty(); ++i)
        if (auto* p = static_cast<kvoRenderProps*>(props.Data(i)))
            if (kvoRenderMaterial* m = p->GetMaterial(); m && !m->WholeEntity())
                for (int32_t face : m->FaceIds())
                    byFace.emplace(face, m);
    for (const auto& list : Decals(entity))
        for (kvoRenderDecal* decal : list) {
            const auto found = byFace.find(decal->Data().faceId);
            (found != byFace.end() ? *found->second : material).AddDecal(decal);
        }
    return 1;
}

short REN2_LoadFaceDecals(EntData* entity, long faceId, kvoRenderMaterial& material) {
    material.AddDecal(nullptr);
    if (!entity) return 1;
    for (const auto& list : Decals(entity))
        for (kvoRenderDecal* decal : list)
            if (decal->Data().faceId == faceId) material.AddDecal(decal);
    return 1;
}

void ren2_ResetMaterialDecals() {
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || e->m_flags.type != ENT_RENDERPROPS || e->m_flags.deleted) continue;
        if (auto* props = dynamic_cast<kvoRenderProps*>(e))
            if (kvoRenderMaterial* m = props->GetMaterial()) m->AddDecal(nullptr);
    }
}
