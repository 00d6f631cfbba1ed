// Solids in whole drawing files: written by the native writer and opened by the file-level reader
// in both forms, with their values, links and bodies; a record of an unknown version is kept as
// it was.

#include "model/solids/primitives.h"
#include "model/solids/solid.h"

#include "model/entities/generic.h"
#include "model/entities/linkmgr.h"
#include "model/filemgr/native_modeler.h"
#include "model/filemgr/tests/native_fixture.h"
#include "model/modeler/gei_filedata.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_native.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/modeler/tests/native_modeler_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Returns -1 when GEI_ClosedVolume fails, so a failed measurement cannot pass for the 8 or the 3
// that the stored bodies measure.
double VolumeOf(EntData* s) {
    double v = 0;
    return GEI_ClosedVolume(s, &v) ? v : -1;
}

class SolidFile : public gei_test::NativeModelerTest {
protected:
    // The solid joins the document first, then gets its subtype and body. The edge and face ids
    // come last, once the body is in place. A null body is allowed and leaves the solid without
    // one.
    SolidClass* Solid(unsigned char subtype, BODY* body) {
        auto* s = Add<SolidClass>();
        s->m_flags.SetSubType(subtype);
        if (body) GEI_AssignBody(s, body, 0);
        s->SetEdgeFaceIds(0);
        return s;
    }

    // Picks the solids out of the document by dynamic_cast, in the order Entities() gives. A
    // BlockClass passes the cast too, so the block counts as a solid.
    std::vector<SolidClass*> Solids() const {
        std::vector<SolidClass*> out;
        for (EntData* e : Entities())
            if (auto* s = dynamic_cast<SolidClass*>(e)) out.push_back(s);
        return out;
    }

    // A block, a plain solid and a history of three steps, with records of every kind.
    void Drawing() {
        // The order of the additions matters: the test addresses the solids by position, 0 the
        // block, 1 the plain solid, 2 to 4 the steps of the history. A new solid belongs at the
        // end.
        auto* block = Add<BlockClass>(Pt3D(0, 0, 0), 1.0, 2.0, 3.0);
        block->Regen();
        SolidClass* plain = Solid(16, gei_test::Block(2, 2, 2));
        // The first argument picks the field and the second is the record's id: this puts 0.5 into
        // V1 of record 4, where the test looks for it.
        plain->SetMiscClass(1, 4, 0, 0.5);
        plain->data.FaceColors[3] = RGB8(9, 8, 7);
        plain->SetMaterialId(3);
        plain->SetDensity(0.5);
        plain->data.Text1 = new char[3];
        std::strcpy(plain->data.Text1, "t1");
        SolidClass* root = Solid(16, gei_test::Block(1, 1, 1));
        SolidClass* middle = Solid(211, gei_test::Block(1, 1, 2));
        SolidClass* last = Solid(211, gei_test::Block(1, 1, 3));
        FeatureStruct clue;
        clue.id = 8;
        last->data.Clues = new kvoList(sizeof(FeatureStruct), 10);
        last->data.Clues->Add(&clue);
        // The first argument is the parent and the second the child, so the chain runs root,
        // middle, last. Being in the middle of it is what lets a compact file leave a step's body
        // out.
        LINK_AddPCLink(root, middle, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
        LINK_AddPCLink(middle, last, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
        // The earlier steps are hidden, as a history keeps them.
        root->m_flags.membership = middle->m_flags.membership = 1;
    }
};

TEST_F(SolidFile, ADrawingOfSolidsReopensWithItsValuesLinksAndBodies) {
    struct Case {
        char mode;
        short flavour;
    };
    // Both stream forms, 2 binary and 1 text, are tried with a newer and an older flavour. Flavour
    // 5 still carries the material, the text and the clues, but no face colours.
    for (Case c : {Case{2, 10}, Case{1, 10}, Case{2, 5}, Case{1, 5}}) {
        SCOPED_TRACE(std::to_string(c.mode) + " flavour " + std::to_string(c.flavour));
        NewDocument();
        Drawing();
        struct Kept {
            int32_t id;
            unsigned char subtype;
            double volume;
        };
        // Plain values are copied out because the drawing is replaced before the comparison, which
        // therefore must not need the first document's solids.
        std::vector<Kept> before;
        for (SolidClass* s : Solids())
            before.push_back({s->m_flags.entityId, s->m_flags.subtype, VolumeOf(s)});
        ASSERT_EQ(before.size(), 5u);
        Save("solids.vq3", c.mode, c.flavour);

        NewDocument();
        ASSERT_EQ(Open("solids.vq3", c.mode), 1) << NATIVE_LastReadReport();
        const std::vector<SolidClass*> read = Solids();
        ASSERT_EQ(read.size(), before.size());
        // The same solids, found by their entity ids.
        std::vector<SolidClass*> after;
        // The reader's order is not relied on. Matching by entity id rebuilds the order of
        // Drawing, so the fixed positions below mean the same solids as before the save.
        for (Kept const& k : before) {
            SolidClass* match = nullptr;
            for (SolidClass* r : read)
                if (r->m_flags.entityId == k.id) match = r;
            // Stops here on a missing solid, since the positions below are dereferenced without
            // another check.
            ASSERT_NE(match, nullptr);
            EXPECT_EQ(match->m_flags.subtype, k.subtype);
            after.push_back(match);
        }
        SolidClass* plain = after[1];
        ASSERT_NE(plain->GetMiscClass(4), nullptr);
        EXPECT_EQ(plain->GetMiscClass(4)->V1, 0.5);
        EXPECT_EQ(plain->data.FaceColors.size(), c.flavour >= 9 ? 1u : 0u);
        EXPECT_EQ(plain->GetMaterialId(), 3);
        EXPECT_STREQ(plain->data.Text1, "t1");
        EXPECT_EQ(after[4]->data.Clues ? after[4]->data.Clues->Qty() : 0, 1);
        // The child is compared with the solids just read, so a link has to be resolved to the new
        // entities and not merely be present.
        EntData* child = nullptr;
        ASSERT_EQ(LINK_GetFeatureChild(after[2], 1, &child, 1), 1);
        EXPECT_EQ(child, after[3]);
        ASSERT_EQ(LINK_GetFeatureChild(after[3], 1, &child, 1), 1);
        EXPECT_EQ(child, after[4]);
        // Compact files keep the bodies that cannot be rebuilt: the plain solid and the
        // history's result.
        for (size_t i : {size_t(1), size_t(4)}) {
            // Positions 1 and 4 measure 2*2*2 = 8 and 1*1*3 = 3. The body is asserted first, so
            // that two failed measurements of -1 could not agree.
            ASSERT_NE(after[i]->data.Body, nullptr) << i;
            EXPECT_NEAR(VolumeOf(after[i]), before[i].volume, 1e-9) << i;
            EXPECT_EQ(after[i]->data.Status, 0);
        }
        EXPECT_EQ(after[3]->data.Status, 0) << "a step without its body is not unreadable";
    }
}

TEST_F(SolidFile, ARecordOfAnUnknownVersionIsKeptAsItWas) {
    // A single solid in the file keeps the byte searches below unambiguous.
    SolidClass* s = Solid(16, gei_test::Block(1, 1, 1));
    s->data.Text1 = new char[7];
    std::strcpy(s->data.Text1, "marker");
    std::string bytes = Save("one.vq3", 2);
    // The record opens with its version (15), three facet counts of 0 (a compact file), RefId2
    // 0 and RefId1 -1.
    const size_t text = bytes.find("marker");
    ASSERT_NE(text, std::string::npos);
    // The version 15 is the big-endian pair 00 0F. The 16 zeros are three counts and RefId2, four
    // bytes each, and the four FF bytes are RefId1 = -1. The explicit length 2 is needed because
    // the literal starts with a zero byte, which would otherwise end it at once.
    const std::string head = std::string("\0\x0f", 2) + std::string(16, '\0') + "\xff\xff\xff\xff";
    const size_t version = bytes.find(head);
    ASSERT_NE(version, std::string::npos);
    ASSERT_LT(version, text);
    // Changes the low byte of the version from 15 to 16. The record keeps its length, so nothing
    // else in the file has to be adjusted.
    bytes[version + 1] = 16;
    {
        // The file is written in binary mode, so no byte is translated, and closed before Open
        // reads it.
        std::FILE* f = std::fopen(Path("one.vq3").c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    NewDocument();
    ASSERT_EQ(Open("one.vq3", 2), 1) << NATIVE_LastReadReport();
    ASSERT_EQ(Entities().size(), 1u);
    auto* kept = dynamic_cast<GenericClass*>(Entities()[0]);
    ASSERT_NE(kept, nullptr) << "kept as a raw record";
    EXPECT_EQ(kept->m_sourceType, ENT_SOLID);
    const std::string again = Save("two.vq3", 2);
    // Compares from the version, now 16, through the last letter of "marker", which is six bytes
    // long. The bytes are searched for anywhere in the second file and not at their old offset.
    EXPECT_NE(again.find(bytes.substr(version, text + 6 - version)), std::string::npos)
        << "written back byte for byte";
}

} // namespace
