/*
 * Places, draws and picks the icons that stand for sounds and movies in a drawing. SOUND_Install
 * registers the entity maker, the draw and pick hooks, the tool and two file readers, and the
 * readers lead to SOUND_uio, which waits for a click and inserts a SoundClass there. Drawing and
 * picking both start from the entity's first point and add a fixed size in pixels, so the icon
 * keeps its size on screen at any zoom and the two must use the same kIcon.
 */
#include "app/soundicon.h"

#include "display/views/docwindow.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "model/annotations/sound.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/filemgr/fileformats.h"
#include "model/filemgr/native_reader.h"
#include "model/globals/globals.h"
#include "model/preferences/displayprefs.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"

#include <algorithm>
#include <new>

namespace {

constexpr unsigned kPromptSound = 8611;
constexpr unsigned kPromptMovie = 8612;
constexpr unsigned kUndoSound = 8613;
constexpr short kIcon = 20;
constexpr short kSoundPicture = 152;
constexpr short kMoviePicture = 150;

void DrawIcon(SoundClass* s, short mode) {
    if (!curview || !s->m_pts || s->NumDefPts < 1) return;
    // A selected icon asked to draw normally switches to mode 10; other modes pass unchanged, so
    // erasing a selected icon still erases.
    if (s->m_flags.selected && mode == kDrawNormal) mode = 10;
    short x = 0, y = 0;
    curview->ModToWin(s->m_pts[0], &x, &y);
    ENTU_SetColor(s, mode, nullptr);
    // These modes and erasing need just a rectangle; the sound or movie picture is drawn in the
    // remaining ones.
    if (mode == 2 || mode == -2) {
        G2D_rect(5, x, y, short(x + kIcon), short(y + kIcon), 0);
    } else if (mode == kDrawErase) {
        G2D_rect(1, x, y, short(x + kIcon), short(y + kIcon), 0);
    } else {
        const short picture = s->m_flags.subtype == kSoundMovie ? kMoviePicture : kSoundPicture;
        G2D_drawpicture(1, x, y, short(x + kIcon), short(y + kIcon), picture, 0);
    }
    if (globals) globals->m_drawn = 1;
    if (s->m_flags.displayBits & ENT_SHOW_POINTS) s->Hilite(2, mode);
    if (!PREFS_DisplayPrefs().m_selectByColor && (mode == kDrawHighlight || s->m_flags.selected))
        ENTSEL_DrawEnds(s, mode);
}

short PickIcon(SoundClass* s, SelectStruct const& request, double* box, SelectInfoStruct* info) {
    if (!curview || !s->m_pts || s->NumDefPts < 1 || !box) return 0;
    if (request.testPoints && ENTSEL_CheckDefPtInBox(s, request, box, info)) return 1;
    short x = 0, y = 0;
    curview->ModToWin(s->m_pts[0], &x, &y);
    // The far corner is found in pixels and taken back through model to view coordinates, where
    // box is given. The axes may run the other way there, as window y usually does, so min and max
    // sort the ends.
    Pt3D corner[2] = {s->m_pts[0], Pt3D()};
    curview->WinToMod(short(x + kIcon), short(y + kIcon), &corner[1].x, &corner[1].y, &corner[1].z);
    curview->ModToView(2, corner, 0);
    const double lx = std::min(corner[0].x, corner[1].x), hx = std::max(corner[0].x, corner[1].x);
    const double ly = std::min(corner[0].y, corner[1].y), hy = std::max(corner[0].y, corner[1].y);
    // Touching edges count as a hit: an icon from x 0 to 2 is picked by a box from x 2 to 3.
    if (box[2] < lx || box[0] > hx || box[3] < ly || box[1] > hy) return 0;
    if (info) {
        info->pickCount = 0;
        ENTSEL_AddPId(info, s, 0, s->m_pts[0], nullptr, 3);
    }
    return 1;
}

} // namespace

short SOUND_uio(short kind, FileNameSpec* file) {
    if (!thelist || kind < 1 || kind > 3) return 0;
    PROMPT_Message(1, 0, SS_Text(kind == 2 ? kPromptMovie : kPromptSound).c_str());
    long n = 1;
    Pt3D at;
    short button = 0;
    // A cancelled pick or a newly chosen command leaves before anything is allocated or inserted.
    if (!EVT_GetModelPts(&n, &at, 1, &button, 0, nullptr) || n < 1 || NewOption) return 0;
    // Nothing records sounds here: a recorded sound without bytes makes no icon.
    if (kind == 1) return 0;
    auto* s = new (std::nothrow) SoundClass(file);
    if (!s) return 0;
    s->m_flags.SetSubType(kind == 2 ? kSoundMovie : kSoundFile);
    // The movie is recorded for undo like the sound.
    const bool opened = undo && undo->InitList(SS_Text(kUndoSound).c_str(), 1);
    // The entity is in the list and has its point before extents, drawing and undo use it. The
    // list is closed only if this call opened it.
    thelist->Insert(s);
    s->AssignPts(&at, 1);
    s->CalcExtents(17);
    s->DrawAllWindows(kDrawNormal);
    s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    if (opened) undo->CloseList();
    WINDOW_SetFileChanged(1);
    return 1;
}

void SOUND_Install() {
    NATIVE_SetEntityMaker(ENT_SOUND, []() -> EntData* { return new (std::nothrow) SoundClass; });
    SoundViewHooks hooks;
    hooks.draw = DrawIcon;
    hooks.pick = PickIcon;
    SOUND_SetViewHooks(hooks);
    SOUND_SetToolHook(&SOUND_uio);
    FILE_SetFormatReader(9, [](FileNameSpec& file) { return SOUND_uio(3, &file); });
    FILE_SetFormatReader(10, [](FileNameSpec& file) { return SOUND_uio(2, &file); });
}
