#pragma once
// TEST FIXTURE entities of the native drawing file tests, the fuzz target and the benchmark.
// TestLine stands in for the line entity (type 9, two points) until the curve entities are
// built; the tests switch to LineClass then.

#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "model/curves/curve.h"

// TEST FIXTURE: the least line, type 9 subtype 1 with two points; its own record is a size
// field, the version 1 and the block "Line" holding the line's length.
class TestLine : public CurveClass {
public:
    TestLine() {
        m_flags.SetType(ENT_LINE);
        m_flags.SetSubType(1);
    }
    TestLine(Pt3D const& a, Pt3D const& b) : TestLine() {
        Pt3D pts[2] = {a, b};
        AssignPts(pts, 2);
    }
    short WriteOther(long file, char mode, short) override {
        const long at = FILEIO_GetDataPos(file, mode);
        FILEIO_write_short(file, mode, 1);
        FILEIO_write_start(file, mode, "Line");
        FILEIO_write_double(file, mode, NumDefPts == 2 ? (m_pts[1] - m_pts[0]).length() : 0.0);
        FILEIO_write_end(file, mode);
        FILEIO_SetDataSize(file, mode, at);
        return ENT_READ_KEEP;
    }
    short ReadOther(long file, char mode) override {
        if (mode == 4) return ENT_READ_DROP;
        FILEIO_GetDataSize(file, mode);
        const short version = FILEIO_read_short(file, mode);
        // A record cut short is damaged, as the application's classes tell it.
        if (fileio_ReadFailed()) return ENT_READ_FAILED;
        if (version != 1) return ENT_READ_DROP;
        FILEIO_read_start(file, mode);
        m_length = FILEIO_read_double(file, mode);
        FILEIO_read_end(file, mode);
        return fileio_ReadFailed() ? ENT_READ_FAILED : ENT_READ_KEEP;
    }
    static EntData* Make() { return new TestLine; }
    double m_length = 0;
};

// TEST FIXTURE: a point entity (type 8) whose record carries a version; the reader's class
// reads version 1 only and declines others. A real point has no record of its own, so a
// declined one cannot be kept raw: the tests decline other kinds.
class TestPoint : public EntData {
public:
    explicit TestPoint(short version = 1) : m_version(version) { m_flags.SetType(ENT_POINT); }
    short WriteOther(long file, char mode, short) override {
        const long at = FILEIO_GetDataPos(file, mode);
        FILEIO_write_short(file, mode, m_version);
        FILEIO_write_start(file, mode, "Point");
        FILEIO_write_long(file, mode, 4711);
        FILEIO_write_end(file, mode);
        FILEIO_SetDataSize(file, mode, at);
        return ENT_READ_KEEP;
    }
    short ReadOther(long file, char mode) override {
        if (mode == 4) return ENT_READ_DROP;
        FILEIO_GetDataSize(file, mode);
        if (FILEIO_read_short(file, mode) != 1) return ENT_READ_DROP;
        FILEIO_read_start(file, mode);
        FILEIO_read_long(file, mode);
        FILEIO_read_end(file, mode);
        return ENT_READ_KEEP;
    }
    static EntData* Make() { return new TestPoint; }
    short m_version;
};

// TEST FIXTURE: a record of a later version than any class reads, in the frame every class's own
// record and the shared curve block have: the size, the version 99 and a block of values.
inline void WriteLaterRecord(long file, char mode) {
    const long at = FILEIO_GetDataPos(file, mode);
    FILEIO_write_short(file, mode, 99);
    FILEIO_write_start(file, mode, "Later");
    FILEIO_write_long(file, mode, 4711);
    FILEIO_write_double(file, mode, 2.5);
    FILEIO_write_end(file, mode);
    FILEIO_SetDataSize(file, mode, at);
}

// TEST FIXTURE: an entity of a class whose own record, or whose shared curve block, is written
// in that later version.
template <class T> class LaterOwnRecord : public T {
public:
    using T::T;
    short WriteOther(long file, char mode, short) override {
        WriteLaterRecord(file, mode);
        return ENT_READ_KEEP;
    }
};
template <class T> class LaterCurveBlock : public T {
public:
    using T::T;
    short WriteOtherCurve(long file, char mode, short) override {
        WriteLaterRecord(file, mode);
        return ENT_READ_KEEP;
    }
};
