// SAT text and binary data: bodies of every kind of surface the subset knows come back with
// their counts, volume, ids and colours in every version written; damaged data fails cleanly.

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_rgb.h"
#include "foundation/kernel/api_save.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/attrib_io.h"
#include "foundation/kernel/file_info.h"
#include "foundation/kernel/tests/kernel_test_util.h"

namespace {

// Saves bodies as SAT text or binary, restores them from the bytes and compares the two sides. The
// fixture registers a writer and a reader for the test attribute, whose integers serve as ids that
// show which face or edge came back. The save version is shared by the whole process, so the
// fixture puts it back after each test. Further tests edit the saved text by record and field to
// give the reader other line ends, foreign attributes, unsupported surfaces and damage. They rely
// on the small text helpers in the second half, which work on whole records, one to a line.
class SatTest : public KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        // The two names make up the class name in the data, "test-tsl-attrib". The reader has to
        // take the same fields in the same order as the writer put them. It makes the attribute
        // without an owner, as the entity it belongs to is not known to it.
        register_attrib_io(
            ATTRIB_TEST::type(), "test", "tsl",
            [](const ATTRIB& a, attrib_writer& w) {
                w.write_int(static_cast<const ATTRIB_TEST&>(a).value());
            },
            [](attrib_reader& r) -> ATTRIB* { return new ATTRIB_TEST(nullptr, r.read_int()); });
    }
    void TearDown() override {
        // Done even when a test stopped early at an older version; otherwise the next test would
        // save in that version.
        EXPECT_TRUE(api_save_version(get_major_version(), get_minor_version()).ok());
        KernelTest::TearDown();
    }
};

BODY* body_of(const TopoDS_Shape& s) {
    return kernel::create_body(s);
}

// Each call makes a new body, which the caller may delete. An unknown name gives null, so a
// misspelt one is caught by the callers' null checks.
BODY* make_shape(const std::string& name) {
    if (name == "box") return make_block(2, 3, 4);
    if (name == "cylinder") return make_cylinder(1.5, -1, 2);
    if (name == "cone") return body_of(BRepPrimAPI_MakeCone(2.0, 0.5, 3.0).Shape());
    // A top radius of 0 gives the pointed cone, with no face or circle at the top.
    if (name == "apex cone") return body_of(BRepPrimAPI_MakeCone(2.0, 0.0, 3.0).Shape());
    if (name == "sphere") {
        BODY* b = nullptr;
        EXPECT_TRUE(api_solid_sphere(SPAposition(1, 2, 3), 2.5, b).ok());
        return b;
    }
    if (name == "torus") return body_of(BRepPrimAPI_MakeTorus(3.0, 1.0).Shape());
    if (name == "box minus cylinder") {
        const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(-2, -2, -2), 4, 4, 4).Shape();
        // Runs from z = -3 to 3 through a box from -2 to 2, so the ends of the tool do not
        // coincide with faces of the box.
        const TopoDS_Shape cyl =
            BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -3), gp_Dir(0, 0, 1)), 1.0, 6).Shape();
        return body_of(BRepAlgoAPI_Cut(box, cyl).Shape());
    }
    if (name == "filleted box") {
        const TopoDS_Shape box = BRepPrimAPI_MakeBox(4, 4, 4).Shape();
        // Rounds a single edge, the first one the explorer meets. Shape() below builds the fillet,
        // so the edge has to be added before it.
        BRepFilletAPI_MakeFillet f(box);
        TopExp_Explorer x(box, TopAbs_EDGE);
        f.Add(1.0, TopoDS::Edge(x.Current()));
        return body_of(f.Shape());
    }
    if (name == "layer filleted box") {
        // A 4 x 4 x 4 box less a corner block less a cylinder, by the layer's booleans.
        BODY* box = make_block(4, 4, 4);
        // Moved to x and y from 1 to 2, over the vertical edge of the box at (2, 2), and taller
        // than the box at both ends.
        BODY* corner = make_block(1, 1, 6);
        EXPECT_TRUE(api_apply_transf(corner, translate_transf(SPAvector(1.5, 1.5, 0))).ok());
        BODY* round = make_cylinder(1, -3, 3, 1, 1);
        // The corner block first loses the cylinder about (1, 1), and what remains is the sliver
        // outside the radius of 1. Taking that from the box rounds its edge: (1.9, 1.9) is 1.27
        // from the axis and goes, (1.5, 1.5) is 0.71 from it and stays. In the other order the box
        // would get a square notch.
        EXPECT_TRUE(api_subtract(round, corner).ok());
        EXPECT_TRUE(api_subtract(corner, box).ok());
        return box;
    }
    if (name == "spline box") {
        const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 2, 3).Shape();
        // Turns planes and lines into B-splines, so a plain box goes through the spline records.
        // The second argument copies the geometry instead of sharing it.
        BRepBuilderAPI_NurbsConvert nc(box, Standard_True);
        return body_of(nc.Shape());
    }
    return nullptr;
}

// A failed save is reported with its detail, but the bytes are returned as they stand and the test
// goes on.
std::vector<unsigned char> save_sat(ENTITY* e, bool binary) {
    ENTITY_LIST list;
    list.add(e);
    std::vector<unsigned char> data;
    const outcome r = api_save_entity_list_sat(list, binary, data);
    EXPECT_TRUE(r.ok()) << r.detail();
    return data;
}

// Gives null unless the data held exactly one entity and that is a body, so a caller's null check
// covers a failed restore and a surplus entity alike.
BODY* restore_one(const std::vector<unsigned char>& data) {
    ENTITY_LIST list;
    const outcome r = api_restore_entity_list(data.data(), data.size(), list);
    EXPECT_TRUE(r.ok()) << r.detail();
    if (!r.ok() || list.count() != 1 || !is_BODY(list[0])) return nullptr;
    return static_cast<BODY*>(list[0]);
}

rgb_color colour_of(ENTITY* e) {
    // Outside the colours the tests set, so channels that were left unwritten cannot pass for an
    // expected value.
    rgb_color c{-1, -1, -1};
    bool found = false;
    EXPECT_TRUE(api_rh_get_entity_rgb(e, c, false, found).ok());
    return c;
}

TEST_F(SatTest, BodiesRoundTripInTextAndBinaryInEveryVersion) {
    const char* shapes[] = {
        "box",   "cylinder",           "cone",         "apex cone",          "sphere",
        "torus", "box minus cylinder", "filleted box", "layer filleted box", "spline box"};
    struct Version {
        int major, minor;
    };
    // Ten shapes in three versions and two forms make 60 round trips.
    const Version versions[] = {{4, 0}, {7, 0}, {get_major_version(), get_minor_version()}};
    for (const char* name : shapes) {
        for (const Version& v : versions) {
            for (bool binary : {false, true}) {
                SCOPED_TRACE(std::string(name) + " " + std::to_string(v.major) + "." +
                             std::to_string(v.minor) + (binary ? " binary" : " text"));
                // Has to come before the save, which takes the version from this setting and not
                // from an argument.
                ASSERT_TRUE(api_save_version(v.major, v.minor).ok());
                BODY* b = make_shape(name);
                ASSERT_NE(b, nullptr);
                const std::vector<ENTITY*> faces = faces_of(b);
                const std::vector<ENTITY*> edges = edges_of(b);
                // Faces and edges get ids from separate ranges, so an id that ended up on the
                // wrong kind of entity would show. The first face gets 100 and is the one coloured
                // below.
                number(faces, 100);
                number(edges, 500);
                ASSERT_TRUE(api_rh_set_entity_rgb(faces[0], rgb_color{0.25, 0.5, 1.0}).ok());
                // The body's colour differs from the face's in each channel, so a mix-up shows:
                // red is 1.0 on the body and 0.25 on the face.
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
                EXPECT_NEAR(volume_of(back), vol, 1e-9 * std::fabs(vol));
                // Sorted before comparing: the ids must all come back once each, but the restored
                // body may list its faces in another order.
                std::vector<int> ids = values_of(faces), ids2 = values_of(faces2);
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
                // Without this count the loop above would also pass if no face had come back with
                // id 100.
                EXPECT_EQ(coloured, 1);
                EXPECT_TRUE(api_del_entity(back).ok());
                EXPECT_TRUE(api_del_entity(b).ok());
            }
        }
    }
}

} // namespace
namespace {

// Copies byte for byte by range, so zero bytes in binary data do not end the string.
std::string text_of(const std::vector<unsigned char>& d) {
    return std::string(d.begin(), d.end());
}
std::vector<unsigned char> bytes_of(const std::string& s) {
    return std::vector<unsigned char>(s.begin(), s.end());
}
// Changes the first match and fails the test when there is none, so a case meant to be damaged
// cannot slip through as good data.
std::string replace_once(std::string s, const std::string& from, const std::string& to) {
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}
// The text of record i ("-i type ... #").
std::string record(const std::string& sat, int i) {
    // The line break in front ties the match to the start of a line, and the space behind keeps
    // record 1 from matching record 12.
    const std::string head = "\n-" + std::to_string(i) + " ";
    const size_t at = sat.find(head);
    EXPECT_NE(at, std::string::npos);
    // Leaves out both line breaks: with them at 10 and 30 the record starts at 11 and has 19
    // characters.
    return sat.substr(at + 1, sat.find('\n', at + 1) - at - 1);
}
// Gives the first record of the type. The spaces on both sides keep "edge" from matching inside
// "coedge". From there it goes back to the start of the line, skips the break and the minus sign,
// and stoi stops at the space: "-12 point" gives 12.
int record_of(const std::string& sat, const std::string& type) {
    const size_t at = sat.find(" " + type + " ");
    const size_t line = sat.rfind("\n-", at);
    return std::stoi(sat.substr(line + 2));
}

TEST_F(SatTest, EveryLineEndReadsAndTheHeaderGivesTheUnits) {
    FileInfo info;
    info.set_units(1.0);
    info.set_product_id("Quillmark v4.0.907");
    ASSERT_TRUE(api_set_file_info(FileUnits | FileIdent, info).ok());
    BODY* b = make_shape("box minus cylinder");
    const std::string sat = text_of(save_sat(b, false));
    // Text in the header is preceded by its length: the id has 18 characters.
    EXPECT_NE(sat.find("@18 Quillmark v4.0.907 "), std::string::npos);
    // The units open the third line, so the search goes past two line breaks.
    EXPECT_EQ(sat.substr(sat.find('\n', sat.find('\n') + 1) + 1, 4), "1.0 ");
    // Changed after saving, so the 1.0 expected after each restore can only come from the header
    // and not from what was set before.
    info.set_units(25.4);
    ASSERT_TRUE(api_set_file_info(FileUnits, info).ok());
    struct Case {
        const char* name;
        const char* end;
    };
    for (const Case& c : {Case{"LF", "\n"}, Case{"CRLF", "\r\n"}, Case{"CR", "\r"}}) {
        SCOPED_TRACE(c.name);
        std::string s;
        // Builds the text anew, because CRLF is longer than the break it replaces.
        for (char ch : sat)
            s += ch == '\n' ? std::string(c.end) : std::string(1, ch);
        BODY* back = restore_one(bytes_of(s));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(faces_of(back).size(), faces_of(b).size());
        EXPECT_NEAR(volume_of(back), volume_of(b), 1e-9 * volume_of(b));
        EXPECT_EQ(get_file_info().units(), 1.0);
    }
    // A header without units (-1) gives none; other units are told as the header gave them,
    // also when they are not positive.
    for (const char* units : {"-1", "0", "-5"}) {
        SCOPED_TRACE(units);
        std::string other = sat;
        // Overwrites the three characters of "1.0"; the new text may be shorter, as nothing
        // depends on the line's length.
        other.replace(sat.find('\n', sat.find('\n') + 1) + 1, 3, units);
        ASSERT_NE(restore_one(bytes_of(other)), nullptr);
        EXPECT_EQ(get_file_info().units(), std::atof(units));
    }
}

TEST_F(SatTest, BodiesThatCannotBeMappedAreNamedAndTheRestReadsOn) {
    BODY* a = make_shape("spline box");
    BODY* b = make_block(1, 1, 1);
    number(faces_of(b), 10);
    ENTITY_LIST list;
    list.add(a);
    list.add(b);
    std::vector<unsigned char> data;
    ASSERT_TRUE(api_save_entity_list_sat(list, false, data).ok());
    const std::string sat = text_of(data);
    // The number of the first spline surface, which is the record both replacements below change
    // and the refusal has to name.
    const int spline = record_of(sat, "spline-surface");
    struct Case {
        const char* name;
        std::string sat;
        std::string named;
    };
    // A single record is changed in each case, so one face that cannot be mapped must refuse the
    // whole body and not give a box with a face missing.
    const Case cases[] = {
        {"procedural spline", replace_once(sat, "{ exactsur", "{ rbblnsur"), "rbblnsur"},
        {"unknown surface", replace_once(sat, "spline-surface", "meshsurf-surface"),
         "meshsurf-surface"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ENTITY_LIST back;
        // The temporary vector lives until the end of this statement, so the pointer is good for
        // the call but not after it.
        const outcome r = api_restore_entity_list(bytes_of(c.sat).data(), c.sat.size(), back);
        ASSERT_TRUE(r.ok()) << r.detail();
        ASSERT_EQ(back.count(), 1);
        EXPECT_EQ(faces_of(back[0]).size(), 6u);
        // Both bodies have six faces, so the count alone does not tell them apart. Only the
        // block's faces were numbered, from 10 up.
        EXPECT_EQ(values_of(faces_of(back[0]))[0] >= 10, true);
        // One entry after each of the two restores, so the list must start afresh with every call
        // and not grow.
        ASSERT_EQ(api_restore_refusals().size(), 1u);
        EXPECT_NE(api_restore_refusals()[0].find(c.named), std::string::npos)
            << api_restore_refusals()[0];
        EXPECT_NE(api_restore_refusals()[0].find("record " + std::to_string(spline)),
                  std::string::npos)
            << api_restore_refusals()[0];
    }
    // Nothing that can be mapped: the restore fails and names the record.
    ENTITY_LIST one;
    one.add(a);
    ASSERT_TRUE(api_save_entity_list_sat(one, true, data).ok());
    std::string bin = text_of(data);
    // The new word has eight characters like the old one, so the lengths and positions in the
    // binary data stay right and only the meaning changes.
    bin = replace_once(bin, "exactsur", "offsetsu");
    ENTITY_LIST back;
    const outcome r = api_restore_entity_list(bytes_of(bin).data(), bin.size(), back);
    EXPECT_EQ(r.error_number(), NOT_SUPPORTED);
    EXPECT_NE(r.detail().find("offsetsu"), std::string::npos) << r.detail();
    EXPECT_EQ(back.count(), 0);
}

TEST_F(SatTest, UnknownAttributesAreSkipped) {
    BODY* b = make_block(1, 2, 3);
    number(faces_of(b), 10);
    std::string sat = text_of(save_sat(b, false));
    // Another program's attribute, of a class unknown here and with data of its own.
    for (size_t at = 0; (at = sat.find("test-tsl-attrib", at)) != std::string::npos; ++at)
        sat.replace(at, 15, "their-tsl-attrib");
    const size_t first = sat.find("their-tsl-attrib");
    // Adds a field before the end mark of the first such record, so the reader has to skip to the
    // mark and cannot count on a known number of fields.
    sat.insert(sat.find(" #", first), " forward");
    BODY* back = restore_one(bytes_of(sat));
    ASSERT_NE(back, nullptr);
    // A face without the test attribute counts as -1, so six of them mean that all faces came back
    // and no foreign value was taken for an id.
    EXPECT_EQ(values_of(faces_of(back)), std::vector<int>(6, -1));
}

// A moved body is written where it stands, so that other programs reading the data find it
// there, and it comes back in the same place.
TEST_F(SatTest, AMovedBodyIsWrittenAndComesBackWhereItStands) {
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        BODY* b = make_block(2, 3, 4);
        ASSERT_TRUE(api_apply_transf(b, translate_transf(SPAvector(10, 0, 2))).ok());
        // Turning after moving swings the block round the origin's z axis, from x = 10 to y = 10.
        // Turned first, it would end at x = 10 and the order would matter unnoticed.
        ASSERT_TRUE(api_apply_transf(b, rotate_transf(M_PI / 2, SPAvector(0, 0, 1))).ok());
        Bnd_Box before;
        // Open CASCADE widens these boxes by the shape's tolerance, so the two are compared with
        // each other and not with 1.5 and 11.
        BRepBndLib::Add(kernel::body_shape(b), before);
        BODY* back = restore_one(save_sat(b, binary));
        ASSERT_NE(back, nullptr);
        Bnd_Box after;
        BRepBndLib::Add(kernel::body_shape(back), after);
        const gp_Pnt lo = before.CornerMin(), hi = before.CornerMax();
        const gp_Pnt lo2 = after.CornerMin(), hi2 = after.CornerMax();
        EXPECT_NEAR(lo2.X(), lo.X(), 1e-6);
        EXPECT_NEAR(lo2.Y(), lo.Y(), 1e-6);
        EXPECT_NEAR(lo2.Z(), lo.Z(), 1e-6);
        EXPECT_NEAR(hi2.X(), hi.X(), 1e-6);
        EXPECT_NEAR(hi2.Y(), hi.Y(), 1e-6);
        EXPECT_NEAR(hi2.Z(), hi.Z(), 1e-6);
        if (!binary) {
            // The data's own corner points: moved to x 9..11, then turned round z to y 9..11.
            const std::string sat = text_of(save_sat(b, false));
            // The corner (11, -1.5, 4) turns to (1.5, 11, 4). The spaces round the numbers make
            // them match as whole fields.
            EXPECT_NE(sat.find(" 1.5 11.0 4.0 "), std::string::npos) << sat.substr(0, 4000);
        }
    }
}

// A lone point goes out as a wire of one curveless edge round its vertex and comes back as the
// vertex alone, in both forms.
TEST_F(SatTest, ALonePointIsWrittenAsAnAcornAndComesBackAsItsVertex) {
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        BODY* point = nullptr;
        const SPAposition at(1.5, -2, 7);
        // A count of 1 makes the wire a single point.
        ASSERT_TRUE(api_make_wire(nullptr, 1, &at, point).ok());
        BODY* back = restore_one(save_sat(point, binary));
        ASSERT_NE(back, nullptr);
        ENTITY_LIST vertices, edges;
        ASSERT_TRUE(api_get_vertices(back, vertices).ok());
        ASSERT_TRUE(api_get_edges(back, edges).ok());
        // The curveless edge exists in the data only and must not turn up as an edge of the body.
        EXPECT_EQ(edges.count(), 0);
        ASSERT_EQ(vertices.count(), 1);
        const SPAposition p = static_cast<VERTEX*>(vertices[0])->position();
        EXPECT_NEAR(p.x(), 1.5, 1e-12);
        EXPECT_NEAR(p.y(), -2, 1e-12);
        EXPECT_NEAR(p.z(), 7, 1e-12);
        if (!binary) {
            const std::string sat = text_of(save_sat(point, false));
            EXPECT_NE(sat.find("wire "), std::string::npos) << sat;
        }
    }
}

// Every damaged copy fails as damaged data and makes nothing.
TEST_F(SatTest, DamagedDataFailsCleanlyAndMakesNothing) {
    BODY* b = make_shape("spline box");
    BODY* c = make_cylinder(1, 0, 1);
    // A second body, so that the cuts at the end can tell a complete restore, which gives two,
    // from a partial one.
    ENTITY_LIST list;
    list.add(b);
    list.add(c);
    std::vector<unsigned char> data;
    ASSERT_TRUE(api_save_entity_list_sat(list, false, data).ok());
    const std::string sat = text_of(data);
    const int point = record_of(sat, "point");
    const std::string p = record(sat, point);
    const int coedge = record_of(sat, "coedge");
    const std::string ce = record(sat, coedge);
    const int face = record_of(sat, "face");
    const std::string fa = record(sat, face);
    // Replaces field k of a record and joins the fields again with single spaces. Counting starts
    // at 0 with the record's own number, so in "-7 point a b #" field 1 is the type and field 2 is
    // a. The index is not checked and must lie within the record.
    auto field = [](const std::string& rec, int k, const std::string& to) {
        std::vector<std::string> f;
        size_t s = 0;
        for (size_t e; (e = rec.find(' ', s)) != std::string::npos; s = e + 1)
            f.push_back(rec.substr(s, e - s));
        f.push_back(rec.substr(s));
        f[size_t(k)] = to;
        std::string out;
        for (const std::string& x : f)
            out += (out.empty() ? "" : " ") + x;
        return out;
    };
    struct Case {
        const char* name;
        std::string sat;
    };
    // Each case does one kind of damage to otherwise good data. "$" and a number points to a
    // record, and "$-1" points to none. In the face chain the face names itself as its next, so a
    // reader that simply followed the pointers would never stop. The large counts promise far more
    // than the data holds, so they have to be refused before they are believed.
    const Case cases[] = {
        {"real too large", replace_once(sat, p, field(p, 5, "2e12"))},
        {"real not finite", replace_once(sat, p, field(p, 5, "nan"))},
        {"pointer to nothing", replace_once(sat, ce, field(ce, 4, "$99999"))},
        {"ring that never closes", replace_once(sat, ce, field(ce, 4, "$-1"))},
        {"coedge of another loop", replace_once(sat, ce, field(ce, 9, "$0"))},
        {"face chain that never ends",
         replace_once(sat, fa, field(fa, 4, "$" + std::to_string(face)))},
        {"pointer of the wrong kind", replace_once(sat, fa, field(fa, 8, "$0"))},
        {"knot count too large", replace_once(sat, "none none ", "none none 999999999 ")},
        {"text too long", replace_once(sat, "@7 unknown", "@999 unknown")},
        {"record cut short", sat.substr(0, sat.find(" #", sat.size() / 2))},
        {"first line", "700 x 1 0\n" + sat.substr(sat.find('\n') + 1)},
        {"version too old", "300" + sat.substr(sat.find(' '))},
    };
    // Taken while both originals are alive, so the number has to stay the same after each failure:
    // more would mean that a half-built body was left behind.
    const size_t bodies = kernel::all_bodies().size();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ENTITY_LIST back;
        const outcome r = api_restore_entity_list(bytes_of(k.sat).data(), k.sat.size(), back);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error_number(), 0);
        EXPECT_EQ(back.count(), 0);
        EXPECT_EQ(kernel::all_bodies().size(), bodies);
    }
    // Cut short anywhere, in text and binary: never a crash, never a body from half the data.
    for (bool binary : {false, true}) {
        std::vector<unsigned char> good;
        ASSERT_TRUE(api_save_entity_list_sat(list, binary, good).ok());
        // The step grows with the data, so there are at most 97 cuts whatever its size: 9700 bytes
        // give a step of 101. The first cut leaves no bytes at all. Cuts within the last 20 bytes
        // are not tried, as they may fall behind the last record.
        for (size_t n = 0; n + 20 < good.size(); n += 1 + good.size() / 97) {
            ENTITY_LIST back;
            const outcome r = api_restore_entity_list(good.data(), n, back);
            // Two is the number saved, so success with both bodies would mean the cut went
            // unnoticed. Whatever does come back is deleted at once, so that bodies do not pile up
            // over the cuts.
            EXPECT_FALSE(r.ok() && back.count() == 2) << n;
            for (int i = 0; i < back.count(); ++i)
                EXPECT_TRUE(api_del_entity(back[i]).ok());
        }
    }
}

} // namespace
