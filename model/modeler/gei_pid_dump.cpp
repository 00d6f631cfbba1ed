// Debugging aids for persistent ids: id files with the elements drawn, edge ids written on the
// window, and points along edges.

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>

#include "foundation/basics/replacefile.h"
#include "foundation/kernel/bracket.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "model/entities/entdata.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_draw.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_pid_util.h"
#include "model/modeler/gei_values.h"
#include "model/preferences/prefs.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"

namespace {

RGB8 Foreground() {
    return prefs && prefs->m_color ? prefs->m_color->GetForeground() : RGB8{0, 0, 0};
}

// Writes "<prefix><n>" in the current folder: the name, then "index id" per element, and draws
// every element that has an id in the current window (faces in the foreground colour, edges in
// colour 4). The file is written beside the old one and renamed over it only when every write
// succeeded.
void dump_ids(ENTITY* entity, long n, const char* name, const char* prefix, IdKind kind) {
    if (!entity) return;
    const std::string path = prefix + std::to_string(n);
    FILE_ReplacingFile file(path);
    if (!file.Good()) return;
    bool ok = file.Printf("%s\n", name ? name : "");
    DspOutput* out = DSP_Output();
    if (out && kind == IdKind::faces) {
        out->Colour(Foreground());
    } else if (out) {
        out->ColourIndex(4);
        G2D_pendrawmode(1, 1, 1);
    }
    long index = 0;
    for (ENTITY* e : GEI_Elements(entity, kind)) {
        const long id = GEI_GetId(e);
        ok = ok && file.Printf("%ld %ld \n", index++, id);
        if (id != -1) DisplayEntity(e, nullptr);
    }
    if (out) out->ColourIndex(0);
    if (ok) file.Commit();
}

void dump_parents(EntData* entity, long* counter, std::set<EntData*>& seen) {
    if (!entity || !seen.insert(entity).second) return;
    if (ENTITY* body = GEI_GetEntity(entity)) {
        ++*counter;
        char name[256] = {0};
        const char* text = entity->GetName(name, static_cast<short>(sizeof name));
        ACISDumpFaceIds(body, *counter, const_cast<char*>(text ? text : ""));
        ACISDumpEdgeIds(body, *counter, const_cast<char*>(text ? text : ""));
    }
    EntData* parent = nullptr;
    for (long n = 1; LINK_GetPLink(entity->m_links, 255, n, &parent) && parent; ++n)
        dump_parents(parent, counter, seen);
}

} // namespace

void ACISDumpFaceIds(ENTITY* entity, long n, char* name) {
    dump_ids(entity, n, name, "face.id", IdKind::faces);
}

void ACISDumpEdgeIds(ENTITY* entity, long n, char* name) {
    dump_ids(entity, n, name, "edge.id", IdKind::edges);
}

void GEI_DumpParents(EntData* entity, long* counter) {
    if (!counter) return;
    std::set<EntData*> seen; // links never loop, but a damaged drawing must not recurse forever
    dump_parents(entity, counter, seen);
}

void ACISDisplayEdgeIds(EntData* entity) {
    ENTITY* body = GEI_GetEntity(entity);
    if (!body || !curview) return;
    SPAtransf transf;
    GEI_GetXForm(body, &transf);
    G2D_setRGBcolor(Foreground());
    for (ENTITY* e : GEI_Elements(body, IdKind::edges)) {
        const Pt3D mid = CalcOneEdgePoint(static_cast<EDGE*>(e), transf, 0.5);
        short x = 0, y = 0;
        curview->ModToWin(mid, &x, &y);
        G2D_writei(x, y, static_cast<int32_t>(GEI_GetId(e)), 6);
    }
    G2D_setcolor(0);
}

Pt3D CalcOneEdgePoint(EDGE* edge, SPAtransf& transf, const double& t) {
    const curve* c = edge ? edge->geometry() : nullptr;
    if (!c) return Pt3D();
    SPAinterval range = edge->param_range();
    if (edge->sense() == REVERSED) range = -range;
    const double u = range.start_pt() + (range.end_pt() - range.start_pt()) * t;
    Pt3D point;
    API_BEGIN
    point = PosPt(c->eval_position(u) * transf);
    API_END(void) result;
    return point;
}
