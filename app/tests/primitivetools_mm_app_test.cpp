// The primitive tools' first use in a drawing measured in millimetres: the block tool offers
// 10 mm, and the sizes of the last block are offered again in every mode. A program of its own,
// since the first use happens once a run.
#include "app/tests/solidtools_app.h"

#include "foundation/units/units.h"
#include "model/preferences/prefs.h"

#include <utility>
#include <vector>

#include "app/tests/modeler_leaks.h"
#include "foundation/toolstore/families.h"

namespace {

class PrimitiveToolsMillimetres : public SolidToolsApp {
protected:
    // The fields as shown, in millimetres.
    static std::vector<double> Millimetres(int first, int count) {
        std::vector<double> out;
        for (int i = first; i < first + count; ++i)
            out.push_back(gQBar->values[i]); // the bar shows the display unit
        return out;
    }
};

TEST_F(PrimitiveToolsMillimetres, TheFirstBlockOffersTenMillimetresAndThenTheLastSizes) {
    onStarted = [] {
        prefs->m_units->m_unitType = 4;
        STORE_Families().solids.LastBlockSelect = 0;
    };
    Choose(primitives_popup, 0, 2);
    Step([] {
        ASSERT_TRUE(gQBar->active);
        const std::vector<double> mm = Millimetres(3, 3);
        for (double v : mm)
            EXPECT_NEAR(v, 10.0, 1e-9);
    });
    // 20 x 30 x 40 mm typed and Return.
    TypeFields(3, {"20", "30", "40"});
    Step([] {
        const std::vector<double> mm = Millimetres(3, 3);
        EXPECT_NEAR(mm[0], 20.0, 1e-9);
        EXPECT_NEAR(mm[1], 30.0, 1e-9);
        EXPECT_NEAR(mm[2], 40.0, 1e-9);
    });
    ClickPromptField(1);
    Step([] {
        EXPECT_EQ(gQBar->fieldCount, 8);
        const std::vector<double> mm = Millimetres(6, 2);
        EXPECT_NEAR(mm[0], 20.0, 1e-9);
        EXPECT_NEAR(mm[1], 30.0, 1e-9);
    });
    ClickPromptField(2);
    Step([] {
        const std::vector<double> mm = Millimetres(3, 3);
        EXPECT_NEAR(mm[0], 20.0, 1e-9);
        EXPECT_NEAR(mm[1], 30.0, 1e-9);
        EXPECT_NEAR(mm[2], 40.0, 1e-9);
        EXPECT_EQ(STORE_Families().solids.LastBlockSelect, 2);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(PrimitiveToolsMillimetres, FlatDiagonalCylindersAndPrismsKeepTheirHeightInInches) {
    onStarted = [] {
        prefs->m_units->m_unitType = 4;
        STORE_Families().solids.LastCylinderSelect = 2;
        STORE_Families().solids.LastPrismSelect = 2;
    };
    for (short item : {short(3), short(6)}) {
        Choose(primitives_popup, 0, item);
        // Three points in the top view's plane: the box has no height of its own.
        Step([this] {
            for (auto [x, y] : {std::pair<short, short>{200, 150}, {320, 230}, {360, 260}})
                PostClickLocal(x, y);
        });
        Escape();
    }
    Step([] {
        const double tenMillimetres = 10.0 / 25.4;
        const std::vector<SolidClass*> cylinders = Live(142), prisms = Live(137);
        ASSERT_EQ(cylinders.size(), 1u);
        ASSERT_EQ(prisms.size(), 1u);
        EXPECT_NEAR(cylinders[0]->data.D4, tenMillimetres, 1e-9) << "the tool's height, once";
        EXPECT_NEAR(prisms[0]->data.D1, tenMillimetres, 1e-9) << "not the number of sides";
        EXPECT_EQ(prisms[0]->data.S1, 6);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
