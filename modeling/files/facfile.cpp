// The facet file reader and writer.

#include "modeling/files/facfile.h"

#include "modeling/base/filemgr/filenamerec.h"
#include "modeling/base/istring/istring.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/core/mesh.h"
#include "modeling/cad_entities/core/meshconvert.h"
#include "modeling/cad_entities/surfaces/surfutil.h"
#include "modeling/display/rgbtable.h"
#include "modeling/display/view.h"
#include "modeling/files/replacefile.h"
#include "modeling/macfiles/sys_alert.h"
#include "modeling/math/v3.h"
#include "modeling/preferences/prefs.h"
#include "modeling/ui/appversion.h"
#include "modeling/ui/prompt.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Turns facet text into meshes and entities back into facet text. FAC_Read loads the file, has
// FAC_Parse decode it into plain objects through Lines and ReadObject, and only then builds a mesh
// from each object, so text that is refused adds nothing to the drawing. FAC_Write collects the
// entities that yield facets, writes their count in the header and then sends them through
// WriteObject one by one. Corner numbers start at 1 in the file and at 0 in memory, and a fourth
// corner of -1 marks a triangle.
constexpr const char* kTitle = "Facet File";

// Thrown by Lines::Fail and caught in FAC_Parse, which hands the message on; it must not leave
// that function.
struct Refused {
    std::string message;
};

// The lines of the text, ended by CR, LF or CR LF; the line number of each read kept for the
// messages.
class Lines {
public:
    // Empty lines are kept, so the numbers in messages match the file, but a line end at the very
    // end of the text adds no extra line.
    explicit Lines(const std::string& text) {
        size_t at = 0;
        while (at < text.size()) {
            const size_t end = text.find_first_of("\r\n", at);
            if (end == std::string::npos) {
                m_lines.push_back(text.substr(at));
                break;
            }
            m_lines.push_back(text.substr(at, end - at));
            // For "a\r\nb" the first end is at 1 and the next line starts at 3; a lone CR or LF
            // moves on by one.
            at =
                end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        }
    }
    const std::string& Next(const char* what) {
        // m_next is not advanced here, so the message names the last line that was read.
        if (m_next >= m_lines.size()) Fail(what, "the file ends before it");
        return m_lines[m_next++];
    }
    // Lines not yet read. Counts from the file are checked against it before they size a loop or a
    // reserve.
    size_t Left() const { return m_lines.size() - m_next; }
    [[noreturn]] void Fail(const char* what, const char* why) const {
        // m_next has already moved past the line just read, so it equals that line's number
        // counted from 1.
        throw Refused{"Line " + std::to_string(m_next) + " (" + what + "): " + why + "."};
    }
    // n integers at the start of the next line.
    std::vector<long> Numbers(int n, const char* what) {
        const std::string& line = Next(what);
        std::vector<long> out;
        const char* p = line.c_str();
        for (int i = 0; i < n; ++i) {
            char* end = nullptr;
            // strtol skips leading blanks and leaves end at the start when it finds no digits.
            // Text after the n-th number is ignored, which lets the vertex count line carry the
            // two extra zeros that WriteObject prints.
            const long v = std::strtol(p, &end, 10);
            if (end == p) Fail(what, "a number is missing");
            out.push_back(v);
            p = end;
        }
        return out;
    }

private:
    std::vector<std::string> m_lines;
    size_t m_next = 0;
};

// Reads one object and leaves lines at the start of the next. An object without vertices is the
// signal to stop, not an error; bad content throws through Fail.
FAC_Object ReadObject(Lines& lines) {
    FAC_Object object;
    lines.Next("object name");
    lines.Numbers(1, "type");
    const long nv = lines.Numbers(1, "vertex count")[0];
    if (nv < 1) return object;
    // Each vertex takes a line of its own, so a count above the lines left is refused before
    // reserve can ask for a huge block.
    if (size_t(nv) > lines.Left()) lines.Fail("vertex count", "the file cannot hold that many");
    object.vertices.reserve(size_t(nv));
    for (long i = 0; i < nv; ++i) {
        float x = 0, y = 0, z = 0;
        if (std::sscanf(lines.Next("vertex").c_str(), "%f %f %f", &x, &y, &z) != 3)
            lines.Fail("vertex", "three numbers are expected");
        object.vertices.emplace_back(x, y, z);
    }
    const long groups = lines.Numbers(1, "group count")[0];
    // A group needs at least two lines, its name and its counts, hence the factor of two.
    if (groups < 0 || size_t(groups) * 2 > lines.Left())
        lines.Fail("group count", "the file cannot hold that many");
    for (long g = 0; g < groups; ++g) {
        lines.Next("group name");
        const std::vector<long> head = lines.Numbers(2, "facet count and corners");
        const long count = head[0];
        // Only a corner count of 3 means triangles; with another value each facet line is read as
        // four corners and a colour.
        const bool triangles = head[1] == 3;
        if (count < 0 || size_t(count) > lines.Left())
            lines.Fail("facet count", "the file cannot hold that many");
        for (long i = 0; i < count; ++i) {
            const std::vector<long> n = lines.Numbers(triangles ? 4 : 5, "facet");
            // The triangle line "1 2 3 7" gives corners 0, 1, 2, -1 and colour 7; the quad line "1
            // 2 3 4 7" gives 0, 1, 2, 3 and the same colour.
            std::array<long, 4> f{n[0] - 1, n[1] - 1, n[2] - 1, triangles ? -1 : n[3] - 1};
            for (int k = 0; k < 4; ++k)
                if ((k < 3 || f[k] != -1) && (f[k] < 0 || f[k] >= nv))
                    lines.Fail("facet", "a corner lies outside the vertex list");
            // The first facet's colour stands for its whole group; the colours on the later facets
            // are dropped.
            if (i == 0) object.groupColours.push_back(n.back());
            object.facets.push_back(f);
        }
    }
    return object;
}

// Writes one entity's object; false when a write failed.
bool WriteObject(FILE_ReplacingFile& out, EntData* e, FacetStruct* facets, long nv, long nf,
                 DPt3D* verts) {
    const RGB8 colour = e->Color();
    // Without a colour table the index is written as -1, which FAC_Read skips.
    const long index = rgbTable ? long(rgbTable->RGBToIndex(colour, -1, 0)) : -1;
    char name[255] = {};
    e->GetName(name, short(sizeof name));
    bool ok = out.Printf("%s\n9\n%ld %hd %hd\n", name, nv, short(0), short(0));
    for (long i = 0; ok && i < nv; ++i)
        ok = out.Printf("%12.5f %12.5f %12.5f\n", double(verts[i].x), double(verts[i].y),
                        double(verts[i].z));
    // The first facet decides the corner count for the single group that holds all the facets, so
    // facets must not be empty; FacetsOf reports nf as 0 in that case and the callers leave such
    // entities out.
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

struct Faceted {
    EntData* entity;
    FacetStruct* facets;
    long nv, nf;
    DPt3D* verts;
};

// An nf of 0 means there is nothing to write: no entity, one not selected in mode 3, one that
// fails CheckFlags, or one without usable facets.
Faceted FacetsOf(EntData* e, short mode) {
    Faceted f{e, nullptr, 0, 0, nullptr};
    if (!e || (mode == 3 && !e->m_flags.selected) || !e->CheckFlags()) return f;
    long nn = 0;
    DPt3D* norms = nullptr;
    SURFU_GetFacetPtr(e, &f.facets, &f.nv, &f.nf, &nn, &f.verts, &norms, 2);
    if (!f.facets || !f.verts || f.nv < 1 || f.nf < 1) f.nf = 0;
    return f;
}

} // namespace

// All or nothing: a refusal or a lack of memory clears the objects already read and leaves ok
// false with a message.
FAC_ReadResult FAC_Parse(const std::string& text) {
    FAC_ReadResult result;
    try {
        Lines lines(text);
        lines.Next("header");
        const long count = lines.Numbers(1, "object count")[0];
        // A count of zero or less runs no pass and still succeeds with an empty list.
        for (long i = 0; i < count; ++i) {
            FAC_Object object = ReadObject(lines);
            // A vertex count below 1 ends the file.
            if (object.vertices.empty()) break;
            result.objects.push_back(std::move(object));
        }
        result.ok = true;
    } catch (const Refused& r) {
        result = FAC_ReadResult{};
        result.message = r.message;
    } catch (const std::bad_alloc&) {
        result = FAC_ReadResult{};
        result.message = "There is not enough memory to read the file.";
    }
    return result;
}

short FAC_Read(FileNameSpec file) {
    const std::string path = std::string(file.path) + file.name;
    // Binary mode passes the line ends through unchanged, since Lines splits CR, LF and CR LF
    // itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SYS_AlertDialog(1, ("Could not open the file \"" + path + "\".").c_str(), kTitle);
        return 0;
    }
    PROMPT_Message(4, 0, SS_Text(759).c_str());
    std::stringstream s;
    s << in.rdbuf();
    const FAC_ReadResult r = FAC_Parse(s.str());
    if (!r.ok) {
        PROMPT_Message(5, 0, "");
        SYS_AlertDialog(1, (std::string(file.name) + ": " + r.message).c_str(), kTitle);
        return 0;
    }
    for (const FAC_Object& object : r.objects) {
        auto* mesh = new MeshClass();
        mesh->m_vertices = object.vertices;
        mesh->m_normals.reserve(object.facets.size());
        mesh->m_facets.reserve(object.facets.size());
        for (const auto& f : object.facets) {
            const Pt3D n = V3TriNormal(Pt3D(object.vertices[size_t(f[0])]),
                                       Pt3D(object.vertices[size_t(f[1])]),
                                       Pt3D(object.vertices[size_t(f[2])]));
            // Each facet gets one flat normal, taken from its first three corners and shared by
            // all its corners, so normals and facets keep the same index.
            const int32_t ni = int32_t(mesh->m_normals.size());
            mesh->m_normals.emplace_back(n);
            FacetStruct facet{{int32_t(f[0]), int32_t(f[1]), int32_t(f[2]), int32_t(f[3])},
                              {ni, ni, ni, f[3] == -1 ? -1 : ni},
                              0,
                              nullptr};
            mesh->m_facets.push_back(facet);
        }
        for (long index : object.groupColours) {
            // Indexes outside 0 to 255 are passed over. A colour equal to the background is
            // swapped for the foreground, or the mesh would not stand out.
            if (index < 0 || index > 255 || !rgbTable) continue;
            RGB8 colour = rgbTable->IndexToRGB(int32_t(index), nullptr);
            if (prefs && prefs->m_color && colour == prefs->m_color->GetBackground())
                colour = prefs->m_color->GetForeground();
            mesh->Color(colour);
        }
        mesh->Regen();
        if (!thelist) {
            delete mesh;
        } else if (mesh->NumFacets() == 1) {
            // A single facet comes in as a four-point mesh facet.
            const int converted = mesh_to_mesh(mesh);
            if (converted) {
                // The converted piece is looked up as the list's last entry, so nothing may be
                // inserted between the conversion and this line. The source mesh is deleted only
                // after its colour has been read.
                if (EntData* piece = thelist->GetLastData()) piece->Color(mesh->Color());
                delete mesh;
            } else {
                thelist->Insert(mesh);
            }
        } else {
            thelist->Insert(mesh);
        }
    }
    if (curview) curview->Extents(0, 1);
    PROMPT_Message(5, 0, "");
    return 1;
}

short FAC_Write(FileNameSpec file, short mode) {
    if (!thelist) return 0;
    const std::string path = std::string(file.path) + file.name;
    std::vector<Faceted> objects;
    // This first pass exists for the count, which the header needs before any object is written.
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (Faceted f = FacetsOf(el->Data(), mode); f.nf > 0) objects.push_back(f);
    FILE_ReplacingFile out(path);
    bool ok = out.Good() && out.Printf("FACET FILE %s\n%ld\n", kvoAppTitle, long(objects.size()));
    PROMPT_Message(4, 0, SS_Text(760).c_str());
    for (const Faceted& f : objects) {
        if (!ok) break;
        // Faceting one entity may flatten the facet list of another: ask again.
        Faceted now = FacetsOf(f.entity, mode);
        // An entity that no longer yields facets fails the write, because the header has already
        // counted it.
        ok = now.nf > 0 && WriteObject(out, now.entity, now.facets, now.nv, now.nf, now.verts);
    }
    // Commit is reached only when every earlier print succeeded.
    ok = ok && out.Commit();
    if (!ok) {
        PROMPT_Message(5, 0, nullptr);
        SYS_AlertDialog(1, ("The facet file \"" + path + "\" could not be written.").c_str(),
                        kTitle);
        return 0;
    }
    PROMPT_Message(4, 0, SS_Text(761).c_str());
    return 1;
}
