// Plays arbitrary bytes as a journal file: every line is an event line, a directive or skipped,
// nested journals named in it stay within regular files, and playback always ends.
#include "platform/system/sys_clock.h"
#include "platform/system/sys_journal.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::string folder;
    if (folder.empty()) {
        char pattern[] = "/tmp/journalfuzzXXXXXX";
        if (!::mkdtemp(pattern)) std::abort();
        folder = std::string(pattern) + "/";
        std::atexit([] {
            ::unlink((folder + "input.jou").c_str());
            ::rmdir(folder.c_str());
        });
        SYS_UseManualClock(0); // delays and notes advance the clock instead of sleeping
    }
    const std::string path = folder + "input.jou";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    if (PlayOneFile("input.jou", folder.c_str())) {
        JournEventClass e;
        // Each call reads at least one line or closes a file, so this ends.
        for (int i = 0; i < 100000 && JOURN_RecallEvents(); ++i)
            JOURN_GetNextEvent(e);
        JOURN_Stop();
    }
    return 0;
}
