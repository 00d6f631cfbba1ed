// The trim arrows a cutter shows: every curve of a group (nested ones too) shows them, and
// showing them reads no event meant for the next pick.
#include "tools/solids/solidtrimuio.h"

#include "model/annotations/group.h"
#include "model/curves/line.h"
#include "model/solids/tests/solidtools_fixture.h"

namespace {

class TrimArrows : public SolidTools {};

TEST_F(TrimArrows, AGroupsCurvesShowThemAndNoEventIsRead) {
    LineClass lc(Pt3D(1, 1, 0), Pt3D(1, 2, 0)), la(Pt3D(0, 0, 0), Pt3D(1, 0, 0)),
        lb(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    LineClass *a = &la, *b = &lb, *c = &lc;
    GroupClass inner;
    GROUP_AddMember(&inner, c);
    GroupClass group;
    for (EntData* m : std::vector<EntData*>{a, b, &inner})
        GROUP_AddMember(&group, m);
    script_.PostKeyDown('x', 7);
    DrawTrimDirection(&group, Pt3D(0, 0, 3));
    EXPECT_FALSE(script_.Exhausted()) << "the pending key is still there for the next pick";
    for (LineClass* l : {a, b, c})
        EXPECT_EQ(l->QryTrimArrowsOn(), 1);
    // Other entities than curves, groups and modeler surfaces show nothing.
    SolidClass solid;
    DrawTrimDirection(&solid, Pt3D(0, 0, 1));
    EXPECT_EQ(solid.m_flags.displayBits & ENT_SHOW_DIRECTION, 0);
    EXPECT_FALSE(script_.Exhausted());
}

} // namespace
