// Debugging aids for persistent ids: id files and points along edges.

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>

#include "foundation/kernel/bracket.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "model/entities/entdata.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_pid_util.h"
#include "model/modeler/gei_values.h"

namespace {

// Writes "<prefix><n>" in the current folder: the name, then "index id" per element. The file is
// written beside the old one and renamed over it only when every write succeeded. (Drawing the
// elements needs a view, which the modeler interface does not reach.)
void dump_ids(ENTITY* entity, long n, const char* name, const char* prefix, IdKind kind) {
    if (!entity) return;
    const std::string path = prefix + std::to_string(n);
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return;
    std::FILE* f = fdopen(fd, "w");
    if (!f) {
        close(fd);
        std::remove(temp.c_str());
        return;
    }
    bool ok = std::fprintf(f, "%s\n", name ? name : "") >= 0;
    long index = 0;
    for (ENTITY* e : GEI_Elements(entity, kind)) {
        ok = ok && std::fprintf(f, "%ld %ld \n", index++, GEI_GetId(e)) >= 0;
    }
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) std::remove(temp.c_str());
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
