/*
 * Checks the sizing and scrolling arithmetic of the symbol library dialog through static
 * functions, without making a dialog object. The tests fit a window size to whole cells, pick the
 * scroll direction from the window's shape, place the scroll bars, derive their limits and number
 * the cells. Orientation 101 scrolls vertically and 102 horizontally. The tables share one
 * geometry, so a changed margin or cell step in the dialog shows up in several of them.
 */
#include "interaction/dialogs/symlibdlg.h"

#include <gtest/gtest.h>

using Dlg = kvoSymbolLibraryDlgC;

TEST(SymbolLibraryGrid, SizesFitWholeCellsWithTheirMinimums) {
    struct Case {
        unsigned orientation;
        short width, height;
        unsigned short rows, columns;
        short fitWidth, fitHeight;
    };
    // The fitted sizes grow by 38 a cell: horizontal gives 38 * columns + 20 by 38 * rows + 41,
    // vertical gives 38 * columns + 41 by 38 * rows + 62. A fit can exceed the request: 400x100
    // yields 2 rows and a height of 2 * 38 + 41 = 117.
    const Case cases[] = {
        // Horizontal: at least 5 columns and 1 row.
        {102, 248, 79, 1, 6, 248, 79},
        {102, 10, 10, 1, 5, 210, 79},
        {102, 400, 100, 2, 10, 400, 117},
        {102, 39, 60, 1, 5, 210, 79},
        // Vertical: at least 1 column and 3 rows.
        {101, 100, 400, 9, 2, 117, 404},
        {101, 10, 10, 3, 1, 79, 176},
        {101, 60, 157, 3, 1, 79, 176},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orientation << " " << c.width << "x" << c.height);
        short w = c.width, h = c.height;
        unsigned short rows = 0, columns = 0;
        Dlg::_CalcWdHtRowsCols(c.orientation, w, h, rows, columns);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(w, c.fitWidth);
        EXPECT_EQ(h, c.fitHeight);
    }
}

TEST(SymbolLibraryGrid, ATallWindowScrollsVerticallyAndAWideOneHorizontally) {
    unsigned orientation = Dlg::kHorizontal;
    short w = 100, h = 400;
    unsigned short rows = 0, columns = 0;
    Dlg::_FitWdHtRowsCols(orientation, w, h, rows, columns);
    EXPECT_EQ(orientation, Dlg::kVertical);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(rows, 9);

    // The orientation is still the vertical one set by the call before, so this covers the switch
    // back.
    w = 600, h = 120;
    Dlg::_FitWdHtRowsCols(orientation, w, h, rows, columns);
    EXPECT_EQ(orientation, Dlg::kHorizontal);
    EXPECT_EQ(columns, 15);
    EXPECT_EQ(rows, 2);

    // A grid that suits its orientation keeps it.
    w = 248, h = 79;
    Dlg::_FitWdHtRowsCols(orientation, w, h, rows, columns);
    EXPECT_EQ(orientation, Dlg::kHorizontal);
    orientation = Dlg::kVertical;
    w = 100, h = 400;
    Dlg::_FitWdHtRowsCols(orientation, w, h, rows, columns);
    EXPECT_EQ(orientation, Dlg::kVertical);
}

TEST(SymbolLibraryGrid, ScrollBarsStandBesideAndBelowTheGrid) {
    // The first argument picks the bar, the second the dialog's orientation. The right edge keeps
    // 5 from the window's: 117 - 5 = 112.
    EXPECT_EQ(Dlg::ScrollBarRect(101, 101, 3, 2, 117, 176), kvoRect(96, 5, 112, 129));
    EXPECT_EQ(Dlg::ScrollBarRect(101, 102, 1, 6, 248, 79), kvoRect(227, 5, 243, 53));
    EXPECT_EQ(Dlg::ScrollBarRect(102, 101, 3, 2, 117, 176), kvoRect(5, 134, 112, 171));
    // Horizontal: starts at ((228 + 1) / 40) * 20 + 15.
    EXPECT_EQ(Dlg::ScrollBarRect(102, 102, 1, 6, 248, 79), kvoRect(115, 58, 243, 74));
}

TEST(SymbolLibraryGrid, ScrollLimitsCoverTheIconsBeyondOnePage) {
    struct Case {
        unsigned orientation;
        unsigned short rows, columns;
        long count, maximum, page, line;
        bool enabled;
    };
    // With 7 icons in 3 rows of 2, 4 rows are needed, so the maximum is (4 - 3) * 2 = 2 and a page
    // is 3 * 2 = 6. When all icons fit, the maximum is 1, and page and line both equal the column
    // count.
    const Case cases[] = {
        {101, 3, 2, 11, 6, 6, 2, true}, // 6 rows of 2 needed, 3 shown
        {101, 3, 2, 7, 2, 6, 2, true},
        {102, 1, 6, 20, 14, 6, 1, true}, // 20 columns of 1, 6 shown
        {102, 2, 5, 11, 2, 10, 2, true},
        {102, 1, 6, 6, 1, 6, 6, false}, // all fit: disabled
        {101, 3, 2, 0, 1, 2, 2, false},
        {102, 2, 5, 3, 1, 5, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.orientation << " " << c.rows << "x" << c.columns << " n " << c.count);
        const auto l = Dlg::CalcScrollLimits(c.orientation, c.rows, c.columns, c.count);
        EXPECT_EQ(l.maximum, c.maximum);
        EXPECT_EQ(l.page, c.page);
        EXPECT_EQ(l.line, c.line);
        EXPECT_EQ(l.enabled, c.enabled);
    }
}

TEST(SymbolLibraryGrid, CellsAreNumberedAlongTheScrollDirection) {
    // Vertical scrolling: row by row; horizontal: column by column.
    EXPECT_EQ(Dlg::CellIndex(101, 0, 1, 1, 3, 2), 3);
    // Scrolled to cell 4, row 0, column 1: 4 + 0 * 2 + 1 = 5.
    EXPECT_EQ(Dlg::CellIndex(101, 4, 0, 1, 3, 2), 5);
    EXPECT_EQ(Dlg::CellIndex(102, 0, 1, 1, 2, 5), 3);
    // Scrolled to cell 2, row 0, column 3: 2 + 3 * 2 + 0 = 8.
    EXPECT_EQ(Dlg::CellIndex(102, 2, 0, 3, 2, 5), 8);
}
