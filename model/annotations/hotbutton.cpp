/*
 * Implements a clickable label placed at one model point: it draws itself and, when a click lands
 * on it, switches layers, changes the view or redraws. Window mapping, drawing and view changes go
 * through hooks held in file-level state, so the entity does nothing on screen until they are
 * installed. Its settings sit in one data block that is written, read, copied and saved for undo
 * as a whole. Undo records carry a pointer to a heap copy of that block, so restoring or
 * discarding a record must also free the copy.
 */
#include "model/annotations/hotbutton.h"

#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/geometry/mat.h"
#include "model/entities/entheader.h"
#include "model/entities/entsnap.h"
#include "model/entities/entutil.h"
#include "model/entities/layers.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/undo/undo.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_textfont.h"

#include <cstring>
#include <new>

namespace {

HotButtonViewHooks gHooks;
HotButtonQuickBar gQuickBar = nullptr;

// The standard views of the view codes 1 to 4.
constexpr short kViewItems[4] = {3, 4, 5, 9};

// Reads through a zeroed 64-byte buffer, so size must lie between 1 and 64. The last byte of out
// is forced to zero, which keeps the text terminated even if the stored field was full.
void ReadFixed(long file, char mode, char* out, size_t size) {
    char buffer[64] = {};
    FILEIO_read_string(file, mode, buffer, long(size));
    std::memcpy(out, buffer, size - 1);
    out[size - 1] = '\0';
}

void ReleaseUnit(long* data);

// A restore uses its record up: the undo list frees only the record's bytes afterwards.
short RestoreUnit(EntData* e, long* data, long length) {
    using Data = HotButtonClass::HotButtonData;
    // The record holds just a pointer, so its length must be that of a pointer; the type check has
    // to come before the downcast below.
    if (!e || !data || e->m_flags.type != ENT_HOTBUTTON || length != long(sizeof(Data*))) return 0;
    Data* saved = nullptr;
    std::memcpy(&saved, data, sizeof saved);
    if (!saved) return 0;
    static_cast<HotButtonClass*>(e)->m_data = *saved;
    ReleaseUnit(data);
    // Clearing the pointer makes a later ReleaseUnit on this record delete null instead of freeing
    // the copy twice.
    std::memset(data, 0, sizeof saved);
    return 1;
}

void ReleaseUnit(long* data) {
    if (!data) return;
    HotButtonClass::HotButtonData* saved = nullptr;
    std::memcpy(&saved, data, sizeof saved);
    delete saved;
}

} // namespace

void HOTBTN_SetViewHooks(HotButtonViewHooks const& hooks) {
    gHooks = hooks;
}

void HOTBTN_SetQuickBar(HotButtonQuickBar handler) {
    gQuickBar = handler;
}

void HOTBTN_QBCreate(char values[][255], unsigned char const* types, unsigned char field,
                     short live) {
    if (gQuickBar) gQuickBar(values, types, field, live);
}

HotButtonClass::HotButtonClass() {
    m_flags.SetType(ENT_HOTBUTTON);
}

HotButtonClass::HotButtonClass(Pt3D const* p) : HotButtonClass() {
    if (p) AssignPts(p, 1);
    Regen();
}

// A nonzero stored width wins; zero means the label is measured at 10 pixels.
short HotButtonClass::LabelWidth() const {
    if (m_data.width) return m_data.width;
    // Measured in the face's own style, so a click is judged by the width that is drawn.
    TextData style(gPromptFont, 0, 0.0f, 0.0f);
    style.pixelSize = 10;
    short height = 0;
    return G2D_getstrwidth(style, m_data.label, &height);
}

// The field order here must match ReadOther. The position taken first lets the data size be filled
// in once the fields are written.
short HotButtonClass::WriteOther(long file, char mode, short) {
    if (!file) return ENT_READ_FAILED;
    const long at = FILEIO_GetDataPos(file, mode);
    FILEIO_write_short(file, mode, 1);
    FILEIO_write_string(file, mode, m_data.label, sizeof m_data.label);
    FILEIO_write_short(file, mode, m_data.width);
    FILEIO_write_long(file, mode, m_data.actions);
    FILEIO_write_short(file, mode, m_data.viewCode);
    FILEIO_write_string(file, mode, m_data.layerName, sizeof m_data.layerName);
    FILEIO_SetDataSize(file, mode, at);
    return ENT_READ_KEEP;
}

short HotButtonClass::ReadOther(long file, char mode) {
    long end = -1;
    short version = 0;
    if (const short r = ENTU_ReadRecordStart(file, mode, 1, 1, &end, &version)) return r;
    // Fields go into a local block, so a failed read leaves the entity's settings as they were.
    HotButtonData d;
    ReadFixed(file, mode, d.label, sizeof d.label);
    d.width = FILEIO_read_short(file, mode);
    d.actions = FILEIO_read_long(file, mode);
    d.viewCode = FILEIO_read_short(file, mode);
    ReadFixed(file, mode, d.layerName, sizeof d.layerName);
    if (fileio_ReadFailed()) return ENT_READ_FAILED;
    if (end >= 0) {
        const long now = FILEIO_Tell(file);
        if (now < 0 || now > end) return ENT_READ_FAILED;
        // Moves to the recorded end, skipping bytes this version does not know; a negative end
        // means there is no such position to check.
        FILEIO_Seek(file, mode, end);
    }
    m_data = d;
    return ENT_READ_KEEP;
}

void HotButtonClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, __FILE__, __LINE__)) return;
    switch (action) {
    case UNDO_MISC_DATA: {
        if (!undo) return;
        auto* copy = new (std::nothrow) HotButtonData(m_data);
        if (!copy) return;
        // A successful save hands the copy to the undo record; otherwise it is still owned here
        // and must be deleted.
        if (!undo->SaveMiscData(this, reinterpret_cast<long*>(&copy), long(sizeof copy),
                                RestoreUnit, ReleaseUnit, false))
            delete copy;
        EntData::Undo(UNDO_PTS, flag);
        break;
    }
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

EntData* HotButtonClass::Copy(Matrix4 const& m) {
    if (!m_pts || NumDefPts < 1) return nullptr;
    Pt3D p = m_pts[0];
    MAT_MultPts(1, &p, m);
    auto* c = new (std::nothrow) HotButtonClass;
    if (!c) return nullptr;
    c->AssignPts(&p, 1);
    if (!c->m_pts) {
        delete c;
        return nullptr;
    }
    // Replaces all flags with the source's, so the selection mark has to be cleared afterwards.
    c->m_flags = ENTU_CopyFlags(&m_flags);
    c->m_flags.selected = 0;
    c->m_data = m_data;
    c->Regen();
    return c;
}

short HotButtonClass::Regen() {
    CalcExtents(17);
    ENTSNAP_UpdateEntity(this);
    LINK_SetRegenDue(0, this);
    LINK_SetDueMark(this, 0);
    return 1;
}

void HotButtonClass::Draw(short mode) {
    if ((gHooks.printing && gHooks.printing()) || !gHooks.toWindow || !gHooks.draw || !m_pts ||
        NumDefPts < 1)
        return;
    short cx = 0, cy = 0;
    if (!gHooks.toWindow(m_pts[0], &cx, &cy)) return;
    if (globals) globals->m_drawn = 1;
    short w = LabelWidth();
    // Falls back to 10 pixels a character when measuring gives nothing: a five-letter label
    // becomes 50 wide.
    if (w <= 0) w = short(10 * std::strlen(m_data.label));
    gHooks.draw(this, mode, cx, cy, w);
}

short HotButtonClass::Action(short x, short y) {
    if (!gHooks.toWindow || !m_pts || NumDefPts < 1) return 0;
    short cx = 0, cy = 0;
    if (!gHooks.toWindow(m_pts[0], &cx, &cy)) return 0;
    // Half the width plus a margin of 10: a 40-wide label gives 30, and the strict comparisons
    // accept clicks up to 29 pixels sideways and 9 up or down.
    const short r = short(LabelWidth() / 2 + 10);
    if (!(x - r < cx && cx < x + r && y - 10 < cy && cy < y + 10)) return 0;
    if (layerlist) {
        // At most one layer action runs, the first flag that matches; the view change and redraw
        // are tested independently.
        if (m_data.actions & kHotNextLayer) {
            layerlist->IncrLayer(1);
        } else if (m_data.actions & kHotPreviousLayer) {
            layerlist->DecrLayer(1);
        } else if (m_data.actions & kHotIsolateLayer) {
            const unsigned short id = layerlist->FindByNameUser(m_data.layerName, 1, 0xFFFF);
            layerlist->IsolateLayer(id, 3);
        }
    }
    // The range check keeps the table index valid; code 2, for example, picks entry 1, which is
    // item 4.
    if ((m_data.actions & kHotChangeView) && m_data.viewCode >= 1 && m_data.viewCode <= 4 &&
        gHooks.changeView)
        gHooks.changeView(kViewItems[m_data.viewCode - 1]);
    // Redraw comes last so that it shows the new layer and view. The result is 1 for any hit, even
    // if no action is set.
    if ((m_data.actions & kHotRedraw) && gHooks.redraw) gHooks.redraw();
    return 1;
}
