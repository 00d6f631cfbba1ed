// Placing picture files at a clicked point: the picture's pixels map one to one onto the view's
// pixels at a view scale of 100.
#include "app/pictuio.h"

#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_memory.h"
#include "foundation/ui/prompt.h"
#include "interaction/exchange/filefilter_bmp.h"
#include "interaction/filemgr/filecmdutil.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "model/annotations/pict.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/filemgr/fileformats.h"
#include "model/filemgr/filetypes.h"
#include "model/filemgr/native_reader.h"
#include "model/views/view.h"
#include "platform/system/sys_files.h"
#include "platform/system/sys_pict.h"
#include "platform/system/sys_pictfile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>

namespace {

// A picture is picked by its corners (only the first when it keeps its pixel size) or anywhere
// inside the quadrilateral of its four corners (the rectangle of two).
short Select(PictClass& picture, SelectStruct const& request, double* box, SelectInfoStruct* hit) {
    // Without corner points, a pick box or a current view there is nothing to test, so the picture
    // counts as missed.
    if (!picture.m_pts || !box || !curview) return 0;
    if (request.testPoints) {
        const int32_t all = picture.NumDefPts;
        // The corner count is lowered for the length of one call, so the shared point test sees
        // just the first corner of a picture that keeps its pixel size: 4 becomes 1, while 0 stays
        // 0.
        if (!picture.Data().scaleToCorners) picture.NumDefPts = std::min<int32_t>(all, 1);
        const short found = ENTSEL_CheckDefPtInBox(&picture, request, box, hit);
        // Restored before either return; otherwise a pick would leave the picture with one corner
        // and the inside test below would reject it.
        picture.NumDefPts = all;
        if (found) return found;
    }
    // The inside test needs at least two opposite corners to enclose an area.
    if (picture.NumDefPts < 2) return 0;
    double wx = 0, wy = 0;
    // The pick position is in view coordinates while PictInExtents takes whole window pixels,
    // hence the conversion and the rounding.
    curview->ViewToWin(box[0], box[1], 0.0, &wx, &wy);
    if (!PictInExtents(&picture, int(std::lround(wx)), int(std::lround(wy)))) return 0;
    if (hit) {
        Pt3D at = picture.m_pts[0];
        // The reported point is sought on the plane through the first corner, with the
        // construction plane's normal, or the z axis when there is no construction plane.
        ENTSEL_ProjSelectPoint(box, cp ? cp->CurNormal() : Pt3D(0, 0, 1), picture.m_pts[0], &at);
        ENTSEL_AddPId(hit, &picture, 0, at, nullptr, 3);
    }
    return 1;
}

// The click where the picture goes, as a window point; false when another command took over.
bool PlacePoint(short* x, short* y) {
    PROMPT_Message(1, 0, SS_Text(kStr642_ClickWhereToPlace).c_str());
    long n = 1;
    Pt3D p;
    short button = 0;
    if (!EVT_GetModelPts(&n, &p, 1, &button, 0, nullptr) || n < 1 || !curview) return false;
    curview->ModToWin(p, x, y);
    return true;
}

// Puts the picture on the corners of a w x h pixel box from window (x, y), scaled by the view.
short Insert(PictClass* picture, short x, short y, int w, int h) {
    // Insert takes over the picture: each failing return deletes it, so callers must not touch it
    // after the call. Once the entity list has accepted it, it is no longer deleted here.
    if (!picture || picture->Invalid() || !thelist || !curview) {
        delete picture;
        return 0;
    }
    // A view scale of 100 gives a factor of 1. At 200 a 300 x 100 picture covers 600 x 200 window
    // pixels; at 50 a width of 33 gives 16.5, cut to 16.
    const double f = curview->GetScale() / 100.0;
    const short w2 = static_cast<short>(int(w * f)), h2 = static_cast<short>(int(h * f));
    // The corners run (x, y), (x+w2, y+h2), (x, y+h2), (x+w2, y). The first two are diagonal
    // opposites, so they alone already span the rectangle; keep this order.
    const short wx[4] = {x, short(x + w2), x, short(x + w2)};
    const short wy[4] = {y, short(y + h2), short(y + h2), y};
    Pt3D corners[4];
    for (int i = 0; i < 4; ++i)
        curview->WinToMod(wx[i], wy[i], &corners[i].x, &corners[i].y, &corners[i].z);
    if (!picture->AssignPts(corners, 4) || !thelist->Insert(picture)) {
        delete picture;
        return 0;
    }
    picture->DrawAllWindows(kDrawNormal);
    picture->Regen();
    return 1;
}

void Fail(FileNameSpec* spec) {
    FILECMD_Tell(SS_Text(kStr643_ReadingPicture) + " " + (spec ? spec->name : ""),
                 SS_Text(kStr3615_Picture));
}

} // namespace

// The click is asked for before the file, so leaving the point prompt ends the command without a
// file dialog. Kind 2 replaces the given spec with the chosen file; other kinds need a spec and
// return 0 without one.
short PICT_uio(short kind, FileNameSpec* spec) {
    short x = 0, y = 0;
    if (!PlacePoint(&x, &y)) return 0;
    FileNameSpec chosen;
    if (kind == 2) {
        // Cancelling the dialog is no error, so it ends without the message that Fail shows.
        if (!SYS_GetPICTFile(&chosen)) return 0;
        spec = &chosen;
    }
    if (!spec) return 0;
    PROMPT_Message(1, 0, SS_Text(kStr643_ReadingPicture).c_str());
    short w = 0, h = 0;
    char* data = nullptr;
    const long size = SYS_ReadPictFileHandle(spec, 0, 0, &w, &h, &data);
    if (size <= 0 || !data) {
        Fail(spec);
        return 0;
    }
    const PicHandle pic = SYS_NewPicture(reinterpret_cast<unsigned char*>(data), size_t(size));
    // The file's bytes are released whether or not a picture handle came out of them.
    SYS_FreeLockedHandle(data);
    auto* picture = pic ? new (std::nothrow)
                              PictClass(long(pic), size, 1, spec, 0, 0, kind == 2 ? 2 : 1, false)
                        : nullptr;
    // The handle is needed just to construct the entity and is killed even when the allocation
    // gave null.
    if (pic) SYS_KillPicture(pic);
    if (!picture || picture->Invalid()) {
        delete picture;
        Fail(spec);
        return 0;
    }
    return Insert(picture, x, y, w, h);
}

short PICT_PlaceRasterFile(FileNameSpec* spec) {
    short x = 0, y = 0;
    if (!spec || !PlacePoint(&x, &y)) return 0;
    PROMPT_Message(1, 0, SS_Text(kStr643_ReadingPicture).c_str());
    char full[kFileNameSpecText + 1];
    // A path that can't be built and a file that can't be read both end as a null picture, and so
    // in the same message.
    PictClass* picture = spec->FullName(full, sizeof full) ? FILE_ReadRasterPicture(full) : nullptr;
    if (!picture) {
        Fail(spec);
        return 0;
    }
    picture->Data().source = *spec;
    return Insert(picture, x, y, picture->Width(), picture->Height());
}

void PICT_Install() {
    PICT_SetSelectHook(Select);
    PICT_ToolProc = [](short kind) { return PICT_uio(kind, nullptr); };
    NATIVE_SetEntityMaker(ENT_PICT, []() -> EntData* { return new (std::nothrow) PictClass(); });
    FILE_SetFormatReader(8, [](FileNameSpec& file) { return PICT_uio(1, &file); });
    // A PICT file carries no signature of its own: its extension names it.
    FILE_SetFormatRecogniser(8, [](FileNameSpec const& file) {
        // The last dot counts, so "plan.v2.PICT" is tested as "PICT" and matches regardless of
        // case; a name without a dot is refused.
        const char* dot = std::strrchr(file.name, '.');
        return dot && (FILE_ExtToType(dot + 1) == 8 || strcasecmp(dot + 1, "pict") == 0);
    });
    for (short type : FILE_RasterTypes()) {
        FILE_SetFormatReader(type, [](FileNameSpec& file) { return PICT_PlaceRasterFile(&file); });
        // The type is captured by value because the recogniser outlives this loop pass; each one
        // accepts just the files whose detected type equals its own.
        FILE_SetFormatRecogniser(type, [type](FileNameSpec const& file) {
            char full[kFileNameSpecText + 1];
            return file.FullName(full, sizeof full) && FILE_RasterTypeOfFile(full) == type;
        });
    }
}
