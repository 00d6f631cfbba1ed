// PICT files: the version-2 picture codec for one direct-bits raster, the file writer and
// reader, and the drawing's picture for them.
#include "platform/system/sys_pictfile.h"

#include "foundation/basics/replacefile.h"

#include "foundation/applog/msglog.h"
#include "foundation/system/sys_memory.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_quartz.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/views/renderoptions.h"

#include <cairo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kFileHeader = 512;
constexpr uint16_t kOpClip = 0x0001, kOpVersion = 0x0011, kOpHeader = 0x0C00;
constexpr uint16_t kOpDirectBitsRect = 0x009A, kOpDirectBitsRgn = 0x009B, kOpEnd = 0x00FF;
constexpr int kMaxSide = 16384;

void Put16(std::vector<unsigned char>& out, int v) {
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
    out.push_back(static_cast<unsigned char>(v & 0xFF));
}
void Put32(std::vector<unsigned char>& out, uint32_t v) {
    Put16(out, static_cast<int>(v >> 16));
    Put16(out, static_cast<int>(v & 0xFFFF));
}
void PutRect(std::vector<unsigned char>& out, const Rect& r) {
    Put16(out, r.top);
    Put16(out, r.left);
    Put16(out, r.bottom);
    Put16(out, r.right);
}

// PackBits: runs of equal bytes as (1 - n, byte), the rest as literals (n - 1, bytes).
void PackBits(const unsigned char* in, size_t n, std::vector<unsigned char>& out) {
    size_t i = 0;
    while (i < n) {
        size_t run = 1;
        while (i + run < n && run < 128 && in[i + run] == in[i])
            ++run;
        // Two equal bytes take two bytes as a run and save nothing, so only three or more become
        // one.
        if (run >= 3) {
            // This is 1 - run as a byte: four equal bytes of 7 are written as 253 (that is -3) and
            // 7.
            out.push_back(static_cast<unsigned char>(257 - run));
            out.push_back(in[i]);
            i += run;
            continue;
        }
        const size_t start = i;
        while (i < n && i - start < 128) {
            // Stops the literals where three equal bytes begin, so that the next round codes them
            // as a run. The first byte never stops here, because the run test above has just
            // failed for it, so i - start is at least 1 below.
            if (i + 2 < n && in[i] == in[i + 1] && in[i] == in[i + 2]) break;
            ++i;
        }
        out.push_back(static_cast<unsigned char>(i - start - 1));
        out.insert(out.end(), in + start, in + i);
    }
}

// Reads big-endian values and fails once anything lies beyond the end.
struct Reader {
    const unsigned char* p;
    size_t n, at = 0;
    bool ok = true;

    bool Need(size_t k) {
        // at never passes n, so n - at cannot wrap below zero. Once ok is false it stays false and
        // later reads give 0 without moving, which lets callers read many fields and test ok once.
        if (!ok || k > n - at) ok = false;
        return ok;
    }
    int U16() {
        if (!Need(2)) return 0;
        const int v = (p[at] << 8) | p[at + 1];
        at += 2;
        return v;
    }
    int S16() { return static_cast<int16_t>(U16()); }
    uint32_t U32() {
        // The high half is read in a statement of its own because the operands of | have no fixed
        // order of evaluation.
        const uint32_t hi = static_cast<uint32_t>(U16());
        return (hi << 16) | static_cast<uint32_t>(U16());
    }
    Rect R() {
        Rect r;
        r.top = static_cast<short>(S16());
        r.left = static_cast<short>(S16());
        r.bottom = static_cast<short>(S16());
        r.right = static_cast<short>(S16());
        return r;
    }
    void Skip(size_t k) {
        if (Need(k)) at += k;
    }
};

// Expands one packed row of exactly packed input bytes into exactly want output bytes. A count
// byte c from 0 up copies the next c + 1 bytes, a negative one repeats the next byte 1 - c times
// (-3 gives 4 copies), and -128 is passed over. Each count is checked against what is left on both
// sides before it is used. On success the reader moves by the whole packed length, even if the
// output was full before the input ended.
bool UnpackBits(Reader& rd, size_t packed, unsigned char* out, size_t want) {
    if (!rd.Need(packed)) return false;
    const unsigned char* in = rd.p + rd.at;
    size_t i = 0, o = 0;
    while (i < packed && o < want) {
        const int c = static_cast<signed char>(in[i++]);
        if (c >= 0) {
            const size_t k = static_cast<size_t>(c) + 1;
            if (k > packed - i || k > want - o) return false;
            std::memcpy(out + o, in + i, k);
            i += k;
            o += k;
        } else if (c != -128) {
            const size_t k = static_cast<size_t>(1 - c);
            if (i >= packed || k > want - o) return false;
            std::memset(out + o, in[i++], k);
            o += k;
        }
    }
    rd.at += packed;
    return o == want;
}

// One direct-bits raster into the image's pixels.
SysImage* ReadDirectBits(Reader& rd, bool region) {
    // The fields are read in file order, since each read moves the reader; a short header shows up
    // in the single test of ok further down.
    rd.Skip(4); // base address
    // The mask drops the two top bits, the highest of which the writer sets, and limits a row to
    // 16383 bytes.
    const int rowBytes = rd.U16() & 0x3FFF;
    const Rect bounds = rd.R();
    rd.Skip(2); // version
    const int packType = rd.U16();
    rd.Skip(4 + 8); // pack size, resolutions
    const int pixelType = rd.U16(), pixelSize = rd.U16(), cmpCount = rd.U16();
    const int cmpSize = rd.U16();
    rd.Skip(12); // plane bytes, table, reserved
    rd.R();      // source rectangle
    rd.R();      // destination rectangle
    rd.Skip(2);  // mode
    // The region's size counts its own two bytes, which have just been read, hence the 2 taken
    // off; a size below 2 skips nothing.
    if (region) rd.Skip(static_cast<size_t>(std::max(0, rd.U16() - 2)));
    const int w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
    // Requiring rowBytes to be at least w * 4 is what keeps both row loops in bounds: a raw row
    // holds 4 bytes for each pixel, and the unpacked planes, at most 4 * w bytes, fit in the row
    // buffer.
    if (!rd.ok || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || pixelType != 16 ||
        pixelSize != 32 || cmpSize != 8 || (cmpCount != 3 && cmpCount != 4) || rowBytes < w * 4)
        return nullptr;
    SysImage* image = SYS_NewImage(w, h);
    if (!image) return nullptr;
    cairo_surface_t* s = SYS_ImageSurface(image);
    cairo_surface_flush(s);
    unsigned char* dst = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::vector<unsigned char> row(static_cast<size_t>(rowBytes));
    // Rows under 8 bytes are raw whatever the pack type says, which matches how the writer stores
    // an image one pixel wide.
    const bool packed = rowBytes >= 8 && packType != 1 && packType != 2;
    if (packed && packType != 4 && packType != 0) {
        SYS_ReleaseImage(image);
        return nullptr;
    }
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(dst + y * stride);
        if (!packed) {
            if (!rd.Need(static_cast<size_t>(rowBytes))) break;
            const unsigned char* in = rd.p + rd.at;
            // Byte 0 of each pixel is ignored and the alpha is set to 255, so the image is opaque.
            for (int x = 0; x < w; ++x)
                out[x] = 0xFF000000u | (uint32_t(in[4 * x + 1]) << 16) |
                         (uint32_t(in[4 * x + 2]) << 8) | in[4 * x + 3];
            rd.at += static_cast<size_t>(rowBytes);
            continue;
        }
        // The packed length takes two bytes when rowBytes is over 250 and one otherwise: at 4
        // bytes a pixel, 62 pixels (248) use one byte and 63 (252) use two. SYS_EncodePict has the
        // same limit, and the two must stay equal.
        const size_t count =
            rowBytes > 250 ? static_cast<size_t>(rd.U16()) : (rd.Need(1) ? rd.p[rd.at++] : 0);
        const size_t planes = static_cast<size_t>(cmpCount) * static_cast<size_t>(w);
        if (!rd.ok || !UnpackBits(rd, count, row.data(), planes)) {
            rd.ok = false;
            break;
        }
        // With four components the first plane is skipped; red, green and blue then follow one
        // another at w bytes each.
        const unsigned char* r = row.data() + (cmpCount == 4 ? w : 0);
        for (int x = 0; x < w; ++x)
            out[x] =
                0xFF000000u | (uint32_t(r[x]) << 16) | (uint32_t(r[w + x]) << 8) | r[2 * w + x];
    }
    // Both kinds of row leave the loop by a break on short data, so the partly filled image is
    // released in this one place.
    if (!rd.ok) {
        SYS_ReleaseImage(image);
        return nullptr;
    }
    cairo_surface_mark_dirty(s);
    // Opcodes start on even offsets from the start of the picture, and the raster data may end on
    // an odd one.
    if (rd.at & 1) rd.Skip(1);
    return image;
}

// Builds the path for both writer and reader. It is empty when the record has no name or no full
// path can be made, and the callers take that as failure. Index 3 turns plan into plan.3.
std::string TargetName(const FileNameSpec& spec, short index) {
    char full[2 * kFileNameSpecText] = {};
    if (!spec.name[0] || !spec.FullName(full, sizeof full)) return std::string();
    std::string path = full;
    if (index) path += "." + std::to_string(index);
    return path;
}

} // namespace

// Writes the picture front to back: size, frame, version, header, clip, raster, end opcode. The
// raster's fields must keep the order and widths that ReadDirectBits reads, so a change here needs
// its match there. An image with a side of zero or over kMaxSide gives an empty result, which
// SYS_WritePictFile treats as failure.
std::vector<unsigned char> SYS_EncodePict(const SysImage* image, const Rect& frame) {
    std::vector<unsigned char> out;
    if (!image) return out;
    cairo_surface_t* s = SYS_ImageSurface(const_cast<SysImage*>(image));
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    if (!data || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return out;
    Rect bounds;
    bounds.right = static_cast<short>(w);
    bounds.bottom = static_cast<short>(h);
    Put16(out, 0); // the size, set at the end
    PutRect(out, frame);
    Put16(out, kOpVersion);
    Put16(out, 0x02FF);
    // The opcode is followed by 24 bytes (2 + 2 + 4 + 4 + 8 + 4), the number SYS_DecodePict skips.
    // 0x00480000 is 72 in 16.16 fixed point, the resolution in dots per inch.
    Put16(out, kOpHeader);
    Put16(out, 0xFFFE);
    Put16(out, 0);
    Put32(out, 0x00480000);
    Put32(out, 0x00480000);
    PutRect(out, bounds);
    Put32(out, 0);
    Put16(out, kOpClip);
    // The region's size: its own 2 bytes and an 8-byte rectangle.
    Put16(out, 10);
    PutRect(out, bounds);
    Put16(out, kOpDirectBitsRect);
    Put32(out, 0x000000FF);
    // Rows of fewer than 8 bytes go unpacked.
    const int rowBytes = w * 4;
    const bool packed = rowBytes >= 8;
    Put16(out, rowBytes | 0x8000);
    PutRect(out, bounds);
    Put16(out, 0);
    Put16(out, packed ? 4 : 1);
    Put32(out, 0);
    Put32(out, 0x00480000);
    Put32(out, 0x00480000);
    Put16(out, 16); // direct RGB
    Put16(out, 32);
    Put16(out, 3);
    Put16(out, 8);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    PutRect(out, bounds);
    PutRect(out, bounds);
    Put16(out, 0); // copy
    std::vector<unsigned char> planes(static_cast<size_t>(3 * w)), packedRow;
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            // Premultiplied pixels over white.
            const uint32_t v = in[x], a = v >> 24;
            // A premultiplied channel is at most its alpha, so adding 255 - a stays within a byte:
            // 64 at alpha 128 becomes 64 + 127 = 191.
            const auto ch = [&](int shift) {
                return static_cast<unsigned char>(((v >> shift) & 0xFF) + (255 - a));
            };
            if (!packed) {
                out.push_back(0);
                out.push_back(ch(16));
                out.push_back(ch(8));
                out.push_back(ch(0));
                continue;
            }
            planes[static_cast<size_t>(x)] = ch(16);
            planes[static_cast<size_t>(w + x)] = ch(8);
            planes[static_cast<size_t>(2 * w + x)] = ch(0);
        }
        if (!packed) continue;
        packedRow.clear();
        PackBits(planes.data(), planes.size(), packedRow);
        // One length byte is enough up to the limit: 62 pixels make 186 plane bytes, and packing
        // adds at most one byte for each 128 begun, so 188 at worst.
        if (rowBytes > 250)
            Put16(out, static_cast<int>(packedRow.size()));
        else
            out.push_back(static_cast<unsigned char>(packedRow.size()));
        out.insert(out.end(), packedRow.begin(), packedRow.end());
    }
    if (out.size() & 1) out.push_back(0);
    Put16(out, kOpEnd);
    // The length is final only now, and just its low 16 bits are stored: 70000 bytes give 4464.
    // SYS_ReadPictFileHandle compares against the same cut value.
    out[0] = static_cast<unsigned char>((out.size() >> 8) & 0xFF);
    out[1] = static_cast<unsigned char>(out.size() & 0xFF);
    return out;
}

// Walks the opcodes after the frame and version until the end opcode or until fewer than two bytes
// are left. An opcode outside the switch ends in failure, because its length is not known and the
// next opcode could not be found. The caller owns the image returned; without a raster it is null,
// and frame is written only together with an image.
SysImage* SYS_DecodePict(const unsigned char* data, size_t size, Rect* frame) {
    if (!data || size < 10) return nullptr;
    Reader rd{data, size};
    rd.U16();
    const Rect f = rd.R();
    if (rd.U16() != kOpVersion || rd.U16() != 0x02FF) return nullptr;
    SysImage* image = nullptr;
    while (rd.ok && rd.at + 2 <= size) {
        const int op = rd.U16();
        if (op == kOpEnd) break;
        switch (op) {
        case 0x0000: // no operation
        case 0x001E: // default highlight
            break;
        case kOpHeader:
            rd.Skip(24);
            break;
        case kOpClip:
            rd.Skip(static_cast<size_t>(std::max(0, rd.U16() - 2)));
            break;
        case 0x00A0: // short comment
            rd.Skip(2);
            break;
        // The kind comes first, then the length and the data, with a pad byte when the data ends
        // on an odd offset.
        case 0x00A1: { // long comment
            rd.Skip(2);
            rd.Skip(static_cast<size_t>(rd.U16()));
            if (rd.at & 1) rd.Skip(1);
            break;
        }
        case kOpDirectBitsRect:
        case kOpDirectBitsRgn:
            // A later raster replaces an earlier one, which would leak if it were not released
            // here.
            if (image) SYS_ReleaseImage(image);
            image = ReadDirectBits(rd, op == kOpDirectBitsRgn);
            if (!image) rd.ok = false;
            break;
        default:
            rd.ok = false; // drawing this system does not take apart
            break;
        }
    }
    if (!rd.ok) {
        if (image) SYS_ReleaseImage(image);
        return nullptr;
    }
    if (image && frame) *frame = f;
    return image;
}

// Header and picture go out in one write, and Commit runs only if that succeeded. An empty picture
// is allowed and gives the header alone.
short SYS_WritePictBytes(const std::string& path, const std::vector<unsigned char>& picture) {
    if (path.empty()) return 0;
    std::vector<unsigned char> all(kFileHeader, 0);
    all.insert(all.end(), picture.begin(), picture.end());
    FILE_ReplacingFile out(path);
    const bool ok = out.Write(all.data(), all.size()) && out.Commit();
    if (!ok) {
        MSGLOG_AddWarningMsg(("The picture file could not be written: " + path).c_str(), __FILE__,
                             __LINE__);
    }
    return ok ? 1 : 0;
}

// Points the port and the shared print settings at the off-screen world, runs draw, puts them back
// and copies the rectangle r out into a new image. All tests that can return early come before the
// first shared value is changed, so nothing needs undoing there. The caller releases the image.
SysImage* SYS_RecordImage(const Rect& r, const std::function<void()>& draw) {
    const SysAppStateRefs* st = SYS_AppState();
    if (!st || !st->curWindow || *st->curWindow < 0 || r.right <= r.left || r.bottom <= r.top)
        return nullptr;
    short ww = 0, wh = 0;
    SYS_GetWinWidthHeight(*st->curWindow, &ww, &wh);
    // The drawing goes into a private world of the window's size, so the screen stays as it is.
    SysWindow* world = ww > 0 && wh > 0 ? WM_NewOffscreen(ww, wh) : nullptr;
    if (!world) return nullptr;
    SysWindow* saved = WM_GetPort();
    WM_SetPort(world);
    const unsigned char printing = st->printing ? *st->printing : 0;
    const float scale = st->printerScale ? *st->printerScale : 1.0f;
    if (st->printing) *st->printing = 1;
    if (st->printerScale) *st->printerScale = 1.0f;
    draw();
    if (st->printing) *st->printing = printing;
    if (st->printerScale) *st->printerScale = scale;
    // The drawing may have disposed of the port that was current before, so it is set again only
    // if it still exists.
    WM_SetPort(WM_IsPort(saved) ? saved : nullptr);
    SysImage* image = SYS_NewImage(r.right - r.left, r.bottom - r.top);
    if (image) {
        cairo_t* cr = cairo_create(SYS_ImageSurface(image));
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        // The offset moves the corner of r to the image's origin: with left 40 and top 30, world
        // pixel (40, 30) lands on (0, 0). Parts of r outside the world keep the white painted
        // first.
        cairo_set_source_surface(cr, world->surface, -r.left, -r.top);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    WM_DisposeWindow(world);
    return image;
}

SysImage* SYS_RecordDrawingImage(short mode, Rect* frame) {
    const SysDrawingSource source = SYS_drawingSource;
    short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The extents are asked for before the deselect below, since mode 1 needs the selection that
    // it clears.
    if (!source.frame || !source.frame(mode == 1 ? 4 : 2, &x0, &y0, &x1, &y1)) return nullptr;
    Rect r;
    // The two corners may come in either order: x values of 200 and 50 give a left of 40 and a
    // right of 210.
    r.left = static_cast<short>(std::min(x0, x1) - 10);
    r.right = static_cast<short>(std::max(x0, x1) + 10);
    r.top = static_cast<short>(std::min(y0, y1) - 10);
    r.bottom = static_cast<short>(std::max(y0, y1) + 10);
    // A picture of the drawing shows no selection; the selection goes on the screen, so that
    // its markers are taken off there and not drawn into the picture.
    if (source.deselect) source.deselect();
    SysImage* image = SYS_RecordImage(r, [source] {
        if (source.repaint) source.repaint();
    });
    if (image && frame) *frame = r;
    return image;
}

short SYS_WritePictFile(FileNameSpec* spec, short index, short mode) {
    if (!spec) return 0;
    const std::string path = TargetName(*spec, index);
    if (path.empty()) return 0;
    std::vector<unsigned char> picture;
    // Other modes leave the picture empty on purpose, and the file then holds only its header.
    if (mode == 0 || mode == 1) {
        Rect frame;
        SysImage* image = SYS_RecordDrawingImage(mode, &frame);
        if (!image) return 0;
        picture = SYS_EncodePict(image, frame);
        SYS_ReleaseImage(image);
        // Without this test a failed encoding would look like the header-only case and be reported
        // as written.
        if (picture.empty()) return 0;
    }
    return SYS_WritePictBytes(path, picture);
}

long SYS_ReadPictFileHandle(FileNameSpec* spec, short, short, short* width, short* height,
                            char** data) {
    // Cleared first, so that every failure below leaves the caller with null.
    if (data) *data = nullptr;
    if (!spec || !data) return 0;
    const std::string path = TargetName(*spec, 0);
    FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    std::vector<unsigned char> bytes;
    unsigned char buf[65536];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    // fread gives 0 both at the end of the file and on an error; ferror tells them apart and must
    // be asked before the file is closed.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    // The header, then at least the size and the frame.
    if (failed || bytes.size() < kFileHeader + 10) return 0;
    const unsigned char* pict = bytes.data() + kFileHeader;
    const size_t size = bytes.size() - kFileHeader;
    Reader rd{pict, size};
    const size_t stated = static_cast<size_t>(rd.U16());
    const Rect frame = rd.R();
    // The 16-bit size is the picture's length cut to 16 bits; a frame must have an area that
    // the 16-bit width and height can give.
    const int width16 = int(frame.right) - int(frame.left);
    const int height16 = int(frame.bottom) - int(frame.top);
    // The sides were subtracted as int, so a frame from -20000 to 20000 shows its true 40000 and
    // is refused here instead of turning negative in the 16-bit results.
    if ((size & 0xFFFF) != stated || width16 <= 0 || height16 <= 0 || width16 > 32767 ||
        height16 > 32767)
        return 0;
    char* block = SYS_CreateLockedHandle(static_cast<long>(size), 0);
    if (!block) return 0;
    std::memcpy(block, pict, size);
    *data = block;
    if (width) *width = static_cast<short>(frame.right - frame.left);
    if (height) *height = static_cast<short>(frame.bottom - frame.top);
    return static_cast<long>(size);
}

void SYS_AddPictResource(FileNameSpec*, short, short, short, short) {}
