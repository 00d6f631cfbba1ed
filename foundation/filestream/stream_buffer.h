#pragma once
// The buffers of the streams FILEIO_open_file opens for a drawing: a window over the file for
// reading (its size learnt once, refilled with pread, never a seek) and an output buffer for
// writing, in which a size-framed record is completed and patched before it goes out in one
// write. Streams opened elsewhere have none and are read and written through their FILE*.
// Internal to the typed file stream: other code goes through the FILEIO_ calls.

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>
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

    // ---- reading (a stream being written reads nothing)
    // Bytes from the position to the file's end, as the size learnt at the start tells.
    long Remaining() const {
        const long left = size_ - Tell();
        return left > 0 ? left : 0;
    }
    // Makes up to `want` bytes at the position contiguous (no more than the window holds) and
    // answers how many there are: fewer only at the end of the file or on a read error.
    long Ensure(long want) { return !writing_ && length_ - pos_ >= want ? want : EnsureMore(want); }
    const char* Here() const { return bytes_.data() + pos_; }
    long Available() const { return writing_ ? 0 : length_ - pos_; }
    void Advance(long n) { pos_ += n; }
    // The big-endian value of the next n bytes (1, 2, 4 or 8), which the window holds.
    template <int n> uint64_t TakeBits() {
        WordOf<n> w;
        std::memcpy(&w, bytes_.data() + pos_, n);
        pos_ += n;
        return Order(w);
    }
    // Up to n bytes; fewer at the end of the file, which sets the end flag as fread would.
    long Read(void* out, long n);
    int Getc();
    void Ungetc(int c);
    bool AtEnd() const { return atEnd_; }
    bool Failed() const { return failed_; }
    void ClearFlags() { atEnd_ = failed_ = false; }

    // ---- writing
    void Put(const void* bytes, long n);
    // A value's n bytes (1, 2, 4 or 8), most significant first.
    template <int n> void PutBits(uint64_t bits) {
        if (length_ + n > long(bytes_.size())) Drain();
        const WordOf<n> w = Order(static_cast<WordOf<n>>(bits));
        std::memcpy(bytes_.data() + length_, &w, n);
        length_ += n;
    }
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
    template <int n>
    using WordOf = std::conditional_t<
        n == 1, uint8_t,
        std::conditional_t<n == 2, uint16_t, std::conditional_t<n == 4, uint32_t, uint64_t>>>;

    bool Refill();
    long EnsureMore(long want);
    // Between the file's order (most significant byte first) and the host's.
    template <class Word> static Word Order(Word w) {
        if constexpr (sizeof(Word) == 1 || std::endian::native == std::endian::big)
            return w;
        else if constexpr (sizeof(Word) == 2)
            return __builtin_bswap16(w);
        else if constexpr (sizeof(Word) == 4)
            return __builtin_bswap32(w);
        else
            return __builtin_bswap64(w);
    }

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

// The buffer of a stream, or null when it is read and written through its FILE*. Asked for
// every value: the buffer found last and the number of buffers are at hand inline.
extern StreamBuffer* fileio_lastBuffer;
extern int fileio_bufferCount;
StreamBuffer* fileio_FindBuffer(long stream);
inline StreamBuffer* fileio_Buffer(long stream) {
    if (fileio_bufferCount == 0) return nullptr;
    StreamBuffer* b = fileio_lastBuffer;
    return b && b->Stream() == stream ? b : fileio_FindBuffer(stream);
}
// A binary value (modes 2 and 11) of n bytes straight from the read window: false when the
// window does not hold it, which the typed calls then read the long way.
template <int n> inline bool fileio_TakeBinary(long stream, char mode, uint64_t& bits) {
    if (mode != 2 && mode != 11) return false;
    StreamBuffer* b = fileio_Buffer(stream);
    if (!b || b->Available() < n) return false;
    bits = b->TakeBits<n>();
    return true;
}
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
