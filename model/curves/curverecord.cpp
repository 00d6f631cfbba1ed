/*
 * Frames a curve's record in a stream: the writer remembers where the record starts so that its
 * size can be patched in, and the reader turns that size into an end position against which it
 * measures counts and reads. The reader must be constructed before any field is read, because its
 * constructor consumes the size field.
 */
#include "model/curves/curverecord.h"

#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "model/entities/entheader.h"
#include "model/entities/enttypes.h"

#include <cstdio>

namespace {

bool HasSizeField(char mode) {
    return mode == 1 || mode == 2;
}

} // namespace

CurveRecordWriter::CurveRecordWriter(long file, char mode)
    : file_(file), mode_(mode), start_(FILEIO_GetDataPos(file, mode)) {}

void CurveRecordWriter::Finish() {
    FILEIO_SetDataSize(file_, mode_, start_);
}

CurveRecordReader::CurveRecordReader(long file, char mode) : file_(file), mode_(mode) {
    fileio_ClearReadFailure();
    if (!FILEIO_File(file)) {
        damaged_ = true;
        return;
    }
    if (!HasSizeField(mode)) return;
    framed_ = true;
    if (!FILEIO_ReadRecordEnd(file, mode, &end_)) damaged_ = true;
}

// A failed tell or a position past the end counts as nothing left, so Holds then accepts only n =
// 0.
long CurveRecordReader::Remaining() const {
    if (!FILEIO_File(file_)) return 0;
    if (!framed_) return ENTU_StreamRemaining(file_);
    const long here = FILEIO_Tell(file_);
    return here >= 0 && here <= end_ ? end_ - here : 0;
}

bool CurveRecordReader::Holds(long n, long binaryBytes) const {
    if (n < 0 || damaged_) return false;
    const long each = ENTU_MinValueBytes(mode_, binaryBytes);
    // Dividing what is left avoids the product n * each, which could overflow. With 100 bytes left
    // and 24 for each value, n passes up to 4.
    return each > 0 && n <= Remaining() / each;
}

bool CurveRecordReader::ReadOk() const {
    if (damaged_ || fileio_ReadFailed()) return false;
    if (!framed_) return true;
    const long here = FILEIO_Tell(file_);
    return here >= 0 && here <= end_;
}

void CurveRecordReader::SkipToEnd() const {
    if (framed_ && !damaged_) FILEIO_Seek(file_, mode_, end_);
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
    if (damaged_ || fileio_ReadFailed()) return ENT_READ_FAILED;
    SkipToEnd();
    return ENT_READ_DROP;
}
