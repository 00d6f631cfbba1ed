// The text tool and the Text menus in the running application: a text placed by a click and typed
// characters, the next line placed by Return, undone with the keys, and the Font, Size and Style
// commands on the selected text or, with nothing selected, on the current text settings.
#include "app/tests/running_app.h"
#include "display/windows/window.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/filestream/fileio_header.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/ui/menuids.h"
#include "interaction/dialogs/pendlgs.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/annotations/fonttable.h"
#include "model/annotations/group.h"
#include "model/annotations/text.h"
#include "model/annotations/textfontmenu.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/drafting/auxview.h"
#include "model/entities/linkmgr.h"
#include "model/filemgr/appfile.h"
#include "model/filemgr/initable.h"
#include "model/preferences/prefs.h"
#include "model/views/view.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_textedit.h"
#include "platform/system/sys_windowobject.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"
#include "tools/annotations/texttools.h"

#include "interaction/ui/snap/smartcursor.h"
#include "model/undo/undo.h"
#include <filesystem>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

// LeakSanitizer looks this hook up by name at run time, so it needs C linkage and must stay
// outside the unnamed namespace below. A returned line is one suppression: leak reports with
// libfontconfig.so in their stack are dropped, so what that library keeps allocated does not fail
// the test program.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

// Helpers shared by the text tests. A test queues its work with Step and the posting helpers, and
// Run() then carries it out, so whatever a step captures by reference must live until Run()
// returns. An ASSERT inside a step leaves only that lambda; the steps queued behind it are not
// withdrawn by it.
class TextApp : public RunningApp {
protected:
    // Copies the drawing area of the current window row by row, so element i is the pixel at x = i
    // % width, y = i / width. The result is empty when there is no window, no view or no pixel
    // access, which is why several callers compare the sizes of two shots before indexing them.
    static std::vector<uint32_t> DrawingPixels() {
        std::vector<uint32_t> out;
        SysWindow* port = SYS_WindowOfId(globals->m_curWindow);
        SysPortPixels px;
        // WM_BeginPixels stands last in the condition, so that it is not reached when the port or
        // the view is missing and this early return leaves no access open.
        if (!port || !curDrawView || !WM_BeginPixels(port, &px)) return out;
        const int w = curDrawView->SMaxX - curDrawView->SMinX;
        const int h = curDrawView->SMaxY - curDrawView->SMinY;
        // The origin moves the view's (0, 0) to its place in the port's buffer, and the stride is
        // the length of a buffer row, which may be more than w. The mask keeps the low 24 bits, so
        // two pixels of one colour compare equal whatever their top byte holds.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out.push_back(px.data[size_t(y + px.originY) * px.stride + x + px.originX] &
                              0xFFFFFF);
        WM_EndPixels(port);
        return out;
    }
    // The live texts of the current drawing in list order, which lets a test take texts[1] for the
    // one made second. Entities flagged as deleted count as gone. The type is tested before the
    // static_cast, which relies on it. The pointers are borrowed from the list.
    static std::vector<TextClass*> Texts() {
        std::vector<TextClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data() && !e->Data()->m_flags.deleted && e->Data()->m_flags.type == ENT_TEXT)
                out.push_back(static_cast<TextClass*>(e->Data()));
        return out;
    }
    // Queues one step that posts a key down and a key up per character. Return goes with key code
    // 36 and the other characters with 0, so only the character tells those apart. The cast to
    // unsigned char keeps a char above 127 from turning negative. The string is captured by copy
    // because the caller's temporary is gone when the step runs.
    void Type(std::string const& text) {
        Step([this, text] {
            for (char c : text) {
                script.PostKeyDown(static_cast<unsigned char>(c), c == '\r' ? 36 : 0);
                script.PostKeyUp(static_cast<unsigned char>(c), c == '\r' ? 36 : 0);
            }
        });
    }
    // Undoes through the keyboard, Command and Z, so the way from the key to the undo command is
    // tested too; other tests call UNDO_UndoCmd directly.
    void Undo() {
        Step([this] {
            script.PostKeyDown('z', 6, kModCmd);
            script.PostKeyUp('z', 6, kModCmd);
        });
    }
    // The text tool with a placing method of its palette.
    void ChooseMethod(short option) {
        // The option is set in a step of its own, queued before the tool is picked, so the tool
        // starts with the placing method already chosen. The callers use 0 for horizontal, 1 for
        // along a curve, 2 for at an angle and 3 for a box.
        Step([option] {
            ASSERT_NE(TEXT_Palette(), nullptr);
            POPUP_SetCurOption(TEXT_Palette()->GetMenuID(), option);
        });
        PickTool(7);
    }
    // Clicks the pixel that shows a model point. The window coordinates are whole numbers, so the
    // point entered can differ from p by a fraction of a pixel, and tests must allow for that.
    // Call it inside a step, when curDrawView is set.
    void ClickModel(Pt3D const& p) {
        short x = 0, y = 0;
        curDrawView->ModToWin(p, &x, &y);
        ClickLocal(x, y);
    }
    // Posts the same key pairs as Type but at once, without a step of its own. It is for use
    // inside a running step, where the keys have to be in the queue right behind clicks or ahead
    // of a call that runs its own editor.
    void PostKeys(std::string const& text) {
        for (char c : text) {
            script.PostKeyDown(static_cast<unsigned char>(c), c == '\r' ? 36 : 0);
            script.PostKeyUp(static_cast<unsigned char>(c), c == '\r' ? 36 : 0);
        }
    }
    // A value typed into the quick bar's first field and Return.
    void TypeInQuickBar(std::string const& text) {
        Step([this, text] {
            ASSERT_TRUE(gQBar && gQBar->active);
            SysTextBox* box = SYS_TextBox(gQBar->edits[0]);
            WindowRef status = SYS_WindowOfId(StatusWindowId);
            ASSERT_TRUE(box && status);
            // The field's rectangle is relative to the status window's content, so the content's
            // origin is added to it. The 3 extra pixels put the click inside the field and not on
            // its edge.
            const short h = static_cast<short>(status->content.left + box->dest.left + 3);
            const short v = static_cast<short>(status->content.top + box->dest.top + 3);
            script.PostMouseDown(h, v);
            script.PostMouseUp(h, v);
            // The field is emptied before the digits are posted, so the typed value replaces the
            // old one and is not added to it.
            SYS_SetEditBox(gQBar->edits[0], "", 10500);
            PostKeys(text + "\r");
        });
    }
    // Lets a click enter a point close to its own pixel by turning the grid snap and the other
    // snaps off. It also hides the grid, whose dots would otherwise be part of the pixel
    // comparisons. The grid has only a toggle, so its state is asked first; without that the call
    // would show a hidden grid. Call it inside a step.
    void FreePoints() {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        SmartCursor->EnableSnaps(0, 0);
        if (prefs->m_grid->QryShowGrid()) prefs->m_grid->ToggleShowGrid();
    }
};

TEST_F(TextApp, TheShippedStrokeFontAndFontSubstitutionsAreFoundWhereTheProgramLooks) {
    Step([] {
        StrokeGlyph const* a = TEXT_StrokeGlyph('A');
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->contours.empty()) << "the stroke font is read at start-up";
        EXPECT_NE(a, TEXT_StrokeGlyph(' '));
        EXPECT_TRUE(std::filesystem::is_regular_file(FILE_BuildAppFile(2, "fonts")));
    });
    EXPECT_EQ(Run(), 0);
}

// The stroke font has no bold glyphs: a bold stroke text is drawn with a pen twice as wide.
TEST_F(TextApp, ABoldStrokeTextIsDrawnWithAWiderPen) {
    Step([&] {
        std::vector<uint32_t> clean = DrawingPixels();
        // The distance between two window points 40 pixels apart, in model units. The text comes
        // out about 40 pixels tall at whatever scale the view has.
        const double h = (Model(100, 100) - Model(100, 140)).length();
        long ink[2] = {0, 0};
        for (int bold = 0; bold < 2; ++bold) {
            // The plain text starts at window row 160 and the bold one at 160 + 120 = 280. With
            // letters 40 pixels tall the two do not overlap, and neither hides ink of the other.
            auto* t = new TextClass(Model(100, short(160 + 120 * bold)));
            std::strcpy(t->m_text, "HHHH");
            t->SetTextType(kStrokeFontId);
            t->SetHeight(float(h), 1);
            t->SetStyle(bold ? kTextBold : 0);
            t->ModifyAngle(0);
            thelist->Insert(t);
            t->Regen();
            t->Draw(kDrawNormal);
            EXPECT_EQ(t->m_flags.pen.GetWidth(), bold ? 2.0f : 1.0f);
            const std::vector<uint32_t> shot = DrawingPixels();
            ASSERT_EQ(shot.size(), clean.size());
            // Counts the pixels that differ from the shot before this text was drawn. The sizes
            // were asserted equal just above, since an empty shot would make the index run past
            // the end.
            for (size_t i = 0; i < shot.size(); ++i)
                ink[bold] += shot[i] != clean[i];
            // The shot becomes the new reference, so the second pass counts the bold text alone
            // and not both texts together.
            clean = shot;
        }
        EXPECT_GT(ink[0], 50);
        // Twice the pen width does not give exactly twice the ink, because strokes overlap where
        // they meet. Half as much again is required: with 1000 plain pixels the bold text needs
        // more than 1500. The product is formed before the division so that the integer arithmetic
        // loses almost nothing.
        EXPECT_GT(ink[1], ink[0] * 3 / 2) << "the bold strokes are wider";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A filled outline text dragged as a rubber band is inverted, so that drawing it again takes it
// away and leaves the drawing as it was.
TEST_F(TextApp, AFilledTextDrawnTwiceAsARubberBandLeavesNoTrace) {
    Step([&] {
        auto* t = new TextClass(Model(100, 200));
        std::strcpy(t->m_text, "Rubber O");
        t->SetTextType(TEXT_DefaultFont());
        t->SetHeight(float((Model(100, 100) - Model(100, 160)).length()), 1);
        // With the horizontal setting off and an angle of 20 degrees the text is drawn from its
        // own outlines. The assertion on m_contours below makes sure of that before any pixel is
        // compared.
        t->SetHorizontal(0);
        t->ModifyAngle(20);
        ASSERT_TRUE(t->IsTrueType());
        thelist->Insert(t);
        t->Regen();
        ASSERT_NE(t->m_contours, nullptr);
        // Taken after Insert and Regen, so whatever those two drew belongs to the reference and
        // only the two inverting draws can make a difference.
        const std::vector<uint32_t> clean = DrawingPixels();
        t->Draw(kDrawXor);
        const std::vector<uint32_t> shown = DrawingPixels();
        long changed = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            changed += shown[i] != clean[i];
        EXPECT_GT(changed, 200) << "the band shows";
        t->Draw(kDrawXorOff);
        const std::vector<uint32_t> after = DrawingPixels();
        long left = 0;
        // Not a single pixel may differ. Inverting twice restores a pixel only if both draws cover
        // exactly the same ones, so a second draw shifted by a pixel or with other edges would
        // leave a trace here.
        for (size_t i = 0; i < after.size(); ++i)
            left += after[i] != clean[i];
        EXPECT_EQ(left, 0) << "drawn again it is gone";
        t->m_flags.deleted = 1;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// One click, two lines. The first text must lie at the entered point with the current settings and
// draw only inside its own box, the second must lie one line lower without another click, and the
// undo keys must take away the second alone.
TEST_F(TextApp, ClickAndTypeMakesATextAndReturnStartsTheNextLine) {
    std::vector<uint32_t> clean;
    // The line editor waits for the next step as for a person between two keys.
    Step([this] { script.waitForSteps = true; });
    PickTool(7);
    Step([&] {
        EXPECT_EQ(globals->m_menuItem, 7);
        FreePoints();
        // Shot after the grid is hidden and before the click. Taken any earlier, the vanished grid
        // would count as pixels changed outside the text.
        clean = DrawingPixels();
        ClickLocal(100, 200);
    });
    Type("Hello\r");
    short pixels = 0, wx = 0, wy = 0;
    Step([&] {
        std::vector<TextClass*> texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        TextClass* t = texts[0];
        EXPECT_STREQ(t->m_text, "Hello");
        EXPECT_EQ(t->m_flags.type, ENT_TEXT);
        // The point the click entered (the input layer snaps it), near the click.
        EXPECT_NEAR(t->GetPts(0).x, lastSnap.x, 1e-9);
        EXPECT_NEAR(t->GetPts(0).y, lastSnap.y, 1e-9);
        short cx = 0, cy = 0;
        // The text's own position in the window is kept in wx and wy for the next step, since the
        // point entered need not be exactly the pixel clicked. The check here only wants it near:
        // 60 pixels at most, across and down added together.
        curview->ModToWin(t->GetPts(0), &cx, &cy);
        EXPECT_LE(std::abs(cx - 100) + std::abs(cy - 200), 60);
        wx = cx;
        wy = cy;
        EXPECT_FLOAT_EQ(t->GetHeight(nullptr, 1), globals->TextFontHeight(1.0f));
        EXPECT_EQ(t->Color(), globals->m_linePen.GetRGB());
        EXPECT_NE(t->GetTextType(), 0) << "an installed family, not the system font";
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        // Text-coloured pixels inside the text's box and none outside it.
        Pt3D box[5];
        t->GetCornerPoints(0, t->GetPts(0), box);
        // The limits start at the opposite ends of the range of short, so the first corner
        // replaces all four. Going through the corners in the window gives a box of pixels
        // whichever way the model axes run.
        short x0 = 32767, y0 = 32767, x1 = -32768, y1 = -32768;
        for (Pt3D const& p : box) {
            short x = 0, y = 0;
            curview->ModToWin(p, &x, &y);
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
        const std::vector<uint32_t> shot = DrawingPixels();
        ASSERT_EQ(shot.size(), clean.size());
        const int w = curDrawView->SMaxX - curDrawView->SMinX;
        // The editor of the next line may already show its text cursor one line lower: one
        // column below the box, no higher than a line.
        long inside = 0, outside = 0, cursor = 0;
        // -1 means that no cursor pixel has been met. The first changed pixel below the box fixes
        // the column, and a later one counts as cursor only in that same column, so stray drawing
        // below the text still lands in the outside count.
        int cursorX = -1;
        const short line = TEXT_GetPixelHeight(globals->TextFontHeight(1.0f));
        for (size_t i = 0; i < shot.size(); ++i) {
            if (shot[i] == clean[i]) continue;
            // Turns the index back into a position. With a view 800 pixels wide, i = 1605 is
            // column 5 of row 2.
            const int px = int(i % size_t(w)), py = int(i / size_t(w));
            // Two pixels of margin on all sides allow for corners rounded to whole pixels and for
            // the soft edges of the characters.
            const bool in = px >= x0 - 2 && px <= x1 + 2 && py >= y0 - 2 && py <= y1 + 2;
            const bool nextCursor = py > y1 && py <= y1 + 2 * line && px >= x0 - 2 &&
                                    px <= x1 + 2 && (cursorX < 0 || cursorX == px);
            if (!in && nextCursor) {
                cursorX = px;
                ++cursor;
                continue;
            }
            (in ? inside : outside) += 1;
        }
        EXPECT_GT(inside, 20) << "the text is on the screen";
        EXPECT_EQ(outside, 0) << "nothing drawn outside the text's box";
        EXPECT_LE(cursor, line) << "the cursor is one line high";
        pixels = TEXT_GetPixelHeight(globals->TextFontHeight(1.0f));
    });
    Type("World\r");
    Step([&] {
        std::vector<TextClass*> texts = Texts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_STREQ(texts[1]->m_text, "World");
        // The next line is expected where the window puts it: the first text's pixel, moved down
        // by the line height in pixels and converted back to the model. Adding the height in model
        // units instead would miss by the rounding, which the tolerance of 1e-9 does not forgive.
        const Pt3D below = Model(wx, short(wy + pixels));
        EXPECT_NEAR(texts[1]->GetPts(0).x, below.x, 1e-9) << "no click: one line lower";
        EXPECT_NEAR(texts[1]->GetPts(0).y, below.y, 1e-9);
    });
    Undo();
    Step([&] {
        std::vector<TextClass*> texts = Texts();
        ASSERT_EQ(texts.size(), 1u) << "the last text is undone";
        EXPECT_STREQ(texts[0]->m_text, "Hello");
    });
    EXPECT_EQ(Run(), 0);
}

// Escape ends the typing and keeps the line typed so far as a text, one undo step, in the
// horizontal and the angled method; the next text takes a new click.
TEST_F(TextApp, EscapeEndsTheTypingAndKeepsTheLineAsOneUndoStep) {
    // One placing method to try. The subtype is compared for the angled method only, as the
    // condition on option 2 below shows.
    struct Case {
        const char* method;
        short option;
        unsigned char subtype;
    };
    // The steps hold references to these rows and run after the loop has queued them all, so the
    // table has to outlive the loop.
    static const Case cases[] = {{"horizontal", 0, TEXT_SUB_SCREEN},
                                 {"at an angle", 2, TEXT_SUB_PLANE}};
    Step([this] {
        script.waitForSteps = true;
        // The angle for angled texts is a global that lasts from one text to the next. It is set
        // to 0 here so that the test does not depend on an angle left there before.
        gAngle = 0;
    });
    for (const Case& c : cases) {
        ChooseMethod(c.option);
        Step([this] {
            FreePoints();
            ClickLocal(150, 200);
        });
        Type("Kept");
        Step([this] {
            script.PostKeyDown(27, 0x35);
            script.PostKeyUp(27, 0x35);
        });
        Step([this, &c] {
            SCOPED_TRACE(c.method);
            std::vector<TextClass*> texts = Texts();
            ASSERT_EQ(texts.size(), 1u) << "the typed line is a text";
            EXPECT_STREQ(texts[0]->m_text, "Kept");
            if (c.option == 2) {
                EXPECT_EQ(texts[0]->m_flags.subtype, c.subtype);
            }
            // The tool waits for the next click: typing goes nowhere until then.
            PostKeys("xy");
        });
        Step([this, &c] {
            SCOPED_TRACE(c.method);
            EXPECT_EQ(Texts().size(), 1u) << "no text without a click";
            // The undo does double duty: it proves that the line was one step, and it empties the
            // drawing for the next method, which again expects exactly one text.
            UNDO_UndoCmd(1);
            EXPECT_TRUE(Texts().empty()) << "one undo step takes the text back";
            WINDOW_SetFileChanged(0);
        });
    }
    EXPECT_EQ(Run(), 0);
}

// Inside a drawing view of half scale a typed text is made as tall on the sheet as the text
// settings say: its height is taken out of the view's scale once.
TEST_F(TextApp, ATextTypedInAHalfScaleViewIsTakenOutOfTheScaleOnce) {
    // Declared outside the steps because m_activeAuxView points to it from one step to another.
    // The pointer is set back to null in the last step, before this object goes out of scope.
    AuxViewClass view;
    view.Data().scale = 0.5;
    short cursor = -1;
    float settings = 0;
    Step([this] { script.waitForSteps = true; });
    PickTool(7);
    Step([&] {
        // Read before the view is made active, so this is the plain setting that the expected
        // height is worked out from.
        settings = globals->TextFontHeight(1.0f);
        globals->m_activeAuxView = &view;
        FreePoints();
        ClickLocal(120, 200);
        // The hook is called while the program waits for input, which is when the typing goes on.
        // It notes the latest cursor on each call, and it is removed in the next step so that
        // later waits do not overwrite the value.
        script.onWait = [&] { cursor = SYS_LastCursor(); };
    });
    Type("Scaled\r");
    Step([&] {
        script.onWait = nullptr;
        globals->m_activeAuxView = nullptr;
        std::vector<TextClass*> texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        // Example: a setting of 0.25 gives a model height of 0.25 / 0.5 = 0.5, which the
        // half-scale view shows as 0.25 again. Dividing twice would give 1.0, and not dividing at
        // all 0.25.
        EXPECT_FLOAT_EQ(texts[0]->GetHeight(nullptr, 1), settings / 0.5f);
        EXPECT_EQ(cursor, 10) << "the text cursor while typing";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The font menu lists as many items as "NumFontItemsInMenu" allows (at least one), the fonts in
// use first; with "OnlyShowTTFonts" only outline families follow them.
TEST_F(TextApp, TheFontMenuKeepsToItsBudgetAndCanListOutlineFamiliesOnly) {
    Step([&] {
        kvoMenu* menu = menuBar->Menu()->FindMenu(kTextFontMenu);
        ASSERT_NE(menu, nullptr);
        // Collects the labels of the font items alone. A command is the menu number times 256 plus
        // the item, and the two dialog items have 0 and 255 in the low byte, so these are left
        // out, as are items without a label. Menu items are counted from 1.
        auto fonts = [&] {
            std::vector<std::string> out;
            for (int i = 1; i <= menu->CountItems(); ++i)
                if (kvoMenuItem* it = menu->ItemAt(i);
                    it && it->Label() && it->Cmd() % 256 != 255 && it->Cmd() % 256)
                    out.push_back(it->Label());
            return out;
        };
        const std::string path = FILE_BuildIniFile(2, 0);
        // With no font marked as in use, the order of the list comes from the fonts themselves.
        // Entry 0 of the table is left alone.
        for (short i = 1; i < gFontTable.Qty(); ++i)
            gFontTable[i].used = 0;
        {
            IniFile ini(path, true);
            // A budget of 0 lies below the smallest allowed, so the menu must still list one font.
            // The braces end the life of this IniFile before the menu is rebuilt from the same
            // settings.
            ini.PutINT32("Fonts", "NumFontItemsInMenu", 0);
        }
        TEXT_UpdateFontMenu(kTextFontMenu);
        std::vector<std::string> one = fonts();
        ASSERT_EQ(one.size(), 1u) << "a budget of one";
        EXPECT_EQ(one[0], "Plotter") << "the first of the others";
        // The two items that open the font dialog stand first and last.
        ASSERT_GE(menu->CountItems(), 2);
        // Adding 256 gives a low byte of 0 and a high byte one above the font menu's number, so
        // code that splits this command with a plain division by 256 gets the next menu and not
        // this one.
        EXPECT_EQ(menu->ItemAt(1)->Cmd(), unsigned(kTextFontMenu) * 256 + 256);
        EXPECT_EQ(menu->ItemAt(menu->CountItems())->Cmd(), unsigned(kTextFontMenu) * 256 + 255);
        {
            IniFile ini(path, true);
            ini.PutINT32("Fonts", "NumFontItemsInMenu", 250);
            ini.PutBool("Fonts", "OnlyShowTTFonts", true);
        }
        gFontTable[1].used = 1; // the stroke font in use, listed though it has no outlines
        TEXT_UpdateFontMenu(kTextFontMenu);
        std::vector<std::string> listed = fonts();
        long outline = 0;
        // Counting starts at 2 because entry 1, the stroke font, is the separate 1 in the expected
        // total. With three outline families among the rest the menu must list four fonts.
        for (short i = 2; i < gFontTable.Qty(); ++i)
            outline += gFontTable[i].trueType != 0;
        ASSERT_EQ(long(listed.size()), 1 + outline);
        EXPECT_EQ(listed[0], "Plotter");
        // Outline families carry a label that begins with "<O". Searching backwards from position
        // 0 can match only at the very start, so this tests the prefix without looking through the
        // rest of the label.
        for (size_t k = 1; k < listed.size(); ++k)
            EXPECT_EQ(listed[k].rfind("<O", 0), 0u) << listed[k];
        {
            IniFile ini(path, true);
            // Both settings are taken out again and the menu is rebuilt, so the changed budget
            // does not outlast this test.
            ini.PurgeSection("Fonts");
        }
        gFontTable[1].used = 0;
        TEXT_UpdateFontMenu(kTextFontMenu);
    });
    EXPECT_EQ(Run(), 0);
}

// With a line selected the Style menu is the selection's: it changes no text and leaves the
// settings of new texts alone.
TEST_F(TextApp, AStyleChosenWithOnlyALineSelectedLeavesTheNewTextSettings) {
    Step([&] {
        auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
        thelist->Insert(line);
        line->Regen();
        gSelect->SelectOne(line, 1, 1, 0);
        const unsigned char before = globals->TextFontStyle();
        // Item 2 of the Style menu switches bold. The line is selected at this moment, so the
        // choice must not fall through to the settings for new texts.
        instream_options(kTextStyleMenu, 2);
        EXPECT_EQ(globals->TextFontStyle(), before);
        gSelect->DeSelect(1);
        instream_options(kTextStyleMenu, 2);
        // Choosing the item flips one bit: a style of 0 becomes kTextBold, and the same item
        // chosen once more, below, brings back the style the test began with.
        EXPECT_EQ(globals->TextFontStyle(), before ^ kTextBold) << "with nothing selected";
        instream_options(kTextStyleMenu, 2);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Size, font and two style changes are applied to one selected text and then undone one by one in
// reverse order. The count of four UNDO_UndoCmd calls matches the four commands, so a command that
// recorded two steps, or none, would shift every check after it.
TEST_F(TextApp, TheTextMenusChangeTheSelectedTextInOneUndoStep) {
    TextClass* t = nullptr;
    Step([&] {
        t = new TextClass(Pt3D(0, 0, 0));
        std::strcpy(t->m_text, "Menus");
        t->SetTextType(TEXT_DefaultFont());
        t->SetHeight(0.25f, 1);
        thelist->Insert(t);
        t->Regen();
        gSelect->SelectOne(t, 1, 1, 0);
        instream_options(kTextSizeMenu, 7); // 24 points
    });
    Step([&] {
        // 24 points at 72 to the inch are 24 / 72 = 1/3 inch, the unit the heights are kept in.
        EXPECT_NEAR(t->GetHeight(nullptr, 1), 1.0 / 3.0, 1e-6);
        instream_options(kTextFontMenu, 1); // Plotter
    });
    Step([&] {
        EXPECT_EQ(t->GetTextType(), kStrokeFontId);
        EXPECT_EQ(t->m_flags.subtype, TEXT_SUB_PLANE);
        t->Regen();
        ASSERT_NE(t->m_contours, nullptr) << "drawn as strokes";
        // Bold goes on and off again. The style ends where it began, yet each choice is an undo
        // step of its own, which is why two undos are needed below before the font comes back.
        instream_options(kTextStyleMenu, 2);
        instream_options(kTextStyleMenu, 2);
    });
    Step([&] {
        EXPECT_EQ(t->GetStyle(), 0) << "bold twice leaves the style";
        // A cancelled Other Size changes nothing and records nothing.
        DLG_PenDialogResponders().fontSize = [](float*, const char*, const char*) {
            return short(0);
        };
        // Comparing the top command before and after shows that the cancelled dialog recorded
        // nothing. A step that changed nothing would still be a new command and fail here.
        UndoCmd* top = undo->TopUndoCmd();
        instream_options(kTextSizeMenu, 17);
        EXPECT_EQ(undo->TopUndoCmd(), top);
        EXPECT_NEAR(t->GetHeight(nullptr, 1), 1.0 / 3.0, 1e-6);
        DLG_PenDialogResponders().fontSize = nullptr;
        // Undo each step.
        UNDO_UndoCmd(1);
        UNDO_UndoCmd(1);
        EXPECT_EQ(t->GetStyle(), 0);
        // The third undo takes back the font and the fourth, below, the size, so the height
        // returns to the 0.25 the text was made with.
        UNDO_UndoCmd(1);
        EXPECT_NE(t->GetTextType(), kStrokeFontId);
        UNDO_UndoCmd(1);
        EXPECT_NEAR(t->GetHeight(nullptr, 1), 0.25, 1e-6);
        // With nothing selected the items change the current settings.
        gSelect->DeSelect(0);
        instream_options(kTextSizeMenu, 4);
        // Item 4 stands for 12 points, and 12 / 72 = 1/6. The text is no longer selected, so it
        // must keep its 0.25 while the setting and the remembered item change.
        EXPECT_NEAR(globals->TextFontHeight(1.0f), 1.0 / 6.0, 1e-6);
        EXPECT_EQ(lastSizeItem, 4);
        EXPECT_NEAR(t->GetHeight(nullptr, 1), 0.25, 1e-6);
    });
    EXPECT_EQ(Run(), 0);
}

// Compares what the menu shows with what it does. An item's label is read as a number and must
// equal the height it sets times 72: item 7 sets 1/3 inch, so its label has to read 24. Reordering
// the labels or the sizes alone breaks this.
TEST_F(TextApp, ThePointSizeItemsReadTheSizesTheySet) {
    Step([&] {
        for (short item = 1; item <= 9; ++item) {
            SCOPED_TRACE(item);
            char label[32] = {};
            menuBar->GetString(kTextSizeMenu, item, label, sizeof label);
            float height = 0;
            ASSERT_EQ(TEXT_MenuItemToSize(item, nullptr, &height), 1);
            // atoi reads the leading digits and stops at the first other character, so a word
            // behind the number does no harm. A label without a number would give 0 and fail.
            EXPECT_NEAR(height * 72.0f, float(std::atoi(label)), 1e-3) << label;
        }
    });
    EXPECT_EQ(Run(), 0);
}

// Each row applies one item of the Text menu to a selected text and names the text and
// justification that must result. Checking both in all rows also shows that a case item leaves the
// justification alone and a justification item the letters.
TEST_F(TextApp, TheTextMenuChangesTheCaseOrTheJustificationOfTheSelectedText) {
    struct Case {
        short item;
        const char* text;
        unsigned char just;
    };
    const Case cases[] = {{5, "mixed case", 0}, {6, "MIXED CASE", 0},  {7, "MIXED CASE", 0},
                          {9, "Mixed Case", 0}, {10, "Mixed Case", 1}, {11, "Mixed Case", 2}};
    TextClass* t = nullptr;
    Step([&] {
        t = new TextClass(Pt3D(0, 0, 0));
        t->SetTextType(TEXT_DefaultFont());
        t->SetHeight(0.25f, 1);
        thelist->Insert(t);
        gSelect->SelectOne(t, 1, 1, 0);
        for (Case const& c : cases) {
            SCOPED_TRACE(c.item);
            // The text and the justification are set back before every item, so no row depends on
            // the result of the one before.
            std::strcpy(t->m_text, "Mixed Case");
            t->SetJust(0);
            instream_options(kTextMenu, c.item);
            EXPECT_STREQ(t->m_text, c.text);
            EXPECT_EQ(t->m_just, c.just);
        }
    });
    EXPECT_EQ(Run(), 0);
}

// Types 300 characters before Return, of which the last 45 are dropped. The check for exactly one
// text also shows that they do not spill over into a second line.
TEST_F(TextApp, ALineKeepsAtMost255TypedCharacters) {
    Step([this] { script.waitForSteps = true; });
    PickTool(7);
    Step([&] {
        FreePoints();
        ClickLocal(100, 200);
    });
    Type(std::string(300, 'x') + "\r");
    Step([&] {
        std::vector<TextClass*> texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(std::string(texts[0]->m_text), std::string(255, 'x'));
    });
    EXPECT_EQ(Run(), 0);
}

// Places a box text the way a user does, with two corner clicks and a paragraph. The same words
// must then be found both in the paragraph that GetStrPtr returns and in m_text, which holds the
// beginning of it.
TEST_F(TextApp, ABoxDraggedAndTypedInTheInPlaceEditorMakesABoxText) {
    ChooseMethod(3);
    // The corners are kept outside the steps because the first step sets them, when the view can
    // be asked, and the second compares with them.
    Pt3D a, b;
    Step([&] {
        FreePoints();
        a = Model(100, 150);
        b = Model(320, 260);
        // Both corners, then the paragraph; the editor ends when the typing runs out.
        ClickLocal(100, 150);
        ClickLocal(320, 260);
        PostKeys("Box text in a frame");
    });
    Step([&] {
        std::vector<TextClass*> texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        TextClass* t = texts[0];
        EXPECT_EQ(t->m_flags.subtype, TEXT_SUB_BOX);
        ASSERT_EQ(t->NumDefPts, 2);
        // The two corner errors are added and together must stay under the width of 6 pixels,
        // measured in model units, so the limit holds at any scale of the view.
        EXPECT_LT((t->GetPts(0) - a).length() + (t->GetPts(1) - b).length(),
                  (Model(0, 0) - Model(6, 0)).length())
            << "the corners are the dragged points";
        ASSERT_NE(t->GetStrPtr(), nullptr);
        EXPECT_STREQ(t->GetStrPtr(), "Box text in a frame");
        EXPECT_STREQ(t->m_text, "Box text in a frame");
        EXPECT_NE(t->GetTextType(), kStrokeFontId) << "box text is typed in a platform font";
        EXPECT_FLOAT_EQ(t->GetHeight(nullptr, 1), globals->TextFontHeight(1.0f));
        UNDO_UndoCmd(1);
        EXPECT_TRUE(Texts().empty()) << "one undo step removes it";
    });
    EXPECT_EQ(Run(), 0);
}

// The paragraph has 3003 characters and one more is typed at its end. The closing "end" and the
// typed "!" show that nothing was cut off behind the long run of equal letters.
TEST_F(TextApp, EditingABoxTextKeepsAParagraphLongerThanTheEditorsBuffer) {
    TextClass* t = nullptr;
    const std::string paragraph = std::string(3000, 'p') + "end";
    Step([&] {
        t = new TextClass();
        t->SetTextType(TEXT_DefaultFont());
        t->SetHeight(0.25f, 1);
        t->m_flags.SetSubType(TEXT_SUB_BOX);
        const Pt3D corners[2] = {Model(100, 100), Model(400, 300)};
        t->AssignPts(corners, 2);
        t->SetStrPtr(paragraph.c_str());
        thelist->Insert(t);
        t->Regen();
        // The key is posted first because TEXT_EditOnScreen runs the editor inside this step and
        // comes back only when the editing is over. Posted after the call, the key would come too
        // late.
        PostKeys("!");
        TEXT_EditOnScreen(t);
        ASSERT_NE(t->GetStrPtr(), nullptr);
        // Compared as a plain true or false, so a failure does not print thousands of characters.
        EXPECT_TRUE(std::string(t->GetStrPtr()) == paragraph + "!") << "neither cut nor overrun";
        // m_text keeps only the first 255 characters, so the "!" typed at the end shows in the
        // paragraph and not here.
        EXPECT_EQ(std::string(t->m_text), paragraph.substr(0, 255));
        UNDO_UndoCmd(1);
        EXPECT_TRUE(std::string(t->GetStrPtr()) == paragraph);
    });
    EXPECT_EQ(Run(), 0);
}

// While a box text is edited in place, a frame one pixel outside its box shows which; it goes
// with the editor.
TEST_F(TextApp, TheBoxBeingEditedIsFramedWhileTheEditorRuns) {
    Step([&] {
        auto* t = new TextClass();
        t->SetTextType(TEXT_DefaultFont());
        t->SetHeight(0.25f, 1);
        t->m_flags.SetSubType(TEXT_SUB_BOX);
        const Pt3D corners[2] = {Model(100, 100), Model(400, 300)};
        t->AssignPts(corners, 2);
        t->SetStrPtr("framed");
        thelist->Insert(t);
        t->Regen();
        short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        curview->ModToWin(t->GetPts(0), &x0, &y0);
        curview->ModToWin(t->GetPts(1), &x1, &y1);
        const int w = curDrawView->SMaxX - curDrawView->SMinX;
        // The frame's top side, clear of the corners.
        const int top = std::min(y0, y1) - 1, left = std::min(x0, x1) + 20;
        const std::vector<uint32_t> before = DrawingPixels();
        long framed = 0;
        // The pixels can only be read while the editor is open, so this is done in the hook that
        // runs during its waits. The count starts anew on each call; what remains at the end is
        // the state at the last wait. The hook refers to locals of this step and is removed as
        // soon as the editor returns.
        script.onWait = [&] {
            const std::vector<uint32_t> now = DrawingPixels();
            framed = 0;
            for (int x = left; x < left + 100; ++x)
                framed += now[size_t(top) * size_t(w) + size_t(x)] !=
                          before[size_t(top) * size_t(w) + size_t(x)];
        };
        PostKeys("!");
        TEXT_EditOnScreen(t);
        script.onWait = nullptr;
        EXPECT_EQ(framed, 100) << "the frame shows while editing";
        const std::vector<uint32_t> after = DrawingPixels();
        long left_ = 0;
        for (int x = left; x < left + 100; ++x)
            left_ += after[size_t(top) * size_t(w) + size_t(x)] !=
                     before[size_t(top) * size_t(w) + size_t(x)];
        EXPECT_EQ(left_, 0) << "the frame goes with the editor";
        EXPECT_STREQ(t->GetStrPtr(), "framed!");
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Follows one angled text through the quick bar. The first value typed belongs to the new text and
// also becomes the angle for the next one; the second value, typed after Return has let go of the
// text, must reach only the setting.
TEST_F(TextApp, AnAngleTypedInTheQuickBarTurnsTheAngledText) {
    Step([this] {
        script.waitForSteps = true;
        gAngle = 0;
    });
    ChooseMethod(2);
    Step([&] {
        FreePoints();
        ClickLocal(150, 200);
    });
    Type("Tilted\r");
    Step([&] {
        std::vector<TextClass*> texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_STREQ(texts[0]->m_text, "Tilted");
        EXPECT_EQ(texts[0]->m_flags.subtype, TEXT_SUB_PLANE);
        EXPECT_EQ(QBAR_ModifyEnt(1), texts[0]) << "the quick bar edits the new text";
    });
    TypeInQuickBar("30");
    Step([&] {
        std::vector<TextClass*> texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        // The text has taken the angle and is still a plane text, while gAngle has followed it.
        // Both are checked because the next typed value must move them apart.
        EXPECT_NEAR(texts[0]->GetAngle(nullptr), 30.0, 1e-5);
        EXPECT_EQ(texts[0]->m_flags.subtype, TEXT_SUB_PLANE);
        EXPECT_NEAR(gAngle, 30.0, 1e-9) << "the next angled text starts at it";
    });
    // Return hands the text back; the next angle is for the next text, brought into 0 to 360.
    TypeInQuickBar("-45");
    Step([&] {
        // The global holds the value as it was typed, -45 and not 315.
        EXPECT_NEAR(gAngle, -45.0, 1e-9);
        std::vector<TextClass*> texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NEAR(texts[0]->GetAngle(nullptr), 30.0, 1e-5) << "no longer the quick bar's";
        // The typed angle was an undo step of its own.
        UNDO_UndoCmd(1);
        EXPECT_NEAR(texts[0]->GetAngle(nullptr), 0.0, 1e-5);
    });
    EXPECT_EQ(Run(), 0);
}

// Places a text on a half circle, where the points clicked decide which side of the arc the
// characters stand on, and then checks the link to the arc, the defining points and the place of
// the glyphs themselves.
TEST_F(TextApp, ATextAlongAnArcFollowsTheArcAndIsItsChild) {
    CircleClass* arc = nullptr;
    Pt3D centre;
    double radius = 0;
    ChooseMethod(1);
    // The arc, two points outwards from its start (the tops of the characters point away from the
    // centre) and the line.
    Step([&] {
        centre = Model(250, 250);
        // The window points (250, 130) and (250, 250) are 120 pixels apart, so the arc has a
        // radius of about 120 pixels and the first click, straight above the centre, falls on it.
        radius = (Model(250, 130) - centre).length();
        arc = new CircleClass(centre, Pt3D(0, 0, 1), Pt3D(1, 0, 0), radius, 0, 180);
        thelist->Insert(arc);
        arc->DrawAllWindows(kDrawNormal);
        FreePoints();
        ClickLocal(250, 130);
        // Both points lie on the line from the centre through the arc's start, at 1.1 and 1.4
        // times the radius. Being outside the arc they make the characters point outwards.
        ClickModel(centre + Pt3D(radius * 1.1, 0, 0));
        ClickModel(centre + Pt3D(radius * 1.4, 0, 0));
        PostKeys("Arc\r");
    });
    Step([&] {
        std::vector<TextClass*> texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        TextClass* t = texts[0];
        EXPECT_STREQ(t->m_text, "Arc");
        EXPECT_EQ(t->m_flags.subtype, TEXT_SUB_CURVE);
        EntData* parent = nullptr;
        // The text is the child: the arc is found by following the text's own link of kind
        // kTextCurveLink to its parent.
        ASSERT_EQ(LINK_GetPLink(t->m_links, kTextCurveLink, 1, &parent), 1);
        EXPECT_EQ(parent, arc);
        ASSERT_EQ(t->NumDefPts, 3);
        EXPECT_NEAR((t->GetPts(0) - (centre + Pt3D(radius, 0, 0))).length(), 0, 1e-6)
            << "the first point is the arc's start";
        // The outlines are built here if drawing has not done so yet, since the loops below read
        // them directly.
        if (!t->m_contours) t->CalcDisplayPts(1, 0);
        ASSERT_NE(t->m_contours, nullptr);
        // Every glyph point lies in the band from the arc out to one text height above it.
        const double h = t->GetHeight(nullptr, 1);
        long points = 0;
        for (short i = 0; i < t->m_contourCount; ++i)
            for (int32_t k = 0; k < t->m_contours[i].count; ++k) {
                Contour const& c = t->m_contours[i].contours[k];
                for (int32_t j = 0; j < c.pointCount; ++j, ++points) {
                    // The distance from the centre tells how far a point stands off the arc. With
                    // a radius of 2 and a height of 0.25 it must lie between 2 - 0.0875 = 1.9125
                    // and 2 + 0.275 = 2.275. The lower limit leaves room for parts that dip under
                    // the curve.
                    const double r = std::hypot(c.points[j].x - centre.x, c.points[j].y - centre.y);
                    EXPECT_GT(r, radius - 0.35 * h);
                    EXPECT_LT(r, radius + 1.1 * h);
                    EXPECT_NEAR(c.points[j].z, centre.z, 1e-5) << "standing in the arc's plane";
                }
            }
        EXPECT_GT(points, 10);
        UNDO_UndoCmd(1);
        EXPECT_TRUE(Texts().empty());
    });
    EXPECT_EQ(Run(), 0);
}

// Every kind of text saved in both file forms and opened again keeps what it was made with; a
// file of level 5 keeps all but the justification and the paragraph.
TEST_F(TextApp, EveryKindOfTextIsKeptThroughSavingAndOpening) {
    struct Kind {
        const char* name;
        unsigned char subtype;
        const char* text;
        bool stroke;
        float angle;
        bool paragraph;
        unsigned char just;
    };
    // The rows are matched with the opened texts by position, so the order here is the order in
    // which they are inserted. The \\P in the second row is the mark in the text that parts its
    // lines.
    const Kind kinds[] = {{"screen", TEXT_SUB_SCREEN, "Plain", false, 0, false, 0},
                          {"three lines", TEXT_SUB_PLANE, "one\\Ptwo\\Pthree", false, 0, false, 0},
                          {"stroke font", TEXT_SUB_PLANE, "Strokes", true, 0, false, 0},
                          {"angled", TEXT_SUB_PLANE, "Angled", false, 30, false, 0},
                          {"along a curve", TEXT_SUB_CURVE, "Curved", false, 0, false, 0},
                          {"box", TEXT_SUB_BOX, "Box", false, 0, true, 2}};
    // A thousand characters, far more than m_text takes, with a different last one so that a
    // paragraph cut short is noticed.
    const std::string paragraph = std::string(999, 'q') + "!";
    struct Form {
        char mode;
        short level;
    };
    // Both file modes are tried with level 0, which leaves the export flavour as it is, and with
    // level 5.
    for (Form form : {Form{2, 0}, Form{1, 0}, Form{2, 5}, Form{1, 5}}) {
        // The form is captured by copy because the loop variable is gone when the step runs; the
        // table and the paragraph live until the end of the test and are captured by reference.
        Step([&, form] {
            SCOPED_TRACE(testing::Message()
                         << "mode " << int(form.mode) << " level " << form.level);
            WINDOW_SetFileChanged(0);
            // Each form starts in a new drawing, so the texts found after opening are those of
            // this form alone.
            ASSERT_EQ(WINDOW_AddDrawing(0), 1);
            auto* arc = new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2, 0, 180);
            thelist->Insert(arc);
            for (Kind const& k : kinds) {
                auto* t = new TextClass(Pt3D(1, 2, 0));
                std::strcpy(t->m_text, k.text);
                t->SetTextType(k.stroke ? kStrokeFontId : TEXT_DefaultFont());
                t->SetStyle(kTextItalic);
                t->SetHeight(0.3f, 1);
                t->SetAngle(k.angle);
                t->m_flags.SetSubType(k.subtype);
                if (k.subtype == TEXT_SUB_CURVE) {
                    const Pt3D pts[3] = {Pt3D(2, 0, 0), Pt3D(0, 3, 0), Pt3D(0, 4, 0)};
                    t->AssignPts(pts, 3);
                    // The arc becomes the parent and the text the child. After opening, the same
                    // link must lead to a circle again, which shows that links survive the file
                    // and not only the points.
                    LINK_AddPCLink(arc, t, kTextCurveLink, 0, 1);
                } else if (k.subtype == TEXT_SUB_BOX) {
                    const Pt3D pts[2] = {Pt3D(1, 2, 0), Pt3D(4, 0, 0)};
                    t->AssignPts(pts, 2);
                    t->SetStrPtr(paragraph.c_str());
                    t->SetJust(k.just);
                }
                thelist->Insert(t);
                t->Regen();
            }
            // The export flavour belongs to the program and not to the drawing. It is noted before
            // and put back after saving, or the level 5 of one form would also apply to the ones
            // that come later.
            const short flavour = FILE_GetExportFlavor();
            if (form.level) FILE_SetExportFlavor(form.level);
            const std::string path = testing::TempDir() + "texts.qm";
            ASSERT_NO_FATAL_FAILURE(SaveAndReopen(path, form.mode));
            FILE_SetExportFlavor(flavour);
            std::remove(path.c_str());
            // The texts are collected anew from the opened drawing; the pointers made while
            // building belong to the one that was saved. The arc is no text and does not count.
            std::vector<TextClass*> back = Texts();
            ASSERT_EQ(back.size(), std::size(kinds));
            const bool full = form.level == 0;
            for (size_t i = 0; i < back.size(); ++i) {
                Kind const& k = kinds[i];
                TextClass* t = back[i];
                SCOPED_TRACE(k.name);
                EXPECT_EQ(t->m_flags.subtype, k.subtype);
                EXPECT_STREQ(t->m_text, k.text);
                EXPECT_EQ(t->GetTextType(), k.stroke ? kStrokeFontId : TEXT_DefaultFont())
                    << "the family by name";
                EXPECT_EQ(t->GetStyle(), kTextItalic);
                EXPECT_FLOAT_EQ(t->GetHeight(nullptr, 1), 0.3f);
                EXPECT_FLOAT_EQ(t->GetAngle(nullptr), k.angle);
                EXPECT_TRUE(t->m_normal == Pt3D(0, 0, 1));
                EXPECT_TRUE(t->m_xAxis == Pt3D(1, 0, 0));
                EXPECT_TRUE(t->m_yAxis == Pt3D(0, 1, 0));
                // Only the box text was given a justification, 2. It comes back as 2 from a full
                // file and as 0 from level 5, and the other kinds expect 0 in both.
                EXPECT_EQ(t->GetJust(), full ? k.just : 0);
                if (k.paragraph && full) {
                    ASSERT_NE(t->GetStrPtr(), nullptr);
                    EXPECT_TRUE(std::string(t->GetStrPtr()) == paragraph);
                } else {
                    EXPECT_EQ(t->GetStrPtr(), nullptr);
                }
                if (k.subtype == TEXT_SUB_CURVE) {
                    EntData* parent = nullptr;
                    EXPECT_EQ(LINK_GetPLink(t->m_links, kTextCurveLink, 1, &parent), 1);
                    EXPECT_NE(dynamic_cast<CircleClass*>(parent), nullptr) << "still on its arc";
                }
            }
            WINDOW_SetFileChanged(0);
        });
    }
    EXPECT_EQ(Run(), 0);
}

// The outlines built from the platform's glyphs agree with the font file as an independent reader
// (python3-fonttools) sees it: at height 1 every on-curve point is the glyph's point over its
// units per em, to the whole-pixel grid the platform traces its 120-pixel outlines on.
TEST_F(TextApp, GlyphOutlinesMatchTheFontFileReadIndependently) {
    const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The system interpreter, which the distribution's python3-fonttools serves.
    const std::string python =
        access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    // A missing reader is no fault of the program, so the test is skipped. Once the reader is
    // there, a missing font file does fail, by the assertion that follows.
    if (std::system((python + " -c 'import fontTools' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "python3-fonttools is not installed";
    ASSERT_EQ(access(font, R_OK), 0) << font;
    // The script prints one line per on-curve point, with the character and both coordinates over
    // the units per em; bit 0 of a point's flags marks it as on the curve. The whole script stands
    // in double quotes for the shell, so it uses only single quotes itself. In this test the local
    // name hides the fixture's event script.
    const std::string script =
        python +
        std::string(" -c \"import sys\nfrom fontTools.ttLib import TTFont\n"
                    "f = TTFont(sys.argv[1]); upm = f['head'].unitsPerEm; glyf = f['glyf']\n"
                    "cmap = f.getBestCmap()\n"
                    "for ch in 'Ao':\n"
                    "    coords, ends, flags = glyf[cmap[ord(ch)]].getCoordinates(glyf)\n"
                    "    for i, (x, y) in enumerate(coords):\n"
                    "        if flags[i] & 1: print(ch, x / upm, y / upm)\n\" ") +
        font;
    std::vector<std::pair<char, Pt3D>> oracle;
    if (FILE* p = popen(script.c_str(), "r")) {
        char ch = 0;
        double x = 0, y = 0;
        // The blank before %c skips the line end left by the previous record. Without it the
        // newline would be read as the character and the numbers after it would not parse.
        while (std::fscanf(p, " %c %lf %lf", &ch, &x, &y) == 3)
            oracle.push_back({ch, Pt3D(x, y, 0)});
        pclose(p);
    }
    // Catches a command that could not be started or printed nothing. With an empty list the loops
    // below would have nothing to compare.
    ASSERT_GT(oracle.size(), 10u) << "the oracle read the glyphs";
    Step([&] {
        const short id = TEXT_GetFontID("DejaVu Sans");
        char family[65] = {};
        // Makes sure the id really leads to this family. Another font in its place would be
        // compared with the wrong file.
        ASSERT_STREQ(TEXT_GetFamilyName(id, family, sizeof family), "DejaVu Sans");
        for (char ch : {'A', 'o'}) {
            SCOPED_TRACE(ch);
            TextClass t(Pt3D(0, 0, 0));
            t.m_text[0] = ch;
            t.SetTextType(id);
            t.SetHeight(1.0f, 1);
            t.m_flags.SetSubType(TEXT_SUB_PLANE);
            t.CalcDisplayPts(1, 0);
            ASSERT_NE(t.m_contours, nullptr);
            std::vector<Pt3D> built;
            for (int32_t k = 0; k < t.m_contours[0].count; ++k) {
                Contour const& c = t.m_contours[0].contours[k];
                for (int32_t j = 0; j < c.pointCount; ++j)
                    if (c.onCurve[j]) built.push_back(Pt3D(c.points[j].x, c.points[j].y, 0));
            }
            constexpr double kGrid = 1.0 / 120 + 1e-6;
            size_t wanted = 0;
            for (auto const& [och, p] : oracle) {
                if (och != ch) continue;
                ++wanted;
                double best = 1e9;
                // The error of a pair of points is the larger of its x and y differences, which
                // fits a square grid, and the nearest built point counts. Starting from 1e9 makes
                // a glyph without any built points fail.
                for (Pt3D const& b : built)
                    best = std::min(best, std::max(std::fabs(b.x - p.x), std::fabs(b.y - p.y)));
                EXPECT_LT(best, kGrid) << p.x << ", " << p.y;
            }
            // The trace adds points of its own (the joins of split curves), never fewer.
            EXPECT_GE(built.size(), wanted);
            EXPECT_GT(wanted, 3u);
        }
    });
    EXPECT_EQ(Run(), 0);
}

// A text exploded into curves: its outlines in its own place (plane and screen texts alike, the
// screen text left as it was), one group per character that has outlines, closed loops for an
// outline font and open strokes for the stroke font, the text's layer and its pen drawn solid.
TEST_F(TextApp, AnExplodedTextBecomesCurvesAlongItsOutlines) {
    struct Kind {
        const char* name;
        const char* text;
        unsigned char subtype;
        bool stroke;
        float angle;
        long groups; // characters with outlines
    };
    // Blanks count as characters without outlines, so "A B" makes two groups from three
    // characters.
    const Kind kinds[] = {
        {"plane outline text", "O8", TEXT_SUB_PLANE, false, 0, 2},
        {"turned outline text", "A B", TEXT_SUB_PLANE, false, 30, 2},
        {"screen outline text", "T", TEXT_SUB_SCREEN, false, 0, 1},
        {"stroke text", "IL", TEXT_SUB_PLANE, true, 0, 2},
    };
    Step([&] {
        for (Kind const& k : kinds) {
            SCOPED_TRACE(k.name);
            auto* t = new TextClass(Pt3D(1, 2, 0));
            std::strcpy(t->m_text, k.text);
            t->SetTextType(k.stroke ? kStrokeFontId : SYS_GetFontNumber("DejaVu Sans"));
            t->SetHeight(1.0f, 1);
            t->m_flags.SetSubType(k.subtype);
            t->SetAngle(k.angle);
            // A line style other than solid, so that the test can tell two things apart: the
            // curves must be solid, and the text must have its own style back afterwards.
            t->m_flags.pen.SetLineStyle(3);
            ASSERT_EQ(thelist->Insert(t), 1);
            t->Regen();
            kvoList curves;
            ASSERT_EQ(t->Explode(&curves), 1);
            EXPECT_EQ(t->m_flags.subtype, k.subtype) << "the text stays what it was";
            EXPECT_EQ(t->m_flags.pen.GetLineStyle(), 3) << "its pen is given back";
            EXPECT_NEAR(t->GetAngle(nullptr), k.angle, 1e-6);
            // Every curve starts and ends inside the text's box, turned with the text.
            const double a = k.angle * M_PI / 180, c = std::cos(a), s = std::sin(a);
            const double width = t->GetTextWidth();
            long closedEnds = 0, ends = 0;
            std::vector<Pt3D> starts, finishes;
            for (long i = 0; i < curves.Qty(); ++i) {
                auto* e = static_cast<EntData*>(curves.Data(i));
                auto* curve = dynamic_cast<CurveClass*>(e);
                ASSERT_NE(curve, nullptr);
                EXPECT_EQ(e->m_flags.pen.GetLineStyle(), 0) << "drawn solid";
                EXPECT_EQ(e->m_flags.layerId, t->m_flags.layerId);
                for (double at : {0.0, 1.0}) {
                    const Pt3D p = curve->CalcOnePoint(at) - Pt3D(1, 2, 0);
                    // Turns the point back by the text's angle, giving its place along the
                    // baseline (u) and above it (v). At 30 degrees the offset (0.866, 0.5) becomes
                    // u = 1, v = 0. The limits can then be the same for turned and level texts; at
                    // height 1 they leave 0.3 below the baseline.
                    const double u = p.x * c + p.y * s, v = -p.x * s + p.y * c;
                    EXPECT_GT(u, -0.1);
                    EXPECT_LT(u, width + 0.15);
                    EXPECT_GT(v, -0.3);
                    EXPECT_LT(v, 1.0 + 1e-4);
                    EXPECT_NEAR(p.z, 0, 1e-6);
                }
                starts.push_back(curve->CalcOnePoint(0.0));
                finishes.push_back(curve->CalcOnePoint(1.0));
            }
            ASSERT_GT(curves.Qty(), 0);
            // An outline's loops close: each end is some curve's start.
            for (Pt3D const& f : finishes) {
                ++ends;
                // The search stops at the first start that meets this end, so an end is counted
                // once and closedEnds can equal ends only if all of them meet a start. The curves
                // need not be in order.
                for (Pt3D const& b : starts)
                    if ((f - b).length() < 1e-4) {
                        ++closedEnds;
                        break;
                    }
            }
            if (k.stroke)
                EXPECT_LT(closedEnds, ends) << "strokes stay open";
            else
                EXPECT_EQ(closedEnds, ends) << "outlines are closed";
            for (long i = 0; i < curves.Qty(); ++i)
                delete static_cast<EntData*>(curves.Data(i));
            // With groups: one per character with outlines, holding that character's curves; the
            // solid features take no open strokes.
            kvoList again, groups;
            // For stroke texts this call makes nothing, while Explode above did give curves. Both
            // lists then stay empty, so the loop can go on without freeing anything.
            const long made = TEXT_ToCurveList(t, &again, &groups);
            if (k.stroke) {
                EXPECT_EQ(made, 0);
                EXPECT_EQ(groups.Qty(), 0);
                continue;
            }
            EXPECT_EQ(made, again.Qty());
            EXPECT_EQ(groups.Qty(), k.groups) << "a blank makes no group";
            size_t members = 0;
            // The members of all groups together must be as many as the curves made, so a curve
            // left out of the groups shows up as a shortfall.
            for (long i = 0; i < groups.Qty(); ++i)
                members += GROUP_Members(static_cast<GroupClass*>(groups.Data(i))).size();
            EXPECT_EQ(long(members), made);
            // The groups link the curves; both are the caller's.
            for (long i = 0; i < groups.Qty(); ++i)
                delete static_cast<EntData*>(groups.Data(i));
            for (long i = 0; i < again.Qty(); ++i)
                delete static_cast<EntData*>(again.Data(i));
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The curves of a converted text lie where the text is drawn: along its own baseline direction,
// stretched with it, line under line, and inside a box text's box.
TEST_F(TextApp, ConvertedTextsLieWhereTheTextIsDrawn) {
    struct Case {
        const char* name;
        const char* text;
        unsigned char subtype;
        Pt3D xAxis, yAxis;
        long groups;
    };
    // The first row turns the text by a quarter through its axes and not through an angle, and the
    // second doubles the length of the x axis only. In "AB\\PCD" the mark between the lines draws
    // nothing, so four groups are expected.
    const Case cases[] = {
        {"turned by its axes", "AB", TEXT_SUB_PLANE, Pt3D(0, 1, 0), Pt3D(-1, 0, 0), 2},
        {"stretched", "AB", TEXT_SUB_PLANE, Pt3D(2, 0, 0), Pt3D(0, 1, 0), 2},
        {"two lines", "AB\\PCD", TEXT_SUB_PLANE, Pt3D(1, 0, 0), Pt3D(0, 1, 0), 4},
        {"box", "AB", TEXT_SUB_BOX, Pt3D(1, 0, 0), Pt3D(0, 1, 0), 2},
    };
    Step([&] {
        for (Case const& c : cases) {
            SCOPED_TRACE(c.name);
            auto* t = new TextClass();
            std::strcpy(t->m_text, c.text);
            t->SetTextType(SYS_GetFontNumber("DejaVu Sans"));
            ASSERT_TRUE(t->IsTrueType());
            t->SetHeight(1.0f, 1);
            t->SetHorizontal(0);
            t->m_flags.SetSubType(c.subtype);
            t->m_xAxis = c.xAxis;
            t->m_yAxis = c.yAxis;
            t->m_normal = Pt3D(0, 0, 1);
            const Pt3D corners[2] = {Pt3D(1, 2, 0), Pt3D(6, -2, 0)};
            // A box text is defined by two opposite corners, the other kinds by the first point
            // alone.
            t->AssignPts(corners, c.subtype == TEXT_SUB_BOX ? 2 : 1);
            thelist->Insert(t);
            t->Regen();
            ASSERT_NE(t->m_contours, nullptr);
            // The box starts inside out, so the first point taken in sets all of its sides.
            Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
            // Stretches the box from a to b to take in p. The z is dropped because the texts lie
            // in the plane z = 0 and only the outline seen from above is compared.
            auto widen = [](Pt3D& a, Pt3D& b, Pt3D const& p) {
                a = Pt3D(std::min(a.x, p.x), std::min(a.y, p.y), 0);
                b = Pt3D(std::max(b.x, p.x), std::max(b.y, p.y), 0);
            };
            // A character that draws nothing may have no contours at all, so the pointer is tested
            // before its entries are read.
            for (short i = 0; i < t->m_contourCount; ++i)
                for (int32_t k = 0; t->m_contours[i].contours && k < t->m_contours[i].count; ++k)
                    for (int32_t j = 0; j < t->m_contours[i].contours[k].pointCount; ++j) {
                        DPt3D const& p = t->m_contours[i].contours[k].points[j];
                        widen(lo, hi, Pt3D(p.x, p.y, p.z));
                    }
            kvoList curves, groups;
            const long made = TEXT_ToCurveList(t, &curves, &groups);
            ASSERT_GT(made, 0);
            EXPECT_EQ(groups.Qty(), c.groups) << "one group per character drawn";
            Pt3D clo(1e9, 1e9, 1e9), chi(-1e9, -1e9, -1e9);
            for (long i = 0; i < curves.Qty(); ++i) {
                auto* curve = dynamic_cast<CurveClass*>(static_cast<EntData*>(curves.Data(i)));
                ASSERT_NE(curve, nullptr);
                // A bent curve can reach further than its two ends, so points in between are taken
                // as well. Five samples need not hit the outermost point exactly, hence the
                // tolerance of 0.05 on the comparison.
                for (double at : {0.0, 0.25, 0.5, 0.75, 1.0})
                    widen(clo, chi, curve->CalcOnePoint(at));
            }
            EXPECT_NEAR(clo.x, lo.x, 0.05);
            EXPECT_NEAR(clo.y, lo.y, 0.05);
            EXPECT_NEAR(chi.x, hi.x, 0.05);
            EXPECT_NEAR(chi.y, hi.y, 0.05);
            for (long i = 0; i < groups.Qty(); ++i)
                delete static_cast<EntData*>(groups.Data(i));
            for (long i = 0; i < curves.Qty(); ++i)
                delete static_cast<EntData*>(curves.Data(i));
            t->m_flags.deleted = 1;
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The drawing the text journey opens: a box text, a text at 30 degrees and a text along an arc,
// built here and kept in the source tree in the binary form (QM_UPDATE_GOLDEN writes it anew);
// the kept file must open with them.
TEST_F(TextApp, TheJourneysFixtureDrawingOpensWithItsThreeKindsOfText) {
    Step([&] {
        const std::string kept = std::string(QM_JOURNEY_DATA) + "/texts.vq3";
        // With the variable set the drawing is built and written first, and then goes through the
        // same opening and checks as in an ordinary run, so a newly written file is tested at
        // once.
        if (std::getenv("QM_UPDATE_GOLDEN")) {
            const short font = SYS_GetFontNumber("DejaVu Sans");
            // Gives a text the settings the three kinds share and inserts it. Points must be
            // assigned before the call; the angle, the paragraph and the link follow after it and
            // before Regen.
            auto place = [&](TextClass* t, unsigned char subtype, const char* text) {
                t->SetTextType(font);
                t->SetHeight(0.3f, 1);
                t->m_flags.SetSubType(subtype);
                t->SetHorizontal(0); // an outline font's text, as the tools place it
                std::strcpy(t->m_text, text);
                ASSERT_EQ(thelist->Insert(t), 1);
            };
            auto* box = new TextClass();
            const Pt3D corners[2] = {Model(60, 60), Model(330, 150)};
            box->AssignPts(corners, 2);
            place(box, TEXT_SUB_BOX, "Box text in its frame");
            box->SetStrPtr("Box text in its frame");
            auto* tilted = new TextClass(Model(80, 330));
            place(tilted, TEXT_SUB_PLANE, "At 30 degrees");
            tilted->SetAngle(30);
            const Pt3D centre = Model(470, 330);
            const double radius = (Model(470, 190) - centre).length();
            auto* arc = new CircleClass(centre, Pt3D(0, 0, 1), Pt3D(1, 0, 0), radius, 0, 180);
            ASSERT_EQ(thelist->Insert(arc), 1);
            auto* along = new TextClass();
            // Tops towards the centre: read along the arc from its start, seen from above.
            const Pt3D pts[3] = {centre + Pt3D(radius, 0, 0), centre + Pt3D(radius * 0.9, 0, 0),
                                 centre + Pt3D(radius * 0.6, 0, 0)};
            along->AssignPts(pts, 3);
            place(along, TEXT_SUB_CURVE, "Along the arc");
            LINK_AddPCLink(arc, along, kTextCurveLink, 0, 1);
            // The texts are rebuilt only now, when the paragraph, the angle and the link to the
            // arc are all in place, so their display data matches what is saved.
            for (TextClass* t : {box, tilted, along})
                t->Regen();
            ASSERT_EQ(NATIVE_SaveDrawing(kept.c_str(), 2, 0), 1);
        }
        Reopen(kept, 2);
        std::vector<TextClass*> texts = Texts();
        ASSERT_EQ(texts.size(), 3u);
        std::vector<int> subtypes;
        for (TextClass* t : texts) {
            subtypes.push_back(t->m_flags.subtype);
            EXPECT_NE(t->GetTextType(), kStrokeFontId);
            if (t->m_flags.subtype == TEXT_SUB_PLANE) {
                EXPECT_NEAR(t->GetAngle(nullptr), 30, 1e-5);
            }
            if (t->m_flags.subtype == TEXT_SUB_CURVE) {
                EntData* parent = nullptr;
                EXPECT_EQ(LINK_GetPLink(t->m_links, kTextCurveLink, 1, &parent), 1);
                EXPECT_NE(dynamic_cast<CircleClass*>(parent), nullptr);
            }
        }
        // Sorting makes the check independent of the order in the file. The expected list has to
        // be in rising order of the subtype constants for the two to be equal.
        std::sort(subtypes.begin(), subtypes.end());
        EXPECT_EQ(subtypes, (std::vector<int>{TEXT_SUB_PLANE, TEXT_SUB_CURVE, TEXT_SUB_BOX}));
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
