#include "model/modeler/gei_native.h"

#include <cstdio>
#include <new>

#include "foundation/filestream/fileio.h"
#include "model/entities/entlist.h"
#include "model/filemgr/native_modeler.h"
#include "model/filemgr/native_reader.h"
#include "model/modeler/gei_filedata.h"
#include "model/modeler/gei_sat.h"
#include "model/modeler/gei_session.h"
#include "model/preferences/prefs.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surf.h"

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

// With the Filing preference "SaveWithSATFile", a binary drawing of the current forms starts
// with the drawing's free-standing bodies as SAT text (the file layer closes it with its mark).
short write_sat_prefix(long stream) {
    if (!prefs || !prefs->m_filing || !prefs->m_filing->m_saveWithSATFile) return 0;
    unsigned major = 0, minor = 0;
    GEI_GetGEVersion(&major, &minor);
    long count = 0;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        ++count;
    return GEI_WriteSAT(stream, 1, 1, 5, major, minor, count, 0, 1, 1, 0);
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
    hooks.writeSATPrefix = write_sat_prefix;
    hooks.readDone = GEI_ClearPlaceholders;
    hooks.takeUnreadable = GEI_TakeUnreadable;
    NATIVE_SetModelerHooks(hooks);
    // Modeler surfaces read as themselves once the modeler can hold their bodies.
    NATIVE_SetEntityMaker(ENT_ASURF, []() -> EntData* { return new (std::nothrow) ASurfClass(); });
    // Plane stations, section planes and sketch triads.
    NATIVE_SetEntityMaker(ENT_SURF, []() -> EntData* { return new (std::nothrow) SurfClass(); });
    GEI_InstallSATFileType();
}
