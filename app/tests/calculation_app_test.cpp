// Calculation entities in the running application: their texts and name, or no texts at all,
// come back from both file forms.
#include "app/tests/running_app.h"

#include "model/annotations/calculation.h"

#include <string>
#include <vector>

namespace {

class CalculationApp : public RunningApp {
protected:
    // Walks the global entity list from its head and keeps list order, which the test relies on
    // when it takes index 0 as the entity with texts and index 1 as the one without. Entities
    // flagged deleted are passed over.
    static std::vector<CalculationClass*> Calculations() {
        std::vector<CalculationClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (EntData* d = e->Data();
                d && !d->m_flags.deleted && d->m_flags.type == ENT_CALCULATION)
                out.push_back(static_cast<CalculationClass*>(d));
        return out;
    }
};

TEST_F(CalculationApp, TextsAndNameComeBackFromBothFileForms) {
    Step([] {
        auto* full = new CalculationClass;
        const Pt3D at(3, 4, 0);
        full->AssignPts(&at, 1);
        full->SetTexts("a = 2 * b", "b = 1.5");
        full->SetName("sizes");
        thelist->Insert(full);
        auto* empty = new CalculationClass;
        empty->AssignPts(&at, 1);
        thelist->Insert(empty);
    });
    // The second pass saves what the first one read back, so the entities checked for mode 1 have
    // already been through mode 2.
    for (char mode : {char(2), char(1)}) {
        Step([this, mode] {
            SCOPED_TRACE(int(mode));
            // The char is promoted to int here, so the names end in calc2.qm and calc1.qm.
            SaveAndReopen(root + "docs/calc" + std::to_string(mode) + ".qm", mode);
            const std::vector<CalculationClass*> back = Calculations();
            // Stops this step before the indexing below could run past the end.
            ASSERT_EQ(back.size(), 2u);
            ASSERT_NE(back[0]->First(), nullptr);
            EXPECT_STREQ(back[0]->First(), "a = 2 * b");
            EXPECT_STREQ(back[0]->Second(), "b = 1.5");
            char name[32] = {};
            back[0]->GetName(name, sizeof name);
            EXPECT_STREQ(name, "sizes");
            // Compared with a null pointer, so an empty string read back would fail too.
            EXPECT_EQ(back[1]->First(), nullptr) << "no text stays none";
            EXPECT_EQ(back[1]->Second(), nullptr);
            EXPECT_EQ(back[1]->m_pts[0].y, 4);
            WINDOW_SetFileChanged(0);
        });
    }
    EXPECT_EQ(Run(), 0);
}

} // namespace
