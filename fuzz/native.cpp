// Feeds random bytes as a native drawing file to the drawing reader, in the text and the binary
// form, opened into an empty drawing or inserted into one that holds an entity; a drawing that
// reads is written again in both forms. The reader must neither crash nor read past the end, and
// a failed read must leave the document as it was.
// Input: byte 0 picks the form (bit 0), the open mode (bit 1) and whether the reader may read
// versions of a template (bit 2); the rest is the file.
// Built with QM_FUZZ_MODELER_RECORDS the reader has the hooks the shell installs, so plane
// stations, section planes, sketch triads and modeler surfaces are read as themselves.
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_header.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/filemgr/native_reader.h"
#include "model/filemgr/native_writer.h"
#include "model/filemgr/tests/native_test_entities.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/view.h"
#include "platform/filemgr/filenamerec.h"
#ifdef QM_FUZZ_MODELER_RECORDS
#include "foundation/kernel/options.h"
#include "model/modeler/gei_native.h"
#include "model/modeler/gei_session.h"
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

struct Environment {
    Environment() {
        PREFS_Init();
        app = std::make_unique<GlobalClass>();
        globals = app.get();
        curview = curDrawView = &view;
        cp = &plane;
        NATIVE_SetEntityMaker(ENT_LINE, TestLine::Make);
        NATIVE_SetEntityMaker(ENT_POINT, TestPoint::Make);
#ifdef QM_FUZZ_MODELER_RECORDS
        GEI_SetShowErrorDialog(0);
        api_start_modeller();
        GEI_InstallNativeHooks();
#endif
        path = "/tmp/qm-fuzz-native-" + std::to_string(getpid());
        copy = path + ".copy";
    }
    ~Environment() {
        std::remove(path.c_str());
        std::remove(copy.c_str());
    }
    std::unique_ptr<GlobalClass> app;
    ViewClass view;
    CPClass plane;
    std::string path, copy;
};

Environment& Env() {
    static Environment env;
    return env;
}

// A document of its own for every input: a fresh list and layers.
struct Document {
    Document() : outerList(thelist), outerLayers(layerlist) {
        thelist = &list;
        layerlist = &layers;
    }
    ~Document() {
        list.FreeList(1);
        thelist = outerList;
        layerlist = outerLayers;
    }
    EntListClass* outerList;
    LayerClass* outerLayers;
    EntListClass list;
    LayerClass layers{1, nullptr};
};

short Read(std::string const& path, char mode, short openMode, bool asTemplate) {
    asc_Start = 0;
    double version = FILEIO_PROGRAM_VERSION;
    long stream = FILEIO_open_file(mode, FILEIO_READ, path.c_str(), &version, 1);
    if (!stream && mode == 2) {
        mode = 4;
        stream = FILEIO_open_file(4, FILEIO_READ, path.c_str(), nullptr, 0);
    }
    if (!stream) return 0;
    LayoutIsOpening = asTemplate;
    FileNameSpec spec(path.c_str());
    spec.stream = stream;
    FileFlags flags;
    const short result = readdatabase(spec, mode, flags, version, openMode, 1);
    LayoutIsOpening = false;
    asc_Start = 0;
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Environment& env = Env();
    const char mode = (data[0] & 1) ? 2 : 1;
    const short openMode = (data[0] & 2) ? FILE_OPEN_INSERT : FILE_OPEN_NEW_WINDOW;
    const bool asTemplate = (data[0] & 4) != 0;
    if (std::FILE* f = std::fopen(env.path.c_str(), "wb")) {
        if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
        std::fclose(f);
    } else {
        return 0;
    }

    Document document;
    EntData* mine = nullptr;
    if (openMode == FILE_OPEN_INSERT) {
        mine = new TestLine(Pt3D(1, 2, 3), Pt3D(4, 5, 6));
        thelist->Insert(mine);
    }
    const int32_t idBefore = CurId;
    if (Read(env.path, mode, openMode, asTemplate) != 1) {
        // A failed read takes back everything it brought.
        if (thelist->GetFirstData() != mine || thelist->GetLastData() != mine || CurId != idBefore)
            std::abort();
        return 0;
    }

    // What was read is written in both forms and read once more.
    for (char out : {char(2), char(1)}) {
        asc_Start = 0;
        const long s = FILEIO_open_file(out, FILEIO_WRITE, env.copy.c_str(), nullptr, 1);
        if (!s) continue;
        if (writedatabase(nullptr, 0, s, out) != 1) std::abort();
        Document again;
        Read(env.copy, out, FILE_OPEN_NEW_WINDOW, true);
    }
    return 0;
}
