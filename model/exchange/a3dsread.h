#pragma once
// The 3D Studio import: the chunked file read whole into memory, its materials, vertices and
// triangles collected, suitable triangle pairs merged into quadrilaterals, and coloured meshes
// made, one per face or one per run of faces of one colour.

#include "foundation/geometry/dpt3d.h"
#include "foundation/geometry/pt3d.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class FileNameSpec;

// Consecutive faces of one colour share a mesh; smoothed normals (only with bGroupMesh). Both
// keep the values of the last filter import (the 3D Studio filter sets them, filefilter_3ds.h).
extern short bGroupMesh;
extern short bSmoothNormals;

struct material {
    std::string name;
    int red = 0, green = 0, blue = 0;
};

struct A3DS_Polygon {
    int32_t material = -1; // -1: no material group names the face
    Pt3D normal;
    int32_t count = 3; // 3, 4 after a merge, 0 emptied by a merge
    int32_t corner[8] = {};
};

// What a run read: the tables, or the message that refused the file.
struct A3DS_Model {
    bool ok = false;
    std::string message;
    std::vector<material> mattab;
    std::vector<Pt3D> verttab;
    std::vector<A3DS_Polygon> polytab;
    long meshObjects = 0; // named objects holding a triangle mesh
    // What the file holds that is not imported: lights, cameras, objects of no kind the format
    // knows and chunks of no known id in the mesh data (a damaged id hides what it held), by
    // kind, with a note on each unknown chunk naming where it lies.
    std::vector<std::pair<std::string, long>> leftOut;
    std::vector<std::string> notes;
};

// Steps of the conversion on the bytes of a file (path only for the messages): the tables with
// the triangles merged and "Default Material" given to faces without one.
A3DS_Model A3DS_Parse(const unsigned char* data, size_t size, const char* path);
// One pass of triangle merging over consecutive pairs, then compaction; the merges made.
long A3DS_MergeTriangles(std::vector<A3DS_Polygon>& polytab, const std::vector<Pt3D>& verttab);

// The meshes a model gives: facets (p1, p2, p3, p4; p4 = p1 for a triangle) and colour.
struct A3DS_MeshPlan {
    std::vector<std::array<Pt3D, 4>> facets;
    int red = 0, green = 0, blue = 0;
};
// Faces with two corners in one place are no facet: *degenerate (when given) counts them.
std::vector<A3DS_MeshPlan> A3DS_PlanMeshes(const A3DS_Model& model, bool groupMesh,
                                           long* degenerate = nullptr);

// Runs the conversion of argv[1] into the current drawing; non-zero when it ended by an error
// or made no mesh (after the alert titled "Importing 3DS"). Faces it could not make are
// counted in one alert.
int main3ds(int argc, char** argv);
// Reads the file with the options above: 1 read, 0 for no file or after an error. The filter's
// read, with its page's options, is filefilter_3ds.h's.
short A3DS_Read(FileNameSpec* file);
// Nothing is exported: 0.
short A3DS_Write(FileNameSpec* file, short mode);
