// The native drawing writer.
#include "model/filemgr/native_writer.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/kvolist.h"
#include "foundation/basics/replacefile.h"
#include "foundation/filestream/fileio.h"
#include "foundation/ui/prompt.h"
#include "model/annotations/poly.h"
#include "model/curves/line.h"
#include "model/entities/entcast.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entprefetch.h"
#include "model/entities/entutil.h"
#include "model/entities/generic.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/filemgr/native_modeler.h"
#include "model/filemgr/native_sections.h"
#include "model/filemgr/native_strings.h"
#include "model/globals/globals.h"
#include "platform/dialogs/msgbox.h"
#include "platform/filemgr/filenamerec.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

constexpr short kEndOfEntities = -1;
constexpr short kEmbeddedModelerData = 2000;
constexpr short kDiskFull = -34;

bool StreamFailed(std::FILE* f) {
    return std::ferror(f) != 0;
}

// What the buffers still hold goes to the file and the file to the disk: a write error that
// only shows when the buffers are emptied still fails the save.
bool FlushToDisk(long stream) {
    std::FILE* f = FILEIO_File(stream);
    FILEIO_flush(stream);
    if (StreamFailed(f)) return false;
    const int fd = fileno(f);
    if (fd < 0) return true;
    return fsync(fd) == 0 || errno == EINVAL; // EINVAL: a pipe or socket, nothing to sync
}

void WriteHeaderRecords(long stream, char mode, short flavour, short master) {
    FILEIO_write_start(stream, mode, "Background Color");
    for (int i = 0; i < 4; ++i) // background stored: no; red, green, blue
        FILEIO_write_char(stream, mode, 0);
    FILEIO_write_end(stream, mode);
    FILEIO_write_start(stream, mode, "Zoom Extents");
    FILEIO_write_char(stream, mode, 0);
    FILEIO_write_end(stream, mode);
    FILEIO_write_start(stream, mode, "Window width/height");
    FILEIO_write_short(stream, mode, 0);
    FILEIO_write_short(stream, mode, 0);
    FILEIO_write_end(stream, mode);
    FILEIO_write_start(stream, mode, "Auto spin");
    FILEIO_write_short(stream, mode, 0);
    FILEIO_write_end(stream, mode);
    FILEIO_write_start(stream, mode, "Ascii ACIS Data");
    FILEIO_write_short(stream, mode, flavour == 6 ? 1 : 0);
    FILEIO_write_end(stream, mode);
    FILEIO_write_start(stream, mode, "Tutorial File");
    FILEIO_write_short(stream, mode, 0);
    FILEIO_write_end(stream, mode);
    FILEIO_write_start(stream, mode, "Master Version");
    FILEIO_write_short(stream, mode, master);
    FILEIO_write_end(stream, mode);
    FILEIO_write_start(stream, mode, "Future");
    FILEIO_write_short(stream, mode, 0);
    FILEIO_write_short(stream, mode, 0);
    FILEIO_write_end(stream, mode);
}

// The entity records and the end marker; false at the first write error or a record its class
// could not write.
bool WriteEntities(EntListClass& list, long count, bool selectionOnly, long stream, char mode,
                   short flavour) {
    std::FILE* f = FILEIO_File(stream);
    const std::string progress = NATIVE_String(801);
    long i = 0;
    for (EntListElement* el = list.GetFirst(); el; el = el->Next(), ++i) {
        if (StreamFailed(f)) return false;
        PROMPT_ShowStatus(1, progress.c_str(), 16 * count, 10, i);
        EntData* e = el->Data();
        if (!e) continue;
        e->m_flags.linkCount = LINK_HeaderCount(LINK_CountWrittenLinks(e));
        if (!NATIVE_WritesEntity(e, selectionOnly)) continue;
        FILEIO_write_short(stream, mode, NATIVE_TypeWord(e, flavour));
        const short result = e->WriteHeader(stream, mode, flavour);
        if (result == 0 || result == ENT_READ_FAILED) return false;
    }
    if (StreamFailed(f)) return false;
    FILEIO_write_short(stream, mode, kEndOfEntities);
    FILEIO_StoreEntityCount(stream, mode, 4 * count);
    return !StreamFailed(f);
}

// The drawing-wide sections behind the entities, for the master version.
bool WriteSections(bool selectionOnly, long stream, char mode, short flavour, short master,
                   short fileMode) {
    std::FILE* f = FILEIO_File(stream);
    LINK_WriteLinks(selectionOnly ? 0 : 1, stream, mode, flavour);
    VIEW_WriteViews(stream, mode);
    if (layerlist) layerlist->WriteLayers(stream, mode, flavour);
    if (master > 3) WINDOW_WritePdfOpts(stream, mode);
    if (master > 4) WINDOW_WriteSurfAnalsOpts(stream, mode);
    LFM_Write(stream, mode);
    CP_Write(stream, mode);
    if (master >= 1) DRAWSIZE_WriteFile(stream, mode, flavour);
    if (master >= 2) {
        STYLEMGR_Write(stream, mode, flavour);
        DCM_WriteEquations(stream, mode, flavour);
    }
    if (master >= 3) DLG_EQU_WriteVarRelations(stream, mode);
    if (StreamFailed(f)) return false;
    if (master >= 2) return true;

    // Older forms carry the drawing's modeler data as one block at the end.
    NativeModelerHooks const& modeler = NATIVE_ModelerHooks();
    FILEIO_write_short(stream, mode, kEmbeddedModelerData);
    const long at = FILEIO_GetDataPos(stream, mode);
    unsigned major = 0, minor = 0;
    if (modeler.getVersion) modeler.getVersion(&major, &minor);
    if (modeler.embedData && !modeler.embedData(stream, mode, major, minor, fileMode)) return false;
    if (!StreamFailed(f)) FILEIO_SetDataSize(stream, mode, at);
    return !StreamFailed(f);
}

} // namespace

short FILE_MasterVersion(short flavour) {
    if (flavour <= 1) return 0;
    if (flavour <= 5) return 1;
    if (flavour <= 8) return 2;
    return 5;
}

double FILE_FlavorModelingVersion(short flavour) {
    switch (flavour) {
    case 3:
        return 30.7;
    case 4:
        return 33.1;
    case 5:
        return 52.6;
    case 6:
    case 7:
        return 43.6;
    case 8:
        return 61.5;
    case 9:
        return 82.6;
    default:
        return FILEIO_PROGRAM_MODELING_VERSION;
    }
}

namespace {
// The flavour of the drawing being written (-1 between writes) and what it left out.
short gWritingFlavour = -1;
long gLeftOut = 0;
std::string gLastWriteReport;
} // namespace

long NATIVE_LastWriteLeftOut() {
    return gLeftOut;
}

std::string const& NATIVE_LastWriteReport() {
    return gLastWriteReport;
}

bool NATIVE_WritesEntity(EntData const* e, bool selectionOnly) {
    if (!e) return false;
    FlagData const& flags = e->m_flags;
    if (gWritingFlavour >= 0 && NATIVE_StoresAtVersionProc &&
        !NATIVE_StoresAtVersionProc(e, gWritingFlavour))
        return false;
    // What is deleted, finally or pending an undo, stays in the open drawing only.
    if (flags.deleted) return false;
    if (flags.type == ENT_VIEW && flags.subtype <= 4) return false;
    if (auto const* kept = ENT_CastByClass<GenericClass>(e); kept && kept->m_wasGeneric)
        return false;
    return !selectionOnly || flags.selected;
}

short NATIVE_TypeWord(EntData const* e, short flavour) {
    const bool typeOnly = flavour <= 4;
    uint32_t word = 0;
    // A kept record keeps its subtype in the word as well, so that it is written back unchanged.
    if (auto const* kept = ENT_CastByClass<GenericClass>(e))
        word = typeOnly ? kept->m_sourceType
                        : uint32_t(kept->m_sourceType) << 8 | kept->m_flags.subtype;
    else
        word = typeOnly ? uint32_t(e->m_flags.type)
                        : uint32_t(e->m_flags.type) << 8 | e->m_flags.subtype;
    return static_cast<short>(static_cast<uint16_t>(word));
}

short PrepareEntList(short flavour, EntListClass* list,
                     std::vector<std::unique_ptr<EntData>>* made) {
    short visited = 0;
    if (!list || !thelist) return 0;
    constexpr short kLastFlavourWithoutStars = 8;
    EntPrefetcher ahead(thelist->GetFirst());
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        ahead.Step();
        if (visited < INT16_MAX) ++visited;
        EntData* e = el->Data();
        if (!e || e->m_flags.deleted) continue;
        if (made && flavour <= kLastFlavourWithoutStars && e->m_flags.type == ENT_POLY &&
            e->m_flags.subtype == POLY_STAR) {
            kvoList lines;
            CONVERT_Explode_dlist_to_lineList(e, &lines);
            for (long i = 0; i < lines.Qty(); ++i) {
                auto* line = static_cast<EntData*>(lines.Data(i));
                // The pieces stand for the star in a selection as the star does.
                line->m_flags.selected = e->m_flags.selected;
                made->emplace_back(line);
                list->Insert(line);
            }
            if (lines.Qty() > 0) continue;
        }
        list->Insert(e);
    }
    return visited;
}

short writedatabase(FileNameSpec* file, unsigned char selectionOnly, long stream, char mode) {
    (void)file;
    const short fileMode = selectionOnly ? 3 : 1;
    NativeModelerHooks const& modeler = NATIVE_ModelerHooks();
    if (modeler.setFileMode) modeler.setFileMode(fileMode);
    std::FILE* f = FILEIO_File(stream);
    if (!f) {
        PROMPT_Message(5, 0, nullptr);
        return 0;
    }
    const short flavour = FILE_GetExportFlavor();
    const short master = FILE_MasterVersion(flavour);
    WriteHeaderRecords(stream, mode, flavour, master);
    PROMPT_Message(4, 0, NATIVE_String(800).c_str());
    if (layerlist) layerlist->WriteLayers(0, 0, flavour);

    // The drawing's own list is never walked while records are written; the temporary list
    // holds its entities without owning them.
    EntListClass list;
    std::vector<std::unique_ptr<EntData>> exploded;
    PrepareEntList(flavour, &list, &exploded);
    // The link section holds the records of exactly the entities the entity section writes, and
    // the link counts of the entity section count those.
    LINK_SetWrittenTest(&NATIVE_WritesEntity);
    const long count = ENTU_Counts(selectionOnly ? -2 : -1, &list);
    gLeftOut = 0;
    gLastWriteReport.clear();
    if (NATIVE_StoresAtVersionProc)
        for (EntListElement* el = list.GetFirst(); el; el = el->Next())
            if (el->Data() && !el->Data()->m_flags.deleted &&
                (!selectionOnly || el->Data()->m_flags.selected) &&
                !NATIVE_StoresAtVersionProc(el->Data(), flavour))
                ++gLeftOut;
    gWritingFlavour = flavour;
    bool ok = WriteEntities(list, count, selectionOnly != 0, stream, mode, flavour) &&
              WriteSections(selectionOnly != 0, stream, mode, flavour, master, fileMode) &&
              FlushToDisk(stream);
    gWritingFlavour = -1;
    list.FreeList(0);
    if (ok && gLeftOut > 0) {
        // The count goes into the text where it says "%ld"; the text is never a format.
        std::string text = NATIVE_String(
            4130, "%ld objects cannot be stored in this file version and were left out.");
        if (size_t at = text.find("%ld"); at != std::string::npos)
            text.replace(at, 3, std::to_string(gLeftOut));
        gLastWriteReport = text;
        MSGLOG_AddErrorMsg(text.c_str(), __FILE__, __LINE__);
        PROMPT_Message(4, 0, text.c_str());
    }
    // A failed write may stop before the layers are written back from the older numbering.
    LAYER_DiscardOldTable();

    FILEIO_close_file(stream, mode);
    PROMPT_ClearStatus(1);
    PROMPT_Message(5, 0, nullptr);
    if (!ok && globals) globals->m_errorCode = kDiskFull;
    return ok ? 1 : 0;
}

void RAW_Write(FileNameSpec const& file, short kind) {
    char path[2 * kFileNameSpecText + 2];
    std::snprintf(path, sizeof path, "%s%s", file.path, file.name);
    // Beside the old file until it is whole: a failed export keeps what was there.
    FILE_ReplacingFile out(path);
    if (!out.Good()) return;
    EntListClass entities;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (e && e->CheckFlags() && (kind != 3 || e->m_flags.selected)) entities.Insert(e);
    }
    long bodies = 0, facets = 0;
    if (NativeModelerHooks const& modeler = NATIVE_ModelerHooks(); modeler.writeRAWFacets)
        facets = modeler.writeRAWFacets(entities, out.Stream(), &bodies);
    entities.FreeList(0);
    if (!out.Commit()) {
        MSGLOG_AddErrorMsg(
            ("RAW export: cannot write " + out.Target() + ": " + out.Reason()).c_str(), __FILE__,
            __LINE__);
        return;
    }
    char text[512];
    std::snprintf(text, sizeof text, "%s = %4ld\n%s = %4ld", NATIVE_String(4128).c_str(), bodies,
                  NATIVE_String(4129).c_str(), facets);
    DLG_MessageBox(text, NATIVE_String(4127).c_str(), 1);
}
