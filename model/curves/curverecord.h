#pragma once
// The frame of a curve class's own record in a drawing file. In the text and binary drawing
// forms the record starts with its back-patched data-size field, which says where the record
// ends: a reader bounds every count it reads by what the record still holds, and skips to the
// record's end what it does not read (a version it does not know, a tail a later version
// added). The plain forms carry no size field and are bounded by the stream itself.

// Writes the data-size field in front of a record and patches it once the record is written.
class CurveRecordWriter {
public:
    CurveRecordWriter(long file, char mode);
    void Finish();

private:
    long file_;
    char mode_;
    long start_;
};

class CurveRecordReader {
public:
    // Reads the data-size field at the stream's position and clears the stream's read-failure
    // note, so that what the record reader reads next is judged on its own.
    CurveRecordReader(long file, char mode);

    // The size field is unreadable, smaller than itself or reaches past the stream's end.
    bool Damaged() const { return damaged_; }
    // Whether n more values of a kind (binaryBytes each in the binary form) can still be in the
    // record; false for a negative n.
    bool Holds(long n, long binaryBytes) const;
    // Whether the values read since the frame came from the file and stayed inside the record.
    bool ReadOk() const;
    // Reads the version that opens every class's own record; false when the frame is damaged or
    // the version could not be read (the reader then answers 102).
    bool ReadVersion(short& version) const;
    // Puts the stream at the end of the record (a plain form has no end to go to).
    void SkipToEnd() const;
    // What a reader answers after its fields: 101 with the stream at the record's end, or 102
    // when the record was damaged or read past its end.
    short Finish() const;
    // What a reader answers for a record it does not read: 100 with the record skipped, or 102
    // when its frame is damaged.
    short Decline() const;

private:
    long Remaining() const;

    long file_;
    char mode_;
    bool framed_ = false;
    bool damaged_ = false;
    long end_ = -1;
};
