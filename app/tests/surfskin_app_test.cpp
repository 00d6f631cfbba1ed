// A skin asked for through more sections than it takes: every one of the lines shift-clicked in
// one pick reaches the tool, which refuses the lot with its message and makes nothing. Skins
// normal to their sections and drafted skins, asked for in the skin options opened by an Option
// tap, are made through the picked circles.
#include "app/tests/surftools_app.h"
#include "foundation/toolstore/families.h"

#include "foundation/toolstore/families.h"
#include "interaction/dialogs/advskinoptsdlg.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"

#include <vector>

namespace {

class SurfSkinApp : public SurfToolsApp {
protected:
    void SetUp() override {
        SurfToolsApp::SetUp();
        Step([] { FreeSnapping(); });
    }
};

TEST_F(SurfSkinApp, FiftyOneShiftClickedLinesAreAllPickedAndTheSkinIsRefused) {
    constexpr int kLines = 51;
    SurfCensus before;
    Step([&before] {
        for (int i = 0; i < kLines; ++i)
            Put(new LineClass(Pt3D(0.2 * i, 0, 0), Pt3D(0.2 * i, 1, 0)));
        FitWide(Pt3D(0, 0, 0), Pt3D(0.2 * (kLines - 1), 1, 0));
        before = Count();
    });
    Choose(1, 1); // the skin
    std::vector<Pt3D> picks;
    for (int i = 0; i < kLines; ++i)
        picks.push_back(Pt3D(0.2 * i, 0.5, 0));
    ShiftClicks(picks);
    Step([this, &before] {
        EXPECT_TRUE(Made(13).empty());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, SS_Text(1512));
        EXPECT_EQ(Count(), before);
        EXPECT_EQ(Commands(), 0);
    });
    Escape();
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SurfSkinApp, TheSkinOptionsMakeSkinsNormalToTheirSectionsAndDraftedSkins) {
    struct Case {
        const char* name;
        short perpendicular, draft;
        short start, end; // degrees
        double x;         // where its circles stand
    } const cases[] = {
        {"normal to the sections", 1, 0, 0, 0, 0},
        {"ten degrees out and ten in", 0, 1, 10, -10, 8},
    };
    const Case* asked = nullptr;
    AdvSkinOptsResponderSlot() = [&asked](kvoAdvSkinOptsDlgC& d) {
        d.m_perpendicular = asked->perpendicular;
        d.m_useDraft = asked->draft;
        d.m_draftStart = asked->start;
        d.m_draftEnd = asked->end;
        return short(1);
    };
    SurfCensus before;
    Step([&cases, &before] {
        for (const Case& c : cases) {
            Put(new CircleClass(Pt3D(c.x, 0, 0), 1, Pt3D(0, 0, 1)));
            Put(new CircleClass(Pt3D(c.x, 0, 2), 2, Pt3D(0, 0, 1)));
        }
        FitWide(Pt3D(-2, -2, 0), Pt3D(10, 2, 2));
        before = Count();
    });
    Choose(1, 1); // the skin
    // The plain skin between the circles is the frustum's side, pi (1 + 2) sqrt(5).
    const double frustum = 3.14159265358979323846 * 3 * std::sqrt(5.0);
    size_t made = 0;
    for (const Case& c : cases) {
        Step([&asked, &c] { asked = &c; });
        OptionTap();
        ShiftClicks({Pt3D(c.x + 1, 0, 0), Pt3D(c.x, -2, 2)});
        Step([this, &c, &made, frustum] {
            SCOPED_TRACE(c.name);
            const std::vector<ASurfClass*> skins = Made(13);
            ASSERT_EQ(skins.size(), ++made) << (boxes.empty() ? "" : boxes[0].text);
            ASurfClass* s = skins.back();
            EXPECT_EQ(s->m_intA, c.perpendicular);
            if (c.draft) {
                EXPECT_EQ(s->m_constructDoubles[4], c.start + 360);
                EXPECT_EQ(s->m_constructDoubles[5], c.end + 360);
            }
            // Leaving the circles square to their planes (or by the drafts) bends the side away
            // from the frustum's straight lines.
            EXPECT_GT(std::fabs(Area(s) - frustum), 0.1);
            EXPECT_TRUE(boxes.empty());
        });
    }
    Escape();
    // The options are kept with the skins: reopened, they are made again the same.
    CheckUndoRedoAndReopen("skins_normal_and_drafted.vq3", &before);
    Step([] {
        SurfaceOptions& options = STORE_Families().surfaces;
        options.gSkinPerp = options.gUseDraft = 0;
        options.gDraftStart = options.gDraftEnd = 0;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
    AdvSkinOptsResponderSlot() = nullptr;
}

} // namespace
