// Booleans: results, failures that leave the inputs, deletion.

#include "foundation/kernel/tests/kernel_test_util.h"

namespace {

using BooleanTest = KernelTest;

// Two unit-overlapping boxes: a = [-1,1]^3, b = a moved by (1,1,1).
struct Pair {
    BODY* a;
    BODY* b;
};
Pair overlapping() {
    BODY* a = make_block(2, 2, 2);
    BODY* b = make_block(2, 2, 2);
    EXPECT_TRUE(api_apply_transf(b, translate_transf(SPAvector(1, 1, 1))).ok());
    return {a, b};
}

TEST_F(BooleanTest, ResultsOfTheThreeBooleans) {
    struct Case {
        const char* name;
        outcome (*op)(BODY*, BODY*);
        double volume;
        size_t faces;
    };
    const Case cases[] = {
        {"unite", api_unite, 15.0, 12},
        {"subtract", api_subtract, 7.0, 9},
        {"intersect", api_intersect, 1.0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pair p = overlapping();
        ASSERT_TRUE(c.op(p.b, p.a).ok());
        EXPECT_NEAR(volume_of(p.a), c.volume, 1e-9);
        EXPECT_EQ(faces_of(p.a).size(), c.faces);
        EXPECT_FALSE(kernel::is_live(p.b));
    }
}

TEST_F(BooleanTest, DisjointIntersectionLeavesAnEmptyBody) {
    BODY* a = make_block(1, 1, 1);
    BODY* b = make_block(1, 1, 1);
    ASSERT_TRUE(api_apply_transf(b, translate_transf(SPAvector(5, 0, 0))).ok());
    ASSERT_TRUE(api_intersect(b, a).ok());
    EXPECT_TRUE(lumps_of(a).empty());
    EXPECT_TRUE(faces_of(a).empty());
    EXPECT_EQ(a->lump(), nullptr);
    EXPECT_NEAR(volume_of(a), 0.0, 1e-12);
}

TEST_F(BooleanTest, RefusedBooleansLeaveTheirInputs) {
    BODY* blank = make_block(2, 2, 2);
    number(faces_of(blank), 1);
    const std::vector<ENTITY*> faces = faces_of(blank);
    // Made before the deletion, so no new body can take the deleted one's address.
    BODY* other = make_block(1, 1, 1);
    BODY* gone = make_block(1, 1, 1);
    ASSERT_TRUE(api_del_entity(gone).ok());

    struct Case {
        const char* name;
        BODY* tool;
        BODY* blank;
        err_mess_type error;
    };
    const Case cases[] = {
        {"null tool", nullptr, blank, NULL_ARGUMENT},
        {"null blank", other, nullptr, NULL_ARGUMENT},
        {"deleted tool", gone, blank, DELETED_ENTITY},
        {"tool is blank", blank, blank, BAD_ARGUMENT},
        {"face as tool", reinterpret_cast<BODY*>(faces[0]), blank, WRONG_ENTITY_TYPE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto op : {api_unite, api_subtract, api_intersect}) {
            EXPECT_EQ(op(c.tool, c.blank).error_number(), c.error);
            EXPECT_EQ(faces_of(blank), faces);
            EXPECT_EQ(values_of(faces), (std::vector<int>{1, 2, 3, 4, 5, 6}));
            EXPECT_NEAR(volume_of(blank), 8.0, 1e-9);
            EXPECT_TRUE(kernel::is_live(other));
        }
    }
    const outcome r = api_unite(reinterpret_cast<BODY*>(faces[0]), blank);
    ASSERT_NE(r.get_error_info(), nullptr);
    EXPECT_EQ(r.get_error_info()->entity(), faces[0]);
}

TEST_F(BooleanTest, RelaxedResolutionIsUsedAndSetBack) {
    Pair p = overlapping();
    SPAresabs = 0.0001;
    ASSERT_TRUE(api_unite(p.b, p.a).ok());
    SPAresabs = 1e-6;
    EXPECT_NEAR(volume_of(p.a), 15.0, 1e-6);
}

TEST_F(BooleanTest, DeletingEntities) {
    BODY* b = make_block(1, 1, 1);
    ENTITY* f = faces_of(b)[0];
    EXPECT_EQ(api_del_entity(f).error_number(), NOT_TOP_LEVEL);
    EXPECT_EQ(api_del_entity(nullptr).error_number(), NULL_ARGUMENT);
    ASSERT_TRUE(api_delent(b).ok());
    EXPECT_FALSE(kernel::is_live(b));
    EXPECT_FALSE(kernel::is_live(f));
    EXPECT_EQ(api_del_entity(b).error_number(), DELETED_ENTITY);
    ENTITY_LIST list;
    EXPECT_EQ(api_get_faces(f, list).error_number(), DELETED_ENTITY);
}

} // namespace
