// The document stream of the legacy format: prolog, model heads, sheets and views.

#include "model/exchange/lanrek/lkdocument.h"

#include "model/exchange/lanrek/lkprivate.h"
#include "model/exchange/lanrek/lksections.h"

#include <cstring>
#include <initializer_list>

namespace {

// Moves the document-level fields between the stream and plain structs. One function serves both
// directions, since ioFormat reads or writes by the buffer's mode, and the code asks for the mode
// where the two differ. The version of class LKC_FILE decides which fields are present, so field
// order and version tests must hold for both. Parts that are not kept are stepped over, which
// still has to end exactly on the next field. Callers go in stream order, with a sheet's views
// between its head and its tail.
bool writing(const io_buf* io) {
    return io->mode == 'w';
}

int documentVersion(io_buf* io) {
    return ioVersion(io, LKC_FILE, LK_DOCUMENT_VERSION);
}

// Many calls overwrite r before it is looked at, so a failure the buffer remembers is turned into
// -1 here at the end.
int result(io_buf* io, int r) {
    return ioFailed(io) ? -1 : r;
}

// Skips records until the one whose content starts with the name "$END".
int skipVariables(io_buf* io) {
    for (;;) {
        lkShowProgress(io, io->fileSize, std::ftell(io->stream));
        int32_t classIndex = 0;
        int32_t length = 0;
        if (!ioReadRecordHeader(io, &classIndex, &length)) return -1;
        const long start = std::ftell(io->stream);
        // The end comes from the header's length, so a variable can be passed over whatever its
        // content is; an end beyond the file marks the buffer damaged.
        const long end = start + length;
        if (start < 0 || end > io->fileSize) {
            ioSetDamaged(io);
            return -1;
        }
        // The byte past the capacity is zero, so strcmp still finds a terminator when a name fills
        // all 256 bytes.
        char name[257];
        name[256] = '\0';
        uint16_t capacity = 256;
        io->recordEnds.push_back(end);
        ioFormat(io, "C", &capacity, name);
        io->recordEnds.pop_back();
        lkShowProgress(io, io->fileSize, std::ftell(io->stream));
        if (io->damaged || std::fseek(io->stream, end, SEEK_SET) != 0) return -1;
        if (std::strcmp(name, "$END") == 0) return 0;
    }
}

int skipRecords(io_buf* io, int32_t count) {
    if (!ioCheckCount(io, count, 2)) return -1;
    for (int32_t i = 0; i < count; ++i) {
        int status = 0;
        objRead(io, &status);
        if (status == -1) return -1;
    }
    return 0;
}

void setRows(double* m, std::initializer_list<double> values) {
    int i = 0;
    for (double v : values)
        m[i++] = v;
}

} // namespace

int lkDocPrologIO(lkDocProlog* p, io_buf* io) {
    const int version = documentVersion(io);
    int r = lkTitleIO(&p->title, io);
    if (version > 13) {
        for (lkRegData& d : p->registration) {
            if (writing(io)) {
                // ioPushBufA opens a record and ioWriteBufA closes it; what is formatted between
                // them is its content, so the two calls must stay paired.
                ioPushBufA(io, static_cast<unsigned>(ioFindClass(io, LKC_REGDATA, 1)));
                ioFormat(io, "SSS i S", d.texts[0].slot(), d.texts[1].slot(), d.texts[2].slot(),
                         &d.time, d.last.slot());
                ioWriteBufA(io, 1);
            } else if (skipRecords(io, 1) < 0) {
                return -1;
            }
        }
    }
    if (version > 3) r = ioFormat(io, "4s", p->window);
    if (version > 4) {
        // Versions 5 to 14 have no count in the stream, so the 1 set here stands for their single
        // blob.
        int32_t blobs = 1;
        if (version >= 15) r = ioFormat(io, "i", &blobs);
        if (!writing(io) && (r < 0 || !ioCheckCount(io, blobs, 1))) return -1;
        for (int32_t b = 0; b < blobs; ++b) {
            int32_t length = 0;
            r = ioFormat(io, "i", &length);
            if (writing(io) || length == 0) continue;
            // The blob's bytes are not used: skipped, not loaded.
            if (r < 0 || !ioCheckCount(io, length, 1) ||
                std::fseek(io->stream, length, SEEK_CUR) != 0)
                return -1;
        }
    }
    if (version > 0) {
        int32_t views = 0;
        r = ioFormat(io, "i", &views);
        if (!writing(io)) {
            if (r < 0 || !ioCheckCount(io, views, 12)) return -1;
            // A saved view carries no length to jump by, so its fields are read in turn into
            // locals and dropped.
            for (int32_t i = 0; i < views; ++i) {
                lkString title;
                int16_t kind = 0;
                double a[4], b[3], c[3];
                lkTitleIO(&title, io);
                if ((r = ioFormat(io, "s 4d 3d 3d", &kind, a, b, c)) < 0) return -1;
            }
        }
    }
    if (version == 8 && !writing(io)) r = lkDefListIO(io);
    if (version > 12) r = ioFormat(io, "l", &p->reserved);
    return result(io, r);
}

int lkModelHeadIO(lkDocModel* m, io_buf* io) {
    const int version = documentVersion(io);
    int r = lkTitleIO(&m->title, io);
    if (version > 5) {
        r = ioFormat(io, "i", &m->variables);
        // Only the value 1 means that a list follows; with any other value the next field comes
        // directly.
        if (m->variables == 1) {
            if (!writing(io)) {
                if (r < 0 || skipVariables(io) < 0) return -1;
            } else {
                // The list holds only its end record.
                ioPushBufA(io, 0);
                uint16_t n = 4;
                ioFormat(io, "C", &n, "$END");
                ioWriteBufA(io, 1);
            }
        }
    }
    if (version > 9) {
        int32_t planes[2] = {1, 0}; // count, reserved
        r = ioFormat(io, "2i", planes);
        if (writing(io)) {
            ioPushBufA(io, static_cast<unsigned>(ioFindClass(io, LKC_WPLANE, 1)));
            lkString world("World");
            lkTitleIO(&world, io);
            int16_t kind = 4;
            double a[4] = {0, 0, 1, 0}, b[3] = {0, 0, 0}, c[3] = {0, 1, 0};
            ioFormat(io, "s 4d 3d 3d", &kind, a, b, c);
            ioWriteBufA(io, 1);
        } else if (r < 0 || skipRecords(io, planes[0]) < 0) {
            return -1;
        }
    }
    // The count stands before the object records, so a writer must know it before it writes the
    // first one.
    r = ioFormat(io, "l", &m->objectCount);
    return result(io, r);
}

lkDocView::lkDocView() {
    // Indices 0, 5, 10 and 15 are the diagonal. Index 11 is the z shift in the third row, so the
    // first two matrices undo each other: the eye at z = 3 goes to 0 and back to 3.
    for (auto& m : matrices)
        for (int i = 0; i < 16; ++i)
            m[i] = (i % 5 == 0) ? 1.0 : 0.0;
    matrices[0][11] = -3;
    matrices[1][11] = 3;
}

int lkViewIO(lkDocView* v, io_buf* io) {
    const int version = documentVersion(io);
    int r = lkTitleIO(&v->title, io);
    r = ioFormat(io, "4d i", v->frame, &v->model);
    if (version > 1) r = ioFormat(io, "i", &v->number);
    if (version > 11)
        r = ioFormat(io, "s s 3d s 3d d d", &v->display[0], &v->display[1], v->displayPoint,
                     &v->display3, v->displayPoint2, &v->displayReals[0], &v->displayReals[1]);
    r = ioFormat(io, "d 2d 3d 3d 3d", &v->scale, v->offset, v->eye, v->target, v->up);
    r = ioFormat(io, "16d 16d 16d 16d", v->matrices[0], v->matrices[1], v->matrices[2],
                 v->matrices[3]);
    return result(io, r);
}

lkDocSheet::lkDocSheet() {
    // The two matrices are inverses: x = -6.671875 gives 96 * -6.671875 + 640.5 = 0, and y =
    // 4.7447916666667 gives 0 as well, so the sheet's origin falls on window point (0, 0).
    setRows(toWindow, {96, 0, 0, 640.5, 0, -96, 0, 455.5, 0, 0, 96, 0, 0, 0, 0, 1});
    setRows(fromWindow, {1.0 / 96, 0, 0, -6.671875, 0, -1.0 / 96, 0, 4.7447916666667, 0, 0,
                         1.0 / 96, 0, 0, 0, 0, 1});
}

int lkSheetHeadIO(lkDocSheet* s, io_buf* io) {
    int r = lkTitleIO(&s->title, io);
    r = ioFormat(io, "c 4s i", &s->flag, s->window, &s->viewCount);
    return result(io, r);
}

int lkSheetTailIO(lkDocSheet* s, io_buf* io) {
    const int version = documentVersion(io);
    int r = ioFormat(io, "3d 2l", s->origin, s->longs);
    r = ioFormat(io, "d 16d 16d", &s->resolution, s->toWindow, s->fromWindow);
    if (version > 2) r = ioFormat(io, "4d d", s->page, &s->pageScale);
    if (version > 10) r = ioFormat(io, "3c", s->bytes);
    return result(io, r);
}
