// Feeds random bytes as a ClarisCAD drawing to the import: the header, the database with its
// tables and blocks, every layer's objects, the extension and text records they point to and the
// conversion into entities of a scratch drawing. Whatever the bytes, the import must neither
// crash nor read out of bounds, and a refused file must leave the drawing empty after a message.
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/exchange/clariscad/ClarisCadReader.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_session.h"
#include "platform/system/sys_alert.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

long& Alerts() {
    static long alerts = 0;
    return alerts;
}

// Globals, an answered message box and a modeler session (for the arcs), with the console kept.
void StartApplication() {
    static std::string folder = "/tmp/fuzz_clariscad-XXXXXX";
    if (!mkdtemp(folder.data())) std::abort();
    std::atexit([] {
        const std::string command = "rm -rf '" + folder + "'";
        if (std::system(command.c_str()) != 0) return;
    });
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    globals = new GlobalClass();
    DLG_MessageBoxResponderSlot() = [](const char*, const char*, short) {
        ++Alerts();
        return short(1);
    };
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
    const int fd = memfd_create("clariscad", 0);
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
    const long alerts = Alerts();
    ClarisCadReader reader;
    const short read = reader.Read(path.c_str());
    if (!read && (list->GetFirst() || Alerts() == alerts)) std::abort();
    for (EntListElement* el = list->GetFirst(); el; el = el->Next())
        GEI_Delete(el->Data());
    list->FreeList(1);
    thelist = nullptr;
    layerlist = nullptr;
    close(fd);
    return 0;
}
