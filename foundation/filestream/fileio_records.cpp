// Composite records of the typed file stream: sets of ids, page sizes and their vectors.
// Counts come from the file, so every counted loop stops at the first element that could not be
// read: a damaged count cannot make the reader run on, or grow a vector, past the data.
#include "foundation/filestream/fileio.h"

#include "foundation/filestream/fileio_state.h"

namespace {
constexpr short PAGE_SIZE_VERSION = 1;
}

void FILEIO_write_SetID(long stream, char mode, const SetID& ids) {
    FILEIO_write_int(stream, mode, static_cast<int32_t>(ids.size()));
    for (uint16_t id : ids)
        FILEIO_write_long(stream, mode, id);
}

void FILEIO_read_SetID(long stream, char mode, SetID& ids) {
    fileio_ClearReadFailure();
    int32_t count = FILEIO_read_int(stream, mode);
    for (int32_t i = 0; i < count && !fileio_ReadFailed(); ++i) {
        int32_t id = FILEIO_read_long(stream, mode);
        if (!fileio_ReadFailed()) ids.insert(static_cast<uint16_t>(id));
    }
}

void FILEIO_write_vector_SetID(long stream, char mode, const std::vector<SetID>& sets) {
    FILEIO_write_int(stream, mode, static_cast<int32_t>(sets.size()));
    for (const SetID& ids : sets)
        FILEIO_write_SetID(stream, mode, ids);
}

void FILEIO_read_vector_SetID(long stream, char mode, std::vector<SetID>& sets) {
    fileio_ClearReadFailure();
    int32_t count = FILEIO_read_int(stream, mode);
    for (int32_t i = 0; i < count && !fileio_ReadFailed(); ++i) {
        SetID ids;
        FILEIO_read_SetID(stream, mode, ids);
        if (!fileio_ReadFailed()) sets.push_back(std::move(ids));
    }
}

void FILEIO_write_PageSize(long stream, char mode, const PageSize& page) {
    FILEIO_write_short(stream, mode, PAGE_SIZE_VERSION);
    for (double value : {page.width, page.height, page.marginTop, page.marginBottom,
                         page.marginLeft, page.marginRight})
        FILEIO_write_double(stream, mode, value);
    FILEIO_write_bool(stream, mode, page.isStandard);
    FILEIO_write_bool(stream, mode, page.useDefault);
    FILEIO_write_int(stream, mode, page.standardIndex);
}

void FILEIO_read_PageSize(long stream, char mode, PageSize& page) {
    fileio_ClearReadFailure();
    // A record of another version is not read further and keeps its values.
    if (FILEIO_read_short(stream, mode) != PAGE_SIZE_VERSION) return;
    for (double* value : {&page.width, &page.height, &page.marginTop, &page.marginBottom,
                          &page.marginLeft, &page.marginRight})
        *value = FILEIO_read_double(stream, mode);
    page.isStandard = FILEIO_read_bool(stream, mode);
    page.useDefault = FILEIO_read_bool(stream, mode);
    page.standardIndex = FILEIO_read_int(stream, mode);
}

void FILEIO_write_vector_PageSize(long stream, char mode, const std::vector<PageSize>& pages) {
    FILEIO_write_int(stream, mode, static_cast<int32_t>(pages.size()));
    for (const PageSize& page : pages)
        FILEIO_write_PageSize(stream, mode, page);
}

void FILEIO_read_vector_PageSize(long stream, char mode, std::vector<PageSize>& pages) {
    fileio_ClearReadFailure();
    int32_t count = FILEIO_read_int(stream, mode);
    for (int32_t i = 0; i < count && !fileio_ReadFailed(); ++i) {
        PageSize page;
        FILEIO_read_PageSize(stream, mode, page);
        if (!fileio_ReadFailed()) pages.push_back(page);
    }
}
