#pragma once
// Whether every link record of a list's entities points at an entity of that list: one pointing
// elsewhere points at an entity that was freed, or will be once its own list goes.
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"

#include <gtest/gtest.h>

#include <unordered_map>

inline ::testing::AssertionResult LinksStayIn(EntListClass* list, const char* what) {
    std::unordered_map<const EntData*, int> listed; // entity: its place in the list
    for (EntListElement* el = list ? list->GetFirst() : nullptr; el; el = el->Next())
        listed.emplace(el->Data(), int(listed.size()));
    for (EntListElement* el = list ? list->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        for (const SmartStruct* r = e ? e->m_links : nullptr; r; r = r->next)
            if (r->target && !listed.count(r->target))
                return ::testing::AssertionFailure()
                       << "entity " << listed[e] << " (type " << int(e->m_flags.type) << " subtype "
                       << int(e->m_flags.subtype) << ") links kind " << int(r->kind)
                       << " to an entity outside " << what;
    }
    return ::testing::AssertionSuccess();
}
