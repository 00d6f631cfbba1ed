// Records of the legacy format: the class table lookups, the stack of record buffers that lets
// each record be preceded by its length, and reading a record with its position correction.

#include "foundation/basics/qm_assert.h"
#include "foundation/ui/prompt.h"
#include "foundation/windows/freemem.h"
#include "model/exchange/lanrek/lkdrawing.h"
#include "model/exchange/lanrek/lkobjects.h"
#include "model/exchange/lanrek/lkprivate.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

void writeStream(io_buf* io, const unsigned char* bytes, unsigned count) {
    if (io->writeFailed) return;
    if (std::fwrite(bytes, 1, count, io->stream) != count) io->writeFailed = true;
}

// Appends to a buffer that has room for the bytes; it grows in steps of 512, never beyond one
// buffer's maximum.
void append(lkBufSlot& slot, const unsigned char* bytes, unsigned count) {
    const std::size_t need = slot.used + count;
    if (need > slot.buffer.size()) {
        const std::size_t grown = (need + LK_BUFFER_STEP - 1) / LK_BUFFER_STEP * LK_BUFFER_STEP;
        slot.buffer.resize(std::min<std::size_t>(grown, LK_BUFFER_MAX));
    }
    std::memcpy(slot.buffer.data() + slot.used, bytes, count);
    slot.used = need;
}

int32_t addLength(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

} // namespace

// Class table.

int ioFindClass(io_buf* io, uint16_t classId, int add) {
    QM_ASSERT(io);
    for (std::size_t i = 0; i < io->classes.size(); ++i)
        if (io->classes[i].id == classId) return static_cast<int>(i);
    if (!add) return -1;
    if (io->classes.size() == io->classes.capacity()) io->classes.reserve(io->classes.size() + 8);
    io->classes.push_back({classId, 0});
    return static_cast<int>(io->classes.size() - 1);
}

int ioVersion(io_buf* io, uint16_t classId, unsigned version) {
    QM_ASSERT(io);
    if (io->mode != 'w') {
        const int i = ioFindClass(io, classId, 0);
        const int found = i < 0 ? 0 : io->classes[static_cast<std::size_t>(i)].version;
        // A newer record may hold fields this reader does not know: its rest is skipped.
        if (version > 0 && found > static_cast<int>(version)) io->newer = true;
        return found;
    }
    lkClassEntry& e = io->classes[static_cast<std::size_t>(ioFindClass(io, classId, 1))];
    if (e.version == 0) e.version = static_cast<uint16_t>(version);
    return e.version;
}

// Record buffers.

void ioPushBufA(io_buf* io, unsigned tag) {
    QM_ASSERT(io && io->mode == 'w');
    if (io->stack.size() <= io->depth + 1) io->stack.resize(io->depth + 4);
    ++io->depth;
    lkBufSlot& slot = io->stack[io->depth];
    slot.used = 0;
    slot.tag = tag;
    slot.index = 0;
}

int ioWriteBufA(io_buf* io, int done) {
    QM_ASSERT(io && io->mode == 'w' && io->depth > 0);
    const uint32_t level = io->depth;
    io->depth = level - 1;
    // The enclosing writes below never resize the stack, so the slot stays put.
    lkBufSlot& slot = io->stack[level];
    const int32_t length = static_cast<int32_t>(slot.used);
    int headerBytes = 0;
    if (slot.index != 0) {
        io->index[static_cast<std::size_t>(slot.index)] =
            addLength(io->index[static_cast<std::size_t>(slot.index)], length);
    } else {
        int32_t tag = static_cast<int32_t>(slot.tag);
        int32_t field = length;
        if (!done) {
            // The record goes on in later pieces: its length is collected in the index table.
            if (io->index.empty()) {
                io->index.push_back(0);
                if (io->version < 2) io->version = 2;
            }
            if (io->index.size() == io->index.capacity()) io->index.reserve(io->index.size() + 16);
            io->index.push_back(length);
            slot.index = static_cast<int32_t>(io->index.size() - 1);
            field = slot.index | LK_INDEX_REF;
        }
        headerBytes = std::max(0, ioFormat(io, "il", &tag, &field));
    }
    for (std::size_t off = 0; off < slot.used; off += LK_STREAM_PIECE) {
        const std::size_t piece = std::min<std::size_t>(LK_STREAM_PIECE, slot.used - off);
        ioWrite(io, slot.buffer.data() + off, static_cast<unsigned>(piece));
    }
    slot.used = 0;
    if (done)
        slot.index = 0;
    else
        io->depth = level;
    return length + headerBytes;
}

void ioWrite(io_buf* io, const unsigned char* bytes, unsigned count) {
    QM_ASSERT(io && io->mode == 'w');
    if (count == 0) return;
    if (io->depth == 0) {
        writeStream(io, bytes, count);
        return;
    }
    // Flushing empties the buffer, so bytes taken from the buffer itself are copied first.
    std::vector<unsigned char> copy;
    const lkBufSlot& own = io->stack[io->depth];
    if (!own.buffer.empty()) {
        const unsigned char* first = own.buffer.data();
        const unsigned char* last = first + own.buffer.size();
        if (std::less_equal<>()(first, bytes) && std::less<>()(bytes, last)) {
            copy.assign(bytes, bytes + count);
            bytes = copy.data();
        }
    }
    if (own.used + count <= LK_BUFFER_MAX) {
        append(io->stack[io->depth], bytes, count);
        return;
    }
    ioWriteBufA(io, 0);
    while (count > LK_BUFFER_MAX) {
        append(io->stack[io->depth], bytes, LK_BUFFER_MAX);
        ioWriteBufA(io, 0);
        bytes += LK_BUFFER_MAX;
        count -= LK_BUFFER_MAX;
    }
    append(io->stack[io->depth], bytes, count);
}

void ioPutc(io_buf* io, int byte) {
    const unsigned char b = static_cast<unsigned char>(byte);
    ioWrite(io, &b, 1);
}

// Reading.

long ioRemaining(io_buf* io) {
    const long position = std::ftell(io->stream);
    if (position < 0) return 0;
    long end = io->fileSize;
    if (!io->recordEnds.empty()) end = std::min(end, io->recordEnds.back());
    return end > position ? end - position : 0;
}

bool ioCheckCount(io_buf* io, long long count, long minBytes) {
    if (io->mode == 'w') return true;
    if (count < 0 || (count > 0 && count > ioRemaining(io) / std::max(1L, minBytes))) {
        ioSetDamaged(io);
        return false;
    }
    return true;
}

void ioSetDamaged(io_buf* io) {
    // The reader is told once; what it read of a damaged file is not to be used.
    if (io->mode == 'r' && !io->damaged) ioAlertTruncated();
    io->damaged = true;
}

bool ioDamaged(const io_buf* io) {
    return io && io->damaged;
}

bool ioFailed(io_buf* io) {
    if (io->mode == 'w') return io->writeFailed || std::ferror(io->stream);
    return io->damaged || std::ferror(io->stream) || std::feof(io->stream);
}

void lkShowProgress(io_buf* io, long total, long current) {
    PROMPT_ShowStatus(1, lkStringText(842).c_str(), total, 100, current);
    (void)io;
}

int ioReadRecordHeader(io_buf* io, int32_t* classIndex, int32_t* length) {
    if (ioFormat(io, "il", classIndex, length) < 0 || *classIndex < 0) return 0;
    if (*length & LK_INDEX_REF) {
        const int32_t entry = *length & ~LK_INDEX_REF;
        if (entry >= 0 && static_cast<std::size_t>(entry) < io->index.size())
            *length = io->index[static_cast<std::size_t>(entry)];
        else
            *length &= 0xFFFF;
    }
    if (*length < 0) {
        ioSetDamaged(io);
        return 0;
    }
    return 1;
}

int objRead(io_buf* io, int* status) {
    QM_ASSERT(io && io->mode == 'r' && status);
    if (--io->memoryCounter < 0) {
        WINDOW_ShowFreeMemory();
        io->memoryCounter = 100;
    }
    lkShowProgress(io, io->fileSize, std::ftell(io->stream));
    int32_t classIndex = 0;
    int32_t length = 0;
    if (io->damaged || !ioReadRecordHeader(io, &classIndex, &length)) {
        // The end marker ends the reading; so does a file that ends before it.
        if (ioFailed(io)) ioSetDamaged(io);
        *status = -1;
        return 0;
    }
    const long start = std::ftell(io->stream);
    lkShowProgress(io, io->fileSize, start);
    const long end = start + length;
    // A record that reaches past the end of the file is not read at all.
    if (start < 0 || end > io->fileSize) {
        ioSetDamaged(io);
        *status = -1;
        return 0;
    }
    if (io->recordEnds.size() >= LK_NESTING_MAX) {
        ioSetDamaged(io);
        *status = -1;
        return 0;
    }
    uint16_t classId = 0;
    if (static_cast<std::size_t>(classIndex) < io->classes.size())
        classId = io->classes[static_cast<std::size_t>(classIndex)].id;
    if (classId == 0 && io->drawing) {
        const std::size_t i = static_cast<std::size_t>(classIndex);
        io->drawing->Skipped(i < io->classes.size() ? io->classes[i].name.c_str() : "");
    }
    bool read = false;
    const bool outerNewer = io->newer;
    io->newer = false;
    if (classId != 0) {
        io->recordEnds.push_back(end);
        read = objIO(classId, io) != 0;
        io->recordEnds.pop_back();
    }
    const bool newer = io->newer;
    io->newer = outerNewer || newer;
    if (io->damaged || std::ferror(io->stream)) {
        *status = -1;
        return 0;
    }
    const long at = std::ftell(io->stream);
    if (at == end && classId != 0) return classId;
    // The drawing hears of a record of a version we know whose fields did not end at its end:
    // for some kinds that is data a damaged count or length left unread.
    if (read && !newer && io->drawing) io->drawing->PartlyRead(classId, length, at - start);
    // Unknown classes and records read too short or too long are skipped by position.
    if (std::fseek(io->stream, end, SEEK_SET) != 0) {
        *status = -1;
        return 0;
    }
    return classId;
}
