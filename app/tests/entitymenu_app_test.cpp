// The entity menu of a right click on a solid in the running application: a block's menu copies
// its history and makes an instance of it, whose menu selects the solid it was made from.
#include "app/tests/running_app.h"

#include "app/tests/menu_labels.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/smartpop.h"
#include "interaction/ui/smartpop_select.h"
#include "model/solids/primitives.h"
#include "model/solids/solidsubtypes.h"
#include "model/undo/undo.h"
#include "platform/ui/menubar.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using menutest::gLabels;
using menutest::gPick;
using menutest::PickByLabel;

bool Offered(unsigned id) {
    return std::find(gLabels.begin(), gLabels.end(), SS_Text(id)) != gLabels.end();
}

// The menu of one object with the item of that string chosen.
void Choose(EntData* e, unsigned id) {
    SMARTPOP_menuObserver = &PickByLabel;
    gPick = SS_Text(id);
    std::vector<EntData*> targets{e};
    HandleEntSelectedPopup(targets, nullptr, nullptr, 100, 100);
    SMARTPOP_menuObserver = nullptr;
}

std::vector<EntData*> LiveSolids() {
    std::vector<EntData*> out;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (EntData* e = el->Data();
            e && !e->m_flags.deleted && e->m_flags.membership == 0 && e->m_flags.type == ENT_SOLID)
            out.push_back(e);
    return out;
}

class EntityMenuApp : public RunningApp {};

TEST_F(EntityMenuApp, ABlockCopiesItsHistoryAndAnInstanceSelectsItsSource) {
    Step([&] {
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        ASSERT_EQ(block->Regen(), 1);
        ASSERT_TRUE(thelist->Insert(block));
        block->SetPartName("Bracket");
        auto partName = [](EntData* e) {
            char name[256] = {};
            return std::string(e->GetPartName(name, sizeof name));
        };

        Choose(block, kStr4616_CopyWithHistory);
        EXPECT_TRUE(Offered(kStr4615_MakeInstance));
        EXPECT_FALSE(Offered(kStr4614_SelectParent)) << "a block is no instance";
        const std::vector<EntData*> solids = LiveSolids();
        ASSERT_EQ(solids.size(), 2u) << "the block and its copy";
        EntData* copy = solids[0] == block ? solids[1] : solids[0];
        EXPECT_EQ(copy->m_flags.type, ENT_SOLID);
        EXPECT_EQ(copy->m_flags.selected, 1) << "the copy is selected alone";
        EXPECT_EQ(block->m_flags.selected, 0);
        UNDO_UndoCmd(0);
        EXPECT_NE(copy->m_flags.deleted, 0) << "one undo takes the copy away";

        // A copy without history is a part of its own under the block's name.
        Choose(block, kStr5273_CopyWithoutHistory);
        std::vector<EntData*> plain = LiveSolids();
        ASSERT_EQ(plain.size(), 2u);
        EntData* alone = plain[0] == block ? plain[1] : plain[0];
        EXPECT_EQ(partName(alone), "Bracket");
        UNDO_UndoCmd(0);

        Choose(block, kStr4615_MakeInstance);
        std::vector<EntData*> now = LiveSolids();
        EntData* inst = nullptr;
        for (EntData* e : now)
            if (e->m_flags.subtype == kSolidInstance) inst = e;
        ASSERT_NE(inst, nullptr) << "Make Instance made one";
        EXPECT_EQ(partName(inst), "Bracket");
        SMARTPOP_Select::Clear(0);
        Choose(inst, kStr4614_SelectParent);
        EXPECT_FALSE(Offered(kStr4615_MakeInstance)) << "an instance makes none of itself";
        EXPECT_EQ(inst->m_flags.selected, 1);
        EXPECT_EQ(block->m_flags.selected, 1) << "its source joins the selection";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
