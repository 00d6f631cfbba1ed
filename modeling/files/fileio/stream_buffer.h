#pragma once
// The buffers of the streams FILEIO_open_file opens for a drawing: a window over the file for
// reading (its size learnt once, refilled with pread, never a seek) and an output buffer for
// writing, in which a size-framed record is completed and patched before it goes out in one
// write. Streams opened elsewhere have none and are read and written through their FILE*.
// Internal to the typed file stream: other code goes through the FILEIO_ calls.

#include <cstdio>
#include <vector>

class StreamBuffer {
public:
    StreamBuffer(long stream, bool writing);
    StreamBuffer(StreamBuffer const&) = delete;
    StreamBuffer& operator=(StreamBuffer const&) = delete;

    long Stream() const { return stream_; }
    bool Writing() const { return writing_; }
    std::FILE* File() const { return file_; }

    // The stream's position in its file.
    long Tell() const { return base_ + (writing_ ? length_ : pos_); }
    // Reading: false for a negative position (the window is kept then), else true; a position
    // past the end reads nothing. Writing: what is pending goes out first. Clears the end flag.
    bool Seek(long position);

    // ---- reading
    // Bytes from the position to the file's end, as the size learnt at the start tells.
    long Remaining() const;
    // Makes up to `want` bytes at the position contiguous (no more than the window holds) and
    // answers how many there are: fewer only at the end of the file or on a read error.
    long Ensure(long want);
    const char* Here() const { return bytes_.data() + pos_; }
    long Available() const { return length_ - pos_; }
    void Advance(long n) { pos_ += n; }
    // Up to n bytes; fewer at the end of the file, which sets the end flag as fread would.
    long Read(void* out, long n);
    int Getc();
    void Ungetc(int c);
    bool AtEnd() const { return atEnd_; }
    bool Failed() const { return failed_; }
    void ClearFlags() { atEnd_ = failed_ = false; }

    // ---- writing
    void Put(const void* bytes, long n);
    void Put(char c) {
        if (length_ == long(bytes_.size())) Drain();
        bytes_[size_t(length_++)] = c;
    }
    // Overwrites n bytes at an earlier position: in the buffer while they are pending, else in
    // the file without moving the stream. False when the file would not take them.
    bool Patch(long position, const void* bytes, long n);
    // What is pending goes to the FILE* (whose error flag tells of a failed write).
    void Drain();

    static constexpr long kWindow = 1 << 18;
    // Reads that ask for a run of bytes at once (a number's text) get at least this many when
    // the file has them.
    static constexpr long kLookahead = 4096;

private:
    bool Refill();

    long stream_;
    std::FILE* file_;
    int fd_;
    bool writing_;
    long size_ = 0; // reading: the file's size
    std::vector<char> bytes_;
    long base_ = 0;   // the file position of bytes_[0]
    long length_ = 0; // the bytes the window holds, or the bytes pending
    long pos_ = 0;    // reading: the index of the position in the window
    bool atEnd_ = false;
    bool failed_ = false;
};

// The buffer of a stream, or null when it is read and written through its FILE*.
StreamBuffer* fileio_Buffer(long stream);
// Gives a regular file's stream its buffer at the current position (reading only for a file
// whose size can be learnt); detaching sends a write buffer's pending bytes to the FILE*.
void fileio_AttachBuffer(long stream, bool writing);
void fileio_DetachBuffer(long stream);

// Characters and bytes through the buffer when the stream has one, else through its FILE*.
int fileio_Getc(long stream);
void fileio_Ungetc(long stream, int c);
bool fileio_AtEnd(long stream);
void fileio_Put(long stream, const void* bytes, long n);
void fileio_PutChar(long stream, char c);
long fileio_Read(long stream, void* out, long n);
