// STL reading and writing: the sniffing reader into meshes and the ASCII and binary writers.

#include "interaction/exchange/stlfilter.h"

#include "display/views/docwindow.h"
#include "foundation/basics/replacefile.h"
#include "foundation/geometry/facet.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/appversion.h"
#include "foundation/ui/prompt.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/meshparamsdlg.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/mesh.h"
#include "model/entities/pwapi.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_solid_values.h"
#include "model/solids/solidutil.h"
#include "model/surfaces/surfutil.h"
#include "platform/system/sys_alert.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

// Turns STL bytes into triangle lists and then meshes, and turns the facets of meshes, solids and
// modeler surfaces back into STL records. A read loads the whole file, lets STL_Parse choose the
// form, and makes one mesh per list. A write counts the exported entities, asks the tolerances if
// a body is among them, gathers every record in memory, and only then opens the output. Two pieces
// of state outlive a call: the unit code, which a later read may reuse, and the visibility saved
// between hiding and restoring.
short stl_ScaleUnits = 1;

// Codes 2 and 3 both mean foot, and code 1 takes the default. A coordinate of 25.4 read with code
// 4 becomes 25.4 * 0.03937008, about 1 inch.
float STL_UnitFactor(short scaleUnits) {
    switch (scaleUnits) {
    case 2:
    case 3:
        return 12.0f;
    case 4:
        return 0.03937008f;
    case 5:
        return 0.39370078f;
    case 6:
        return 39.37008f;
    default:
        return 1.0f;
    }
}

namespace {

// The header is followed by a 4-byte count, so records start at byte 84. Each holds 12 bytes of
// normal, 36 of corners and 2 more.
constexpr size_t kHeaderSize = 80, kRecordSize = 50;

// Built byte by byte because records are not aligned: the corners of the first start at byte 96,
// those of the second at 146. The result does not depend on the machine's byte order, and unsigned
// bytes keep a high bit from spreading.
uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The bits are copied with memcpy, since reading an integer through a float pointer is undefined.
float LeFloat(const unsigned char* p) {
    const uint32_t bits = Le32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

void PutLe32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

// The inverse of LeFloat, so a float written and read back keeps its bits.
void PutFloat(std::string& out, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    PutLe32(out, bits);
}

void ParseBinary(const std::string& bytes, const char* fileName, short scaleUnits,
                 STL_ReadResult& r) {
    const size_t size = bytes.size();
    // The smallest file taken is 134 bytes, one triangle. The first test must come first, as size
    // - 84 is unsigned and would wrap for a shorter file. A size of 184 gives two triangles; 185
    // is refused.
    if (size <= 133 || (size - 84) % kRecordSize != 0) {
        r.message = std::string(fileName ? fileName : "") + " " + SS_Text(kStr3728_IsNotBinarySTL);
        return;
    }
    const size_t count = (size - 84) / kRecordSize;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // The size decides how many triangles are read; the stored count only raises a flag. A file of
    // 184 bytes that claims three triangles yields two and sets countDiffers.
    r.countDiffers = Le32(data + kHeaderSize) != count;
    const float factor = STL_UnitFactor(scaleUnits);
    std::vector<Pt3D> mesh;
    mesh.reserve(count * 3);
    for (size_t i = 0; i < count; ++i) {
        // The 12 bytes passed over are the stored normal, which the reader does not use.
        const unsigned char* rec = data + 84 + i * kRecordSize + 12;
        float c[9];
        bool finite = true;
        for (int k = 0; k < 9; ++k) {
            c[k] = LeFloat(rec + 4 * k) * factor;
            // Tested after scaling, so a finite value that overflows on the way to inches, such as
            // 3e38 feet, also drops the triangle.
            finite = finite && std::isfinite(c[k]);
        }
        if (!finite) {
            // The triangle goes as a whole, which keeps the list a multiple of three corners.
            ++r.skipped;
            continue;
        }
        for (int k = 0; k < 3; ++k)
            mesh.emplace_back(c[3 * k], c[3 * k + 1], c[3 * k + 2]);
    }
    // The list may be empty here when every triangle was skipped; STL_Read turns that into a
    // refusal.
    r.meshes.push_back(std::move(mesh));
    r.ok = true;
}

// The lines of a text, numbered from 1.
class Lines {
public:
    // Keeps a reference, so the text must outlive the reader.
    explicit Lines(const std::string& text) : m_text(text) {}
    bool Next(std::string& line) {
        // A final newline adds no empty line: "a\nb\n" gives two lines. The test is >= because
        // after an unterminated last line m_at stands one past the size.
        if (m_at >= m_text.size()) return false;
        size_t end = m_text.find('\n', m_at);
        if (end == std::string::npos) end = m_text.size();
        line.assign(m_text, m_at, end - m_at);
        m_at = end + 1;
        ++m_number;
        return true;
    }
    long Number() const { return m_number; }

private:
    const std::string& m_text;
    size_t m_at = 0;
    long m_number = 0;
};

void ParseAscii(const std::string& bytes, STL_ReadResult& r) {
    Lines lines(bytes);
    std::string line;
    std::vector<Pt3D> mesh;
    bool open = false;
    // Drops the meshes already finished, so a refused file yields none. The number is that of the
    // last line read, and ok stays false because the callers return at once.
    auto refuse = [&](const char* what) {
        r.meshes.clear();
        r.message = std::string(what) + " on line " + std::to_string(lines.Number()) + ".";
    };
    auto close = [&] {
        // A moved-from vector has unspecified contents, so the clear below is needed before the
        // next block fills it.
        if (open && !mesh.empty()) r.meshes.push_back(std::move(mesh));
        mesh.clear();
        open = false;
    };
    while (lines.Next(line)) {
        // Each endsolid ends one list, so a file with two filled solids gives two meshes.
        if (line.find("endsolid") != std::string::npos) {
            close();
            continue;
        }
        // The "solid" line and blank lines; a block may hold no facet at all.
        if (line.find("facet normal") == std::string::npos) continue;
        float n[3];
        // The two skipped words are "facet" and "normal". The numbers must be there but go no
        // further; only the corners are kept.
        if (std::sscanf(line.c_str(), "%*s %*s %f %f %f", &n[0], &n[1], &n[2]) != 3)
            return refuse("A facet line without three numbers");
        // Takes the "outer loop" line without looking at its words.
        if (!lines.Next(line)) return refuse("The file ends inside a facet");
        Pt3D corner[3];
        for (Pt3D& c : corner) {
            float x, y, z;
            if (!lines.Next(line)) return refuse("The file ends inside a facet");
            // The first word is skipped whatever it is. The numbers stay as written, with no unit
            // factor.
            if (std::sscanf(line.c_str(), "%*s %f %f %f", &x, &y, &z) != 3)
                return refuse("A vertex line without three numbers");
            if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
                return refuse("A coordinate that is not a finite number");
            c = Pt3D(x, y, z);
        }
        // Passes over the two closing lines unread. The facet is added only after both exist, so a
        // file cut here is refused.
        for (int k = 0; k < 2; ++k)
            if (!lines.Next(line)) return refuse("The file ends inside a facet");
        open = true;
        mesh.insert(mesh.end(), corner, corner + 3);
    }
    // Keeps a last block that has no endsolid line.
    close();
    r.ok = true;
}

// One triangle record: the ASCII lines or the 50 bytes.
bool WriteRecord(FILE_ReplacingFile& out, const float* r, bool ascii) {
    if (ascii) {
        bool ok = out.Printf(" facet normal %9.6f %9.6f %9.6f\n", double(r[0]), double(r[1]),
                             double(r[2])) &&
                  out.Write(std::string("  outer loop\n"));
        for (int k = 0; k < 3; ++k)
            ok = ok && out.Printf("   vertex  %9.6f %9.6f %9.6f\n", double(r[3 + 3 * k]),
                                  double(r[4 + 3 * k]), double(r[5 + 3 * k]));
        return ok && out.Write(std::string("  endloop\n")) && out.Write(std::string(" endfacet\n"));
    }
    std::string record;
    for (int k = 0; k < 12; ++k)
        PutFloat(record, r[k]);
    // Twelve floats make 48 bytes; the two spaces fill the record to 50.
    record += "  ";
    return out.Write(record);
}

// Builds one mesh from a corner list, or returns null when no triangle could start one. The caller
// must insert or delete the result. Each triangle passes its first corner again as the fourth
// point.
MeshClass* MakeMesh(const std::vector<Pt3D>& corners) {
    MeshClass* mesh = nullptr;
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        const Pt3D& a = corners[i];
        const Pt3D& b = corners[i + 1];
        const Pt3D& c = corners[i + 2];
        if (!mesh) {
            // A triangle too thin to start a mesh starts nothing; the next one tries again.
            if (pw_Mesh(a, b, c, a, &mesh) != 0) {
                // Drops whatever the refused call left behind, so the next triangle again takes
                // the starting branch.
                mesh = nullptr;
            } else {
                // Counts from the triangle that started the mesh. With 9 corners and the first
                // triangle refused, i is 3 and room is made for 6 corners and 2 facets.
                const size_t left = corners.size() - i;
                mesh->m_vertices.reserve(left);
                mesh->m_normals.reserve(left);
                mesh->m_facets.reserve(left / 3);
            }
        } else {
            mesh->AddFacet(a, b, c, a);
        }
    }
    // Done once after the last facet, not per facet.
    if (mesh) mesh->Regen();
    return mesh;
}

// The output of one entity, held in memory until the file is opened. The length of records is a
// multiple of 12, which the writing loops rely on.
struct Block {
    std::string name;
    std::vector<float> records; // 12 floats a triangle
};

// The list is walked twice: once to count and find a body, once to collect. Collecting comes
// before writing because the binary header needs the number of triangles that survived, known only
// after the degenerate ones are dropped.
short WriteStl(FileNameSpec spec, short mode, bool ascii) {
    if (!thelist) return 0;
    const std::string path = std::string(spec.path) + spec.name;
    long exported = 0;
    EntData* body = nullptr;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (EntData* e = el->Data(); e && STL_ThisObject(e, mode)) {
            ++exported;
            // The last solid or surface found supplies the dialog's starting values. When only
            // meshes are exported, body stays null and no tolerances are asked.
            if (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_ASURF) body = e;
        }
    // Nothing is opened before the question and the count, so neither leaves a file behind.
    if (exported == 0) {
        SYS_AlertDialog(1, SS_Text(mode == 3 ? 836 : 837).c_str(),
                        SS_Text(kStr838_STLExport).c_str());
        return 0;
    }
    if (body && !STL_PrepBodies(body, mode)) return 0;
    PROMPT_ShowStatus(1, SS_Text(kStr839_PreparingSTLExport).c_str(), exported + 1, 1, 1);
    PROMPT_Message(4, 0, SS_Text(kStr840_WritingSTL).c_str());
    const std::string writing = SS_Text(kStr840_WritingSTL);
    std::vector<Block> blocks;
    uint32_t triangles = 0;
    // Step 1 was the preparing message, hence a total of exported + 1: three entities give steps
    // 2, 3 and 4 of 4.
    long step = 2;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || !STL_ThisObject(e, mode)) continue;
        PROMPT_ShowStatus(1, writing.c_str(), exported + 1, 1, step++);
        // Starts at null and zero, which the helpers and the loop below test for. An entity that
        // yields no triangle still gets its empty solid block in ASCII.
        FacetStruct* facets = nullptr;
        DPt3D *vertices = nullptr, *normals = nullptr;
        long nVerts = 0, nFacets = 0, nNorms = 0;
        SURFU_GetFacetPtr(e, &facets, &nVerts, &nFacets, &nNorms, &vertices, &normals, 2);
        Block block;
        char name[256] = {};
        e->GetName(name, sizeof name);
        // Only the ASCII form prints the name, so a word must stand there even for an unnamed
        // entity.
        block.name = std::string(name).substr(0, 48);
        if (block.name.empty()) block.name = "ascii";
        // An index outside the vertex array makes the triangle be left out, whereas a bad normal
        // index only counts as a zero vector below.
        auto vertex = [&](int32_t i, Pt3D* p) {
            if (i < 0 || i >= nVerts || !vertices) return false;
            *p = Pt3D(vertices[i]);
            return true;
        };
        auto normal = [&](int32_t i) {
            return i >= 0 && i < nNorms && normals ? normals[i] : DPt3D(0, 0, 0);
        };
        // a, b and c are places within the facet, not vertex indices; they pick the corner and its
        // normal together.
        auto triangle = [&](const FacetStruct& f, int a, int b, int c) {
            Pt3D p[3];
            if (!vertex(f.vertex[a], &p[0]) || !vertex(f.vertex[b], &p[1]) ||
                !vertex(f.vertex[c], &p[2]))
                return;
            const DPt3D m[3] = {normal(f.normal[a]), normal(f.normal[b]), normal(f.normal[c])};
            float record[12];
            if (!stl_FacetRecord(p, m, record)) return;
            block.records.insert(block.records.end(), record, record + 12);
            ++triangles;
        };
        for (long i = 0; facets && i < nFacets; ++i) {
            triangle(facets[i], 0, 1, 2);
            // A fourth index of -1 marks a triangle. Otherwise the quad is split along its 0-2
            // diagonal into 0, 1, 2 and 2, 3, 0, which keeps both halves in the same turning
            // direction.
            if (facets[i].vertex[3] != -1) triangle(facets[i], 2, 3, 0);
        }
        blocks.push_back(std::move(block));
    }
    FILE_ReplacingFile out(path);
    if (ascii) {
        for (const Block& b : blocks) {
            out.Printf("solid %s\n", b.name.c_str());
            for (size_t i = 0; i < b.records.size(); i += 12)
                WriteRecord(out, &b.records[i], true);
            out.Write(std::string("endsolid\n"));
        }
    } else {
        char title[kHeaderSize + 1];
        // snprintf cuts a long title at 80 characters and the resize pads a short one with spaces,
        // so the count lands exactly at byte 80.
        std::snprintf(title, sizeof title, "Created by %s", kvoAppTitle);
        std::string header(title);
        header.resize(kHeaderSize, ' ');
        PutLe32(header, triangles);
        out.Write(header);
        for (const Block& b : blocks)
            for (size_t i = 0; i < b.records.size(); i += 12)
                WriteRecord(out, &b.records[i], false);
    }
    const bool ok = out.Commit();
    PROMPT_Message(4, 0, SS_Text(kStr841_STLFileWritten).c_str());
    PROMPT_ClearStatus(1);
    if (!ok) {
        SYS_AlertDialog(1, out.Told("Could not write the file \"" + path + "\"").c_str(),
                        SS_Text(kStr838_STLExport).c_str());
        return 0;
    }
    return 1;
}

// Holds plain pointers, so no entity may be deleted between the hiding call and the restoring one.
std::vector<std::pair<EntData*, unsigned char>>& SavedVisibility() {
    static std::vector<std::pair<EntData*, unsigned char>> saved;
    return saved;
}

} // namespace

// Looks at bytes 84 to 211 only. Little-endian 1.0f is 00 00 80 3F, so its third byte already
// marks a file as binary. A leading "solid" word plays no part, and a file of 84 bytes or fewer is
// taken as text.
STL_ReadResult STL_Parse(const std::string& bytes, const char* fileName, short scaleUnits) {
    STL_ReadResult r;
    // Text never has the top bit set in the bytes after the binary header.
    for (size_t i = 84; i < bytes.size() && i < 84 + 128; ++i)
        if (static_cast<unsigned char>(bytes[i]) & 0x80) {
            r.binary = true;
            break;
        }
    if (r.binary)
        ParseBinary(bytes, fileName, scaleUnits, r);
    else
        ParseAscii(bytes, r);
    return r;
}

short STL_Read(FileNameSpec spec, kvoFileFilterC* filter) {
    // Indexed by the filter's Units: 2, millimetre, gives code 4. Code 3 is absent because foot
    // already has code 2. With another filter, or Units above 4, the code of the last read stays
    // in force.
    static const short kCodes[5] = {1, 2, 4, 5, 6};
    if (auto* stl = dynamic_cast<kvoSTLFilterC*>(filter); stl && stl->Units < 5)
        stl_ScaleUnits = kCodes[stl->Units];
    const std::string path = std::string(spec.path) + spec.name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SYS_AlertDialog(1, ("Could not open the file \"" + path + "\".").c_str(),
                        SS_Text(kStr3727_STLImport).c_str());
        return 0;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    std::string bytes(size > 0 ? size_t(size) : 0, '\0');
    // tellg gives -1 on failure, which the size test catches. An empty file passes here and is
    // refused later for having no triangles.
    if (size < 0 || !in.read(bytes.data(), std::streamsize(bytes.size()))) {
        SYS_AlertDialog(1, ("Could not read the file \"" + path + "\".").c_str(),
                        SS_Text(kStr3727_STLImport).c_str());
        return 0;
    }
    STL_ReadResult r = STL_Parse(bytes, spec.name, stl_ScaleUnits);
    PROMPT_Message(4, 0, SS_Text(r.binary ? 3725 : 3726).c_str());
    // Only a warning; the triangles found by size are still imported.
    if (r.countDiffers)
        SYS_AlertDialog(1, SS_Text(kStr3729_TriangleCountStoredIn).c_str(),
                        SS_Text(kStr3727_STLImport).c_str());
    size_t triangles = 0;
    for (const auto& m : r.meshes)
        triangles += m.size() / 3;
    // Parsing can succeed with nothing in it, such as a text without facets. The replaced result
    // also zeroes skipped, so the user gets this one message.
    if (r.ok && triangles == 0) r = {false, r.binary, "The file holds no triangles.", false, 0, {}};
    if (!r.ok) {
        SYS_AlertDialog(1, r.message.c_str(), SS_Text(kStr3727_STLImport).c_str());
        PROMPT_Message(5, 0, nullptr);
        return 0;
    }
    if (r.skipped > 0) {
        const std::string text = std::to_string(r.skipped) +
                                 " triangles with coordinates that are not finite numbers were "
                                 "skipped.";
        SYS_AlertDialog(1, text.c_str(), SS_Text(kStr3727_STLImport).c_str());
    }
    short made = 0;
    // One inserted mesh is enough for a result of 1. A mesh that cannot be inserted is deleted,
    // and deleting null does nothing.
    for (const auto& corners : r.meshes)
        if (MeshClass* mesh = MakeMesh(corners); mesh && thelist) {
            thelist->Insert(mesh);
            made = 1;
        } else {
            delete mesh;
        }
    PROMPT_ClearStatus(1);
    PROMPT_Message(5, 0, nullptr);
    return made;
}

// Counting, collecting, hiding and refaceting all ask this one test, so they agree on which
// entities are exported.
short STL_ThisObject(EntData* e, short mode) {
    if (!e || (mode == 3 && !e->m_flags.selected) || !e->CheckFlags()) return 0;
    const int32_t type = e->m_flags.type;
    return type == ENT_MESH || type == ENT_ASURF || type == ENT_SOLID;
}

void STL_SetDrawFacetsMode(short restore, short mode) {
    auto& saved = SavedVisibility();
    if (!restore) {
        // A second hiding call without a restore would forget the first state, so the calls must
        // come in pairs.
        saved.clear();
        for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
            if (EntData* e = el->Data()) {
                // The flag is saved before it is cleared; the other order would store 0 for the
                // hidden entities.
                saved.emplace_back(e, e->m_flags.shown);
                if (!STL_ThisObject(e, mode)) e->m_flags.shown = 0;
            }
    } else {
        for (auto& [e, shown] : saved)
            e->m_flags.shown = shown;
        // With the list emptied, a repeated restore changes no entity.
        saved.clear();
    }
    if (globals && globals->m_curWindow >= 0) WINDOW_Update(globals->m_curWindow, 2);
}

short STL_PrepBodies(EntData* sample, short mode) {
    kvoMeshParamsDlgC dialog(sample, 0, 1);
    // The order is aspect ratio, surface deviation, normal deviation, edge length, smooth facets;
    // the array below uses the same. The 20 is a starting normal deviation, replaced by what the
    // sample supplies.
    double initial[5] = {0, 0, 20, 0, 0};
    short precise = 0;
    if (sample) SOLIDU_GetValues(sample, initial, &precise);
    dialog.values = {initial[0], initial[1], initial[2], initial[3], short(initial[4] != 0)};
    dialog.SetUpdateAllVisible(true);
    STL_SetDrawFacetsMode(0, mode);
    const short result = dialog.Run();
    // Restored before the answer is looked at, so cancelling also brings the hidden entities back.
    STL_SetDrawFacetsMode(1, mode);
    if (!result) return 0;
    double tolerances[5] = {dialog.values.aspectRatio, dialog.values.surfaceDeviation,
                            dialog.values.normalDeviation, dialog.values.edgeLength,
                            double(dialog.values.smoothFacets)};
    // Meshes are passed over, as only solids and surfaces are refaceted to the tolerances.
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        if (EntData* e = el->Data(); e && STL_ThisObject(e, mode) &&
                                     (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_ASURF))
            SOLIDU_CalcFacets(e, tolerances, 0, 1);
    return result;
}

bool stl_FacetRecord(const Pt3D corners[3], const DPt3D normals[3], float record[12]) {
    const Pt3D &p0 = corners[0], &p1 = corners[1], &p2 = corners[2];
    // Lengths are compared in model units, before the conversion to the display unit. The distance
    // tests catch coinciding corners, the last one three distinct corners on a line.
    if ((p0 - p1).length() < 1e-6 || (p1 - p2).length() < 1e-6 || (p0 - p2).length() < 1e-6 ||
        V3Colinear(p0, p1, p2))
        return false;
    // The corners give the direction and the vertex normals give the side. If n is (0, 0, -1) and
    // the summed normals point to (0, 0, 1), the dot product is -1 and n is flipped. The corners
    // keep their order either way.
    Pt3D n = V3TriNormal(p2, p1, p0);
    Pt3D a = Pt3D(normals[0]) + Pt3D(normals[1]) + Pt3D(normals[2]);
    a.normalize();
    const double dot = n.x * a.x + n.y * a.y + n.z * a.z;
    if (dot < 0) n = n.neg();
    // Adding zero turns the -0 of a negated normal into 0.
    record[0] = float(n.x) + 0.0f;
    record[1] = float(n.y) + 0.0f;
    record[2] = float(n.z) + 0.0f;
    for (int k = 0; k < 3; ++k) {
        // Only the corners are converted; a normal is a direction and has no unit.
        const Pt3D c = UNIT_ConvertXYZTo(corners[k], -1);
        record[3 + 3 * k] = float(c.x);
        record[4 + 3 * k] = float(c.y);
        record[5 + 3 * k] = float(c.z);
    }
    return true;
}

bool stl_WriteFacet(FILE_ReplacingFile& out, const Pt3D corners[3], const DPt3D normals[3],
                    bool ascii) {
    float r[12];
    if (!stl_FacetRecord(corners, normals, r)) return false;
    return WriteRecord(out, r, ascii);
}

short STL_WriteAscii(FileNameSpec spec, short mode) {
    return WriteStl(spec, mode, true);
}

short STL_WriteBinary(FileNameSpec spec, short mode) {
    return WriteStl(spec, mode, false);
}
