// A modeler sphere's picture, faceted as the picture needs, judged against the sphere's exact
// Lambert shading and against the ray tracer's own sphere in the same scene, beside the picture
// of the display's facets (what a render showed before it faceted for the picture).
#include "foundation/geometry/facet.h"
#include "foundation/kernel/api_primitives.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/renderimage.h"
#include "model/render/renderworld.h"
#include "model/render/testing/matte.h"
#include "model/solids/solid.h"
#include "model/surfaces/facelist.h"
#include "model/surfaces/surfutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 160, kHeight = 120;
// Three units across the picture's height: the unit sphere is 80 pixels across.
constexpr double kField = 3;
constexpr double kDiffuse = 0.75; // the matte reflectance's default

const Pt3D kLightFrom(5, -5, 5);

class PictureJudge : public gei_test::GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        ASSERT_TRUE(kvoRenderWorld::EngineStarted()) << "POV-Ray (Debian povray) is ours";
        ASSERT_TRUE(MakeMatteWhite(white));
    }
    // The unit sphere about the origin, seen from -y in a parallel view, lit from kLightFrom.
    std::vector<unsigned char> Render(const std::function<void(kvoRenderWorld&)>& fill) {
        kvoRenderWorld world;
        world.SetViewProjection(2);
        world.SetViewCamera(DPt3D(0, -10, 0), DPt3D(0, 0, 0), DPt3D(0, 0, 1));
        world.SetViewOrthoFieldOfView(kField);
        world._ImgWidth = kWidth;
        world._ImgHeight = kHeight;
        RGBFloat one;
        one.red = one.green = one.blue = 1;
        world.AddDistantLight(1, one, kLightFrom, Pt3D(0, 0, 0), 0);
        fill(world);
        kvoRenderImage image;
        std::string error;
        EXPECT_EQ(world.RenderToImage(image, {}, &error), 0) << error;
        std::vector<unsigned char> grey;
        if (image.Width() != kWidth || image.Height() != kHeight) return grey;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                grey.push_back(image.Pixel(x, y)[1]);
        return grey;
    }
    // The exact picture: at each pixel's middle, the diffuse factor times the cosine between
    // the sphere's normal and the light, black off the sphere.
    static std::vector<unsigned char> Exact() {
        const double pixel = kField / kHeight;
        const double l = kLightFrom.length();
        const Pt3D light(kLightFrom.x / l, kLightFrom.y / l, kLightFrom.z / l);
        std::vector<unsigned char> grey;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const double px = (x + 0.5 - kWidth / 2.0) * pixel;
                const double pz = (kHeight / 2.0 - y - 0.5) * pixel;
                const double r2 = px * px + pz * pz;
                double shade = 0;
                if (r2 < 1) {
                    const Pt3D n(px, -std::sqrt(1 - r2), pz);
                    shade = kDiffuse * std::max(0.0, n.x * light.x + n.y * light.y + n.z * light.z);
                }
                grey.push_back((unsigned char)std::lround(std::min(shade, 1.0) * 255));
            }
        return grey;
    }
    // The root mean square difference, as a share of full scale.
    static double Rms(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        if (a.size() != b.size() || a.empty()) return 1;
        double sum = 0;
        for (size_t i = 0; i < a.size(); ++i)
            sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
        return std::sqrt(sum / double(a.size())) / 255;
    }
    SolidClass* Sphere() {
        BODY* sphere = nullptr;
        EXPECT_TRUE(api_solid_sphere(SPAposition(0, 0, 0), 1, sphere).ok());
        return MakeSolid("sphere", sphere);
    }
    static long Triangles(EntData* e) {
        long v = 0, f = 0;
        SURFU_GetFacetCounts(e, &v, &f);
        return f;
    }
    // The first world starts the engine; this one keeps it running for the test.
    kvoRenderWorld engine;
    kvoRenderMaterial white;
};

TEST_F(PictureJudge, APicturesFacetsShadeTheSphereAsTheDisplaysDid) {
    SolidClass* solid = Sphere();
    const std::vector<unsigned char> ours =
        Render([&](kvoRenderWorld& w) { EXPECT_EQ(w.AddObject(solid, &white), 1); });
    ASSERT_NE(solid->GetFaceList(), nullptr);
    EXPECT_DOUBLE_EQ(solid->GetFaceList()->PictureChord(), kField / kHeight / 10);

    // The display's facets, as a render took them before.
    SolidClass* shaded = Sphere();
    ASSERT_EQ(shaded->CalcFacets(), 1);
    const std::vector<unsigned char> before = Render([&](kvoRenderWorld& w) {
        FacetStruct* f = nullptr;
        DPt3D *v = nullptr, *n = nullptr;
        long nv = 0, nf = 0, nn = 0;
        SURFU_GetFacetPtr(shaded, &f, &nv, &nf, &nn, &v, &n, 0);
        EXPECT_EQ(w.AddTriFacetMesh(f, unsigned(nf), v, unsigned(nv), n, unsigned(nn), &white, 1, 1,
                                    0, 0),
                  1);
    });
    const std::vector<unsigned char> primitive = Render([&](kvoRenderWorld& w) {
        EXPECT_EQ(w.AddPrimSphere(Pt3D(0, 0, 0), 1, &white, 1, 1, 0, 0), 1);
    });
    const std::vector<unsigned char> exact = Exact();

    const double oursExact = Rms(ours, exact), beforeExact = Rms(before, exact);
    const double oursPrimitive = Rms(ours, primitive), beforePrimitive = Rms(before, primitive);
    RecordProperty("triangles", std::to_string(Triangles(solid)));
    RecordProperty("display_triangles", std::to_string(Triangles(shaded)));
    RecordProperty("rms_to_exact", std::to_string(oursExact));
    RecordProperty("display_rms_to_exact", std::to_string(beforeExact));
    RecordProperty("rms_to_primitive", std::to_string(oursPrimitive));
    RecordProperty("display_rms_to_primitive", std::to_string(beforePrimitive));
    std::printf("triangles %ld (display %ld); to the exact shading %.4f (display %.4f, the ray "
                "tracer's sphere %.4f); to its sphere %.4f (display %.4f)\n",
                Triangles(solid), Triangles(shaded), oursExact, beforeExact, Rms(primitive, exact),
                oursPrimitive, beforePrimitive);
    // Within what the display's facets gave, to a fifth of a grey level.
    EXPECT_LE(oursExact, beforeExact + 0.2 / 255);
    EXPECT_LE(oursPrimitive, beforePrimitive + 0.2 / 255);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
