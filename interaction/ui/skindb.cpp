// The skin picture cache and the recolouring of skin pictures.
#include "interaction/ui/skindb.h"

#include "model/exchange/bmpread.h"
#include "model/filemgr/skinfiles.h"
#include "model/preferences/skinprefs.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_images.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Red sits in the lowest byte, blue in the third: 0x00C03F3F reads as R 63, G 63, B 192.
int R(uint32_t p) {
    return static_cast<int>(p & 0xFF);
}
int G(uint32_t p) {
    return static_cast<int>((p >> 8) & 0xFF);
}
int B(uint32_t p) {
    return static_cast<int>((p >> 16) & 0xFF);
}
// Clamps only from above. A negative channel would spill into the others, so callers hand in bytes
// or results of Scale.
uint32_t Pack(int r, int g, int b) {
    return uint32_t(std::min(r, 255)) | uint32_t(std::min(g, 255)) << 8 |
           uint32_t(std::min(b, 255)) << 16;
}
// Truncates and keeps the result in 0 to 255: 101 at 0.5 gives 50, 200 at 1.5 gives 255, a
// negative coefficient gives 0.
int Scale(int c, double k) {
    const double v = c * k;
    return v <= 0 ? 0 : std::min(255, static_cast<int>(v));
}
bool Near(uint32_t p, int r, int g, int b, int d) {
    return std::abs(R(p) - r) <= d && std::abs(G(p) - g) <= d && std::abs(B(p) - b) <= d;
}

// Goes by the first two bytes, not by the name's ending. A file that cannot be opened or is
// shorter than that counts as no BMP.
bool IsBmpFile(const char* path) {
    char magic[2] = {};
    std::ifstream in(path, std::ios::binary);
    return in.read(magic, 2) && magic[0] == 'B' && magic[1] == 'M';
}

// A BMP skin through our own decoder, as pixels 0x00BBGGRR from the top row.
bool ReadBmp(const char* path, int32_t* w, int32_t* h, std::vector<uint32_t>* pixels) {
    CBmpRead bmp(path);
    if (!bmp.Valid() || bmp.Width() > 32767 || bmp.Height() > 32767) return false;
    *w = static_cast<int32_t>(bmp.Width());
    *h = static_cast<int32_t>(bmp.Height());
    pixels->resize(size_t(*w) * size_t(*h));
    for (int32_t y = 0; y < *h; ++y)
        for (int32_t x = 0; x < *w; ++x) {
            unsigned char r = 0, g = 0, b = 0;
            bmp.GetRGB(x, y, r, g, b);
            (*pixels)[size_t(y) * size_t(*w) + size_t(x)] = Pack(r, g, b);
        }
    return true;
}

} // namespace

// The struct has no destructor and a move copies its raw handles, so the last holder has to call
// this. A resource picture is only forgotten, not killed. The handles are zeroed, so a second call
// releases nothing.
void _BitmapImage::Clear() {
    if (image) SYS_ReleaseImage(image);
    image = nullptr;
    if (picture && ownsPicture) SYS_KillPicture(picture);
    picture = 0;
    ownsPicture = false;
    width = height = 0;
    pixels.clear();
    pixels.shrink_to_fit();
}

SkinDB::~SkinDB() {
    Reset();
}

void SkinDB::Reset() {
    // Erasing map entries releases no handles, so the images are cleared first.
    for (auto& [key, image] : m_images)
        image.Clear();
    m_images.clear();
}

// Takes over the handles of the given image. The caller must not call Clear on its own copy
// afterwards: that would kill the picture the cache now holds.
void SkinDB::Store(long picId, long kind, _BitmapImage&& image) {
    const _ImageID key{static_cast<int32_t>(picId), static_cast<int32_t>(kind)};
    auto it = m_images.find(key);
    if (it != m_images.end()) {
        if (it->second.picture != image.picture) it->second.Clear();
        it->second = std::move(image);
    } else {
        m_images.emplace(key, std::move(image));
    }
}

// Works in locals and touches the caller's image only once the picture exists, so a failed load
// leaves it as it was. On success the image owns the new picture and keeps its pixels for
// recolouring.
short SkinDB::Load_BitmapImage(const char* path, _BitmapImage& image) {
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(path, ec)) return 0;
    int32_t w = 0, h = 0;
    std::vector<uint32_t> pixels;
    // A file that starts as a BMP but does not decode fails here; the system reader is not tried
    // on it.
    if (IsBmpFile(path)) {
        if (!ReadBmp(path, &w, &h, &pixels)) return 0;
    } else if (!SYS_ReadImageFile(path, &w, &h, &pixels)) {
        return 0;
    }
    const PicHandle picture = SYS_PictureFromPixels(w, h, pixels.data());
    if (!picture) return 0;
    image.Clear();
    image.width = w;
    image.height = h;
    image.picture = picture;
    image.ownsPicture = true;
    image.pixels = std::move(pixels);
    return 1;
}

// The file is looked up with the sign of the id, the resource without it: -130 tries "-130.bmp",
// then picture 130. The empty pixels of a resource tell CreateSkinPict not to recolour it.
short SkinDB::Load_BitmapImage(long picId, long folderKind, _BitmapImage& image) {
    char name[32];
    std::snprintf(name, sizeof name, "%ld.bmp", picId);
    const std::string path = FILE_BuildResSkinsFile(name, static_cast<short>(folderKind));
    if (!path.empty() && Load_BitmapImage(path.c_str(), image)) return 1;
    const PicHandle resource = SYS_GetPicture(static_cast<short>(picId < 0 ? -picId : picId));
    if (!resource) return 0;
    PreparePicHandleForiMac(resource);
    Rect frame;
    SYS_GetPictureFrame(resource, &frame);
    image.Clear();
    image.picture = resource;
    image.ownsPicture = false;
    image.width = frame.right - frame.left + 1;
    image.height = frame.bottom - frame.top + 1;
    return 1;
}

short SkinDB::Load_BitmapImage(const char* name, long folderKind, _BitmapImage& image) {
    if (!name) return 0;
    const std::string path = FILE_BuildResSkinsFile(name, static_cast<short>(folderKind));
    return Load_BitmapImage(path.c_str(), image);
}

short SkinDB::Create_BitmapImage(long pictureHandle, _BitmapImage* image) {
    if (!image) return 0;
    int32_t w = 0, h = 0;
    std::vector<uint32_t> pixels;
    if (!SYS_PictureToPixels(static_cast<PicHandle>(pictureHandle), &w, &h, &pixels)) return 0;
    image->width = w;
    image->height = h;
    image->pixels = std::move(pixels);
    return 1;
}

// The load result is not looked at: with neither file nor resource an entry without a picture is
// stored. Has then answers true while GetSkinPictBitmap gives 0.
short SkinDB::CreatePict(long picId, long kind, long folderKind) {
    _BitmapImage image;
    Load_BitmapImage(picId, folderKind, image);
    image.pixels.clear();
    Store(picId, kind, std::move(image));
    return 1;
}

// The source type picks the colour Q that backgrounds are made from: 0 the skin picture's own
// pixel, 1 a constant, 2 a picture resource, 3 a named file. Type 4 stores the picture without
// recolouring. The cache changes only in Store, so a return of 0 leaves an older entry in place.
short SkinDB::CreateSkinPict(long picId, long kind, int sourceType, long source, RGB8 refColor,
                             bool vertSeparate, bool horzSeparate, double bgR, double bgG,
                             double bgB, double fgR, double fgG, double fgB, long folderKind,
                             bool pressEffect, int width, int height) {
    if (sourceType == 4) return CreatePict(picId, kind, folderKind);
    if (sourceType < 0 || sourceType > 3) return 0;
    _BitmapImage colours;
    if (sourceType == 2) {
        const PicHandle resource = SYS_GetPicture(static_cast<short>(source));
        if (!resource || !Create_BitmapImage(resource, &colours)) return 0;
    } else if (sourceType == 3) {
        // Here source carries the address of the file name; type 1 keeps a colour in it, type 2 a
        // picture id.
        if (!source || !Load_BitmapImage(reinterpret_cast<const char*>(source), 3, colours))
            return 0;
    }
    _BitmapImage S;
    if (!Load_BitmapImage(picId, folderKind, S)) return 0;
    if (S.pixels.empty()) {
        Store(picId, kind, std::move(S));
        return 1;
    }
    // A requested size does not scale. A smaller one cuts off the right and bottom, a larger one
    // repeats the last column and row through at(): 24 columns asked to be 30 copy column 23 into
    // 24 to 29.
    const int W = width > 0 ? width : S.width;
    const int H = height > 0 ? height : S.height;
    if (S.width <= 1 || S.height <= 1 || W <= 0 || H <= 0) {
        S.Clear();
        return 0;
    }
    auto at = [](const _BitmapImage& img, int x, int y) {
        const int cx = std::min(x, img.width - 1), cy = std::min(y, img.height - 1);
        return img.pixels[size_t(cy) * size_t(img.width) + size_t(cx)];
    };
    const uint32_t constant = static_cast<uint32_t>(source) & 0xFFFFFF;
    // The press effect writes rows 0 to 2: a shorter picture goes without it.
    const bool press = pressEffect && H >= 3;
    std::vector<uint32_t> out(size_t(W) * size_t(H));
    auto put = [&](int x, int y, uint32_t p) { out[size_t(y) * size_t(W) + size_t(x)] = p; };
    const bool bothSeparate = vertSeparate && horzSeparate;
    for (int x = 0; x < W; ++x) {
        // Reads come from S and writes go to out, so the order matters only for the press effect
        // with H 3, where row 1 comes later than the last row and overwrites it.
        for (int y = H - 1; y >= 0; --y) {
            uint32_t P = at(S, x, y);
            uint32_t Q = P;
            if (sourceType == 1)
                Q = constant;
            else if (sourceType >= 2 && !colours.pixels.empty())
                Q = at(colours, x, y);
            const uint32_t background = Pack(Scale(R(Q), bgR), Scale(G(Q), bgG), Scale(B(Q), bgB));
            if (Near(P, refColor.red, refColor.green, refColor.blue, 5)) {
                P = background;
            } else {
                // The limits are exclusive: with 30 and 250 a green of 31 to 249 counts, so black
                // and white keep their colour.
                const bool grey = std::abs(R(P) - G(P)) <= 2 && std::abs(G(P) - B(P)) <= 2 &&
                                  G(P) > greyLow && G(P) < greyHigh;
                const bool lightBlue =
                    R(P) >= 151 && R(P) <= 229 && G(P) >= 171 && G(P) <= 229 && B(P) >= 252;
                if (grey || lightBlue)
                    P = Pack(Scale(R(P), fgR), Scale(G(P), fgG), Scale(B(P), fgB));
            }
            // Looks at the pixel after recolouring: a grey of 200 with foreground coefficients of
            // 1.3 is 255 by now and counts as white. With both separate flags set, only markers in
            // the bottom row become background.
            const bool marker = Near(P, 63, 63, 192, 5) || Near(P, 255, 255, 255, 1);
            if (marker && (!bothSeparate || y == H - 1)) P = background;
            if (!press || y == 0 || y == H - 1) {
                put(x, y, P);
            } else if (y == 1) {
                // The press effect moves inner rows down by one and doubles row 1. With H 5 the
                // result's rows 0 to 4 come from source rows 0, 1, 1, 2 and 4.
                put(x, 2, P);
                // The upper copy replaces near-black pixels by the unscaled Q; the copy in row 2
                // keeps them.
                put(x, 1, (R(P) <= 4 && G(P) <= 4 && B(P) <= 4) ? Q : P);
            } else if (y <= H - 3) {
                put(x, y + 1, P);
            }
            // Source row H - 2 is dropped under the press effect.
        }
    }
    const PicHandle picture = SYS_PictureFromPixels(W, H, out.data());
    if (!picture) {
        S.Clear();
        return 0;
    }
    S.Clear();
    S.width = W;
    S.height = H;
    S.picture = picture;
    S.ownsPicture = true;
    S.pixels = std::move(out);
    Store(picId, kind, std::move(S));
    colours.Clear();
    return 1;
}

PicHandle SkinDB::GetSkinPictBitmap(long picId, long kind) const {
    auto it = m_images.find(_ImageID{static_cast<int32_t>(picId), static_cast<int32_t>(kind)});
    return it == m_images.end() ? 0 : it->second.picture;
}

// The image is kept in the entry, which is why this lookup is not const. Clear releases it, so the
// caller must not. If it cannot be made, the next call tries again.
CGImageRef SkinDB::GetSkinImage(long picId, long kind) {
    auto it = m_images.find(_ImageID{static_cast<int32_t>(picId), static_cast<int32_t>(kind)});
    if (it == m_images.end() || !it->second.picture) return nullptr;
    _BitmapImage& entry = it->second;
    if (!entry.image) {
        int32_t w = 0, h = 0;
        std::vector<uint32_t> pixels;
        if (!SYS_PictureToPixels(entry.picture, &w, &h, &pixels)) return nullptr;
        std::vector<unsigned char> rgba(pixels.size() * 4);
        for (size_t i = 0; i < pixels.size(); ++i) {
            rgba[i * 4] = static_cast<unsigned char>(pixels[i] & 0xFF);
            rgba[i * 4 + 1] = static_cast<unsigned char>((pixels[i] >> 8) & 0xFF);
            rgba[i * 4 + 2] = static_cast<unsigned char>((pixels[i] >> 16) & 0xFF);
            // The top byte of a cached pixel is 0, so opacity is set here.
            rgba[i * 4 + 3] = 255;
        }
        entry.image = CreateCGImageFromRGBABitmap(w, h, rgba.data());
    }
    return entry.image;
}

bool SkinDB::Has(long picId, long kind) const {
    return m_images.count(_ImageID{static_cast<int32_t>(picId), static_cast<int32_t>(kind)}) != 0;
}

// Points into the map, where adding other keys does not move it; Reset ends its life. An entry
// without pixels is returned too.
const _BitmapImage* SkinDB::Entry(long picId, long kind) const {
    auto it = m_images.find(_ImageID{static_cast<int32_t>(picId), static_cast<int32_t>(kind)});
    return it == m_images.end() ? nullptr : &it->second;
}

SkinDB& SKIN_DB() {
    static SkinDB skinDB;
    return skinDB;
}

short G2D_createSkinPict(long picId, long kind, int sourceType, long source, RGB8 refColor, double,
                         bool vertSeparate, bool horzSeparate, double bgR, double bgG, double bgB,
                         double fgR, double fgG, double fgB, long folderKind, bool pressEffect,
                         int width, int height) {
    return SKIN_DB().CreateSkinPict(picId, kind, sourceType, source, refColor, vertSeparate,
                                    horzSeparate, bgR, bgG, bgB, fgR, fgG, fgB, folderKind,
                                    pressEffect, width, height);
}

bool G2D_IsPictureSkinCreated(long picId, long kind) {
    return SKIN_DB().Has(picId, kind);
}

short G2D_drawpictureSkin(short left, short top, short right, short bottom, long picId, long kind,
                          bool flag) {
    // The sign is dropped before the lookup, so -130 and 130 draw the same entry.
    const long id = picId < 0 ? -picId : picId;
    // Drawn from the image made once for the entry: no picture is decoded per repaint.
    if (!flag) {
        if (CGImageRef image = SKIN_DB().GetSkinImage(id, kind)) {
            int iw = 0, ih = 0;
            SYS_GetCGImageSizes(image, &iw, &ih);
            // Within two pixels of the box (the pictures are made a pixel larger than their
            // buttons) the picture is drawn at its own size: scaling by a pixel blurs one-pixel
            // glyphs away.
            if (std::abs(iw - (right - left)) <= 2 && std::abs(ih - (bottom - top)) <= 2)
                G2D_BlitCGImage(left, top, image);
            else
                G2D_DrawCGImage(static_cast<short>(left + 1), top, static_cast<short>(right + 1),
                                bottom, image);
            return 1;
        }
    }
    // Reached when the flag is set or no image could be made from the entry.
    const PicHandle picture = SKIN_DB().GetSkinPictBitmap(id, kind);
    if (!picture) return 0;
    G2D_drawpicture(2, left, top, right, bottom, picture, flag ? 1 : 0);
    return 1;
}

void G2D_RemoveAllPictureSkins() {
    SKIN_DB().Reset();
}

void SKIN_InitialResetDB() {
    SKIN_DB().Reset();
    SKIN_LoadNormalSkinToolbars();
}

short CreateSkinPicture(long picture, SKIN_TYPE skinType, long state, short width, short height,
                        int toolType) {
    const kvoSkinTypeParams& p = GetSkinTypeParameters(skinType);
    const int tt = toolType >= 0 && toolType <= 3 ? toolType : 3;
    const double* fg = p.fg[tt];
    // Column 3 holds the general coefficients. It also replaces a tool type's column in which a
    // value is negative, and skin types above 2 use it for each tool type.
    if (skinType > 2 || fg[0] < 0 || fg[1] < 0 || fg[2] < 0) fg = p.fg[3];
    const bool press = skinType >= 3 && skinType <= 5 && GetToolBarProps().pressEffect &&
                       PREFS_SkinPrefs().m_pressEffect;
    // The skin type becomes the cache kind and state the folder kind. State is not part of the
    // key, so a second call with another state replaces the entry.
    return G2D_createSkinPict(picture, skinType, p.sourceType, p.source, p.refColor, 0,
                              p.vertSeparate, p.horzSeparate, p.bgR, p.bgG, p.bgB, fg[0], fg[1],
                              fg[2], state, press, width, height);
}
