#pragma once
// The skin picture cache: pictures made from the user's skin (BMP files) by recolouring them
// with the skin's colours and coefficients, built once per (picture id, skin kind) and then only
// drawn.

#include "model/entities/pen.h"
#include "model/preferences/skinprefs.h"
#include "platform/system/sys_pict.h"
#include "platform/system/sys_quartz.h"

#include <cstdint>
#include <map>
#include <vector>

struct _ImageID {
    int32_t id = 0;
    int32_t kind = 0;
    bool operator<(const _ImageID& o) const { return kind != o.kind ? kind < o.kind : id < o.id; }
};

struct _BitmapImage {
    int32_t width = 0;
    int32_t height = 0;
    PicHandle picture = 0;
    // Pixels 0x00BBGGRR, rows from the top; empty when the image came from a picture resource.
    std::vector<uint32_t> pixels;
    bool ownsPicture = false;
    // The picture ready to paint, made at its first drawing; owned.
    CGImageRef image = nullptr;
    // Releases the picture (when the image made it) and empties the image.
    void Clear();
};

class SkinDB {
public:
    SkinDB() = default;
    ~SkinDB();
    SkinDB(const SkinDB&) = delete;
    SkinDB& operator=(const SkinDB&) = delete;

    // A BMP file; 0 when it is missing, damaged or too large for what it holds.
    short Load_BitmapImage(const char* path, _BitmapImage& image);
    // "<id>.bmp" of the folder kind, else the picture resource |id| (without pixels).
    short Load_BitmapImage(long picId, long folderKind, _BitmapImage& image);
    short Load_BitmapImage(const char* name, long folderKind, _BitmapImage& image);
    // The pixels of a picture; 0 for no picture.
    short Create_BitmapImage(long pictureHandle, _BitmapImage* image);
    short CreatePict(long picId, long kind, long folderKind);
    short CreateSkinPict(long picId, long kind, int sourceType, long source, RGB8 refColor,
                         bool vertSeparate, bool horzSeparate, double bgR, double bgG, double bgB,
                         double fgR, double fgG, double fgB, long folderKind, bool pressEffect,
                         int width, int height);
    PicHandle GetSkinPictBitmap(long picId, long kind) const;
    // The cached picture ready to paint (made once from its picture); null when none.
    CGImageRef GetSkinImage(long picId, long kind);
    bool Has(long picId, long kind) const;
    // Empties the cache, releasing every picture it made.
    void Reset();
    short ToCashe(long, long) { return 1; }
    size_t Count() const { return m_images.size(); }
    // The recoloured pixels of a cached entry (tests); null when none or only a picture.
    const _BitmapImage* Entry(long picId, long kind) const;

    unsigned char greyLow = 30;
    unsigned char greyHigh = 250;

private:
    // Stores the image under the key, releasing what the key held before.
    void Store(long picId, long kind, _BitmapImage&& image);
    std::map<_ImageID, _BitmapImage> m_images;
};

SkinDB& SKIN_DB();

short G2D_createSkinPict(long picId, long kind, int sourceType, long source, RGB8 refColor,
                         double unused, bool vertSeparate, bool horzSeparate, double bgR,
                         double bgG, double bgB, double fgR, double fgG, double fgB,
                         long folderKind, bool pressEffect, int width, int height);
bool G2D_IsPictureSkinCreated(long picId, long kind);
// Draws the cached picture of (|picId|, kind) scaled into the rectangle; 0 when none is cached.
short G2D_drawpictureSkin(short left, short top, short right, short bottom, long picId, long kind,
                          bool flag);
void G2D_RemoveAllPictureSkins();
// Empties the cache and loads the normal toolbar skins (once per run, before the first item).
void SKIN_InitialResetDB();
// A palette item's skinned picture from the skin type's settings and the palette's tool type.
short CreateSkinPicture(long picture, SKIN_TYPE skinType, long state, short width, short height,
                        int toolType = 3);
