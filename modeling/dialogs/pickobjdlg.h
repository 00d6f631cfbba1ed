#pragma once
// LEAST FORM of the pick dialog that settles an ambiguous click, until the inquiry dialogs are
// built: it is answered by a responder (a test's script) that marks the candidate the user
// chose through Choose; without a responder it is cancelled.

#include "modeling/cad_entities/core/entdata.h"
#include "modeling/misc/entsel.h"

#include <functional>
#include <string>
#include <vector>

class kvoPickObjDlgC;

// Answers the dialog: non-zero for OK (after Choose), 0 for Cancel.
using kvoPickObjDlgResponder = std::function<short(kvoPickObjDlgC&)>;
inline kvoPickObjDlgResponder& kvoPickObjDlgResponderSlot() {
    static kvoPickObjDlgResponder responder;
    return responder;
}

class kvoPickObjDlgC {
public:
    kvoPickObjDlgC(SelectInfoStruct* candidates, short count, SelectStruct const& request,
                   std::vector<EntData*>* pickList, std::string title, unsigned long flags)
        : m_candidates(candidates), m_count(count), m_request(request), m_pickList(pickList),
          m_title(std::move(title)), m_flags(flags) {}

    short Count() const { return m_count; }
    SelectInfoStruct const& Candidate(short i) const { return m_candidates[i]; }
    std::string const& Title() const { return m_title; }
    unsigned long Flags() const { return m_flags; }

    // Marks candidate i as the user's choice: a face or edge of a solid or modeler surface by
    // its id among the entity's selected sub-objects, anything else by its selected byte.
    void Choose(short i) {
        if (i < 0 || i >= m_count) return;
        SelectInfoStruct& c = m_candidates[i];
        EntData* e = c.entity;
        if (!e) return;
        const int32_t type = e->m_flags.type;
        if ((type == ENT_SOLID || type == ENT_ASURF) && (c.kind == 5 || c.kind == 6) &&
            c.pickCount > 0)
            e->AddSelectPId(c.pickIds[0], c.kind);
        else
            e->m_flags.selected = 1;
    }

    // Runs modally; 0 when cancelled.
    short Run() {
        auto& responder = kvoPickObjDlgResponderSlot();
        return responder ? responder(*this) : 0;
    }

private:
    SelectInfoStruct* m_candidates;
    short m_count;
    SelectStruct m_request;
    std::vector<EntData*>* m_pickList;
    std::string m_title;
    unsigned long m_flags;
};
