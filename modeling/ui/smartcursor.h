#pragma once
// LEAST FORM of the snap engine, until input and snapping are built: each entity's snap data is
// a plain list of points by kind, and refreshing an entity does nothing.

#include "modeling/cad_entities/core/entdata.h"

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

    unsigned char m_newDrag = 0; // set when a new drag of a box handle begins
};

inline SCData SmartCursor;
