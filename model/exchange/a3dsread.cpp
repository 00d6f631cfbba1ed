// The 3D Studio import: the file read whole, the meshes made from what it holds.

#include "model/exchange/a3dsread.h"

#include "foundation/ui/prompt.h"
#include "model/entities/entlist.h"
#include "model/entities/mesh.h"
#include "model/entities/pwapi.h"
#include "model/exchange/importreport.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_alert.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>

// Imports a 3DS file: main3ds loads it whole, A3DS_Parse reads it, and N3Dwritefile turns the
// plans into meshes in thelist, after which the report tells what was left out. A3DS_Read is the
// entry for a chosen file and wraps main3ds with a made-up argument list. bGroupMesh and
// bSmoothNormals are read while the meshes are made, so they must be set before the import starts.
short bGroupMesh = 0;
short bSmoothNormals = 0;

namespace {

constexpr double kCreaseAngle = 20.0;
constexpr long kSmoothLimit = 499;
constexpr const char* kTitle = "Importing 3DS";

std::string Format(const char* format, const char* path) {
    char text[1200];
    std::snprintf(text, sizeof text, format, path);
    return text;
}

// Makes the meshes of the plans and inserts them: a mesh whose regeneration fails is dropped.
// The meshes made; *dropped counts the faces of the meshes dropped, *degenerate the faces that
// are no facet.
long N3Dwritefile(const A3DS_Model& model, long* dropped, long* degenerate) {
    long made = 0;
    for (const A3DS_MeshPlan& plan : A3DS_PlanMeshes(model, bGroupMesh != 0, degenerate)) {
        MeshClass* mesh = nullptr;
        for (const auto& f : plan.facets) {
            if (!mesh) {
                // The first facet creates the mesh and later ones are added to it. After a failure
                // the pointer is null again, so the next facet tries to create it.
                if (pw_Mesh(f[0], f[1], f[2], f[3], &mesh) != 0) mesh = nullptr;
            } else {
                mesh->AddFacet(f[0], f[1], f[2], f[3]);
            }
        }
        if (!mesh) {
            *dropped += long(plan.facets.size());
            continue;
        }
        mesh->Color(short(plan.red), short(plan.green), short(plan.blue));
        if (!mesh->Regen() || !thelist) {
            if (thelist) *dropped += long(plan.facets.size());
            // Until it is inserted, the mesh belongs to this function, so one that stays out of
            // the list is deleted here.
            delete mesh;
            continue;
        }
        if (bSmoothNormals && mesh->NumFacets() <= kSmoothLimit) mesh->SmoothNormals(kCreaseAngle);
        thelist->Insert(mesh);
        ++made;
    }
    return made;
}

void Alert(const std::string& message) {
    SYS_AlertDialog(1, message.c_str(), kTitle);
}

} // namespace

// Returns 0 on success and 1 on failure, the reverse of A3DS_Read.
int main3ds(int argc, char** argv) {
    if (argc < 2 || !argv || !argv[1]) return 1;
    const char* path = argv[1];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Alert(Format("Unable to open 3DS file: %s\n", path));
        return 1;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    std::vector<unsigned char> bytes;
    try {
        // If tellg fails, its -1 gives an empty buffer, and the test below refuses it. An empty
        // file passes that test and is refused by A3DS_Parse.
        bytes.resize(size > 0 ? size_t(size) : 0);
    } catch (const std::bad_alloc&) {
        Alert("Insufficient memory for loading 3DS file\n");
        return 1;
    }
    if (size < 0 ||
        !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
        // A stream may fail without setting errno; EIO then supplies the text.
        const std::string text = std::string(path) + ": " + std::strerror(errno ? errno : EIO);
        std::fprintf(stderr, "%s\n", text.c_str());
        Alert(text + "\n");
        return 1;
    }
    const A3DS_Model model = A3DS_Parse(bytes.data(), bytes.size(), path);
    if (!model.ok) {
        Alert(model.message);
        return 1;
    }
    long dropped = 0, degenerate = 0;
    if (N3Dwritefile(model, &dropped, &degenerate) == 0 && thelist) {
        FILE_TellNothingImported(kTitle);
        return 1;
    }
    FILE_ImportReport report(kTitle);
    long others = 0;
    for (const auto& [kind, n] : model.leftOut) {
        report.LeftOut(kind, n);
        others += n;
    }
    // Found covers meshes and everything left out, so the figures add up: 3 meshes and 2 lights
    // give 5 found and 3 made.
    report.Found(model.meshObjects + others);
    report.Made(model.meshObjects);
    report.LeftOut("faces of meshes that could not be made", dropped, FILE_LeftOutUnit::faces);
    report.LeftOut("faces with two corners in one place", degenerate, FILE_LeftOutUnit::faces);
    for (const std::string& note : model.notes)
        report.Note(note);
    report.Tell();
    return 0;
}

short A3DS_Read(FileNameSpec* file) {
    if (!file) return 0;
    PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
    // Path and name are joined as they are, so the path must already end in a separator.
    std::string full = std::string(file->path) + file->name;
    char program[] = "3dsRead";
    char* argv[] = {program, full.data(), nullptr};
    const int failed = main3ds(2, argv);
    PROMPT_ClearStatus(1);
    return failed ? 0 : 1;
}

short A3DS_Write(FileNameSpec*, short) {
    return 0;
}
