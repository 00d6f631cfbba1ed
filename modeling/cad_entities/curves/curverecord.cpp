/*
 * Bounds the reading of a curve record by the size stored with it, and has the writer set that
 * size once the data is out. The reader must be constructed where the record starts: it clears the
 * earlier read failure, then works out the record's end. Holds and ReadOk test against that end,
 * and Finish or Decline moves the stream there, whatever was left unread. Modes without a size
 * field have no known end, so the stream stays where reading stopped.
 */
#include "modeling/cad_entities/curves/curverecord.h"

#include "modeling/cad_entities/core/entheader.h"
#include "modeling/cad_entities/core/enttypes.h"
#include "modeling/files/fileio/fileio.h"
#include "modeling/files/fileio/fileio_state.h"

#include <cstdio>

namespace {

bool HasSizeField(char mode) {
    return mode == 1 || mode == 2;
}

long StreamEnd(std::FILE* f) {
    const long here = std::ftell(f);
    if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(f);
    // Restores the position, because the caller goes on reading from it.
    std::fseek(f, here, SEEK_SET);
    return end;
}

} // namespace

CurveRecordWriter::CurveRecordWriter(long file, char mode)
    : file_(file), mode_(mode), start_(FILEIO_GetDataPos(file, mode)) {}

void CurveRecordWriter::Finish() {
    FILEIO_SetDataSize(file_, mode_, start_);
}

CurveRecordReader::CurveRecordReader(long file, char mode) : file_(file), mode_(mode) {
    fileio_ClearReadFailure();
    std::FILE* f = FILEIO_File(file);
    if (!f) {
        damaged_ = true;
        return;
    }
    if (!HasSizeField(mode)) return;
    framed_ = true;
    const long start = std::ftell(f);
    const long size = FILEIO_GetDataSize(file, mode);
    const long here = std::ftell(f);
    const long end = StreamEnd(f);
    // The size counts its own field.
    if (fileio_ReadFailed() || start < 0 || here < start || end < 0 || size < here - start ||
        size > end - start) {
        damaged_ = true;
        return;
    }
    // With start 100 and size 24 the record ends at 124, wherever the size field itself stopped.
    end_ = start + size;
}

long CurveRecordReader::Remaining() const {
    std::FILE* f = FILEIO_File(file_);
    if (!f) return 0;
    if (!framed_) return ENTU_StreamRemaining(file_);
    const long here = std::ftell(f);
    return here >= 0 && here <= end_ ? end_ - here : 0;
}

bool CurveRecordReader::Holds(long n, long binaryBytes) const {
    if (n < 0 || damaged_) return false;
    const long each = ENTU_MinValueBytes(mode_, binaryBytes);
    // Dividing avoids the overflow that n * each could hit: 40 bytes left at 8 each allow n up to
    // 5.
    return each > 0 && n <= Remaining() / each;
}

bool CurveRecordReader::ReadOk() const {
    if (damaged_ || fileio_ReadFailed()) return false;
    if (!framed_) return true;
    const long here = std::ftell(FILEIO_File(file_));
    return here >= 0 && here <= end_;
}

void CurveRecordReader::SkipToEnd() const {
    if (framed_ && !damaged_) std::fseek(FILEIO_File(file_), end_, SEEK_SET);
}

bool CurveRecordReader::ReadVersion(short& version) const {
    if (damaged_) return false;
    version = FILEIO_read_short(file_, mode_);
    return ReadOk();
}

short CurveRecordReader::Finish() const {
    if (!ReadOk()) return ENT_READ_FAILED;
    SkipToEnd();
    return ENT_READ_KEEP;
}

short CurveRecordReader::Decline() const {
    // The position is not tested here, so a framed record read past its end can still be dropped.
    if (damaged_ || fileio_ReadFailed()) return ENT_READ_FAILED;
    SkipToEnd();
    return ENT_READ_DROP;
}
