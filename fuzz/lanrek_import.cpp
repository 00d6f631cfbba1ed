// Feeds random bytes as a legacy family file to the import: the sections, the document stream,
// every record converted into entities of a scratch drawing, the sheet views and the hand-over
// into the drawing. Whatever the bytes, the import must neither crash nor read out of bounds,
// and a damaged file must leave the drawing empty.
#include "modeling/acis/gei_binding.h"
#include "modeling/acis/gei_session.h"
#include "modeling/base/globals/globals.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/core/layers.h"
#include "modeling/dialogs/msgbox.h"
#include "modeling/files/lanrekread/lkimport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

std::string& RunFolder() {
    static std::string folder;
    return folder;
}

void RemoveRunFolder() {
    if (!RunFolder().empty()) {
        const std::string command = "rm -rf '" + RunFolder() + "'";
        if (std::system(command.c_str()) != 0) return;
    }
}

// The application state the curve entities need: globals, a string table and a running
// modeler session, which keeps the console (it would send it to log files).
void StartApplication() {
    std::string folder = "/tmp/fuzz_lanrek_import-XXXXXX";
    if (!mkdtemp(folder.data())) std::abort();
    RunFolder() = folder;
    std::atexit(RemoveRunFolder);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    globals = new GlobalClass();
    DLG_MessageBoxResponderSlot() = [](const char*, const char*, short) { return short(1); };
    std::fflush(stdout);
    std::fflush(stderr);
    const int out = dup(1), err = dup(2);
    const short on = GEI_Init();
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(out, 1);
    dup2(err, 2);
    close(out);
    close(err);
    if (!on) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (StartApplication(), true);
    (void)started;
    const int fd = memfd_create("lanrek_import", 0);
    if (fd < 0) return 0;
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    auto list = std::make_unique<EntListClass>();
    auto layers = std::make_unique<LayerClass>(1, "");
    thelist = list.get();
    layerlist = layers.get();
    LANREK_ReadPath(path.c_str(), nullptr);
    // Modeler surfaces leave their bodies to the modeler: released with them here.
    for (EntListElement* el = list->GetFirst(); el; el = el->Next())
        GEI_Delete(el->Data());
    list->FreeList(1);
    thelist = nullptr;
    layerlist = nullptr;
    close(fd);
    return 0;
}
