/*
 * Keeps picture blocks in one process-wide table and hands out integer handles to them. A block
 * enters either as bytes that pass the parser or as an image turned into straight-alpha pixels
 * behind a fixed header, and both ways end in the same store step. Calls that take a handle
 * resolve it through the table first, so a killed or unknown one yields null, false or 0, or
 * changes nothing. Two more tables map resource ids to handles and to makers that run on the first
 * request. The tables have no locking, so calls must not overlap between threads.
 */
#include "platform/system/sys_pict.h"

#include "platform/system/sys_quartz.h"

#include <algorithm>
#include <cairo.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

namespace {

// Size 2, frame 8, tag 4, bounds 8, width 4 and height 4 add up to 30, which puts the fields at
// offsets 0, 2, 10, 14, 22 and 26; the code below uses those offsets as plain numbers.
constexpr size_t kHeaderSize = 30;
constexpr unsigned char kTag[4] = {'Q', 'M', 'P', 'X'};

struct Slot {
    uint16_t generation = 0;
    bool live = false;
    std::vector<unsigned char> data;
};

std::vector<Slot>& Slots() {
    static std::vector<Slot> slots;
    return slots;
}

std::map<short, PicHandle>& Resources() {
    static std::map<short, PicHandle> resources;
    return resources;
}

// Resources registered but not yet made: most are never drawn in a session, and making them all
// at start held up the first frame.
std::map<short, std::function<PicHandle()>>& Pending() {
    static std::map<short, std::function<PicHandle()>> pending;
    return pending;
}

// Splits a handle into slot number and generation and accepts it only while both match a live
// slot: 0x00020003 means slot 3 in generation 2, and fails once that slot has been killed or
// reused. The pointer goes into the vector, so it must not be kept across Store, which may grow
// it.
Slot* SlotOf(PicHandle h) {
    if (h <= 0) return nullptr;
    const size_t slot = static_cast<size_t>(h & 0xFFFF);
    std::vector<Slot>& slots = Slots();
    if (slot == 0 || slot > slots.size()) return nullptr;
    Slot& s = slots[slot - 1];
    return s.live && s.generation == static_cast<uint16_t>((h >> 16) & 0x7FFF) ? &s : nullptr;
}

short Get16(const unsigned char* p) {
    return static_cast<short>(uint16_t(p[0]) << 8 | p[1]);
}
void Put16(unsigned char* p, int v) {
    p[0] = static_cast<unsigned char>((v >> 8) & 0xFF);
    p[1] = static_cast<unsigned char>(v & 0xFF);
}
int32_t Get32(const unsigned char* p) {
    return static_cast<int32_t>(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 |
                                p[3]);
}
void Put32(unsigned char* p, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>((u >> (24 - 8 * i)) & 0xFF);
}

Rect GetRect(const unsigned char* p) {
    Rect r;
    r.top = Get16(p);
    r.left = Get16(p + 2);
    r.bottom = Get16(p + 4);
    r.right = Get16(p + 6);
    return r;
}
void PutRect(unsigned char* p, const Rect& r) {
    Put16(p, r.top);
    Put16(p + 2, r.left);
    Put16(p + 4, r.bottom);
    Put16(p + 6, r.right);
}

PicHandle Store(std::vector<unsigned char> data) {
    std::vector<Slot>& slots = Slots();
    size_t slot = 0;
    while (slot < slots.size() && slots[slot].live)
        ++slot;
    if (slot == slots.size()) {
        // Slot numbers fill 16 bits and 0 is kept for no picture, so 0xFFFF slots is the limit.
        if (slots.size() >= 0xFFFF) return 0;
        slots.emplace_back();
    }
    Slot& s = slots[slot];
    // A reused slot gets a new generation so that old handles to it stop matching. The count runs
    // from 1 to 0x7FFF and then back to 1, which keeps bit 31 clear and handles positive.
    s.generation = static_cast<uint16_t>((s.generation + 1) & 0x7FFF);
    if (s.generation == 0) s.generation = 1;
    s.live = true;
    s.data = std::move(data);
    return static_cast<PicHandle>(int32_t(s.generation) << 16 | int32_t(slot + 1));
}

} // namespace

// The parsed form of a picture block (shared with the renderers in sys_quartz.cpp).
bool SYS_ParsePicture(const unsigned char* data, size_t size, Rect* frame, Rect* bounds,
                      int32_t* width, int32_t* height, const unsigned char** pixels) {
    if (!data || size < kHeaderSize || std::memcmp(data + 10, kTag, 4) != 0) return false;
    const int32_t w = Get32(data + 22);
    const int32_t h = Get32(data + 26);
    // The product is taken in 64 bits, so that two large sides cannot wrap round to a small count
    // and pass.
    if (w < 0 || h < 0 || int64_t(w) * h > kMaxBitmapPixels) return false;
    if (size - kHeaderSize < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return false;
    if (frame) *frame = GetRect(data + 2);
    if (bounds) *bounds = GetRect(data + 14);
    if (width) *width = w;
    if (height) *height = h;
    if (pixels) *pixels = data + kHeaderSize;
    return true;
}

PicHandle SYS_NewPicture(const unsigned char* data, size_t size) {
    if (!SYS_ParsePicture(data, size, nullptr, nullptr, nullptr, nullptr, nullptr)) return 0;
    return Store(std::vector<unsigned char>(data, data + size));
}

PicHandle SYS_PictureFromImage(const SysImage* image, const Rect& bounds) {
    int w = 0, h = 0;
    SYS_GetCGImageSizes(const_cast<SysImage*>(image), &w, &h);
    if (!image) return 0;
    std::vector<unsigned char> data(kHeaderSize + size_t(w) * size_t(h) * 4);
    Put16(data.data(), static_cast<int>(data.size() & 0xFFFF));
    PutRect(data.data() + 2, bounds);
    std::memcpy(data.data() + 10, kTag, 4);
    PutRect(data.data() + 14, bounds);
    Put32(data.data() + 22, w);
    Put32(data.data() + 26, h);
    cairo_surface_t* s = SYS_ImageSurface(const_cast<SysImage*>(image));
    cairo_surface_flush(s);
    const unsigned char* src = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* out = data.data() + kHeaderSize;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(src + size_t(y) * stride);
        for (int x = 0; x < w; ++x, out += 4) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            // Cairo stores colour multiplied by alpha, while a picture block holds it straight, so
            // this divides it out with rounding: a channel of 64 at alpha 128 gives (64 * 255 +
            // 64) / 128 = 128. Alpha 0 gives 0 and avoids a division by zero.
            auto straight = [a](uint32_t c) { return a ? (c * 255 + a / 2) / a : 0; };
            out[0] = static_cast<unsigned char>(straight((p >> 16) & 0xFF));
            out[1] = static_cast<unsigned char>(straight((p >> 8) & 0xFF));
            out[2] = static_cast<unsigned char>(straight(p & 0xFF));
            out[3] = static_cast<unsigned char>(a);
        }
    }
    return Store(std::move(data));
}

void SYS_KillPicture(PicHandle picture) {
    if (Slot* s = SlotOf(picture)) {
        s->live = false;
        s->data.clear();
        s->data.shrink_to_fit();
    }
}

bool SYS_IsPicture(PicHandle picture) {
    return SlotOf(picture) != nullptr;
}

const unsigned char* SYS_PictureData(PicHandle picture, size_t* size) {
    Slot* s = SlotOf(picture);
    if (size) *size = s ? s->data.size() : 0;
    return s ? s->data.data() : nullptr;
}

bool SYS_GetPictureFrame(PicHandle picture, Rect* frame) {
    Slot* s = SlotOf(picture);
    if (!s || !frame) return false;
    *frame = GetRect(s->data.data() + 2);
    return true;
}

void SYS_SetPictureFrame(PicHandle picture, const Rect& frame) {
    if (Slot* s = SlotOf(picture)) PutRect(s->data.data() + 2, frame);
}

bool SYS_GetPictureBounds(PicHandle picture, Rect* bounds) {
    Slot* s = SlotOf(picture);
    if (!s || !bounds) return false;
    *bounds = GetRect(s->data.data() + 14);
    return true;
}

// With a frame whose right is 210 and bottom 110, and bounds of 0, 0, 100, 300 (top, left, bottom,
// right), the stored frame becomes 0, 0, 100, 210.
short PreparePicHandleForiMac(PicHandle picture) {
    Rect frame, bounds;
    if (!SYS_GetPictureFrame(picture, &frame) || !SYS_GetPictureBounds(picture, &bounds)) return 1;
    frame.top = bounds.top;
    frame.left = bounds.left;
    frame.right = static_cast<short>(std::min(std::abs(frame.right), std::abs(bounds.right)));
    frame.bottom = static_cast<short>(std::min(std::abs(frame.bottom), std::abs(bounds.bottom)));
    SYS_SetPictureFrame(picture, frame);
    return 1;
}

void SYS_SetPictureResource(short id, PicHandle picture) {
    // Drops a waiting maker, which would otherwise replace this picture at the next request.
    Pending().erase(id);
    if (picture)
        Resources()[id] = picture;
    else
        Resources().erase(id);
}

void SYS_SetPictureResourceMaker(short id, std::function<PicHandle()> make) {
    if (make)
        Pending()[id] = std::move(make);
    else
        Pending().erase(id);
}

PicHandle SYS_GetPicture(short id) {
    if (auto pending = Pending().find(id); pending != Pending().end()) {
        // The maker leaves the table before it runs, so it is tried once even if it fails, and the
        // nested SYS_GetPicture below finds nothing waiting and returns the registered picture.
        const std::function<PicHandle()> make = std::move(pending->second);
        Pending().erase(pending);
        // One that cannot be made leaves the resource it would have replaced.
        if (const PicHandle made = make()) {
            if (const PicHandle old = SYS_GetPicture(id)) SYS_KillPicture(old);
            Resources()[id] = made;
        }
    }
    auto it = Resources().find(id);
    return it != Resources().end() && SYS_IsPicture(it->second) ? it->second : 0;
}
