// The facet file reader and writer.

#include "model/exchange/facfile.h"

#include "foundation/basics/replacefile.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/appversion.h"
#include "foundation/ui/prompt.h"
#include "model/entities/entlist.h"
#include "model/entities/mesh.h"
#include "model/entities/meshconvert.h"
#include "model/exchange/importreport.h"
#include "model/preferences/prefs.h"
#include "model/surfaces/surfutil.h"
#include "model/views/rgbtable.h"
#include "model/views/view.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_alert.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Moves faceted shapes between the drawing and a facet file. FAC_Read loads the whole text, has
// FAC_Parse turn it into objects, and only then builds a mesh for each object with facets and
// hands it to the drawing list. FAC_Write asks for facets twice: a first pass finds which entities
// have any, since their count precedes the objects in the file, and a second fetches them again
// for WriteObject. Corners count from 0 in memory and from 1 in the file.
constexpr const char* kTitle = "Facet File";

// Writes one entity's object; false when a write failed.
bool WriteObject(FILE_ReplacingFile& out, EntData* e, FacetStruct* facets, long nv, long nf,
                 DPt3D* verts) {
    const RGB8 colour = e->Color();
    // Without a colour table the facets carry -1, an index FAC_Read skips when it colours a mesh.
    const long index = rgbTable ? long(rgbTable->RGBToIndex(colour, -1, 0)) : -1;
    char name[255] = {};
    e->GetName(name, short(sizeof name));
    bool ok = out.Printf("%s\n9\n%ld %hd %hd\n", name, nv, short(0), short(0));
    for (long i = 0; ok && i < nv; ++i)
        ok = out.Printf("%12.5f %12.5f %12.5f\n", double(verts[i].x), double(verts[i].y),
                        double(verts[i].z));
    // All facets go into one group, whose corner count comes from the first, so the caller must
    // pass at least one facet. In a four-corner group a triangle's fourth corner -1 is written as
    // 0, which the parser turns back into -1.
    const short corners = facets[0].vertex[3] == -1 ? 3 : 4;
    ok = ok && out.Printf("1\nAllFaces\n%ld %hd\n", nf, corners);
    for (long i = 0; ok && i < nf; ++i) {
        const int32_t* v = facets[i].vertex;
        ok = corners == 3 ? out.Printf("%ld %ld %ld %ld\n", long(v[0]) + 1, long(v[1]) + 1,
                                       long(v[2]) + 1, index)
                          : out.Printf("%ld %ld %ld %ld %ld\n", long(v[0]) + 1, long(v[1]) + 1,
                                       long(v[2]) + 1, long(v[3]) + 1, index);
    }
    return ok;
}

// One entity's facet data, where nf 0 stands for nothing to write. The arrays come from
// SURFU_GetFacetPtr, and nothing here frees them.
struct Faceted {
    EntData* entity;
    FacetStruct* facets;
    long nv, nf;
    DPt3D* verts;
};

Faceted FacetsOf(EntData* e, short mode) {
    Faceted f{e, nullptr, 0, 0, nullptr};
    if (!e || (mode == 3 && !e->m_flags.selected) || !e->CheckFlags()) return f;
    long nn = 0;
    DPt3D* norms = nullptr;
    SURFU_GetFacetPtr(e, &f.facets, &f.nv, &f.nf, &nn, &f.verts, &norms, 2);
    // A missing array or a count below 1 ends up as nf 0, so callers need to test only that field.
    if (!f.facets || !f.verts || f.nv < 1 || f.nf < 1) f.nf = 0;
    return f;
}

} // namespace

short FAC_Read(FileNameSpec file) {
    const std::string path = std::string(file.path) + file.name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SYS_AlertDialog(1, ("Could not open the file \"" + path + "\".").c_str(), kTitle);
        return 0;
    }
    PROMPT_Message(4, 0, SS_Text(kStr759_ReadingFacetFile).c_str());
    std::stringstream s;
    s << in.rdbuf();
    // Parsing finishes before the first mesh is made, so a refused file leaves the drawing list
    // untouched.
    const FAC_ReadResult r = FAC_Parse(s.str());
    if (!r.ok) {
        PROMPT_Message(5, 0, "");
        SYS_AlertDialog(1, (std::string(file.name) + ": " + r.message).c_str(), kTitle);
        return 0;
    }
    long made = 0;
    for (const FAC_Object& object : r.objects) {
        if (object.facets.empty()) continue;
        auto* mesh = new MeshClass();
        mesh->m_vertices = object.vertices;
        mesh->m_normals.reserve(object.facets.size());
        mesh->m_facets.reserve(object.facets.size());
        for (const auto& f : object.facets) {
            const Pt3D n = V3TriNormal(Pt3D(object.vertices[size_t(f[0])]),
                                       Pt3D(object.vertices[size_t(f[1])]),
                                       Pt3D(object.vertices[size_t(f[2])]));
            // Taken before the normal is appended, so it is the new normal's index. The corners of
            // a facet share this one flat normal, computed from its first three vertices: the
            // third facet gets 2, 2, 2, -1 as a triangle and 2, 2, 2, 2 with four corners.
            const int32_t ni = int32_t(mesh->m_normals.size());
            mesh->m_normals.emplace_back(n);
            FacetStruct facet{{int32_t(f[0]), int32_t(f[1]), int32_t(f[2]), int32_t(f[3])},
                              {ni, ni, ni, f[3] == -1 ? -1 : ni},
                              0,
                              nullptr};
            mesh->m_facets.push_back(facet);
        }
        // The colour applies to the whole mesh, so the last group with a usable index wins: 5,
        // 300, 12 skips 300 and ends with colour 12.
        for (long index : object.groupColours) {
            if (index < 0 || index > 255 || !rgbTable) continue;
            RGB8 colour = rgbTable->IndexToRGB(int32_t(index), nullptr);
            // A mesh in the background colour could not be seen, so it takes the foreground colour
            // instead.
            if (prefs && prefs->m_color && colour == prefs->m_color->GetBackground())
                colour = prefs->m_color->GetForeground();
            mesh->Color(colour);
        }
        mesh->Regen();
        if (!thelist) {
            delete mesh;
            continue;
        }
        ++made;
        if (mesh->NumFacets() == 1) {
            // A single facet comes in as a four-point mesh facet.
            const int converted = mesh_to_mesh(mesh);
            // A nonzero result means the list already holds the replacement as its last entry:
            // that one takes over the colour and this mesh is deleted. On zero the mesh itself
            // goes into the list.
            if (converted) {
                if (EntData* piece = thelist->GetLastData()) piece->Color(mesh->Color());
                delete mesh;
            } else {
                thelist->Insert(mesh);
            }
        } else {
            thelist->Insert(mesh);
        }
    }
    PROMPT_Message(5, 0, "");
    // A count the file does not keep, or objects without facets, are what it could not give.
    if (made == 0 && thelist) {
        FILE_TellNothingImported(kTitle);
        return 0;
    }
    FILE_ImportReport report(kTitle);
    report.Found(std::max(r.declared, long(r.objects.size())));
    report.Made(made);
    // With 5 objects declared, 3 parsed and 1 of those without facets, made is 2, this line
    // reports 1 and the next one 2.
    report.LeftOut("objects without facets", long(r.objects.size()) - made);
    report.LeftOut("objects the count promises", r.declared - long(r.objects.size()));
    report.Tell();
    if (curview) curview->Extents(0, 1);
    return 1;
}

short FAC_Write(FileNameSpec file, short mode) {
    if (!thelist) return 0;
    const std::string path = std::string(file.path) + file.name;
    std::vector<Faceted> objects;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (Faceted f = FacetsOf(el->Data(), mode); f.nf > 0) objects.push_back(f);
    FILE_ReplacingFile out(path);
    bool ok = out.Good() && out.Printf("FACET FILE %s\n%ld\n", kvoAppTitle, long(objects.size()));
    PROMPT_Message(4, 0, SS_Text(kStr760_WritingFacetFile).c_str());
    for (const Faceted& f : objects) {
        if (!ok) break;
        // Faceting one entity may flatten the facet list of another: ask again.
        Faceted now = FacetsOf(f.entity, mode);
        // The object count is already in the file, so an entity that yields no facets this time
        // fails the whole write.
        ok = now.nf > 0 && WriteObject(out, now.entity, now.facets, now.nv, now.nf, now.verts);
    }
    // Commit comes last and is skipped after any failed step, so an incomplete file does not
    // replace the old one.
    ok = ok && out.Commit();
    if (!ok) {
        PROMPT_Message(5, 0, nullptr);
        SYS_AlertDialog(1, out.Told("The facet file \"" + path + "\" could not be written").c_str(),
                        kTitle);
        return 0;
    }
    PROMPT_Message(4, 0, SS_Text(kStr761_FacetFileWritten).c_str());
    return 1;
}
