/*
 * Exercises a render material worn by an entity as a linked child record: assigning, copying,
 * removing and undoing it, saving and reading it back, and naming it in lists. The fixture writes
 * one small material file into a scratch folder, and the tests load it through a kvoMaterialSpec
 * and attach it with RENU_SetEntMaterial or Apply. What an entity wears is then looked up with
 * RENU_GetEntMainRenderProps and compared by ExpectOak with the numbers in that file. Tests that
 * reopen a document find its entities afresh instead of keeping earlier pointers. The undo and SS
 * globals are swapped for local objects and must be restored before those objects die.
 */
#include "foundation/basics/testing/scratchdir.h"
#include "foundation/strings/istring.h"
#include "interaction/dialogs/tests/englishstrings.h"
#include "model/entities/generic.h"
#include "model/entities/linkmgr.h"
#include "model/exchange/folder_c.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/tests/native_fixture.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/kvorenderprops.h"
#include "model/render/renderutils.h"
#include "model/undo/undo.h"

#include <filesystem>
#include <fstream>

namespace {

// The two Edit sections name a shader argument by class, type and argument name. EditReflectivity
// points at "mirror factor" of the mirror Reflectance, so GetReflectivity yields 0.2; EditScale
// points at "scale" of the auto axis TextureSpace, so GetScale yields 2. ExpectOak repeats these
// numbers, so change both together.
const char* kOak = "[Material]\nCategory=Wood\nName=Oak\n"
                   "[Color]\nClass=Color\nType=plain\ncolour=150,100,50\n"
                   "[Reflectance]\nClass=Reflectance\nType=mirror\nmirror factor=0.2\n"
                   "[TextureSpace]\nClass=TextureSpace\nType=auto axis\nscale=2\n"
                   "[EditReflectivity]\nArgName=mirror factor\nArgShClass=Reflectance\n"
                   "ArgShType=mirror\n"
                   "[EditScale]\nArgName=scale\nArgShClass=TextureSpace\nArgShType=auto axis\n";

// Gives each test a drawing with one point, an application folder tree of its own and a registered
// reader for render-properties records.
class RenderProps : public NativeTest {
protected:
    void SetUp() override {
        NativeTest::SetUp();
        root = scratch.Path();
        // The folder names are appended straight to root. The override has to precede any use of
        // the material, since the library file is placed under the user folder set here.
        FILE_OverrideBaseFolders(root + "user/", root + "all/", root + "app/");
        std::filesystem::create_directories(root + "user/PhotoRender/Materials");
        oak = root + "user/PhotoRender/Materials/WoodOak.pwm";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test opens it.
        std::ofstream(oak) << kOak;
        RENPROPS_RegisterReader();
        owner = Add<TestPoint>();
    }
    // Undoes SetUp's global changes, the entity maker and the base folders, before the base
    // fixture shuts down, so that later tests do not inherit them.
    void TearDown() override {
        NATIVE_SetEntityMaker(ENT_RENDERPROPS, nullptr);
        FILE_CacheFolders(false);
        FILE_OverrideBaseFolders("", "", "");
        NativeTest::TearDown();
    }
    // Every render-properties entity of the drawing, and how many were kept raw.
    std::vector<kvoRenderProps*> Props(int* raw = nullptr) const {
        std::vector<kvoRenderProps*> out;
        // Whatever the caller put in the counter is overwritten, so a start value of -1 turning
        // into 0 shows that the count was really made.
        if (raw) *raw = 0;
        for (EntData* e : Entities()) {
            if (auto* p = dynamic_cast<kvoRenderProps*>(e)) out.push_back(p);
            // A record that could not become a live kvoRenderProps survives as a GenericClass that
            // remembers its source type, 34 here. Live and raw records therefore never count
            // twice.
            if (auto* g = dynamic_cast<GenericClass*>(e); g && raw && g->m_sourceType == 34) ++*raw;
        }
        return out;
    }
    // An ASSERT in this helper leaves only the helper; the calling test goes on after a null
    // material.
    static void ExpectOak(kvoRenderMaterial* m) {
        ASSERT_NE(m, nullptr);
        double v = 0;
        EXPECT_TRUE(m->GetReflectivity(v));
        EXPECT_NEAR(v, 0.2, 1e-6);
        EXPECT_TRUE(m->GetScale(v));
        EXPECT_NEAR(v, 2.0, 1e-6);
        RGB8 c;
        ASSERT_NE(m->Color(), nullptr);
        EXPECT_TRUE(m->Color()->GetColor(c));
        EXPECT_EQ(c, RGB8(150, 100, 50));
    }
    ScratchDir scratch{"renderprops_"};
    std::string root, oak;
    // Belongs to the current document, so a test that opens another one must point it at the
    // reopened entity before using it again.
    EntData* owner = nullptr;
};

// Covers the rule of one material child per entity: a second assignment returns the same child
// instead of adding another.
TEST_F(RenderProps, AssigningTwiceKeepsOneChildAndRemovingUnlinksIt) {
    kvoMaterialSpec spec(oak.c_str());
    kvoRenderProps* first = nullptr;
    ASSERT_EQ(RENU_SetEntMaterial(owner, spec, &first), 1);
    kvoRenderProps* second = nullptr;
    ASSERT_EQ(RENU_SetEntMaterial(owner, spec, &second), 1);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Props().size(), 1u);
    kvoRenderProps* found = nullptr;
    kvoRenderMaterial* material = nullptr;
    ASSERT_EQ(RENU_GetEntMainRenderProps(owner, &found, &material, nullptr), 1);
    EXPECT_EQ(found, first);
    ExpectOak(material);
    // An invalid library item removes the material.
    kvoMaterialSpec none;
    EXPECT_EQ(RENU_SetEntMaterial(owner, none, nullptr), 1);
    // Removal marks the child as deleted and does not free it, which is why first can still be
    // read here.
    EXPECT_EQ(first->m_flags.deleted, 2);
    EXPECT_EQ(RENU_GetEntMainRenderProps(owner, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(RENU_SetEntMaterial(owner, none, nullptr), 0) << "nothing left to remove";
}

TEST_F(RenderProps, ReopenedMaterialsAreLiveAndSaveTheSameBytes) {
    kvoMaterialSpec spec(oak.c_str());
    kvoRenderProps* props = nullptr;
    ASSERT_EQ(RENU_SetEntMaterial(owner, spec, &props), 1);
    props->m_backdrop = 1;
    // The id is the only handle on the owner that survives NewDocument and Open, as it is stored
    // with the entity.
    const int32_t ownerId = owner->m_flags.entityId;
    // Binary form (2) first, then text (1). The second pass saves the document that the first one
    // reopened, so the text form is tested on a material that has already been read from a file.
    for (char mode : {char(2), char(1)}) {
        SCOPED_TRACE(int(mode));
        const std::string name = std::string("m") + char('0' + mode) + ".vq3";
        const std::string first = Save(name, mode);
        NewDocument();
        ASSERT_EQ(Open(name, mode), 1) << NATIVE_LastReadReport();
        int raw = -1;
        const std::vector<kvoRenderProps*> read = Props(&raw);
        EXPECT_EQ(raw, 0) << "no record of type 34 is kept raw";
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0]->m_backdrop, 1);
        EntData* reopenedOwner = nullptr;
        for (EntData* e : Entities())
            if (e->m_flags.entityId == ownerId) reopenedOwner = e;
        ASSERT_NE(reopenedOwner, nullptr);
        kvoRenderMaterial* m = nullptr;
        kvoRenderProps* found = nullptr;
        ASSERT_EQ(RENU_GetEntMainRenderProps(reopenedOwner, &found, &m, nullptr), 1);
        ExpectOak(m);
        // A new assignment reuses the reopened child.
        ASSERT_EQ(RENU_SetEntMaterial(reopenedOwner, *m, nullptr), 1);
        EXPECT_EQ(Props().size(), 1u);
        const std::string again = Save("again.vq3", mode);
        EXPECT_EQ(Body(again, mode), Body(first, mode));
        owner = reopenedOwner;
    }
}

// First checks the mapping from file version to record version, then writes and reads one record
// per version in both forms, six round trips in all.
TEST_F(RenderProps, RecordVersionsFollowTheFileVersion) {
    struct Case {
        short fileVersion;
        short record;
    };
    for (Case c : {Case{7, 2}, Case{8, 4}, Case{10, 6}})
        EXPECT_EQ(RENPROPS_RecordVersion(c.fileVersion), c.record) << c.fileVersion;
    kvoMaterialSpec spec(oak.c_str());
    kvoRenderProps* props = nullptr;
    ASSERT_EQ(RENU_SetEntMaterial(owner, spec, &props), 1);
    props->m_edited = 1;
    for (char mode : {char(1), char(2)})
        for (Case c : {Case{7, 2}, Case{8, 4}, Case{10, 6}}) {
            SCOPED_TRACE(std::to_string(mode) + "/" + std::to_string(c.fileVersion));
            std::FILE* f = std::tmpfile();
            const long h = FILEIO_Handle(f);
            // asc_Start is a global that outlives the temporary file, so it is cleared before
            // writing, before reading and after closing; otherwise one round's state would reach
            // the next.
            asc_Start = 0;
            props->WriteOther(h, mode, c.fileVersion);
            // A marker right behind the record. If ReadOther took too few or too many bytes, the
            // next long read would not be 4711.
            FILEIO_write_long(h, mode, 4711);
            std::fflush(f);
            std::rewind(f);
            asc_Start = 0;
            kvoRenderProps back;
            ASSERT_EQ(back.ReadOther(h, mode), ENT_READ_KEEP);
            EXPECT_EQ(FILEIO_read_long(h, mode), 4711) << "read to the record's end";
            std::fclose(f);
            asc_Start = 0;
            // File version 7 gives record version 2, so the flag set to 1 above comes back as 0;
            // file versions 8 and 10 give records 4 and 6, which carry it.
            EXPECT_EQ(back.m_edited, c.record >= 3 ? 1 : 0) << "no edited flag before version 3";
            ExpectOak(back.GetMaterial());
        }
}

// A record the reader cannot read whole is kept as it stands, written back unchanged, and
// costs nothing else.
TEST_F(RenderProps, ADamagedRecordIsKeptRawAndWrittenBackUnchanged) {
    kvoMaterialSpec spec(oak.c_str());
    kvoRenderProps* props = nullptr;
    ASSERT_EQ(RENU_SetEntMaterial(owner, spec, &props), 1);
    const std::string bytes = Save("good.vq3", 2);
    // The record's version follows its 4-byte size: 6, then the face id -1.
    const std::string head = std::string("\0\x06\xff\xff\xff\xff", 6);
    const size_t at = bytes.find(head);
    ASSERT_NE(at, std::string::npos);
    struct Case {
        const char* what;
        size_t offset;
        char value;
    };
    // The reflectance shader's type name, a 2-byte length and its text.
    const size_t name = bytes.find(std::string("\0\x06mirror", 8), at);
    ASSERT_NE(name, std::string::npos);
    // Version 7; a material record of version 9 inside; a name whose length runs past the block.
    const Case cases[] = {{"version", at + 1, 7},
                          {"material version", at + 6 + 5 + 4 + 1, 9},
                          {"length past the block", name, 0x7f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from the good bytes in each round, so exactly one byte is wrong at a time.
        std::string damaged = bytes;
        ASSERT_LT(c.offset, damaged.size());
        damaged[c.offset] = c.value;
        Put(Path("bad.vq3"), damaged);
        NewDocument();
        ASSERT_EQ(Open("bad.vq3", 2), 1) << NATIVE_LastReadReport();
        int raw = 0;
        EXPECT_EQ(Props(&raw).size(), 0u);
        EXPECT_EQ(raw, 1);
        bool point = false;
        for (EntData* e : Entities())
            point = point || e->m_flags.type == ENT_POINT;
        EXPECT_TRUE(point) << "the other entities are read";
        const std::string out = Save("out.vq3", 2);
        // The comparison is with the damaged bytes, not the good ones: the bad byte itself has to
        // survive the round trip.
        EXPECT_EQ(Body(out, 2), Body(damaged, 2));
    }
}

// Copying: only between solids, modeler surfaces and meshes; the flags and the name go
// along; with undo, a target's own material comes back and a new child goes.
TEST_F(RenderProps, CopiesWhatTheSourceHasAndUndoGivesBackWhatTheTargetHad) {
    UndoList list;
    UndoList* saved = undo;
    // Changes are now recorded in a list on this test's stack, so the saved pointer must be back
    // in place before the function returns.
    undo = &list;
    auto* from = Add<TestPoint>();
    auto* to = Add<TestPoint>();
    auto* bare = Add<TestPoint>();
    for (EntData* e :
         {static_cast<EntData*>(from), static_cast<EntData*>(to), static_cast<EntData*>(bare)})
        e->m_flags.type = ENT_MESH;
    kvoMaterialSpec spec(oak.c_str());
    kvoRenderProps* source = nullptr;
    ASSERT_EQ(RENU_SetEntMaterial(from, spec, &source), 1);
    source->m_doubleSided = 1;
    source->SetName("brass");
    EXPECT_EQ(RENU_CopyRenderProps(owner, to, 1), 0) << "a point carries no copy";
    EXPECT_EQ(RENU_CopyRenderProps(bare, to, 1), 0) << "nothing to copy";
    EXPECT_EQ(RENU_CopyRenderProps(nullptr, to, 1), 0);
    EXPECT_EQ(RENU_CopyRenderProps(from, nullptr, 1), 0);

    // Onto a bare target: one command, which takes the new child away again.
    list.InitList("copy", 1);
    ASSERT_EQ(RENU_CopyRenderProps(from, to, 1), 1);
    list.CloseList();
    kvoRenderProps* copied = nullptr;
    kvoRenderMaterial* m = nullptr;
    ASSERT_EQ(RENU_GetEntMainRenderProps(to, &copied, &m, nullptr), 1);
    ExpectOak(m);
    EXPECT_EQ(copied->m_doubleSided, 1);
    char name[32];
    EXPECT_STREQ(copied->GetName(name, sizeof name), "brass");
    list.PerformUndo(0);
    EXPECT_EQ(RENU_GetEntMainRenderProps(to, nullptr, nullptr, nullptr), 0);
    // Redo also prepares the next part, which needs a target that already wears a material.
    list.PerformRedo(0);
    EXPECT_EQ(RENU_GetEntMainRenderProps(to, nullptr, nullptr, nullptr), 1);

    // Onto a target with a material of its own: undo gives that material back.
    kvoRenderProps* own = nullptr;
    ASSERT_EQ(RENU_GetEntMainRenderProps(to, &own, &m, nullptr), 1);
    // Set outside InitList and CloseList, so it is the state the next command starts from: 0.9
    // becomes 0.2 by the copy and 0.9 again by undo.
    m->SetReflectivity(0.9);
    list.InitList("copy again", 1);
    ASSERT_EQ(RENU_CopyRenderProps(from, to, 1), 1);
    list.CloseList();
    double v = 0;
    ASSERT_EQ(RENU_GetEntMainRenderProps(to, &own, &m, nullptr), 1);
    EXPECT_TRUE(m->GetReflectivity(v));
    EXPECT_NEAR(v, 0.2, 1e-6);
    list.PerformUndo(0);
    // The material is looked up again after each step, since a copy or an undo may leave a
    // different object behind the child.
    ASSERT_EQ(RENU_GetEntMainRenderProps(to, &own, &m, nullptr), 1);
    EXPECT_TRUE(m->GetReflectivity(v));
    EXPECT_NEAR(v, 0.9, 1e-6);
    // One child belongs to the source and one to the target.
    EXPECT_EQ(Props().size(), 2u) << "no second child was added";
    list.Clear();
    undo = saved;
}

// Taking a material away is one step that undo takes back: the child, its link and its state
// come back, and redo takes them away again.
TEST_F(RenderProps, RemovingAMaterialIsUndoneWithItsLink) {
    UndoList list;
    UndoList* saved = undo;
    undo = &list;
    kvoMaterialSpec spec(oak.c_str());
    kvoRenderProps* props = nullptr;
    ASSERT_EQ(RENU_SetEntMaterial(owner, spec, &props), 1);
    kvoMaterialSpec none;
    list.InitList("remove", 1);
    ASSERT_EQ(RENU_SetEntMaterial(owner, none, nullptr), 1);
    list.CloseList();
    EXPECT_EQ(LINK_CountLinks(owner, LINK_DIR_CHILD, LINK_RENDER_PROPS), 0);
    EXPECT_NE(props->m_flags.deleted, 0);
    list.PerformUndo(0);
    EXPECT_EQ(props->m_flags.deleted, 0);
    EXPECT_EQ(LINK_CountLinks(owner, LINK_DIR_CHILD, LINK_RENDER_PROPS), 1);
    kvoRenderProps* found = nullptr;
    kvoRenderMaterial* m = nullptr;
    ASSERT_EQ(RENU_GetEntMainRenderProps(owner, &found, &m, nullptr), 1);
    EXPECT_EQ(found, props);
    ExpectOak(m);
    list.PerformRedo(0);
    EXPECT_EQ(RENU_GetEntMainRenderProps(owner, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(LINK_CountLinks(owner, LINK_DIR_CHILD, LINK_RENDER_PROPS), 0);
    list.Clear();
    undo = saved;
}

// Applying a library item: only selected, renderable objects; a first material goes with undo, a
// later one gives back what was there.
TEST_F(RenderProps, ApplyingASpecRecordsWhatUndoNeeds) {
    UndoList list;
    UndoList* saved = undo;
    undo = &list;
    kvoMaterialSpec spec(oak.c_str());
    EXPECT_EQ(spec.Apply(owner), 0) << "a point is not renderable";
    auto* mesh = Add<TestPoint>();
    mesh->m_flags.type = ENT_MESH;
    EXPECT_EQ(spec.Apply(mesh), 0) << "not selected";
    // Nothing but the selection changes between the refused call and the accepted one.
    mesh->m_flags.selected = 1;
    list.InitList("apply", 1);
    EXPECT_EQ(spec.Apply(mesh), 1);
    list.CloseList();
    EXPECT_EQ(RENU_GetEntMainRenderProps(mesh, nullptr, nullptr, nullptr), 1);
    list.PerformUndo(0);
    EXPECT_EQ(RENU_GetEntMainRenderProps(mesh, nullptr, nullptr, nullptr), 0);
    list.PerformRedo(0);
    kvoRenderMaterial* m = nullptr;
    kvoRenderProps* props = nullptr;
    ASSERT_EQ(RENU_GetEntMainRenderProps(mesh, &props, &m, nullptr), 1);
    // A value unlike the file's 0.2, so that the material restored by undo can be told from a
    // freshly applied one.
    m->SetReflectivity(0.7);
    list.InitList("apply again", 1);
    EXPECT_EQ(spec.Apply(mesh), 1);
    list.CloseList();
    ASSERT_EQ(RENU_GetEntMainRenderProps(mesh, &props, &m, nullptr), 1);
    ExpectOak(m);
    list.PerformUndo(0);
    ASSERT_EQ(RENU_GetEntMainRenderProps(mesh, &props, &m, nullptr), 1);
    double v = 0;
    EXPECT_TRUE(m->GetReflectivity(v));
    EXPECT_NEAR(v, 0.7, 1e-6) << "the earlier material comes back";
    list.Clear();
    undo = saved;
}

// With QM_UPDATE_GOLDEN=1 the records of a material-wearing object become the seeds of the
// render-properties fuzzer: byte 0 the form, then the record.
TEST_F(RenderProps, SeedsWrittenOnRequest) {
    if (!std::getenv("QM_UPDATE_GOLDEN")) GTEST_SKIP() << "seeds are written on request";
    kvoMaterialSpec spec(oak.c_str());
    kvoRenderProps* props = nullptr;
    ASSERT_EQ(RENU_SetEntMaterial(owner, spec, &props), 1);
    for (char mode : {char(1), char(2)})
        for (short level : {short(7), short(10)}) {
            std::FILE* f = std::tmpfile();
            props->WriteOther(FILEIO_Handle(f), mode, level);
            std::fflush(f);
            std::rewind(f);
            // The leading byte is 1 for the binary form and 0 for text.
            std::string bytes(1, char(mode == 2));
            // c is an int so that a 0xff byte, which a binary record holds in its face id of -1,
            // is not taken for EOF.
            for (int c; (c = std::getc(f)) != EOF;)
                bytes += char(c);
            std::fclose(f);
            asc_Start = 0;
            Put(std::string(QM_FUZZ_CORPUS) + "/oak" + std::to_string(level) +
                    (mode == 2 ? "_binary" : "_text"),
                bytes);
        }
}

} // namespace

// The label in lists is the string table's, followed by the material's full name or the id.
TEST_F(RenderProps, TheListLabelIsTheStringTablesTextAndTheMaterialOrTheId) {
    kvoMaterialSpec spec(oak.c_str());
    kvoRenderProps* worn = nullptr;
    ASSERT_EQ(RENU_SetEntMaterial(owner, spec, &worn), 1);
    // Never added to the drawing and without a material, so its label falls back on the id set by
    // hand.
    kvoRenderProps bare;
    bare.m_flags.entityId = 42;
    const std::unique_ptr<InternationalString> english = DLGTEST_LoadEnglish(root + "english.lng");
    InternationalString* const saved = SS;
    struct Case {
        InternationalString* table;
        kvoRenderProps* props;
        short full;
        const char* label;
    };
    const Case cases[] = {
        {english.get(), worn, 0, "Render Properties"},
        {english.get(), worn, 1, "Render Properties_Wood.Oak"},
        {english.get(), &bare, 1, "Render Properties_42"},
        {nullptr, &bare, 1, "_42"},
        {nullptr, &bare, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SS = c.table;
        // Filled beforehand so that the empty label has to be written, not merely left alone.
        char buf[64] = "x";
        EXPECT_STREQ(c.props->GetSubName(buf, sizeof buf, c.full), c.label);
        // With no buffer the label must still come back, from storage that is not the caller's.
        EXPECT_STREQ(c.props->GetSubName(nullptr, 0, c.full), c.label);
        // Room for four characters and the terminator: "Render Properties" is cut to "Rend", while
        // "_42" fits whole.
        char cut[5];
        EXPECT_EQ(std::string(c.props->GetSubName(cut, sizeof cut, c.full)),
                  std::string(c.label).substr(0, 4));
    }
    // Has to run before english goes out of scope and frees the table SS may point to.
    SS = saved;
}
