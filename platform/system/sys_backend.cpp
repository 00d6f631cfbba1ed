/*
 * Holds the one installed backend of the process; SYS_Backend lends a plain pointer, which dangles
 * once SYS_SetBackend has destroyed that backend.
 */
#include "platform/system/sys_backend.h"

namespace {
std::unique_ptr<SysBackend>& Installed() {
    static std::unique_ptr<SysBackend> backend;
    return backend;
}
} // namespace

void SYS_SetBackend(std::unique_ptr<SysBackend> backend) {
    Installed() = std::move(backend);
}

void SYS_ReplaceLostBackend(std::unique_ptr<SysBackend> backend) {
    (void)Installed().release();
    Installed() = std::move(backend);
}

SysBackend* SYS_Backend() {
    return Installed().get();
}
