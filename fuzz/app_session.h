#pragma once
// What the import fuzz targets share: the application state a reader needs, made once for the
// process (globals, a private folder for the user's and temporary files, every message box
// answered, a running modeler session with its console kept), each input written as a file of
// that folder, and a scratch drawing for each input.

#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_session.h"
#include "model/surfaces/ssurf_regen.h"
#include "platform/dialogs/msgbox.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

inline std::string& FUZZ_RunFolder() {
    static std::string folder;
    return folder;
}

// The state, once; modeler true also starts the modeler session (it would send the console to
// its log files: the fuzzer's output stays where it was).
inline void FUZZ_StartApplication(bool modeler) {
    static bool started = false;
    if (started) return;
    started = true;
    std::string folder = "/tmp/fuzz_app-XXXXXX";
    if (!mkdtemp(folder.data())) std::abort();
    FUZZ_RunFolder() = folder;
    std::atexit([] {
        const std::string command = "rm -rf '" + FUZZ_RunFolder() + "'";
        if (std::system(command.c_str()) != 0) return;
    });
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    globals = new GlobalClass();
    DLG_MessageBoxResponderSlot() = [](const char*, const char*, short) { return short(1); };
    if (!modeler) return;
    // As the shell does, so a surface of a construction kind read from the input regenerates.
    SURFU_InstallConstructionRoutines();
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

// The input as the file "input.<ext>" of the run folder; empty when it cannot be written.
inline std::string FUZZ_InputFile(const uint8_t* data, size_t size, const char* ext) {
    const std::string path = FUZZ_RunFolder() + "/input." + ext;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return std::string();
    const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written) return std::string();
    return path;
}

// A drawing of its own for one input: entity list and layers, freed with what the read put in
// them (modeler entities give their bodies back first).
class FUZZ_Drawing {
public:
    FUZZ_Drawing() : m_list(std::make_unique<EntListClass>()), m_layers(new LayerClass(1, "")) {
        thelist = m_list.get();
        layerlist = m_layers.get();
    }
    ~FUZZ_Drawing() {
        for (EntListElement* el = m_list->GetFirst(); el; el = el->Next())
            GEI_Delete(el->Data());
        m_list->FreeList(1);
        thelist = nullptr;
        layerlist = nullptr;
    }
    FUZZ_Drawing(const FUZZ_Drawing&) = delete;
    FUZZ_Drawing& operator=(const FUZZ_Drawing&) = delete;

private:
    std::unique_ptr<EntListClass> m_list;
    std::unique_ptr<LayerClass> m_layers;
};
