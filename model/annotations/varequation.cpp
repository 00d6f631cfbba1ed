/*
 * Evaluates the variables and conditions behind equations, stores them in files and keeps their
 * names in step with the dimensions they belong to. The shared varList owns the variables:
 * DCM_WriteEquations writes a count followed by one record each, and DCM_ReadEquations reads them
 * in the same order and adds those whose names are new. AddOneEquation fills in a node's state and
 * constant, from which EvaluateEquation later takes its result. The readers and writers answer 101
 * when the stream can be continued and 102 when it cannot.
 */
#include "model/annotations/varequation.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/entedithooks.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/units/units.h"
#include "model/dimensions/ndim.h"
#include "model/entities/entdata.h"
#include "model/entities/entheader.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <strings.h>
#include <vector>

namespace {

void Complain(const char* what) {
    std::string text = std::string("\"Equation\" record: ") + what;
    MSGLOG_AddErrorMsg(text.c_str(), __FILE__, __LINE__);
}

// A counted text of at most size characters with its terminator; false for a length outside
// 1..size or beyond the record's end.
bool ReadCounted(long file, char mode, long end, char* out, long size) {
    // The length includes the terminator: "D1" is stored with length 3 and an empty text with
    // length 1, which is why 0 is refused.
    const short n = FILEIO_read_short(file, mode);
    if (fileio_ReadFailed()) return false;
    if (n < 1 || n > size) {
        Complain("a name or expression length beyond its field");
        return false;
    }
    // Checked before the buffer is read. With a known record end the length is held against the
    // bytes left in the record, otherwise against what remains of the stream.
    const long here = FILEIO_Tell(file);
    if ((end >= 0 && here >= 0 && n > end - here) ||
        (end < 0 && n > ENTU_StreamRemaining(file) + 1)) {
        Complain("a length past the record's size");
        return false;
    }
    // The text form puts the length's separator before the text.
    const bool text = mode == 1 || mode == 10;
    std::vector<char> buffer(size_t(n) + 2, '\0');
    if (FILEIO_read_string(file, mode, buffer.data(), n + (text ? 1 : 0)) < 0 ||
        fileio_ReadFailed())
        return false;
    const char* from = text && buffer[0] == ' ' ? buffer.data() + 1 : buffer.data();
    // Clearing the whole field and copying one character less than the length guarantees a
    // terminator, whatever the last stored byte is.
    std::memset(out, 0, size_t(size));
    std::memcpy(out, from, size_t(n) - 1);
    return true;
}

// The search for the end stops one short of the field's size, so even a completely filled field is
// written with a terminator and a length that ReadCounted accepts. "D12" goes out with length 4.
void WriteCounted(long file, char mode, const char* text, long size) {
    const long n = long(strnlen(text, size_t(size - 1))) + 1;
    std::vector<char> buffer(size_t(n), '\0');
    std::memcpy(buffer.data(), text, size_t(n - 1));
    FILEIO_write_short(file, mode, short(n));
    FILEIO_write_string(file, mode, buffer.data(), n);
}

} // namespace

VarEquation::VarEquation() : units(UNIT_GetDefUnits()) {}

VarEquation::VarEquation(short t) : VarEquation() {
    type = t;
}

VarEquation::~VarEquation() {
    ClearTerms();
}

// The list holds plain pointers, and each has to be cast back so that the node's destructor runs
// and releases its own terms in turn. Reset then empties the list, which leaves it ready for
// reuse.
void VarEquation::ClearTerms() {
    for (long i = 0; i < terms.Qty(); ++i)
        delete static_cast<VarEquation*>(terms.Data(i));
    terms.Reset();
}

// The negated forms matter when a value is not a number, because every ordering test is then
// false. With such an l and r = 1, VAR_NOT_LESS gives true, while l >= r would give false; the
// negations must not be simplified. An unknown operator gives false and so leads to the false
// branch.
bool VAR_Compare(short op, double l, double r) {
    switch (op) {
    case VAR_EQUAL:
        return l == r;
    case VAR_NOT_EQUAL:
        return !(l == r);
    case VAR_NOT_LESS:
        return !(l < r);
    case VAR_NOT_GREATER:
        return !(r < l);
    case VAR_AND:
        return l != 0 && r != 0;
    case VAR_OR:
        return l != 0 || r != 0;
    case VAR_GREATER_OR_UNORDERED:
        return !(l <= r);
    case VAR_LESS_OR_UNORDERED:
        return !(l >= r);
    default:
        return false;
    }
}

double VarEquation::EvaluateEquation(long system) {
    // In these states the constant is held with its sign reversed: a constant of -5 evaluates to
    // 5.
    if (state >= 1 && state <= 3) return -constant;
    if (state != 5) {
        double result = 0.0;
        // No solver system is ever made (DCM_GetDS answers none).
        DCM_NonLinearResidual(system, state, terms, nullptr, result);
        return result;
    }
    // Nodes that lead back to themselves are cut off rather than followed for ever.
    static thread_local int depth = 0;
    // Counts nested condition nodes per thread. Past the limit a node counts as 0, so a loop ends
    // with a number instead of exhausting the stack.
    if (depth > 64) return 0.0;
    // The destructor lowers the count on every way out, so a finished evaluation leaves it as it
    // was.
    struct Deeper {
        Deeper() { ++depth; }
        ~Deeper() { --depth; }
    } deeper;
    // Both sides are evaluated before the comparison, but only the chosen branch is. A missing
    // side or branch counts as 0.
    const double l = left ? left->EvaluateEquation(system) : 0.0;
    const double r = right ? right->EvaluateEquation(system) : 0.0;
    VarEquation* branch = VAR_Compare(type, l, r) ? trueBranch : falseBranch;
    return branch ? branch->EvaluateEquation(system) : 0.0;
}

short VarEquation::WriteOther(long file, char mode, short flavour) const {
    (void)flavour;
    // The start position is noted first because the record's size is known only after the last
    // field; FILEIO_SetDataSize uses it at the end. The order of the fields has to match
    // ReadOther.
    const long at = FILEIO_GetDataPos(file, mode);
    FILEIO_write_short(file, mode, 1);
    FILEIO_write_start(file, mode, "Equation");
    FILEIO_write_long(file, mode, dimensionId);
    FILEIO_write_short(file, mode, state);
    FILEIO_write_short(file, mode, type);
    FILEIO_write_double(file, mode, value);
    FILEIO_write_short(file, mode, reserved);
    // Units and the lock go out as yes or no, so any nonzero value comes back as 1.
    FILEIO_write_bool(file, mode, units != 0);
    FILEIO_write_bool(file, mode, locked != 0);
    WriteCounted(file, mode, name, sizeof name);
    WriteCounted(file, mode, expression, sizeof expression);
    FILEIO_write_end(file, mode);
    FILEIO_SetDataSize(file, mode, at);
    return 101;
}

short VarEquation::ReadOther(long file, char mode) {
    long end = -1;
    short version = 0;
    if (const short r = ENTU_ReadRecordStart(file, mode, 1, 1, &end, &version)) {
        // Another version is stepped over by its size; without one the stream is lost.
        if (r == ENT_READ_DROP && end >= 0) return 101;
        Complain(r == ENT_READ_DROP ? "another version without a size" : "a damaged start");
        return 102;
    }
    FILEIO_read_start(file, mode);
    // Everything goes into locals first and reaches the members only after the last check. A
    // damaged record therefore leaves the object as it was.
    const int32_t id = FILEIO_read_long(file, mode);
    const short st = FILEIO_read_short(file, mode);
    const short ty = FILEIO_read_short(file, mode);
    const double v = FILEIO_read_double(file, mode);
    const short res = FILEIO_read_short(file, mode);
    const bool u = FILEIO_read_bool(file, mode);
    const bool lk = FILEIO_read_bool(file, mode);
    if (fileio_ReadFailed()) {
        Complain("cut short");
        return 102;
    }
    char n[sizeof name] = {};
    char e[sizeof expression] = {};
    if (!ReadCounted(file, mode, end, n, sizeof n) || !ReadCounted(file, mode, end, e, sizeof e))
        return 102;
    FILEIO_read_end(file, mode);
    if (fileio_ReadFailed()) return 102;
    // With a known size, reading resumes exactly at the record's end and bytes left over inside it
    // are skipped. A position beyond the end means that the fields and the size disagree.
    if (end >= 0) {
        const long now = FILEIO_Tell(file);
        if (now < 0 || now > end) {
            Complain("read past its size");
            return 102;
        }
        FILEIO_Seek(file, mode, end);
    }
    dimensionId = id;
    state = st;
    type = ty;
    value = v;
    reserved = res;
    units = u ? 1 : 0;
    locked = lk ? 1 : 0;
    std::memcpy(name, n, sizeof name);
    std::memcpy(expression, e, sizeof expression);
    return 101;
}

// Deletes the variables and the list itself, so the caller's pointer is no longer valid
// afterwards.
void VAR_FreeList(kvoList* list) {
    if (!list) return;
    for (long i = 0; i < list->Qty(); ++i)
        delete static_cast<VarEquation*>(list->Data(i));
    delete list;
}

short DCM_WriteEquations(long stream, char mode, short flavour) {
    // The count is stored as a short, so at most 32767 variables are written. An empty slot still
    // gets a default record, because the reader relies on the count matching the records that
    // follow.
    const long n = varList ? std::min<long>(varList->Qty(), 32767) : 0;
    FILEIO_write_short(stream, mode, short(n));
    for (long i = 0; i < n; ++i)
        if (auto* v = static_cast<VarEquation*>(varList->Data(i)))
            v->WriteOther(stream, mode, flavour);
        else
            VarEquation().WriteOther(stream, mode, flavour);
    return 101;
}

namespace {

// Names are compared without regard to case: "d1" is taken when "D1" exists.
bool Named(kvoList const* list, const char* name) {
    if (!list) return false;
    for (long i = 0; i < list->Qty(); ++i)
        if (auto* v = static_cast<VarEquation*>(list->Data(i));
            v && strncasecmp(v->name, name, sizeof v->name) == 0)
            return true;
    return false;
}

} // namespace

short DCM_ReadEquations(long stream, char mode, EntData* previousLast) {
    (void)previousLast;
    // A failure left over from earlier reading would otherwise be taken for one in this block.
    fileio_ClearReadFailure();
    const short count = FILEIO_read_short(stream, mode);
    if (fileio_ReadFailed()) return 102;
    // The least an "Equation" record takes in binary: size, version, the fixed fields and two
    // one-byte texts.
    constexpr long kLeast = 4 + 2 + 4 + 2 + 2 + 8 + 2 + 1 + 1 + 2 + 1 + 2 + 1;
    // The sum above is 32 bytes. Where that is the least size, 320 remaining bytes can hold no
    // more than 10 records, and a larger count is refused before any record is read.
    const long each = ENTU_MinValueBytes(mode, kLeast);
    if (count < 0 || (count > 0 && each > 0 && count > ENTU_StreamRemaining(stream) / each)) {
        Complain("more records counted than the block holds");
        return 102;
    }
    // Everything is read before anything is added: a damaged block adds nothing.
    std::vector<std::unique_ptr<VarEquation>> read;
    for (short i = 0; i < count; ++i) {
        auto v = std::make_unique<VarEquation>();
        if (v->ReadOther(stream, mode) != 101) return 102;
        read.push_back(std::move(v));
    }
    for (auto& v : read) {
        // A skipped record of another version reads as an empty name: nothing to add.
        if (!v->name[0] || Named(varList, v->name)) continue;
        // The list is created only when there is something to add. Since each name is checked
        // against the list as it grows, the first of two equal names within the block wins as
        // well.
        if (!varList) varList = new (std::nothrow) kvoList();
        // The list takes ownership only once Add has succeeded, hence release comes afterwards. If
        // adding fails, the remaining records are freed with the vector and those already added
        // stay.
        if (!varList || !varList->Add(v.get())) break;
        v.release();
    }
    return 101;
}

// Gives the dimension the next number after the largest in use: with D1 and D4 present it becomes
// D5, and the gap is not filled. The dimension itself is left out, so its present name does not
// raise the number.
void DCM_SetDimenName(EntData* dimension) {
    if (!dimension) return;
    long largest = 0;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || e->m_flags.type != ENT_DIMEN || e == dimension) continue;
        char buffer[256] = {};
        const char* n = e->GetName(buffer, sizeof buffer);
        // The first character is skipped whatever it is, and names without a number after it do
        // not count.
        long number = 0;
        if (n && std::strlen(n) > 1 && std::sscanf(n + 1, "%ld", &number) == 1)
            largest = std::max(largest, number);
    }
    char name[32];
    std::snprintf(name, sizeof name, "D%hd", short(largest + 1));
    dimension->SetName(name);
}

// Answers state 0 and leaves the terms and the constant as they were.
short DCM_ParseEquation(long system, char* text, kvoList& terms, double& constant) {
    (void)system;
    (void)text;
    (void)terms;
    (void)constant;
    return 0;
}

// Replaces the text in place by its value with six decimals, so "2*3" evaluated to 6 becomes
// "6.000000". The text stays unchanged when it is empty, when no evaluator is installed or when
// evaluation fails.
void DCM_Simplify(char* text) {
    if (!text || !text[0] || !DIMEN_EvaluateProc) return;
    double value = 0;
    if (!DIMEN_EvaluateProc(text, &value)) return;
    // The caller's buffer holds a variable's expression: 255 characters at least.
    std::snprintf(text, 255, "%lf", value);
}

short AddOneEquation(long system, VarEquation* node, DimenClass* dimension, short mode) {
    if (!node) return 0;
    // Terms from an earlier run are released before the parser is handed the list again.
    node->ClearTerms();
    char text[kVarTextSize] = {};
    const bool typed = node->expression[0] != 0;
    if (typed) {
        std::snprintf(text, sizeof text, "%s", node->expression);
    } else {
        if (dimension) {
            // The dimension's typed value counts, as it does for a driving dimension.
            const uint16_t kept = dimension->dimData.dimFlags;
            // The flag is set only while the value is asked for; the saved flags go back right
            // after, so the dimension itself is not changed.
            dimension->dimData.dimFlags |= kDimFlagSketch;
            node->value = DIMEN_GetDimensionValue(dimension, nullptr, 0);
            dimension->dimData.dimFlags = kept;
        }
        std::snprintf(text, sizeof text, "%lf", UNIT_ConvertTo(node->value, UNIT_GetDefUnits()));
    }
    double constant = 0;
    node->state = DCM_ParseEquation(system, text, node->terms, constant);
    DCM_Simplify(text);
    if (node->type == 6 && typed && node->state != 2) {
        // A diameter's variable holds the radius.
        char halved[sizeof text];
        if (std::snprintf(halved, sizeof halved, "(%s)/%.1f", text, 2.0) < int(sizeof halved))
            std::memcpy(text, halved, sizeof text);
    }
    // Mode 3 does not take the constant of a node in state 2, mode 1 takes it only in that state,
    // and other modes always do. The node's state is updated in every case.
    const bool keep = !(mode == 3 && node->state == 2) && !(mode == 1 && node->state != 2);
    if (keep) node->constant = constant;
    return node->state;
}

void DCM_UpdateDimenName(EntData* dimension, char const* newName, short context) {
    if (!dimension || dimension->m_flags.type != ENT_DIMEN || !newName || !varList) return;
    char current[256] = {};
    const char* name = dimension->GetName(current, sizeof current);
    if (!name) return;
    VarEquation* variable = nullptr;
    // The variable is looked up by the dimension's old name, so this has to come before the
    // renaming. Without a matching variable neither is renamed, which keeps the two names
    // together.
    for (long i = 0; i < varList->Qty() && !variable; ++i)
        if (auto* v = static_cast<VarEquation*>(varList->Data(i));
            v && strncasecmp(v->name, name, sizeof v->name) == 0)
            variable = v;
    if (!variable) return;
    dimension->SetName(newName);
    std::snprintf(variable->name, sizeof variable->name, "%s", newName);
    DCMRefreshHooks const& r = DCM_RefreshHooks();
    // Context 2 leaves out the explorer and context 1 the edit dialog; the equation display is
    // refreshed in either case if its hook is set.
    if (context != 2 && r.explorer) r.explorer();
    if (context != 1) DLG_EntEditUpdate(0);
    if (r.equations) r.equations();
}
