#pragma once
// LEAST FORM of the group entity, until groups are built: an entity of type 22 that owns its
// member entities, in order.

#include "modeling/base/kvolist.h"
#include "modeling/cad_entities/core/entdata.h"

#include <vector>

class GroupClass : public EntData {
public:
    GroupClass() { m_flags.SetType(ENT_GROUP); }
    ~GroupClass() override {
        for (EntData* e : m_members)
            delete e;
    }

    // Appends the curves among the members to curves (in member order in this form).
    void GetCurves(kvoList* curves) const {
        if (!curves) return;
        for (EntData* e : m_members)
            if (e && e->ClassType() == ENT_CLASS_CURVE) curves->Add(e);
    }

    std::vector<EntData*> m_members;
};
