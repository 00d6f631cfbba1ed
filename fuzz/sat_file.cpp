// Random bytes as a SAT file opened into a drawing (GEI_ReadSAT's file entry, the importer
// File > Open installs): the restore and the conversion of every body into solids, surfaces,
// curves and points must neither crash nor read out of bounds; a file of nothing adds nothing.
#include "fuzz/app_session.h"
#include "model/modeler/gei_filedata.h"
#include "model/modeler/gei_sat.h"
#include "platform/filemgr/filenamerec.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FUZZ_StartApplication(true);
    static const bool installed = (GEI_InstallSATFileType(), true);
    (void)installed;
    const std::string path = FUZZ_InputFile(data, size, "sat");
    if (path.empty()) return 0;
    FUZZ_Drawing drawing;
    FileNameSpec spec(path.c_str());
    const short made = GEI_ReadSAT(spec, 0, 1, nullptr, 0);
    if (!made && thelist->GetFirst()) std::abort();
    return 0;
}
