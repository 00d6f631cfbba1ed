// The Verify menu in the running application: Properties picked with the mouse reports the
// selected solid's mass properties and the selected curves' planar profile.
#include "app/tests/running_app.h"

#include "modeling/cad_entities/core/entlistedit.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/solids/primitives.h"
#include "modeling/dialogs/verifydlgs.h"
#include "modeling/display/window/window.h"
#include "modeling/misc/entsel.h"

#include <vector>

namespace {

class VerifyApp : public RunningApp {};

TEST_F(VerifyApp, PropertiesFromTheMenuReportTheSolidAndTheCurvesProfile) {
    std::vector<VerifyReport> reports;
    DLG_VerifyResponderSlot() = [&](VerifyReport& r) {
        reports.push_back(r);
        return short(1);
    };
    BlockClass* block = nullptr;
    Step([&] {
        const Pt3D c[4] = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}};
        for (int i = 0; i < 4; ++i) {
            auto* line = new LineClass(c[i], c[(i + 1) % 4]);
            thelist->Insert(line);
            line->Regen();
            gSelect->SelectOne(line, 0, 1, 0);
        }
        block = new BlockClass(Pt3D(10, 0, 0), 1, 1, 1);
        thelist->Insert(block);
        gSelect->SelectOne(block, 0, 1, 0);
        ENTLIST_SetMenus(1); // as a selection by the mouse does
        PickFromMenu(script, 137, 9);
    });
    Step([&] {
        ASSERT_EQ(reports.size(), 2u);
        EXPECT_EQ(reports[0].kind, VerifyDialog::MassProperties);
        ASSERT_EQ(reports[0].objects.size(), 1u);
        EXPECT_EQ(reports[0].objects[0], block);
        ASSERT_EQ(reports[1].kind, VerifyDialog::PlanarProperties);
        EXPECT_NEAR(reports[1].values.at(0), 6, 1e-6) << "the 2 x 3 profile's area";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
    DLG_VerifyResponderSlot() = nullptr;
}

} // namespace
