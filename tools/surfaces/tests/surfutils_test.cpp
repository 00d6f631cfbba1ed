// The utility tools' passes: a closing join, intersections and cuts under hidden nodes, and an
// untrim that leaves the source surface as it was until it is replaced.
#include "tools/surfaces/surfuio_utils.h"

#include "foundation/base/kvolist.h"
#include "foundation/strings/istring.h"
#include "foundation/textformat/strformat.h"
#include "foundation/toolstore/families.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/stitchoptsdlg.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/instances/inst.h"
#include "model/modeler/gei_body_queries.h"
#include "model/modeler/gei_measure.h"
#include "model/preferences/prefs.h"
#include "model/solids/tests/solidtools_fixture.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/ssurf_regen_fit.h"
#include "model/surfaces/surf.h"
#include "platform/dialogs/msgbox.h"
#include "tools/surfaces/surfprim_uio.h"

#include <string>
#include <vector>

namespace {
// The surface tools' options: the store's record of the family.
SurfaceOptions& surfaceOptions = STORE_Families().surfaces;
} // namespace

namespace {

// Fixture for the utility passes. It catches message boxes as text in alerts, builds flat test
// surfaces and supplies the strings the tests compare with. Most tests read the undo count just
// before a pass and expect one more command after it, which shows that the whole pass is a single
// undo step.
class SurfaceUtilities : public SolidTools {
protected:
    void SetUp() override {
        SolidTools::SetUp();
        SURFU_InstallFittedRoutines();
        // Answers each box with 1, so no test waits for a user, and stores its text, with null
        // stored as an empty string. The lambda captures the fixture, so TearDown has to clear the
        // slot before the fixture is gone.
        DLG_MessageBoxResponderSlot() = [this](const char* text, const char*, short) {
            alerts.push_back(text ? text : "");
            return short(1);
        };
    }
    void TearDown() override {
        DLG_MessageBoxResponderSlot() = nullptr;
        SolidTools::TearDown();
    }
    // The plain surfaces of the drawing (no instances, no nodes), of the kinds.
    static std::vector<ASurfClass*> Surfaces(std::vector<int> kinds) {
        // The result keeps the drawing's order. A kind listed twice in the argument would add its
        // surfaces twice.
        std::vector<ASurfClass*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (ASurfClass* s = ASURF_Cast(el->Data()); s && !s->m_flags.deleted)
                for (int k : kinds)
                    if (s->m_flags.subtype == k) out.push_back(s);
        return out;
    }
    // A flat square cover in the plane z = 0 or x = 0.
    ASurfClass* Square(bool vertical) {
        // The corners run around the square in order, each 1 from the axes, so the sides are 2
        // long and the area is 4.
        const Pt3D c[4] = {vertical ? Pt3D(0, -1, -1) : Pt3D(-1, -1, 0),
                           vertical ? Pt3D(0, 1, -1) : Pt3D(1, -1, 0),
                           vertical ? Pt3D(0, 1, 1) : Pt3D(1, 1, 0),
                           vertical ? Pt3D(0, -1, 1) : Pt3D(-1, 1, 0)};
        auto* s = new ASurfClass();
        s->m_flags.SetSubType(14);
        for (int i = 0; i < 4; ++i) {
            // Edge i runs from corner i to the next one, and the modulo closes the loop: edge 3
            // goes from corner 3 back to corner 0. Each edge becomes a parent of the cover, which
            // is built from these links.
            auto* edge = new LineClass(c[i], c[(i + 1) % 4]);
            thelist->Insert(edge);
            LINK_AddPCLink(edge, s, LINK_COONS_SURF, 0, LINK_CLASS_NORMAL);
        }
        // This has to be EXPECT and not ASSERT: a fatal gtest assertion returns without a value,
        // which does not compile in a function that returns a pointer.
        EXPECT_TRUE(s->Regen());
        thelist->Insert(s);
        return s;
    }
    // The tests compare alerts and layer names with these texts, so an id used by a pass and
    // checked here needs an entry.
    TestStrings strings_{
        {{1534, "closed"}, {1532, "not joined"}, {1526, "X = "}, {4804, "Sections"}}};
    std::vector<std::string> alerts;
};

TEST_F(SurfaceUtilities, AClosingJoinKeepsTheJoinedSurfaceAndSaysItIsClosed) {
    ASSERT_EQ(twoPtCyl(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1), 1);
    kvoList parts;
    // The cylinder leaves three surfaces of these two kinds, and together they enclose a volume,
    // which is what brings up the alert about a closed join.
    for (ASurfClass* s : Surfaces({13, 14}))
        parts.Add(s);
    ASSERT_EQ(parts.Qty(), 3);
    // Read after the cylinder is made, so that its own commands do not count towards the join.
    const long commands = undo->UndoCount();
    ASurfClass* joined = SURF_JoinSurfaces(&parts);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->m_flags.subtype, 66);
    EXPECT_EQ(undo->UndoCount(), commands + 1);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "closed");
    // The parts are not consumed: they stay in the drawing as hidden parents of the joined
    // surface.
    EXPECT_EQ(LINK_CountLinks(joined, LINK_DIR_PARENT, LINK_SURFACE_JOIN), 3);
    for (long i = 0; i < parts.Qty(); ++i)
        EXPECT_EQ(static_cast<EntData*>(parts.Data(i))->m_flags.membership, 1) << "hidden";
    // The same surface twice joins nothing.
    kvoList twice;
    twice.Add(joined);
    twice.Add(joined);
    EXPECT_EQ(SURF_JoinSurfaces(&twice), nullptr);
    // The refused join returns null and must not leave an empty command behind.
    EXPECT_EQ(undo->UndoCount(), commands + 1);
}

TEST_F(SurfaceUtilities, IntersectionsAndCutsHangTheirResultsUnderHiddenNodes) {
    // The two squares cross along the y axis, from (0, -1, 0) to (0, 1, 0), so there is an
    // intersection to find.
    ASurfClass* flat = Square(false);
    ASurfClass* upright = Square(true);
    const long commands = undo->UndoCount();
    ASurfClass* node = SURF_IntersectSurfaces(flat, upright);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_flags.subtype, 51);
    EXPECT_EQ(node->m_flags.membership, 1);
    EXPECT_EQ(node->m_s1, 2);
    EXPECT_EQ(LINK_CountLinks(node, LINK_DIR_PARENT, LINK_ISECT_SURFSURF), 2);
    // Only a lower bound is checked, because the number of curves the intersection is divided into
    // does not matter here.
    EXPECT_GE(LINK_CountLinks(node, LINK_DIR_CHILD, LINK_ISECT_SURFSURF), 1);
    EXPECT_EQ(undo->UndoCount(), commands + 1);
    EXPECT_EQ(SURF_IntersectSurfaces(flat, flat), nullptr) << "one surface twice";

    // A line through the flat square meets it once.
    auto* line = new LineClass(Pt3D(0.2, 0.3, -1), Pt3D(0.2, 0.3, 1));
    thelist->Insert(line);
    kvoList curves, objects;
    curves.Add(line);
    objects.Add(flat);
    EXPECT_EQ(SURF_IntersectCurves(&curves, &objects), 1);
    kvoList points;
    // The results hang two levels down under one link type: the line's child is the hidden node,
    // and the node's child is the point. The same walk is used for the stations below.
    LINK_GetLinks(points, line, LINK_DIR_CHILD, LINK_ISECT_CRVSURF);
    ASSERT_EQ(points.Qty(), 1);
    auto* crossing = static_cast<ASurfClass*>(points.Data(0));
    EXPECT_EQ(crossing->m_flags.subtype, 53);
    EXPECT_EQ(LINK_CountLinks(crossing, LINK_DIR_CHILD, LINK_ISECT_CRVSURF), 1);

    // A station of normal x at x = 0.1 cuts the line across the x axis once.
    auto* across = new LineClass(Pt3D(-1, 5, 0), Pt3D(1, 5, 0));
    thelist->Insert(across);
    auto* station = new SurfClass();
    station->m_flags.SetSubType(SurfClass::kPlane);
    station->normal = Pt3D(1, 0, 0);
    const Pt3D at(0.1, 0, 0);
    // One point together with the normal fixes the plane, so no further points are assigned.
    station->AssignPts(&at, 1);
    thelist->Insert(station);
    kvoList stations, cut;
    stations.Add(station);
    cut.Add(across);
    EXPECT_EQ(SURF_CutByStations(&stations, &cut), 1);
    kvoList nodes;
    LINK_GetLinks(nodes, across, LINK_DIR_CHILD, LINK_PLNCURVE_ISECT);
    ASSERT_EQ(nodes.Qty(), 1);
    kvoList hits;
    // The node itself carries no position to compare, so the point is fetched from beneath it.
    LINK_GetLinks(hits, static_cast<EntData*>(nodes.Data(0)), LINK_DIR_CHILD, LINK_PLNCURVE_ISECT);
    ASSERT_EQ(hits.Qty(), 1);
    EXPECT_NEAR(static_cast<EntData*>(hits.Data(0))->GetPts(0).x, 0.1, 1e-9);
}

TEST_F(SurfaceUtilities, UntrimReplacesTheSurfaceAndLeavesItAsItWas) {
    ASurfClass* flat = Square(false);
    double before = 0;
    ASSERT_TRUE(GEI_SurfaceArea(flat, &before));
    // Kept to compare the pointer later: if the surface were converted in place and not on a copy,
    // it would no longer hold this body.
    ENTITY* body = flat->m_body;
    const long commands = undo->UndoCount();
    ASurfClass* plain = SURF_Untrim(flat);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->m_flags.subtype, 225);
    EXPECT_EQ(undo->UndoCount(), commands + 1);
    EXPECT_TRUE(flat->m_flags.deleted) << "replaced";
    EXPECT_EQ(flat->m_body, body) << "converted on a copy";
    // One undo has to bring the source back, and its area must match the first measurement, which
    // shows that the shape was not altered along the way.
    UNDO_UndoCmd(0);
    EXPECT_FALSE(flat->m_flags.deleted);
    double after = 0;
    ASSERT_TRUE(GEI_SurfaceArea(flat, &after));
    EXPECT_NEAR(after, before, 1e-9);
}

// A line swept down onto a flat surface splits it in two: the imprint replaces its target
// under one undo command, and undoing it shows the target again.
TEST_F(SurfaceUtilities, AnImprintOnASurfaceReplacesItsTarget) {
    ASurfClass* flat = Square(false);
    // Swept along z, the line lands on x = 0 and runs from y = -2 to 2, past both edges of the
    // square at y = -1 and 1. It therefore cuts right across and leaves two faces.
    auto* line = new LineClass(Pt3D(0, -2, 2), Pt3D(0, 2, 2));
    thelist->Insert(line);
    kvoList curves;
    curves.Add(line);
    const long commands = undo->UndoCount();
    EntData* made = SURF_ImprintCurves(&curves, flat, -1, Pt3D(0, 0, 1), Pt3D(0, 0, 0), 2);
    ASSERT_NE(made, nullptr);
    // The pass returns a general entity, so the cast also checks that the imprint on a surface is
    // itself a surface.
    ASurfClass* imprint = ASURF_Cast(made);
    ASSERT_NE(imprint, nullptr);
    EXPECT_EQ(imprint->m_flags.subtype, 60);
    long faces = 0, edges = 0;
    ASSERT_EQ(GEI_GetFaceEdgeQty(imprint, faces, edges), 1);
    EXPECT_EQ(faces, 2);
    // Unlike an untrim, which marks its source deleted, an imprint hides its target through the
    // membership flag, so undo is checked on that flag.
    EXPECT_EQ(flat->m_flags.membership, 1) << "the target is hidden";
    EXPECT_EQ(undo->UndoCount(), commands + 1);
    UNDO_UndoCmd(0);
    EXPECT_EQ(flat->m_flags.membership, 0);
}

TEST_F(SurfaceUtilities, AProjectionHangsItsCurvesUnderANodeAndAFailedImprintLeavesNothing) {
    ASurfClass* flat = Square(false);
    // This line spans only x = -0.5 to 0.5, so its projection ends inside the square and does not
    // divide it.
    auto* line = new LineClass(Pt3D(-0.5, 0, 2), Pt3D(0.5, 0, 2));
    thelist->Insert(line);
    kvoList curves;
    curves.Add(line);
    const long commands = undo->UndoCount();
    ASurfClass* node = SURF_ProjectCurves(&curves, flat, 0, Pt3D(0, 0, 1), Pt3D(0, 0, 0), 1);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_flags.subtype, 50);
    EXPECT_EQ(node->m_flags.membership, 1);
    EXPECT_EQ(node->m_constructDoubles[0], 1);
    EXPECT_EQ(undo->UndoCount(), commands + 1);
    EXPECT_GE(LINK_CountLinks(node, LINK_DIR_CHILD, LINK_ISECT_CRVSURFPROJ), 1);

    // An imprint that cannot be built is not left in the drawing outside the undo history.
    long before = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        ++before;
    EntData* imprint = SURF_ImprintCurves(&curves, flat, 0, Pt3D(0, 0, 1), Pt3D(0, 0, 0), 1);
    // Both outcomes are accepted, and each must be complete: a failure leaves no entity, link,
    // command or hidden target, while a success is one command with the target hidden.
    if (!imprint) {
        long after = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            ++after;
        EXPECT_EQ(after, before);
        // The one extra command is the projection's, so the failed imprint has added none.
        EXPECT_EQ(undo->UndoCount(), commands + 1);
        EXPECT_EQ(flat->m_flags.membership, 0) << "the target stays shown";
        EXPECT_EQ(LINK_CountLinks(line, LINK_DIR_CHILD, LINK_BODY_IMPRINT), 0);
    } else {
        // Two commands by now: the projection and the imprint.
        EXPECT_EQ(undo->UndoCount(), commands + 2);
        EXPECT_EQ(flat->m_flags.membership, 1) << "the imprint replaces its target";
    }
}

TEST_F(SurfaceUtilities, AnOptionCutPutsEachStationsResultsOnALayerNamedAfterIt) {
    ASSERT_NE(layerlist, nullptr);
    // The unit type decides how the station's position is written in the layer name. The station
    // stands at x = 2 and the name carries 50.8, which is 2 * 25.4, the millimetres in two inches.
    prefs->m_units->m_unitType = 4;
    auto* station = new SurfClass();
    station->m_flags.SetSubType(SurfClass::kPlane);
    station->normal = Pt3D(1, 0, 0);
    const Pt3D at(2, 0, 0);
    station->AssignPts(&at, 1);
    thelist->Insert(station);
    // Runs from x = 0 to 4 at y = 1, so the station cuts it once, at (2, 1, 0).
    auto* across = new LineClass(Pt3D(0, 1, 0), Pt3D(4, 1, 0));
    thelist->Insert(across);
    // The work layer is noted first because the cut puts results on other layers and has to leave
    // the user's choice as it was.
    const unsigned short work = layerlist->GetWork();
    kvoList stations, cut;
    stations.Add(station);
    cut.Add(across);
    EXPECT_EQ(SURF_CutByStations(&stations, &cut, true), 1);
    char number[256] = {}, symbol[256] = {};
    // The limit of 255 leaves room for the terminator in buffers of 256. The expected name is put
    // together from the same formatting calls, so the test does not depend on how the number or
    // the symbol is written.
    STR_Format(50.8, number, 255, 0, 0);
    UNIT_GetSymbol(-1, 2, symbol, 255, 0);
    const std::string expected = SS_Text(1526) + number + symbol;
    EXPECT_EQ(SURF_StationLayerName(station), expected);
    kvoList nodes, hits;
    LINK_GetLinks(nodes, across, LINK_DIR_CHILD, LINK_PLNCURVE_ISECT);
    ASSERT_EQ(nodes.Qty(), 1);
    // The first query gives the node and this one the point under it. It is the point's layer that
    // is checked.
    LINK_GetLinks(hits, static_cast<EntData*>(nodes.Data(0)), LINK_DIR_CHILD, LINK_PLNCURVE_ISECT);
    ASSERT_EQ(hits.Qty(), 1);
    char name[256] = {};
    layerlist->GetName(static_cast<EntData*>(hits.Data(0))->m_flags.layerId, name, 255);
    EXPECT_EQ(std::string(name), expected) << "the point is on the station's layer";
    layerlist->GetName(station->m_flags.layerId, name, 255);
    // rfind with position 0 can match only at the start, so this tests that the layer's name
    // begins with the parent text, whatever follows it.
    EXPECT_EQ(std::string(name).rfind(SS_Text(4804), 0), 0u) << "the station moved to the parent";
    EXPECT_EQ(layerlist->GetWork(), work) << "the work layer is back";
    // The unit type is put back by hand, as it was changed directly in the preferences.
    prefs->m_units->m_unitType = 1;
}

TEST_F(SurfaceUtilities, ATrimHangsItsPiecesUnderANodeAndARebuildOfThreeIsOneCommand) {
    ASurfClass* flat = Square(false);
    // Stands on x = 0 and cuts the flat square into halves, hence the two or more pieces expected
    // below.
    ASurfClass* upright = Square(true);
    kvoList cutters;
    cutters.Add(upright);
    const long commands = undo->UndoCount();
    ASurfClass* node = SURF_TrimSurface(flat, &cutters);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_flags.subtype, 55);
    EXPECT_EQ(node->m_flags.membership, 1);
    EXPECT_EQ(flat->m_flags.membership, 1) << "the trimmed surface is hidden";
    // The two parents are the trimmed surface and its single cutter.
    EXPECT_EQ(LINK_CountLinks(node, LINK_DIR_PARENT, LINK_TRIM_SURF), 2);
    EXPECT_GE(LINK_CountLinks(node, LINK_DIR_CHILD, LINK_TRIM_SURF), 2) << "the pieces";
    EXPECT_EQ(undo->UndoCount(), commands + 1);

    kvoList three;
    // The middle square is upright and the others are flat, so the batch is not three copies of
    // one shape.
    for (int i = 0; i < 3; ++i)
        three.Add(Square(i == 1));
    const long before = undo->UndoCount();
    EXPECT_EQ(SURF_RebuildSurfaces(&three), 3);
    EXPECT_EQ(undo->UndoCount(), before + 1);
    for (long i = 0; i < three.Qty(); ++i)
        EXPECT_TRUE(static_cast<EntData*>(three.Data(i))->m_flags.deleted) << "replaced";
    // A single undo must restore all three sources, since their replacements share one command.
    UNDO_UndoCmd(0);
    for (long i = 0; i < three.Qty(); ++i)
        EXPECT_FALSE(static_cast<EntData*>(three.Data(i))->m_flags.deleted);
}

TEST_F(SurfaceUtilities, TheOptionKeyTappedAloneOpensTheStitchOptionsOfTheJoin) {
    int opened = 0;
    // The responder captures locals by reference, so the slot is cleared before the test returns.
    // It fills in the dialog as a user would and answers 1 to accept.
    DLG_StitchOptsResponderSlot() = [&](kvoStitchOptsDlgC& d) {
        ++opened;
        EXPECT_FALSE(d.VolumeCheckOffered());
        d.SetMaxStitchGapSize(0.5);
        d.SetSimplifyToAnalytics(1);
        return short(1);
    };
    // The starting values differ from the dialog's 0.5 and 1, so the checks below can tell that
    // the answers were copied back into the options.
    surfaceOptions.gMaxStitchGapSize = 0.1;
    surfaceOptions.gSimplifyStitch = 0;
    globals->m_optionKey = 77;
    EXPECT_EQ(surfutils::JoinOptions('a'), 1);
    EXPECT_EQ(opened, 0) << "held with a key";
    // The dialog belongs to the release: the call with 'a' while the key is down opens nothing,
    // and the call after the release opens it exactly once.
    globals->m_optionKey = -1;
    EXPECT_EQ(surfutils::JoinOptions(0), 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(surfaceOptions.gMaxStitchGapSize, 0.5);
    EXPECT_EQ(surfaceOptions.gSimplifyStitch, 1);
    globals->m_optionKey = 0;
    DLG_StitchOptsResponderSlot() = nullptr;
    surfaceOptions.gMaxStitchGapSize = 0.1;
    surfaceOptions.gSimplifyStitch = 0;
}

} // namespace
