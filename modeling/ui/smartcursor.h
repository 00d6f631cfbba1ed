#pragma once
// LEAST FORM of the snap engine, until input and snapping are built: each entity's snap data is
// a plain list of points by kind, and refreshing an entity does nothing. The engine follows the
// pointer without snapping: the current snapped point is the pointer's model point in the
// current view, and the snap entity is the entity under the pointer (within the pick aperture;
// in modify mode only a selected one) while snaps are on. Filters and guides are only counted.

#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/display/view.h"
#include "modeling/misc/entsel.h"

#include <utility>
#include <vector>

struct SCObjectData {
    std::vector<std::pair<short, Pt3D>> points;
};

inline void SC_FreeSCData(SCObjectData* data) {
    delete data;
}

class SCData {
public:
    // Refreshes the snap data of one entity.
    void UpdateEntity(EntData*) {}
    // With reset, releases the entity's snap data and gives it a new empty one; otherwise the
    // existing data, made when missing.
    SCObjectData* GetSCData(EntData* ent, short reset) {
        if (!ent) return nullptr;
        if (reset) {
            SC_FreeSCData(ent->m_scData);
            ent->m_scData = nullptr;
        }
        if (!ent->m_scData) ent->m_scData = new SCObjectData;
        return ent->m_scData;
    }
    // With pts, adds count points of the kind; without, answers how many of the kind it holds.
    void GetSCPoints(SCObjectData* data, short kind, Pt3D* pts, long* count) {
        if (!data || !count) return;
        if (pts) {
            for (long i = 0; i < *count; ++i)
                data->points.emplace_back(kind, pts[i]);
            return;
        }
        long n = 0;
        for (auto const& p : data->points)
            if (p.first == kind) ++n;
        *count = n;
    }

    // Follows the pointer at the window pixel (x, y) of the current view.
    void Track(short x, short y) {
        m_snapEntity = nullptr;
        if (!curview) return;
        curview->WinToMod(x, y, &m_curSnap.x, &m_curSnap.y, &m_curSnap.z);
        if (!m_snapsOn || !thelist) return;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (!e || !e->CheckFlags()) continue;
            if (m_inputMode == 2 && !e->m_flags.selected && e->m_numSelectPIds <= 0) continue;
            if (ENTSEL_HitsPixel(e, x, y, m_aperture)) m_snapEntity = e;
        }
    }
    // The current snapped point and the entity it lies on (null when none).
    Pt3D GetCurSnap() const { return m_curSnap; }
    EntData* GetSnapEntity() const { return m_snapEntity; }

    short SnapsEnabled(short) const { return m_snapsOn; }
    void EnableSnaps(short, short on) { m_snapsOn = on ? 1 : 0; }
    void DisableSnaps(short) { m_snapsOn = 0; }
    void SetFilterOption(short option, short, short) { m_filterOption = option; }
    void UpdateInternalMasks() {}
    // Resets the snap cursor.
    void InitCursor(short) { ++m_cursorResets; }
    void pushFilterSettings() { ++m_filterDepth; }
    void popFilterSettings() {
        if (m_filterDepth > 0) --m_filterDepth;
    }
    // Guides for the point being dragged.
    void AddPerpTangents(Pt3D const&, Pt3D const&, Pt3D const&) { ++m_perpTangents; }
    void AddEntAlignments(EntData*) { ++m_alignments; }

    unsigned char m_newDrag = 0;   // set when a new drag of a box handle begins
    unsigned char m_inputMode = 0; // 2 in the modify tool
    unsigned char m_dragMode = 0;  // set while a selection is dragged
    unsigned char m_snapFlag = 1;  // cleared while the modify tool deselects everything
    short m_aperture = 4;          // the pick aperture, pixels
    short m_snapsOn = 1;
    short m_filterOption = 0;
    long m_filterDepth = 0;
    long m_cursorResets = 0;
    long m_perpTangents = 0;
    long m_alignments = 0;
    Pt3D m_curSnap;
    EntData* m_snapEntity = nullptr;
};

inline SCData SmartCursor;

// Draws the dashed alignment stroke between two model points in the current view (extend
// stretches it over the view); nothing is drawn in this form.
inline void SC_DrawAlignment(Pt3D const& a, Pt3D const& b, short extend, short mode) {
    (void)a;
    (void)b;
    (void)extend;
    (void)mode;
}
