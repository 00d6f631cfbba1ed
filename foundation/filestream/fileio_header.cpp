// Opening native drawing files: the binary preamble, the six-field header and the count patch.
#include "foundation/filestream/fileio_header.h"

#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/stream_buffer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>
#include <unistd.h>

unsigned char bin_header_t[7] = {0, 0, 0, 0, 0, 0, 0};
double FILE_OpenedLastBuildVer = FILEIO_PROGRAM_VERSION;
bool Fix_805_806 = false;
bool LayoutIsOpening = false;

namespace {

// Field widths of the header, in order.
constexpr long kVersionWidth = 8;
constexpr long kLevelWidth = 10;
constexpr long kDesignerWidth = 24;
constexpr long kDateWidth = 32;
constexpr long kPlatformWidth = 10;
constexpr long kCountWidth = 12;

constexpr unsigned char kTypeSizes[7] = {1, 2, 4, 4, 8, 4, 4};
constexpr long kMagicLength = 8;
constexpr long kOtherPrefixOffset = 128;
constexpr long kSATLineMax = 254;

short exportFlavor = 10;
double modelingVersion = FILEIO_PROGRAM_MODELING_VERSION;
char designer[kDesignerWidth + 1] = "";
char platform[kPlatformWidth + 1] = "";
long entityCount = 0;
FILEIO_SATPrefixWriter satPrefixWriter = nullptr;

// The count field of the header written last: its stream and position.
long countStream = 0;
long countPosition = -1;

std::FILE* fileOf(long stream) {
    return reinterpret_cast<std::FILE*>(stream);
}

// "%4.2lf" without the process locale: the digits always with a decimal point.
void FormatVersion(double version, char* out, size_t size) {
    char digits[32];
    auto [end, ec] =
        std::to_chars(digits, digits + sizeof digits - 1, version, std::chars_format::fixed, 2);
    if (ec != std::errc()) end = digits;
    *end = '\0';
    std::snprintf(out, size, "%4s", digits);
}

// "%lf" without the process locale: leading blanks and a plus sign are skipped.
bool ParseDouble(const char* text, double* value) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    if (*text == '+') ++text;
    const char* end = text + std::strlen(text);
    double v = 0;
    auto [stop, ec] = std::from_chars(text, end, v);
    if (ec != std::errc() || stop == text) return false;
    *value = v;
    return true;
}

// The standard ctime form without its newline (24 characters), in fixed English names whatever
// the locale.
void FormatDate(char* out, size_t size) {
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t now = std::time(nullptr);
    std::tm t{};
    if (!localtime_r(&now, &t) || t.tm_wday < 0 || t.tm_wday > 6 || t.tm_mon < 0 || t.tm_mon > 11) {
        std::snprintf(out, size, "%s", "");
        return;
    }
    std::snprintf(out, size, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", days[t.tm_wday], months[t.tm_mon],
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 1900 + t.tm_year);
}

// One header field: the text and, in binary, zero bytes up to the width.
void WriteField(long stream, char mode, const char* text, long width) {
    char field[kDateWidth + 1] = {};
    std::memcpy(field, text, strnlen(text, size_t(width)));
    FILEIO_write_string(stream, mode, field, width);
}

void ReadField(long stream, char mode, char* buffer, long width) {
    std::memset(buffer, ' ', size_t(width));
    buffer[width] = '\0';
    const long got = FILEIO_read_string(stream, mode, buffer, width);
    if (mode != 1 && got >= 0) buffer[got < width ? got : width] = '\0';
}

void WriteHeader(long stream, char mode) {
    char version[32];
    FormatVersion(modelingVersion / 10.0, version, sizeof version);
    char date[64];
    FormatDate(date, sizeof date);
    WriteField(stream, mode, version, kVersionWidth);
    WriteField(stream, mode, "Solids", kLevelWidth);
    WriteField(stream, mode, designer, kDesignerWidth);
    WriteField(stream, mode, date, kDateWidth);
    WriteField(stream, mode, "MacOS", kPlatformWidth);
    countStream = stream;
    countPosition = FILEIO_Tell(stream);
    char placeholder[kCountWidth] = {};
    std::memset(placeholder, ' ', kCountWidth - 1);
    FILEIO_write_string(stream, mode, placeholder, kCountWidth);
}

void ReadHeader(long stream, char mode, double* version) {
    char field[kDateWidth + 1];
    char versionField[kVersionWidth + 1];
    ReadField(stream, mode, versionField, kVersionWidth);
    ReadField(stream, mode, field, kLevelWidth);
    ReadField(stream, mode, field, kDesignerWidth);
    ReadField(stream, mode, field, kDateWidth);
    ReadField(stream, mode, platform, kPlatformWidth);
    char count[kCountWidth + 1];
    ReadField(stream, mode, count, kCountWidth);
    entityCount = std::strtol(count, nullptr, 10);
    double parsed = 0;
    if (version && versionField[1] != 'n' && ParseDouble(versionField, &parsed)) *version = parsed;
}

bool IsMagic(const char* bytes) {
    return std::memcmp(bytes, FILEIO_MAGIC, kMagicLength) == 0 ||
           std::memcmp(bytes, FILEIO_MAGIC_OLD, kMagicLength) == 0;
}

// The magic and type sizes at the current position; the stream goes back there when absent.
bool MagicFound(std::FILE* f) {
    const long at = std::ftell(f);
    char magic[kMagicLength];
    if (at >= 0 && std::fread(magic, 1, kMagicLength, f) == size_t(kMagicLength) &&
        IsMagic(magic) &&
        std::fread(bin_header_t, 1, sizeof bin_header_t, f) == sizeof bin_header_t)
        return true;
    if (at >= 0) std::fseek(f, at, SEEK_SET);
    return false;
}

// A SAT head line: at least four blank-separated tokens, the first three not negative (a
// token that is not a number counts as 0).
bool IsSATHeadLine(char* line) {
    int tokens = 0;
    char* save = nullptr;
    for (char* token = strtok_r(line, " ", &save); token; token = strtok_r(nullptr, " ", &save)) {
        if (tokens < 3 && std::strtol(token, nullptr, 10) < 0) return false;
        if (++tokens >= 4) return true;
    }
    return false;
}

// The magic at the current position, directly or behind a block of SAT text.
bool PreambleFound(long stream) {
    std::FILE* f = fileOf(stream);
    if (MagicFound(f)) return true;
    const long at = std::ftell(f);
    if (at < 0) return false;
    char line[kSATLineMax + 1];
    if (asc_ReadString(stream, line, kSATLineMax) && IsSATHeadLine(line)) {
        while (asc_ReadString(stream, line, kSATLineMax)) {
            if (std::strstr(line, FILEIO_SAT_END)) {
                if (MagicFound(f)) return true;
                break;
            }
        }
    }
    std::clearerr(f);
    std::fseek(f, at, SEEK_SET);
    return false;
}

// A prefix that could not be completed is taken back, so the magic starts the file and the
// file stays readable.
void WriteSATPrefix(long stream) {
    std::FILE* f = fileOf(stream);
    if (!satPrefixWriter || exportFlavor <= 7) return;
    if (satPrefixWriter(stream)) {
        std::fprintf(f, "\n%s\n", FILEIO_SAT_END);
        return;
    }
    std::fflush(f);
    if (ftruncate(fileno(f), 0) == 0) std::rewind(f);
}

// One header line of the text form at *at, its newline (or a CR LF) passed: false when the
// line is longer than width or has no end within text.
bool TakeLine(std::string_view text, size_t* at, size_t width, std::string_view* line) {
    const size_t end = text.find('\n', *at);
    if (end == std::string_view::npos) return false;
    std::string_view got = text.substr(*at, end - *at);
    if (!got.empty() && got.back() == '\r') got.remove_suffix(1);
    if (got.size() > width) return false;
    *line = got;
    *at = end + 1;
    return true;
}

// The version field as "%4.2lf" writes it: blanks that pad it, digits, a point and digits.
bool IsVersionLine(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && line[i] == ' ')
        ++i;
    size_t digits = 0, points = 0;
    for (; i < line.size(); ++i) {
        if (line[i] >= '0' && line[i] <= '9')
            ++digits;
        else if (line[i] == '.' && points == 0)
            ++points;
        else
            return false;
    }
    return digits > 0;
}

} // namespace

bool FILEIO_IsTextDrawing(const char* path) {
    if (!path) return false;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    char head[kVersionWidth + kLevelWidth + 4];
    const size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    const std::string_view text(head, got);
    size_t at = 0;
    std::string_view version, level;
    return TakeLine(text, &at, kVersionWidth, &version) && IsVersionLine(version) &&
           TakeLine(text, &at, kLevelWidth, &level) && level == "Solids";
}

long BIN_open_file(const char* path, bool write) {
    if (!path) return 0;
    std::FILE* f = std::fopen(path, write ? "wb+" : "rb");
    if (!f) return 0;
    const long stream = FILEIO_Handle(f);
    if (write) {
        WriteSATPrefix(stream);
        std::fwrite(exportFlavor > 7 ? FILEIO_MAGIC : FILEIO_MAGIC_OLD, 1, kMagicLength, f);
        std::fwrite(kTypeSizes, 1, sizeof kTypeSizes, f);
        return stream;
    }
    if (PreambleFound(stream)) return stream;
    if (std::fseek(f, kOtherPrefixOffset, SEEK_SET) == 0 && PreambleFound(stream)) return stream;
    std::fclose(f);
    return 0;
}

long FILEIO_open_file(char mode, char direction, const char* path, double* version, short header) {
    if (!path || (direction != FILEIO_READ && direction != FILEIO_WRITE)) return 0;
    const bool write = direction == FILEIO_WRITE;
    long stream = 0;
    switch (mode) {
    case 1:
        stream = ASC_open_file(path, write ? 0 : 4);
        if (stream && header) write ? WriteHeader(stream, mode) : ReadHeader(stream, mode, version);
        if (stream) fileio_AttachBuffer(stream, write);
        return stream;
    case 2:
        stream = BIN_open_file(path, write);
        if (stream) write ? WriteHeader(stream, mode) : ReadHeader(stream, mode, version);
        if (stream) fileio_AttachBuffer(stream, write);
        return stream;
    case 4:
    case 11:
        return FILEIO_Handle(std::fopen(path, write ? "wb" : "rb"));
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 12:
    case 13:
    case 15:
        return FILEIO_Handle(std::fopen(path, write ? "w" : "r"));
    default:
        return 0;
    }
}

void FILEIO_SetSATPrefixWriter(FILEIO_SATPrefixWriter writer) {
    satPrefixWriter = writer;
}

void FILEIO_SetModelingVersion(double version) {
    modelingVersion = version;
}

void FILEIO_SetDesignerName(const char* name) {
    std::memset(designer, 0, sizeof designer);
    if (name) std::memcpy(designer, name, strnlen(name, kDesignerWidth));
}

long FILEIO_GetEntityCount() {
    return entityCount;
}

const char* FILEIO_GetPlatform() {
    return platform;
}

void FILEIO_StoreEntityCount(long stream, char mode, long count) {
    if (!fileOf(stream) || stream != countStream || countPosition < 0) return;
    char field[32];
    if (std::snprintf(field, sizeof field, "%11ld", count) != kCountWidth - 1) return;
    const long here = FILEIO_Tell(stream);
    if (here < 0 || FILEIO_Seek(stream, mode, countPosition) != 0) return;
    FILEIO_write_string(stream, mode, field, kCountWidth);
    FILEIO_Seek(stream, mode, here);
}

void FILE_SetExportFlavor(short flavour) {
    exportFlavor = flavour;
}

short FILE_GetExportFlavor() {
    return exportFlavor;
}

bool FILE_VersionAccepted(double v, bool templateOpening, char* message, unsigned size) {
    bool accepted = true;
    if (std::isnan(v) || v - FILEIO_PROGRAM_VERSION > 0.00001)
        accepted = false;
    else if ((v > 5.26 && v < 9.0) || v < 5.2)
        accepted = templateOpening;
    if (!accepted && message && size > 0) {
        // A garbled field can hold any number: the shown value stays within a long.
        const double shown = v * 100;
        const long number = shown > -1e15 && shown < 1e15 ? long(shown) : 0;
        std::snprintf(message, size, "%s (%ld)", " Unsupported File Version", number);
    }
    return accepted;
}
