// The curves a wireframe repaint through the 3D layer keeps, per document, in list order.
#include "display/views/viewkeep.h"

#include "display/views/screencurves.h"

#include "model/curves/curvesubtypes.h"
#include "model/entities/cplane.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "platform/system/sys_draw3d.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// A slot a kept curve: a big drawing has one for each of its lines, so it is packed to 20
// bytes (x86 reads the unaligned words at no cost).
#pragma pack(push, 4)
struct Kept {
    EntData* e = nullptr;
    uint64_t signature = 0;
    uint32_t id : 26 = 0;   // the 3D layer's strips; 0 with known: drawn every time
    uint32_t level : 5 = 0; // the cut by the pixel size the strips were drawn with
    uint32_t known : 1 = 0; // signature holds what the entity was when last drawn
};
#pragma pack(pop)
static_assert(sizeof(Kept) == 20, "a kept slot is packed");
constexpr uint32_t kMostId = (1u << 26) - 1;

// A document's kept curves, in the order the pass meets them.
struct Scene {
    const EntListClass* list = nullptr;
    std::vector<Kept> kept;
    uint64_t context = 0;
    long used = 0;
    // The view of its last pass: every kept curve in view then was cut as that view asks.
    screencurves::View view;
    bool viewKnown = false;
};

constexpr size_t kScenes = 4;
// How far ahead an entity is looked for when the one expected is not the one drawn.
constexpr size_t kLookAhead = 16;

struct State {
    Scene scenes[kScenes];
    Scene* scene = nullptr;
    size_t next = 0;
    long clock = 0;
    uint64_t context = 0;
    uint32_t generation = 0; // the 3D layer's, which the kept ids belong to
    screencurves::View view; // the pass's view, which curves are cut by
    double pixelsPerUnit = 0;
    bool sameView = false; // the view of the scene's last pass: no cut need be asked
    std::unordered_map<unsigned short, uint64_t> layers; // this pass's colour of a layer
    unsigned short lastLayer = 0;                        // and the last one asked for
    uint64_t lastLayerKey = 0;
    bool lastLayerKnown = false;
};

State& S() {
    static State s;
    return s;
}

void ForgetSlots(Scene& scene, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (scene.kept[i].id) SYS_3DForgetKept(scene.kept[i].id);
    scene.kept.erase(scene.kept.begin() + long(from), scene.kept.begin() + long(to));
}

void ForgetScene(Scene& scene) {
    ForgetSlots(scene, 0, scene.kept.size());
    scene = Scene{};
}

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v;
    h *= 0x100000001B3ull;
    return h ^ (h >> 29);
}

uint64_t Bytes(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; n >= 8; n -= 8, p += 8) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        h = Mix(h, v);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p, n);
    return Mix(h, tail ^ n);
}

uint64_t Bits(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return v;
}

// The colour a layer gives its entities in this pass, looked up once a pass; a big drawing's
// entities mostly come in runs of one layer.
uint64_t LayerKey(unsigned short id) {
    State& s = S();
    if (s.lastLayerKnown && s.lastLayer == id) return s.lastLayerKey;
    auto& layers = s.layers;
    s.lastLayer = id;
    s.lastLayerKnown = true;
    if (auto it = layers.find(id); it != layers.end()) return s.lastLayerKey = it->second;
    uint64_t key = id;
    if (layerlist && layerlist->IsUseColor(id)) {
        RGB8 c;
        layerlist->GetColor(id, c);
        key = Mix(key, 0x1000000u | (uint64_t(c.red) << 16) | (uint64_t(c.green) << 8) | c.blue);
    }
    layers.emplace(id, key);
    return s.lastLayerKey = key;
}

// Everything the strips of a kept entity follow from: its kind, pen and layer colour, its
// defining and display points.
uint64_t Signature(EntData* e) {
    const FlagData& f = e->m_flags;
    const pwLineFont& pen = f.pen;
    const RGB8 c = pen.GetRGB();
    uint64_t h = S().context;
    h = Mix(h, uint64_t(f.type) | uint64_t(f.subtype) << 8 | uint64_t(f.resolution) << 16 |
                   uint64_t(e->m_dptKind & 0xFFFF) << 24 | uint64_t(pen.GetPenStyle()) << 40);
    h = Mix(h, (uint64_t(c.red) << 16 | uint64_t(c.green) << 8 | c.blue) | Bits(pen.GetWidth())
                                                                               << 24);
    h = Mix(h, LayerKey(f.layerId));
    h = Mix(h, uint64_t(uint32_t(e->NumDefPts)) << 32 | uint32_t(e->m_numDPts));
    if (e->m_pts && e->NumDefPts > 0) h = Bytes(h, e->m_pts, size_t(e->NumDefPts) * sizeof(Pt3D));
    if (e->m_dpts && e->m_numDPts > 0)
        h = Bytes(h, e->m_dpts, size_t(e->m_numDPts) * sizeof(DPt3D));
    return h;
}

// The curves whose strips depend only on themselves: no line font or arrowheads (whose look
// follows the zoom and the view's turn), nothing selected or marked on them.
bool Keepable(EntData* e) {
    switch (e->m_flags.type) {
    case ENT_LINE:
        if (e->m_flags.subtype == kLineConstruction) return false;
        break;
    case ENT_CIRCLE:
    case ENT_ELLIPSE:
    case ENT_CONIC:
    case ENT_SPLINE:
    case ENT_BSPL:
    case ENT_POLY:
    case ENT_HATCH:
        break;
    default:
        return false;
    }
    const pwLineFont& pen = e->m_flags.pen;
    if (pen.GetLineStyle() || pen.QryShowArrowStart() || pen.QryShowArrowEnd()) return false;
    return !e->m_flags.selected && !e->m_flags.displayBits && e->m_numSelectPIds == 0;
}

} // namespace

namespace viewkeep {

void BeginPass(short mode) {
    State& s = S();
    s.scene = nullptr;
    s.next = 0;
    s.layers.clear();
    s.lastLayerKnown = false;
    // Dimming outside the work plane colours a curve by where the plane lies.
    if (!RND_ModeIsLineLike(unsigned(mode)) || !thelist || RenderOptions.useTransparency ||
        gCPDimOutside)
        return;
    if (SYS_3DKeptFragmented()) Forget();
    // The 3D layer's strips went with its context: what was kept is kept no more.
    if (s.generation != SYS_3DKeptGeneration()) {
        for (Scene& c : s.scenes)
            c = Scene{};
        s.generation = SYS_3DKeptGeneration();
    }
    s.context = Mix(0xCBF29CE484222325ull, uint64_t(RenderOptions.thinLines));
    Scene* scene = nullptr;
    for (Scene& c : s.scenes)
        if (c.list == thelist) scene = &c;
    if (!scene) {
        // The document used longest ago gives its place.
        scene = &s.scenes[0];
        for (Scene& c : s.scenes)
            if (c.used < scene->used) scene = &c;
        ForgetScene(*scene);
        scene->list = thelist;
    }
    scene->used = ++s.clock;
    s.scene = scene;
    s.view = screencurves::CurrentView();
    s.pixelsPerUnit = s.view.ppu;
    s.sameView = scene->viewKnown && scene->view == s.view;
    // Known again once the pass has met every curve.
    scene->viewKnown = false;
}

bool Active() {
    return S().scene != nullptr;
}

void Draw(EntData* e, short mode, void (*draw)(EntData*, short)) {
    State& s = S();
    if (!s.scene || !Keepable(e)) {
        draw(e, mode);
        return;
    }
    Scene& scene = *s.scene;
    std::vector<Kept>& kept = scene.kept;
    const size_t i = s.next++;
    if (i < kept.size() && kept[i].e != e) {
        // Entities before it are gone from the pass (deleted, hidden): forgotten. One not met
        // yet is new here.
        size_t j = i + 1;
        const size_t end = std::min(kept.size(), i + kLookAhead);
        while (j < end && kept[j].e != e)
            ++j;
        if (j < end)
            ForgetSlots(scene, i, j);
        else
            kept.insert(kept.begin() + long(i), Kept{});
    }
    if (i >= kept.size()) kept.emplace_back();
    Kept& k = kept[i];
    const uint64_t signature = Signature(e);
    // The level is asked only of what is in view: strips beyond its edges draw nothing at any
    // level, and are cut anew once they come into view. Under the last pass's view the strips
    // in view were cut for it, and those beyond its edges are beyond them still.
    int level = -1;
    if (k.e == e && k.known && k.signature == signature) {
        if (k.id == 0) {
            draw(e, mode);
            return;
        }
        if (!s.sameView && screencurves::CutsKind(e) && !SYS_3DKeptOutsideView(k.id))
            level = screencurves::Level(e, s.pixelsPerUnit);
        if ((level < 0 || uint32_t(level) == k.level) && SYS_3DDrawKept(k.id)) return;
    }
    if (level < 0) level = screencurves::Level(e, s.pixelsPerUnit);
    if (k.id) SYS_3DForgetKept(k.id);
    k = Kept{e, signature, 0, uint32_t(level), 0};
    if (!SYS_3DKeepBegin()) {
        draw(e, mode);
        return;
    }
    draw(e, mode);
    const uint32_t id = SYS_3DKeepEnd();
    // An id beyond the slot's room is given back: the curve is drawn every time.
    if (id > kMostId)
        SYS_3DForgetKept(id);
    else
        k.id = id;
    k.known = true;
    // Drawing may have made its display points.
    k.signature = Signature(e);
}

void EndPass() {
    State& s = S();
    if (s.scene) {
        std::vector<Kept>& kept = s.scene->kept;
        ForgetSlots(*s.scene, std::min(s.next, kept.size()), kept.size());
        s.scene->view = s.view;
        s.scene->viewKnown = true;
        // The room the slots grew into while the first pass met the drawing is given back,
        // less an eighth for the entities drawn next.
        if (kept.capacity() > kept.size() + kept.size() / 4 + 64) {
            std::vector<Kept> fitted;
            fitted.reserve(kept.size() + kept.size() / 8 + 64);
            fitted.assign(kept.begin(), kept.end());
            kept.swap(fitted);
        }
    }
    s.scene = nullptr;
    s.layers.clear();
    s.lastLayerKnown = false;
}

void Forget() {
    State& s = S();
    for (Scene& c : s.scenes)
        c = Scene{};
    SYS_3DForgetAllKept();
    s.scene = nullptr;
}

long KeptCount() {
    long n = 0;
    for (Scene const& c : S().scenes)
        for (Kept const& k : c.kept)
            n += k.id != 0;
    return n;
}

} // namespace viewkeep
