// The file records of a tolerance callout's data. Every record starts with its own version 1; a
// record of any other version cannot be read in step and fails the dimension record.
#include "model/dimensions/ndimgdtdata.h"

#include "foundation/applog/msglog.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Writes and reads a callout as nested records: the block holds the callout, the callout two
// tolerance rows, and a row one unit basis and three datums. Each writer puts a version 1 ahead of
// its fields, and the matching reader checks it here before taking the fields in the same order.
// The first record that fails ends the read, because what follows could no longer be read in step.
// The answers passed up are kGDTRecordOk and kGDTRecordFailed.
bool VersionOk(long file, char mode, char const* what) {
    const short v = FILEIO_read_short(file, mode);
    // A failed read gives no usable version, so it is refused without the message, which is kept
    // for a record that was read and carries another number.
    if (fileio_ReadFailed()) return false;
    if (v == 1) return true;
    char text[160];
    std::snprintf(text, sizeof text,
                  "A tolerance callout was left out: its %s record has version %d, not 1.", what,
                  int(v));
    MSGLOG_AddErrorMsg(text, __FILE__, __LINE__);
    return false;
}

// Asked once after a run of field reads, so the readers need no test after each field.
short Result() {
    return fileio_ReadFailed() ? kGDTRecordFailed : kGDTRecordOk;
}

bool Bool(long file, char mode) {
    return FILEIO_read_bool(file, mode);
}

} // namespace

// The field order here is the file format. Read must take the same types in the same order, or
// every later field of the dimension shifts.
short GDTIntervalData::Write(long file, char mode, short) const {
    FILEIO_write_short(file, mode, 1);
    FILEIO_write_short(file, mode, intervalType);
    FILEIO_write_double(file, mode, interval1);
    FILEIO_write_double(file, mode, interval2);
    return kGDTRecordOk;
}

short GDTIntervalData::Read(long file, char mode) {
    if (!VersionOk(file, mode, "unit basis")) return kGDTRecordFailed;
    intervalType = FILEIO_read_short(file, mode);
    interval1 = FILEIO_read_double(file, mode);
    interval2 = FILEIO_read_double(file, mode);
    return Result();
}

short GDTDatumRefs::Write(long file, char mode, short) const {
    FILEIO_write_short(file, mode, 1);
    FILEIO_write_short(file, mode, layout);
    // At most 3 letters go into zeroed 4-byte buffers, so the string written is terminated even if
    // the fourth character of ref1 or ref2 is not zero.
    char a[4] = {}, b[4] = {};
    std::memcpy(a, ref1, 3);
    std::memcpy(b, ref2, 3);
    FILEIO_write_nstring(file, mode, a);
    FILEIO_write_nstring(file, mode, b);
    FILEIO_write_short(file, mode, matCond1);
    FILEIO_write_short(file, mode, matCond2);
    return kGDTRecordOk;
}

short GDTDatumRefs::Read(long file, char mode) {
    if (!VersionOk(file, mode, "datum")) return kGDTRecordFailed;
    layout = FILEIO_read_short(file, mode);
    // A longer stored string keeps its first 3 letters.
    FILEIO_read_nstring(file, mode, ref1, sizeof ref1);
    FILEIO_read_nstring(file, mode, ref2, sizeof ref2);
    matCond1 = FILEIO_read_short(file, mode);
    matCond2 = FILEIO_read_short(file, mode);
    return Result();
}

short GDTFeatureData::Write(long file, char mode, short version) const {
    FILEIO_write_short(file, mode, 1);
    FILEIO_write_short(file, mode, geomCharac);
    FILEIO_write_short(file, mode, tolShape);
    FILEIO_write_double(file, mode, tolValue);
    FILEIO_write_short(file, mode, matCond);
    FILEIO_write_short(file, mode, modOther);
    FILEIO_write_short(file, mode, projZone);
    FILEIO_write_double(file, mode, projHeight);
    short r = unitBasis.Write(file, mode, version);
    // All three datums are stored whether used or not; an unused one goes out with layout -1. The
    // record therefore has the same sequence for any number of datums.
    for (int k = 0; k < 3 && r == kGDTRecordOk; ++k)
        r = datums[k].Write(file, mode, version);
    return r;
}

short GDTFeatureData::Read(long file, char mode) {
    if (!VersionOk(file, mode, "tolerance row")) return kGDTRecordFailed;
    geomCharac = FILEIO_read_short(file, mode);
    tolShape = FILEIO_read_short(file, mode);
    tolValue = FILEIO_read_double(file, mode);
    matCond = FILEIO_read_short(file, mode);
    modOther = FILEIO_read_short(file, mode);
    projZone = FILEIO_read_short(file, mode);
    projHeight = FILEIO_read_double(file, mode);
    // Tested before the nested records, so a failure among the row's own fields ends the read
    // before their versions are looked at.
    if (Result() != kGDTRecordOk) return kGDTRecordFailed;
    short r = unitBasis.Read(file, mode);
    for (int k = 0; k < 3 && r == kGDTRecordOk; ++k)
        r = datums[k].Read(file, mode);
    return r;
}

// Both rows are written even when the second has geomCharac -1. The cell origin, widths and row
// height are left out, so a callout just read has them at their defaults until the layout runs.
short GDTDimData::Write(long file, char mode, short version) const {
    FILEIO_write_short(file, mode, 1);
    FILEIO_write_bool(file, mode, showLeader != 0);
    FILEIO_write_bool(file, mode, suppressSize != 0);
    // The order in these braces is the file order; Read takes the same fields one by one.
    for (int16_t v : {tolFormat, repeatQty, feature})
        FILEIO_write_short(file, mode, v);
    for (double v : {sizeValue1, sizeValue2, sizeValue3})
        FILEIO_write_double(file, mode, v);
    FILEIO_write_short(file, mode, minMaxAvg);
    FILEIO_write_short(file, mode, tolType);
    FILEIO_write_bool(file, mode, isRef != 0);
    FILEIO_write_short(file, mode, frameStyle);
    FILEIO_write_bool(file, mode, allAround != 0);
    short r = features[0].Write(file, mode, version);
    if (r == kGDTRecordOk) r = features[1].Write(file, mode, version);
    return r;
}

short GDTDimData::Read(long file, char mode) {
    if (!VersionOk(file, mode, "callout")) return kGDTRecordFailed;
    showLeader = Bool(file, mode);
    suppressSize = Bool(file, mode);
    tolFormat = FILEIO_read_short(file, mode);
    repeatQty = FILEIO_read_short(file, mode);
    feature = FILEIO_read_short(file, mode);
    sizeValue1 = FILEIO_read_double(file, mode);
    sizeValue2 = FILEIO_read_double(file, mode);
    sizeValue3 = FILEIO_read_double(file, mode);
    minMaxAvg = FILEIO_read_short(file, mode);
    tolType = FILEIO_read_short(file, mode);
    isRef = Bool(file, mode);
    frameStyle = FILEIO_read_short(file, mode);
    allAround = Bool(file, mode);
    if (Result() != kGDTRecordOk) return kGDTRecordFailed;
    short r = features[0].Read(file, mode);
    if (r == kGDTRecordOk) r = features[1].Read(file, mode);
    return r;
}

// The block's own 1 comes before the version of the data record, so a block starts with two shorts
// of value 1.
short GDT_WriteBlock(GDTDimData const* data, long file, char mode, short version) {
    FILEIO_write_short(file, mode, 1);
    // A callout without data writes the defaults, so that the record stays readable.
    const GDTDimData defaults;
    return (data ? *data : defaults).Write(file, mode, version);
}

short GDT_ReadBlock(long file, char mode, GDTDimData** out) {
    // Cleared first, so a failed allocation leaves the caller with null and not with an old
    // pointer.
    if (out) *out = nullptr;
    (void)FILEIO_read_short(file, mode);
    auto* data = new (std::nothrow) GDTDimData();
    if (!data) return kGDTRecordFailed;
    if (!out) {
        delete data;
        return kGDTRecordFailed;
    }
    *out = data;
    // The record is handed over before it is read. On a failure after this point the caller still
    // owns a partly filled record and must delete it.
    return data->Read(file, mode);
}

// Case matters and the length is not limited: "AB" gives 1, while "AI", "a" and an empty string
// give 0.
short GDT_IsValidDatum(char const* s) {
    if (!s || !*s) return 0;
    for (; *s; ++s)
        if (!std::strchr("ABCDEFGHJKLMNPRSTUVWXYZ", *s)) return 0;
    return 1;
}
