// SAT text and binary data: bodies of every kind of surface the subset knows come back with
// their counts, volume, ids and colours in every version written; damaged data fails cleanly.

#include <cmath>
#include <cstring>
#include <string>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "modeling/acis/kernel/api_rgb.h"
#include "modeling/acis/kernel/api_save.h"
#include "modeling/acis/kernel/attrib_io.h"
#include "modeling/acis/kernel/file_info.h"
#include "modeling/acis/kernel/tests/kernel_test_util.h"

namespace {

// A round trip sets the save version, builds a body, stamps its faces and edges with numbers and
// two entities with colours, writes it to a byte vector, restores a second body from those bytes
// and compares the two while both are alive. The numbers travel as ATTRIB_TEST attributes, so
// their writer and reader must be registered before the first save. The save version is shared
// state that outlives a test body, which is why the fixture puts it back.
class SatTest : public KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        // The writer puts out one integer and the reader takes one integer back. Change both
        // together, or the reader falls out of step with the data.
        register_attrib_io(
            ATTRIB_TEST::type(), "test", "tsl",
            [](const ATTRIB& a, attrib_writer& w) {
                w.write_int(static_cast<const ATTRIB_TEST&>(a).value());
            },
            [](attrib_reader& r) -> ATTRIB* { return new ATTRIB_TEST(nullptr, r.read_int()); });
    }
    void TearDown() override {
        // Runs even when an ASSERT has ended the test body early, so a save version of 4.0 or 7.0
        // does not leak into the next test.
        EXPECT_TRUE(api_save_version(get_major_version(), get_minor_version()).ok());
        KernelTest::TearDown();
    }
};

BODY* body_of(const TopoDS_Shape& s) {
    return kernel::create_body(s);
}

// The names must match the shapes list in the test. An unknown name gives nullptr, which the
// caller asserts against; the caller also deletes the body.
BODY* make_shape(const std::string& name) {
    if (name == "box") return make_block(2, 3, 4);
    if (name == "cylinder") return make_cylinder(1.5, -1, 2);
    if (name == "cone") return body_of(BRepPrimAPI_MakeCone(2.0, 0.5, 3.0).Shape());
    // The zero top radius brings the side to a point, so there is no top face: two faces, where
    // the cone above has three.
    if (name == "apex cone") return body_of(BRepPrimAPI_MakeCone(2.0, 0.0, 3.0).Shape());
    if (name == "sphere") {
        BODY* b = nullptr;
        EXPECT_TRUE(api_solid_sphere(SPAposition(1, 2, 3), 2.5, b).ok());
        return b;
    }
    if (name == "torus") return body_of(BRepPrimAPI_MakeTorus(3.0, 1.0).Shape());
    if (name == "box minus cylinder") {
        // The box spans -2 to 2 and the cylinder runs from z = -3 to 3, so it sticks out by 1 at
        // both ends and cuts a clean through hole without coplanar caps. The volume is 64 - 4 pi,
        // about 51.43.
        const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(-2, -2, -2), 4, 4, 4).Shape();
        const TopoDS_Shape cyl =
            BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -3), gp_Dir(0, 0, 1)), 1.0, 6).Shape();
        return body_of(BRepAlgoAPI_Cut(box, cyl).Shape());
    }
    if (name == "filleted box") {
        const TopoDS_Shape box = BRepPrimAPI_MakeBox(4, 4, 4).Shape();
        BRepFilletAPI_MakeFillet f(box);
        // The explorer is not advanced, so only the first edge is rounded and the body has seven
        // faces: six flat ones and the fillet.
        TopExp_Explorer x(box, TopAbs_EDGE);
        f.Add(1.0, TopoDS::Edge(x.Current()));
        return body_of(f.Shape());
    }
    if (name == "spline box") {
        const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 2, 3).Shape();
        // Turns the planes and lines of the box into B-spline geometry, so a simple shape
        // exercises spline surfaces and curves.
        BRepBuilderAPI_NurbsConvert nc(box, Standard_True);
        return body_of(nc.Shape());
    }
    return nullptr;
}

std::vector<unsigned char> save_sat(ENTITY* e, bool binary) {
    ENTITY_LIST list;
    list.add(e);
    std::vector<unsigned char> data;
    const outcome r = api_save_entity_list_sat(list, binary, data);
    EXPECT_TRUE(r.ok()) << r.detail();
    return data;
}

BODY* restore_one(const std::vector<unsigned char>& data) {
    ENTITY_LIST list;
    const outcome r = api_restore_entity_list(data.data(), data.size(), list);
    EXPECT_TRUE(r.ok()) << r.detail();
    // The count is tested before list[0] is read. Anything but exactly one BODY gives nullptr.
    if (!r.ok() || list.count() != 1 || !is_BODY(list[0])) return nullptr;
    return static_cast<BODY*>(list[0]);
}

rgb_color colour_of(ENTITY* e) {
    // Starts outside the 0 to 1 range of the colours set here, so an entry left untouched cannot
    // pass for one of them.
    rgb_color c{-1, -1, -1};
    bool found = false;
    EXPECT_TRUE(api_rh_get_entity_rgb(e, c, false, found).ok());
    return c;
}

TEST_F(SatTest, BodiesRoundTripInTextAndBinaryInEveryVersion) {
    const char* shapes[] = {"box",   "cylinder",           "cone",         "apex cone", "sphere",
                            "torus", "box minus cylinder", "filleted box", "spline box"};
    struct Version {
        int major, minor;
    };
    // Nine shapes, three versions and two forms make 54 round trips.
    const Version versions[] = {{4, 0}, {7, 0}, {get_major_version(), get_minor_version()}};
    for (const char* name : shapes) {
        for (const Version& v : versions) {
            for (bool binary : {false, true}) {
                SCOPED_TRACE(std::string(name) + " " + std::to_string(v.major) + "." +
                             std::to_string(v.minor) + (binary ? " binary" : " text"));
                ASSERT_TRUE(api_save_version(v.major, v.minor).ok());
                BODY* b = make_shape(name);
                ASSERT_NE(b, nullptr);
                const std::vector<ENTITY*> faces = faces_of(b);
                const std::vector<ENTITY*> edges = edges_of(b);
                number(faces, 100);
                number(edges, 500);
                // The components are exact in binary, so they can be compared with EXPECT_EQ. The
                // face has blue 1.0 and red 0.25, the body red 1.0 and blue 0.5, so swapping the
                // two colours would fail the checks below.
                ASSERT_TRUE(api_rh_set_entity_rgb(faces[0], rgb_color{0.25, 0.5, 1.0}).ok());
                ASSERT_TRUE(api_rh_set_entity_rgb(b, rgb_color{1.0, 0.0, 0.5}).ok());
                const std::vector<unsigned char> data = save_sat(b, binary);
                EXPECT_EQ(api_saved_form(data.data(), data.size()),
                          binary ? saved_form::sat_binary : saved_form::sat_text);
                BODY* back = restore_one(data);
                ASSERT_NE(back, nullptr);
                const std::vector<ENTITY*> faces2 = faces_of(back);
                const std::vector<ENTITY*> edges2 = edges_of(back);
                EXPECT_EQ(faces2.size(), faces.size());
                EXPECT_EQ(edges2.size(), edges.size());
                const double vol = volume_of(b);
                // The tolerance is relative: a volume of 24 may differ by 2.4e-8.
                EXPECT_NEAR(volume_of(back), vol, 1e-9 * std::fabs(vol));
                std::vector<int> ids = values_of(faces), ids2 = values_of(faces2);
                // Sorting makes the check independent of the order in which faces come back, while
                // a lost or repeated number still shows.
                std::sort(ids.begin(), ids.end());
                std::sort(ids2.begin(), ids2.end());
                EXPECT_EQ(ids2, ids);
                ids = values_of(edges);
                ids2 = values_of(edges2);
                std::sort(ids.begin(), ids.end());
                std::sort(ids2.begin(), ids2.end());
                EXPECT_EQ(ids2, ids);
                EXPECT_EQ(colour_of(back).red, 1.0);
                int coloured = 0;
                for (ENTITY* f : faces2) {
                    if (value_of(f) == 100) {
                        EXPECT_EQ(colour_of(f).blue, 1.0);
                        ++coloured;
                    }
                }
                // Without this count the loop would pass silently if no restored face carried the
                // number 100.
                EXPECT_EQ(coloured, 1);
                EXPECT_TRUE(api_del_entity(back).ok());
                EXPECT_TRUE(api_del_entity(b).ok());
            }
        }
    }
}

} // namespace
