// Healing: loose sheets into solids with their ids, the log of the last pass, the shortcuts,
// the steps' settings and their callbacks, repair, simplification, tolerant edges and bad edges.

#include "model/modeler/gei_heal.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/kernel/api_body_forms.h"
#include "foundation/kernel/api_heal.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/face_type.h"
#include "foundation/kernel/testing/unsound_bodies.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/views/testing/current_test_view.h"
#include "model/views/testing/recording_output.h"
#include "platform/system/sys_draw2d.h"

namespace {

using gei_test::Faces;
using gei_test::Ids;
using gei_test::Volume;

// Drives the healing entry points with bodies built from cuboids and from the deliberately unsound
// or tolerant makers, then judges the results by return code, volume, face ids, edge and vertex
// kinds and the text of the healing log. The fixture owns loose bodies: whatever a test creates or
// gets back goes through Keep and is deleted at teardown. A body handed to MakeSolid belongs to
// its solid and must not be kept as well, because the base teardown deletes it through the solid.
// Healing empties the caller's list but leaves the input sheets alive, so kept sheets can still be
// read afterwards.
class HealTest : public gei_test::GeiTest {
protected:
    // Kept bodies go first, while the hooks and the message box responder are still installed; the
    // base teardown then removes those and deletes the solids.
    void TearDown() override {
        for (BODY* b : bodies_)
            api_del_entity(b);
        bodies_.clear();
        gei_test::GeiTest::TearDown();
    }
    // Returns its argument so that a call can wrap an expression. Each body may be kept only once,
    // since teardown deletes every entry of the list without looking for duplicates.
    BODY* Keep(BODY* b) {
        bodies_.push_back(b);
        return b;
    }
    // One-face sheets of the first `count` faces of a unit cube, numbered 1, 2, ...
    ENTITY_LIST LooseSheets(int count) {
        BODY* cube = gei_test::Block(1, 1, 1);
        ENTITY_LIST sheets;
        const std::vector<ENTITY*> faces = Faces(cube);
        // The faces are indexed without a bounds check, so count must be at most 6, the faces of a
        // cube.
        for (int i = 0; i < count; ++i) {
            FACE* f = static_cast<FACE*>(faces[i]);
            BODY* sheet = nullptr;
            EXPECT_TRUE(api_sheet_from_ff(1, &f, sheet).ok());
            // The id goes on the sheet's own face, not on the cube's, because the cube is deleted
            // below and only the sheet's face takes part in the healing.
            GEI_SetId(Faces(sheet)[0], 1 + i);
            sheets.add(Keep(sheet));
        }
        api_del_entity(cube);
        return sheets;
    }
    // Reads the whole log from below the run folder, which the environment sets as
    // XDG_RUNTIME_DIR. A file that cannot be opened gives an empty string, so a test that expects
    // some text to be absent should also look for a text that must be there.
    static std::string HealingLog() {
        std::ifstream f(gei_test::RunFolder() + "/run/quillmark/healing.log");
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }

private:
    std::vector<BODY*> bodies_;
};

TEST_F(HealTest, LooseSheetsHealIntoASolidOrASheet) {
    struct Case {
        const char* name;
        int sheets;
        short result;
    };
    // Six sheets close the cube and give 1. Five leave one side open and give -1, yet still come
    // back as one joined body.
    for (const Case& c : {Case{"six", 6, 1}, Case{"five", 5, -1}}) {
        SCOPED_TRACE(c.name);
        ENTITY_LIST inputs = LooseSheets(c.sheets), results;
        StitchOptions options;
        EXPECT_EQ(GEI_HealBody(&inputs, &results, options), c.result);
        ASSERT_EQ(results.count(), 1);
        auto* healed = Keep(static_cast<BODY*>(results[0]));
        EXPECT_EQ(inputs.count(), 0);
        // The volume is compared for the closed case only, since five faces enclose nothing.
        if (c.result == 1) {
            EXPECT_NEAR(Volume(healed), 1.0, 1e-9);
        }
        // Every face keeps the id of its sheet.
        std::vector<long> ids = Ids(Faces(healed));
        // The order of the faces in the healed body is not part of the expectation, so the ids are
        // sorted before they are compared with 1, 2, ... up to the number of sheets.
        std::sort(ids.begin(), ids.end());
        std::vector<long> want;
        for (int i = 1; i <= c.sheets; ++i)
            want.push_back(i);
        EXPECT_EQ(ids, want);
    }
    // An empty input list is neither a solid nor a sheet: the result is 0 and nothing is added to
    // the results.
    ENTITY_LIST none, results;
    StitchOptions options;
    EXPECT_EQ(GEI_HealBody(&none, &results, options), 0);
    EXPECT_EQ(results.count(), 0);
}

TEST_F(HealTest, HealingLogHoldsTheLastPassOnly) {
    StitchOptions options;
    ENTITY_LIST six = LooseSheets(6), five = LooseSheets(5), results;
    ASSERT_EQ(GEI_HealBody(&six, &results, options), 1);
    EXPECT_NE(HealingLog().find("healing 6 faces"), std::string::npos);
    ASSERT_EQ(GEI_HealBody(&five, &results, options), -1);
    const std::string log = HealingLog();
    EXPECT_NE(log.find("healing 5 faces"), std::string::npos);
    // The line of the first pass must be gone, which shows that a pass starts the log afresh
    // instead of appending to it.
    EXPECT_EQ(log.find("healing 6 faces"), std::string::npos);
    for (int i = 0; i < results.count(); ++i)
        Keep(static_cast<BODY*>(results[i]));
}

TEST_F(HealTest, PreparationFixesAListWithOneUnsoundBodyWherePutInIt) {
    // The check before the preparation judges the joined list as a whole: one unsound body
    // first, last or alone sends it to the fixing; sound bodies alone leave it as it is.
    struct Case {
        const char* name;
        std::vector<bool> sound;
        bool fixed;
    };
    for (const Case& c :
         {Case{"sound, sound", {true, true}, false}, Case{"unsound last", {true, false}, true},
          Case{"unsound first", {false, true}, true}, Case{"unsound alone", {false}, true}}) {
        SCOPED_TRACE(c.name);
        ENTITY_LIST inputs, results;
        double x = 0;
        for (bool sound : c.sound) {
            BODY* b = sound ? gei_test::Block(1, 1, 1) : make_unsound_open_box();
            // Each body is moved 5 farther along x than the one before (0, then 5), so that the
            // unit blocks lie apart and there is nothing to stitch between them.
            ASSERT_TRUE(api_apply_transf(b, translate_transf(SPAvector(x, 0, 0))).ok());
            x += 5;
            inputs.add(Keep(b));
        }
        StitchOptions options;
        options.check = 0;
        GEI_HealBody(&inputs, &results, options);
        for (int i = 0; i < results.count(); ++i)
            Keep(static_cast<BODY*>(results[i]));
        const std::string log = HealingLog();
        // Guards the next check: with an empty log the "0 fixes" text would be missing too, and
        // the cases that expect fixing would pass without any healing having run.
        EXPECT_NE(log.find("healing "), std::string::npos);
        // The preparation counts as having fixed something when "0 fixes" is absent. For two sound
        // blocks the text is found, so the left side is false and matches fixed = false.
        EXPECT_EQ(log.find("preprocess: 0 fixes") == std::string::npos, c.fixed) << log;
    }
}

TEST_F(HealTest, ZeroTolerancesTakeTheShortcuts) {
    struct Case {
        const char* name;
        short simplify, makeTolerant;
        long analyticAfter;
    };
    // A block with spline faces: only the simplify shortcut makes them planes again.
    for (const Case& c : {Case{"tolerant only", 0, 1, 0}, Case{"simplify only", 1, 0, 6}}) {
        SCOPED_TRACE(c.name);
        BODY* block = Keep(gei_test::Block(1, 1, 1));
        BODY* splined = nullptr;
        ASSERT_TRUE(api_convert_to_spline(block, splined).ok());
        ENTITY_LIST inputs;
        inputs.add(Keep(splined));
        StitchOptions options;
        // Both tolerances must be zero for the shortcuts; the two flags then choose which one
        // runs.
        options.stitchTolerance = options.healTolerance = 0;
        options.simplify = c.simplify;
        options.makeTolerant = c.makeTolerant;
        BODY* out = nullptr;
        EXPECT_EQ(do_hh_heal(&inputs, options, &out), 1);
        ASSERT_NE(out, nullptr);
        Keep(out);
        // Only a full pass empties the caller's list.
        ASSERT_EQ(inputs.count(), 1);
        EXPECT_EQ(inputs[0], splined);
        long other = 0, analytic = 0;
        GetFaceTypes(out, &other, &analytic);
        EXPECT_EQ(analytic, c.analyticAfter);
        // Neither shortcut may lose or split a face: the block has six, which count as 0 analytic
        // and 6 other after the tolerant one, and as 6 and 0 after the simplify one.
        EXPECT_EQ(other + analytic, 6);
    }
}

TEST_F(HealTest, RebuildingGeometryMeetsTheNeighbouringSurfacesAcrossTheGaps) {
    // The faces of a unit cube each shrunk to 0.99 about its middle: stitching bridges the gaps
    // (0.007 to 0.01) with tolerant edges and vertices; rebuilding meets the planes again, so
    // the corners are the cube's and nothing is tolerant any more. A corner that would move
    // farther than the heal tolerance stays where stitching put it.
    struct Case {
        const char* name;
        double healTolerance;
        double volume;
        bool onThePlanes;
    };
    // The volume of 0.9801 comes from the faces staying in their planes while their sides shrink:
    // six faces, each a third of the distance 0.5 times the area 0.99 * 0.99. A shrunk corner lies
    // about 0.007 from the cube's corner, which is within a heal tolerance of 0.1 but beyond
    // 0.002.
    for (const Case& c : {Case{"rebuilt", 0.1, 1.0, true}, Case{"not rebuilt", 0.0, 0.9801, false},
                          Case{"gaps beyond the heal tolerance", 0.002, 0.9801, false}}) {
        SCOPED_TRACE(c.name);
        ENTITY_LIST inputs = LooseSheets(6), results;
        for (int i = 0; i < inputs.count(); ++i) {
            SPAbox box;
            ASSERT_TRUE(api_get_entity_box(inputs[i], box).ok());
            // Scaling works about the origin, so the sheet is moved there by its middle, scaled
            // and moved back; the factors apply from left to right. The top corner (0.5, 0.5, 0.5)
            // becomes (0.495, 0.495, 0.5): the face stays in its plane and only its border
            // retreats.
            const SPAvector middle = box.mid() - SPAposition(0, 0, 0);
            ASSERT_TRUE(api_apply_transf(inputs[i], translate_transf(-middle) * scale_transf(0.99) *
                                                        translate_transf(middle))
                            .ok());
        }
        StitchOptions options;
        options.stitchTolerance = 0.1;
        options.healTolerance = c.healTolerance;
        options.check = 1;
        ASSERT_EQ(GEI_HealBody(&inputs, &results, options), 1);
        ASSERT_EQ(results.count(), 1);
        auto* healed = Keep(static_cast<BODY*>(results[0]));
        EXPECT_NEAR(Volume(healed), c.volume, 1e-6);
        const std::vector<ENTITY*> vertices = gei_test::Listed(api_get_vertices, healed);
        EXPECT_EQ(vertices.size(), 8u);
        EXPECT_EQ(gei_test::Edges(healed).size(), 12u);
        // Vertex positions are stored in the body's own space, so the body's placement is applied
        // before they are compared with the cube's corners at 0.5 and -0.5.
        SPAtransf placed;
        GEI_GetXForm(healed, &placed);
        for (ENTITY* v : vertices) {
            const SPAposition p = static_cast<VERTEX*>(v)->position() * placed;
            for (double x : {p.x(), p.y(), p.z()})
                EXPECT_EQ(std::fabs(std::fabs(x) - 0.5) < 1e-6, c.onThePlanes) << x;
            // Used as an exclusive or: a vertex is tolerant exactly when its corner was not
            // rebuilt. The edges below follow the same rule.
            EXPECT_NE(is_TVERTEX(static_cast<VERTEX*>(v)), c.onThePlanes);
        }
        for (ENTITY* e : gei_test::Edges(healed))
            EXPECT_NE(is_TEDGE(static_cast<EDGE*>(e)), c.onThePlanes);
        std::vector<long> ids = Ids(Faces(healed));
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, (std::vector<long>{1, 2, 3, 4, 5, 6}));
    }
}

TEST_F(HealTest, SimplifyCountsFacesBeforeAndAfter) {
    BODY* block = Keep(gei_test::Block(2, 1, 1));
    BODY* splined = nullptr;
    ASSERT_TRUE(api_convert_to_spline(block, splined).ok());
    SolidClass* s = MakeSolid("splined", splined);
    const std::vector<long> before = Ids(Faces(splined));
    // Filled with 9 so that an entry the call leaves unwritten shows up. The first pair counts the
    // faces before and the second those after, each as other, then analytic: six spline faces
    // become six planes.
    long counts[4] = {9, 9, 9, 9};
    ASSERT_EQ(GEI_SimplifyBody(s, counts), 1);
    EXPECT_EQ(counts[0], 6);
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(counts[2], 0);
    EXPECT_EQ(counts[3], 6);
    // The body is fetched again from the solid instead of using the earlier pointer, since
    // simplifying may put a new body in its place. The volume stays 2 * 1 * 1.
    EXPECT_NEAR(Volume(static_cast<BODY*>(GEI_GetEntity(s))), 2.0, 1e-6);
    std::vector<long> after = Ids(Faces(GEI_GetEntity(s)));
    std::vector<long> sortedBefore = before;
    std::sort(after.begin(), after.end());
    std::sort(sortedBefore.begin(), sortedBefore.end());
    EXPECT_EQ(after, sortedBefore);
    long none[4];
    EXPECT_EQ(GEI_SimplifyBody(MakeSolid("empty"), none), 0);
    // The simplification callback switched the step's log on: every face rebuilt is named.
    const std::string log = HealingLog();
    EXPECT_NE(log.find("simplify: face 6 made Geom_Plane"), std::string::npos) << log;
}

TEST_F(HealTest, StepsTakeTheirSettingsFromTheBodyAfterTheirCallbacks) {
    ENTITY_LIST six = LooseSheets(6);
    // The pointers are copied out because the healing pass further down empties the list, while
    // the sheets are joined again after it.
    std::vector<BODY*> sheets;
    for (int i = 0; i < six.count(); ++i)
        sheets.push_back(static_cast<BODY*>(six[i]));
    auto joined = [&] {
        BODY* body = nullptr;
        EXPECT_TRUE(hh_make_single_body(int(sheets.size()), sheets.data(), body).ok());
        return Keep(body);
    };
    // Tells the closed unit cube, with volume 1, from sheets that were merely put together; the
    // threshold only has to lie between the two.
    auto solids = [](BODY* b) { return gei_test::Volume(b) > 0.5; };

    // A body not prepared for healing has no settings: the steps refuse it.
    BODY* bare = joined();
    EXPECT_EQ(api_hh_stitch_auto(bare).error_number(), BAD_ARGUMENT);

    // Without callbacks the steps use what the body carries; the end takes the settings off.
    hh_set_stitch_opt_callback(nullptr);
    hh_set_geombuild_opt_callback(nullptr);
    hh_set_simplify_opt_callback(nullptr);
    // With the callbacks cleared, nothing overwrites the settings this body carries. The clearing
    // is needed because a healing pass registers callbacks that stay set afterwards, including one
    // run by an earlier test.
    BODY* off = joined();
    ASSERT_TRUE(api_hh_init_body_for_healing(off).ok());
    auto* stitch =
        static_cast<ATTRIB_HH_AGGR_STITCH*>(find_leaf_attrib(off, ATTRIB_HH_AGGR_STITCH_TYPE));
    ASSERT_NE(stitch, nullptr);
    ASSERT_NE(find_leaf_attrib(off, ATTRIB_HH_AGGR_GEOMBUILD_TYPE), nullptr);
    ASSERT_NE(find_leaf_attrib(off, ATTRIB_HH_AGGR_SIMPLIFY_TYPE), nullptr);
    // This has to come after the initialisation, which attaches the settings, and before the
    // stitch step, which reads them.
    stitch->set_do_stitch(false);
    ASSERT_TRUE(api_hh_stitch_auto(off).ok());
    ASSERT_TRUE(api_hh_postprocess(off).ok());
    EXPECT_FALSE(solids(off)) << "stitching was switched off";
    ASSERT_TRUE(api_hh_end_body_for_healing(off).ok());
    EXPECT_EQ(find_leaf_attrib(off, ATTRIB_HH_AGGR_STITCH_TYPE), nullptr);
    EXPECT_EQ(find_leaf_attrib(off, ATTRIB_HH_AGGR_GEOMBUILD_TYPE), nullptr);
    EXPECT_EQ(find_leaf_attrib(off, ATTRIB_HH_AGGR_SIMPLIFY_TYPE), nullptr);

    // A pass registers its callbacks: afterwards the stitch step follows gStitchTolerance.
    struct Case {
        const char* name;
        double tolerance;
        bool closed;
    };
    ENTITY_LIST results;
    StitchOptions options;
    ASSERT_EQ(GEI_HealBody(&six, &results, options), 1);
    Keep(static_cast<BODY*>(results[0]));
    EXPECT_EQ(find_leaf_attrib(results[0], ATTRIB_HH_AGGR_STITCH_TYPE), nullptr);
    for (const Case& c : {Case{"stitching off", 0.0, false}, Case{"on", 0.001, true}}) {
        SCOPED_TRACE(c.name);
        BODY* body = joined();
        ASSERT_TRUE(api_hh_init_body_for_healing(body).ok());
        // A value that neither case uses: finding gStitchTolerance in its place after the step
        // proves that the callback overrode the body's own setting.
        static_cast<ATTRIB_HH_AGGR_STITCH*>(find_leaf_attrib(body, ATTRIB_HH_AGGR_STITCH_TYPE))
            ->set_max_tol(0.5);
        const double saved = gStitchTolerance;
        // The tolerance is a global shared with the other tests, so it is put back straight after
        // the step. A value of 0.0 switches stitching off and the body stays open; 0.001 closes
        // it.
        gStitchTolerance = c.tolerance;
        ASSERT_TRUE(api_hh_stitch_auto(body).ok());
        gStitchTolerance = saved;
        auto* set =
            static_cast<ATTRIB_HH_AGGR_STITCH*>(find_leaf_attrib(body, ATTRIB_HH_AGGR_STITCH_TYPE));
        EXPECT_EQ(set->max_tol(), c.tolerance);
        EXPECT_EQ(set->do_stitch(), c.closed);
        ASSERT_TRUE(api_hh_postprocess(body).ok());
        EXPECT_EQ(solids(body), c.closed);
    }
}

TEST_F(HealTest, RepairKeepsASoundBodyAndItsIds) {
    SolidClass* s = MakeSolid("cube", gei_test::Block(1, 1, 1));
    std::vector<long> ids = Ids(Faces(GEI_GetEntity(s)));
    ASSERT_EQ(GEI_RepairBody(s), 1);
    EXPECT_NEAR(Volume(static_cast<BODY*>(GEI_GetEntity(s))), 1.0, 1e-9);
    std::vector<long> after = Ids(Faces(GEI_GetEntity(s)));
    std::sort(ids.begin(), ids.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, ids);
    BODY* repaired = nullptr;
    // This form leaves the given body with its solid and hands back a separate one, which the test
    // must keep.
    ASSERT_EQ(GEI_RepairBody(static_cast<BODY*>(GEI_GetEntity(s)), &repaired), 1);
    EXPECT_NEAR(Volume(Keep(repaired)), 1.0, 1e-9);
    EXPECT_EQ(GEI_RepairBody(MakeSolid("empty")), 0);
    // An open sheet is no repair of a body.
    ENTITY_LIST sheets = LooseSheets(5);
    EXPECT_EQ(GEI_RepairBody(static_cast<BODY*>(sheets[0]), &repaired), 0);
}

TEST_F(HealTest, SoundBodiesHaveNoTolerantOrBadEdges) {
    SolidClass* s = MakeSolid("cube", gei_test::Block(1, 1, 1));
    // Starting at 7 shows that the call writes zeros itself when it finds nothing.
    long edges = 7, vertices = 7;
    EXPECT_EQ(GEI_CountTolEdgesVertices(s, 0, &edges, &vertices), 0);
    EXPECT_EQ(edges, 0);
    EXPECT_EQ(vertices, 0);
    double tol = 0.001;
    // Having no bad edge to fix counts as success; only a solid without a body gives 0.
    EXPECT_EQ(GEI_FixBadEdges(s, &tol), 1);
    EXPECT_EQ(GEI_FixBadEdges(MakeSolid("empty"), &tol), 0);
    EXPECT_EQ(GEI_CountTolEdgesVertices(MakeSolid("empty"), 0, &edges, &vertices), 0);
}

TEST_F(HealTest, WideGapsCloseAtTheStitchTolerance) {
    // The top sheet lifted by 0.05: closed at 0.1, open at the default 0.001.
    struct Case {
        const char* name;
        double tolerance;
        short result;
    };
    for (const Case& c : {Case{"narrow", 0.001, -1}, Case{"wide", 0.1, 1}}) {
        SCOPED_TRACE(c.name);
        ENTITY_LIST inputs = LooseSheets(6), results;
        for (int i = 0; i < inputs.count(); ++i) {
            SPAbox box;
            ASSERT_TRUE(api_get_entity_box(inputs[i], box).ok());
            // Picks the top sheet alone: its box starts near z = 0.5, while the side sheets reach
            // down to -0.5 and the bottom one lies there.
            if (box.low().z() > 0.4) {
                ASSERT_TRUE(
                    api_apply_transf(inputs[i], translate_transf(SPAvector(0, 0, 0.05))).ok());
            }
        }
        StitchOptions options;
        options.stitchTolerance = c.tolerance;
        options.check = 0;
        EXPECT_EQ(GEI_HealBody(&inputs, &results, options), c.result);
        for (int i = 0; i < results.count(); ++i)
            Keep(static_cast<BODY*>(results[i]));
    }
}

TEST_F(HealTest, BadEdgesAreFixedWithinTheTolerance) {
    // The edge's end vertex lies 0.5 off its curve.
    struct Case {
        const char* name;
        double tolerance;
        short result;
        short sound;
    };
    for (const Case& c : {Case{"too far", 0.01, 0, 0}, Case{"within", 1.0, 1, 1}}) {
        SCOPED_TRACE(c.name);
        SolidClass* s = MakeSolid("edge", make_unsound_edge());
        // Makes sure the edge is refused beforehand, otherwise the sound result in the second case
        // would prove nothing.
        ASSERT_EQ(GEI_CheckEntity(GEI_GetEntity(s)), 0);
        double tol = c.tolerance;
        // The vertex has to bridge 0.5: a tolerance of 0.01 is too small, so the call gives 0 and
        // the edge stays unsound, while 1.0 covers it.
        EXPECT_EQ(GEI_FixBadEdges(s, &tol), c.result);
        EXPECT_EQ(GEI_CheckEntity(GEI_GetEntity(s)), c.sound);
    }
}

TEST_F(HealTest, RepairGivesAnUnsoundBodyASoundOne) {
    // A solid whose shell lacks a face.
    SolidClass* s = MakeSolid("open box", make_unsound_open_box());
    // Kept only to compare addresses after the repair, which gives the solid a different body; it
    // must not be used as a body from then on.
    ENTITY* before = GEI_GetEntity(s);
    ASSERT_EQ(GEI_CheckEntity(before), 0);
    ASSERT_EQ(GEI_RepairBody(s), 1);
    EXPECT_NE(GEI_GetEntity(s), before);
    EXPECT_EQ(GEI_CheckEntity(GEI_GetEntity(s)), 1);
    // The repair makes the body pass the check without inventing the missing side: the box still
    // has five faces.
    EXPECT_EQ(Faces(GEI_GetEntity(s)).size(), 5u);
}

} // namespace

TEST_F(HealTest, PlacedSheetsHealWhereTheyLie) {
    // Placements on the faces (the cube moved before its sheets were taken) or on the sheets'
    // own bodies heal into the same solid at the same place; the sheets stay where they were.
    const SPAvector shift(5, -3, 2);
    // Box of a cube that was never moved; its middle plus the shift is where both cases must end
    // up.
    SPAbox unmoved;
    {
        BODY* cube = gei_test::Block(1, 1, 1);
        ASSERT_TRUE(api_get_entity_box(cube, unmoved).ok());
        api_del_entity(cube);
    }
    struct Case {
        const char* name;
        bool faces_placed;
    };
    for (const Case& c : {Case{"faces placed", true}, Case{"sheets placed", false}}) {
        SCOPED_TRACE(c.name);
        BODY* cube = gei_test::Block(1, 1, 1);
        if (c.faces_placed) {
            ASSERT_TRUE(api_apply_transf(cube, translate_transf(shift)).ok());
        }
        ENTITY_LIST inputs, results;
        std::vector<BODY*> sheets;
        const std::vector<ENTITY*> faces = Faces(cube);
        for (size_t i = 0; i < faces.size(); ++i) {
            FACE* f = static_cast<FACE*>(faces[i]);
            BODY* sheet = nullptr;
            ASSERT_TRUE(api_sheet_from_ff(1, &f, sheet).ok());
            // In the second case the cube stays put and each sheet's body carries the shift, so
            // the placement reaches the healing by the other route.
            if (!c.faces_placed) {
                ASSERT_TRUE(api_apply_transf(sheet, translate_transf(shift)).ok());
            }
            GEI_SetId(Faces(sheet)[0], long(1 + i));
            inputs.add(Keep(sheet));
            sheets.push_back(sheet);
        }
        api_del_entity(cube);
        SPAbox first_before;
        ASSERT_TRUE(api_get_entity_box(sheets[0], first_before).ok());
        StitchOptions options;
        ASSERT_EQ(GEI_HealBody(&inputs, &results, options), 1);
        ASSERT_EQ(results.count(), 1);
        auto* healed = Keep(static_cast<BODY*>(results[0]));
        EXPECT_NEAR(Volume(healed), 1.0, 1e-9);
        SPAbox box;
        ASSERT_TRUE(api_get_entity_box(healed, box).ok());
        // The block is centred on the origin, so the expected middle is (5, -3, 2). A placement
        // that was dropped would give the origin, and one applied twice (10, -6, 4).
        const SPAposition want = unmoved.mid() + shift;
        EXPECT_NEAR(box.mid().x(), want.x(), 1e-6);
        EXPECT_NEAR(box.mid().y(), want.y(), 1e-6);
        EXPECT_NEAR(box.mid().z(), want.z(), 1e-6);
        EXPECT_TRUE(GEI_CheckEntity(healed));
        std::vector<long> ids = Ids(Faces(healed));
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, (std::vector<long>{1, 2, 3, 4, 5, 6}));
        SPAbox first_after;
        ASSERT_TRUE(api_get_entity_box(sheets[0], first_after).ok());
        // Read through the separate vector, since healing has emptied the input list by now. The
        // sheet must not have moved, although its geometry went into the solid.
        EXPECT_NEAR((first_after.mid() - first_before.mid()).len(), 0.0, 1e-12);
    }
}

TEST_F(HealTest, TolerantEdgesAreCountedAndShownInColourFour) {
    SolidClass* s = MakeSolid("tolerant box", make_tolerant_open_box());
    CurrentTestView view;
    // The view and the recorder must exist before the counting calls, so that what is drawn ends
    // up in the recorded segments.
    RecordingOutput out;
    long edges = 0, vertices = 0;
    EXPECT_EQ(GEI_CountTolEdgesVertices(s, 0, &edges, &vertices), 1);
    EXPECT_EQ(edges, 4);
    EXPECT_TRUE(out.segments.empty()) << "nothing drawn without highlight";
    // The count is the same with highlight on; the flag only adds the drawing.
    EXPECT_EQ(GEI_CountTolEdgesVertices(s, 1, &edges, &vertices), 1);
    ASSERT_FALSE(out.segments.empty());
    for (const RecordingOutput::Segment& seg : out.segments)
        EXPECT_EQ(seg.colour, (RecordedColour{4, RGB8()}));
    // After highlighting, the drawing state is back at colour 0 and pen width 1, so later drawing
    // does not inherit colour 4.
    EXPECT_EQ(out.colour, (RecordedColour{0, RGB8()}));
    EXPECT_EQ(gPenWidth, 1);
}
