// The 3D layer against raw GL in the same run: a frame of a million lit triangles from float
// arrays, the same facets as an indexed list against a plain immediate-mode loop, and an empty
// 1024 x 768 frame against a raw clear and read-back into a framebuffer of the same size.
#include "foundation/geometry/facet.h"
#include "model/views/light.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_backend.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_winmgr.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// Keep this even: Mesh adds two triangles per grid cell and tests the limit only between cells, so
// an odd value would end one triangle over.
constexpr long kTriangles = 1000000;

// The extents are in the order left, top, right, bottom. 12.8 by 9.6 units over 1024 by 768 pixels
// is 0.0125 units per pixel both ways, so nothing is stretched. RawTarget::Begin repeats these
// numbers by hand; change both together or the two sides draw different pictures.
Sys3DCamera Camera() {
    Sys3DCamera c;
    c.eye = Pt3D(0, 0, 10);
    c.winExtents[0] = -6.4;
    c.winExtents[1] = 4.8;
    c.winExtents[2] = 6.4;
    c.winExtents[3] = -4.8;
    c.nearDepth = 1;
    c.farDepth = 20;
    return c;
}

// A grid of small triangles over the window, tilted so that lighting varies.
struct Mesh {
    std::vector<float> vertices, normals; // packed corners
    std::vector<DPt3D> points, pointNormals;
    std::vector<FacetStruct> facets;
    Mesh() {
        // Two triangles per cell need 500,000 cells. The root, 707.1, truncates to 707, whose
        // square is too few, so one is added: 708 by 708 cells hold 1,002,528 triangles and the
        // loops below stop at the limit.
        const int side = static_cast<int>(std::sqrt(kTriangles / 2.0)) + 1;
        for (int j = 0; j <= side; ++j)
            for (int i = 0; i <= side; ++i) {
                const float x = -6.0f + 12.0f * i / side;
                const float y = -4.5f + 9.0f * j / side;
                points.emplace_back(x, y, 0.3f * std::sin(x) * std::cos(y));
                // The gradient of the height function gives the normal (-dz/dx, -dz/dy, 1). It is
                // made unit length here because the raw frames never enable GL_NORMALIZE.
                DPt3D n(-0.3f * std::cos(x) * std::cos(y), 0.3f * std::sin(x) * std::sin(y), 1);
                n.normalize();
                pointNormals.push_back(n);
            }
        // Points were pushed row by row with side + 1 to a row, so with side 708 at(1, 2) is 2 *
        // 709 + 1 = 1419.
        auto at = [&](int i, int j) { return j * (side + 1) + i; };
        for (int j = 0; j < side && long(facets.size()) < kTriangles; ++j)
            for (int i = 0; i < side && long(facets.size()) < kTriangles; ++i) {
                const int a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
                const int tris[2][3] = {{a, b, c}, {a, c, d}};
                for (const auto& t : tris) {
                    // One index serves both lists, since each point was pushed together with its
                    // normal. The fourth slot holds -1 because these facets have three corners.
                    FacetStruct f{{t[0], t[1], t[2], -1}, {t[0], t[1], t[2], -1}, 0, nullptr};
                    facets.push_back(f);
                    // The same corners are also written out unshared, nine floats per triangle in
                    // each array, in facet order, so the array and indexed benchmarks draw
                    // identical geometry.
                    for (int k : t) {
                        vertices.insert(vertices.end(), {points[k].x, points[k].y, points[k].z});
                        normals.insert(normals.end(),
                                       {pointNormals[k].x, pointNormals[k].y, pointNormals[k].z});
                    }
                }
            }
    }
};

// Built on the first call and shared by the benchmarks that draw it. They call it ahead of their
// timing loops, so construction is not measured.
const Mesh& TheMesh() {
    static const Mesh m;
    return m;
}

struct Layer {
    Layer() {
        // The address of refs is handed out, so it is a member that lives as long as the layer;
        // the destructor clears the pointer before the members go.
        refs = fields.Refs();
        SYS_SetAppState(&refs);
        SYS_SetBackend(SYS_MakeHeadlessBackend(kWidth, kHeight));
        window = WM_NewOffscreen(kWidth, kHeight);
        WM_SetPort(window);
        // Only a return of 1 counts as success. Each benchmark tests ok before it draws or makes a
        // RawTarget, and skips otherwise.
        ok = SYS_3DLibInit(Camera()) == 1;
    }
    ~Layer() {
        SYS_3DLibExit();
        WM_Reset();
        SYS_SetAppState(nullptr);
    }
    void Lights() {
        SYS_Reset3DLights();
        // Called every frame ahead of the add, so that each frame sets up its one light afresh.
        LightClass sun(0, Pt3D(0, 0, 0), Pt3D(-0.3, -0.4, -1), 1);
        SYS_Add3DLight(LIGHT_For3D(sun));
    }
    SysAppStateFields fields;
    SysAppStateRefs refs;
    SysWindow* window = nullptr;
    bool ok = false;
};

// A raw framebuffer of the window's size, with the frame's fixed state and one light.
struct RawTarget {
    GLuint fbo = 0, colour = 0, depth = 0;
    std::vector<uint32_t> pixels;
    // GL calls need a current context, so a RawTarget is declared after its Layer has reported ok.
    // Being declared later, it is also destroyed first.
    RawTarget() {
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &colour);
        glGenRenderbuffers(1, &depth);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depth);
        pixels.resize(size_t(kWidth) * kHeight);
    }
    ~RawTarget() {
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &colour);
        glDeleteRenderbuffers(1, &depth);
    }
    void Begin(bool lit) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-6.4, 6.4, -4.8, 4.8, 1, 20);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Moves the eye to z = 10. The mesh stays within 0.3 of z = 0, so its depths run from 9.7
        // to 10.3, well inside the 1 to 20 range.
        glTranslated(0, 0, -10);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        if (lit) {
            glEnable(GL_LIGHTING);
            glEnable(GL_LIGHT0);
            // The vector given to the sun in Layer::Lights, negated: with w = 0, GL takes a
            // direction pointing towards the light.
            const GLfloat dir[4] = {0.3f, 0.4f, 1, 0};
            glLightfv(GL_LIGHT0, GL_POSITION, dir);
            // With lighting on, glColor is ignored unless colour material is enabled.
            glEnable(GL_COLOR_MATERIAL);
        }
        glColor3ub(200, 60, 40);
    }
    void End() {
        // The read waits for the drawing to finish, so its cost falls inside the timed iteration.
        // Each pixel arrives as 0xAARRGGBB; an unlit (200, 60, 40) would be 0xFFC83C28.
        glReadPixels(0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
};

void BM_FacetFrame(benchmark::State& state) {
    const Mesh& m = TheMesh();
    Layer layer;
    if (!layer.ok) return state.SkipWithError("no GL");
    const long corners = long(m.vertices.size() / 3);
    for (auto _ : state) {
        Init3DDraw(Camera(), 3);
        layer.Lights();
        SYS_Set3DColor(RGB8(200, 60, 40));
        SYS_DrawFacetPtr(corners, m.vertices.data(), m.normals.data(), nullptr, 0, nullptr);
        End3DDraw();
    }
    // Three corners make a triangle: 3,000,000 corners count as 1,000,000 items per frame.
    state.SetItemsProcessed(state.iterations() * corners / 3);
}
BENCHMARK(BM_FacetFrame)->Unit(benchmark::kMillisecond);

void BM_RawFacetFrame(benchmark::State& state) {
    const Mesh& m = TheMesh();
    Layer layer;
    if (!layer.ok) return state.SkipWithError("no GL");
    RawTarget raw;
    const GLsizei corners = GLsizei(m.vertices.size() / 3);
    for (auto _ : state) {
        raw.Begin(true);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        // The pointer is a client memory address only while no buffer is bound to GL_ARRAY_BUFFER.
        // Stride 0 means tightly packed.
        glVertexPointer(3, GL_FLOAT, 0, m.vertices.data());
        glNormalPointer(GL_FLOAT, 0, m.normals.data());
        glDrawArrays(GL_TRIANGLES, 0, corners);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        raw.End();
    }
    state.SetItemsProcessed(state.iterations() * corners / 3);
}
BENCHMARK(BM_RawFacetFrame)->Unit(benchmark::kMillisecond);

void BM_IndexedFacetFrame(benchmark::State& state) {
    const Mesh& m = TheMesh();
    Layer layer;
    if (!layer.ok) return state.SkipWithError("no GL");
    // Copied once, outside the timing, so the call gets writable arrays while the shared mesh
    // stays const.
    std::vector<DPt3D> points = m.points, normals = m.pointNormals;
    for (auto _ : state) {
        Init3DDraw(Camera(), 3);
        layer.Lights();
        SYS_Set3DColor(RGB8(200, 60, 40));
        SYS_DrawFacetPtr(m.facets.data(), long(m.facets.size()), points.data(), long(points.size()),
                         normals.data(), long(normals.size()), 1, nullptr, 3, nullptr, 0);
        End3DDraw();
    }
    state.SetItemsProcessed(state.iterations() * long(m.facets.size()));
}
BENCHMARK(BM_IndexedFacetFrame)->Unit(benchmark::kMillisecond);

void BM_RawImmediateFrame(benchmark::State& state) {
    const Mesh& m = TheMesh();
    Layer layer;
    if (!layer.ok) return state.SkipWithError("no GL");
    RawTarget raw;
    for (auto _ : state) {
        raw.Begin(true);
        glBegin(GL_TRIANGLES);
        for (const FacetStruct& f : m.facets)
            for (int k = 0; k < 3; ++k) {
                // k stops at 2, so the -1 in the fourth slot is never used as an index.
                const DPt3D& n = m.pointNormals[size_t(f.normal[k])];
                const DPt3D& v = m.points[size_t(f.vertex[k])];
                glNormal3f(n.x, n.y, n.z);
                glVertex3f(v.x, v.y, v.z);
            }
        glEnd();
        raw.End();
    }
    state.SetItemsProcessed(state.iterations() * long(m.facets.size()));
}
BENCHMARK(BM_RawImmediateFrame)->Unit(benchmark::kMillisecond);

void BM_EmptyFrame(benchmark::State& state) {
    Layer layer;
    if (!layer.ok) return state.SkipWithError("no GL");
    for (auto _ : state) {
        Init3DDraw(Camera(), 9);
        End3DDraw();
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_RawEmptyFrame(benchmark::State& state) {
    Layer layer;
    if (!layer.ok) return state.SkipWithError("no GL");
    RawTarget raw;
    for (auto _ : state) {
        // Nothing is drawn, so the light setup is skipped; the clear and the read-back remain.
        raw.Begin(false);
        raw.End();
    }
}
BENCHMARK(BM_RawEmptyFrame)->Unit(benchmark::kMillisecond);

} // namespace
