// The picture's drawing-file record: version 2 (above file version 8) keeps the RGBA pixels and
// the corners after the colour planes, version 1 has only the planes. Every length is checked
// against the record before anything is allocated for it.
#include "model/annotations/pict.h"

#include "foundation/base/safemalloc.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "model/entities/entheader.h"
#include "model/preferences/prefs.h"
#include "model/render/renderimage.h"
#include "platform/system/sys_images.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Without preferences the answer is false, so a version-2 record then carries the colour planes as
// well as the pixels.
bool NativeOnly() {
    return prefs && prefs->m_filing && prefs->m_filing->m_nativeOnly;
}

// In these two modes a block of bytes goes out and comes back in one piece; in all others
// WriteBytes and ReadBytes go one char at a time. Both must ask this same question, or they would
// disagree on the form.
bool Binary(char mode) {
    return mode == 2 || mode == 11;
}

void WriteFixedString(long file, char mode, const char* text) {
    char buf[256] = {};
    // At most 255 characters are copied into 256 zeroed bytes, so the text stays terminated and
    // the unused tail is written as zeros.
    std::strncpy(buf, text ? text : "", 255);
    FILEIO_write_string(file, mode, buf, 255);
}

void ReadFixedString(long file, char mode, char* out, size_t size) {
    char buf[257] = {};
    FILEIO_read_string(file, mode, buf, 255);
    // The terminator is forced before the text is used as a string, as a damaged record may hold
    // none. The copy is then cut to the size of the caller's field.
    buf[255] = 0;
    std::snprintf(out, size, "%s", buf);
}

void WriteBytes(long file, char mode, std::vector<unsigned char> const& bytes) {
    if (Binary(mode)) {
        FILEIO_write_rawdata(file, mode, bytes.data(), long(bytes.size()));
        return;
    }
    for (unsigned char c : bytes)
        FILEIO_write_char(file, mode, static_cast<char>(c));
}

// Fills the vector to the size it already has: the caller checks the length against the record and
// resizes first.
bool ReadBytes(long file, char mode, std::vector<unsigned char>& bytes) {
    if (Binary(mode))
        return FILEIO_read_rawdata(file, mode, bytes.data(), long(bytes.size())) ==
               long(bytes.size());
    for (auto& c : bytes)
        c = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    // The failure flag is looked at once, after the loop, and not for each char.
    return !fileio_ReadFailed();
}

// Bytes left in the record, or a large number for a form without a size slot.
long Room(long file, long end) {
    if (end < 0) return 0x7fffffffL;
    const long now = FILEIO_Tell(file);
    // A position past the end gives -1, so any length compared with it, even 0, counts as too
    // large.
    return now < 0 || now > end ? -1 : end - now;
}

// The display image's three planes (rows top-down, w x h bytes each), unpacked; false without
// an image.
bool Planes(CGImageRef image, std::vector<unsigned char> planes[3]) {
    if (!image) return false;
    unsigned char* p[3] = {nullptr, nullptr, nullptr};
    int32_t len[3] = {0, 0, 0};
    if (!SYS_CGImageRefToRGB(&image, &p[0], &p[1], &p[2], &len[0], &len[1], &len[2], nullptr,
                             false))
        return false;
    int w = 0, h = 0;
    SYS_GetCGImageSizes(image, &w, &h);
    const size_t n = size_t(w) * h;
    bool ok = true;
    for (int c = 0; c < 3; ++c) {
        // A plane shorter than the image would make the copy below read past its end. Only the
        // magnitude of the length is compared.
        if (!p[c] || size_t(std::labs(long(len[c]))) < n)
            ok = false;
        else
            planes[c].assign(p[c], p[c] + n);
        // Each plane is freed here after copying. The loop does not stop at a bad plane, because
        // the remaining ones would then not be freed.
        SafeFree(reinterpret_cast<long*>(p[c]));
    }
    return ok;
}

} // namespace

// Run-length coding into pairs of count and value: 7 7 7 9 becomes 3 7 1 9. A plane without
// repeats doubles in size, which the caller has to allow for. Null or empty input gives an empty
// result.
std::vector<unsigned char> PICT_PackPlane(unsigned char const* plane, long length) {
    std::vector<unsigned char> out;
    if (!plane || length <= 0) return out;
    out.reserve(size_t(length));
    unsigned char value = plane[0];
    int count = 0;
    for (long i = 0; i < length; ++i) {
        // A count must fit one byte, so a run is split at 255: 300 equal bytes become 255 v 45 v.
        if (plane[i] == value && count < 255) {
            ++count;
            continue;
        }
        out.push_back(static_cast<unsigned char>(count));
        out.push_back(value);
        value = plane[i];
        count = 1;
    }
    // The loop writes a run only when the next one begins, so the last run is still pending here.
    out.push_back(static_cast<unsigned char>(count));
    out.push_back(value);
    return out;
}

// The length that pairs from PICT_PackPlane unpack to, found without unpacking: 3 7 1 9 gives 4.
// An odd length or a zero count, which the packer never writes, gives -1.
long PICT_PackedLength(unsigned char const* pairs, long length) {
    if (!pairs || length < 0 || length % 2) return -1;
    long n = 0;
    for (long i = 0; i < length; i += 2) {
        if (pairs[i] == 0) return -1;
        n += pairs[i];
    }
    return n;
}

short PictClass::WriteOther(long file, char mode, short fileVersion) {
    if (!file) return ENT_READ_FAILED;
    // The record's start is kept so that FILEIO_SetDataSize can fill in its size once everything
    // is written.
    const long at = FILEIO_GetDataPos(file, mode);
    // File version 8 still gets a version-1 record, file version 9 the first version-2 one.
    const short version = fileVersion > 8 ? 2 : 1;
    FILEIO_write_short(file, mode, version);
    WriteFixedString(file, mode, m_data.source.name);
    WriteFixedString(file, mode, m_data.source.path);
    // The location's last two values belong to an open file: a stored record holds it closed.
    FILEIO_write_short(file, mode, m_data.source.volume);
    FILEIO_write_long(file, mode, m_data.source.dirID);
    FILEIO_write_short(file, mode, 0);
    FILEIO_write_long(file, mode, 0);
    FILEIO_write_short(file, mode, m_data.width);
    FILEIO_write_short(file, mode, m_data.height);
    FILEIO_write_char(file, mode, static_cast<char>(m_data.scaleToCorners));
    FILEIO_write_char(file, mode, static_cast<char>(m_data.displayMode));
    FILEIO_write_long(file, mode, 0);
    FILEIO_write_long(file, mode, 0);
    FILEIO_write_long(file, mode, 0);
    // The lengths of the legacy block and of the planes all come before their data, so the order
    // of writes from here must match ReadOther exactly.
    FILEIO_write_long(file, mode, int32_t(m_data.legacy.size()));

    // A version-1 record has no pixels of its own: its planes are written whatever NativeOnly
    // says, from the display image or, failing that, from the pixels.
    std::vector<unsigned char> planes[3];
    int32_t lengths[3] = {0, 0, 0};
    if (version == 1 || !NativeOnly()) {
        if (version == 1 && !CGImage()) BuildDisplayFromPixels();
        if (Planes(CGImage(), planes)) {
            const long n = long(planes[0].size());
            for (int c = 0; c < 3; ++c) {
                std::vector<unsigned char> packed = PICT_PackPlane(planes[c].data(), n);
                // A packed plane is kept only when it is no longer than the raw one. Otherwise the
                // raw bytes stay and a negative length marks them: 1 2 3 4 would pack to 8 bytes,
                // so it is stored as is with length -4.
                if (long(packed.size()) <= n) {
                    planes[c] = std::move(packed);
                    lengths[c] = int32_t(planes[c].size());
                } else {
                    lengths[c] = -int32_t(n);
                }
            }
        }
    }
    for (int c = 0; c < 3; ++c)
        FILEIO_write_long(file, mode, lengths[c]);
    if (!m_data.legacy.empty())
        FILEIO_write_rawdata(file, mode, m_data.legacy.data(), long(m_data.legacy.size()));
    // Planes are written all three or not at all; zero lengths tell the reader that none follow.
    if (lengths[0] && lengths[1] && lengths[2])
        for (int c = 0; c < 3; ++c)
            FILEIO_write_rawdata(file, mode, planes[c].data(), long(planes[c].size()));
    if (version == 2) {
        FILEIO_write_long(file, mode, m_data.width);
        FILEIO_write_long(file, mode, m_data.height);
        // The byte count repeats what width and height imply; the reader uses it as a check and
        // refuses the record when they disagree.
        FILEIO_write_long(file, mode, int32_t(m_data.pixels.size()));
        FILEIO_write_long(file, mode, 32);
        WriteBytes(file, mode, m_data.pixels);
        const int32_t n = m_pts ? NumDefPts : 0;
        FILEIO_write_long(file, mode, n);
        for (int32_t i = 0; i < n; ++i)
            m_pts[i].Write(file, mode);
    }
    FILEIO_SetDataSize(file, mode, at);
    return ENT_READ_KEEP;
}

short PictClass::ReadOther(long file, char mode) {
    long end = -1;
    short version = 0;
    if (const short r = ENTU_ReadRecordStart(file, mode, 1, 2, &end, &version)) {
        // A dropped record marks the picture invalid, except in mode 4.
        if (r == ENT_READ_DROP && mode != 4) m_data.invalid = 1;
        return r;
    }
    // Common way out for a record whose contents contradict each other: the picture is marked
    // invalid and the record's end is handed on with the refusal.
    auto decline = [&]() -> short {
        m_data.invalid = 1;
        return ENTU_DeclineDamaged(file, mode, end);
    };

    // Everything is read into a local copy, so the picture's old images and pixels are not
    // replaced until the whole record has passed its checks.
    PictData d;
    ReadFixedString(file, mode, d.source.name, sizeof d.source.name);
    ReadFixedString(file, mode, d.source.path, sizeof d.source.path);
    d.source.volume = FILEIO_read_short(file, mode);
    d.source.dirID = FILEIO_read_long(file, mode);
    // This value and the next are read only to move past their slots; the writer stores zeros
    // there.
    FILEIO_read_short(file, mode);
    FILEIO_read_long(file, mode);
    d.source.untitled = d.source.name[0] == 0;
    d.width = FILEIO_read_short(file, mode);
    d.height = FILEIO_read_short(file, mode);
    d.scaleToCorners = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    d.displayMode = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    for (int i = 0; i < 3; ++i)
        FILEIO_read_long(file, mode);
    const int32_t legacyLength = FILEIO_read_long(file, mode);
    int32_t lengths[3];
    for (auto& l : lengths)
        l = FILEIO_read_long(file, mode);
    // One test covers all the fixed fields, and it must stand before any length is used to
    // allocate.
    if (fileio_ReadFailed()) return ENT_READ_FAILED;

    const long n = long(d.width) * d.height;
    if (d.width <= 0 || d.height <= 0) return decline();
    if (legacyLength < 0 || legacyLength > Room(file, end)) return decline();
    if (legacyLength > 0) {
        d.legacy.resize(size_t(legacyLength));
        if (FILEIO_read_rawdata(file, mode, d.legacy.data(), legacyLength) != legacyLength)
            return decline();
    }
    std::vector<unsigned char> planes[3];
    for (int c = 0; c < 3; ++c) {
        const long l = lengths[c];
        if (l == 0) continue;
        // A negative length means raw bytes, and a raw plane can only have the size of the image,
        // so any other value is damage.
        if (l < 0 && l != -n) return decline();
        const long bytes = std::labs(l);
        if (bytes > Room(file, end)) return decline();
        planes[c].resize(size_t(bytes));
        if (FILEIO_read_rawdata(file, mode, planes[c].data(), bytes) != bytes) return decline();
        // The pairs must unpack to exactly width times height bytes; otherwise unpacking them for
        // that image would run short or over.
        if (l > 0 && PICT_PackedLength(planes[c].data(), bytes) != n) return decline();
    }
    // Held by this function alone until it is stored in the picture, so every return between here
    // and there has to release it.
    CGImageRef display = nullptr;
    const bool planesRead = lengths[0] && lengths[1] && lengths[2];
    if (planesRead && version == 1) {
        if (!SYS_RGBToCGImageRef(planes[0].data(), planes[1].data(), planes[2].data(), lengths[0],
                                 lengths[1], lengths[2], d.width, d.height, &display, 0, true))
            display = nullptr;
    }

    std::vector<Pt3D> pts;
    if (version == 2) {
        const int32_t w = FILEIO_read_long(file, mode);
        const int32_t h = FILEIO_read_long(file, mode);
        const int32_t count = FILEIO_read_long(file, mode);
        d.bitsPerPixel = FILEIO_read_long(file, mode);
        // The count is checked in 64 bits against both the image size and the bytes left before
        // the pixels are allocated.
        if (fileio_ReadFailed() || w != d.width || h != d.height ||
            int64_t(count) != int64_t(w) * h * 4 || count > Room(file, end)) {
            SYS_ReleaseImage(display);
            return decline();
        }
        try {
            d.pixels.resize(size_t(count));
        } catch (std::bad_alloc const&) {
            SYS_ReleaseImage(display);
            // Lack of memory is not damage to the file, so reading is placed at the record's end,
            // when known, ready for what follows.
            if (end >= 0) FILEIO_Seek(file, mode, end);
            m_data.invalid = 1;
            return 0;
        }
        d.pixelBytes = count;
        if (!ReadBytes(file, mode, d.pixels)) {
            SYS_ReleaseImage(display);
            return decline();
        }
        const int32_t np = FILEIO_read_long(file, mode);
        // A point record takes at least three bytes in every form.
        if (fileio_ReadFailed() || np < 0 || np > Room(file, end) / 3) {
            SYS_ReleaseImage(display);
            return decline();
        }
        pts.resize(size_t(np));
        for (auto& p : pts)
            p.Read(file, mode);
        if (fileio_ReadFailed()) {
            SYS_ReleaseImage(display);
            return decline();
        }
    }
    if (end >= 0) {
        if (Room(file, end) < 0) {
            SYS_ReleaseImage(display);
            return ENT_READ_FAILED;
        }
        // A record of a version read here ends where its fields do: one that ends elsewhere
        // lost or gained bytes, and its end would land inside the next record.
        if (Room(file, end) > 0) {
            SYS_ReleaseImage(display);
            m_data.invalid = 1;
            return ENTU_DeclineMisframed(file, mode, end);
        }
    }

    // The picture owns these two through plain pointers, which the move below overwrites; they
    // must be freed first or they would leak.
    SYS_ReleaseImage(m_data.display);
    delete m_data.renderImage;
    m_data = std::move(d);
    m_data.display = display;
    // For version 2 the planes only show that a display image is due; it is not made while
    // reading.
    m_data.displayPending = planesRead && version == 2;
    if (!pts.empty()) AssignPts(pts.data(), long(pts.size()));
    // A version-1 picture takes its pixels from its planes.
    if (version == 1 && (!display || !SYS_SetRGBdata(this))) return decline();
    if (m_data.invalid) return decline();
    return ENT_READ_KEEP;
}
