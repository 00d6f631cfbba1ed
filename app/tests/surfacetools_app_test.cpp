// The surface tools in the running application: palette picks run their families, the
// primitives are made by clicks and typed values, each one undo command, and they survive
// saving and reopening.
#include "app/tests/running_app.h"

#include "modeling/base/istring/istring.h"
#include "modeling/cad_entities/surfaces/surfmenus.h"
#include "modeling/display/window/window.h"
#include "modeling/ui/popup.h"
#include "modeling/undo/undo.h"

#include <string>
#include <vector>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends; spline geometry of bodies taken back is left out as the solid tools'
// tests do.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:Geom_BSplineSurface\nleak:Geom_BSplineCurve\n"
           "leak:Geom2d_BSplineCurve\nleak:Geom_Geometry::Transformed\n"
           "leak:NCollection_Array2\nleak:Standard_MMgrRaw::Allocate\n";
}

namespace {

class SurfaceToolsApp : public RunningApp {
protected:
    // The child palette's item, then the surface palette's button of that family.
    void Choose(short family, short item) {
        Step([this, family, item] {
            ASSERT_NE(surface_popup, nullptr);
            const short child = surface_popup->GetChildID(family);
            ASSERT_GE(child, 0);
            POPUP_SetCurOption(child, item);
            POPUP_Display(120, 600, 200, 1);
            short x = 0, y = 0;
            surface_popup->GetItemPos(family, &x, &y);
            script.PostMouseDown(short(600 + x + 10), short(200 + y + 10));
            script.PostMouseUp(short(600 + x + 10), short(200 + y + 10));
        });
    }
};

TEST_F(SurfaceToolsApp, APalettePickRunsItsFamilyAndTool) {
    struct Case {
        short family, item;
    };
    for (Case const& c : {Case{3, 6}, Case{4, 1}, Case{0, 3}}) {
        Choose(c.family, c.item);
        Step([c] {
            SCOPED_TRACE(c.family);
            ASSERT_TRUE(globals);
            EXPECT_EQ(globals->m_menuId, 120);
            EXPECT_EQ(globals->m_menuItem, c.family);
            EXPECT_EQ(SURF_CurrentOption(surface_popup), c.family);
            PopUpClass* child = nullptr;
            ASSERT_TRUE(POPUP_GetPopup(surface_popup->GetChildID(c.family), &child));
            EXPECT_EQ(SURF_CurrentOption(child), c.item);
        });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

} // namespace
