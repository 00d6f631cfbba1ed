// The faces an add-on made, selected on its solid: they stay the solid's selected faces whether
// the solid was selected before or not.
#include "app/tests/solidtools_app.h"

#include "modeling/base/kvolist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/solids/solidcrvuio.h"
#include "modeling/cad_entities/solids/solidhist.h"
#include "modeling/cad_entities/solids/solidprofiletools.h"

#include <set>
#include <vector>

namespace {

// Both helpers return sets of ids, so comparing them ignores the order of selection and drops
// repeated ids.
class AddOnFacesApp : public SolidToolsApp {
protected:
    // The kind 6 sub-objects selected on a solid.
    static std::set<long> SelectedFaces(EntData const* s) {
        std::set<long> ids;
        for (int32_t i = 0; i < s->m_numSelectPIds; ++i)
            if (s->m_selectPIds[i].kind == 6) ids.insert(s->m_selectPIds[i].id);
        return ids;
    }
    // The list holds int32_t items, so each is read back at that width and then widened to long to
    // match the ids from SelectedFaces.
    static std::set<long> FeatureFaces(SolidClass* s) {
        kvoList ids(sizeof(int32_t), 16);
        SOLIDU_GetFeatureFaceIds(s, &ids);
        std::set<long> out;
        for (long i = 0; i < ids.Qty(); ++i)
            out.insert(*static_cast<const int32_t*>(ids.Data(i)));
        return out;
    }
};

TEST_F(AddOnFacesApp, TheFacesAnAddOnMadeStaySelectedOnItsSolid) {
    // A square leaning over x = 3 .. 3.5 beside the 2 x 2 x 1 block, added onto it.
    const Pt3D q[4] = {{3, -0.5, 0.2}, {3, 0.5, 0.2}, {3.5, 0.5, 0.8}, {3.5, -0.5, 0.8}};
    Step([&] {
        FreeSnapping();
        // These globals outlive a single use of the tool, so they are set here rather than taken
        // as found.
        LastProtrudeSelect = 0;
        gAddOnDraftAngle = 0;
        AddBlock(Pt3D(0, 0, 0), 2, 2, 1);
        for (int i = 0; i < 4; ++i) {
            // The remainder closes the loop: at i = 3 the line runs from q[3] back to q[0].
            auto* l = new LineClass(q[i], q[(i + 1) % 4]);
            thelist->Insert(l);
            l->Regen();
            l->DrawAllWindows(1);
        }
        ENTLIST_UpdateWindowExtents(1);
    });
    Choose(profiles_popup, 1, 4);
    Step([&] {
        PostClickAt(Pt3D(0, 0, 1));
        // Each edge is picked at its midpoint, away from the corners it shares with its
        // neighbours; for i = 1 that is (3.25, 0.5, 0.5).
        for (int i = 0; i < 4; ++i) {
            const Pt3D& a = q[i];
            const Pt3D& b = q[(i + 1) % 4];
            PostClickAt(Pt3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2), kModShift);
        }
        PostClickAt(Pt3D(5, 0, 0));
        PostClickAt(Pt3D(1.75, 0, 0));
    });
    Escape();
    Step([this] {
        // Exactly one solid must exist before the first is taken, since indexing an empty vector
        // is undefined.
        ASSERT_EQ(Live(219).size(), 1u);
        SolidClass* s = Live(219)[0];
        const std::set<long> made = FeatureFaces(s);
        // Without this check, two empty sets would compare equal below and the test would pass
        // with no face selected.
        ASSERT_FALSE(made.empty());
        struct Case {
            const char* name;
            bool selectedBefore;
        } cases[] = {{"the solid not selected", false}, {"the solid selected whole", true}};
        for (Case const& c : cases) {
            SCOPED_TRACE(c.name);
            // Clears what the previous round selected, so that the second case starts from the
            // whole solid alone and not from the faces the first one left.
            gSelect->DeSelect(1);
            if (c.selectedBefore) gSelect->SelectOne(s, 1, 1, 1);
            s->SetSelectFaces();
            EXPECT_EQ(s->m_flags.selected, 1);
            EXPECT_EQ(SelectedFaces(s), made) << "the feature's faces, and only they";
            EXPECT_EQ(ENTSEL_GetFlagCount(0), 1) << "the solid alone is selected";
        }
        gSelect->DeSelect(1);
        WINDOW_SetFileChanged(0);
    });
    // The steps hold q by reference, so Run is called while it is still in scope.
    EXPECT_EQ(Run(), 0);
}

} // namespace
