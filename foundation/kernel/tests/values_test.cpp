/*
 * Checks the kernel's value types (vectors, intervals, boxes, transforms) and its entity list and
 * type registration against results worked out by hand. Each test builds its own objects, so the
 * tests can run in any order; only registered type names outlive a test. Transforms apply to a
 * value on their left, so a product reads left to right in order of application. The list tests
 * follow positions: what an entry's index is after adds, repeats and removals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/spa_values.h"
#include "foundation/kernel/topology.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Compares each coordinate with an absolute tolerance. A failure is reported at the lines in here,
// not at the caller, and the test carries on.
void expect_near(const SPAposition& a, const SPAposition& b, double tol = 1e-12) {
    EXPECT_NEAR(a.x(), b.x(), tol);
    EXPECT_NEAR(a.y(), b.y(), tol);
    EXPECT_NEAR(a.z(), b.z(), tol);
}

TEST(SpaValues, VectorArithmetic) {
    const SPAvector a(1, 2, 3), b(4, 5, 6);
    EXPECT_DOUBLE_EQ(a % b, 32.0);
    const SPAvector c = a * b; // cross product
    EXPECT_DOUBLE_EQ(c.x(), -3.0);
    EXPECT_DOUBLE_EQ(c.y(), 6.0);
    EXPECT_DOUBLE_EQ(c.z(), -3.0);
    EXPECT_DOUBLE_EQ((a - b).len_sq(), 27.0);
    expect_near(SPAposition(1, 1, 1) + a, SPAposition(2, 3, 4));
    EXPECT_DOUBLE_EQ(distance_to_point(SPAposition(0, 0, 0), SPAposition(3, 4, 0)), 5.0);
    const SPAunit_vector u = normalise(SPAvector(0, 3, 4));
    EXPECT_DOUBLE_EQ(u.y(), 0.6);
    EXPECT_DOUBLE_EQ(static_cast<SPAvector>(u).len(), 1.0);
    EXPECT_EQ(static_cast<SPAvector>(normalise(SPAvector())).len(), 0.0); // zero stays zero
}

TEST(SpaValues, IntervalsAndBoxes) {
    const SPAinterval i(1.0, 3.0);
    EXPECT_DOUBLE_EQ(i.length(), 2.0);
    EXPECT_TRUE(i.contains(3.0));
    // Negating swaps the ends as well as their signs, so [1, 3] becomes [-3, -1] and start stays
    // below end.
    const SPAinterval r = -i;
    EXPECT_DOUBLE_EQ(r.start_pt(), -3.0);
    EXPECT_DOUBLE_EQ(r.end_pt(), -1.0);
    EXPECT_TRUE(SPAinterval().empty());
    // An empty interval also has length 0, so length() alone cannot tell it from a single point;
    // empty() does.
    EXPECT_EQ(SPAinterval().length(), 0.0);

    SPAbox box;
    EXPECT_TRUE(box.empty());
    EXPECT_FALSE(box.contains(SPAposition()));
    box |= SPAposition(1, 2, 3);
    // The corners come unsorted: y runs from 5 to 4. The box has to order them to 4..5 before
    // joining y = 2, which gives 2..5.
    box |= SPAbox(SPAposition(-1, 5, 0), SPAposition(0, 4, 1));
    expect_near(box.low(), SPAposition(-1, 2, 0));
    expect_near(box.high(), SPAposition(1, 5, 3));
    EXPECT_TRUE(box.contains(SPAposition(0, 3, 2)));
    EXPECT_FALSE(box.contains(SPAposition(0, 6, 2)));
}

TEST(SpaTransf, ComposesInApplicationOrder) {
    const SPAtransf move = translate_transf(SPAvector(1, 0, 0));
    const SPAtransf turn = rotate_transf(kPi / 2, SPAvector(0, 0, 1));
    const SPAposition p(1, 0, 0);
    expect_near(p * turn, SPAposition(0, 1, 0));
    expect_near(p * (move * turn), (p * move) * turn);
    // Moving first takes (1,0,0) to (2,0,0), and the quarter turn then gives (0,2,0). Turning
    // first gives (0,1,0), then (1,1,0).
    expect_near(p * (move * turn), SPAposition(0, 2, 0));
    expect_near(p * (turn * move), SPAposition(1, 1, 0));
    EXPECT_TRUE(turn.rotate());
    EXPECT_FALSE(move.rotate());
    EXPECT_TRUE(SPAtransf().identity());
    EXPECT_FALSE(move.identity());
}

TEST(SpaTransf, InverseUndoesAnyNonSingularTransform) {
    const SPAtransf t = rotate_transf(0.7, SPAvector(1, 2, 3)) * scale_transf(2.5) *
                        translate_transf(SPAvector(4, -5, 6)) * scale_transf(1, 2, 3);
    const SPAposition p(0.3, -1.2, 7.0);
    // The looser tolerance leaves room for rounding through four composed transforms and an
    // inverse.
    expect_near((p * t) * t.inverse(), p, 1e-10);
    EXPECT_TRUE((t * t.inverse()).identity());
    const SPAvector v(1, 1, 0);
    const SPAvector back = (v * t) * t.inverse();
    EXPECT_NEAR(back.x(), 1.0, 1e-12);
    EXPECT_NEAR(back.z(), 0.0, 1e-12);

    const SPAtransf flat = scale_transf(1, 1, 0);
    EXPECT_TRUE(flat.singular());
    // A flattened z cannot be recovered, so inverse() answers with the identity; callers must ask
    // singular() first to notice.
    EXPECT_TRUE(flat.inverse().identity());
}

TEST(SpaTransf, ReflectionFollowsTheMatrix) {
    EXPECT_TRUE(reflect_transf(SPAvector(0, 1, 1)).reflect());
    // Scaling by -1 flips all three axes, and (-1)^3 is negative, so handedness changes. Two
    // mirrors, as below, cancel out.
    EXPECT_TRUE(scale_transf(-1.0).reflect());
    EXPECT_FALSE(scale_transf(2.0).reflect());
    EXPECT_FALSE(
        (reflect_transf(SPAvector(1, 0, 0)) * reflect_transf(SPAvector(0, 1, 0))).reflect());

    const double mirror[3][3] = {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The flags passed are all false, yet the matrix has determinant -1 and that decides.
    EXPECT_TRUE(restore_transf(mirror, SPAvector(), 1.0, false, false, false).reflect());
    const double c = std::cos(0.3), s = std::sin(0.3);
    const double rotation[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
    const SPAtransf r = restore_transf(rotation, SPAvector(1, 2, 3), 1.0, true, true, false);
    EXPECT_FALSE(r.reflect()); // a rotation is no reflection whatever the caller says
    EXPECT_TRUE(r.rotate());

    // The mirror normal has length 2 but must act as a direction only: z goes from 3 to exactly
    // -3.
    expect_near(SPAposition(1, 2, 3) * reflect_transf(SPAvector(0, 0, 2)), SPAposition(1, 2, -3));
}

TEST(SpaTransf, CoordinateTransfPlacesTheAxes) {
    // Removing the 0.2 part along x from (-1, 0.2, 0) leaves (-1, 0, 0), so the point (0,1,0)
    // lands at (0,2,3). The z axis is x cross y, here (0,0,1), which keeps the frame right-handed.
    const SPAtransf t = coordinate_transf(SPAposition(1, 2, 3), SPAunit_vector(0, 1, 0),
                                          SPAunit_vector(-1, 0.2, 0)); // y is made square to x
    expect_near(SPAposition(0, 0, 0) * t, SPAposition(1, 2, 3));
    expect_near(SPAposition(1, 0, 0) * t, SPAposition(1, 3, 3));
    expect_near(SPAposition(0, 1, 0) * t, SPAposition(0, 2, 3));
    expect_near(SPAposition(0, 0, 1) * t, SPAposition(1, 2, 4));
    EXPECT_FALSE(t.reflect());
}

// Overrides no identity, so it answers as a plain ENTITY.
class FakeEntity : public ENTITY {
public:
    FakeEntity() = default;
    ~FakeEntity() override = default;
};

TEST(EntityList, KeepsInsertionOrderWithoutDuplicates) {
    FakeEntity a, b, c;
    ENTITY_LIST list;
    EXPECT_EQ(list.add(&a), 0);
    EXPECT_EQ(list.add(&b), 1);
    EXPECT_EQ(list.add(&a), 0);
    EXPECT_EQ(list.add(nullptr), -1);
    EXPECT_EQ(list.add(&c), 2);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.lookup(&c), 2);
    EXPECT_EQ(list[5], nullptr);

    // Removal closes the gap: c moves from index 2 to 1, so indexes kept from before a removal may
    // be stale.
    list.remove(&b);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list[1], &c);
    EXPECT_EQ(list.lookup(&c), 1);
    EXPECT_EQ(list.lookup(&b), -1);

    list.init();
    EXPECT_EQ(list.next(), &a);
    EXPECT_EQ(list.next(), &c);
    EXPECT_EQ(list.next(), nullptr);

    ENTITY_LIST other;
    other.add(&c);
    other.add(&b);
    // Merging skips c, which is already present, and appends b at index 2.
    list.add(other);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list[2], &b);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.first(), nullptr);
}

// Entries appended unsearched (a body's listing) answer like added ones, in a short list, in a
// long one never indexed yet, and in one indexed before.
TEST(EntityList, EntriesAppendedUnsearchedAnswerAsAddedOnes) {
    std::vector<FakeEntity> es(100);
    // The number of entries put in by add() before add_new() takes over, up to 60 in total. The
    // two loops never meet the same entity, so add_new() gets no duplicates.
    for (const int before : {0, 5, 40}) {
        SCOPED_TRACE(before);
        ENTITY_LIST list;
        for (int i = 0; i < before; ++i)
            list.add(&es[size_t(i)]);
        for (int i = before; i < 60; ++i)
            list.add_new(&es[size_t(i)]);
        // Null is ignored here too, and the count stays 60.
        list.add_new(nullptr);
        EXPECT_EQ(list.count(), 60);
        for (int i = 0; i < 60; ++i)
            ASSERT_EQ(list.lookup(&es[size_t(i)]), i);
        EXPECT_EQ(list.add(&es[50]), 50); // already there
        EXPECT_EQ(list.add(&es[60]), 60);
        list.remove(&es[3]);
        // With es[3] gone, every later entry moves down by one: 50 to 49, 60 to 59.
        EXPECT_EQ(list.lookup(&es[50]), 49);
        EXPECT_EQ(list.lookup(&es[60]), 59);
        EXPECT_EQ(list.lookup(&es[3]), -1);
        EXPECT_EQ(list.count(), 60);
    }
}

// Long lists are indexed, short ones searched: both answer alike, also across the change and
// after removals in either form.
TEST(EntityList, LongListsAnswerAsShortOnes) {
    std::vector<FakeEntity> es(100);
    ENTITY_LIST list;
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(list.add(&es[size_t(i)]), i);
        ASSERT_EQ(list.add(&es[size_t(i / 2)]), i / 2); // already there
    }
    EXPECT_EQ(list.count(), 100);
    list.remove(&es[10]);
    list.remove(&es[99]);
    EXPECT_EQ(list.count(), 98);
    EXPECT_EQ(list.lookup(&es[10]), -1);
    // Only entries behind es[10] shift, so es[11] is now at 10 and es[98] at 97. Removing es[99],
    // the last one, shifts nothing.
    EXPECT_EQ(list.lookup(&es[11]), 10);
    EXPECT_EQ(list.lookup(&es[98]), 97);
    EXPECT_EQ(list.add(&es[10]), 98); // back at the end
    EXPECT_EQ(list[98], &es[10]);
    EXPECT_EQ(list.count(), 99);
    // Taking the front entry each time moves all the rest, 99 times over. Afterwards the list must
    // number from 0 again and hold no trace of es[10].
    for (int i = 0; i < 99; ++i)
        list.remove(list[0]);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.add(&es[5]), 0);
    EXPECT_EQ(list.lookup(&es[10]), -1);
}

TEST(EntityTypes, IdentityByLevel) {
    FakeEntity e;
    EXPECT_EQ(e.identity(), ENTITY_TYPE);
    EXPECT_EQ(e.identity(1), -1);
    EXPECT_FALSE(is_BODY(&e));
    EXPECT_FALSE(is_BODY(nullptr));
    const int a = register_entity_type("values-test-a");
    EXPECT_GE(a, 1000);
    // Registering a name again returns its first number, so repeated calls are harmless; a
    // different name gets a different number.
    EXPECT_EQ(register_entity_type("values-test-a"), a);
    EXPECT_NE(register_entity_type("values-test-b"), a);
}

} // namespace
