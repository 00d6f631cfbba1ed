#pragma once
// The drawings of the many-links tests: rounds of lines, arcs, circles, B-splines, texts,
// points and groups, with symbol definitions whose instances outnumber what an entity's record
// can count of its links; and the check that an opened drawing holds all of it.
#include "app/tests/running_app.h"

#include "foundation/base/kvolist.h"
#include "model/annotations/group.h"
#include "model/annotations/symbol.h"
#include "model/annotations/text.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/point.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/pwapi.h"
#include "model/filemgr/native_reader.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace manylinks {

// What a drawing was made of: entities by type, and the instances of each definition.
struct Made {
    long entities = 0;
    std::map<int, long> kinds;
    long instancesEach = 0;
    long groups = 0;
};

inline void Put(EntData* e, Made& made) {
    thelist->Insert(e);
    ++made.entities;
    ++made.kinds[e->m_flags.type];
}

// Into the current drawing: `rounds` rounds of eighteen entities (seven lines, two arcs, a
// circle, two B-splines, two texts, a point and a group of two lines), then `definitions`
// symbol definitions of two lines each and `instances` instances shared among them in turn.
inline Made MakeDrawing(long rounds, long instances, int definitions) {
    Made made;
    for (long r = 0; r < rounds; ++r) {
        const double x = double(r % 1000) * 20.0, y = double(r / 1000) * 20.0;
        for (int k = 0; k < 7; ++k)
            Put(new LineClass(Pt3D(x, y + k, 0), Pt3D(x + 4, y + k + 0.5, 0)), made);
        for (int k = 0; k < 2; ++k)
            Put(new CircleClass(Pt3D(x + 6, y + 3 * k, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.0, 10,
                                200),
                made);
        Put(new CircleClass(Pt3D(x + 9, y, 0), 0.5), made);
        for (int k = 0; k < 2; ++k) {
            const Pt3D through[4] = {
                {x, y + 8 + k, 0}, {x + 1, y + 9 + k, 0}, {x + 2, y + 8 + k, 0}, {x + 3, y + 9, 0}};
            Put(new BSplClass(through, 4, 3), made);
        }
        for (int k = 0; k < 2; ++k) {
            TextClass* t = nullptr;
            EXPECT_EQ(pw_Text(Pt3D(x, y + 12 + k, 0), &t), 0);
            char text[32];
            std::snprintf(text, sizeof text, "R%ld.%d", r, k);
            pw_strText(text, t);
            Put(t, made);
        }
        PointClass* p = nullptr;
        EXPECT_EQ(pw_Point(Pt3D(x + 12, y, 0), &p), 0);
        Put(p, made);
        GroupClass* g = nullptr;
        EXPECT_EQ(pw_Group(nullptr, &g), 0);
        for (int k = 0; k < 2; ++k) {
            auto* member = new LineClass(Pt3D(x + 14, y + k, 0), Pt3D(x + 16, y + k, 0));
            Put(member, made);
            pw_GroupAdd(member, g);
        }
        Put(g, made);
        ++made.groups;
    }
    std::vector<SymbolClass*> defs;
    for (int d = 0; d < definitions; ++d) {
        SymbolClass* def = nullptr;
        EXPECT_EQ(pw_Symbol(Pt3D(0, 0, 0), ("PART" + std::to_string(d)).c_str(), &def), 0);
        for (int k = 0; k < 2; ++k) {
            auto* member = new LineClass(Pt3D(0, k, 0), Pt3D(1 + d, k, 0));
            Put(member, made);
            pw_SymbolAdd(def, member);
        }
        Put(def, made);
        defs.push_back(def);
    }
    for (long i = 0; i < instances && !defs.empty(); ++i) {
        Pt3D at(double(i % 1000) * 3.0, -10.0 - double(i / 1000) * 3.0, 0);
        SymbolClass* instance = SYMBOL_CreateInstance(defs[size_t(i) % defs.size()], 1, &at, 0,
                                                      Pt3D(1, 1, 1), Pt3D(0, 0, 0));
        EXPECT_NE(instance, nullptr);
        if (!instance) break;
        instance->Regen();
        Put(instance, made);
    }
    made.instancesEach = defs.empty() ? 0 : instances / long(defs.size());
    return made;
}

// The current drawing holds what was made: every entity of every kind, every definition's
// instances and every group's members, and the read said nothing was lost.
inline void ExpectSame(Made const& made) {
    EXPECT_EQ(NATIVE_LastReadReport(), "");
    long entities = 0, groups = 0;
    std::map<int, long> kinds;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || e->m_flags.deleted) continue;
        ++entities;
        ++kinds[e->m_flags.type];
        if (e->m_flags.type == ENT_SYMBOL && e->m_flags.subtype == 1) {
            EXPECT_EQ(SYMBOL_CountInstances(static_cast<SymbolClass*>(e)), made.instancesEach);
            EXPECT_EQ(SYMBOL_Members(e).size(), 2u);
        }
        if (e->m_flags.type == ENT_GROUP) {
            ++groups;
            kvoList members;
            GROUP_Expand(static_cast<GroupClass*>(e), &members, 0, nullptr);
            EXPECT_EQ(members.Qty(), 2);
        }
    }
    EXPECT_EQ(entities, made.entities);
    EXPECT_EQ(kinds, made.kinds);
    EXPECT_EQ(groups, made.groups);
}

} // namespace manylinks
