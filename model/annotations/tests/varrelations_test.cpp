// The relations between a document's variables: store order, recording during a check only,
// shown rows, loop texts, propagation order and termination, value units, and the drawing file's
// block in both forms, its count limit and its damaged forms.
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "interaction/ui/expeval/expeval.h"
#include "model/annotations/tests/scratch_stream.h"
#include "model/annotations/varequation.h"
#include "model/annotations/varrelations.h"
#include "model/curves/line.h"
#include "model/dimensions/ndim.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Pairs = std::vector<VarRelationStore::Pair>;

// A document of its own: variables and relations, put back afterwards.
struct Document {
    // These initialisers run before the constructor's body, so the globals are saved before they
    // are replaced. Documents may overlap in one scope: they are destroyed in reverse order, and
    // each puts back the list and relations it found.
    kvoList* savedVars = varList;
    VarRelationStore* savedRelations = varRelations;
    Document() {
        varList = new kvoList();
        varRelations = nullptr;
        DIMEN_EvaluateProc = [](char const* text, double* value) -> short {
            return EXPEVAL_ReadWholeNumber(text, value) ? 1 : 0;
        };
    }
    // The document's own objects are freed while the globals still point at them; with the
    // pointers put back first, the saved ones would be freed instead.
    ~Document() {
        VAR_FreeList(varList);
        VAR_FreeRelations(varRelations);
        varList = savedVars;
        varRelations = savedRelations;
        DIMEN_EvaluateProc = nullptr;
    }
    // Adds to whichever document is current. The list owns the new variable, and VAR_FreeList
    // releases it. The default type 5 is the one that propagation recomputes.
    static VarEquation* Add(const char* name, const char* expression, double value,
                            short type = 5) {
        auto* v = new VarEquation(type);
        std::snprintf(v->name, sizeof v->name, "%s", name);
        std::snprintf(v->expression, sizeof v->expression, "%s", expression);
        v->value = value;
        varList->Add(v);
        return v;
    }
    std::vector<VarEquation*> Rows() const {
        std::vector<VarEquation*> rows;
        for (long i = 0; i < varList->Qty(); ++i)
            rows.push_back(static_cast<VarEquation*>(varList->Data(i)));
        return rows;
    }
};

// Commits an expression the way the palette does: the check records what it names.
void Commit(VarEquation* v, const char* expression) {
    std::snprintf(v->expression, sizeof v->expression, "%s", expression);
    char text[kVarTextSize];
    std::snprintf(text, sizeof text, "%s", expression);
    // Names are recorded as relations of v only between Start and Stop, so the number is read
    // after Stop. DCM_Simplify works on the copy in text, which leaves v->expression as typed. A
    // text that gives no number leaves the value alone.
    VAR_StartCheckVariables(v->name);
    DCM_Simplify(text);
    VAR_StopCheckVariables();
    double typed = 0;
    if (VAR_ReadNumber(text, &typed)) VAR_StoreTypedValue(v, typed);
}

std::vector<unsigned char> Bytes(ScratchStream& s) {
    s.Rewind();
    std::vector<unsigned char> out;
    unsigned char b[256];
    long n;
    while ((n = FILEIO_read_rawdata(s.Handle(), 4, b, sizeof b)) > 0)
        out.insert(out.end(), b, b + n);
    s.Rewind();
    return out;
}

// A stream holding exactly these bytes.
struct ByteStream {
    explicit ByteStream(const std::vector<unsigned char>& bytes) {
        for (unsigned char b : bytes)
            std::fputc(b, f);
        std::rewind(f);
    }
    ~ByteStream() { std::fclose(f); }
    long Handle() const { return FILEIO_Handle(f); }
    // Opened by its initialiser, which runs before the constructor's body although the member
    // stands last, so the body can already write to it.
    std::FILE* f = std::tmpfile();
};

TEST(VarRelationStore, KeysRunByteWiseAndEachKeyKeepsItsOrderAndPairsAreHeldOnce) {
    VarRelationStore s;
    EXPECT_TRUE(s.Add("b", "z"));
    EXPECT_TRUE(s.Add("a", "y"));
    EXPECT_TRUE(s.Add("b", "c"));
    EXPECT_TRUE(s.Add("B", "q"));
    EXPECT_FALSE(s.Add("b", "z"));
    // "B" comes before "a" because capitals have the lower byte values. Under "b" the order is
    // that of adding, z before c, not the alphabet.
    EXPECT_EQ(s.Pairs(), (Pairs{{"B", "q"}, {"a", "y"}, {"b", "z"}, {"b", "c"}}));
    EXPECT_EQ(s.Size(), 4u);
    s.EraseKey("b");
    EXPECT_EQ(s.Pairs(), (Pairs{{"B", "q"}, {"a", "y"}}));
    EXPECT_EQ(s.Dependents("z"), nullptr);
    s.Add("y", "a");
    // A rename reaches both sides of the pairs: (a, y) becomes (w, y) and (y, a) becomes (y, w).
    // The reverse lookup through Dependents has to follow.
    s.Rename("a", "w");
    EXPECT_EQ(s.Pairs(), (Pairs{{"B", "q"}, {"w", "y"}, {"y", "w"}}));
    ASSERT_NE(s.Dependents("w"), nullptr);
    EXPECT_EQ(s.Dependents("w")->count("y"), 1u);
}

TEST(VarRelations, OnlyACheckRecordsAndItReplacesTheVariablesEarlierPairs) {
    Document doc;
    VarEquation* w = Document::Add("w", "0", 0);
    VarEquation* h = Document::Add("h", "0", 0);
    Document::Add("d", "0", 0);
    double value = 0;
    ASSERT_TRUE(EXPEVAL_ReadWholeNumber("w+d", &value));
    EXPECT_TRUE(!varRelations || varRelations->Empty()) << "evaluating outside a check";
    Commit(h, "w+d+w");
    EXPECT_EQ(VAR_Relations().Pairs(), (Pairs{{"h", "w"}, {"h", "d"}}));
    Commit(h, "d*2");
    EXPECT_EQ(VAR_Relations().Pairs(), (Pairs{{"h", "d"}}));
    Commit(w, "w+1");
    EXPECT_TRUE(VAR_Relations().Holds("w", "w")) << "a variable naming itself";
}

TEST(VarRelations, ShownRowsFollowTheSketchAndTheFilter) {
    VarEquation v;
    LineClass sketch;
    sketch.m_flags.entityId = 40;
    // Filter 0 lets any type through; 1 shows type 1, 2 shows types 6 and 7, 3 shows type 2, and 4
    // shows type 5. With a sketch the owner must also be its entity id, here 40. A type 5 variable
    // with owner 0 is the exception: it shows beside a sketch as long as share is 1.
    struct Case {
        short type;
        int32_t owner;
        bool withSketch;
        unsigned filter;
        short share;
        short shown;
    } cases[] = {
        {1, 0, false, 0, 1, 1}, {1, 0, false, 1, 1, 1}, {1, 0, false, 2, 1, 0},
        {6, 0, false, 2, 1, 1}, {7, 0, false, 2, 1, 1}, {2, 0, false, 3, 1, 1},
        {2, 0, false, 1, 1, 0}, {5, 0, false, 4, 1, 1}, {5, 0, false, 3, 1, 0},
        {0, 0, false, 1, 1, 0}, {0, 0, false, 0, 1, 1}, {9, 0, false, 3, 1, 1},
        {1, 40, true, 0, 1, 1}, {1, 41, true, 0, 1, 0}, {1, 0, true, 0, 1, 0},
        {5, 0, true, 4, 1, 1},  {5, 0, true, 4, 0, 0},  {5, 41, true, 0, 1, 0},
    };
    EXPECT_EQ(_VarIsDisplayed(nullptr, nullptr, 0, 1), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c.type << " owner " << c.owner << " filter " << c.filter);
        v.type = c.type;
        v.dimensionId = c.owner;
        EXPECT_EQ(_VarIsDisplayed(&v, c.withSketch ? &sketch : nullptr, c.filter, c.share),
                  c.shown);
    }
}

TEST(VarRelations, LoopTextsStartAtThePathsSecondEntry) {
    // A pair reads "first names second". From a, the path a, b, a gives "b , a". The loop need not
    // lead back to the start: a, b, c, b gives "b , c , b". In the case with b and c under a, b is
    // a dead end and the search goes on with c.
    struct Case {
        Pairs pairs;
        const char* from;
        short found;
        const char* text;
    } cases[] = {
        {{{"a", "b"}, {"b", "a"}}, "a", 1, "b , a"},
        {{{"a", "b"}, {"b", "a"}}, "b", 1, "a , b"},
        {{{"x", "x"}}, "x", 1, "x"},
        {{{"a", "b"}, {"b", "c"}, {"c", "a"}}, "a", 1, "b , c , a"},
        {{{"a", "b"}, {"b", "c"}, {"c", "b"}}, "a", 1, "b , c , b"},
        {{{"a", "b"}, {"b", "c"}}, "a", 0, ""},
        {{{"a", "b"}, {"a", "c"}, {"c", "a"}}, "a", 1, "c , a"},
        {{}, "a", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        VarRelationStore s;
        for (const auto& [d, r] : c.pairs)
            s.Add(d, r);
        VarLoopFinder finder(s);
        std::string loop;
        EXPECT_EQ(finder.Find(c.from, {}, loop), c.found);
        EXPECT_EQ(loop, c.text);
    }
}

TEST(VarRelations, ChangesReachEveryDependentOnceAfterWhatItNames) {
    Document doc;
    VarEquation* w = Document::Add("w", "2*3", 6);
    VarEquation* h = Document::Add("h", "0", 0);
    VarEquation* d = Document::Add("d", "0", 0);
    Commit(h, "w+1");
    Commit(d, "h+w");
    EXPECT_DOUBLE_EQ(h->value, 7);
    EXPECT_DOUBLE_EQ(d->value, 13);
    Commit(w, "10");
    // d names both w and h: it is recomputed after h, and only once.
    EXPECT_EQ(VAR_UpdateRelatedEquations(VAR_Relations(), "w", doc.Rows()), 2);
    EXPECT_DOUBLE_EQ(h->value, 11);
    EXPECT_DOUBLE_EQ(d->value, 21);

    // A text that does not evaluate keeps the value.
    std::snprintf(h->expression, sizeof h->expression, "w+");
    // The text was changed without a Commit, so the relations still stand. The answer is 2 again
    // although h failed: it counts the variables reached, not those that got a new value.
    EXPECT_EQ(VAR_UpdateRelatedEquations(VAR_Relations(), "w", doc.Rows()), 2);
    EXPECT_DOUBLE_EQ(h->value, 11);
}

TEST(VarRelations, PropagationEndsInLoopsThroughNamesNoRowHas) {
    Document doc;
    VarEquation* shown = Document::Add("s", "5", 0);
    // p and q name each other, so a walk that did not remember where it had been would never end.
    // Only s has a row, hence the answer 1, but it is reached only by going on through p.
    VarRelationStore& store = VAR_Relations();
    store.Add("p", "q");
    store.Add("q", "p");
    store.Add("p", "x");
    store.Add("s", "p");
    EXPECT_EQ(VAR_UpdateRelatedEquations(store, "x", doc.Rows()), 1);
    EXPECT_DOUBLE_EQ(shown->value, 5) << "reached through p, which no row has";
}

TEST(VarRelations, OnlyUserVariablesAreRecomputedAndUnitsFollowTheType) {
    Document doc;
    VarEquation* base = Document::Add("base", "3", 3);
    VarEquation* dia = Document::Add("dia", "base", 0, 6);
    VarEquation* angle = Document::Add("ang", "base*10", 0, 2);
    VAR_Relations().Add("dia", "base");
    VAR_Relations().Add("ang", "base");
    // Both variables depend on base, but types 6 and 2 are not recomputed, so the count is 0 and
    // dia keeps its 0.
    EXPECT_EQ(VAR_UpdateRelatedEquations(VAR_Relations(), "base", doc.Rows()), 0);
    EXPECT_DOUBLE_EQ(dia->value, 0);

    VAR_StoreTypedValue(dia, 3);
    EXPECT_DOUBLE_EQ(dia->value, 1.5) << "a diameter holds half";
    EXPECT_DOUBLE_EQ(VAR_ShownValue(dia), 3);
    VAR_StoreTypedValue(angle, 30);
    EXPECT_DOUBLE_EQ(angle->value, 30);
    EXPECT_DOUBLE_EQ(VAR_ShownValue(base), 3);
    EXPECT_TRUE(VAR_IsTrackedType(5));
    for (short t : {1, 2, 6, 7})
        EXPECT_FALSE(VAR_IsTrackedType(t));
}

TEST(VarRelationsBlock, BinaryBytesFollowTheBlockLayout) {
    Document doc;
    VAR_Relations().Add("ab", "c");
    VAR_Relations().Add("ab", "");
    ScratchStream s;
    DLG_EQU_WriteVarRelations(s.Handle(), 2);
    // Version 1 and the count 2 come first, as shorts with the high byte in front. A name is its
    // length, its characters and a zero byte; an empty name is the length 0 alone, which is why
    // the block ends in just two zeros after the last "ab".
    const std::vector<unsigned char> expected = {0, 1,   0, 2, 0, 2,   'a', 'b', 0, 0,
                                                 1, 'c', 0, 0, 2, 'a', 'b', 0,   0, 0};
    EXPECT_EQ(Bytes(s), expected);

    ScratchStream empty;
    VAR_FreeRelations(varRelations);
    // Cleared because the Document's destructor frees whatever varRelations points at, and this
    // store is already gone.
    varRelations = nullptr;
    DLG_EQU_WriteVarRelations(empty.Handle(), 2);
    EXPECT_EQ(Bytes(empty), (std::vector<unsigned char>{0, 1, 0, 0}));
}

TEST(VarRelationsBlock, PairsRoundTripInBothFormsAndReadingAgainAddsNothing) {
    for (char mode : {char(1), char(2)}) {
        SCOPED_TRACE(int(mode));
        ScratchStream s;
        Pairs written;
        {
            // This document ends before the reading starts, so the pairs found later can only have
            // come from the stream.
            Document doc;
            VarRelationStore& store = VAR_Relations();
            store.Add("h", "w");
            store.Add("h", "a b");
            store.Add("A", std::string(300, 'n'));
            store.Add("z", "");
            written = store.Pairs();
            DLG_EQU_WriteVarRelations(s.Handle(), mode);
            FILEIO_write_short(s.Handle(), mode, 77); // what follows the block
        }
        Document doc;
        // The second pass meets a store that already holds the pairs. The answer is still 4, as it
        // counts the pairs read, not those added.
        for (int pass = 0; pass < 2; ++pass) {
            s.Rewind();
            EXPECT_EQ(DLG_EQU_ReadVarRelations(s.Handle(), mode), 4);
            EXPECT_EQ(FILEIO_read_short(s.Handle(), mode), 77);
            ASSERT_NE(varRelations, nullptr);
            EXPECT_EQ(varRelations->Pairs(), written);
        }
    }
}

TEST(VarRelationsBlock, MoreThanTheCountHoldsIsCutAtItsLimit) {
    Document doc;
    // 32768 is one more than a signed short can hold; written as it is, the count would turn
    // negative. The writer stops at 32767 pairs, so count and contents agree.
    for (int i = 0; i < 32768; ++i)
        VAR_Relations().Add("v" + std::to_string(i), "w");
    ScratchStream s;
    DLG_EQU_WriteVarRelations(s.Handle(), 2);
    s.Rewind();
    Document other;
    EXPECT_EQ(DLG_EQU_ReadVarRelations(s.Handle(), 2), 32767);
    EXPECT_EQ(varRelations->Size(), 32767u);
}

TEST(VarRelationsBlock, DamagedBlocksFailAndLeaveTheStoreAsItWas) {
    // A version of 0 or below is itself the answer, so FF FD gives -3; other damage gives -1. 7F
    // FF announces 32767 pairs where one follows, and 75 30 a name of 30000 characters, so neither
    // number may be trusted before the bytes are there.
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        short answer;
    } cases[] = {
        {"no version", {}, -1},
        {"version 0 ends the block", {0, 0}, 0},
        {"version -3", {0xFF, 0xFD}, -3},
        {"no count", {0, 1}, -1},
        {"negative count", {0, 1, 0x80, 0x00}, -1},
        {"count past the end", {0, 1, 0x7F, 0xFF, 0, 1, 'a', 0, 0, 1, 'b', 0}, -1},
        {"a length of 30000", {0, 1, 0, 1, 0x75, 0x30, 'a', 'b', 'c', 0, 0, 0}, -1},
        {"the second name cut short", {0, 1, 0, 1, 0, 1, 'a', 0, 0, 5, 'b', 0}, -1},
        {"one pair", {0, 1, 0, 1, 0, 1, 'a', 0, 0, 1, 'b', 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc;
        VAR_Relations().Add("keep", "me");
        ByteStream in(c.bytes);
        EXPECT_EQ(DLG_EQU_ReadVarRelations(in.Handle(), 2), c.answer);
        // A good block is added to what the store holds. After a failure not even the pairs read
        // before the fault may show up.
        if (c.answer == 1)
            EXPECT_EQ(varRelations->Pairs(), (Pairs{{"a", "b"}, {"keep", "me"}}));
        else
            EXPECT_EQ(varRelations->Pairs(), (Pairs{{"keep", "me"}}));
    }
}

} // namespace
