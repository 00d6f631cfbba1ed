// Decals chained into render materials for a render: each decal's picture becomes a layer over
// what its material shows, and the decals of an object go into the materials of their faces.
#include "modeling/photorender/kvorenderdecal.h"
#include "modeling/photorender/kvorendermaterial.h"
#include "modeling/photorender/kvorenderprops.h"
#include "modeling/photorender/renderutils.h"

#include "modeling/base/kvolist.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solidhist.h"
#include "modeling/photorender/engine/li.h"

#include <array>
#include <map>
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

} // namespace

short kvoRenderDecal::_SetBaseColor(LtShader base) {
    LtShader outer = m_outer.GetShPtr(), inner = m_inner.GetShPtr();
    if (!outer || !inner || !base || !m_logo.GetShPtr()) return 0;
    // A mode never set leaves its shader out: no mask is opaque, no crop the whole square.
    auto optional = [](LtShader parent, const char* arg, LtShader sub) {
        return short(!sub || Bind(parent, arg, sub));
    };
    short ok = 1;
    ok &= Bind(inner, "decal colour", m_logo.GetShPtr());
    ok &= optional(inner, "decal transparency", m_mask.GetShPtr());
    ok &= optional(inner, "decal texture space", m_txSpace.GetShPtr());
    ok &= Bind(inner, "base colour", base);
    ok &= Bind(outer, "decal colour", inner);
    ok &= optional(outer, "decal transparency", m_crop.GetShPtr());
    ok &= optional(outer, "decal texture space", m_txSpace.GetShPtr());
    ok &= Bind(outer, "base colour", base);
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
