#pragma once
// LEAST FORM of the rendering model's drawing-view services, until the rendering model is
// built. No rendering engine is on this machine: a view's rendered image is only the picture
// it already holds (one read with its drawing), and rendering a new one fails.

#include "modeling/cad_entities/misc/pict.h"
#include "modeling/drafting/auxview.h"

// Draws the view's rendered image into its frame (the own view's window rectangle); 1 when
// there was a picture to draw, 0 when the view holds none.
inline short RND2_RenderAuxView(AuxViewClass* view) {
    ViewClass* own = view ? view->OwnView() : nullptr;
    if (!own || !view->picture) return 0;
    DrawImage(view->picture, own->SMinX, own->SMinY, own->SMaxX, own->SMaxY);
    return 1;
}

// Renders the view's current contents into a new image. Without an engine nothing is made:
// the picture and image the view holds stay as they are, and imageValid stays clear so that
// the next print asks again. 0, failed.
inline short RND2_RenderAuxViewToImage(AuxViewClass* view) {
    if (view) view->Data().imageValid = 0;
    return 0;
}
