#pragma once
// SEAM between the native drawing file and the modeler binding. The writer and reader hand the
// drawing's modeler data to the binding through these hooks: the file mode before the entity
// records are written, the SAT version of an export, the embedded modeler block that older
// forms (master version below 2) carry after the drawing-wide sections, the SAT text in front
// of the binary magic, and the raw-triangle export. Modeler data inside entity records is the
// entity classes' own business and does not pass here.
//
// Until the binding installs its hooks, a drawing carries no modeler data: the embedded block is
// written empty, an embedded block that is read is skipped by its size, no SAT prefix is
// written and the raw-triangle export finds no bodies.

class EntData;
class EntListClass;
class FileNameSpec;

struct NativeModelerHooks {
    // GEI_SetFileMode: 1 the whole drawing is written, 3 the selection.
    void (*setFileMode)(short mode) = nullptr;
    // GEI_GetGEVersion: the SAT version to write for the current export flavour.
    void (*getVersion)(unsigned* major, unsigned* minor) = nullptr;
    // GEI_EmbedAcisData: the drawing's modeler bodies as one block at the stream's position;
    // false when they could not be written (no bodies to write is no failure), which fails the
    // save, as a stream error afterwards does.
    bool (*embedData)(long stream, char mode, unsigned major, unsigned minor,
                      short fileMode) = nullptr;
    // GEI_ReadSAT: reads the embedded block of size bytes (counted from its size field, which
    // has just been read; the stream stands behind it) and binds its bodies to the entities read
    // behind previousLast by entity id. textForm is 1 when the block is SAT text. Non-zero on
    // success; the reader then carries on behind the block whatever the hook consumed.
    short (*readEmbedded)(FileNameSpec& file, long stream, char mode, short textForm,
                          EntData* previousLast, long size) = nullptr;
    // GEI_WriteSAT in front of the binary magic (export flavours above 7): answers 1 when a
    // complete SAT block was written. The hook decides on the "SaveWithSATFile" preference.
    short (*writeSATPrefix)(long stream) = nullptr;
    // GEI_WriteRAWFacets: the facets of the entities' bodies as raw triangles; the number of
    // facets, with the number of bodies in *bodies.
    long (*writeRAWFacets)(EntListClass const& entities, void* file, long* bodies) = nullptr;
    // Called once a read has ended, read or failed: what the binding kept for the entities of
    // that read (the placeholders of the older forms) is let go.
    void (*readDone)() = nullptr;
    // How many of the entities behind previousLast in the current list the binding has set
    // unreadable (their modeler data could not be read) since the last call; it forgets them.
    // The reader calls it as a read starts and once its entities and sections are read, and
    // tells the user how many.
    long (*takeUnreadable)(EntData* previousLast) = nullptr;
};

// Installs the binding's hooks (and its SAT prefix writer with the file stream); a default
// struct removes them.
void NATIVE_SetModelerHooks(NativeModelerHooks const& hooks);
NativeModelerHooks const& NATIVE_ModelerHooks();
