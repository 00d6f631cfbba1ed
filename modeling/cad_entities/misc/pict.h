#pragma once
// LEAST FORM of the picture entity, until pictures are built: an image loaded from a file (or a
// plain picture of one colour) spanning the box of its two definition points, drawn into the
// current view's window. Its drawing-file record and the 3D passes are not built yet.

#include "modeling/cad_entities/core/entdata.h"
#include "modeling/display/view.h"
#include "modeling/macfiles/sys_quartz.h"

#include <algorithm>

class PictClass : public EntData {
public:
    // Loads the image file (any format the image library reads); LoadError() tells whether it
    // could not be read.
    explicit PictClass(const char* path);
    // A plain picture of one colour.
    PictClass(unsigned char r, unsigned char g, unsigned char b);
    // A picture of an image (a pasted one), taking over the reference; an image wider or
    // taller than 2048 pixels (or none) is a load error.
    explicit PictClass(CGImageRef image);
    PictClass(PictClass const& other);
    PictClass& operator=(PictClass const&) = delete;
    ~PictClass() override;

    bool LoadError() const { return m_loadError != 0; }
    // The picture's image (owned by the picture), null after a load error.
    CGImageRef Image() const { return m_image; }
    long GetNumDefPts() const override { return 2; }
    // Mode 1 draws the image into the window box of the two definition points; other modes
    // (the 3D view's background, mode 7) need the 3D layer and draw nothing yet.
    void Draw(short mode) override;
    // Makes the picture the current 2D texture of the 3D layer: 0, there is no 3D layer yet.
    static short SetGlTexture(PictClass* picture, void* unused1, void* unused2);

    unsigned char m_skip3D = 0; // the 3D frame does not draw the picture

private:
    CGImageRef m_image = nullptr;
    unsigned char m_loadError = 0;
};

// Non-zero when the window point lies inside the picture: the window box of its two definition
// points in the current view.
inline short PictInExtents(EntData* picture, int x, int y) {
    if (!picture || !picture->m_pts || picture->NumDefPts < 2 || !curview) return 0;
    short x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    curview->ModToWin(picture->m_pts[0].x, picture->m_pts[0].y, picture->m_pts[0].z, &x1, &y1);
    curview->ModToWin(picture->m_pts[1].x, picture->m_pts[1].y, picture->m_pts[1].z, &x2, &y2);
    return std::min(x1, x2) <= x && x <= std::max(x1, x2) && std::min(y1, y2) <= y &&
           y <= std::max(y1, y2);
}
