// A text as the profile of the solid tools in the running application: thickened from the
// Utils palette into letters of its outline's area, and added onto a block, whose new faces are
// shown selected while the tool waits for the next target.
#include "app/tests/solidtools_app.h"

#include "modeling/acis/gei_planar_faces.h"
#include "modeling/base/kvolist.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/misc/text.h"
#include "modeling/cad_entities/solids/solidprofiletools.h"
#include "modeling/cad_entities/surfaces/ssurf.h"
#include "modeling/macfiles/sys_fonts.h"

#include <cstring>
#include <vector>

#include "app/tests/modeler_leaks.h"

namespace {

class TextFeaturesApp : public SolidToolsApp {
protected:
    // "IO" two units high at the origin in the top plane, put into the drawing ready for picks;
    // the area of its outline's faces.
    static TextClass* AddText(double* area) {
        auto* text = new TextClass(Pt3D(0, 0, 0));
        text->m_flags.SetSubType(2);
        std::strcpy(text->m_text, "IO");
        text->SetHeight(2.0f, 1);
        text->SetTextType(SYS_GetFontNumber("DejaVu Sans"));
        EXPECT_TRUE(text->IsTrueType()) << "DejaVu Sans is an outline font";
        thelist->Insert(text);
        text->CalcExtents(17); // its box, for the pick, as a placed text has
        text->DrawAllWindows(1);
        kvoList curves;
        EXPECT_GT(TEXT_ToCurveList(text, &curves, nullptr), 0);
        ASurfClass face;
        EXPECT_GT(GEI_CurveToFaces(&curves, &face), 0);
        EXPECT_EQ(GEI_SurfaceArea(&face, area), 1);
        for (long i = 0; i < curves.Qty(); ++i)
            delete static_cast<EntData*>(curves.Data(i));
        return text;
    }
};

TEST_F(TextFeaturesApp, AThickenedTextIsItsOutlineAreaTimesTheThickness) {
    TextClass* text = nullptr;
    double area = 0;
    Step([&] {
        FreeSnapping();
        text = AddText(&area);
        gThickness = 0.25;
    });
    Choose(utils_popup, 3, 6);
    Step([&] {
        short x = 0, y = 0;
        curDrawView->ModToWin(Pt3D(0, 0, 0), &x, &y);
        PostClickLocal(x, y);
    });
    Step([&] {
        const std::vector<SolidClass*> made = Live(242);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_GT(area, 0.5);
        EXPECT_NEAR(Volume(made[0]), 0.25 * area, 1e-6);
        EXPECT_EQ(made[0]->data.Status, 0);
        EntData* parent = nullptr;
        ASSERT_TRUE(LINK_GetPLink(made[0]->m_links, LINK_SOLID_THICKEN, 1, &parent));
        EXPECT_EQ(parent, text);
        EXPECT_TRUE(Shown(text)) << "the text stays shown";
        EXPECT_EQ(TopUndo(), SS_Text(1055));
        // A thicker text: the solid is rebuilt from the text again.
        made[0]->data.D1 = 0.5;
        EXPECT_EQ(made[0]->Regen(), 1);
        EXPECT_NEAR(Volume(made[0]), 0.5 * area, 1e-6);
    });
    Undo();
    Step([&] {
        EXPECT_TRUE(Live(242).empty());
        EXPECT_TRUE(Shown(text));
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
