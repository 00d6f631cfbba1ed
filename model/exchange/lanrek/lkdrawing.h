#pragma once
// What the legacy record layer needs of the drawing a file is read into or written from. The
// import and the export implement it; every operation has a default that does nothing, so the
// record layer can also read or write a file on its own.
//
// Reading hands over each record once it is complete (Object), and brackets the member records
// of groups, walls, hatches and volumes, the trim data of NURBS surfaces and the group lists of
// the symbol table, so that the drawing knows where the entities it makes from members belong.
// A record whose reading failed is not handed over; a begun bracket is always ended.

#include "model/exchange/lanrek/lkio.h"

#include <string>
#include <vector>

struct lkNurbSurf;

// One view definition of the view definitions section.
struct lkViewDef {
    lkString title;
    int32_t value = 0;
    double points[3][3]{};
};

class lkDrawing {
public:
    virtual ~lkDrawing() = default;

    // Layer table (reading). The layer of that name is created or found: its id, -1 when none.
    virtual bool DisplayAllLayers() { return false; }
    virtual bool SetsWorkLayer() { return false; }
    virtual int CreateLayer(const char* name, short visible, unsigned char colorIndex) {
        return -1;
    }
    virtual void WorkLayer(const char* name) {}

    // Symbol table (reading): while the group of a symbol is read, and the symbol definition
    // made for an entry (null when none).
    virtual void PartOfSymbol(bool on) {}
    virtual EntData* Symbol(lkSymbolEntry& entry, EntData* group) { return nullptr; }

    // View definitions other than the standard views.
    virtual void ViewDefinition(lkViewDef& definition) {}

    // A group of the 'G' list: the group made before its member records (null when none) and
    // after them.
    virtual EntData* BeginGroup() { return nullptr; }
    virtual void EndGroup(EntData* group) {}

    // Object records: a complete record of a class without members (its classId tells which).
    virtual void Object(gobject& record) {}
    // A record of a class this system does not read (by the name the file gives its class),
    // skipped by its length.
    virtual void Skipped(const char* className) {}
    // Groups (45), walls (49), hatches (61, 62) and volumes (74): the record as read before its
    // members, and after them (groups with their transform).
    virtual void BeginMembers(gobject& record) {}
    virtual void EndMembers(gobject& record) {}
    // Before each member record of a group, wall or hatch, and after it (with the class id the
    // record layer answered, 0 for a class it skipped) unless the reading ended there.
    virtual void BeginMember() {}
    virtual void EndMember(int classId) {}
    // The member records of a container or of a 'G' list group ended (an end marker or an
    // unreadable record header) with this many of its count not read.
    virtual void MembersCut(int32_t missing) {}
    // Before each member of a volume: its kind (nonzero a curve, 0 a surface).
    virtual void VolumeMember(int kind) {}
    // A record of a class read here, of a version not newer than this reader's, whose fields
    // did not end where its length does (a damaged count or length inside it): its length and
    // the bytes its fields took. The record layer goes on at the record's end.
    virtual void PartlyRead(int classId, long length, long read) {}
    // The trim data of a NURBS surface, read before the surface is handed over with Object:
    // before each loop of curve records, with the loop's flags (bit 0: its region is ignored).
    virtual void BeginTrim(lkNurbSurf& surface) {}
    virtual void TrimLoop(lkNurbSurf& surface, int flags) {}
    virtual void EndTrim(lkNurbSurf& surface) {}

    // Writing: the drawing's user layers, in order.
    virtual void UserLayers(std::vector<lkLayerInfo>& layers) {}
    // Writing: the symbol table's entries ("S G l 3d s" each: name, member records, value,
    // insertion point, flag). The export writes none.
    virtual int32_t SymbolCount() { return 0; }
    virtual void WriteSymbol(io_buf* io, int32_t index) {}
};
