// The read window and write buffer of a drawing's stream.
#include "foundation/filestream/stream_buffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::FILE* fileOf(long stream) {
    return reinterpret_cast<std::FILE*>(stream);
}

// The vector owns its buffers through pointers, so a StreamBuffer keeps its address when the
// vector grows or another one is erased; fileio_lastBuffer relies on that.
std::vector<std::unique_ptr<StreamBuffer>>& Buffers() {
    static std::vector<std::unique_ptr<StreamBuffer>> buffers;
    return buffers;
}

void Drop(StreamBuffer* b);

} // namespace

// A drawing is read or written through one stream at a time.
StreamBuffer* fileio_lastBuffer = nullptr;
int fileio_bufferCount = 0;

// file_ is declared before fd_ in the class, so it is already set when fileno reads it.
StreamBuffer::StreamBuffer(long stream, bool writing)
    : stream_(stream), file_(fileOf(stream)), fd_(fileno(file_)), writing_(writing),
      bytes_(size_t(kWindow)) {
    struct stat info;
    // If fstat fails the size stays 0 and Remaining answers 0, while reads still work, since
    // Refill goes by what pread returns.
    if (!writing_ && fstat(fd_, &info) == 0) size_ = long(info.st_size);
    // Starts where the FILE* stands, so a stream can get its buffer in the middle of the file.
    base_ = std::ftell(file_);
}

bool StreamBuffer::Seek(long position) {
    if (position < 0) return false;
    atEnd_ = false;
    if (writing_) {
        Drain();
        // Both steps come before base_ changes, so a failed flush or seek leaves Tell at the end
        // of the drained bytes.
        if (std::fflush(file_) != 0 || std::fseek(file_, position, SEEK_SET) != 0) return false;
        base_ = position;
        return true;
    }
    // The upper bound is inclusive: with base_ 0 and length_ 100, position 100 leaves nothing
    // unread and the next read refills from there.
    if (position >= base_ && position <= base_ + length_) {
        pos_ = position - base_;
    } else {
        base_ = position;
        length_ = pos_ = 0;
    }
    return true;
}

// Slides the unread bytes to the front and fills up the rest with pread; true if at least one byte
// came. With base_ 100, pos_ 10 and length_ 15 it goes on from base_ 110, pos_ 0 and length_ 5, so
// Tell stays 110. A pointer taken from Here() before no longer fits afterwards.
bool StreamBuffer::Refill() {
    if (pos_ > 0) {
        std::memmove(bytes_.data(), bytes_.data() + pos_, size_t(length_ - pos_));
        base_ += pos_;
        length_ -= pos_;
        pos_ = 0;
    }
    const long before = length_;
    while (length_ < kWindow) {
        const ssize_t got =
            pread(fd_, bytes_.data() + length_, size_t(kWindow - length_), base_ + length_);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failed_ = true;
        if (got <= 0) break;
        length_ += long(got);
    }
    return length_ > before;
}

long StreamBuffer::EnsureMore(long want) {
    if (writing_) return 0;
    want = std::min(want, kWindow);
    if (length_ - pos_ < want) Refill();
    return std::min(want, length_ - pos_);
}

// Uses up the window before each refill, so one call can span several: 300000 bytes from an empty
// window come as 262144 and then 37856, if the file has them.
long StreamBuffer::Read(void* out, long n) {
    if (writing_) return 0;
    auto* to = static_cast<char*>(out);
    long done = 0;
    while (done < n) {
        if (pos_ == length_ && !Refill()) {
            atEnd_ = true;
            break;
        }
        const long count = std::min(n - done, length_ - pos_);
        std::memcpy(to + done, bytes_.data() + pos_, size_t(count));
        pos_ += count;
        done += count;
    }
    return done;
}

int StreamBuffer::Getc() {
    if (writing_) return EOF;
    if (pos_ == length_ && !Refill()) {
        atEnd_ = true;
        return EOF;
    }
    // The cast keeps byte FF at 255, apart from EOF.
    return static_cast<unsigned char>(bytes_[size_t(pos_++)]);
}

// After a successful Getc pos_ is at least 1, so one character can be put back; at pos_ 0 the call
// does nothing.
void StreamBuffer::Ungetc(int c) {
    if (writing_ || c == EOF || pos_ == 0) return;
    bytes_[size_t(--pos_)] = static_cast<char>(c);
    atEnd_ = false;
}

void StreamBuffer::Put(const void* bytes, long n) {
    if (n <= 0) return;
    if (n > kWindow - length_) {
        Drain();
        // A run as large as the buffer goes straight to the FILE*; the drain before it keeps the
        // bytes in order.
        if (n >= kWindow) {
            std::fwrite(bytes, 1, size_t(n), file_);
            base_ += n;
            return;
        }
    }
    std::memcpy(bytes_.data() + length_, bytes, size_t(n));
    length_ += n;
}

bool StreamBuffer::Patch(long position, const void* bytes, long n) {
    if (position < 0 || n < 0 || position + n > Tell()) return false;
    const auto* from = static_cast<const char*>(bytes);
    // The part that has gone out already is written in place; the FILE* first hands over what
    // it holds, so that it cannot later put the old bytes back over the new.
    const long gone = std::min(n, base_ - position);
    // With base_ 100, four bytes at 98 give gone 2: two are written in the file and two land at
    // bytes_[0]. A position beyond base_ makes gone negative, and the whole patch stays in the
    // buffer.
    if (gone > 0) {
        if (std::fflush(file_) != 0 || pwrite(fd_, from, size_t(gone), position) != gone)
            return false;
    }
    const long kept = gone > 0 ? gone : 0;
    if (n > kept)
        std::memcpy(bytes_.data() + (position + kept - base_), from + kept, size_t(n - kept));
    return true;
}

void StreamBuffer::Drain() {
    if (length_ <= 0) return;
    std::fwrite(bytes_.data(), 1, size_t(length_), file_);
    // base_ takes over what length_ gives up, so Tell does not change.
    base_ += length_;
    length_ = 0;
}

StreamBuffer* fileio_FindBuffer(long stream) {
    for (auto& b : Buffers())
        if (b->Stream() == stream) return fileio_lastBuffer = b.get();
    return nullptr;
}

void fileio_AttachBuffer(long stream, bool writing) {
    std::FILE* f = fileOf(stream);
    if (!f) return;
    // A buffer left on this handle belonged to a FILE* that was closed without the stream's
    // close: this one is another file.
    if (StreamBuffer* old = fileio_Buffer(stream)) Drop(old);
    const int fd = fileno(f);
    struct stat info;
    // pread and pwrite need a file they can address; a pipe or device keeps its FILE*.
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || std::ftell(f) < 0) return;
    Buffers().push_back(std::make_unique<StreamBuffer>(stream, writing));
    fileio_bufferCount = int(Buffers().size());
}

// The FILE* stays open; its pending bytes or its position are settled before Drop frees the buffer
// that knows them.
void fileio_DetachBuffer(long stream) {
    StreamBuffer* b = fileio_Buffer(stream);
    if (!b) return;
    if (b->Writing())
        b->Drain();
    else
        std::fseek(b->File(), b->Tell(), SEEK_SET); // the FILE* goes on where the reads ended
    Drop(b);
}

int fileio_Getc(long stream) {
    if (StreamBuffer* b = fileio_Buffer(stream)) return b->Getc();
    std::FILE* f = fileOf(stream);
    return f ? std::getc(f) : EOF;
}

void fileio_Ungetc(long stream, int c) {
    if (StreamBuffer* b = fileio_Buffer(stream))
        b->Ungetc(c);
    else if (std::FILE* f = fileOf(stream))
        std::ungetc(c, f);
}

bool fileio_AtEnd(long stream) {
    if (StreamBuffer* b = fileio_Buffer(stream)) return b->AtEnd();
    std::FILE* f = fileOf(stream);
    return !f || std::feof(f);
}

void fileio_Put(long stream, const void* bytes, long n) {
    if (StreamBuffer* b = fileio_Buffer(stream))
        b->Put(bytes, n);
    else if (std::FILE* f = fileOf(stream); f && n > 0)
        std::fwrite(bytes, 1, size_t(n), f);
}

void fileio_PutChar(long stream, char c) {
    if (StreamBuffer* b = fileio_Buffer(stream))
        b->Put(c);
    else if (std::FILE* f = fileOf(stream))
        std::putc(static_cast<unsigned char>(c), f);
}

long fileio_Read(long stream, void* out, long n) {
    if (n <= 0) return 0;
    if (StreamBuffer* b = fileio_Buffer(stream)) return b->Read(out, n);
    std::FILE* f = fileOf(stream);
    return f ? long(std::fread(out, 1, size_t(n), f)) : 0;
}

namespace {

void Drop(StreamBuffer* b) {
    // Cleared first, whichever buffer it names, so that no lookup can return freed memory; the
    // next successful search sets it again.
    fileio_lastBuffer = nullptr;
    std::erase_if(Buffers(), [b](auto const& each) { return each.get() == b; });
    fileio_bufferCount = int(Buffers().size());
}

} // namespace
