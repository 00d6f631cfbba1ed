#pragma once
// The big drawings of bench_bigdrawing and qm_bigdrawing: lines only, or one third each lines,
// arcs and B-splines, side by side on a grid a thousand wide; and the headless program they are
// made in and opened by.
#include "app/shell.h"
#include "display/views/docwindow.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/native_save.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_backend.h"
#include "platform/system/sys_backend_headless.h"
#include "platform/system/sys_eventsource.h"

#include <filesystem>
#include <memory>
#include <string>

namespace bigdrawing {

// Kind 0: lines; kind 1: the mix. Entity i of a drawing is the same whatever its size.
inline EntData* MakeEntity(int kind, long i) {
    const double x = double(i % 1000) * 2.0, y = double(i / 1000) * 2.0;
    switch (kind == 0 ? 0 : i % 3) {
    case 1:
        return new CircleClass(Pt3D(x, y, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.8, 15, 300);
    case 2: {
        const Pt3D through[5] = {{x, y, 0},
                                 {x + 0.4, y + 0.8, 0},
                                 {x + 0.8, y + 0.3, 0},
                                 {x + 1.2, y + 0.9, 0},
                                 {x + 1.6, y, 0}};
        return new BSplClass(through, 5, 3);
    }
    default:
        return new LineClass(Pt3D(x, y, 0), Pt3D(x + 1.5, y + 1.0, 0));
    }
}

// Starts the program headless with scratch folders under `root` (ending in '/') and the data
// installed from `data`; no input ever arrives from `quiet`. True when it started.
inline bool StartHeadless(std::string const& root, std::string const& data, SysEventQueue& quiet) {
    for (const char* folder : {"user", "all", "run", "install", "docs"})
        std::filesystem::create_directories(root + folder);
    std::error_code failed;
    std::filesystem::copy(data, root + "install", std::filesystem::copy_options::recursive, failed);
    if (failed) return false;
    setenv("XDG_RUNTIME_DIR", (root + "run").c_str(), 1);
    FILE_OverrideBaseFolders(root + "user/", root + "all/", root + "install/");
    SYS_SetBackend(std::make_unique<SysHeadlessBackend>(1600, 1000));
    SYS_SetEventSource(&quiet);
    SHELL_keepConsole = true;
    int status = 0;
    if (!SHELL_StartUp({}, &status)) return false;
    if (prefs && prefs->m_filing) prefs->m_filing->m_autoSave = 0;
    return true;
}

// Writes a new drawing of `count` entities of `kind` to `path` through File > Save's writer and
// closes it again. True when written.
inline bool WriteDrawing(std::string const& path, int kind, long count) {
    WINDOW_AddDrawing(0);
    const short window = globals->m_curWindow;
    for (long i = 0; i < count; ++i)
        thelist->Insert(MakeEntity(kind, i));
    const bool written = NATIVE_SaveDrawing(path.c_str(), 2, 0) == 1;
    WINDOW_SetFileChanged(0);
    WINDOW_CloseWindow(window);
    return written;
}

} // namespace bigdrawing
