// The dimension's drawing-file record. Each record carries its own version, chosen from the file
// version written, and every version from 1 to 12 is read. Texts travel inside it as complete
// text entity records. A damaged record is read into a scratch dimension, so the dimension being
// read keeps nothing half-read.
#include "model/dimensions/ndim.h"

#include "foundation/applog/msglog.h"
#include "foundation/dimensions/dimenunits.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_header.h"
#include "foundation/filestream/fileio_state.h"
#include "model/annotations/fonttable.h"
#include "model/annotations/text.h"
#include "model/dimensions/ndimgdt.h"
#include "model/dimensions/ndimgdtdata.h"
#include "model/entities/entheader.h"
#include "model/entities/featclues.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

// The stored number is the writing program's own font number, which names another family (or
// none) once the installed fonts differ; the texts carry their family by name, so the
// dimension's font is taken from its first text in a font other than the symbol font.
short FontAsRead(const DimenStruct& d) {
    if (d.fontId == kDimStrokeFontId) return d.fontId; // built in, the same everywhere
    // A text in the symbol font says nothing about the dimension's own font, so it is passed over.
    // When no other text exists, the stored number stands unless its family name comes back as
    // "UNDEFINED", and then the default font is used.
    const short symbols = GDTDim::GetFontId();
    for (TextClass* t : d.textPtr)
        if (t && t->GetTextType() != symbols) return t->GetTextType();
    return std::strcmp(TEXT_GetFamilyName(d.fontId, nullptr, 0), "UNDEFINED") == 0
               ? TEXT_DefaultFont()
               : d.fontId;
}

// The highest version ReadOther accepts, and the one written for file version 10 and up. A new
// field needs a higher number here and a matching branch in RecordVersion, WriteOther and
// ReadOther.
constexpr short kLatestRecord = 12;

// Versions 1, 3, 6 and 9 are not produced here, but ReadOther still takes them, so their branches
// there must stay.
short RecordVersion(short fileVersion) {
    if (fileVersion <= 1) return 2;
    if (fileVersion <= 3) return 4;
    if (fileVersion == 4) return 5;
    if (fileVersion == 5) return 7;
    if (fileVersion <= 7) return 8;
    if (fileVersion == 8) return 10;
    if (fileVersion == 9) return 11;
    return kLatestRecord;
}

// Section labels keep an orientation flag in the tolerance type, stored as it is.
bool IsSectionLabel(unsigned char subtype) {
    return DIMEN_IsSectionLabel(subtype);
}

// Several types share an old code, so the trip is not exact: 3, 4 and 13 are all written as 3,
// which ToleranceFromOldCode turns into 4. Type 10 goes out as 9 and comes back as 10. Types
// without a code of their own become 1.
short OldToleranceCode(short type) {
    switch (type) {
    case 2:
        return 2;
    case 3:
    case 4:
    case 13:
        return 3;
    case 5:
        return 4;
    case 6:
        return 5;
    case 7:
        return 6;
    case 8:
        return 7;
    case 9:
        return 8;
    case 10:
        return 9;
    case 11:
        return 11;
    case 12:
        return 12;
    default:
        return 1;
    }
}

short ToleranceFromOldCode(short code) {
    switch (code) {
    case 2:
        return 2;
    case 3:
        return 4;
    case 4:
        return 5;
    case 5:
        return 6;
    case 6:
        return 7;
    case 7:
        return 8;
    case 8:
        return 9;
    case 9:
        return 10;
    case 11:
        return 11;
    case 12:
        return 12;
    default:
        return 1;
    }
}

// Codes for records up to version 6. Units 1 to 6 come back unchanged through UnitsFromOldCode,
// for example 4 to -7 to 4. Another value is written as 0 and read as -1.
short OldUnitCode(short units) {
    switch (units) {
    case 1:
        return -4;
    case 2:
        return -5;
    case 3:
        return -2;
    case 4:
        return -7;
    case 5:
        return -8;
    case 6:
        return -9;
    default:
        return 0;
    }
}

short UnitsFromOldCode(short code) {
    // Zero and positive codes give -1. A negative code without a case of its own falls to 1, the
    // same as -4, which is what OldUnitCode writes for 1.
    if (code >= 0) return -1;
    switch (code) {
    case -9:
        return 6;
    case -8:
        return 5;
    case -7:
        return 4;
    case -5:
        return 2;
    case -2:
        return 3;
    default:
        return 1;
    }
}

// Whether a record of version v from a drawing of stored program version s holds the
// section-style short.
bool HoldsSectionStyle(short v, double s) {
    if (v < 10) return false;
    // Taken as lacking the short are versions 1 to 6.140001 and 8.0 to 8.090001. So 7.0 holds it,
    // 8.05 does not and 8.2 does. A wrong answer would shift the read by two bytes, just before
    // the final position test.
    return s < 1 || s > 1000 || s > 8.090001 || (s > 6.140001 && s < 8.0);
}

// A damaged record: logged, named for the drawing's report, and passed over whole when its end
// is known, so that it costs this dimension alone.
short Fail(long file, char mode, long end, char const* what) {
    char text[160];
    std::snprintf(text, sizeof text, "A dimension record was left out: %s.", what);
    MSGLOG_AddErrorMsg(text, __FILE__, __LINE__);
    return ENTU_DamagedRecord(file, mode, end, "a dimension", what);
}

} // namespace

// Writes the fields in the order ReadOther takes them. The record has no tags, so a change of
// order, width or version test in one method must be made in the other as well.
short DimenClass::WriteOther(long file, char mode, short fileVersion) {
    const unsigned char sub = m_flags.IsSubType(255);
    // File version 3 gives record version 4, and the callout block starts at version 5, so there
    // is no place for the callout. The return comes before anything is written, which leaves no
    // partial record behind.
    if (sub == kDimSubGDT && fileVersion <= 3) return ENT_READ_DROP;
    const short v = RecordVersion(fileVersion);
    DimenStruct const& d = dimData;
    // The start is noted before the version goes out, because FILEIO_SetDataSize needs it once the
    // whole record has been written.
    const long at = FILEIO_GetDataPos(file, mode);
    FILEIO_write_short(file, mode, v);
    for (double x : {d.witnessOver, d.witnessGap, d.textOffset, d.nextOffset, d.firstOffset})
        FILEIO_write_double(file, mode, x);
    short type = d.toleranceType;
    double lower = d.tolLower;
    // Section labels are left out because OldToleranceCode would turn their flag 0 into 1, and an
    // unflipped label would come back flipped.
    if (v <= 8 && !IsSectionLabel(sub)) {
        // Up to version 8 the lower tolerance is stored without its minus sign. Type 5 with +0.2
        // and -0.1 is written as code 4 with 0.2 and 0.1, and ReadOther restores the -0.1. The
        // test needs the current type, so it runs before the type is replaced by its old code.
        if (type >= 1 && type <= 13 && type != 4 && d.tolUpper >= 0 && lower <= 0) lower = -lower;
        type = OldToleranceCode(type);
    }
    FILEIO_write_short(file, mode, type);
    FILEIO_write_short(file, mode, d.dimNumDecimals);
    FILEIO_write_short(file, mode, d.tolNumDecimals);
    FILEIO_write_char(file, mode, static_cast<char>(d.textPlacement));
    for (int16_t z : {d.dimLeadingZeros, d.dimTrailingZeros, d.tolLeadingZeros, d.tolTrailingZeros})
        FILEIO_write_char(file, mode, static_cast<char>(z));
    FILEIO_write_short(file, mode, v <= 6 ? OldUnitCode(d.displayUnits) : d.displayUnits);
    FILEIO_write_short(file, mode, static_cast<short>(d.arrowType));
    for (double x :
         {d.arrowLeader, d.arrowHeight, d.arrowWidth, d.tolTextPercent, d.tolUpper, lower})
        FILEIO_write_double(file, mode, x);
    for (int16_t f : {d.dimLineInside, d.witnessStart, d.witnessEnd})
        FILEIO_write_char(file, mode, static_cast<char>(f));
    d.xAxis.Write(file, mode);
    d.yAxis.Write(file, mode);
    d.zAxis.Write(file, mode);
    FILEIO_write_short(file, mode, d.fontId);
    FILEIO_write_char(file, mode, static_cast<char>(d.fontStyle));
    FILEIO_write_double(file, mode, d.textHeight);
    // Versions 1 and 2 have a fixed seven slots and no count. Texts in later slots are not written
    // to such a record.
    const short slots = v <= 2 ? 7 : kDimTextSlots;
    if (v >= 3) FILEIO_write_short(file, mode, slots);
    for (short i = 0; i < slots; ++i) {
        TextClass* t = d.textPtr[i];
        // The pointer slot says only whether a record follows.
        FILEIO_write_pointer(file, mode, t ? uint32_t(i + 1) : 0u);
        if (t) t->WriteHeader(file, mode, fileVersion);
    }
    if (v >= 4) {
        char name[kDimStdNameRoom] = {};
        // 0xFFFF marks a standard known by its label alone. The name is what gets stored in either
        // case, and ReadOther looks the number up again from it.
        if (d.dimStandard == 0xFFFF)
            std::snprintf(name, sizeof name, "%s", d.dimStdLabel);
        else
            DIMEN_StandardName(d.dimStandard, name, sizeof name);
        FILEIO_write_nstring(file, mode, name);
    }
    if (v >= 2) FILEIO_write_char(file, mode, static_cast<char>(d.valueInText));
    short result = ENT_READ_KEEP;
    if (v >= 5) {
        FILEIO_write_short(file, mode, static_cast<short>(d.dimFlags));
        // A callout that fails to write changes the result, but the remaining fields and the
        // record size are still written.
        if (sub == kDimSubGDT)
            result = GDT_WriteBlock(d.gdtData, file, mode, fileVersion) == kGDTRecordOk
                         ? ENT_READ_KEEP
                         : ENT_READ_FAILED;
    }
    if (v >= 7) {
        for (int i = 0; i < 4; ++i) {
            witnessPts[i].Write(file, mode);
            dimLinePts[i].Write(file, mode);
        }
        for (int32_t id : {parentEdgeId1, parentEdgeId2, parentPointId1, parentPointId2})
            FILEIO_write_long(file, mode, id);
        FILEIO_write_double(file, mode, startParam);
        FILEIO_write_double(file, mode, endParam);
    }
    if (v >= 8) {
        // Both markers come before either clue's data, and the reader takes them in that order
        // too. As with the texts, zero means that nothing follows.
        FILEIO_write_pointer(file, mode, parentClue1 ? 1u : 0u);
        FILEIO_write_pointer(file, mode, parentClue2 ? 2u : 0u);
        if (parentClue1) parentClue1->WriteOther(file, mode, 1);
        if (parentClue2) parentClue2->WriteOther(file, mode, 1);
    }
    if (v >= 10) FILEIO_write_short(file, mode, d.legacySectionStyle);
    FILEIO_SetDataSize(file, mode, at);
    return result;
}

short DimenClass::ReadOther(long file, char mode) {
    if (mode == 4) return ENT_READ_DROP;
    if (!file) return ENT_READ_FAILED;
    // A failure left from an earlier read would make past() reject this record at its first test.
    fileio_ClearReadFailure();
    long end = -1;
    if (!FILEIO_ReadRecordEnd(file, mode, &end)) {
        return Fail(file, mode, end, "its size does not fit the file");
    }
    const short v = FILEIO_read_short(file, mode);
    if (fileio_ReadFailed()) return Fail(file, mode, end, "it ends before its version");
    // The record is read into a scratch dimension and taken over only when it is whole.
    auto scratch = std::unique_ptr<DimenClass>(new (std::nothrow) DimenClass());
    if (!scratch) return ENT_READ_FAILED;
    DimenClass& s = *scratch;
    DimenStruct& d = s.dimData;
    d = DimenStruct{};
    // An unknown version is not treated as damage: nothing is logged, the dimension is emptied,
    // and reading resumes at the record's end when that is known.
    if (v <= 0 || v > kLatestRecord) {
        FreeOwned();
        dimData = DimenStruct{};
        if (end >= 0) FILEIO_Seek(file, mode, end);
        return ENT_READ_DROP;
    }
    // Tells whether reading has failed or run over the record. Standing exactly on the end is
    // fine: with end 500, position 500 passes and 501 does not. With no known end, a failed read
    // is the sole sign.
    auto past = [&]() {
        if (fileio_ReadFailed()) return true;
        if (end < 0) return false;
        const long now = FILEIO_Tell(file);
        return now < 0 || now > end;
    };
    // The subtype is taken from this dimension, not from the scratch one, so it must already be
    // set when the record is read. It decides how the tolerance type is read and whether a callout
    // block is expected.
    const unsigned char sub = m_flags.IsSubType(255);
    double* lengths[] = {&d.witnessOver, &d.witnessGap, &d.textOffset, &d.nextOffset,
                         &d.firstOffset};
    for (double* x : lengths)
        *x = FILEIO_read_double(file, mode);
    const short type = FILEIO_read_short(file, mode);
    d.toleranceType = v <= 8 && !IsSectionLabel(sub) ? ToleranceFromOldCode(type) : type;
    d.dimNumDecimals = FILEIO_read_short(file, mode);
    d.tolNumDecimals = FILEIO_read_short(file, mode);
    d.textPlacement = static_cast<uint8_t>(FILEIO_read_char(file, mode));
    int16_t* zeros[] = {&d.dimLeadingZeros, &d.dimTrailingZeros, &d.tolLeadingZeros,
                        &d.tolTrailingZeros};
    // The byte is widened with its sign, so a stored -1 comes back as -1 and not as 255.
    for (int16_t* z : zeros)
        *z = static_cast<signed char>(FILEIO_read_char(file, mode));
    const short units = FILEIO_read_short(file, mode);
    d.displayUnits = v <= 6 ? UnitsFromOldCode(units) : units;
    d.arrowType = static_cast<uint16_t>(FILEIO_read_short(file, mode));
    double* reals[] = {&d.arrowLeader,    &d.arrowHeight, &d.arrowWidth,
                       &d.tolTextPercent, &d.tolUpper,    &d.tolLower};
    for (double* x : reals)
        *x = FILEIO_read_double(file, mode);
    int16_t* flags[] = {&d.dimLineInside, &d.witnessStart, &d.witnessEnd};
    for (int16_t* f : flags)
        *f = static_cast<signed char>(FILEIO_read_char(file, mode));
    d.xAxis.Read(file, mode);
    d.yAxis.Read(file, mode);
    d.zAxis.Read(file, mode);
    d.fontId = FILEIO_read_short(file, mode);
    d.fontStyle = static_cast<uint8_t>(FILEIO_read_char(file, mode));
    d.textHeight = FILEIO_read_double(file, mode);
    // One test covers all the fields above, as none of them steers a loop or an allocation.
    if (past()) {
        return Fail(file, mode, end, "it ends inside its settings");
    }
    // Records up to version 5 hold these four bytes, and they have been read to keep the position
    // right, but their values are replaced by 1.
    if (v <= 5) d.dimLeadingZeros = d.dimTrailingZeros = d.tolLeadingZeros = d.tolTrailingZeros = 1;
    if (v <= 8 && !IsSectionLabel(sub)) {
        const short t = d.toleranceType;
        // Puts back the minus sign that these versions leave out. Code 3 is read as type 4, which
        // is not in the list, so its lower value stays as stored.
        if ((t == 1 || t == 2 || (t >= 5 && t <= 12)) && d.tolUpper >= 0 && d.tolLower >= 0)
            d.tolLower = -d.tolLower;
    }
    const short slots = v <= 2 ? 7 : FILEIO_read_short(file, mode);
    // The count must be checked before the loop, since it bounds the index into textPtr. A smaller
    // count leaves the remaining slots null.
    if (past() || slots < 0 || slots > kDimTextSlots) {
        return Fail(file, mode, end, "its text count is outside 0 to 55");
    }
    for (short i = 0; i < slots; ++i) {
        const uint32_t slot = FILEIO_read_pointer(file, mode);
        if (past()) {
            return Fail(file, mode, end, "it ends inside its texts");
        }
        if (!slot) continue;
        auto* t = new (std::nothrow) TextClass();
        if (!t) return ENT_READ_FAILED;
        // Stored in the scratch dimension before it is read, so that a failed read does not leak
        // it.
        d.textPtr[i] = t;
        const short r = t->ReadHeader(file, mode);
        if (r != ENT_READ_KEEP || past()) {
            return Fail(file, mode, end, "one of its texts could not be read");
        }
        t->m_flags.membership = 1;
    }
    // Has to follow the text loop, because the font is picked from the texts just read.
    d.fontId = FontAsRead(d);
    if (v >= 4) {
        // A name longer than the label is read whole and cut.
        char name[256] = {};
        FILEIO_read_nstring(file, mode, name, sizeof name);
        if (past()) {
            return Fail(file, mode, end, "it ends inside its standard's name");
        }
        if (!name[0]) {
            d.dimStandard = 0;
            d.dimFlags &= static_cast<uint16_t>(~kDimFlagStackedFraction);
        } else {
            d.SetDimStdLabel(name);
            // The lookup uses the label as cut to its room, not the full name. A name not found
            // keeps its label and gets 0xFFFF, which makes WriteOther store the label again.
            const int index = DIMEN_StandardIndex(d.dimStdLabel);
            if (index > 0)
                d.SetDimStandard(static_cast<uint16_t>(index));
            else
                d.dimStandard = 0xFFFF;
        }
    }
    if (v >= 2) d.valueInText = static_cast<uint8_t>(FILEIO_read_char(file, mode));
    short result = ENT_READ_KEEP;
    if (v >= 5) {
        // The stored word replaces dimFlags whole, so it must be read after the standard, whose
        // empty-name branch changes the same field.
        d.dimFlags = static_cast<uint16_t>(FILEIO_read_short(file, mode));
        if (d.textPlacement == 1 && !(d.dimFlags & kDimFlagAlignedText))
            for (TextClass* t : d.textPtr)
                if (t) t->m_flags.SetSubType(TEXT_SUB_SCREEN);
    }
    if (past()) {
        return Fail(file, mode, end, "it ends inside its flags");
    }
    if (v >= 5 && sub == kDimSubGDT) {
        // The scratch record owns the data until the dimension takes it over.
        if (GDT_ReadBlock(file, mode, &d.gdtData) != kGDTRecordOk || past()) {
            return Fail(file, mode, end, "its tolerance callout could not be read");
        }
    }
    if (v >= 6) {
        for (int i = 0; i < 4; ++i) {
            s.witnessPts[i].Read(file, mode);
            s.dimLinePts[i].Read(file, mode);
        }
        int32_t* ids[] = {&s.parentEdgeId1, &s.parentEdgeId2, &s.parentPointId1, &s.parentPointId2};
        // Version 6 holds the four ids as shorts, later versions as longs. Reading the wrong width
        // would misplace the two parameters and everything after them.
        for (int32_t* id : ids)
            *id = v == 6 ? FILEIO_read_short(file, mode) : FILEIO_read_long(file, mode);
        s.startParam = FILEIO_read_double(file, mode);
        s.endParam = FILEIO_read_double(file, mode);
    }
    if (v >= 8) {
        const uint32_t c1 = FILEIO_read_pointer(file, mode);
        const uint32_t c2 = FILEIO_read_pointer(file, mode);
        if (past()) {
            return Fail(file, mode, end, "it ends inside its edge clues");
        }
        for (auto [present, clue] :
             {std::pair{c1, &s.parentClue1}, std::pair{c2, &s.parentClue2}}) {
            if (!present) continue;
            *clue = new (std::nothrow) FeatureClues();
            if (!*clue) return ENT_READ_FAILED;
            (*clue)->ReadOther(file, mode);
            if (past()) {
                return Fail(file, mode, end, "one of its edge clues could not be read");
            }
        }
    }
    if (HoldsSectionStyle(v, FILE_OpenedLastBuildVer))
        d.legacySectionStyle = FILEIO_read_short(file, mode);
    else
        d.legacySectionStyle = v <= 8 ? 1 : 0;
    if (past()) {
        return Fail(file, mode, end, "it ends inside its section style");
    }
    // Skips bytes left unread in the record, so that the next read starts in the right place.
    if (end >= 0) FILEIO_Seek(file, mode, end);
    if (result != ENT_READ_KEEP) return result;

    // Whole: the dimension takes the record over.
    FreeOwned();
    dimData = d;
    // The copy above shares its pointers with the scratch dimension. Resetting the scratch
    // settings leaves this dimension as the one owner; without it, the scratch destructor would
    // free texts and callout data still in use here.
    d = DimenStruct{};
    std::copy(s.witnessPts, s.witnessPts + 4, witnessPts);
    std::copy(s.dimLinePts, s.dimLinePts + 4, dimLinePts);
    parentEdgeId1 = s.parentEdgeId1;
    parentEdgeId2 = s.parentEdgeId2;
    parentPointId1 = s.parentPointId1;
    parentPointId2 = s.parentPointId2;
    startParam = s.startParam;
    endParam = s.endParam;
    delete parentClue1;
    delete parentClue2;
    parentClue1 = s.parentClue1;
    parentClue2 = s.parentClue2;
    // Cleared for the same reason: the clues now belong to this dimension.
    s.parentClue1 = s.parentClue2 = nullptr;
    if (dimData.dimFlags & kDimFlagScaleWithText) m_flags.SetBitFlag(kDimEntScaleWithText);
    regenOnDraw = 1;
    // The dimension line of a 3-point linear dimension is placed by the stored offset.
    FirstOffset(FirstOffset(1), 1);
    // Runs after the takeover, as it works on this dimension and needs the settings that were
    // read.
    DIMEN_AdjustFileUnits(this);
    return ENT_READ_KEEP;
}
