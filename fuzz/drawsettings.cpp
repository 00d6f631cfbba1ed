// Feeds random bytes to the readers of a drawing's PDF options, surface-analysis options and
// page settings; what reads is written again and must read back.
// Input: byte 0 picks the form (bit 0: binary); the rest is the file.
#include "model/windows/drawsettings.h"
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"

#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char mode = (data[0] & 1) ? 2 : 1;
    std::vector<uint8_t> file(data + 1, data + size);
    std::FILE* f =
        file.empty() ? std::fopen("/dev/null", "r") : fmemopen(file.data(), file.size(), "r");
    if (!f) return 0;
    DrawingSettings settings;
    WINDOW_SetCurrentSettings(&settings);
    asc_Start = 0;
    const long in = FILEIO_Handle(f);
    const bool pdf = WINDOW_ReadPdfOpts(in, mode) == 1;
    const bool surf = pdf && WINDOW_ReadSurfAnalsOpts(in, mode) == 1;
    const bool page = surf && DRAWSIZE_ReadFile(in, mode) == 101;
    std::fclose(f);
    if (page) {
        std::FILE* out = std::tmpfile();
        if (out) {
            asc_Start = 0;
            WINDOW_WritePdfOpts(FILEIO_Handle(out), mode);
            WINDOW_WriteSurfAnalsOpts(FILEIO_Handle(out), mode);
            DRAWSIZE_WriteFile(FILEIO_Handle(out), mode, 10);
            std::rewind(out);
            asc_Start = 0;
            DrawingSettings again;
            WINDOW_SetCurrentSettings(&again);
            const long back = FILEIO_Handle(out);
            if (WINDOW_ReadPdfOpts(back, mode) != 1 || WINDOW_ReadSurfAnalsOpts(back, mode) != 1 ||
                DRAWSIZE_ReadFile(back, mode) != 101)
                __builtin_trap();
            std::fclose(out);
        }
    }
    WINDOW_SetCurrentSettings(nullptr);
    return 0;
}
