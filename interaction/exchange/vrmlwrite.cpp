// The VRML writer. Everything is counted first and written through a replacing file, so a
// failed or empty export leaves the old file as it was.

#include "foundation/basics/replacefile.h"
#include "foundation/geometry/facet.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "foundation/units/units.h"
#include "interaction/exchange/vrmlfilter.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/preferences/prefs.h"
#include "model/surfaces/surfutil.h"
#include "model/views/light.h"
#include "platform/system/sys_alert.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// Writes the drawing's facets as VRML text in one pass over thelist, after a first pass that only
// counts entities. VRML_Write joins the path and takes the version from the filter, then
// VRML_WriteVersion does the work. All text goes through a Sink, which remembers a failed write,
// so the writing helpers return nothing and success is judged once, at the end, by Finish followed
// by Commit. Each helper takes a flag for the version, because 1.0 lists material, points and
// normals as separate nodes ahead of the face set while 2.0 nests them inside a Shape.
constexpr const char* kAppTitle = "Quillmark Mac Sorvel 2D/3D";

// The text is gathered in a buffer and handed to the file in large pieces.
class Sink {
public:
    // The extra 4096 bytes leave room for the piece that carries the buffer past the chunk size,
    // so it normally need not grow.
    explicit Sink(FILE_ReplacingFile& file) : m_file(file) { m_text.reserve(kChunk + 4096); }
    void Put(const char* text) {
        m_text += text;
        Drain();
    }
    // One call yields at most 255 characters, and longer results are cut, so text of unknown
    // length belongs in Put.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char small[256];
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(small, sizeof small, format, args);
        va_end(args);
        // vsnprintf returns the length the full text would have had, not what fitted, so the count
        // is limited to the buffer without its NUL.
        if (n > 0) m_text.append(small, size_t(n) < sizeof small ? size_t(n) : sizeof small - 1);
        Drain();
    }
    // Must be called once after the last text: it writes what is still below the chunk size and
    // reports whether every write succeeded.
    bool Finish() {
        const bool ok = m_ok && m_file.Write(m_text);
        m_text.clear();
        return ok;
    }

private:
    static constexpr size_t kChunk = 1 << 20;
    void Drain() {
        if (m_text.size() < kChunk) return;
        // After one failure m_ok stays false and later pieces are dropped unwritten, though the
        // buffer is still emptied so that it cannot grow without end.
        m_ok = m_ok && m_file.Write(m_text);
        m_text.clear();
    }
    FILE_ReplacingFile& m_file;
    std::string m_text;
    bool m_ok = true;
};

// Used by both the counting and the writing pass, so that the progress total matches the steps;
// mode 3 also demands that the entity is selected.
bool Counted(EntData* e, short mode) {
    return e && e->CheckFlags() && (mode != 3 || e->m_flags.selected);
}

void WriteColor(Sink& out, EntData* e, bool v1) {
    if (!e) return;
    const RGB8 c = e->m_flags.pen.GetRGB();
    if (v1) {
        out.Put("\t\tMaterial\n\t\t{\n");
        out.Format("\t\t\tdiffuseColor %6.4f %6.4f %6.4f\n", c.red / 255.0, c.green / 255.0,
                   c.blue / 255.0);
        out.Put("\t\t}\n");
    } else {
        out.Put("\tappearance Appearance\n\t{\n");
        out.Format("\t\tmaterial Material {ambientIntensity 0.5 diffuseColor %f %f %f "
                   "specularColor 0 0 0 emissiveColor 0 0 0 shininess 1 transparency 0}\n",
                   double(c.red / 255.0f), double(c.green / 255.0f), double(c.blue / 255.0f));
        out.Put("\t}\n");
    }
}

void WriteXYZ(Sink& out, float x, float y, float z) {
    out.Format("%8.5f %8.5f %8.5f", double(x), double(y), double(z));
}

void WriteNodes(Sink& out, long count, const DPt3D* vertices, bool v1) {
    out.Put(v1 ? "\t\tCoordinate3\n\t\t{\n\t\t\tpoint ["
               : "\t\tcoord Coordinate\n\t\t{\n\t\t\tpoint\n\t\t\t[\n\t\t\t\t");
    const char* separator = v1 ? ",\n\t\t\t\t\t" : ",\n\t\t\t\t";
    for (long i = 0; i < count; ++i) {
        // The separator goes before every point but the first, so no comma trails the list.
        if (i) out.Put(separator);
        const Pt3D p = UNIT_ConvertXYZTo(
            Pt3D(double(vertices[i].x), double(vertices[i].y), double(vertices[i].z)), -1);
        WriteXYZ(out, float(p.x), float(p.y), float(p.z));
    }
    out.Put(v1 ? "]\n\t\t}\n" : "\n\t\t\t\t]\n\t\t}\n");
}

// Unlike the points in WriteNodes, normals are directions and get no unit conversion.
void WriteNormals(Sink& out, long count, const DPt3D* normals, bool v1) {
    out.Put(v1 ? "\t\tNormal\n\t\t{\n\t\t\tvector ["
               : "\t\tnormal Normal\n\t\t{\n\t\t\tvector\n\t\t\t[\n\t\t\t");
    const char* separator = v1 ? ",\n\t\t\t\t\t" : ",\n\t\t\t";
    for (long i = 0; i < count; ++i) {
        if (i) out.Put(separator);
        WriteXYZ(out, normals[i].x, normals[i].y, normals[i].z);
    }
    out.Put(v1 ? "]\n\t\t}\n" : "\n\t\t\t]\n\t\t}\n");
}

// Writes either the vertex or the normal indices of each facet; both lists follow the same
// pattern, as normalIndex must match coordIndex face by face.
void WriteIndices(Sink& out, long count, const FacetStruct* facets, bool normals,
                  const char* separator) {
    for (long i = 0; i < count; ++i) {
        if (i) out.Put(separator);
        const int32_t* k = normals ? facets[i].normal : facets[i].vertex;
        out.Format("%ld, %ld, %ld, %ld", long(k[0]), long(k[1]), long(k[2]), long(k[3]));
        // VRML ends each face with -1. A triangle already has it in its fourth slot and gives "0,
        // 1, 2, -1"; a four-sided facet gives "0, 1, 2, 3" and needs it added.
        if (k[3] != -1) out.Put(", -1");
    }
}

// Only distant, point and spot lights have a node here. Other kinds return before anything is
// written, so no stray brace is left in the file.
void WriteLight(Sink& out, LightClass* light) {
    const unsigned char kind = light->Kind();
    if (kind == kLightDistant)
        out.Put("\tDirectionalLight\n");
    else if (kind == kLightPoint)
        out.Put("\tPointLight\n");
    else if (kind == kLightSpot)
        out.Put("\tSpotLight\n");
    else
        return;
    out.Put("\t{\n");
    out.Format("\t\ton\t\t%s\n", light->m_on ? "TRUE" : "FALSE");
    out.Format("\t\tintensity\t%6.4f\n", light->m_intensity);
    const RGB8 c = light->Color();
    out.Format("\t\tcolor\t%6.4f %6.4f %6.4f\n", c.red / 255.0, c.green / 255.0, c.blue / 255.0);
    // A distant light has a direction but no place, a point light a place but no direction, and a
    // spot both.
    if (kind == kLightDistant || kind == kLightSpot) {
        const Pt3D d = light->Direction();
        out.Format("\t\tdirection\t%6.4f %6.4f %6.4f\n", d.x, d.y, d.z);
    }
    if (kind == kLightPoint || kind == kLightSpot) {
        const Pt3D p = light->NumDefPts > 0 ? light->GetPts(0) : Pt3D();
        out.Format("\t\tlocation\t%6.4f %6.4f %6.4f\n", p.x, p.y, p.z);
    }
    out.Put("\t}\n");
}

void Fail(const char* path, FILE_ReplacingFile const& file) {
    std::string text = SS_Text(kStr696_SelectObjectsToMeasure);
    if (text.empty()) text = "Could not write the VRML file";
    text += std::string(" \"") + path + "\"";
    SYS_AlertDialog(1, file.Told(text).c_str(), SS_Text(kStr843_VRMLExport).c_str());
}

} // namespace

short VRML_WriteVersion(const char* path, short mode, short version1) {
    const bool v1 = version1 != 0;
    long count = 0;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        if (Counted(el->Data(), mode)) ++count;
    // Only an empty selection stops here, before the replacing file is created. An empty drawing
    // in another mode goes on and yields a file without shapes.
    if (count == 0 && mode == 3) {
        std::string text = SS_Text(kStr696_SelectObjectsToMeasure);
        if (text.empty()) text = "Nothing is selected to export.";
        SYS_AlertDialog(1, text.c_str(), SS_Text(kStr843_VRMLExport).c_str());
        return 0;
    }
    FILE_ReplacingFile file(path ? path : "");
    if (!file.Good()) {
        Fail(path ? path : "", file);
        return 0;
    }
    // Two steps are added for the header and the lights: 5 entities give a total of 7, with
    // objects numbered 3 to 7.
    const long total = count + 2;
    Sink out(file);
    PROMPT_ShowStatus(1, SS_Text(kStr844_WritingVRMLHeader).c_str(), total, 1, 1);
    if (v1) {
        out.Put("#VRML V1.0 ascii\n#\n");
        out.Format("# created by: Murtov Lanrek %s\n", kAppTitle);
        // This outer Separator stays open around all lights and objects and is closed after the
        // object loop.
        out.Put("#\nSeparator\n{\n");
    } else {
        out.Put("#VRML V2.0 utf8\n#\n");
        out.Format("# created by: Murtov Lanrek %s\n", kAppTitle);
        out.Put("#\nBackground\n{\n");
        RGB8 sky;
        if (prefs && prefs->m_color) sky = prefs->m_color->GetBackground();
        out.Format("\tskyColor [ %f %f %f ]\n", double(sky.red / 255.0f),
                   double(sky.green / 255.0f), double(sky.blue / 255.0f));
        out.Put("}\n");
    }
    // The 1.0 lights are written regardless of the selection, and ahead of the objects, since a
    // VRML 1.0 light affects only what follows it in its separator.
    PROMPT_ShowStatus(1, SS_Text(kStr845_WritingLights).c_str(), total, 1, 2);
    if (v1)
        for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
            if (EntData* e = el->Data(); e && e->m_flags.type == ENT_LIGHT && e->CheckFlags())
                WriteLight(out, static_cast<LightClass*>(e));
    PROMPT_Message(4, 0, SS_Text(kStr846_WritingObjects).c_str());
    long step = 3;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!Counted(e, mode)) continue;
        // The step advances before the facets are known, so an entity that has none still uses up
        // its place in the total.
        PROMPT_ShowStatus(1, SS_Text(kStr846_WritingObjects).c_str(), total, 1, step++);
        FacetStruct* facets = nullptr;
        DPt3D *vertices = nullptr, *normals = nullptr;
        long nVerts = 0, nFacets = 0, nNorms = 0;
        SURFU_GetFacetPtr(e, &facets, &nVerts, &nFacets, &nNorms, &vertices, &normals, 2);
        // Skipping comes before any text of the entity is written, so an entity without facets
        // leaves no half-open node.
        if (nFacets <= 0 || !facets || !vertices || !normals) continue;
        if (v1) {
            // A separator for each entity keeps its material, points and normals from carrying
            // over to the next one.
            out.Put("\tSeparator\n\t{\n");
            WriteColor(out, e, true);
            WriteNodes(out, nVerts, vertices, true);
            WriteNormals(out, nNorms, normals, true);
            out.Put("\t\tIndexedFaceSet\n\t\t{\n\t\t\tcoordIndex [");
            WriteIndices(out, nFacets, facets, false, ",\n\t\t\t\t\t\t");
            out.Put("]\n\t\t\tnormalIndex [");
            WriteIndices(out, nFacets, facets, true, ",\n\t\t\t\t\t\t");
            out.Put("]\n\t\t}\n\t}\n");
        } else {
            out.Put("Shape\n{\n");
            WriteColor(out, e, false);
            // With solid FALSE viewers draw both sides of a face, so facets seen from behind do
            // not vanish.
            out.Put("\tgeometry IndexedFaceSet \n\t{\n\t\tccw    TRUE\n\t\tconvex TRUE\n"
                    "\t\tsolid  FALSE\n\t\tcoordIndex\n\t\t[\n\t\t\t");
            WriteIndices(out, nFacets, facets, false, ",\n\t\t\t");
            out.Put("\n\t\t]\n");
            WriteNodes(out, nVerts, vertices, false);
            WriteNormals(out, nNorms, normals, false);
            out.Put("\t}\n}\n");
        }
    }
    if (v1) out.Put("}\n");
    // Commit runs only if every write succeeded; otherwise the short circuit leaves the old file
    // in place.
    const bool ok = out.Finish() && file.Commit();
    PROMPT_ClearStatus(1);
    if (!ok) {
        Fail(path ? path : "", file);
        return 0;
    }
    PROMPT_Message(4, 0, SS_Text(kStr847_VRMLFileWritten).c_str());
    return 1;
}

short VRML_Write(FileNameSpec file, short mode, kvoFileFilterC* filter) {
    char full[2 * kFileNameSpecText + 2];
    std::snprintf(full, sizeof full, "%s%s", file.path, file.name);
    auto* vrml = dynamic_cast<kvoVRMLFilterC*>(filter);
    // The cast gives null for a null filter as well as for one of another class, and both then get
    // version 1.0.
    return VRML_WriteVersion(full, mode, vrml ? vrml->ExportFormat : 1);
}
