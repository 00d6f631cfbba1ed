#pragma once
// The pick list that settles an ambiguous single pick: the candidates under the cursor as rows
// beside it. The row under the mouse is highlighted in the drawing, a click on a row chooses it,
// a click outside the list cancels; the choice comes back in the candidates' selection states.
// A responder (a test's script) may answer in place of the modal list.

#include "interaction/selection/entsel.h"
#include "interaction/ui/dialogc.h"
#include "model/entities/entdata.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class kvoListControl;
class kvoPickObjDlgC;

// Answers the dialog: non-zero for OK (after Choose), 0 for Cancel.
using kvoPickObjDlgResponder = std::function<short(kvoPickObjDlgC&)>;
inline kvoPickObjDlgResponder& kvoPickObjDlgResponderSlot() {
    static kvoPickObjDlgResponder responder;
    return responder;
}

class kvoPickObjDlgC : public kvoDialog {
public:
    // The hits are the selection manager's candidates, its hit count of them valid.
    kvoPickObjDlgC(SelectInfoStruct* hits, SelectStruct const* mask, unsigned userValue,
                   unsigned flags);
    // With the caller's objects offered together as a first row under the label.
    kvoPickObjDlgC(SelectInfoStruct* hits, SelectStruct const* mask, std::vector<EntData*>& group,
                   std::string label);
    ~kvoPickObjDlgC() override;

    short DispatchEvent(unsigned id, kvoEvent& event) override;

    // The responder when one is set, else the modal list; 1 when a row was chosen.
    short Run();

    // For a responder: the hits offered, hit i, and the mark of hit i as the user's choice, as a
    // click on its row marks it (its entity selected and, when the request asks for faces or
    // edges, the face or edge among the entity's selected parts).
    short Count() const;
    SelectInfoStruct const& Candidate(short i) const { return hits[i]; }
    void Choose(short i);

private:
    void _CreateControls();
    void _LoadObjectList();
    void _AddRow(std::string const& text, int32_t hit);
    void _Show(kvoEvent& event);
    void _UpdateEnts();
    // Marks (or unmarks) hit i's face or edge on its solid or surface when the request asks for
    // faces or edges.
    void _MarkPart(short i, bool on);
    void _FinalizeSelection(bool accept);
    int32_t _CurrentHit() const;
    int32_t _CurrentRow() const;

    short pickOnClick = 1;
    int32_t hoverRow = -1;
    SelectInfoStruct* hits;
    SelectStruct const* mask;
    kvoListControl* m_list = nullptr;
    kvoControl* m_ok = nullptr;
    kvoControl* m_cancel = nullptr;
    std::vector<int32_t> rowHits;
    std::vector<EntData*> group;
    std::string groupLabel;
};
