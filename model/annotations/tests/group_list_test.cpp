// Groups made of a list and their members listed, flat or through nested groups.
#include "model/annotations/group.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::vector<EntData*> Items(kvoList const& list) {
    std::vector<EntData*> out;
    for (long i = 0; i < list.Qty(); ++i)
        out.push_back(static_cast<EntData*>(list.Data(i)));
    return out;
}

TEST(GroupList, AGroupOfAListShowsItsMembersAndExpandsFlatOrNested) {
    EntData a, b, c;
    kvoList inner;
    inner.Add(&b);
    inner.Add(&c);
    // The nested group is built first, so that it can go into the outer list as an ordinary member
    // beside a.
    std::unique_ptr<GroupClass> nested(GROUP_CreateFromList(&inner));
    ASSERT_NE(nested, nullptr);
    kvoList outer;
    outer.Add(&a);
    outer.Add(nested.get());
    std::unique_ptr<GroupClass> group(GROUP_CreateFromList(&outer));
    ASSERT_NE(group, nullptr);
    // b and c are members of the inner group, a and the inner group itself of the outer one, so
    // all four must carry the mark.
    for (EntData* e : {&a, &b, &c, static_cast<EntData*>(nested.get())})
        EXPECT_EQ(e->m_flags.membership, 2) << "shown through its group";

    struct Case {
        const char* name;
        short recurse;
        std::vector<EntData*> members;
    } const cases[] = {
        {"flat", 0, {&a, nested.get()}},
        {"nested groups give their members", 1, {&a, &b, &c}},
    };
    // Without recursion the nested group is given as it stands; with it, b and c take its place in
    // the order and the group itself is left out.
    for (Case const& k : cases) {
        SCOPED_TRACE(k.name);
        kvoList out;
        GROUP_Expand(group.get(), &out, k.recurse, nullptr);
        EXPECT_EQ(Items(out), k.members);
    }
    kvoList empty;
    EXPECT_EQ(GROUP_CreateFromList(&empty), nullptr);
    EXPECT_EQ(GROUP_CreateFromList(nullptr), nullptr);
    // The links come off by hand while all five entities still exist, before any destructor runs.
    for (EntData* e : {static_cast<EntData*>(group.get()), static_cast<EntData*>(nested.get())})
        LINK_RemoveLinks(e, 0, 0);
}

} // namespace
