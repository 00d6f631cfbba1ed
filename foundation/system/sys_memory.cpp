#include "foundation/system/sys_memory.h"

#include "foundation/system/sys_beep.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

unsigned long freeMemory = 0;

namespace {

char* g_reserve[2] = {nullptr, nullptr};

// A field of /proc/meminfo ("MemAvailable:   123456 kB") in bytes, read within its own line.
bool MemInfoField(std::string_view text, const char* key, unsigned long* bytes) {
    const std::size_t keyLength = std::strlen(key);
    for (std::size_t at = 0; at < text.size();) {
        std::size_t next = text.find('\n', at);
        if (next == std::string_view::npos) next = text.size();
        std::string_view line = text.substr(at, next - at);
        at = next + 1;
        if (line.size() <= keyLength || line.compare(0, keyLength, key) != 0 ||
            line[keyLength] != ':')
            continue;
        line.remove_prefix(keyLength + 1);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front())))
            line.remove_prefix(1);
        if (!line.empty() && line.front() == '+') line.remove_prefix(1);
        unsigned long long value = 0;
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
        if (error != std::errc() || end == line.data()) return false;
        line.remove_prefix(static_cast<std::size_t>(end - line.data()));
        while (!line.empty() && line.front() == ' ')
            line.remove_prefix(1);
        const unsigned long long scale = line.substr(0, 2) == "kB" ? 1024 : 1;
        if (value > static_cast<unsigned long long>(-1) / scale) return false;
        *bytes = static_cast<unsigned long>(value * scale);
        return true;
    }
    return false;
}

// The last figures read from the kernel and when; a stamp of zero means none are held.
unsigned long g_available = 0;
unsigned long g_total = 0;
std::chrono::steady_clock::time_point g_readAt{};
// The kernel folds its per-CPU page counts into these figures only about once a second
// (vm.stat_interval), and a read costs about as much as faceting a small body, so a figure
// younger than this says nothing newer and is used again.
constexpr std::chrono::milliseconds kMemInfoReuse{100};

void ForgetMemInfo() {
    g_readAt = {};
}

void ReadMemInfo(unsigned long* available, unsigned long* total) {
    // Read with plain calls from a descriptor kept open: the file is small and made afresh by
    // every read from its start. It fits the stack buffer; only a longer one is gathered in a
    // string.
    static int meminfo = -1;
    char buffer[4096];
    std::string longer;
    std::string_view text;
    if (meminfo < 0) meminfo = open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    if (meminfo >= 0) {
        off_t at = 0;
        for (;;) {
            const ssize_t got = pread(meminfo, buffer, sizeof buffer, at);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                // Opened again on the next check.
                close(meminfo);
                meminfo = -1;
                longer.clear();
                text = {};
            }
            if (got <= 0) break;
            if (at == 0) {
                text = std::string_view(buffer, static_cast<std::size_t>(got));
            } else {
                longer.append(buffer, static_cast<std::size_t>(got));
                text = longer;
            }
            at += got;
            // Both fields come first in the file: once whole lines hold them, the rest cannot
            // change what they say, and asking the kernel for the end would cost another call.
            if (text.back() == '\n' && SYS_ParseMemInfo(text, available, total)) return;
            // The first read's text is kept before the next read takes the buffer.
            if (at == got) {
                longer.assign(text);
                text = longer;
            }
        }
    }
    if (SYS_ParseMemInfo(text, available, total)) return;
    const long page = sysconf(_SC_PAGESIZE);
    const long freePages = sysconf(_SC_AVPHYS_PAGES);
    const long allPages = sysconf(_SC_PHYS_PAGES);
    *available = page > 0 && freePages > 0 ? static_cast<unsigned long>(freePages) * page : 0;
    *total = page > 0 && allPages > 0 ? static_cast<unsigned long>(allPages) * page : 0;
}

} // namespace

short SYS_ParseMemInfo(std::string_view text, unsigned long* available, unsigned long* total) {
    unsigned long a = 0;
    unsigned long t = 0;
    if (!MemInfoField(text, "MemAvailable", &a) || !MemInfoField(text, "MemTotal", &t)) return 0;
    if (available) *available = a;
    if (total) *total = t;
    return 1;
}

unsigned long SYS_CheckMem(unsigned long* physical) {
    const auto now = std::chrono::steady_clock::now();
    if (g_readAt == std::chrono::steady_clock::time_point{} || now - g_readAt >= kMemInfoReuse) {
        ReadMemInfo(&g_available, &g_total);
        g_readAt = now;
    }
    if (physical) *physical = g_total;
    freeMemory = g_available;
    return g_available;
}

void SYS_ReserveMemory(long bytes) {
    SYS_FreeReserve();
    if (bytes <= 0) return;
    ForgetMemInfo();
    for (char*& block : g_reserve) {
        block = static_cast<char*>(std::malloc(static_cast<std::size_t>(bytes)));
        if (block) std::memset(block, 0xA5, static_cast<std::size_t>(bytes));
    }
}

void SYS_FreeReserve() {
    if (!SYS_HasReserve()) return;
    for (char*& block : g_reserve) {
        std::free(block);
        block = nullptr;
    }
    // The memory just given back shows at once.
    ForgetMemInfo();
    SYS_CheckMem(nullptr);
}

bool SYS_HasReserve() {
    return g_reserve[0] || g_reserve[1];
}

short SYS_CompactMem() {
    malloc_trim(0);
    return 1;
}

long SYS_HandleSize(char* block) {
    return block ? static_cast<long>(malloc_usable_size(block)) : 0;
}

char* SYS_CreateLockedHandle(long size, long tag) {
    if (size < 0) return nullptr;
    const std::size_t bytes = size > 0 ? static_cast<std::size_t>(size) : 1;
    // Work buffers and other blocks come from the same heap here, so the second source of the
    // original order is a second try.
    (void)tag;
    char* block = static_cast<char*>(std::malloc(bytes));
    if (!block) block = static_cast<char*>(std::malloc(bytes));
    if (!block) {
        SYS_FreeReserve();
        SYS_Beep(7);
    }
    return block;
}

short SYS_FreeLockedHandle(void* block) {
    std::free(block);
    return 1;
}
