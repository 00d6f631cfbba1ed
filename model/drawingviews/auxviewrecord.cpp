// The "AuxView" record of the drawing file: version 7 above file version 8, 3 for file
// versions 6 to 8 and 2 below; the reader also takes the versions of earlier releases (0 to 6).
// The own view nests as a view entity record, the picture as a picture entity record.
#include "model/drafting/auxview.h"

#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "model/annotations/pict.h"
#include "model/entities/entheader.h"
#include "model/entities/enttypes.h"
#include "model/views/viewsblock.h"

#include <memory>
#include <new>

namespace {

// The result is 2, 3 or 7, so in WriteOther the tests for 4, 5 and 6 all come down to whether the
// record is a 7. File version 8, for example, gives 3: pen styles are written, but no pass modes,
// draw scale or picture.
short RecordVersion(short fileVersion) {
    if (fileVersion <= 5) return 2;
    if (fileVersion <= 8) return 3;
    return 7;
}

// The two pass modes of a record that stores only the mode in force.
void DeriveModes(AuxViewData& d) {
    const unsigned m = d.displayMode;
    if (m > 19) {
        d.shadedMode = 0;
        d.wireframeMode = static_cast<unsigned short>(m);
    } else if (m == 2 || m == 3 || m == 5 || m == 17 || m == 19) {
        // A mode from this list runs in the shaded pass alone: a stored 3 gives shaded 3 and
        // wireframe 0, and the line pass then has mode 0.
        d.shadedMode = static_cast<short>(m);
        d.wireframeMode = 0;
    } else if (m == 18) {
        // Mode 18 is the one that fills both passes: the shaded pass keeps 18 and the line pass
        // draws its lines in mode 20.
        d.shadedMode = 18;
        d.wireframeMode = 20;
    } else {
        d.shadedMode = 0;
        d.wireframeMode = static_cast<unsigned short>(m);
    }
}

} // namespace

short AuxViewClass::WriteOther(long file, char mode, short fileVersion) {
    if (!file) return ENT_READ_FAILED;
    // The start position is taken before the first write, because FILEIO_SetDataSize needs it once
    // the whole record is out.
    const long at = FILEIO_GetDataPos(file, mode);
    const short v = RecordVersion(fileVersion);
    AuxViewData const& d = m_data;
    FILEIO_write_short(file, mode, v);
    FILEIO_write_start(file, mode, "AuxView");
    for (double x : {d.winXMin, d.winXMax, d.winYMin, d.winYMax, d.scale})
        FILEIO_write_double(file, mode, x);
    for (short x : {d.spareShort, d.shrinkAfterRegen, d.eraseBackground, d.drawFrame, d.drawName})
        FILEIO_write_short(file, mode, x);
    FILEIO_write_short(file, mode, d.flipDirection);
    unsigned short shown = d.displayMode;
    // A version 2 record holds 20 in place of the modes 2 to 6. A view in mode 3 saved for file
    // version 5 is stored as 20, and DeriveModes reads that back as wireframe 20 with no shaded
    // pass.
    if (v == 2 && shown >= 2 && shown <= 6) shown = 20;
    FILEIO_write_short(file, mode, static_cast<short>(shown));
    FILEIO_write_short(file, mode, d.spareFlag);
    for (short x : {d.sectionOrientation, d.sectionHatch, d.sectionOnly, d.flatten})
        FILEIO_write_short(file, mode, x);
    for (double x : {d.hiddenDash, d.spareDouble, d.simplifyCurves, d.manualRegen})
        FILEIO_write_double(file, mode, x);
    if (v == 7) {
        FILEIO_write_short(file, mode, d.shadedMode);
        FILEIO_write_short(file, mode, static_cast<short>(d.wireframeMode));
    }
    if (v >= 5) FILEIO_write_short(file, mode, d.drawScale);
    ViewClass fallback;
    // A view without an own view still writes a default one. The record has no flag for its
    // absence, and ReadOther fails when the nested view does not read.
    VIEW_WriteViewEntity(d.ownView ? d.ownView : &fallback, file, mode, fileVersion);
    if (v >= 2) {
        FILEIO_write_double(file, mode, d.sheetNormal.x);
        FILEIO_write_double(file, mode, d.sheetNormal.y);
        FILEIO_write_double(file, mode, d.sheetNormal.z);
    }
    if (v >= 3)
        for (unsigned char p : d.penStyles)
            FILEIO_write_short(file, mode, p);
    if (v >= 4) {
        // A deleted view keeps no picture.
        PictClass* pict = m_flags.deleted ? nullptr : picture;
        // The pointer field serves as a presence flag: ReadOther tests it for nonzero and uses its
        // value for nothing else.
        FILEIO_write_pointer(file, mode, pict ? 1u : 0u);
        if (pict) {
            if (v >= 6)
                pict->WriteHeader(file, mode, fileVersion);
            else
                pict->WriteOther(file, mode, fileVersion);
        }
    }
    FILEIO_write_end(file, mode);
    FILEIO_SetDataSize(file, mode, at);
    return ENT_READ_KEEP;
}

// Everything is read into locals first, and the members change after the last check. A return on
// failure therefore leaves the view's data, own view and picture as they were, and the unique_ptrs
// free what was already read.
short AuxViewClass::ReadOther(long file, char mode) {
    long end = -1;
    short v = 0;
    if (const short r = ENTU_ReadRecordStart(file, mode, 0, 7, &end, &v)) return r;
    AuxViewData d;
    // The defaults stand for fields that the record's version lacks, such as drawScale below
    // version 5.
    InitData(&d);
    FILEIO_read_start(file, mode);
    d.winXMin = FILEIO_read_double(file, mode);
    d.winXMax = FILEIO_read_double(file, mode);
    d.winYMin = FILEIO_read_double(file, mode);
    d.winYMax = FILEIO_read_double(file, mode);
    d.scale = FILEIO_read_double(file, mode);
    d.spareShort = FILEIO_read_short(file, mode);
    d.shrinkAfterRegen = FILEIO_read_short(file, mode);
    d.eraseBackground = FILEIO_read_short(file, mode);
    d.drawFrame = FILEIO_read_short(file, mode);
    d.drawName = FILEIO_read_short(file, mode);
    d.flipDirection = FILEIO_read_short(file, mode);
    d.displayMode = static_cast<unsigned short>(FILEIO_read_short(file, mode));
    d.spareFlag = static_cast<unsigned char>(FILEIO_read_short(file, mode));
    d.sectionOrientation = FILEIO_read_short(file, mode);
    d.sectionHatch = FILEIO_read_short(file, mode);
    d.sectionOnly = FILEIO_read_short(file, mode);
    d.flatten = FILEIO_read_short(file, mode);
    d.hiddenDash = FILEIO_read_double(file, mode);
    d.spareDouble = FILEIO_read_double(file, mode);
    d.simplifyCurves = FILEIO_read_double(file, mode);
    d.manualRegen = FILEIO_read_double(file, mode);
    if (v == 7) {
        d.shadedMode = FILEIO_read_short(file, mode);
        d.wireframeMode = static_cast<unsigned short>(FILEIO_read_short(file, mode));
    } else {
        DeriveModes(d);
    }
    if (v >= 5) d.drawScale = FILEIO_read_short(file, mode);
    if (fileio_ReadFailed()) return ENT_READ_FAILED;

    // A nested record that does not read leaves the stream at an unknown place: the whole
    // view fails, so the reader reports it instead of reading on from there.
    std::unique_ptr<ViewClass> own = VIEW_ReadViewEntity(file, mode);
    if (!own) return ENT_READ_FAILED;
    own->auxView = 1;
    if (v >= 2) {
        d.sheetNormal.x = FILEIO_read_double(file, mode);
        d.sheetNormal.y = FILEIO_read_double(file, mode);
        d.sheetNormal.z = FILEIO_read_double(file, mode);
    }
    if (v >= 3) {
        // The mask keeps the low byte of the stored short, so a stored -1 becomes 255, the default
        // style.
        for (unsigned char& p : d.penStyles)
            p = static_cast<unsigned char>(FILEIO_read_short(file, mode) & 0xff);
    } else {
        // Records below version 3 hold no pen styles. Entries 0 and 3 take the default style 255,
        // entry 1 does so in mode 10 and entry 2 in mode 11; the others keep what InitData gave
        // them.
        d.penStyles[0] = d.penStyles[3] = 255;
        if (d.displayMode == 10) d.penStyles[1] = 255;
        if (d.displayMode == 11) d.penStyles[2] = 255;
    }
    std::unique_ptr<PictClass> pict;
    if (v >= 4) {
        const uint32_t pointer = FILEIO_read_pointer(file, mode);
        if (fileio_ReadFailed()) return ENT_READ_FAILED;
        if (pointer) {
            pict.reset(new (std::nothrow) PictClass());
            if (!pict) return ENT_READ_FAILED;
            const short r = v >= 6 ? pict->ReadHeader(file, mode) : pict->ReadOther(file, mode);
            if (r != ENT_READ_KEEP) return ENT_READ_FAILED;
        }
    }
    FILEIO_read_end(file, mode);
    if (fileio_ReadFailed()) return ENT_READ_FAILED;
    // The end is checked only when it is known (not negative). Reading past it fails the record,
    // while stopping short of it is accepted.
    if (end >= 0 && FILEIO_Tell(file) > end) return ENT_READ_FAILED;

    // These fields describe a running session, so the values do not come from the file; even the
    // spareFlag read above is replaced by 1.
    d.spareFlag = 1;
    d.active = 0;
    d.regenPass = 0;
    d.imageDpi = 0;
    d.imageValid = 0;
    // The old own view has to go before m_data is overwritten, since the assignment replaces the
    // only pointer to it held here. No step after this one can fail, so ownership can be released.
    delete m_data.ownView;
    d.ownView = own.release();
    m_data = d;
    delete picture;
    picture = pict.release();
    return ENT_READ_KEEP;
}
