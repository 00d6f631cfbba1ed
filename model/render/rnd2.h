#pragma once
// A drawing view's rendered image: drawn into its frame, and made by the renderer the shell
// installs (the photo-realistic one), in a render world of its own from the view's contents.

#include "model/annotations/pict.h"
#include "model/drafting/auxview.h"
#include "model/globals/globals.h"
#include "model/render/renderimage.h"

class EntListClass;

// The drawing's own list while a drawing view's contents stand in for it as the current list
// (null otherwise): the drawing-wide render settings and the lights are read from it.
inline EntListClass* RND2_drawingList = nullptr;

// Renders the view's contents (the current list, its own view current) into its picture, or,
// while printing, into its render image; 1 made. Null: there is no renderer.
inline short (*RND2_auxViewRenderer)(AuxViewClass* view) = nullptr;

// Renders the view's current contents into a new image. Without a renderer nothing is made:
// the picture and image the view holds stay as they are, and imageValid stays clear so that
// the next print asks again. 1 made, 0 failed.
inline short RND2_RenderAuxViewToImage(AuxViewClass* view) {
    if (view && RND2_auxViewRenderer) return RND2_auxViewRenderer(view);
    if (view) view->Data().imageValid = 0;
    return 0;
}

// Draws the view's rendered image into its frame (the own view's window rectangle): while
// printing the render image made for the printer, else its picture, rendered first on screen
// when it is out of date (once: a failed render leaves the view without a picture until its
// next regeneration). 1 when there was an image to draw, 0 when the view holds none.
inline short RND2_RenderAuxView(AuxViewClass* view) {
    ViewClass* own = view ? view->OwnView() : nullptr;
    if (!own) return 0;
    const bool printing = globals && globals->m_printing;
    if (printing && view->renderImage && view->renderImage->IsValid()) {
        PictClass printed(*view->renderImage, false);
        if (printed.Invalid()) return 0;
        DrawImage(&printed, own->SMinX, own->SMinY, own->SMaxX, own->SMaxY);
        return 1;
    }
    if (!printing && !view->Data().imageValid && RND2_auxViewRenderer) {
        view->RenderImage();
        view->Data().imageValid = 1;
    }
    if (!view->picture) return 0;
    DrawImage(view->picture, own->SMinX, own->SMinY, own->SMaxX, own->SMaxY);
    return 1;
}
