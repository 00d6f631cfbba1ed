// The private read: a drawing read apart from the open document, as a symbol file's picture
// is, keeps nothing of the document from being as it was and says nothing to anyone.
#include "native_fixture.h"

#include "display/views/docwindow.h"
#include "foundation/base/entedithooks.h"
#include "foundation/ui/prompt.h"
#include "model/undo/undo.h"

#include <cstring>

namespace {

// What the hooks heard.
struct Heard {
    int prompts = 0, statuses = 0, clears = 0, changed = 0, popups = 0, entEdit = 0;
    int Total() const { return prompts + statuses + clears + changed + popups + entEdit; }
};
Heard gHeard;

class NativePrivate : public NativeTest {
protected:
    void SetUp() override {
        NativeTest::SetUp();
        gHeard = Heard{};
        hooks_ = promptHooks;
        promptHooks.message = [](short, const char*) { ++gHeard.prompts; };
        promptHooks.showStatus = [](short, const char*, long, long, long) { ++gHeard.statuses; };
        promptHooks.clearStatus = [](short) { ++gHeard.clears; };
        WINDOW_fileChangedHook = [](short) { ++gHeard.changed; };
        WINDOW_drawPopupsHook = [] { ++gHeard.popups; };
        DLG_EntEditHooks().update = [](short) { ++gHeard.entEdit; };
    }
    void TearDown() override {
        promptHooks = hooks_;
        WINDOW_fileChangedHook = nullptr;
        WINDOW_drawPopupsHook = nullptr;
        DLG_EntEditHooks().update = nullptr;
        undo = nullptr;
        undo_.reset();
        NativeTest::TearDown();
    }

    // A symbol: three lines on its layer "Bolt" and one on a hidden layer, one line deleted.
    void SymbolDrawing() {
        const unsigned short bolt = layerlist->AddLayerUser("Bolt", 0, 0);
        const unsigned short hidden = layerlist->AddLayerUser("Hidden", 0, 0);
        layerlist->SetWork(bolt);
        for (int i = 0; i < 3; ++i)
            Add<TestLine>(Pt3D(0, i, 0), Pt3D(10, i, 0))->ChangeLayer(bolt, nullptr);
        Add<TestLine>(Pt3D(0, 0, 0), Pt3D(0, 9, 0))->ChangeLayer(hidden, nullptr);
        layerlist->GetLayerItem(hidden)->SetBit(0, LAYER_VISIBLE);
        Add<TestLine>(Pt3D(5, 5, 0), Pt3D(6, 6, 0))->m_flags.deleted = 1;
    }

    // The open document: two lines, a layer of its own, one undo step, known extents and a
    // report of an earlier failed read.
    void OpenDocument() {
        NewDocument();
        undo_ = std::make_unique<UndoList>();
        undo = undo_.get();
        layerlist->AddLayerUser("Mine", 0, 0);
        auto* first = Add<TestLine>(Pt3D(7, 7, 7), Pt3D(8, 8, 8));
        Add<TestLine>(Pt3D(1, 1, 1), Pt3D(2, 2, 2));
        ASSERT_EQ(undo->InitList("Move", 1), 1);
        undo->SavePts(first);
        undo->CloseList();
        ASSERT_EQ(undo->UndoCount(), 1);
        globals->m_extMin = Pt3D(1, 1, 1);
        globals->m_extMax = Pt3D(8, 8, 8);
        globals->m_extValid = 1;
        Put(Path("junk.vq3"), "not a drawing at all");
        boxes_.clear();
        ASSERT_EQ(Open("junk.vq3", 2), 0);
        ASSERT_FALSE(NATIVE_LastReadReport().empty());
        boxes_.clear();
        WINDOW_fileChangedState = 0;
        promptState.text = "Pick a point";
        gHeard = Heard{};
    }

    struct Document {
        std::vector<EntData*> entities;
        std::vector<std::string> layers;
        unsigned short work = 0;
        Pt3D extMin, extMax;
        unsigned char extValid = 0;
        long undoDepth = 0;
        int32_t curId = 0;
        short changed = 0;
        std::string report, prompt;
        bool recovered = false;
        EntListClass* list = nullptr;
        LayerClass* table = nullptr;
        bool operator==(Document const&) const = default;
    };
    Document Now() const {
        Document d{Entities(),
                   {},
                   layerlist->GetWork(),
                   globals->m_extMin,
                   globals->m_extMax,
                   globals->m_extValid,
                   undo->UndoCount(),
                   CurId,
                   WINDOW_fileChangedState,
                   NATIVE_LastReadReport(),
                   promptState.text,
                   NATIVE_LastReadRecovered(),
                   thelist,
                   layerlist};
        for (unsigned short id = layerlist->FindFirst(LAYER_TYPE_ANY, 1, LAYER_NONE);
             id != LAYER_NONE; id = layerlist->FindNext(id, LAYER_TYPE_ANY, 1, LAYER_NONE)) {
            char name[128];
            d.layers.push_back(std::string(layerlist->GetName(id, name, sizeof name)) + "/" +
                               std::to_string(layerlist->GetLayerItem(id)->Attributes()));
        }
        return d;
    }

    std::unique_ptr<UndoList> undo_;
    PromptHooks hooks_;
};

TEST_F(NativePrivate, AGoodFileIsReadApartAndTheOpenDocumentStaysAsItWas) {
    SymbolDrawing();
    Save("bolt.vq3", 2);
    Save("bolt.vqa", 1);
    OpenDocument();
    for (const char* name : {"bolt.vq3", "bolt.vqa"}) {
        SCOPED_TRACE(name);
        const Document before = Now();
        std::unique_ptr<NativePrivateDrawing> symbol = NATIVE_ReadPrivate(Path(name).c_str());
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(Now(), before);
        EXPECT_EQ(gHeard.Total(), 0) << "prompts " << gHeard.prompts << ", changed "
                                     << gHeard.changed << ", popups " << gHeard.popups;
        EXPECT_TRUE(boxes_.empty());

        // Its own entities on its own layers: the deleted line is not shown, nor the one on
        // the hidden layer.
        long count = 0;
        for (EntListElement* el = symbol->Entities().GetFirst(); el; el = el->Next())
            count += el->Data() && !el->Data()->m_flags.deleted;
        EXPECT_EQ(count, 4);
        ASSERT_EQ(symbol->Shown().size(), 3u);
        const unsigned short bolt = symbol->Layers().FindByNameUser("Bolt", 0, 0);
        ASSERT_NE(bolt, LAYER_NONE);
        EXPECT_EQ(symbol->Layers().GetWork(), bolt);
        for (EntData* e : symbol->Shown()) {
            EXPECT_EQ(e->m_flags.layerId, bolt);
            ASSERT_EQ(e->NumDefPts, 2);
            EXPECT_EQ(e->m_pts[1].x, 10);
        }
        EXPECT_EQ(layerlist->FindByNameUser("Bolt", 0, 0), LAYER_NONE);
        // Freeing it touches nothing of the document either.
        symbol.reset();
        EXPECT_EQ(Now(), before);
        EXPECT_EQ(gHeard.Total(), 0);
    }
}

TEST_F(NativePrivate, ADamagedFileHasNoDrawingAndChangesNothing) {
    SymbolDrawing();
    size_t entitiesEnd = kFirstTypeWord + 2;
    for (EntData* e : Entities())
        entitiesEnd += 2 + RecordOf(*e, 2, 10).size();
    const std::string whole = Save("bolt.vq3", 2);
    const std::string text = Save("bolt.vqa", 1);
    OpenDocument();
    auto unchanged = [this](Document const& before, const char* what, size_t cut) {
        EXPECT_EQ(Now(), before) << what << " cut at " << cut;
        EXPECT_EQ(gHeard.Total(), 0) << what << " cut at " << cut;
        EXPECT_TRUE(boxes_.empty()) << what << " cut at " << cut;
    };
    // Every cut before the end of the layers fails, every cut behind it reads: what follows the
    // layers is not read at all.
    for (auto [what, file] : {std::pair{"binary", &whole}, std::pair{"text", &text}}) {
        size_t firstRead = file->size() + 1;
        // Every byte of the binary file; the text file's lines are longer than its values.
        const size_t step = file == &whole ? 1 : 5;
        for (size_t cut = 0; cut <= file->size();
             cut = cut == file->size() ? cut + 1 : std::min(cut + step, file->size())) {
            Put(Path("cut.vq3"), file->substr(0, cut));
            const Document before = Now();
            const bool read = NATIVE_ReadPrivate(Path("cut.vq3").c_str()) != nullptr;
            unchanged(before, what, cut);
            if (read && firstRead > file->size()) firstRead = cut;
            EXPECT_EQ(read, cut >= firstRead) << what << " cut at " << cut;
        }
        EXPECT_LE(firstRead, file->size()) << what << ": the whole file reads";
        if (file == &whole) {
            EXPECT_GT(firstRead, entitiesEnd) << "the links and layers count";
        }
    }
    // Garbage where an entity's type should be, and files that are no drawings.
    std::string garbled = whole;
    garbled[kFirstTypeWord] = char(0x7F);
    for (std::string const& bytes :
         {garbled, std::string("Roridizu but nothing else"), std::string()}) {
        Put(Path("bad.vq3"), bytes);
        const Document before = Now();
        EXPECT_EQ(NATIVE_ReadPrivate(Path("bad.vq3").c_str()), nullptr) << bytes.size();
        unchanged(before, "bad", bytes.size());
    }
    EXPECT_EQ(NATIVE_ReadPrivate(Path("missing.vq3").c_str()), nullptr);
    EXPECT_EQ(NATIVE_ReadPrivate(nullptr), nullptr);
    EXPECT_EQ(NATIVE_ReadPrivate(""), nullptr);
}

} // namespace
