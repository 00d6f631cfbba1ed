// The variable relations of drawings in the running application: saved in both file forms and
// opened again they come back with the variables, a new drawing starts with none, and the same
// file opened in two windows gives each window its pairs once, kept apart as windows change.
#include "app/tests/running_app.h"
#include "model/annotations/varequation.h"
#include "model/annotations/varrelations.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The helpers work on the global varList and varRelations, which the test sees change with the
// current window: UpdateGlobalPtrs(1) on a window brings in that window's own.
class VarRelationsApp : public RunningApp {
protected:
    // The list is made on first use, and snprintf cuts a name or expression that is longer than
    // its field.
    static void AddVariable(const char* name, const char* expression, double value) {
        if (!varList) varList = new kvoList();
        auto* v = new VarEquation(5);
        std::snprintf(v->name, sizeof v->name, "%s", name);
        std::snprintf(v->expression, sizeof v->expression, "%s", expression);
        v->value = value;
        v->state = 2;
        varList->Add(v);
    }
    // Gives strings such as "h=w+1" in list order, so a changed order fails the comparison too.
    // Values are not part of it, and a null varList gives an empty result.
    static std::vector<std::string> Variables() {
        std::vector<std::string> out;
        for (long i = 0; varList && i < varList->Qty(); ++i) {
            auto* v = static_cast<VarEquation*>(varList->Data(i));
            out.push_back(std::string(v->name) + "=" + v->expression);
        }
        return out;
    }
    // Searches by id, since an id need not be the slot number; slots that hold no drawing window
    // are passed over.
    static kvoDrawWindowClass* Window(short id) {
        for (short s = 0; s < WINDOW_Count(); ++s)
            if (auto* w = dynamic_cast<kvoDrawWindowClass*>(WINDOW_AtSlot(s)); w && w->id == id)
                return w;
        return nullptr;
    }
};

TEST_F(VarRelationsApp, EachDrawingKeepsItsRelationsThroughSaveReopenAndWindowChanges) {
    std::vector<VarRelationStore::Pair> pairs;
    std::vector<std::string> variables;
    Step([&] {
        AddVariable("w", "2*3", 6);
        AddVariable("h", "w+1", 7);
        VarRelationStore& store = VAR_Relations();
        store.Add("h", "w");
        // This pair and the next point at each other, so a cycle has to survive saving as well as
        // the plain pair before it.
        store.Add("b", "a");
        store.Add("a", "b");
        pairs = store.Pairs();
        variables = Variables();
    });
    // The step runs after this loop has ended, so name and mode are captured by value.
    for (auto [name, mode] : {std::pair<const char*, char>{"rel.qmb", 2}, {"rel.qma", 1}})
        Step([&, name, mode] {
            SCOPED_TRACE(name);
            ASSERT_NO_FATAL_FAILURE(SaveAndReopen(root + "docs/" + name, mode));
            ASSERT_NE(varRelations, nullptr);
            EXPECT_EQ(varRelations->Pairs(), pairs);
            EXPECT_EQ(Variables(), variables);
            WINDOW_SetFileChanged(0);
        });
    Step([&] {
        ASSERT_EQ(WINDOW_AddDrawing(0), 1);
        // A null pointer and an empty store both count as no relations.
        EXPECT_TRUE(!varRelations || varRelations->Empty()) << "a new drawing has none";
        EXPECT_TRUE(Variables().empty());
        ASSERT_NO_FATAL_FAILURE(Reopen(root + "docs/rel.qmb", 2));
        const short first = CurrentId();
        ASSERT_NO_FATAL_FAILURE(Reopen(root + "docs/rel.qmb", 2));
        const short second = CurrentId();
        ASSERT_NE(first, second);
        // Going round twice matters: pairs that were added again on a window's return would show
        // up doubled on the second visit.
        for (short id : {first, second, first, second}) {
            SCOPED_TRACE(id);
            ASSERT_NE(Window(id), nullptr);
            Window(id)->UpdateGlobalPtrs(1);
            ASSERT_NE(varRelations, nullptr);
            EXPECT_EQ(varRelations->Pairs(), pairs) << "each window has its pairs once";
        }
        // A change in one drawing stays in it.
        VAR_Relations().Add("h", "extra");
        // The extra pair went into the second window, the last one made current, so the first must
        // still match.
        Window(first)->UpdateGlobalPtrs(1);
        EXPECT_EQ(varRelations->Pairs(), pairs);
        for (short s = 0; s < WINDOW_Count(); ++s)
            if (auto* w = dynamic_cast<kvoDrawWindowClass*>(WINDOW_AtSlot(s))) {
                // WINDOW_SetFileChanged takes no window, so each drawing is made current before
                // its mark is cleared.
                w->UpdateGlobalPtrs(1);
                WINDOW_SetFileChanged(0);
            }
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
