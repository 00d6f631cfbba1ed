// Plane stations: through three points (refused for points on one line), along a curve, and
// moved from the quick bar.
#include "tools/surfaces/surfuio_station.h"

#include "foundation/toolstore/families.h"
#include "model/curves/line.h"
#include "model/solids/tests/solidtools_fixture.h"
#include "model/surfaces/surf.h"
#include "platform/dialogs/msgbox.h"

#include <string>
#include <vector>

namespace {
// The surface tools' options: the store's record of the family.
SurfaceOptions& surfaceOptions = STORE_Families().surfaces;
} // namespace

namespace {

// Collects the messages shown during a test, so that a refusal can be checked without a user to
// answer the box.
class PlaneStations : public SolidTools {
protected:
    void SetUp() override {
        SolidTools::SetUp();
        DLG_MessageBoxResponderSlot() = [this](const char* text, const char*, short) {
            alerts.push_back(text ? text : "");
            return short(1);
        };
    }
    void TearDown() override {
        DLG_MessageBoxResponderSlot() = nullptr;
        SolidTools::TearDown();
    }
    // Lists the live stations in drawing order. The test along a curve relies on new ones coming
    // after those already there.
    static std::vector<SurfClass*> Stations() {
        std::vector<SurfClass*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (auto* s = dynamic_cast<SurfClass*>(el->Data()); s && !s->m_flags.deleted)
                out.push_back(s);
        return out;
    }
    std::vector<std::string> alerts;
};

TEST_F(PlaneStations, ThreePointsMakeAStationUnlessTheyLieOnOneLine) {
    struct Case {
        const char* name;
        Pt3D a, b, c;
        bool made;
        // The normal agrees with (a - b) x (c - b): for the square corner, (1, 0, 0) x (0, 1, 0) =
        // (0, 0, 1). In the other two rows that product is zero, so the points fix no plane.
        Pt3D normal;
    } const cases[] = {
        {"square corner", Pt3D(1, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 1, 0), true, Pt3D(0, 0, 1)},
        {"on one line", Pt3D(0, 0, 0), Pt3D(1, 1, 1), Pt3D(2, 2, 2), false, Pt3D()},
        {"two the same", Pt3D(3, 0, 0), Pt3D(3, 0, 0), Pt3D(0, 5, 0), false, Pt3D()},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        const long commands = undo->UndoCount();
        const size_t before = Stations().size();
        SurfClass* s = SURFUIO_PlaneThrough(c.a, c.b, c.c);
        EXPECT_EQ(s != nullptr, c.made);
        EXPECT_EQ(Stations().size(), before + (c.made ? 1 : 0));
        // A refusal must leave no empty command behind for the user to undo.
        EXPECT_EQ(undo->UndoCount(), commands + (c.made ? 1 : 0));
        EXPECT_EQ(alerts.size(), c.made ? 0u : 1u) << "refused with a message";
        if (s) {
            EXPECT_TRUE(s->IsPlane());
            EXPECT_NEAR_PT(s->normal, c.normal.x, c.normal.y, c.normal.z, 1e-12);
            // The station sits at the first point given, even though the corner of the example is
            // the second.
            EXPECT_NEAR_PT(s->GetPts(0), c.a.x, c.a.y, c.a.z, 1e-12);
        }
    }
}

TEST_F(PlaneStations, StationsAlongACurveRunFromItsStartToItsEnd) {
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    thelist->Insert(line);
    struct Case {
        long n;
        std::vector<double> xs;
    };
    // Three stations on a line of length 4 leave two gaps of 2, hence 0, 2 and 4. A single station
    // has no gap to divide by and stands at the start.
    for (Case const& c : {Case{1, {0}}, Case{3, {0, 2, 4}}}) {
        SCOPED_TRACE(c.n);
        // The station of the first round is still there in the second, so new ones are looked up
        // from this offset.
        const size_t before = Stations().size();
        const long commands = undo->UndoCount();
        EXPECT_EQ(SURFUIO_StationsAlong(line, c.n), c.n);
        EXPECT_EQ(undo->UndoCount(), commands + 1);
        const std::vector<SurfClass*> all = Stations();
        // Stops the test on a wrong count, because the loop below indexes up to it.
        ASSERT_EQ(all.size(), before + c.xs.size());
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_NEAR(all[before + i]->GetPts(0).x, c.xs[i], 1e-9);
            // The normal may point either way along the line, so only its size along x is
            // compared.
            EXPECT_NEAR(std::fabs(all[before + i]->normal.x), 1, 1e-9) << "square to the line";
        }
    }
}

TEST_F(PlaneStations, TheBarMovesTheStationItShows) {
    // A station made from the bar takes its normal from this option, while the typed fields give
    // only its position.
    surfaceOptions.gNorm = Pt3D(0, 1, 0);
    // Nothing highlighted means the first entry creates a station; once that one is highlighted,
    // the same handler moves it.
    QBAR_Hilite(nullptr);
    const long commands = undo->UndoCount();
    Type(&planestation_QBCreate, {1, 2, 3}, 0);
    ASSERT_EQ(Stations().size(), 1u);
    SurfClass* s = Stations()[0];
    EXPECT_NEAR_PT(s->GetPts(0), 1, 2, 3, 1e-12);
    EXPECT_NEAR_PT(s->normal, 0, 1, 0, 1e-12);
    QBAR_Hilite(s);
    Type(&planestation_QBCreate, {4, 5, 6}, 0);
    EXPECT_EQ(Stations().size(), 1u) << "moved, not made again";
    EXPECT_NEAR_PT(s->GetPts(0), 4, 5, 6, 1e-12);
    // Creating and moving are separate commands, so the single undo below takes back the move and
    // keeps the station.
    EXPECT_EQ(undo->UndoCount(), commands + 2);
    UNDO_UndoCmd(0);
    EXPECT_NEAR_PT(s->GetPts(0), 1, 2, 3, 1e-12);
    // The option belongs to the shared store and would otherwise carry this normal into later
    // tests.
    surfaceOptions.gNorm = Pt3D(0, 0, 0);
}

} // namespace
