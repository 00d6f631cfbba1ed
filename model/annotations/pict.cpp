// The picture entity: construction, pixels and display image, undo, extents, corner drags,
// copies and drawing. The record is in pictrecord.cpp, image files in pictimage.cpp.
#include "model/annotations/pict.h"

#include "foundation/base/safemalloc.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/mat.h"
#include "model/entities/entselect.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/render/renderimage.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_images.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// All three channels must match exactly, so a pixel of 251, 252, 254 is not the key and stays
// opaque.
bool IsKey(unsigned char r, unsigned char g, unsigned char b) {
    return r == kPictKeyRed && g == kPictKeyGreen && b == kPictKeyBlue;
}

// The six bytes undo keeps: width, height, scale flag, display mode.
struct PictUndoBlock {
    // Two shorts followed by two single bytes leave no padding, so CaptureBlock and
    // RestorePictData can copy the struct as raw bytes. Both must keep using this same layout, and
    // a field added here has to be filled in one and put back in the other.
    short width, height;
    unsigned char scaleToCorners, displayMode;
};

// Pixels and display image are not captured, so undo restores the size and mode values but no
// earlier image content. A null entity or one of another type gives false and leaves state
// untouched.
bool CaptureBlock(EntData* e, std::vector<unsigned char>& state) {
    auto* p = e && e->m_flags.type == ENT_PICT ? dynamic_cast<PictClass*>(e) : nullptr;
    if (!p) return false;
    PictData const& d = p->Data();
    const PictUndoBlock block{d.width, d.height, d.scaleToCorners, d.displayMode};
    const auto* bytes = reinterpret_cast<unsigned char const*>(&block);
    state.assign(bytes, bytes + sizeof block);
    return true;
}

Pt3D ModPoint(short x, short y) {
    Pt3D p;
    if (curview) curview->WinToMod(x, y, &p.x, &p.y, &p.z);
    return p;
}

} // namespace

// ---- Construction

void PictClass::Init() {
    // Every constructor defined here calls this first. Subtype 8 is the usual one; the constructor
    // for a legacy block changes it to 2 afterwards, and Reset returns it to 8.
    m_flags.SetType(ENT_PICT);
    m_flags.SetSubType(8);
}

PictClass::PictClass() {
    Init();
}

PictClass::PictClass(unsigned char r, unsigned char g, unsigned char b, bool) {
    Init();
    std::vector<unsigned char> px;
    try {
        // One colour at 256 x 256 takes 262144 bytes. The allocation is caught here so that a
        // shortage gives an invalid picture rather than an exception out of the constructor.
        px.resize(size_t(256) * 256 * 4);
    } catch (std::bad_alloc const&) {
        m_data.invalid = 1;
        return;
    }
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    if (SetPixels(256, 256, std::move(px))) BuildDisplayFromPixels();
}

PictClass::PictClass(kvoRenderImage& image, bool) {
    Init();
    LoadRenderImage(image);
}

// Takes over the caller's reference. The image is stored before it is checked, so the destructor
// releases it even when it is refused. SYS_SetRGBdata reads it back through CGImage and fills the
// pixels. A null image, a side of 2049 or a failed conversion leaves the picture invalid; corners
// are not set here.
void PictClass::FromDisplayImage(CGImageRef image) {
    m_data.display = image;
    int w = 0, h = 0;
    SYS_GetCGImageSizes(image, &w, &h);
    if (!image || w > kPictMaxSide || h > kPictMaxSide || !SYS_SetRGBdata(this)) {
        m_data.invalid = 1;
        return;
    }
}

PictClass::PictClass(long handle, long size, unsigned char kind, FileNameSpec* spec, short, short,
                     unsigned char displayMode, bool) {
    Init();
    m_data.displayMode = displayMode;
    if (spec) m_data.source = *spec;
    // A legacy block is kept as bytes and never becomes an image, so this branch returns before
    // FromDisplayImage, which would mark the picture invalid for lack of one. The bytes are
    // copied, so the picture does not hold on to the caller's block.
    if (kind == 2) {
        m_flags.SetSubType(2);
        if (handle && size > 0) {
            const auto* bytes = reinterpret_cast<unsigned char const*>(handle);
            m_data.legacy.assign(bytes, bytes + size);
        }
        return;
    }
    // Stays null for an unknown kind or a zero handle, and FromDisplayImage then marks the picture
    // invalid.
    CGImageRef image = nullptr;
    if (kind == 1 && handle) {
        GRAPHICSDRAWINGHANDLE* drawing = nullptr;
        image = CreateCGImageFromPicHandle(&drawing, static_cast<PicHandle>(handle),
                                           "kCGColorSpaceGenericRGB", 4);
        if (drawing) ReleaseGraphDrawHandle(&drawing);
    } else if (kind == 8) {
        image = reinterpret_cast<CGImageRef>(handle);
    }
    FromDisplayImage(image);
}

PictClass::PictClass(CGImageRef image) {
    Init();
    FromDisplayImage(image);
}

// The base is default-constructed, so the entity flags of other are not taken over; picture data,
// the 3D skip flag and the points are. Copy is the method that carries the flags as well.
PictClass::PictClass(PictClass const& other) : EntData() {
    Init();
    CopyData(other.m_data);
    m_skip3D = other.m_skip3D;
    if (other.m_pts && other.NumDefPts > 0) AssignPts(other.m_pts, other.NumDefPts);
}

// Replaces the picture data alone: corners, entity flags and m_skip3D keep their values. The self
// test is needed because Reset would empty the source before it is copied.
PictClass& PictClass::operator=(PictClass const& other) {
    if (this != &other) {
        Reset();
        CopyData(other.m_data);
    }
    return *this;
}

CGImageRef PictClass::CGImage() const {
    // The flag is cleared before the build, so a build that fails is tried once and not again at
    // each draw. The cast lets a const picture fill in its display image on first use; callers
    // must still expect null.
    if (m_data.displayPending) {
        auto* self = const_cast<PictClass*>(this);
        self->m_data.displayPending = false;
        self->BuildDisplayFromPixels();
    }
    return m_data.display;
}

// The target must not own a display image, because the pointer is overwritten without a release; a
// new object or a preceding Reset ensures this. The display image is shared through a retained
// reference. Texture and render image are not copied, since each picture's destructor frees its
// own and a shared one would be freed twice.
void PictClass::CopyData(PictData const& from) {
    m_data.source = from.source;
    m_data.width = from.width;
    m_data.height = from.height;
    m_data.scaleToCorners = from.scaleToCorners;
    m_data.displayMode = from.displayMode;
    m_data.invalid = from.invalid;
    m_data.pixelBytes = from.pixelBytes;
    m_data.bitsPerPixel = from.bitsPerPixel;
    m_data.modelPlaced = from.modelPlaced;
    m_data.display = SYS_RetainImage(from.display);
    m_data.displayPending = from.displayPending;
    try {
        m_data.pixels = from.pixels;
    } catch (std::bad_alloc const&) {
        // Width and height have already been copied here, so a picture can have a size but no
        // pixels. Code that walks the pixels therefore has to compare the buffer's length with the
        // size first, as BuildDisplayFromPixels does.
        m_data.pixels.clear();
        m_data.invalid = 1;
    }
}

PictClass::~PictClass() {
    SYS_3DDeleteTexture(m_data.texture);
    SYS_ReleaseImage(m_data.display);
    delete m_data.renderImage;
}

void PictClass::Reset() {
    // The assignment of a fresh PictData below clears every field, so the source file is set aside
    // first and put back after it.
    FileNameSpec source = m_data.source;
    SYS_ReleaseImage(m_data.display);
    delete m_data.renderImage;
    m_data = PictData();
    m_data.source = source;
    m_flags.SetSubType(8);
}

bool PictClass::SetPixels(int w, int h, std::vector<unsigned char> pixels) {
    // Sides are stored as shorts, hence the limit of 32767, and the buffer must hold exactly four
    // bytes a pixel: 640 x 480 needs 1228800. On refusal the earlier size and pixels stay and only
    // the invalid mark is set. Success does not clear an earlier mark.
    if (w <= 0 || h <= 0 || w > 32767 || h > 32767 || pixels.size() != size_t(w) * h * 4) {
        m_data.invalid = 1;
        return false;
    }
    m_data.width = static_cast<short>(w);
    m_data.height = static_cast<short>(h);
    m_data.bitsPerPixel = 32;
    m_data.pixelBytes = w * h * 4;
    m_data.pixels = std::move(pixels);
    return true;
}

void PictClass::SetDefaultCorners() {
    const double w = m_data.width, h = m_data.height;
    // The order matters to Modify, Draw and PictInExtents: 0 and 1 are opposite corners, as are 2
    // and 3. A 640 x 480 picture gets (0,0), (640,480), (0,480) and (640,0), all at z 0.
    const Pt3D corners[4] = {Pt3D(0, 0, 0), Pt3D(w, h, 0), Pt3D(0, h, 0), Pt3D(w, 0, 0)};
    AssignPts(corners, 4);
}

bool PictClass::BuildDisplayFromPixels() {
    const int w = m_data.width, h = m_data.height;
    if (w <= 0 || h <= 0 || m_data.pixels.size() < size_t(w) * h * 4) return false;
    std::vector<unsigned char> rgba(size_t(w) * h * 4);
    for (int i = 0; i < h; ++i) {
        // Display rows run top-down, pixel rows bottom-up.
        const unsigned char* src = m_data.pixels.data() + size_t(h - 1 - i) * w * 4;
        unsigned char* dst = rgba.data() + size_t(i) * w * 4;
        for (int x = 0; x < w; ++x) {
            dst[4 * x] = src[4 * x];
            dst[4 * x + 1] = src[4 * x + 1];
            dst[4 * x + 2] = src[4 * x + 2];
            // Alpha is forced to opaque, so key-coloured pixels, transparent in the texture, show
            // in their own colour in the flat 2D image.
            dst[4 * x + 3] = 255;
        }
    }
    CGImageRef image = CreateCGImageFromRGBABitmap(w, h, rgba.data());
    if (!image) return false;
    // The old image is released only once the new one exists, so a failed build leaves the earlier
    // display image in place.
    SYS_ReleaseImage(m_data.display);
    m_data.display = image;
    return true;
}

short SYS_SetRGBdata(PictClass* picture) {
    // Without an image, or with an empty one, the result is 0 and the picture is not marked;
    // failures further down do mark it invalid.
    if (!picture || !picture->CGImage()) return 0;
    CGImageRef image = picture->CGImage();
    int w = 0, h = 0;
    SYS_GetCGImageSizes(image, &w, &h);
    if (w <= 0 || h <= 0) return 0;
    unsigned char *r = nullptr, *g = nullptr, *b = nullptr;
    int32_t rl = 0, gl = 0, bl = 0;
    if (!SYS_CGImageRefToRGB(&image, &r, &g, &b, &rl, &gl, &bl, picture, false)) {
        picture->SetInvalid();
        return 0;
    }
    std::vector<unsigned char> px;
    const size_t n = size_t(w) * h;
    // The sign of the reported lengths is ignored, but each plane must cover width x height bytes,
    // or the copy loop would read past its end.
    bool ok = std::abs(long(rl)) >= long(n) && std::abs(long(gl)) >= long(n) &&
              std::abs(long(bl)) >= long(n);
    if (ok) {
        try {
            px.resize(n * 4);
        } catch (std::bad_alloc const&) {
            ok = false;
        }
    }
    if (ok) {
        for (int row = 0; row < h; ++row) {
            // The planes run top-down and the pixels bottom-up: with three rows, plane row 0 goes
            // to pixel row 2.
            unsigned char* out = px.data() + size_t(h - 1 - row) * w * 4;
            for (int x = 0; x < w; ++x) {
                const size_t i = size_t(row) * w + x;
                out[4 * x] = r[i];
                out[4 * x + 1] = g[i];
                out[4 * x + 2] = b[i];
                out[4 * x + 3] = 255;
            }
        }
    }
    // The planes belong to this function once the conversion succeeds, so they are freed whether
    // or not the pixels could be built.
    SafeFree(reinterpret_cast<long*>(r));
    SafeFree(reinterpret_cast<long*>(g));
    SafeFree(reinterpret_cast<long*>(b));
    if (!ok || !picture->SetPixels(w, h, std::move(px))) {
        picture->SetInvalid();
        return 0;
    }
    return 1;
}

// ---- Render image

void PictClass::LoadRenderImage(kvoRenderImage& image) {
    // Replaces pixels, corners and display image together. Any corners the picture had are
    // overwritten by the default ones of the new size.
    const int w = image.Width(), h = image.Height();
    std::vector<unsigned char> px;
    if (w <= 0 || h <= 0 || w > 32767 || h > 32767) {
        m_data.invalid = 1;
        return;
    }
    try {
        px.resize(size_t(w) * h * 4);
    } catch (std::bad_alloc const&) {
        m_data.invalid = 1;
        return;
    }
    size_t o = 0;
    // Render image rows are walked from the last to the first while o simply advances, which
    // leaves the pixels with the bottom row first.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x, o += 4) {
            const unsigned char* c = image.Pixel(x, y);
            px[o] = c[0];
            px[o + 1] = c[1];
            px[o + 2] = c[2];
            // The key pixel keeps its colour and loses only its alpha. SaveToRenderImage copies
            // the colour back, so the pixel is recognised as the key again when that image is
            // loaded.
            px[o + 3] = IsKey(c[0], c[1], c[2]) ? 0 : 255;
        }
    }
    if (!SetPixels(w, h, std::move(px))) return;
    SetDefaultCorners();
    BuildDisplayFromPixels();
}

void PictClass::SaveToRenderImage() {
    // The picture owns a single render image, so a new one replaces the last. If the allocation
    // fails the pointer is null; if the pixels are too few the image is left as constructed.
    delete m_data.renderImage;
    m_data.renderImage = new (std::nothrow) kvoRenderImage(m_data.width, m_data.height);
    if (!m_data.renderImage) return;
    const int w = m_data.width, h = m_data.height;
    if (m_data.pixels.size() < size_t(w) * h * 4) return;
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) {
            unsigned char* c = m_data.renderImage->Pixel(x, h - 1 - r);
            const unsigned char* p = m_data.pixels.data() + (size_t(r) * w + x) * 4;
            if (c) std::memcpy(c, p, 3);
        }
}

// ---- Texture

int PictClass::TextureSide(int side) {
    // Doubling from 1 gives 640 the side 1024, while 256 stays 256. The bound of 1 << 30 stops the
    // shift before it would overflow an int.
    if (side <= 0) return -1;
    int n = 1;
    while (n < side && n < (1 << 30))
        n <<= 1;
    return n;
}

void PictClass::SetGlTexture(double* s, double* t) {
    const int w = m_data.width, h = m_data.height;
    if (m_data.pixels.empty() || w <= 0 || h <= 0 ||
        m_data.pixels.size() < size_t(w) * size_t(h) * 4) {
        m_data.invalid = 1;
        return;
    }
    // The image fills only part of the enlarged texture, and s and t tell how much: 640 x 480 in a
    // 1024 x 512 texture gives s 0.625 and t 0.9375.
    const int tw = TextureSide(w), th = TextureSide(h);
    if (s && t) {
        *s = double(w) / tw;
        *t = double(h) / th;
    } else {
        // An environment map: every pixel takes the map's alpha and the texture is made again
        // from the pixels at their own size.
        const unsigned char alpha = SYS_3DAlphaEM();
        // Starts at the fourth byte and steps by four, so only alpha is touched. It is the
        // picture's own buffer that changes, so the new alpha also holds for later textures.
        for (size_t i = 3; i < m_data.pixels.size(); i += 4)
            m_data.pixels[i] = alpha;
        if (!SYS_3DAvailable()) return;
        if (m_data.texture) SYS_3DDeleteTexture(m_data.texture);
        // A handle of 0 makes the call below create a texture from the changed pixels; an existing
        // one would merely be bound.
        m_data.texture = 0;
        if (!SYS_3DPictureTexture(&m_data.texture, m_data.pixels.data(), w, h, w, h))
            m_data.invalid = 1;
        return;
    }
    // Without a 3D layer s and t are already set but the texture handle may still be 0, which is
    // why Draw tests the handle before drawing the quad.
    if (!SYS_3DAvailable()) return;
    // Created on the first draw, only bound after.
    if (!SYS_3DPictureTexture(&m_data.texture, m_data.pixels.data(), w, h, tw, th))
        m_data.invalid = 1;
}

short PictClass::SetGlTexture(PictClass* picture, void* s, void* t) {
    // The result tells that there were pixels to use, not that a texture was made; a failed
    // creation shows in the picture's invalid mark.
    if (!picture || picture->m_data.pixels.empty()) return 0;
    picture->SetGlTexture(static_cast<double*>(s), static_cast<double*>(t));
    return 1;
}

// ---- Undo

short RestorePictData(EntData* entity, long* data, long length) {
    auto* p =
        entity && entity->m_flags.type == ENT_PICT ? dynamic_cast<PictClass*>(entity) : nullptr;
    // A longer block is accepted and its first six bytes are used; a shorter one is refused before
    // anything is changed.
    if (!p || !data || length < static_cast<long>(sizeof(PictUndoBlock))) return 0;
    PictUndoBlock block;
    std::memcpy(&block, data, sizeof block);
    PictData& d = p->Data();
    d.width = block.width;
    d.height = block.height;
    d.scaleToCorners = block.scaleToCorners;
    d.displayMode = block.displayMode;
    return 1;
}

void PictClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, __FILE__, __LINE__)) return;
    if (!undo) return;
    switch (action) {
    case UNDO_MISC_DATA:
        // The data block and the points are saved together, so one undo step brings back size,
        // scale flag and mode along with the corners they belong to. Actions not listed in the
        // switch record nothing.
        undo->SaveMiscState(this, CaptureBlock, RestorePictData);
        undo->SavePts(this);
        break;
    case UNDO_PTS:
    case UNDO_FLAGS:
    case UNDO_REMOVE:
    case UNDO_FLAG:
        EntData::Undo(action, flag);
        break;
    default:
        break;
    }
}

// ---- Extents and picking

void PictClass::GetExtents(short mode, Pt3D* min, Pt3D* max) {
    if (!m_pts || NumDefPts < 1 || !min || !max) {
        EntData::GetExtents(mode, min, max);
        return;
    }
    Pt3D pts[4];
    // The real corners are the extents only for an image stretched to four corners. With no
    // current view they also serve for a picture at pixel size, because pixels cannot then be
    // converted to model units.
    if (m_data.displayMode == 1 && NumDefPts >= 4 && (m_data.scaleToCorners || !curview)) {
        for (int i = 0; i < 4; ++i)
            pts[i] = m_pts[i];
    } else {
        // An icon, or a picture at its pixel size: a box of pixels around corner 0's window point.
        short x0 = 0, y0 = 0;
        if (curview) curview->ModToWin(m_pts[0], &x0, &y0);
        const bool box = m_data.displayMode != 1 || NumDefPts < 4;
        // An icon or a two-corner picture counts as 200 x 20 pixels: from window point (100, 50)
        // the box reaches (300, 70). Since the box is turned back into model points, its extents
        // change with the view's zoom.
        const short w = box ? 200 : m_data.width, h = box ? 20 : m_data.height;
        pts[0] = m_pts[0];
        pts[1] = curview ? ModPoint(short(x0 + w), short(y0 + h)) : m_pts[0];
        pts[2] = curview ? ModPoint(x0, short(y0 + h)) : m_pts[0];
        pts[3] = curview ? ModPoint(short(x0 + w), y0) : m_pts[0];
    }
    *min = *max = pts[0];
    for (int i = 1; i < 4; ++i) {
        min->x = std::min(min->x, pts[i].x);
        min->y = std::min(min->y, pts[i].y);
        min->z = std::min(min->z, pts[i].z);
        max->x = std::max(max->x, pts[i].x);
        max->y = std::max(max->y, pts[i].y);
        max->z = std::max(max->z, pts[i].z);
    }
}

short PictInExtents(EntData* picture, int x, int y) {
    if (!picture || !picture->m_pts || picture->NumDefPts < 2 || !curview) return 0;
    const Pt3D p(x, y, 0);
    // With two or three points the test is a plain window rectangle between corners 0 and 1, edges
    // included.
    if (picture->NumDefPts < 4) {
        short x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        curview->ModToWin(picture->m_pts[0], &x1, &y1);
        curview->ModToWin(picture->m_pts[1], &x2, &y2);
        return std::min(x1, x2) <= x && x <= std::max(x1, x2) && std::min(y1, y2) <= y &&
               y <= std::max(y1, y2);
    }
    Pt3D c[4];
    for (int i = 0; i < 4; ++i) {
        short wx = 0, wy = 0;
        curview->ModToWin(picture->m_pts[i], &wx, &wy);
        c[i] = Pt3D(wx, wy, 0);
    }
    if (Check(c[0], c[3], c[2], p) || Check(c[1], c[2], c[3], p)) return 1;
    // The two triangles leave out the diagonal they share (the picture's very centre).
    const Pt3D d = c[3] - c[2], q = p - c[2];
    const double along = d.x * q.x + d.y * q.y, len2 = d.x * d.x + d.y * d.y;
    // A zero cross product puts the point on the line from corner 2 to corner 3, and along keeps
    // it strictly between them. Window coordinates are whole numbers, so the exact comparison
    // works. For d (100,-100) and q (50,-50) the cross product is 0 and along is 10000 of 20000, a
    // hit.
    return d.x * q.y - d.y * q.x == 0.0 && along > 0.0 && along < len2;
}

namespace {
// One hook serves all pictures. While it is null, EntSelect falls back to the base entity's
// picking.
PictSelectHook gSelectHook = nullptr;
} // namespace

void PICT_SetSelectHook(PictSelectHook hook) {
    gSelectHook = hook;
}

short PictClass::EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* hit) {
    return gSelectHook ? gSelectHook(*this, request, box, hit)
                       : EntData::EntSelect(request, box, hit);
}

// ---- Editing

short PictClass::Modify(short mode, Matrix4 m, Pt3D*) {
    if (!m_pts || NumDefPts <= 0) return 0;
    // With no picked points there is no corner to drag, so the whole picture is transformed
    // instead.
    if (m_numSelectPIds <= 0 || !SelectPIds()) mode = 2;
    if (mode == 1 && NumDefPts >= 4) {
        // A corner drag uses just the translation row of the matrix; any rotation or scale in it
        // is ignored.
        const Pt3D d(m(3, 0), m(3, 1), m(3, 2));
        // Both tables are indexed by the dragged corner: corner 0 has the neighbours 3 and 2 and
        // the opposite corner 1, which stays fixed during its drag.
        static const int kAdjacent[4][2] = {{3, 2}, {2, 3}, {0, 1}, {1, 0}};
        static const int kOpposite[4] = {1, 0, 3, 2};
        for (int32_t i = 0; i < m_numSelectPIds; ++i) {
            const int c = SelectPIds()[i].id;
            if (c < 0 || c > 3) continue;
            const Pt3D before = m_pts[c];
            const Pt3D h = m_pts[kOpposite[c]];
            m_pts[c] = m_pts[c] + d;
            // Each neighbour follows along its own side, so the picture stays a parallelogram.
            for (int k = 0; k < 2; ++k) {
                Pt3D& g = m_pts[kAdjacent[c][k]];
                const Pt3D side = g - h;
                double len = std::sqrt(side.x * side.x + side.y * side.y + side.z * side.z);
                // Avoids dividing by zero when a neighbour already lies on the opposite corner;
                // side is then zero, so the move comes out as zero too.
                if (len == 0) len = 1e-14;
                // The share of the drag that lies along this side. Dragging corner 1 of a 100 x 50
                // picture by (10, 5) gives 0.1 on both sides: corner 2 goes from (0,50) to (0,55),
                // corner 3 from (100,0) to (110,0), and corner 1 ends at (110,55).
                const double f = (d.x * side.x + d.y * side.y + d.z * side.z) / (len * len);
                const Pt3D move(side.x * f, side.y * f, side.z * f);
                const Pt3D was = g;
                g = g + move;
                if (std::fabs(g.x - h.x) < 1e-6 && std::fabs(g.y - h.y) < 1e-6 &&
                    std::fabs(g.z - h.z) < 1e-6) {
                    g = was;
                    m_pts[c] = before;
                }
            }
        }
    } else if (mode == 1 && NumDefPts == 2) {
        // A picture on two corners stays upright: a picked corner moves alone.
        const Pt3D d(m(3, 0), m(3, 1), m(3, 2));
        for (int32_t i = 0; i < m_numSelectPIds; ++i) {
            const int c = SelectPIds()[i].id;
            if (c == 0 || c == 1) m_pts[c] = m_pts[c] + d;
        }
    } else if (mode == 1 || mode == 2 || mode == 3) {
        MAT_MultPts(NumDefPts, m_pts, m);
        if (mode == 1) mode = 2;
    }
    Regen();
    // Mode 3 changes the points without scheduling linked entities for regeneration.
    if (mode != 3) LINK_SetRegenDue(0, this);
    return 1;
}

EntData* PictClass::Copy(Matrix4 const& m) {
    auto* copy = new (std::nothrow) PictClass();
    if (!copy) return nullptr;
    if (m_pts && NumDefPts > 0) {
        // The copy gets its own points before the matrix is applied, so this picture's corners do
        // not move. If they cannot be allocated the half-made copy is deleted and null is
        // returned.
        if (!copy->AssignPts(m_pts, NumDefPts) || !copy->m_pts) {
            delete copy;
            return nullptr;
        }
        MAT_MultPts(copy->NumDefPts, copy->m_pts, m);
    }
    copy->m_flags = ENTU_CopyFlags(&m_flags);
    copy->CopyData(m_data);
    copy->m_skip3D = m_skip3D;
    copy->Regen();
    return copy;
}

// ---- Drawing

void DrawImage(PictClass* picture, short left, short top, short right, short bottom) {
    if (!picture || !picture->CGImage()) return;
    const bool printing = globals && globals->m_printing;
    // The 2D layer draws one pixel left of the rectangle it is given.
    if (!printing) ++left;
    // The right edge moves by one as well, so the width is kept: on screen 10 to 50 is passed as
    // 11 to 51, while in print the edges go through unchanged.
    G2D_DrawCGImage(left, top, static_cast<short>(right + (printing ? 0 : 1)), bottom,
                    picture->CGImage());
}

void PictClass::Draw(short mode) {
    if (!m_pts || NumDefPts < 2 || !curview) return;
    if (NumDefPts != 2 && NumDefPts != 4) return;
    const bool printing = globals && globals->m_printing;
    // Printing and two-corner pictures take the flat path below even when the 3D view is on.
    if (NumDefPts == 4 && globals && globals->m_draw3D && !printing) {
        double s = 0, t = 0;
        SetGlTexture(&s, &t);
        // Tested after SetGlTexture because that call creates the texture on first use and is also
        // what marks a failure.
        if (m_data.invalid || !m_data.texture) return;
        const short quadMode = (mode == kDrawNormal && m_flags.selected) ? short(10) : mode;
        ENTU_SetColor(this, quadMode, nullptr);
        SYS_3DDrawPictureQuad(m_pts, s, t, m_data.modelPlaced != 0, quadMode == 10);
        if (globals) globals->m_drawn = 1;
        return;
    }
    // Only a picture upright to the view is drawn flat.
    ViewClass* view = curDrawView ? curDrawView : curview;
    const Pt3D diag = m_pts[1] - m_pts[0];
    const double len = std::sqrt(diag.x * diag.x + diag.y * diag.y + diag.z * diag.z);
    if (len > 0) {
        const Pt3D& n = view->viewNorm;
        // Dividing by the length makes the limit independent of the picture's size. A diagonal
        // (3,4,0) seen along (0,0,1) gives 0 and is drawn; along (0,1,0) it gives 0.8 and is
        // skipped. A zero-length diagonal is not tested.
        if (std::fabs((diag.x * n.x + diag.y * n.y + diag.z * n.z) / len) > 1e-5) return;
    }
    const short drawMode = (mode == kDrawNormal && m_flags.selected) ? short(10) : mode;
    ENTU_SetColor(this, drawMode, nullptr);
    short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    curview->ModToWin(m_pts[0], &x0, &y0);
    curview->ModToWin(m_pts[1], &x1, &y1);
    if (m_data.displayMode == 2) {
        x1 = short(x0 + kPictIconSide);
        y1 = short(y0 + kPictIconSide);
    } else if (!m_data.scaleToCorners) {
        // At its pixel size: on paper the size of those pixels on the screen.
        const SysAppStateRefs* state = SYS_AppState();
        const float scale = printing && state && state->printerScale ? *state->printerScale : 1.0f;
        // The product is cut to a whole number: 33 pixels at a printer scale of 2.5 become 82.
        x1 = short(x0 + int(m_data.width * scale));
        y1 = short(y0 + int(m_data.height * scale));
    }
    // Corner 1 can project left of or above corner 0. Ordering the edges makes the one-pixel
    // insets of the frame below point inwards.
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    const short absMode = short(std::abs(mode));
    const bool selectFrame = prefs && prefs->m_prefs.SelectMode;
    // In mode 10 the frame depends on the SelectMode preference; otherwise it appears only for XOR
    // drawing, which draws the outline alone and no image.
    const bool frame = drawMode == 10 ? selectFrame : absMode == kDrawXor;
    if (absMode == kDrawXor && frame) {
        G2D_box(x0, y0, x1, y1);
    } else {
        if (mode == kDrawErase)
            G2D_rect(1, x0, y0, x1, y1, 0);
        else if (m_data.displayMode == 1)
            DrawImage(this, x0, y0, x1, y1);
        else
            G2D_drawpicture(1, x0, y0, short(x0 + kPictIconSide), short(y0 + kPictIconSide),
                            kPictIconId, 0);
        if (frame) G2D_box(short(x0 + 1), short(y0 + 1), short(x1 - 1), short(y1 - 1));
    }
    if (m_flags.displayBits & ENT_SHOW_POINTS) {
        // At its pixel size only corner 0 places the picture.
        const int32_t all = NumDefPts;
        // The count is lowered just for the Hilite call and must be put back straight after it, or
        // the other three corners would be lost to the rest of the program.
        if (!m_data.scaleToCorners) NumDefPts = 1;
        Hilite(2, drawMode);
        NumDefPts = all;
    }
    if (globals) globals->m_drawn = 1;
    // The counterpart of the selection frame: end marks are drawn when the preference does not ask
    // for a frame.
    if (!selectFrame && (drawMode == kDrawHighlight || m_flags.selected))
        ENTSEL_DrawEnds(this, drawMode);
}
