// The primitive tools' first use in a drawing measured in millimetres: the block tool offers
// 10 mm, and the sizes of the last block are offered again in every mode. A program of its own,
// since the first use happens once a run.
#include "app/tests/solidtools_app.h"

#include "modeling/base/units/units.h"
#include "modeling/preferences/prefs.h"

#include <utility>
#include <vector>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends. Open CASCADE 7.6 loses the spline copies its trimmed curves and its
// non-uniform transform make (the ellipsoid and the elliptic cylinder are built through them);
// its libraries keep no frame pointers, so only the slow unwinder sees those frames to tell
// them from our own leaks.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:BRepTools_GTrsfModification\n"
           "leak:Geom_TrimmedCurve::Geom_TrimmedCurve\nleak:Geom2d_TrimmedCurve::Geom2d_"
           "TrimmedCurve\n";
}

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
        LastBlockSelect = 0;
    };
    Choose(primitives_popup, 0, 2);
    Step([this] {
        ASSERT_TRUE(gQBar->active);
        const std::vector<double> mm = Millimetres(3, 3);
        for (double v : mm)
            EXPECT_NEAR(v, 10.0, 1e-9);
        // 20 x 30 x 40 mm typed and Return.
        WindowRef status = SYS_WindowOfId(StatusWindowId);
        ASSERT_TRUE(status);
        const char* texts[3] = {"20", "30", "40"};
        for (int k = 0; k < 3; ++k)
            SYS_SetEditBox(gQBar->edits[3 + k], texts[k], 10500);
        SysTextBox* box = SYS_TextBox(gQBar->edits[3]);
        ASSERT_TRUE(box);
        const short h = static_cast<short>(status->content.left + box->dest.left + 3);
        const short v = static_cast<short>(status->content.top + box->dest.top + 3);
        script.PostMouseDown(h, v);
        script.PostMouseUp(h, v);
        script.PostKeyDown('\r', 36);
        script.PostKeyUp('\r', 36);
    });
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
        EXPECT_EQ(LastBlockSelect, 2);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(PrimitiveToolsMillimetres, FlatDiagonalCylindersAndPrismsKeepTheirHeightInInches) {
    onStarted = [] {
        prefs->m_units->m_unitType = 4;
        LastCylinderSelect = 2;
        LastPrismSelect = 2;
    };
    for (short item : {short(3), short(6)}) {
        Step([this, item] {
            POPUP_SetCurOption(primitives_popup->GetMenuID(), item);
            POPUP_Display(solids_popup->GetMenuID(), 600, 200, 1);
            short x = 0, y = 0;
            solids_popup->GetItemPos(0, &x, &y);
            script.PostMouseDown(short(600 + x + 10), short(200 + y + 10));
            script.PostMouseUp(short(600 + x + 10), short(200 + y + 10));
        });
        // Three points in the top view's plane: the box has no height of its own.
        Step([this] {
            for (auto [x, y] : {std::pair<short, short>{200, 150}, {320, 230}, {360, 260}}) {
                SYS_LocalToGlobal(CurrentId(), &x, &y);
                script.PostMove(x, y);
                script.PostMouseDown(x, y);
                script.PostMouseUp(x, y);
            }
        });
        Step([this] {
            script.PostKeyDown(27, 53);
            script.PostKeyUp(27, 53);
        });
    }
    Step([] {
        const double tenMillimetres = 10.0 / 25.4;
        std::vector<SolidClass*> cylinders, prisms;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (auto* s = dynamic_cast<SolidClass*>(e->Data()); s && !s->m_flags.deleted) {
                if (s->m_flags.subtype == 142) cylinders.push_back(s);
                if (s->m_flags.subtype == 137) prisms.push_back(s);
            }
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
