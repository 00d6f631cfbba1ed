// Drawing windows hold their documents: the current one lives in the document globals, the
// others keep their own, and destroying a window releases its document wherever it is.
#include "display/views/docwindow.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "platform/system/sys_backend_headless.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/system/testing/headless_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

class DocWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SYSTEST_StartHeadlessScreen();
        WINDOW_Init();
        PREFS_Init();
        app_ = std::make_unique<GlobalClass>();
        globals = app_.get();
        // Id 0 is the status window's.
        ASSERT_EQ(WINDOW_Create(0, 500, 200, 520, kWinStatus, nullptr, &status_), 1);
    }
    void TearDown() override {
        for (short id = 100; id >= 0; --id)
            WINDOW_Destroy(id);
        globals = nullptr;
        app_.reset();
        PREFS_CleanUp();
        WM_Reset();
        SYS_SetBackend(nullptr);
    }

    static kvoDrawWindowClass* Open() {
        EXPECT_EQ(WINDOW_AddDrawing(0), 1);
        return WINDOW_CurDrawWindow();
    }

    std::unique_ptr<GlobalClass> app_;
    short status_ = -1;
};

TEST_F(DocWindow, EachWindowKeepsItsOwnDocument) {
    kvoDrawWindowClass* first = Open();
    ASSERT_NE(first, nullptr);
    EntListClass* firstList = thelist;
    ASSERT_NE(firstList, nullptr);
    EXPECT_NE(undo, nullptr);
    EXPECT_NE(layerlist, nullptr);
    EXPECT_EQ(curview, first->drawView);
    first->file = FileNameSpec("/tmp/first.vq3");
    first->file.untitled = 0;
    WINDOW_SetFileChanged(1);

    kvoDrawWindowClass* second = Open();
    ASSERT_NE(second, first);
    EXPECT_NE(thelist, firstList);
    EXPECT_EQ(thelist->GetFirst(), nullptr) << "a new window starts empty";
    EXPECT_EQ(WINDOW_fileChangedState, 0);
    EXPECT_FALSE(first->DocumentIsCurrent());
    EXPECT_TRUE(second->DocumentIsCurrent());
    EXPECT_EQ(globals->m_curWindow, second->id);

    first->UpdateGlobalPtrs(1);
    EXPECT_EQ(thelist, firstList);
    EXPECT_EQ(WINDOW_fileChangedState, 1) << "the changed flag travels with the document";
    EXPECT_EQ(std::string(prefs->m_filing->m_curFile.name), "first.vq3");
    EXPECT_EQ(prefs->m_filing->m_untitled, 0);
    EXPECT_EQ(curview, first->drawView);
    EXPECT_EQ(cp, first->plane.get());
    EXPECT_EQ(globals->m_curWindow, first->id);
}

// The entity model measures a window's drawing area through the hook the window table installs
// with its windows; a window it does not know has the 400 by 400 area.
TEST_F(DocWindow, TheEntityModelSeesTheWindowTablesDrawingArea) {
    kvoDrawWindowClass* window = Open();
    ASSERT_NE(window, nullptr);
    window->right = static_cast<short>(window->left + 333);
    window->bottom = static_cast<short>(window->top + 222);
    short table[4] = {-1, -1, -1, -1}, hook[4] = {-2, -2, -2, -2};
    WINDOW_GetDrawLimits(window->id, &table[0], &table[1], &table[2], &table[3]);
    WINDOW_DrawAreaLimits(window->id, &hook[0], &hook[1], &hook[2], &hook[3]);
    EXPECT_EQ(table[2], 317);
    EXPECT_EQ(table[3], 206);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(hook[k], table[k]) << k;
    WINDOW_DrawAreaLimits(99, &hook[0], &hook[1], &hook[2], &hook[3]);
    EXPECT_EQ(hook[2], 400);
    EXPECT_EQ(hook[3], 400);
}

TEST_F(DocWindow, DestroyingTheCurrentWindowClearsTheDocumentGlobals) {
    kvoDrawWindowClass* first = Open();
    kvoDrawWindowClass* second = Open();
    const short firstId = first->id;
    WINDOW_Destroy(firstId); // not current: its kept document goes with it
    EXPECT_TRUE(second->DocumentIsCurrent());
    EXPECT_NE(thelist, nullptr);
    WINDOW_Destroy(second->id);
    EXPECT_EQ(thelist, nullptr);
    EXPECT_EQ(undo, nullptr);
    EXPECT_EQ(layerlist, nullptr);
    EXPECT_EQ(curview, nullptr);
    EXPECT_EQ(globals->m_curWindow, -1);
    kvoWindowClass* w = nullptr;
    EXPECT_EQ(WINDOW_CurDrawWinClass(&w), 0);
}

TEST_F(DocWindow, ClosingGivesAHeldFileBackUnlessItWasFoundLocked) {
    char pattern[] = "/tmp/qm-docwindow-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/held.vq3";
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    kvoDrawWindowClass* w = Open();
    w->file = FileNameSpec(path.c_str());
    w->file.untitled = 0;

    chmod(path.c_str(), 0444);
    w->file.readOnly = 1; // found locked when it was opened: someone else's lock
    w->CloseWindow();
    struct stat st {};
    stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0222, 0u);

    w->file.readOnly = 0; // held by this program
    w->CloseWindow();
    stat(path.c_str(), &st);
    EXPECT_NE(st.st_mode & 0200, 0u);
    std::filesystem::remove_all(pattern);
}

} // namespace
