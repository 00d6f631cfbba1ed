#pragma once
// The picture entity (type 26): a raster image on four model-space corners (0 upper left,
// 1 lower right, 2 lower left, 3 upper right). It keeps its RGBA pixels (rows bottom-up) in the
// drawing, a display image for the 2D routine and a texture for the 3D views. Image files are
// read and written in pictimage.cpp, the record in pictrecord.cpp.

#include "model/entities/entdata.h"
#include "model/views/view.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_quartz.h"

#include <cstdint>
#include <string>
#include <vector>

class kvoRenderImage;

// The colour that is transparent wherever a texture or render image is built.
inline constexpr unsigned char kPictKeyRed = 251, kPictKeyGreen = 252, kPictKeyBlue = 253;
// Display mode 2 draws the platform's icon picture of this id (centred), 32 pixels a side.
inline constexpr int32_t kPictIconId = -151;
inline constexpr short kPictIconSide = 32;
// Pictures made from platform pictures and image files are at most this many pixels a side.
inline constexpr int kPictMaxSide = 2048;

struct PictData {
    FileNameSpec source;
    short width = 0, height = 0;
    unsigned char scaleToCorners = 1;
    unsigned char displayMode = 1;     // 1 the image, 2 an icon of 32 x 32
    std::vector<unsigned char> legacy; // carried from record to record, never drawn
    unsigned char invalid = 0;
    int32_t pixelBytes = 0;
    int32_t bitsPerPixel = 32;
    unsigned char modelPlaced = 1; // 0: drawn over the whole view
    uint32_t texture = 0;
    std::vector<unsigned char> pixels; // RGBA, row 0 the bottom row
    kvoRenderImage* renderImage = nullptr;
    CGImageRef display = nullptr; // rows top-down, no alpha
    // A record's planes were read beside its pixels: the display image is made from the pixels
    // when it is first asked for, so that opening a drawing does not build every image.
    bool displayPending = false;
};

class PictClass : public EntData {
public:
    PictClass();
    // 256 x 256 pixels of one colour, with its display image; no corners.
    PictClass(unsigned char r, unsigned char g, unsigned char b, bool unused = false);
    PictClass(kvoRenderImage& image, bool unused);
    // From a platform picture: kind 1 a picture handle, 8 a display image (taken over), 2 a
    // legacy block of size bytes. Wider or higher than 2048 pixels is invalid.
    PictClass(long handle, long size, unsigned char kind, FileNameSpec* spec, short, short,
              unsigned char displayMode, bool);
    // A picture of a display image (a pasted one), taking over the reference.
    explicit PictClass(CGImageRef image);
    // From an image file; invalid when it cannot be read.
    PictClass(char const* path, bool unused = false);
    PictClass(PictClass const& other);
    PictClass& operator=(PictClass const& other);
    ~PictClass() override;

    short WriteOther(long file, char mode, short fileVersion) override;
    short ReadOther(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void GetExtents(short mode, Pt3D* min, Pt3D* max) override;
    short Modify(short mode, Matrix4 m, Pt3D* pt) override;
    EntData* Copy(Matrix4 const& m) override;
    using EntData::Copy;
    // Picked anywhere inside its corners through the installed pick test; by its corners alone
    // without one.
    short EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* hit) override;
    void Draw(short mode) override;

    bool LoadError() const { return m_data.invalid != 0; }
    bool Invalid() const { return m_data.invalid != 0; }
    void SetInvalid() { m_data.invalid = 1; }
    unsigned char DisplayMode() const { return m_data.displayMode; }
    void DisplayMode(unsigned char mode) { m_data.displayMode = mode; }
    CGImageRef CGImage() const;
    CGImageRef Image() const { return CGImage(); }
    PictData& Data() { return m_data; }
    PictData const& Data() const { return m_data; }
    short Width() const { return m_data.width; }
    short Height() const { return m_data.height; }
    std::vector<unsigned char> const& Pixels() const { return m_data.pixels; }

    // Back to an empty picture (the source file stays).
    void Reset();
    // Takes w x h RGBA pixels (rows bottom-up); false, invalid, when they cannot be held.
    bool SetPixels(int w, int h, std::vector<unsigned char> pixels);
    // The corners (0,0,0), (w,h,0), (0,h,0), (w,0,0) of its size.
    void SetDefaultCorners();
    // The display image built from the pixels (alpha dropped); false when it cannot be made.
    bool BuildDisplayFromPixels();

    void LoadRenderImage(kvoRenderImage& image);
    void SaveToRenderImage();

    // The texture's size for an image side: the smallest power of two not below it; -1 for a
    // side not above 0.
    static int TextureSide(int side);
    // Binds (or creates) the texture; with s and t the image's share of the texture.
    void SetGlTexture(double* s, double* t);
    // Compatibility with the 3D layer's call: makes the picture current, 1 when it has pixels.
    static short SetGlTexture(PictClass* picture, void* s, void* t);

    // Image files.
    static int GetFormatFromFileName(std::string const& name);
    short LoadFromFile(std::string path);
    // Width x height as the image file's header gives them, its pixels not decoded; 0 when the
    // header does not give them before the pixels.
    static int64_t FileHeaderPixels(std::string const& path);
    // A BMP file through our own decoder; 1 when it gave pixels.
    short LoadBmpFile(std::string const& path);
    void FreeImageToPict(void* bitmap);
    void* PictToFreeImage() const;
    short SaveToFile(std::string path);
    void Rescale(unsigned width, unsigned height);
    static bool Convert(std::string source, std::string destination);
    // The size an image of w x h is fitted to (at most 2048 a side, aspect kept).
    static void FitSize(int w, int h, int* outW, int* outH);

    unsigned char m_skip3D = 0; // the 3D frame does not draw the picture

private:
    void Init();
    void CopyData(PictData const& from);
    void FromDisplayImage(CGImageRef image);
    PictData m_data;
};

// Builds the pixels from the display image (alpha 255, rows bottom-up); 1, or 0 without one.
short SYS_SetRGBdata(PictClass* picture);
// Draws the display image into a window rectangle (the left and top edges moved in by one
// pixel when not printing).
void DrawImage(PictClass* picture, short left, short top, short right, short bottom);
// Non-zero when the window point lies inside the picture's projected quadrilateral.
short PictInExtents(EntData* picture, int x, int y);
// The pick test fills selection records, which live above the entities: the shell installs it.
using PictSelectHook = short (*)(PictClass& picture, SelectStruct const& request, double* box,
                                 SelectInfoStruct* hit);
void PICT_SetSelectHook(PictSelectHook hook);
// The picture tool (placing a picture file chosen in the open dialog at a click), kept by the
// shell so that the text palette's option can start it; nothing happens when none is installed.
inline short (*PICT_ToolProc)(short kind) = nullptr;
// Undo callback: puts width, height, scale flag and display mode back.
short RestorePictData(EntData* entity, long* data, long length);

// Run-length packing of a channel plane into (count 1-255, value) pairs; the packed bytes.
std::vector<unsigned char> PICT_PackPlane(unsigned char const* plane, long length);
// The unpacked length of pairs, or -1 when the pairs are damaged (a count of 0 or odd length).
long PICT_PackedLength(unsigned char const* pairs, long length);
