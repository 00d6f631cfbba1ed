// Profiles from the selection: planar surfaces over closed curves, face copies, texts and
// sketches, the source links, the gap markers of open chains and the sweep's origin marker.
#include "tools/solids/solidprofile_select.h"

#include "foundation/base/kvolist.h"
#include "model/annotations/fonttable.h"
#include "model/annotations/group.h"
#include "model/annotations/text.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/solids/primitives.h"
#include "model/solids/tests/solidtools_fixture.h"
#include "model/surfaces/ssurf.h"

#include <string>

namespace {

// Message boxes are answered with 1 unless a test sets another answer. The font table is global,
// so it is emptied after each test to keep added fonts from reaching the next one.
class Profiles : public SolidTools {
protected:
    void SetUp() override {
        SolidTools::SetUp();
        AnswerBoxes(1);
    }
    void TearDown() override {
        gFontTable.Clear();
        SolidTools::TearDown();
    }
    LineClass* Line(Pt3D a, Pt3D b) {
        auto* l = new LineClass(a, b);
        thelist->Insert(l);
        return l;
    }
    // The outline of a w by h rectangle at height z, corner at the origin.
    std::vector<EntData*> Rectangle(double w, double h, double z = 0) {
        const Pt3D c[4] = {{0, 0, z}, {w, 0, z}, {w, h, z}, {0, h, z}};
        std::vector<EntData*> out;
        for (int i = 0; i < 4; ++i)
            out.push_back(Line(c[i], c[(i + 1) % 4]));
        return out;
    }
    static void Select(std::vector<EntData*> const& ents) {
        for (EntData* e : ents)
            gSelect->SelectOne(e, 0, 1, 0);
    }
    // A face of the solid as the pick of that face selects it.
    static void SelectFace(EntData* solid, long faceId) {
        // The record is allocated here and freed at the end, after it has been handed to the
        // selection. The face id travels in pickIds[0], and pickCount must say that one id is
        // filled in. The function returns void because ASSERT_TRUE needs that; a failure leaves
        // only this helper, not the calling test.
        SelectInfoStruct r;
        ASSERT_TRUE(ENTSEL_NewRecord(&r));
        r.entity = solid;
        r.kind = 6;
        r.pickIds[0] = static_cast<int32_t>(faceId);
        r.pickCount = 1;
        entsel_AddSelect(&r, 1, 0);
        ENTSEL_FreeRecord(&r);
    }
    static long Links(EntData* e, unsigned char direction, short kind) {
        return LINK_CountLinks(e, direction, kind);
    }
    // A deleted entity can still stand in the list with its flag set, so the flag is tested as
    // well as the type.
    long Live(EntType type) {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            n += el->Data()->m_flags.type == type && !el->Data()->m_flags.deleted ? 1 : 0;
        return n;
    }
    // The boxes join several of these texts with a carriage return: 5021 and 5717 give "Not
    // planar.\rGo on?", and 5284 to 5286 give "a\rb\rc".
    TestStrings strings_{{{3367, "Show gaps"},
                          {5021, "Not planar."},
                          {5022, "Profile"},
                          {5023, "Not an outline font."},
                          {5024, "Text"},
                          {5282, "Show the gaps?"},
                          {5283, "Gaps"},
                          {5284, "a"},
                          {5285, "b"},
                          {5286, "c"},
                          {5717, "Go on?"}}};
};

TEST_F(Profiles, ClosedCurvesBecomeAHiddenPlanarSurfaceLinkedToThem) {
    std::vector<EntData*> lines = Rectangle(2, 3);
    Select(lines);
    EntData* profile = nullptr;
    // Starts at a value other than 0, so the check below proves that BuildProfile writes the face
    // id even when no face was picked.
    long faceId = 7;
    ASSERT_EQ(BuildProfile(&profile, &faceId, 0, 1), 1);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->m_flags.type, ENT_ASURF);
    EXPECT_EQ(profile->m_flags.subtype, 36);
    EXPECT_EQ(ASURF_Cast(profile)->m_s1, 10);
    EXPECT_EQ(profile->m_flags.membership, 1) << "hidden";
    EXPECT_EQ(faceId, 0);
    EXPECT_TRUE(ASURF_Cast(profile)->IsPlanar());
    EXPECT_TRUE(boxes_.empty());

    kvoList sources;
    // One call does two things: it appends the source curves to the list and links each of them to
    // the profile as a parent. The link count below checks the second part.
    AddProfileLinks(profile, sources);
    ASSERT_EQ(sources.Qty(), 4);
    for (long i = 0; i < 4; ++i)
        EXPECT_EQ(sources.Data(i), lines[size_t(i)]) << "in selection order";
    EXPECT_EQ(Links(profile, LINK_DIR_PARENT, LINK_PROFILE), 4);
    // The profile rebuilds from those links.
    EXPECT_EQ(profile->Regen(), 1);
    EXPECT_FALSE(profile->m_flags.deleted);

    // Cleaning up a built surface marks it deleted and drops its links as well, so the curves are
    // left without a tie to a discarded profile.
    CleanUpProfile(profile);
    EXPECT_EQ(profile->m_flags.deleted, 2);
    EXPECT_EQ(LINK_CountLinks(profile), 0);
    for (EntData* l : lines)
        EXPECT_FALSE(l->m_flags.deleted) << "the curves stay";
}

TEST_F(Profiles, ASelectedGroupStandsForItsCurves) {
    std::vector<EntData*> lines = Rectangle(2, 3);
    auto* group = new GroupClass();
    thelist->Insert(group);
    // The lines belong to the group only through these links. The sources listed below are
    // therefore the four lines themselves, not the group that was selected.
    for (EntData* l : lines)
        LINK_AddPCLink(l, group, LINK_GROUP, 0, LINK_CLASS_NORMAL);
    gSelect->SelectOne(group, 0, 1, 0);
    EntData* profile = nullptr;
    long faceId = 0;
    ASSERT_EQ(BuildProfile(&profile, &faceId, 0, 1), 1);
    EXPECT_EQ(profile->m_flags.subtype, 36);
    kvoList sources;
    AddProfileLinks(profile, sources);
    ASSERT_EQ(sources.Qty(), 4);
    EXPECT_EQ(sources.Data(0), lines[0]);
}

TEST_F(Profiles, APickedFaceBecomesAHiddenFaceCopyCarryingItsId) {
    auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 3, 4);
    ASSERT_NE(block->data.Body, nullptr);
    thelist->Insert(block);
    // The third face id is read next, so the list must hold more than two entries.
    ASSERT_TRUE(block->data.FaceIds && block->data.FaceIds->Qty() > 2);
    const long id = *static_cast<int32_t*>(block->data.FaceIds->Data(2));
    SelectFace(block, id);
    EntData* profile = nullptr;
    long faceId = 0;
    ASSERT_EQ(BuildProfile(&profile, &faceId, 0, 1), 1);
    EXPECT_EQ(faceId, id);
    auto* copy = ASURF_Cast(profile);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_flags.subtype, 57);
    EXPECT_EQ(copy->m_flags.membership, 1);
    // The face id is also kept in the copy's first construction value, while the link checked
    // below leads back to the solid it came from.
    EXPECT_EQ(copy->m_constructDoubles[0], double(id));
    EntData* source = nullptr;
    EXPECT_EQ(LINK_GetPLink(copy->m_links, LINK_COPY, 1, &source), 1);
    EXPECT_EQ(source, block);
    EXPECT_NE(GEI_GetEntity(copy), nullptr);

    kvoList sources;
    AddProfileLinks(copy, sources);
    // The copy itself is listed as the one source, but no profile link is added to it.
    EXPECT_EQ(sources.Qty(), 1);
    EXPECT_EQ(Links(copy, LINK_DIR_PARENT, LINK_PROFILE), 0) << "a face copy has its own link";

    // The whole solid, without a face, is no profile.
    gSelect->DeSelect(1);
    gSelect->SelectOne(block, 0, 1, 0);
    // The variable still holds the face copy from the first call, so the null checked below shows
    // that a failed build resets the caller's pointer.
    EXPECT_EQ(BuildProfile(&profile, &faceId, 0, 1), 0);
    EXPECT_EQ(profile, nullptr);
}

TEST_F(Profiles, OnlyOutlineFontTextsAreProfiles) {
    // Entry 0 is the system font, as the platform fills the table.
    gFontTable.Add("System", 0, 0, 0);
    // The numbers 3 and 32000 are the ones the cases below pass to SetTextType, so each text
    // refers to one of these two entries.
    gFontTable.Add("<ODejaVu Sans", 3, 1, 0);
    gFontTable.Add("Plotter", 32000, 0, 0);
    struct Case {
        const char* name;
        short font;
        short built;
    };
    for (Case const& c : {Case{"outline", 3, 1}, Case{"stroke font", 32000, 0}}) {
        SCOPED_TRACE(c.name);
        boxes_.clear();
        auto* text = new TextClass(Pt3D(0, 0, 0));
        text->SetTextType(c.font);
        thelist->Insert(text);
        gSelect->SelectOne(text, 1, 1, 0);
        EntData* profile = nullptr;
        // The face id must come back as 0 whether the text is accepted or refused, hence a start
        // value of 5.
        long faceId = 5;
        EXPECT_EQ(BuildProfile(&profile, &faceId, 0, 1), c.built);
        EXPECT_EQ(faceId, 0);
        if (c.built) {
            // An accepted text is returned as it is; no surface is built from it. That is why the
            // clean-up below must leave it alone, unlike a built planar surface.
            EXPECT_EQ(profile, text);
            EXPECT_TRUE(boxes_.empty());
            kvoList sources;
            AddProfileLinks(text, sources);
            EXPECT_EQ(sources.Qty(), 1) << "listed";
            EXPECT_EQ(LINK_CountLinks(text), 0) << "but not linked";
            CleanUpProfile(text);
            EXPECT_EQ(text->m_flags.deleted, 0) << "a user's text is never discarded";
        } else {
            ASSERT_EQ(boxes_.size(), 1u);
            EXPECT_EQ(boxes_[0].text, "Not an outline font.");
            EXPECT_EQ(boxes_[0].title, "Text");
            // A refused text also leaves the selection, so it is not offered again by the next
            // build.
            EXPECT_EQ(gSelect->count, 0);
        }
    }
}

TEST_F(Profiles, CurvesInTwoPlanesAreQuestionedOnlyWhenAsked) {
    struct Case {
        const char* name;
        short ask, answer;
        size_t questions;
        short built;
    };
    // The silent case sets the answer to 1 although no box may appear. Its result of 0 therefore
    // shows that non-planar curves are refused without asking, not that a question was declined.
    for (Case const& c : {Case{"declined", 1, 0, 1, 0}, Case{"silent", 0, 1, 0, 0}}) {
        SCOPED_TRACE(c.name);
        boxes_.clear();
        AnswerBoxes(c.answer);
        std::vector<EntData*> lines = Rectangle(2, 3);
        // The rectangle lies at z = 0 and this line rises from its corner to z = 5, so no single
        // plane holds all five curves.
        lines.push_back(Line(Pt3D(0, 0, 0), Pt3D(0, 0, 5)));
        Select(lines);
        EntData* profile = nullptr;
        long faceId = 0;
        EXPECT_EQ(BuildProfile(&profile, &faceId, 0, c.ask), c.built);
        // The count is asserted before boxes_[0] is read; with an empty list that access would be
        // undefined.
        ASSERT_EQ(boxes_.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(boxes_[0].text, "Not planar.\rGo on?");
            EXPECT_EQ(boxes_[0].title, "Profile");
            EXPECT_EQ(boxes_[0].kind, 260) << "a question";
        }
        EXPECT_EQ(gSelect->count, 0) << "deselected";
        EXPECT_EQ(Live(ENT_ASURF), 0);
    }
}

TEST_F(Profiles, OpenChainsOfferTheirGapsAsRedMarkersInOneUndoStep) {
    // Three sides of the rectangle: two open ends.
    std::vector<EntData*> lines = Rectangle(2, 3);
    // Leaving out lines[3], which joins (0, 3) to (0, 0), opens the chain at these two points.
    // This is where the two expected markers come from.
    Select({lines[0], lines[1], lines[2]});
    EntData* profile = nullptr;
    long faceId = 0;
    // The build answers 0 even though the question is answered with 1: showing the gaps does not
    // make a profile of the open chain.
    EXPECT_EQ(BuildProfile(&profile, &faceId, 0, 1), 0);
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[0].text, "Show the gaps?");
    EXPECT_EQ(boxes_[0].title, "Gaps");
    EXPECT_EQ(boxes_[1].text, "a\rb\rc");
    EXPECT_EQ(boxes_[1].kind, 769) << "information";
    std::vector<EntData*> markers;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (el->Data()->m_flags.type == ENT_POINT) markers.push_back(el->Data());
    ASSERT_EQ(markers.size(), 2u);
    for (EntData* m : markers) {
        EXPECT_EQ(m->Color().red, 255);
        EXPECT_EQ(m->Color().green, 0);
        EXPECT_EQ(m->m_flags.selected, 1);
    }
    EXPECT_EQ(TopUndo(), "Show gaps");
    // A single undo must take back both markers. Their pointers can still be read afterwards
    // because undone entities are flagged as deleted.
    UNDO_UndoCmd(1);
    for (EntData* m : markers)
        EXPECT_NE(m->m_flags.deleted, 0) << "undone in one step";

    // Declined, nothing changes; from the current selection no question at all.
    boxes_.clear();
    AnswerBoxes(0);
    kvoList chain;
    chain.Add(lines[0]);
    chain.Add(lines[1]);
    // The answer is 1 even when the user declines, so the return value does not tell whether
    // markers were made. The single box shows that the information box is left out.
    EXPECT_EQ(AskShowCurveGaps(&chain), 1);
    EXPECT_EQ(boxes_.size(), 1u);
    boxes_.clear();
    Select({lines[0], lines[1]});
    // The third argument is 1 here, for the current selection, where the calls above pass 0. It
    // silences the gap question although the last argument still allows questions, and the
    // selection is emptied all the same.
    EXPECT_EQ(BuildProfile(&profile, &faceId, 1, 1), 0);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(gSelect->count, 0);
    // A single open curve of the current selection.
    gSelect->SelectOne(lines[0], 0, 1, 0);
    EXPECT_EQ(BuildProfile(&profile, &faceId, 1, 1), 0);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(gSelect->count, 0);
}

TEST_F(Profiles, AClosedSketchIsItsOwnProfileWithoutLinks) {
    auto* sketch = new SolidClass();
    sketch->m_flags.SetSubType(237);
    thelist->Insert(sketch);
    // Both passes use the same sketch; the second one adds four linked curves to it. The
    // expectations are identical, so the sketch is accepted with or without curves.
    for (bool withCurves : {false, true}) {
        SCOPED_TRACE(withCurves ? "closed curves" : "no curves");
        if (withCurves)
            for (EntData* l : Rectangle(1, 1))
                LINK_AddPCLink(l, sketch, 115, 0, LINK_CLASS_NORMAL);
        gSelect->DeSelect(1);
        SelectFace(sketch, 3);
        EntData* profile = nullptr;
        long faceId = 0;
        ASSERT_EQ(BuildProfile(&profile, &faceId, 0, 1), 1);
        EXPECT_EQ(profile, sketch);
        EXPECT_EQ(faceId, 3) << "the first picked sub-object";
        kvoList sources;
        AddProfileLinks(sketch, sources);
        // Unlike a text, which is listed without being linked, a sketch is neither listed nor
        // linked.
        EXPECT_EQ(sources.Qty(), 0);
        EXPECT_EQ(Links(sketch, LINK_DIR_PARENT, LINK_PROFILE), 0);
        CleanUpProfile(sketch);
        EXPECT_EQ(sketch->m_flags.deleted, 0);
    }
}

TEST_F(Profiles, TheLastSelectedEntityDecidesWhetherTheSelectionIsThePick) {
    struct Case {
        const char* name;
        bool solidLast;
        unsigned char used;
    };
    for (Case const& c : {Case{"line last", false, 1}, Case{"solid last", true, 0}}) {
        SCOPED_TRACE(c.name);
        // The selection is emptied before the entity list is freed, so it keeps no entries for
        // entities of the previous case.
        gSelect->DeSelect(1);
        thelist->FreeList(1);
        auto* block = new BlockClass(Pt3D(10, 10, 0), 1, 1, 1);
        // The block goes into the list before or after the lines, and this order decides which
        // selected entity comes last.
        if (!c.solidLast) thelist->Insert(block);
        std::vector<EntData*> lines = Rectangle(2, 3);
        if (c.solidLast) thelist->Insert(block);
        Select(lines);
        // The flag is set directly and not through gSelect, so the block counts as selected by its
        // flag and its place in the list.
        block->m_flags.selected = 1;
        SelectStruct request;
        EntData* profile = nullptr;
        long faceId = 0;
        // A used selection holds the whole solid, which is no profile; an unused one waits for
        // picks that never come.
        EXPECT_EQ(SelectProfile(&request, &profile, &faceId, 1, 1), 0);
        EXPECT_EQ(request.usePreselection, c.used);
        EXPECT_EQ(request.pickFlags, 4u);
        EXPECT_TRUE(request.followSketchLinks);
        EXPECT_TRUE(request.typeMask[ENT_TEXT] && request.typeMask[ENT_GROUP]);
        EXPECT_TRUE(request.typeMask[ENT_SOLID] && request.typeMask[ENT_ASURF]);
        EXPECT_FALSE(request.typeMask[ENT_MESH]);
        // A run that waits for picks in vain can leave NewOption set, so it is cleared before the
        // next case.
        NewOption = 0;
    }
}

TEST_F(Profiles, LockingAndTheSweepOriginMarker) {
    std::vector<EntData*> lines = Rectangle(1, 1);
    kvoList list;
    for (EntData* l : lines)
        list.Add(l);
    // The second argument is the state to set, so the same list is locked with 1 and unlocked with
    // 0.
    LockProfiles(list, 1);
    for (EntData* l : lines)
        EXPECT_EQ(l->m_flags.locked, 1);
    LockProfiles(list, 0);
    for (EntData* l : lines)
        EXPECT_EQ(l->m_flags.locked, 0);

    auto* sweep = new SolidClass();
    sweep->m_flags.SetSubType(3);
    thelist->Insert(sweep);
    // The marker is a hidden point that becomes a parent of the sweep, so it is found from the
    // sweep's own links, as checked below.
    EntData* marker = AddSweepOrigin(sweep, Pt3D(1, 2, 3));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->m_flags.type, ENT_POINT);
    EXPECT_EQ(marker->m_flags.membership, 1);
    EXPECT_EQ(marker->m_flags.pen.GetArrowStart(), 12);
    // The point count is asserted first because m_pts[0] is read next. The tolerance of 0 then
    // asks for exactly the given coordinates.
    ASSERT_EQ(marker->NumDefPts, 1);
    EXPECT_NEAR_PT(marker->m_pts[0], 1, 2, 3, 0);
    EntData* parent = nullptr;
    EXPECT_EQ(LINK_GetPLink(sweep->m_links, LINK_ORIGIN_MARKER, 1, &parent), 1);
    EXPECT_EQ(parent, marker);
    // Without a sweep there is nothing to link a marker to, and the answer is null.
    EXPECT_EQ(AddSweepOrigin(nullptr, Pt3D()), nullptr);
}

} // namespace
