// An automatic backup of a drawing of 100,000 lines against File > Save of the same drawing, in
// the same run: the backup goes through the preferences' counting and the shell's writer, the
// save through the Save command; both write the native binary file beside its target and rename
// it over the old one.
#include "app/shell.h"
#include "display/views/docwindow.h"
#include "display/windows/window.h"
#include "interaction/filemgr/filecmdutil.h"
#include "interaction/filemgr/filesave.h"
#include "interaction/selection/entsel.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/native_save.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_backend.h"
#include "platform/system/sys_backend_headless.h"
#include "platform/system/sys_windowobject.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr long kLines = 100000;

struct Environment {
    Environment() {
        root = "/tmp/qm-bench-autosave-" + std::to_string(getpid()) + "/";
        for (const char* folder : {"user/Environ", "all", "install", "docs"})
            std::filesystem::create_directories(root + folder);
        FILE_OverrideBaseFolders(root + "user/", root + "all/", root + "install/");
        SYS_SetBackend(std::make_unique<SysHeadlessBackend>(1024, 768));
        WINDOW_Init();
        PREFS_Init();
        app = std::make_unique<GlobalClass>();
        globals = app.get();
        ENTSEL_Startup();
        short status = -1;
        WINDOW_Create(0, 700, 200, 720, kWinStatus, nullptr, &status);
        WINDOW_AddDrawing(0);
        SHELL_InstallAutoSaveHost();
        for (long i = 0; i < kLines; ++i) {
            const double y = static_cast<double>(i) * 0.01;
            thelist->Insert(new LineClass(Pt3D(0, y, 0), Pt3D(1, y, 0)));
        }
        // The drawing's file exists, as after a first save.
        NATIVE_SaveDrawing((root + "docs/Bracket.vq3").c_str(), 2, 0);
        FileNameSpec file((root + "docs/Bracket.vq3").c_str());
        file.untitled = 0;
        FILECMD_SetDrawingFile(file);
        kvoFilePrefsGroup& filing = *prefs->m_filing;
        filing.m_autoSave = 1;
        filing.m_autoSaveCommands = 1;
        filing.m_maxTmpFiles = 1;
    }
    ~Environment() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string root;
    std::unique_ptr<GlobalClass> app;
};

Environment& Env() {
    static Environment env;
    return env;
}

void BM_AutoSaveBackup(benchmark::State& state) {
    Env();
    for (auto _ : state)
        if (prefs->m_filing->CheckAutoSave() != 1) state.SkipWithError("no backup written");
}
BENCHMARK(BM_AutoSaveBackup)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_FileSave(benchmark::State& state) {
    Env();
    // Marking the drawing changed would count towards a backup.
    prefs->m_filing->m_autoSave = 0;
    for (auto _ : state) {
        WINDOW_SetFileChanged(1);
        if (FILE_Write(1, FILE_SAVE) != 1) state.SkipWithError("not saved");
    }
    prefs->m_filing->m_autoSave = 1;
}
BENCHMARK(BM_FileSave)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace
