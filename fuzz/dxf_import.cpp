// Random bytes as a DXF file imported into a drawing (DxfReader::StartImport): the kit's read and
// the conversion of every table and entity into the drawing's layers, line fonts, blocks and
// entities must neither crash nor read out of bounds; a refused file adds nothing.
#include "fuzz/app_session.h"
#include "model/exchange/dxfread.h"
#include "platform/filemgr/filenamerec.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FUZZ_StartApplication(true);
    const std::string path = FUZZ_InputFile(data, size, "dxf");
    if (path.empty()) return 0;
    FUZZ_Drawing drawing;
    FileNameSpec spec(path.c_str());
    DxfReader reader;
    const bool read = reader.StartImport(&spec, 1, true, false, true, false);
    if (!read && !reader.m_error.empty() && thelist->GetFirst()) std::abort();
    return 0;
}
