/*
 * Describes the running system, mostly from uname. SYS_VersionFromRelease turns the kernel release
 * into a four-digit binary-coded number for both SYS_GetOSSystemVersion and
 * SYS_GetSystemInformation, with 0 standing for no version, and SYS_VersionText writes that number
 * out. The monitor count and the answer of SYS_RunningOSX are constants.
 */
#include "platform/system/sys_system.h"

#include "foundation/applog/msglog.h"

#include <cstdio>
#include <cstdlib>
#include <sys/utsname.h>

namespace {

// The number at the start of text (and the text after it); -1 when there is none.
long LeadingNumber(const char*& text) {
    if (*text < '0' || *text > '9') return -1;
    long value = 0;
    while (*text >= '0' && *text <= '9') {
        // Past a million, digits are still skipped but no longer added, so a long run cannot
        // overflow and text still ends up behind the number.
        if (value < 1000000) value = value * 10 + (*text - '0');
        ++text;
    }
    return value;
}

} // namespace

long SYS_VersionFromRelease(const char* release) {
    if (!release) return 0;
    const char* p = release;
    long major = LeadingNumber(p);
    if (major < 0) return 0;
    long minor = 0;
    long patch = 0;
    if (*p == '.') {
        ++p;
        minor = LeadingNumber(p);
        // A dot without a number after it counts as 0, and p has not moved.
        if (minor < 0) minor = 0;
        if (*p == '.') {
            ++p;
            patch = LeadingNumber(p);
            if (patch < 0) patch = 0;
        }
    }
    if (major > 99) major = 99;
    if (minor > 9) minor = 9;
    if (patch > 9) patch = 9;
    // Four bits for each digit: "6.12.3-rc1" has its minor version cut to 9 and gives 0x0693; the
    // text from "-" on is not looked at.
    return ((major / 10) << 12) | ((major % 10) << 8) | (minor << 4) | patch;
}

long SYS_GetOSSystemVersion() {
    struct utsname names;
    long version = 0;
    if (uname(&names) == 0) version = SYS_VersionFromRelease(names.release);
    if (version == 0)
        MSGLOG_AddErrorMsg("SYS_GetOSSystemVersion: can't get OS version", nullptr, -1);
    return version;
}

std::string SYS_VersionText(long version) {
    const int d1 = static_cast<int>((version >> 12) & 0xF);
    const int d2 = static_cast<int>((version >> 8) & 0xF);
    const int d3 = static_cast<int>((version >> 4) & 0xF);
    const int d4 = static_cast<int>(version & 0xF);
    char text[32];
    if (d1 != 0)
        std::snprintf(text, sizeof text, "%d%d.%d.%d", d1, d2, d3, d4);
    else
        std::snprintf(text, sizeof text, "%d.%d.%d", d2, d3, d4);
    return text;
}

unsigned char SYS_RunningOSX() {
    return 1;
}

void SYS_GetSystemInformation(std::string& platform, std::string& processor) {
    struct utsname names;
    if (uname(&names) != 0) return;
    const long version = SYS_VersionFromRelease(names.release);
    // A release that cannot be read leaves platform alone, but the processor may still be filled
    // in.
    if (version != 0) platform = std::string(names.sysname) + " " + SYS_VersionText(version);
    if (names.machine[0] != '\0') processor = names.machine;
}

short SYS_CountMonitors(int& n) {
    n = 1;
    return 0;
}

void SYS_RecordSound(short, void*, long*, long*) {}
