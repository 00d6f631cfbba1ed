// Saving and restoring entity lists: the layer's own framed record round-trips bodies with their
// face order, attributes, colours and transforms; damaged or foreign data fails cleanly.

#include <cmath>
#include <cstring>
#include <string>

#include <BRepAdaptor_Surface.hxx>
#include <TopoDS.hxx>

#include "foundation/kernel/api_rgb.h"
#include "foundation/kernel/api_save.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/attrib_io.h"
#include "foundation/kernel/body_frame.h"
#include "foundation/kernel/tests/kernel_test_util.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Test values live in ATTRIB_TEST attributes, and a save can carry them only through a registered
// writer and reader, so the fixture registers the pair before each test body runs.
class StorageTest : public KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        // The writer and reader must agree on the fields and their order: here a single integer.
        // The reader makes the attribute without an owner, and the restore attaches it to its
        // entity afterwards, which SavedEntitiesTakeRecordsInTheirDataOnly checks through
        // entity(). The name "test" is also what a hand-built attrib_record uses to reach this
        // reader.
        register_attrib_io(
            ATTRIB_TEST::type(), "test", "tsl",
            [](const ATTRIB& a, attrib_writer& w) {
                w.write_int(static_cast<const ATTRIB_TEST&>(a).value());
            },
            [](attrib_reader& r) -> ATTRIB* { return new ATTRIB_TEST(nullptr, r.read_int()); });
    }
};

// A 4 x 4 x 4 box whose back-right vertical edge is rounded with radius 1: the box less a corner
// block less a cylinder.
BODY* make_filleted_box() {
    BODY* box = make_block(4, 4, 4);
    // The corner block is taller than the box (6 against 4), so the cut runs clean through both
    // ends and leaves no faces lying on one another. Moved by 1.5 it covers x and y from 1 to 2.
    BODY* corner = make_block(1, 1, 6);
    EXPECT_TRUE(api_apply_transf(corner, translate_transf(SPAvector(1.5, 1.5, 0))).ok());
    BODY* round = make_cylinder(1, -3, 3, 1, 1);
    // api_subtract takes the tool first and changes the second body. The order of the two cuts
    // matters: the cylinder first hollows the corner block, leaving the sliver outside the round,
    // and only that sliver is then taken from the box.
    EXPECT_TRUE(api_subtract(round, corner).ok());
    EXPECT_TRUE(api_subtract(corner, box).ok());
    return box;
}
// The sliver has the cross-section of a unit square less a quarter disk, 1 - pi/4, over the box's
// height of 4. That makes 64 - 0.8584, about 63.1416.
const double kFilletedVolume = 64 - 4 * (1 - kPi / 4);

std::vector<unsigned char> save(std::initializer_list<ENTITY*> entities) {
    ENTITY_LIST list;
    for (ENTITY* e : entities)
        list.add(e);
    std::vector<unsigned char> data;
    // A failure here is recorded with EXPECT because ASSERT returns from the function without a
    // value, which a helper returning the data cannot do.
    EXPECT_TRUE(api_save_entity_list(list, data).ok());
    return data;
}

// Hands back the outcome unchecked, so the same helper serves the tests that expect a refusal.
outcome restore(const std::vector<unsigned char>& data, ENTITY_LIST& list) {
    return api_restore_entity_list(data.data(), data.size(), list);
}

GeomAbs_SurfaceType surface_type(const ENTITY* face) {
    return BRepAdaptor_Surface(TopoDS::Face(kernel::shape_of(face))).GetType();
}

rgb_color colour_of(ENTITY* e) {
    // The components start at -1, a value no test sets as a colour, and found is not passed on: a
    // caller sees -1 when the entity had no colour to give.
    rgb_color c{-1, -1, -1};
    bool found = false;
    EXPECT_TRUE(api_rh_get_entity_rgb(e, c, false, found).ok());
    return c;
}

TEST_F(StorageTest, FilletedBoxRoundTripsWithFaceOrderIdsColoursAndTransform) {
    BODY* box = make_filleted_box();
    const std::vector<ENTITY*> faces = faces_of(box);
    const std::vector<ENTITY*> edges = edges_of(box);
    // Six faces of the box and the round one.
    ASSERT_EQ(faces.size(), 7u);
    // The numbers are put on before the save and read back in list order afterwards, so a face or
    // edge that changed places would show even where its geometry looks much like its neighbour's.
    number(faces, 100);
    number(edges, 200);
    new ATTRIB_TEST(box, 7);
    ASSERT_TRUE(api_rh_set_entity_rgb(faces[2], rgb_color{0.25, 0.5, 1.0}).ok());
    ASSERT_TRUE(api_rh_set_entity_rgb(box, rgb_color{1.0, 0.0, 0.5}).ok());
    // Makes the faces double-sided, a property that geometry alone does not carry; the loop over
    // the restored faces checks it.
    ASSERT_TRUE(api_body_to_2d(box).ok());
    // Turned last, after the attributes and sides are set, so the data must carry a transform that
    // is not the identity.
    ASSERT_TRUE(api_apply_transf(box, rotate_transf(0.5, SPAvector(0, 0, 1))).ok());

    const std::vector<unsigned char> data = save({box});
    size_t size = 0;
    // The total size must be readable from the first SAVED_DATA_HEAD bytes alone, so a reader of a
    // stream can learn how much more to fetch.
    ASSERT_TRUE(api_saved_size(data.data(), SAVED_DATA_HEAD, size));
    EXPECT_EQ(size, data.size());
    EXPECT_EQ(api_saved_form(data.data(), data.size()), saved_form::layer);

    ENTITY_LIST list;
    ASSERT_TRUE(restore(data, list).ok());
    ASSERT_EQ(list.count(), 1);
    ASSERT_TRUE(is_BODY(list[0]));
    BODY* back = static_cast<BODY*>(list[0]);
    EXPECT_NEAR(volume_of(back), kFilletedVolume, 1e-6);
    // The comparison with the formula above allows for modelling error. Against the body that was
    // saved the tolerance is a thousand times tighter, as a round trip should add next to nothing.
    EXPECT_NEAR(volume_of(back), volume_of(box), 1e-9);

    const std::vector<ENTITY*> faces2 = faces_of(back);
    const std::vector<ENTITY*> edges2 = edges_of(back);
    ASSERT_EQ(faces2.size(), faces.size());
    ASSERT_EQ(edges2.size(), edges.size());
    EXPECT_EQ(values_of(faces2), values_of(faces));
    EXPECT_EQ(values_of(edges2), values_of(edges));
    EXPECT_EQ(value_of(back), 7);
    int cylinders = 0;
    for (size_t i = 0; i < faces.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(surface_type(faces2[i]), surface_type(faces[i]));
        // The comparison counts as 0 or 1. The total guards against both bodies agreeing on a
        // wrong set of surfaces.
        cylinders += surface_type(faces2[i]) == GeomAbs_Cylinder;
        const gp_Pnt a = centre_of(faces[i]), b = centre_of(faces2[i]);
        EXPECT_LT(a.Distance(b), 1e-9);
        EXPECT_EQ(face_sides(static_cast<FACE*>(faces2[i])), DOUBLE_SIDED);
    }
    EXPECT_EQ(cylinders, 1);
    // Exact comparison is sound because 0.25, 0.5 and 1.0 have exact binary forms.
    EXPECT_EQ(colour_of(faces2[2]).blue, 1.0);
    EXPECT_EQ(colour_of(faces2[2]).red, 0.25);
    EXPECT_EQ(colour_of(back).red, 1.0);
    // The body's own red is 1.0, so -1 also shows that the lookup did not fall back on the body's
    // colour.
    EXPECT_EQ(colour_of(faces2[1]).red, -1); // no colour of its own

    ASSERT_NE(back->transform(), nullptr);
    // Compared exactly: the rotation must come back as the same numbers, not as a matrix worked
    // out again from the placed shape.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(back->transform()->affine(r, c), box->transform()->affine(r, c));
    // The restored body is a body of its own.
    EXPECT_TRUE(api_del_entity(back).ok());
    EXPECT_NEAR(volume_of(box), kFilletedVolume, 1e-6);
}

TEST_F(StorageTest, ListsKeepTheirOrderAndFreeEdgesAndFacesComeBackFree) {
    BODY* block = make_block(1, 2, 3);
    BODY* cylinder = make_cylinder(2, 0, 5);
    EDGE* line = nullptr;
    ASSERT_TRUE(api_mk_ed_line(SPAposition(0, 0, 0), SPAposition(3, 4, 0), line).ok());
    new ATTRIB_TEST(line, 42);

    ENTITY_LIST list;
    // The cylinder, edge and block go in neither grouped by type nor in the order they were made,
    // so a restore that sorted bodies before edges would fail the type checks below.
    ASSERT_TRUE(restore(save({cylinder, line, block}), list).ok());
    ASSERT_EQ(list.count(), 3);
    ASSERT_TRUE(is_BODY(list[0]) && is_EDGE(list[1]) && is_BODY(list[2]));
    EXPECT_NEAR(volume_of(static_cast<BODY*>(list[0])), volume_of(cylinder), 1e-9);
    EXPECT_NEAR(volume_of(static_cast<BODY*>(list[2])), 6, 1e-9);
    auto* edge = static_cast<EDGE*>(list[1]);
    // A 3-4-5 triangle: the line from the origin to (3, 4, 0) is 5 long.
    EXPECT_NEAR(edge->length(), 5, 1e-12);
    EXPECT_EQ(edge->coedge(), nullptr); // free
    EXPECT_EQ(value_of(edge), 42);
    EXPECT_TRUE(api_del_entity(edge).ok());
}

// Geometry of every kind the layer makes passes the check before Open CASCADE's reader and
// comes back with its size: spheres and cones, splines and rational conics, a helix, a body
// scaled unevenly (spline surfaces), a wire body and a sheet.
TEST_F(StorageTest, ShapesOfEveryKindComeBack) {
    std::vector<ENTITY*> made;
    BODY* sphere = nullptr;
    ASSERT_TRUE(api_solid_sphere(SPAposition(1, 2, 3), 2, sphere).ok());
    made.push_back(sphere);
    BODY* cone = nullptr;
    ASSERT_TRUE(
        api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, 4), 3, 2, 1, nullptr, cone)
            .ok());
    made.push_back(cone);
    BODY* squashed = make_cylinder(1, 0, 2);
    // Uneven factors of 1 and 2 across the axis turn the round section into an ellipse, so the
    // side is no longer a plain cylinder.
    ASSERT_TRUE(api_apply_transf(squashed, scale_transf(1, 2, 3)).ok());
    made.push_back(squashed);
    const SPAposition pts[] = {{0, 0, 0}, {1, 2, 0}, {3, 1, 1}, {4, 4, 2}};
    EDGE* spline = nullptr;
    ASSERT_TRUE(
        api_mk_ed_cubic(4, pts, SPAunit_vector(0, 0, 0), SPAunit_vector(0, 0, 0), 0.001, spline)
            .ok());
    made.push_back(spline);
    EDGE* conic = nullptr;
    ASSERT_TRUE(api_mk_ed_conic(SPAposition(0, 0, 0), SPAunit_vector(0, 1, 0), SPAposition(1, 1, 0),
                                SPAunit_vector(-1, 0, 0), 0.4, conic)
                    .ok());
    made.push_back(conic);
    EDGE* helix = nullptr;
    ASSERT_TRUE(api_edge_helix(SPAposition(0, 0, 0), SPAposition(0, 0, 3), SPAvector(1, 0, 0), 1, 1,
                               true, helix)
                    .ok());
    made.push_back(helix);
    EDGE* arc = nullptr;
    ASSERT_TRUE(api_mk_ed_ellipse(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), SPAvector(2, 0, 0),
                                  0.5, 0, 3, arc)
                    .ok());
    EDGE* line = nullptr;
    // The line runs from the arc's end to the ellipse's centre and not to the arc's start at (2,
    // 0, 0), so the wire body is an open chain.
    ASSERT_TRUE(api_mk_ed_line(arc->end_pos(), SPAposition(0, 0, 0), line).ok());
    EDGE* chain[] = {arc, line};
    BODY* wire = nullptr;
    ASSERT_TRUE(api_make_ewire(2, chain, wire).ok());
    made.push_back(wire);
    BODY* block = make_block(2, 2, 2);
    FACE* top = static_cast<FACE*>(faces_of(block)[1]);
    BODY* sheet = nullptr;
    ASSERT_TRUE(api_sheet_from_ff(1, &top, sheet).ok());
    made.push_back(sheet);

    ENTITY_LIST all;
    for (ENTITY* e : made)
        all.add(e);
    std::vector<unsigned char> data;
    ASSERT_TRUE(api_save_entity_list(all, data).ok());
    ENTITY_LIST list;
    const outcome r = restore(data, list);
    ASSERT_TRUE(r.ok()) << r.detail();
    ASSERT_EQ(list.count(), all.count());
    for (int i = 0; i < all.count(); ++i) {
        SCOPED_TRACE(i);
        // Edges are measured by length and bodies by their face and edge counts and volume.
        // Measuring against the saved entity instead of a formula lets one loop serve every kind
        // in the list.
        if (is_EDGE(all[i])) {
            ASSERT_TRUE(is_EDGE(list[i]));
            EXPECT_NEAR(static_cast<EDGE*>(list[i])->length(), static_cast<EDGE*>(all[i])->length(),
                        1e-9);
        } else {
            ASSERT_TRUE(is_BODY(list[i]));
            EXPECT_EQ(faces_of(list[i]).size(), faces_of(all[i]).size());
            EXPECT_EQ(edges_of(list[i]).size(), edges_of(all[i]).size());
            EXPECT_NEAR(volume_of(static_cast<BODY*>(list[i])),
                        volume_of(static_cast<BODY*>(all[i])), 1e-9);
        }
    }
}

// A save can give an entity records in its data only: the body saved twice comes back as two
// bodies, each with the colour and value its save gave it; the body itself keeps its own.
TEST_F(StorageTest, SavedEntitiesTakeRecordsInTheirDataOnly) {
    BODY* block = make_block(1, 2, 3);
    new ATTRIB_TEST(block, 5);
    ASSERT_TRUE(api_rh_set_entity_rgb(block, rgb_color{1, 1, 1}).ok());
    // A record built by hand must match what the registered reader expects: the registered name
    // and one 32-bit integer.
    attrib_record seven;
    seven.type_names = {"test"};
    seven.fields = {int32_t(7)};
    // The same body is listed twice with different records. The first entry overrides the colour
    // and keeps the value 5; the second overrides the value and keeps the white.
    std::vector<saved_entity> entities{
        {block, {rgb_attrib_record(rgb_color{0, 0.5, 0})}},
        {block, {seven}},
    };
    std::vector<unsigned char> data;
    ASSERT_TRUE(api_save_entities(entities, data).ok());
    // Checked before the restore: writing the overrides into the data must not touch the live
    // body.
    EXPECT_EQ(value_of(block), 5);
    EXPECT_EQ(colour_of(block).red, 1.0);

    ENTITY_LIST list;
    ASSERT_TRUE(restore(data, list).ok());
    ASSERT_EQ(list.count(), 2);
    EXPECT_NE(list[0], list[1]);
    EXPECT_EQ(colour_of(list[0]).green, 0.5);
    EXPECT_EQ(colour_of(list[0]).red, 0.0);
    EXPECT_EQ(value_of(list[0]), 5);
    EXPECT_EQ(colour_of(list[1]).red, 1.0);
    EXPECT_EQ(value_of(list[1]), 7);
    EXPECT_EQ(test_attrib(list[1])->entity(), list[1]);
    // value_of gives back a single value and could not show a leftover 5 beside the 7, so the
    // attributes of this type are counted.
    int values = 0;
    for (const ATTRIB* a : list[1]->attributes())
        values += a->identity(3) == ATTRIB_TEST::type();
    EXPECT_EQ(values, 1) << "the given record replaces the body's own";
}

TEST_F(StorageTest, EntitiesInsideABodyAreRefused) {
    BODY* block = make_block(1, 1, 1);
    ENTITY_LIST list;
    list.add(faces_of(block)[0]);
    // Starts with three bytes so that a refused save can be seen to leave the caller's buffer at
    // its old length.
    std::vector<unsigned char> data{1, 2, 3};
    const outcome r = api_save_entity_list(list, data);
    EXPECT_EQ(r.error_number(), NOT_SUPPORTED);
    EXPECT_EQ(data.size(), 3u);
}

TEST_F(StorageTest, ForeignDataIsRecognisedAndDamagedSatFailsCleanly) {
    struct Case {
        const char* name;
        std::string bytes;
        saved_form form;
        err_mess_type error;
    };
    // "SAT text" and "three numbers" differ in the header line: four integers are taken as SAT,
    // three are not. A header line ending in CR LF counts as well, with nothing after it.
    // Recognising a form does not mean reading it, so the SAT rows are refused by the restore like
    // the garbage.
    const Case cases[] = {
        {"SAT text", "700 0 1 0\n@33 Quillmark\n", saved_form::sat_text, BAD_ARGUMENT},
        {"SAT text CR", "2100 0 4 0\r\n", saved_form::sat_text, BAD_ARGUMENT},
        {"SAT binary", "ACIS BinaryFile\x0b\x00", saved_form::sat_binary, BAD_ARGUMENT},
        {"garbage", "hello world", saved_form::unknown, BAD_ARGUMENT},
        {"empty", "", saved_form::unknown, BAD_ARGUMENT},
        {"three numbers", "700 0 1\n", saved_form::unknown, BAD_ARGUMENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* p = reinterpret_cast<const unsigned char*>(c.bytes.data());
        EXPECT_EQ(api_saved_form(p, c.bytes.size()), c.form);
        ENTITY_LIST list;
        EXPECT_EQ(api_restore_entity_list(p, c.bytes.size(), list).error_number(), c.error);
        EXPECT_EQ(list.count(), 0);
        size_t size = 0;
        EXPECT_FALSE(api_saved_size(p, c.bytes.size(), size));
    }
}

// Every damaged copy fails as damaged data and makes nothing: cut short, run on, bytes changed
// under the checksum, and payloads changed with a fresh checksum so the checks behind it run.
TEST_F(StorageTest, DamagedDataFailsCleanly) {
    BODY* box = make_filleted_box();
    number(faces_of(box), 1);
    const std::vector<unsigned char> good = save({box});
    // Counted once the good box exists; each refusal must leave exactly this many bodies, so
    // nothing half-built stays behind.
    const size_t bodies = kernel::all_bodies().size();

    auto expect_refused = [&](const std::vector<unsigned char>& bad, const char* what) {
        SCOPED_TRACE(what);
        ENTITY_LIST list;
        const outcome r = restore(bad, list);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(list.count(), 0);
        EXPECT_EQ(kernel::all_bodies().size(), bodies);
    };
    // The cuts fall before, inside and exactly at the end of the head, then in the middle of the
    // data and one byte short of its end.
    for (size_t cut : {size_t(0), size_t(7), SAVED_DATA_HEAD - 1, SAVED_DATA_HEAD, good.size() / 2,
                       good.size() - 1})
        expect_refused(std::vector<unsigned char>(good.begin(), good.begin() + long(cut)), "cut");
    std::vector<unsigned char> longer = good;
    longer.push_back(0);
    expect_refused(longer, "runs on");
    std::vector<unsigned char> flipped = good;
    flipped[good.size() / 3] ^= 0x40;
    expect_refused(flipped, "checksum");
    std::vector<unsigned char> version = good;
    version[9] = 9;
    expect_refused(version, "version");

    // Resealed payloads: every byte of the payload's first part and a spread of later bytes
    // changed in turn; the restore may fail or succeed but must stay clean and whole.
    const std::vector<unsigned char> payload(good.begin() + BODY_FRAME_HEAD, good.end());
    int refused = 0, taken = 0;
    // Steps by 1 up to index 400, then by 97 (400, 497, 594 ...), which keeps the number of
    // restores down on a long payload.
    for (size_t i = 0; i < payload.size(); i += (i < 400 ? 1 : 97)) {
        for (unsigned char v : {0x00, 0xFF, 0x7F}) {
            std::vector<unsigned char> p = payload;
            // Writing the value already there would give back the undamaged data and test nothing.
            if (p[i] == v) continue;
            p[i] = v;
            const std::vector<unsigned char> bad = body_frame_seal(p.data(), p.size());
            ENTITY_LIST list;
            const outcome r = restore(bad, list);
            if (r.ok()) {
                ++taken;
                // A changed byte may still describe a valid body, such as one with another
                // attribute value. What was made is deleted at once, as the cut payloads below
                // again expect the body count taken at the start.
                for (int k = 0; k < list.count(); ++k)
                    EXPECT_TRUE(api_del_entity(list[k]).ok());
            } else {
                ++refused;
                EXPECT_EQ(list.count(), 0);
            }
        }
    }
    // Keeps the loop from passing emptily if the reader took whatever it was given.
    EXPECT_GT(refused, 0);
    // Cut payloads resealed: always refused.
    for (size_t cut = 0; cut < payload.size(); cut += 13) {
        // Begins with a cut of 0, a well-formed frame around no payload at all.
        const std::vector<unsigned char> bad = body_frame_seal(payload.data(), cut);
        expect_refused(bad, "cut payload");
    }
    (void)taken;
}

} // namespace
