// The trueSpace import: the file read apart, then one placed, coloured mesh per object.

#include "model/exchange/cobread.h"

#include "foundation/geometry/matrix4.h"
#include "foundation/ui/prompt.h"
#include "model/entities/entlist.h"
#include "model/entities/mesh.h"
#include "model/exchange/importreport.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_alert.h"

#include <fstream>

namespace {

// Imports a trueSpace file into the current drawing: cob_reader loads the bytes, has COB_Parse
// read them completely, and only then builds meshes, so a refused file inserts nothing. Each
// object's facets become a mesh, which is placed by PositionTransform, coloured if a material was
// found, and inserted into thelist. Damaged faces are reported at the end, once something was
// imported.
constexpr const char* kTitle = "Importing COB";

// The drawing transform of the file's position: row i becomes column i.
Matrix4 PositionTransform(const double position[3][4]) {
    // The file keeps the translation in the fourth column, the drawing in the fourth row:
    // position[0][3] = 5 ends up in m(3, 0).
    Matrix4 m;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m(i, j) = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            m(j, i) = position[i][j];
    m(3, 3) = 1;
    m.Type(0);
    return m;
}

} // namespace

short cob_reader(FileNameSpec file) {
    char full[2 * kFileNameSpecText + 2] = {};
    if (!file.FullName(full, sizeof full)) return 0;
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        SYS_AlertDialog(1, (std::string("Could not open the file \"") + full + "\".").c_str(),
                        kTitle);
        return 0;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // A failed tellg gives -1, which must not become a huge unsigned size. An empty file passes
    // here and is refused by COB_Parse.
    std::vector<unsigned char> bytes(size > 0 ? size_t(size) : 0);
    if (size < 0 ||
        !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
        SYS_AlertDialog(1, (std::string("Could not read the file \"") + full + "\".").c_str(),
                        kTitle);
        return 0;
    }
    PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
    PROMPT_ShowStatus(1, "Importing COB...", long(size), 1, 0);
    const COB_ReadResult r = COB_Parse(bytes.data(), bytes.size(), file.name);
    if (!r.ok) {
        PROMPT_ClearStatus(1);
        SYS_AlertDialog(1, r.message.c_str(), kTitle);
        return 0;
    }
    short made = 0;
    for (const COB_Object& object : r.objects) {
        auto* mesh = new MeshClass();
        for (const auto& f : object.facets) {
            const Pt3D& p1 = object.vertices[size_t(f[0])];
            // A triangle repeats its first corner as the fourth. The indices need no check here,
            // as ReadFaces kept only faces whose corners exist.
            const Pt3D& p4 = f[3] >= 0 ? object.vertices[size_t(f[3])] : p1;
            mesh->AddFacet(p1, object.vertices[size_t(f[1])], object.vertices[size_t(f[2])], p4);
        }
        // Until the insertion the mesh belongs to this function, so one that is not inserted is
        // deleted here.
        if (mesh->NumFacets() == 0 || !thelist) {
            delete mesh;
            continue;
        }
        mesh->SetName(object.name.c_str());
        mesh->Modify(2, PositionTransform(object.position), nullptr);
        if (object.coloured)
            mesh->Color(short(object.red), short(object.green), short(object.blue));
        mesh->Regen();
        thelist->Insert(mesh);
        made = 1;
    }
    PROMPT_ClearStatus(1);
    if (!made) {
        if (thelist) FILE_TellNothingImported(kTitle);
        return 0;
    }
    FILE_ImportReport report(kTitle, FILE_LeftOutUnit::faces);
    report.LeftOut("damaged faces", r.damagedFaces);
    report.Tell();
    return made;
}
