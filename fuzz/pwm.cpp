// Feeds random text as a material file: the material is read from it, written to a second
// file and read back from that.
#include "model/render/kvorendermaterial.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char in[] = "/tmp/qm-fuzz-pwm-XXXXXX";
    const int fd = mkstemp(in);
    if (fd < 0) return 0;
    if (size > 0 && write(fd, data, size) != ssize_t(size)) {
        close(fd);
        unlink(in);
        return 0;
    }
    close(fd);
    const std::string out = std::string(in) + ".out";
    {
        kvoRenderMaterial m(in);
        if (m.WriteSpecFile(out.c_str())) kvoRenderMaterial again(out.c_str());
    }
    unlink(in);
    unlink(out.c_str());
    return 0;
}
