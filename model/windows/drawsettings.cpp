/*
 * Saves and restores the page, PDF and surface-analysis settings of a drawing as versioned records
 * in a stream. The stream functions work on the settings last passed to WINDOW_SetCurrentSettings;
 * with none set they write defaults and discard what they read. Readers fill local copies and look
 * at the shared read-failure flag before storing them, so the flag has to be cleared before a
 * record is read. Each reader takes its fields in exactly the order in which its writer puts them
 * out. The page functions answer with 101 and 102, the PDF and surface-analysis readers with 1 and
 * 0.
 */
#include "model/windows/drawsettings.h"

#include "foundation/applog/msglog.h"
#include "foundation/filestream/fileio_state.h"

#include <cstdio>

namespace {

// Borrowed, not owned: it must be set to other settings or to null before the settings it points
// to are destroyed.
DrawingSettings* gCurrent = nullptr;

constexpr short kPageVersion = 1;
constexpr short kInverseVersion = 1;
constexpr short kPdfVersion = 2;
constexpr short kSurfAnalVersion = 1;
constexpr short kRead = 101, kNotRead = 100, kFailed = 102;

bool ReadOk() {
    return !fileio_ReadFailed();
}

// The settings the records work on: the current drawing's, else defaults that are dropped.
DrawingSettings& Target(DrawingSettings& spare, int line) {
    // The spare belongs to the caller, so the reference returned is good only until the calling
    // function ends.
    if (gCurrent) return *gCurrent;
    MSGLOG_AddErrorMsg("globals->CurDrawWindow < 0", "window.cpp", line);
    return spare;
}

} // namespace

// ---- page settings

namespace {

short WriteInverse(InverseScaleProps const& props, long file, char mode, unsigned short flavour) {
    // Writing nothing for these flavours still counts as success.
    if (flavour <= 1) return kRead;
    FILEIO_write_short(file, mode, kInverseVersion);
    for (bool flag : {props.KeepTextSize(), props.KeepDimAnnoSize(), props.KeepXHatchSize(),
                      props.KeepLineFontSize(), props.KeepDrawViewSize()})
        FILEIO_write_bool(file, mode, flag);
    return kRead;
}

// 101 read; 100, with the flags unchanged, for a version other than 1.
short ReadInverse(InverseScaleProps& props, long file, char mode) {
    if (FILEIO_read_short(file, mode) != kInverseVersion) return kNotRead;
    // Held back until all five have arrived, so a short record does not change some flags and
    // leave others. The order is that of the list in WriteInverse.
    bool flags[5];
    for (bool& flag : flags)
        flag = FILEIO_read_bool(file, mode);
    if (!ReadOk()) return kNotRead;
    props.SetKeepTextSize(flags[0]);
    props.SetKeepDimAnnoSize(flags[1]);
    props.SetKeepXHatchSize(flags[2]);
    props.SetKeepLineFontSize(flags[3]);
    props.SetKeepDrawViewSize(flags[4]);
    return kRead;
}

// Nothing for export flavours 1 and below; 101 written.
short WritePage(DrawSizeProps const& page, long file, char mode, unsigned short flavour) {
    if (flavour <= 1) return kRead;
    FILEIO_write_short(file, mode, kPageVersion);
    page.origin.Write(file, mode);
    FILEIO_write_long(file, mode, page.setupMode);
    FILEIO_write_double(file, mode, page.drawSizeNumber);
    for (bool flag : {page.showPageBreaks, page.tiled, page.overlay, page.fitSelected})
        FILEIO_write_bool(file, mode, flag);
    FILEIO_write_double(file, mode, page.overlap);
    FILEIO_write_bool(file, mode, page.landscape);
    FILEIO_write_double(file, mode, page.width);
    FILEIO_write_double(file, mode, page.height);
    FILEIO_write_double(file, mode, page.scale);
    return WriteInverse(page.inverseScale, file, mode, flavour);
}

// 101 read; 100 for a record or inverse-scale record of another version (a record of another
// version leaves the page unchanged).
short ReadPage(DrawSizeProps& page, long file, char mode) {
    if (FILEIO_read_short(file, mode) != kPageVersion) return kNotRead;
    // Read into a copy: a record that runs out leaves the settings as they were.
    DrawSizeProps read = page;
    read.origin.Read(file, mode);
    read.setupMode = FILEIO_read_long(file, mode);
    read.drawSizeNumber = FILEIO_read_double(file, mode);
    read.showPageBreaks = FILEIO_read_bool(file, mode);
    read.tiled = FILEIO_read_bool(file, mode);
    read.overlay = FILEIO_read_bool(file, mode);
    read.fitSelected = FILEIO_read_bool(file, mode);
    read.overlap = FILEIO_read_double(file, mode);
    read.landscape = FILEIO_read_bool(file, mode);
    read.width = FILEIO_read_double(file, mode);
    read.height = FILEIO_read_double(file, mode);
    read.scale = FILEIO_read_double(file, mode);
    if (!ReadOk()) return kNotRead;
    // The page fields are complete at this point and are stored whatever this answers. If the
    // inverse-scale record is refused, its flags in the copy are still those the page had before.
    const short result = ReadInverse(read.inverseScale, file, mode);
    page = read;
    return result;
}

} // namespace

short DRAWSIZE_WriteFile(long stream, char mode, short flavour) {
    const DrawSizeProps defaults;
    const DrawSizeProps& page = gCurrent ? gCurrent->page : defaults;
    // The conversion makes a negative flavour large, so -1 becomes 65535 and the record is
    // written.
    return WritePage(page, stream, mode, static_cast<unsigned short>(flavour));
}

short DRAWSIZE_ReadFile(long stream, char mode) {
    fileio_ClearReadFailure();
    DrawSizeProps spare;
    DrawSizeProps& page = gCurrent ? gCurrent->page : spare;
    const short result = ReadPage(page, stream, mode);
    // Another version and a stream that ran out both answer 102 here; the 100 of ReadPage does not
    // reach the caller.
    return result == kRead && ReadOk() ? kRead : kFailed;
}

// ---- PDF options

void WINDOW_WritePdfOpts(long stream, char mode) {
    DrawingSettings spare;
    const DrawingSettings& s = Target(spare, 3285);
    FILEIO_write_start(stream, mode, "PdfOpts");
    FILEIO_write_short(stream, mode, kPdfVersion);
    FILEIO_write_vector_SetID(stream, mode, s.pdfLayers);
    FILEIO_write_vector_PageSize(stream, mode, s.pdfPageSizes);
    FILEIO_write_int(stream, mode, s.pdfUnits);
    FILEIO_write_end(stream, mode);
}

short WINDOW_ReadPdfOpts(long stream, char mode) {
    DrawingSettings spare;
    DrawingSettings& s = Target(spare, 3323);
    fileio_ClearReadFailure();
    FILEIO_read_start(stream, mode);
    const short version = FILEIO_read_short(stream, mode);
    std::vector<SetID> layers;
    std::vector<PageSize> sizes;
    // Starts from the present value, because a version 1 record holds no units and must leave them
    // as they are.
    int32_t units = s.pdfUnits;
    if (version > 0) {
        // The lists grow one entry at a time as the file holds them: no count is trusted.
        FILEIO_read_vector_SetID(stream, mode, layers);
        // Checked between the lists, since after a failure the stream no longer stands at the
        // start of the page sizes.
        if (!ReadOk()) return 0;
        FILEIO_read_vector_PageSize(stream, mode, sizes);
    }
    if (version > 1) units = FILEIO_read_int(stream, mode);
    // The block is closed before the last check, so a failure while closing it also rejects the
    // record.
    FILEIO_read_end(stream, mode);
    if (!ReadOk()) return 0;
    if (version > 0) {
        s.pdfLayers = std::move(layers);
        s.pdfPageSizes = std::move(sizes);
    }
    s.pdfUnits = units;
    return 1;
}

// ---- surface analysis

void SurfAnalSettings::WriteSurfAnals(long file, char mode) const {
    // Without a stream or a mode nothing is written, and ReadSurfAnals answers 0 for the same
    // arguments.
    if (!file || mode == 0) return;
    FILEIO_write_short(file, mode, kSurfAnalVersion);
    // Slot 3 has no place in the record. The reader must walk the same four slots, or the values
    // after them would shift.
    for (int kind : {0, 1, 2, 4}) {
        FILEIO_write_double(file, mode, minimum[kind]);
        FILEIO_write_double(file, mode, maximum[kind]);
    }
    FILEIO_write_int(file, mode, curvatureKind);
    FILEIO_write_bool(file, mode, checkBox);
    envMap.WriteEM(file, mode);
}

short SurfAnalSettings::ReadSurfAnals(long file, char mode) {
    if (!file || mode == 0) return 0;
    fileio_ClearReadFailure();
    if (FILEIO_read_short(file, mode) != kSurfAnalVersion) return 0;
    // Starting from a copy of the present settings keeps slot 3, which the record does not supply,
    // and leaves this object as it was if the stream runs out.
    SurfAnalSettings read = *this;
    for (int kind : {0, 1, 2, 4}) {
        read.minimum[kind] = FILEIO_read_double(file, mode);
        read.maximum[kind] = FILEIO_read_double(file, mode);
    }
    read.SetCurvatureKind(FILEIO_read_int(file, mode));
    read.checkBox = FILEIO_read_bool(file, mode);
    read.envMap.ReadEM(file, mode);
    if (!ReadOk()) return 0;
    *this = read;
    return 1;
}

void WINDOW_WriteSurfAnalsOpts(long stream, char mode) {
    DrawingSettings spare;
    Target(spare, 3302).surfAnal.WriteSurfAnals(stream, mode);
}

short WINDOW_ReadSurfAnalsOpts(long stream, char mode) {
    DrawingSettings spare;
    // With no current settings the record is still read, into the spare, so the stream moves past
    // it and the next record starts in the right place.
    return Target(spare, 3344).surfAnal.ReadSurfAnals(stream, mode);
}

// Null is allowed and means that no drawing is current. The previous settings are neither saved
// nor freed.
void WINDOW_SetCurrentSettings(DrawingSettings* settings) {
    gCurrent = settings;
}

DrawingSettings* WINDOW_CurrentSettings() {
    return gCurrent;
}

void WINDOW_ClearPdfLayersList(DrawingSettings* window) {
    if (window) window->pdfLayers.clear();
}

void WINDOW_ClearPdfPageSizes(DrawingSettings* window) {
    if (window) window->pdfPageSizes.clear();
}

void WINDOW_ResetPdfUnits(DrawingSettings* window) {
    if (window) window->pdfUnits = -1;
}
