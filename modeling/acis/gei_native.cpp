#include "modeling/acis/gei_native.h"

#include <cstdio>

#include "modeling/acis/gei_filedata.h"
#include "modeling/acis/gei_sat.h"
#include "modeling/acis/gei_session.h"
#include "modeling/base/filemgr/native_modeler.h"
#include "modeling/files/fileio/fileio.h"

namespace {

// The width of the block's size field, which the size counts: 4 bytes in the binary form, an
// 11-digit number and its line end in the text form.
long size_field_width(char mode) {
    return mode == 2 ? 4 : 12;
}

short read_embedded(FileNameSpec& file, long stream, char mode, short textForm,
                    EntData* previousLast, long size) {
    const long at = FILEIO_Tell(stream);
    const long data = size - size_field_width(mode);
    if (at < 0 || data < 0) return 0;
    const short read = GEI_ReadSAT(file, stream, textForm, previousLast, 0, data);
    // The reader goes on behind the block, whatever the binding took of it.
    FILEIO_Seek(stream, mode, at + data);
    return read;
}

} // namespace

void GEI_InstallNativeHooks() {
    NativeModelerHooks hooks;
    hooks.setFileMode = GEI_SetFileMode;
    hooks.getVersion = [](unsigned* major, unsigned* minor) { GEI_GetGEVersion(major, minor); };
    hooks.embedData = [](long stream, char, unsigned major, unsigned minor, short fileMode) {
        return GEI_EmbedAcisData(stream, major, minor, fileMode) >= 0;
    };
    hooks.readEmbedded = read_embedded;
    hooks.readDone = GEI_ClearPlaceholders;
    hooks.takeUnreadable = GEI_TakeUnreadable;
    NATIVE_SetModelerHooks(hooks);
    GEI_InstallSATFileType();
}
