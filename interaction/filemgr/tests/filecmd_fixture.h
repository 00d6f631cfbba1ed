#pragma once
// The file command tests: a headless window system with one drawing window and its document,
// application state and preferences, scratch application folders, a documents folder, message
// boxes and file dialogs answered by a script, and helpers that write and read drawings
// directly.

#include "display/views/docwindow.h"
#include "display/windows/window.h"
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_header.h"
#include "interaction/filemgr/filecmdutil.h"
#include "interaction/filemgr/fileopen.h"
#include "interaction/filemgr/filesave.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/lowerhooks.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/filemgr/iconhelper.h"
#include "model/filemgr/native_reader.h"
#include "model/filemgr/native_writer.h"
#include "model/filemgr/tests/native_test_entities.h"
#include "model/filemgr/tests/scratchfolders.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_backend_headless.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_pending.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/system/testing/headless_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

struct ShownBox {
    std::string text;
    std::string title;
    short code = 0;
};

class FileCmdTest : public testfolders::ScratchFolders {
protected:
    void SetUp() override {
        ScratchFolders::SetUp();
        SYSTEST_StartHeadlessScreen();
        WINDOW_Init();
        PREFS_Init();
        // A program that runs in a modeler session owns the state already; it gets it back.
        savedGlobals_ = globals;
        app_ = std::make_unique<GlobalClass>();
        globals = app_.get();
        ENTSEL_Startup();
        // The desktop's documents and a window's close reach the file commands as in the shell.
        UI_InstallLowerHooks();
        ENTU_ResetCurId();
        asc_Start = 0;
        FILE_SetExportFlavor(10);
        FILEIO_SetModelingVersion(FILEIO_PROGRAM_MODELING_VERSION);
        LayoutIsOpening = false;
        FILE_ResetBackupCounter();
        FILE_IconHelper().helper = root + "no-helper";
        previousLine_ = NATIVE_SetEntityMaker(ENT_LINE, TestLine::Make);
        DLG_MessageBoxResponderSlot() = [this](const char* text, const char* title, short code) {
            boxes.push_back({text ? text : "", title ? title : "", code});
            if (answers.empty()) return short(1);
            const short a = answers.front();
            answers.pop_front();
            return a;
        };
        SYS_FileDialogResponder() = {};
        docs = root + "docs/";
        std::filesystem::create_directories(docs);
        // The window table answers no object for id 0: the status window takes it, as at
        // start-up.
        short status = -1;
        ASSERT_EQ(WINDOW_Create(0, 500, 200, 520, kWinStatus, nullptr, &status), 1);
        ASSERT_EQ(WINDOW_AddDrawing(0), 1);
        NewOption = 0;
    }

    void TearDown() override {
        for (short id = 0; id <= 100; ++id) {
            kvoWindowClass* w = nullptr;
            if (WINDOW_IdToClass(id, &w)) WINDOW_Destroy(id);
        }
        WINDOW_Destroy(0);
        DLG_MessageBoxResponderSlot() = nullptr;
        SYS_FileDialogResponder() = {};
        NATIVE_SetEntityMaker(ENT_LINE, previousLine_);
        FILE_IconHelper().helper.clear();
        FILE_SetExportFlavor(10);
        LayoutIsOpening = false;
        WINDOW_fileChangedState = 0;
        ENTSEL_Shutdown();
        globals = savedGlobals_;
        app_.reset();
        PREFS_CleanUp();
        asc_Start = 0;
        WM_Reset();
        SYS_SetBackend(nullptr);
        ScratchFolders::TearDown();
    }

public:
    template <class T, class... Args> T* Add(Args&&... args) {
        auto* e = new T(std::forward<Args>(args)...);
        thelist->Insert(e);
        return e;
    }
    TestLine* AddLine(double x) { return Add<TestLine>(Pt3D(x, 0, 0), Pt3D(x, 1, 0)); }

    std::string Path(std::string const& name) const { return docs + name; }

    // The current drawing's file becomes the file at path.
    static void UseFile(std::string const& path) {
        FileNameSpec f(path.c_str());
        f.untitled = 0;
        FILECMD_SetDrawingFile(f);
    }

    // Writes the current drawing as a native file in a flavour (mode 2 binary, 1 text).
    static void WriteDirect(std::string const& path, short flavour = 10, char mode = 2) {
        FILE_SetExportFlavor(flavour);
        FILEIO_SetModelingVersion(FILE_FlavorModelingVersion(flavour));
        const long s = FILEIO_open_file(mode, FILEIO_WRITE, path.c_str(), nullptr, 1);
        ASSERT_NE(s, 0);
        ASSERT_EQ(writedatabase(nullptr, 0, s, mode), 1);
        FILE_SetExportFlavor(10);
        FILEIO_SetModelingVersion(FILEIO_PROGRAM_MODELING_VERSION);
    }

    // The number of entities of a native drawing file (-1 when it cannot be read), read into a
    // document of its own.
    static long EntitiesIn(std::string const& path) {
        EntListClass* list = thelist;
        LayerClass* layers = layerlist;
        UndoList* u = undo;
        const short changed = WINDOW_fileChangedState;
        EntListClass scratch;
        LayerClass scratchLayers(1, nullptr);
        thelist = &scratch;
        layerlist = &scratchLayers;
        undo = nullptr;
        double version = FILEIO_PROGRAM_VERSION;
        char mode = 2;
        long s = FILEIO_open_file(2, FILEIO_READ, path.c_str(), &version, 1);
        if (!s) {
            mode = 1;
            s = FILEIO_open_file(1, FILEIO_READ, path.c_str(), &version, 1);
        }
        long n = -1;
        if (s) {
            FileNameSpec f(path.c_str());
            f.stream = s;
            FileFlags flags;
            if (readdatabase(f, mode, flags, version, FILE_OPEN_NEW_WINDOW, 1)) n = Count();
        }
        thelist = list;
        layerlist = layers;
        undo = u;
        WINDOW_fileChangedState = changed;
        return n;
    }

    static long Count() {
        long n = 0;
        for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
            ++n;
        return n;
    }

    static std::vector<std::string> Listing(std::string const& folder) {
        std::vector<std::string> names;
        for (auto const& e : std::filesystem::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static bool Locked(std::string const& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
    }

    GlobalClass* savedGlobals_ = nullptr;
    std::unique_ptr<GlobalClass> app_;
    std::string docs;
    std::vector<ShownBox> boxes;
    std::deque<short> answers;
    NativeEntityMaker previousLine_ = nullptr;
};
