/*
 * Gives typed access to INI files through one in-memory description per file, which all the
 * IniFile objects open on that file share and count. Opening looks for a description with the same
 * identity and parses the file if there is none. The Put methods turn values into text and store
 * it through PutStr. The getters fetch the text with Find, and most of those for numbers pass it
 * to the expression evaluator before clamping it to the result type. Changes stay in memory until
 * the last object on the file is destroyed; the file is then written if an object with write-back
 * changed it.
 */
#include "foundation/inicache/iniutils.h"

#include "foundation/base/exprhooks.h"
#include "foundation/base/strutil.h"
#include "foundation/basics/path.h"
#include "foundation/basics/qm_assert.h"
#include "foundation/inifiles/inierror.h"
#include "foundation/inifiles/iniprofile.h"
#include "foundation/inifiles/inireader.h"
#include "foundation/inifiles/iniwriter.h"
#include "foundation/logging/context.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace {

// What makes two paths the same file: the path resolved through links and "..", and the
// device and inode when the file exists.
struct FileIdentity {
    // Compared first. It is also filled for a file that does not exist yet, so two objects opened
    // on a new file still share one description.
    std::string resolved;
    bool exists = false;
    // Meaningful only when exists is true; otherwise both numbers stay 0.
    dev_t device = 0;
    ino_t inode = 0;
};

// weakly_canonical resolves the part of the path that exists and normalises the rest, so a missing
// file is no error. If resolving fails, the absolute path is cleaned up as text only, without
// following links. The stat call then adds the numbers that also match hard links.
FileIdentity IdentityOf(const std::string& path) {
    FileIdentity identity;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) absolute = path;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    identity.resolved = (error ? absolute.lexically_normal() : resolved).string();
    struct stat info;
    if (stat(path.c_str(), &info) == 0) {
        identity.exists = true;
        identity.device = info.st_dev;
        identity.inode = info.st_ino;
    }
    return identity;
}

// Two hard links have different resolved paths but the same device and inode. Both sides must
// exist for that test, or any two missing files would match on their zeros.
bool SameFile(const FileIdentity& a, const FileIdentity& b) {
    if (a.resolved == b.resolved) return true;
    return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}

// A number text for a file, whatever the locale: fixed-point with that many digits.
std::string Fixed(double value, int digits) {
    // Large enough for any finite double at the precisions used here: a sign, 309 digits, the
    // point and 16 decimals make 327 characters.
    char text[400];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, digits);
    if (result.ec != std::errc()) return std::string();
    return std::string(text, result.ptr);
}

// The value of an expression; false when it does not evaluate (or evaluates to no number).
bool Evaluate(const std::string& text, double* value) {
    double result = 0.0;
    // *value is written only on success, so a caller's variable keeps its content when the
    // evaluation fails.
    if (EXPR_Evaluate(text.c_str(), nullptr, &result, false) != 1) return false;
    if (std::isnan(result)) return false;
    *value = result;
    return true;
}

// value truncated toward zero and clamped to lo..hi.
double Clamp(double value, double lo, double hi) {
    // The bounds are tested before truncating, so the result fits the integer type whose limits
    // were passed, and an infinity ends at a bound. With -32768..32767, 70000.9 gives 32767 and
    // -2.7 gives -2. A NaN would pass both tests; Evaluate rejects it beforehand.
    if (value <= lo) return lo;
    if (value >= hi) return hi;
    return std::trunc(value);
}

// The whole text as an integer in C notation (0x hexadecimal, 0 octal), clamped to lo..hi;
// false when not all of the text is a number.
bool ParseInteger(const std::string& text, double lo, double hi, double* value) {
    // The sign is looked up first because the two conversions cover different ranges. strtoull
    // would wrap "-5" to a huge positive number, while strtoll keeps it at -5, which the clamp
    // then raises to 0 for an unsigned target.
    const char* start = text.c_str();
    const char* sign = start;
    // Skips the same white space that strtoll and strtoull skip, merely to find the sign; the
    // conversions still begin at start.
    while (*sign == ' ' || (*sign >= '\t' && *sign <= '\r'))
        ++sign;
    char* end = nullptr;
    double parsed;
    errno = 0;
    if (*sign == '-') {
        parsed = double(std::strtoll(start, &end, 0));
    } else {
        parsed = double(std::strtoull(start, &end, 0));
    }
    // Trailing characters, as in "12px", leave end short of the full size. An empty text would
    // pass as 0, but GetINT32 and GetUINT32 return their default for it before getting here.
    if (end != start + text.size()) return false;
    *value = Clamp(parsed, lo, hi);
    return true;
}

// The value split at its first parts - 1 commas, the last part taking the rest of the text;
// false when it has fewer commas.
bool SplitParts(const std::string& text, std::size_t parts, std::vector<std::string>& out) {
    // With parts = 3, "1,2,3,4" becomes "1", "2" and "3,4": surplus commas stay in the last piece
    // and are no error here. After a false return, out may hold the pieces found so far.
    out.clear();
    std::string::size_type start = 0;
    for (std::size_t i = 1; i < parts; ++i) {
        const std::string::size_type comma = text.find(',', start);
        if (comma == std::string::npos) return false;
        out.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    out.push_back(text.substr(start));
    return true;
}

short ToShort(double value) {
    return short(Clamp(value, -32768.0, 32767.0));
}

} // namespace

// The state shared by the IniFile objects on one file. It is parsed when constructed and, if
// dirty, written when destroyed, so deleting it is what saves the file.
struct IniFile::IniFileDesc {
    Ini::Profile profile;
    // The spelling used by whoever opened the file first; reading, writing and log messages use it
    // even for objects that came by another path.
    std::string fileName;
    // Starts at 1 for the IniFile that creates the description; Open adds one for each further
    // object.
    int32_t refCount = 1;
    // Set through IniFile::Changed and never cleared, since the one write happens in the
    // destructor.
    bool dirty = false;
    bool readFailed = false; // the file exists but was not read whole
    // Taken once, on opening, and not refreshed if the file is created or replaced later.
    FileIdentity identity;

    explicit IniFileDesc(const std::string& name) : fileName(name), identity(IdentityOf(name)) {
        try {
            // A failed read has two meanings. If stat reports ENOENT, the file is simply new and
            // may be created on closing. If the file is there, or stat fails for another reason,
            // its content is unknown and must not be overwritten.
            if (!Ini::Reader(fileName).Read(profile)) {
                struct stat info;
                readFailed = stat(fileName.c_str(), &info) == 0 || errno != ENOENT;
            }
        } catch (const Ini::ini_error&) {
            // Logged by the parser; the entries before the faulty line are kept.
            readFailed = true;
        }
    }

    ~IniFileDesc() {
        if (!dirty) return;
        // The profile may hold just the entries before a faulty line, so writing it would delete
        // the rest of the file. This holds for every kind of change, PurgeFile included; the error
        // in the log is the sole trace of the dropped changes.
        if (readFailed) {
            Log::Context context("IniFile:" + Path::Name(fileName));
            context.Error("Changes not written: the file '" + fileName +
                          "' could not be read whole.");
            return;
        }
        // An ini_error has to be caught here: an exception that leaves a destructor ends the
        // program.
        try {
            Ini::Writer writer(fileName);
            profile.Write(writer);
        } catch (const Ini::ini_error&) {
            // Logged by the writer; the file on disk is left as it was.
        }
    }
};

std::list<IniFile::IniFileDesc*>& IniFile::Cache() {
    // Made on first use, so files may be opened from any static initialiser; the descriptions
    // themselves belong to their users.
    static std::list<IniFileDesc*> m_cache;
    // The first call comes from inside an IniFile constructor, so the list is complete before that
    // object is and is destroyed after it. A static IniFile can therefore still use the list in
    // its own destructor.
    return m_cache;
}

IniFile::IniFile(const char* i_fn, bool writeBack) : m_desc(nullptr), m_writeBack(writeBack) {
    // clang-format off
    QM_ASSERT((0!=i_fn) && (0!=i_fn[0]));
    // clang-format on
    Open(i_fn);
}

IniFile::IniFile(std::string i_fn, bool writeBack) : m_desc(nullptr), m_writeBack(writeBack) {
    QM_ASSERT(i_fn.length());
    Open(i_fn);
}

// A match shares the profile as it is in memory, including changes that are not on disk yet; the
// file is not read again.
void IniFile::Open(const std::string& fileName) {
    const FileIdentity identity = IdentityOf(fileName);
    for (IniFileDesc* desc : Cache()) {
        if (SameFile(desc->identity, identity)) {
            ++desc->refCount;
            m_desc = desc;
            return;
        }
    }
    // The description joins the list only after its constructor has finished, so a constructor
    // that throws leaves no entry behind.
    m_desc = new IniFileDesc(fileName);
    Cache().push_back(m_desc);
}

IniFile::~IniFile() {
    if (--m_desc->refCount > 0) return;
    // Taken off the list before the delete, since Open reads the identity of each description in
    // the list. The delete then writes the file if it is dirty.
    Cache().remove(m_desc);
    delete m_desc;
}

// Write-back belongs to the object, the profile to all objects on the file. A change made without
// write-back is therefore visible to the others, and reaches the disk if one of them marks the
// description dirty.
void IniFile::Changed() {
    if (m_writeBack) m_desc->dirty = true;
}

// Returns a pointer into the shared profile, to be used before the entry is changed or removed.
// The first entry with a matching name wins. Null means that the section or entry is missing; an
// entry with an empty value gives a pointer to an empty string, which many getters treat like a
// missing one.
const std::string* IniFile::Find(const char* pSection, const char* pEntry) const {
    QM_ASSERT(pSection != nullptr);
    QM_ASSERT(pEntry != nullptr);
    const Ini::Section* section = m_desc->profile.GetSection(pSection);
    if (!section) return nullptr;
    const std::string key = pEntry;
    for (const Ini::Section::Entry& entry : section->GetEntries())
        if (!entry.first.empty() && Ini::SameName(entry.first, key)) return &entry.second;
    return nullptr;
}

// Builds the name under which a getter logs its warnings. Neither name may be null, because
// appending a null pointer to a std::string is undefined.
std::string IniFile::ContextName(const char* get, const char* pSection, const char* pEntry) const {
    return std::string("IniFile:") + get + ":" + Path::Name(m_desc->fileName) + ":" + pSection +
           ":" + pEntry;
}

const std::string& IniFile::GetFileName() const {
    return m_desc->fileName;
}

// Strings and booleans.

void IniFile::PutStr(const char* pSection, const char* pEntry, const char* text) {
    QM_ASSERT(pSection != nullptr);
    QM_ASSERT(pEntry != nullptr);
    // The other Put methods all end here. A null text is stored as an empty value, and storing the
    // value an entry already has still counts as a change.
    m_desc->profile[pSection].SetValue(pEntry, text ? text : "");
    Changed();
}

int IniFile::GetStr(const char* pSection, const char* pEntry, const char* pDefault, char* pValue,
                    int size, bool* defaulted) const {
    QM_ASSERT(pDefault != nullptr);
    QM_ASSERT(pValue != nullptr);
    QM_ASSERT(size >= 1);
    const std::string* value = Find(pSection, pEntry);
    // An entry that exists with an empty value is not defaulted: the caller gets an empty string
    // rather than pDefault.
    if (defaulted) *defaulted = value == nullptr;
    const char* text = value ? value->data() : pDefault;
    const std::size_t length = value ? value->size() : std::strlen(pDefault);
    // One byte is kept for the terminator, which is why size must be at least 1. With size 4,
    // "hello" is cut to "hel" and the result is 3, the number of characters copied and not the
    // full length.
    const std::size_t n = length < std::size_t(size - 1) ? length : std::size_t(size - 1);
    std::memcpy(pValue, text, n);
    pValue[n] = '\0';
    return int(n);
}

void IniFile::PutBool(const char* pSection, const char* pEntry, bool value) {
    PutStr(pSection, pEntry, value ? "TRUE" : "FALSE");
}

// Accepts just the two words that PutBool writes and evaluates no expression, so "1" or "yes"
// gives def with *defaulted set to true.
bool IniFile::GetBool(const char* pSection, const char* pEntry, bool def, bool* defaulted) const {
    const std::string* value = Find(pSection, pEntry);
    const bool isTrue = value && Ini::SameName(*value, "TRUE");
    const bool isFalse = value && Ini::SameName(*value, "FALSE");
    if (defaulted) *defaulted = !isTrue && !isFalse;
    return isTrue ? true : isFalse ? false : def;
}

// Integers.

void IniFile::PutUINT16(const char* pSection, const char* pEntry, unsigned short value) {
    PutStr(pSection, pEntry, std::to_string(value).c_str());
}

void IniFile::PutINT16(const char* pSection, const char* pEntry, short value) {
    PutStr(pSection, pEntry, std::to_string(value).c_str());
}

void IniFile::PutINT32(const char* pSection, const char* pEntry, int32_t value) {
    PutStr(pSection, pEntry, std::to_string(value).c_str());
}

void IniFile::PutUINT32(const char* pSection, const char* pEntry, uint32_t value) {
    PutStr(pSection, pEntry, std::to_string(value).c_str());
}

namespace {

// The integer of an entry's text, clamped to lo..hi: the expression's value, else the text as a
// plain integer. False when it is neither.
bool IntegerOf(const std::string& text, double lo, double hi, Log::Context& context,
               double* value) {
    // The warning is logged even if the plain integer is then accepted. A double holds every
    // 32-bit integer exactly, so the detour loses nothing; for a signed target 3000000000 is
    // clamped to 2147483647.
    double result;
    if (Evaluate(text, &result)) {
        *value = Clamp(result, lo, hi);
        return true;
    }
    context.Warning("Expression evaluation failed.");
    return ParseInteger(text, lo, hi, value);
}

} // namespace

int32_t IniFile::GetINT32(const char* pSection, const char* pEntry, int32_t def, bool* read,
                          bool* defaulted) const {
    QM_ASSERT(pSection != nullptr);
    QM_ASSERT(pEntry != nullptr);
    Log::Context context(ContextName("GetINT32", pSection, pEntry));
    // Both flags are preset to the failure state, so each early return below needs only to hand
    // back def. They are flipped together once a value has been read.
    if (read) *read = false;
    if (defaulted) *defaulted = true;
    const std::string* text = Find(pSection, pEntry);
    if (!text || text->empty()) return def;
    double value;
    if (!IntegerOf(*text, double(INT32_MIN), double(INT32_MAX), context, &value)) return def;
    if (read) *read = true;
    if (defaulted) *defaulted = false;
    return int32_t(value);
}

uint32_t IniFile::GetUINT32(const char* pSection, const char* pEntry, uint32_t def, bool* read,
                            bool* defaulted) const {
    QM_ASSERT(pSection != nullptr);
    QM_ASSERT(pEntry != nullptr);
    Log::Context context(ContextName("GetUINT32", pSection, pEntry));
    if (read) *read = false;
    if (defaulted) *defaulted = true;
    const std::string* text = Find(pSection, pEntry);
    if (!text || text->empty()) return def;
    double value;
    // The lower bound of 0 turns negative values into 0 instead of letting them wrap in the cast
    // below.
    if (!IntegerOf(*text, 0.0, double(UINT32_MAX), context, &value)) return def;
    if (read) *read = true;
    if (defaulted) *defaulted = false;
    return uint32_t(value);
}

unsigned short IniFile::GetUINT16(const char* pSection, const char* pEntry, unsigned short def,
                                  bool* read, bool* defaulted) const {
    // Reads through GetUINT32, so warnings carry that name, and then narrows: 70000 gives 65535
    // and -5 gives 0. The default already fits 16 bits and passes unchanged.
    const uint32_t value = GetUINT32(pSection, pEntry, def, read, defaulted);
    return (unsigned short)(value > 65535u ? 65535u : value);
}

short IniFile::GetINT16(const char* pSection, const char* pEntry, short def, bool* read,
                        bool* defaulted) const {
    // Clamped twice, to 32 bits in GetINT32 and to 16 bits here, so 40000 gives 32767 and not a
    // wrapped negative number.
    const int32_t value = GetINT32(pSection, pEntry, def, read, defaulted);
    return short(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
}

// Floating point.

void IniFile::PutDFLOAT(const char* pSection, const char* pEntry, double value) {
    // Sixteen digits after the point, not sixteen significant ones: 0.1 is stored as
    // 0.1000000000000000 and 1e-20 as zero.
    PutStr(pSection, pEntry, Fixed(value, 16).c_str());
}

void IniFile::PutSFLOAT(const char* pSection, const char* pEntry, float value) {
    PutStr(pSection, pEntry, Fixed(value, 8).c_str());
}

double IniFile::GetDFLOAT(const char* pSection, const char* pEntry, double def,
                          bool* defaulted) const {
    QM_ASSERT(pSection != nullptr);
    QM_ASSERT(pEntry != nullptr);
    Log::Context context(ContextName("GetDFLOAT", pSection, pEntry));
    if (defaulted) *defaulted = true;
    const std::string* text = Find(pSection, pEntry);
    if (!text || text->empty()) return def;
    double value;
    // Unlike the integer getters, this has no second attempt at reading a plain number; a text the
    // evaluator refuses gives def and a warning.
    if (!Evaluate(*text, &value)) {
        context.Warning("Expression evaluation failed.");
        return def;
    }
    if (defaulted) *defaulted = false;
    return value;
}

float IniFile::GetSFLOAT(const char* pSection, const char* pEntry, float def,
                         bool* defaulted) const {
    const double value = GetDFLOAT(pSection, pEntry, def, defaulted);
    // Converting a double beyond the float range is undefined, so the value is limited first;
    // 1e300 and infinity both become FLT_MAX.
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return float(value);
}

// Comma-separated values.

namespace {

// Evaluates every part of the entry's value split into parts.size() pieces. False without a
// warning when the value is missing or has too few commas (or, with noEmptyPart, an empty
// part); false with the warning when a part does not evaluate.
bool EvaluateParts(const std::string* text, std::size_t count, bool noEmptyPart,
                   Log::Context& context, double* parts) {
    if (!text || text->empty()) return false;
    std::vector<std::string> pieces;
    if (!SplitParts(*text, count, pieces)) return false;
    if (noEmptyPart)
        for (const std::string& piece : pieces)
            if (piece.empty()) return false;
    // Stops at the first part that fails, with the earlier ones already stored. The callers
    // therefore pass a local array and copy it to their outputs only on success, which leaves
    // those outputs untouched on failure.
    for (std::size_t i = 0; i < count; ++i) {
        if (!Evaluate(pieces[i], &parts[i])) {
            context.Warning("Expression evaluation failed.");
            return false;
        }
    }
    return true;
}

} // namespace

void IniFile::PutPoint(const char* pSection, const char* pEntry, short x, short y) {
    PutStr(pSection, pEntry, (std::to_string(x) + "," + std::to_string(y)).c_str());
}

bool IniFile::GetPoint(const char* pSection, const char* pEntry, short* pX, short* pY) const {
    QM_ASSERT(pSection != nullptr);
    QM_ASSERT(pEntry != nullptr);
    QM_ASSERT(pX != nullptr);
    QM_ASSERT(pY != nullptr);
    Log::Context context(ContextName("GetPoint", pSection, pEntry));
    double parts[2];
    // An empty part, as in "10,", is refused here without a warning. Values are truncated and
    // clamped: "10.9,-40000" gives 10 and -32768.
    if (!EvaluateParts(Find(pSection, pEntry), 2, true, context, parts)) return false;
    *pX = ToShort(parts[0]);
    *pY = ToShort(parts[1]);
    return true;
}

void IniFile::PutRect(const char* pSection, const char* pEntry, short left, short top, short right,
                      short bottom) {
    PutStr(pSection, pEntry,
           (std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + "," +
            std::to_string(bottom))
               .c_str());
}

bool IniFile::GetRect(const char* pSection, const char* pEntry, short* pLeft, short* pTop,
                      short* pRight, short* pBottom) const {
    QM_ASSERT(pSection != nullptr);
    QM_ASSERT(pEntry != nullptr);
    QM_ASSERT(pLeft != nullptr);
    QM_ASSERT(pTop != nullptr);
    QM_ASSERT(pRight != nullptr);
    QM_ASSERT(pBottom != nullptr);
    Log::Context context(ContextName("GetRect", pSection, pEntry));
    double parts[4];
    // Empty parts are not filtered here, so in "1,,3,4" the evaluator decides about the second
    // one. "1,2,3" has too few commas and returns false without a warning.
    if (!EvaluateParts(Find(pSection, pEntry), 4, false, context, parts)) return false;
    *pLeft = ToShort(parts[0]);
    *pTop = ToShort(parts[1]);
    *pRight = ToShort(parts[2]);
    *pBottom = ToShort(parts[3]);
    return true;
}

void IniFile::PutDFLOAT3(const char* pSection, const char* pEntry, double x, double y, double z) {
    // Fixed ignores the locale, so a decimal comma can never mix with the commas that separate the
    // three numbers.
    PutStr(pSection, pEntry, (Fixed(x, 16) + "," + Fixed(y, 16) + "," + Fixed(z, 16)).c_str());
}

bool IniFile::GetDFLOAT3(const char* pSection, const char* pEntry, double* pX, double* pY,
                         double* pZ) const {
    QM_ASSERT(pSection != nullptr);
    QM_ASSERT(pEntry != nullptr);
    QM_ASSERT(pX != nullptr);
    QM_ASSERT(pY != nullptr);
    QM_ASSERT(pZ != nullptr);
    Log::Context context(ContextName("GetDFLOAT3", pSection, pEntry));
    double parts[3];
    if (!EvaluateParts(Find(pSection, pEntry), 3, false, context, parts)) return false;
    *pX = parts[0];
    *pY = parts[1];
    *pZ = parts[2];
    return true;
}

// Accepts both scales in use and returns 0..1. Anything up to 1 is taken as a fraction already,
// anything above it as a part of 255: 0.5 stays 0.5 and 128 becomes about 0.502. Each component is
// judged alone, and those outside 0..255 are logged and set to the nearer end.
float IniFile::_Float2RGBFloat(float value) {
    if (value < 0.0f) {
        Log::Error("Color component < 0.");
        return 0.0f;
    }
    if (value > 255.0f) {
        Log::Error("Color component too big.");
        return 1.0f;
    }
    if (value > 1.0f) return value / 255.0f;
    return value;
}

void IniFile::PutRGB(const char* pSection, const char* pEntry, unsigned char red,
                     unsigned char green, unsigned char blue) {
    PutStr(
        pSection, pEntry,
        (std::to_string(red) + "," + std::to_string(green) + "," + std::to_string(blue)).c_str());
}

bool IniFile::GetRGB(const char* pSection, const char* pEntry, float* pRed, float* pGrn,
                     float* pBlu) const {
    QM_ASSERT(pSection != nullptr);
    QM_ASSERT(pEntry != nullptr);
    QM_ASSERT(pRed != nullptr);
    QM_ASSERT(pGrn != nullptr);
    QM_ASSERT(pBlu != nullptr);
    Log::Context context(ContextName("GetRGB", pSection, pEntry));
    double parts[3];
    if (!EvaluateParts(Find(pSection, pEntry), 3, false, context, parts)) return false;
    float* const outputs[3] = {pRed, pGrn, pBlu};
    for (int i = 0; i < 3; ++i) {
        // Limits the part to the float range before the cast, which would otherwise be undefined;
        // _Float2RGBFloat then reports it as too small or too big.
        const double part = parts[i] > FLT_MAX    ? FLT_MAX
                            : parts[i] < -FLT_MAX ? -FLT_MAX
                                                  : parts[i];
        *outputs[i] = _Float2RGBFloat(float(part));
    }
    return true;
}

bool IniFile::GetRGB(const char* pSection, const char* pEntry, unsigned char* red,
                     unsigned char* green, unsigned char* blue) const {
    QM_ASSERT(red != nullptr);
    QM_ASSERT(green != nullptr);
    QM_ASSERT(blue != nullptr);
    float intensity[3];
    // The overload for floats parses the entry and brings each component to 0..1, so the products
    // below fit a byte. The casts truncate: 0.5 gives 127.
    if (!GetRGB(pSection, pEntry, &intensity[0], &intensity[1], &intensity[2])) return false;
    *red = (unsigned char)(intensity[0] * 255.0f);
    *green = (unsigned char)(intensity[1] * 255.0f);
    *blue = (unsigned char)(intensity[2] * 255.0f);
    return true;
}

void IniFile::PutVersion(const char* pSection, const char* pEntry, uint32_t major, uint32_t minor,
                         uint32_t incr) {
    PutStr(
        pSection, pEntry,
        (std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(incr)).c_str());
}

// Reads the three numbers as plain integers, without the evaluator and without logging.
bool IniFile::GetVersion(const char* pSection, const char* pEntry, uint32_t* pMajor,
                         uint32_t* pMinor, uint32_t* pIncr) const {
    QM_ASSERT(pMajor != nullptr);
    QM_ASSERT(pMinor != nullptr);
    QM_ASSERT(pIncr != nullptr);
    const std::string* text = Find(pSection, pEntry);
    if (!text || text->empty()) return false;
    const std::string::size_type first = text->find('.');
    if (first == std::string::npos) return false;
    const std::string::size_type second = text->find('.', first + 1);
    if (second == std::string::npos) return false;
    const std::string pieces[3] = {text->substr(0, first),
                                   text->substr(first + 1, second - first - 1),
                                   text->substr(second + 1)};
    // Collected locally, so the outputs keep their values when a later piece is refused.
    uint32_t numbers[3];
    for (int i = 0; i < 3; ++i) {
        const char* start = pieces[i].c_str();
        char* end = nullptr;
        // strtoull sets errno on overflow but does not reset it, so an ERANGE left from an earlier
        // call would reject a good number.
        errno = 0;
        // Base 0 follows C notation, so "010" is read as 8. A piece "-1" wraps to a huge number
        // and fails the 32-bit test below.
        const unsigned long long number = std::strtoull(start, &end, 0);
        // A number that does not fit 32 bits is not a version part.
        if (end != start + pieces[i].size() || errno == ERANGE || number > UINT32_MAX) return false;
        numbers[i] = uint32_t(number);
    }
    *pMajor = numbers[0];
    *pMinor = numbers[1];
    *pIncr = numbers[2];
    return true;
}

// Whole sections and files.

bool IniFile::LookupSection(const char* pSection) const {
    QM_ASSERT(pSection != nullptr);
    return m_desc->profile.GetSection(pSection) != nullptr;
}

void IniFile::GetSections(std::list<std::string>& names) const {
    m_desc->profile.GetSections(names);
}

void IniFile::GetSectionLVals(const char* pSection, std::list<std::string>& keys) const {
    QM_ASSERT(pSection != nullptr);
    // Cleared first, so an unknown section yields an empty list rather than the caller's old
    // content.
    keys.clear();
    if (const Ini::Section* section = m_desc->profile.GetSection(pSection))
        section->GetParams(keys);
}

void IniFile::SortSections(bool ascending) {
    // The names are compared before and after because sorting itself does not tell whether it
    // moved anything.
    std::list<std::string> before, after;
    m_desc->profile.GetSections(before);
    m_desc->profile.SortSections(ascending);
    m_desc->profile.GetSections(after);
    // A new order is a change the file keeps; a file already in order is left as it stands.
    if (after != before) Changed();
}

void IniFile::PurgeSection(const char* pSection) {
    QM_ASSERT(pSection != nullptr);
    m_desc->profile.ClearSection(pSection);
    // Marks a change whether or not the section existed, so the file may be rewritten with the
    // same content; PurgeEntry does likewise.
    Changed();
}

void IniFile::PurgeEntry(const char* pSection, const char* pEntry) {
    QM_ASSERT(pSection != nullptr);
    QM_ASSERT(pEntry != nullptr);
    if (Ini::Section* section = m_desc->profile.GetSection(pSection)) section->EraseValue(pEntry);
    Changed();
}

void IniFile::PurgeFile() {
    // Empties the shared profile for every object on the file. The file itself is not touched
    // until the last of them is destroyed.
    m_desc->profile.Clear();
    Changed();
}

// Adds what is missing and never replaces: with x=1 here and x=2, y=3 in the same section of
// other, x stays 1 and y=3 is added.
void IniFile::MergeWith(const IniFile& other) {
    // A copy, so merging a file with itself (or with a copy that shares it) is harmless.
    const std::list<Ini::Section> sections = other.m_desc->profile.GetSectionList();
    for (const Ini::Section& section : sections) {
        const std::string& name = section.GetName();
        // A section unknown here is first given a marker entry. This comes before the keys are
        // read, so the marker counts as present in the loop below.
        if (!LookupSection(name.c_str())) PutStr(name.c_str(), "importded", "true");
        std::list<std::string> keys;
        // A snapshot taken before copying, so entries added below are not in it; a key that other
        // holds twice reaches SetValue both times.
        GetSectionLVals(name.c_str(), keys);
        for (const Ini::Section::Entry& entry : section.GetEntries()) {
            // Entries without a name cannot be looked up, as Find skips them too, and are not
            // carried over.
            if (entry.first.empty()) continue;
            bool present = false;
            for (const std::string& key : keys) {
                // A nonzero result is taken as a match, so the entry already here is kept.
                if (STR_ICompare(key.c_str(), entry.first.c_str(), -1)) {
                    present = true;
                    break;
                }
            }
            if (present) continue;
            m_desc->profile[name].SetValue(entry.first, entry.second);
            // Called per copied entry, so a merge that brings nothing new does not cause a write.
            Changed();
        }
    }
}
