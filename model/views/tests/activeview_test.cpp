/*
 * Takes VIEW_SetActiveView through the codes 1 to 5 with a sheet view and one drawing view, and
 * checks curview, curDrawView and the active view in the globals after each call of the table.
 */
#include "model/drafting/auxview.h"
#include "model/globals/globals.h"
#include "model/views/activeview.h"

#include <gtest/gtest.h>

namespace {

TEST(ActiveView, EnteringSettingAsideAndLeavingADrawingView) {
    GlobalClass g;
    globals = &g;
    ViewClass sheet;
    AuxViewClass drawingView;
    curview = curDrawView = &sheet;
    EXPECT_EQ(VIEW_SetActiveView(1), 0); // no drawing view is active
    EXPECT_EQ(VIEW_SetActiveView(2), 1);

    g.m_activeAuxView = &drawingView;
    struct Case {
        short how;
        ViewClass* curview;
        AuxViewClass* active;
    };
    // The order of the rows matters, since each call starts from the state the last one left: 4
    // can bring the drawing view back because 3 set it aside.
    const Case cases[] = {{1, drawingView.OwnView(), &drawingView},
                          {3, &sheet, nullptr},
                          {4, drawingView.OwnView(), &drawingView},
                          {2, &sheet, &drawingView},
                          {5, &sheet, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        EXPECT_EQ(VIEW_SetActiveView(c.how), 1);
        EXPECT_EQ(curview, c.curview);
        EXPECT_EQ(curDrawView, &sheet);
        EXPECT_EQ(g.m_activeAuxView, c.active);
    }
    VIEW_ResetSaveActive();
    EXPECT_EQ(VIEW_SavedActiveView(), nullptr);
    curview = curDrawView = nullptr;
    globals = nullptr;
}

} // namespace
