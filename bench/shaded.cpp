// The shaded repaint of a view (Repaint(3, ...): the entity pass, the facet display with its
// cached triangle arrays, the default lights, the frame's clear and read-back into the window)
// against raw GL beneath it: the same float arrays drawn into the same framebuffer with the
// same two lights, clear and read-back. A body of a million triangles, once as a solid of 100
// faces (one draw per face) and once as a mesh (one draw).
#include "display/views/lights.h"
#include "display/views/rndfacets.h"
#include "display/views/viewrepaint.h"
#include "model/dialogs/drawsize.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/entities/mesh.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/views/testing/pixelview.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_backend.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_winmgr.h"
#include "platform/views/renderoptions.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr short kWidth = 1024, kHeight = 768;
// Both bodies hold exactly this many triangles, and it is also the item count behind the reported
// triangles per second.
constexpr long kTriangles = 1000000;
constexpr int kFaces = 100;

// A wavy sheet over the window as rows of triangles: n triangles starting at row `first`.
void Sheet(long n, std::vector<Pt3D>* pts, std::vector<Pt3D>* normals,
           std::vector<FacetStruct>* facets, int side) {
    // Pushes (side + 1) squared grid points row by row; the facets below refer to them by index. x
    // runs from 10 to 1010 and y from 10 to 750, inside the 1024 x 768 window.
    for (int j = 0; j <= side; ++j)
        for (int i = 0; i <= side; ++i) {
            const double x = 10 + 1000.0 * i / side, y = 10 + 740.0 * j / side;
            pts->push_back(Pt3D(x, y, 20 * std::sin(x / 90) * std::cos(y / 70)));
            // The normal of a height field z(x, y) is (-dz/dx, -dz/dy, 1). The y part comes out
            // positive because the derivative of the cosine is already negative. It is scaled to
            // unit length before it is stored.
            Pt3D nrm(-20 / 90.0 * std::cos(x / 90) * std::cos(y / 70),
                     20 / 70.0 * std::sin(x / 90) * std::sin(y / 70), 1);
            normals->push_back(nrm * (1 / nrm.length()));
        }
    auto at = [&](int i, int j) { return j * (side + 1) + i; };
    // Both loops test the count, so the sheet stops at exactly n triangles and the last rows of
    // the grid may stay unused.
    for (int j = 0; j < side && long(facets->size()) < n; ++j)
        for (int i = 0; i < side && long(facets->size()) < n; ++i) {
            const int a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            // Each cell is split along its diagonal a-c into a, b, c and a, c, d, both turning the
            // same way. Normals were pushed in step with the points, so one set of indices serves
            // both; the -1 in fourth place leaves a triangle.
            facets->push_back(FacetStruct{{a, b, c, -1}, {a, b, c, -1}, 0, nullptr});
            if (long(facets->size()) < n)
                facets->push_back(FacetStruct{{a, c, d, -1}, {a, c, d, -1}, 0, nullptr});
        }
}

EntData* MakeMesh() {
    auto* m = new MeshClass;
    std::vector<Pt3D> pts, normals;
    // Two triangles a cell need half as many cells as triangles. The root of 500,000 is 707.1, so
    // side is 708 and the grid has room for 1,002,528 triangles; without the + 1 it would fall
    // short of the million.
    const int side = int(std::sqrt(kTriangles / 2.0)) + 1;
    Sheet(kTriangles, &pts, &normals, &m->m_facets, side);
    m->AssignVertex(pts.data(), long(pts.size()));
    m->AssignNormals(normals.data(), long(normals.size()));
    m->Color(RGB8(200, 60, 40));
    return m;
}

// The same sheet cut into 100 bands of faces.
EntData* MakeSolid() {
    auto* s = new SolidClass;
    std::vector<Pt3D> pts, normals;
    std::vector<FacetStruct> facets;
    const int side = int(std::sqrt(kTriangles / 2.0)) + 1;
    Sheet(kTriangles, &pts, &normals, &facets, side);
    // 10,000 facets a face; the last face also takes whatever a division with a remainder would
    // leave over.
    const long per = long(facets.size()) / kFaces;
    for (int f = 0; f < kFaces; ++f) {
        const long from = f * per, to = f == kFaces - 1 ? long(facets.size()) : from + per;
        // Faces are numbered from 1 here. Each facet brings three vertices and three normals of
        // its own, so a face of 10,000 facets is prepared for 30,000 of each.
        s->data.Facets.Prepare(f + 1, 3 * (to - from), to - from, 3 * (to - from), false);
        // Vertex indices are local to a face, so k starts again at 0 for each one: the first facet
        // uses 0, 1, 2 and the second 3, 4, 5. Corners shared in the sheet are therefore stored
        // once per facet.
        int32_t k = 0;
        for (long i = from; i < to; ++i, k += 3) {
            for (int c = 0; c < 3; ++c) {
                const Pt3D& p = pts[size_t(facets[size_t(i)].vertex[c])];
                const Pt3D& n = normals[size_t(facets[size_t(i)].normal[c])];
                s->data.Facets.AddVertex(f + 1, p.x, p.y, p.z);
                s->data.Facets.AddNormal(f + 1, n.x, n.y, n.z);
            }
            const int32_t v[4] = {k, k + 1, k + 2, -1};
            s->data.Facets.AddFacet(f + 1, v, v);
        }
    }
    s->Color(RGB8(200, 60, 40));
    return s;
}

// Stands up the global state a repaint reads, with the body as the only entity in the list, and
// takes it down again. The globals point into members of this object, so only one Scene may exist
// at a time.
struct Scene {
    explicit Scene(EntData* body) {
        // The application state is handed over by address, so refs, and the fields it was taken
        // from, stay members until the destructor clears the state.
        refs = fields.Refs();
        SYS_SetAppState(&refs);
        SYS_SetBackend(SYS_MakeHeadlessBackend(kWidth, kHeight));
        PREFS_Init();
        prefs->m_color->m_enableGradient = 0;
        app = std::make_unique<GlobalClass>();
        globals = app.get();
        globals->m_pageProps = &page;
        window = WM_NewOffscreen(kWidth, kHeight);
        WM_SetPort(window);
        list = std::make_unique<EntListClass>();
        thelist = list.get();
        layers = std::make_unique<LayerClass>(1, nullptr);
        layerlist = layers.get();
        view = std::make_unique<TestPixelView>(kWidth, kHeight);
        view->eyePt = Pt3D(0, 0, 2000);
        curview = curDrawView = view.get();
        VIEW_InstallServices();
        RenderOptions = RenderClass();
        // The benchmarks read the cached arrays back with GetCVA, so caching is forced on here;
        // the destructor passes -1 to end the forcing.
        RND_ForceCachedArrays(1);
        SYS_Set3DLightsHook(&LIGHT_SetLights);
        // Zero when there is no GL to draw with; Repaint and Raw check it before drawing.
        globals->m_has3D = SYS_3DLibInit(VIEW_Camera(view.get()));
        thelist->Insert(body);
        this->body = body;
    }
    // The list is freed while the globals and layers still exist, and each global pointer is
    // cleared before the object behind it goes. The remaining members are destroyed after this
    // body.
    ~Scene() {
        SYS_Set3DLightsHook(nullptr);
        RND_ForceCachedArrays(-1);
        SYS_3DLibExit();
        list->FreeList(1);
        thelist = nullptr;
        layerlist = nullptr;
        curview = curDrawView = nullptr;
        VIEW_SetServices(ViewServices());
        WM_Reset();
        globals = nullptr;
        app.reset();
        SYS_SetAppState(nullptr);
    }
    SysAppStateFields fields;
    SysAppStateRefs refs;
    std::unique_ptr<GlobalClass> app;
    DrawSizeProps page;
    SysWindow* window = nullptr;
    std::unique_ptr<EntListClass> list;
    std::unique_ptr<LayerClass> layers;
    std::unique_ptr<TestPixelView> view;
    EntData* body = nullptr;
};

void Repaint(benchmark::State& state, EntData* body) {
    Scene scene(body);
    if (!globals->m_has3D) return state.SkipWithError("no GL");
    scene.view->Repaint(3, 0, 0, nullptr); // builds the cached arrays
    float* before = nullptr;
    // Keeps the address of the vertex array. A different address after the loop means the arrays
    // were built again while timing, and the result is then rejected.
    GetCVA(body, nullptr, &before, nullptr);
    for (auto _ : state)
        scene.view->Repaint(3, 0, 0, nullptr);
    float* after = nullptr;
    GetCVA(body, nullptr, &after, nullptr);
    if (before != after) state.SkipWithError("the cached arrays were rebuilt");
    state.SetItemsProcessed(state.iterations() * kTriangles);
}

// The same arrays, framebuffer, lights, clear and read-back in raw GL.
void Raw(benchmark::State& state, EntData* body) {
    Scene scene(body);
    if (!globals->m_has3D) return state.SkipWithError("no GL");
    // One ordinary repaint first, so that the raw loop draws the arrays the program itself built,
    // into the framebuffer it set up.
    scene.view->Repaint(3, 0, 0, nullptr);
    long count = 0;
    float *verts = nullptr, *norms = nullptr;
    GetCVA(body, &count, &verts, &norms);
    unsigned fbo = 0;
    int w = 0, h = 0;
    if (!SYS_3DFramebufferInfo(scene.window->handle, &fbo, &w, &h))
        return state.SkipWithError("no framebuffer");
    // The draw ranges: per face for a solid, all at once for a mesh.
    std::vector<long> starts = {0, count};
    if (body->m_flags.type == ENT_SOLID) {
        // Offsets count floats, not vertices: three corners of three floats make 9 a facet. Faces
        // of 10,000 facets start at 0, 90,000, 180,000 and so on, and a closing entry marks the
        // end of the last one.
        starts.clear();
        FaceListClass* faces = body->GetFaceList();
        long at = 0;
        for (long i = 0; i < faces->NumFaces(); ++i) {
            starts.push_back(at);
            at += 9 * faces->NumFacetsIndex(i);
        }
        starts.push_back(at);
    }
    const Sys3DCamera cam = VIEW_Camera(scene.view.get());
    std::vector<uint32_t> pixels(size_t(w) * h);
    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, w, h);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // glOrtho takes left, right, bottom, top, hence the extents in the order 0, 2, 3, 1.
        glOrtho(cam.winExtents[0], cam.winExtents[2], cam.winExtents[3], cam.winExtents[1],
                cam.nearDepth, cam.farDepth);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Matches the eye that Scene puts at a height of 2000.
        glTranslated(0, 0, -2000);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1}, white[4] = {1, 1, 1, 1};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        glEnable(GL_LIGHT0);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
        // A fourth component of 0 makes this a direction rather than a place, so the translation
        // above does not affect it.
        const GLfloat dir[4] = {0.3f, 0.2f, 1, 0};
        glLightfv(GL_LIGHT0, GL_POSITION, dir);
        // Lets glColor set the material, so the lit colour is the one MakeMesh and MakeSolid give
        // their bodies.
        glEnable(GL_COLOR_MATERIAL);
        glColor3ub(200, 60, 40);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        for (size_t i = 0; i + 1 < starts.size(); ++i) {
            glVertexPointer(3, GL_FLOAT, 0, verts + starts[i]);
            glNormalPointer(GL_FLOAT, 0, norms + starts[i]);
            // The pointers already sit at the face, so drawing starts at vertex 0. A range of
            // 90,000 floats is 30,000 vertices.
            glDrawArrays(GL_TRIANGLES, 0, GLsizei((starts[i + 1] - starts[i]) / 3));
        }
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        // Reading back makes GL finish the drawing, so the loop times the rendering and not just
        // the queuing of commands.
        glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kTriangles);
}

void BM_ShadedSolid(benchmark::State& state) {
    // The body is built before Scene exists and outside the timed loop; the Scene then puts it
    // into its list.
    Repaint(state, MakeSolid());
}
void BM_RawShadedSolid(benchmark::State& state) {
    Raw(state, MakeSolid());
}
void BM_ShadedMesh(benchmark::State& state) {
    Repaint(state, MakeMesh());
}
void BM_RawShadedMesh(benchmark::State& state) {
    Raw(state, MakeMesh());
}
BENCHMARK(BM_ShadedSolid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawShadedSolid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShadedMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawShadedMesh)->Unit(benchmark::kMillisecond);

} // namespace
