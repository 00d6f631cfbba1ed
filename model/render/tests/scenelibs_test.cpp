// The render library's five kinds of library item loaded from their folders, the scene kinds
// applied to the drawing's render settings with undo, and materials applied to faces.
#include "foundation/basics/testing/scratchdir.h"
#include "foundation/strings/istring.h"
#include "interaction/dialogs/tests/englishstrings.h"
#include "model/entities/linkmgr.h"
#include "model/exchange/folder_c.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/tests/native_fixture.h"
#include "model/render/facematerial.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/kvorenderprops.h"
#include "model/render/lwenvmap.h"
#include "model/render/modelrenderprops.h"
#include "model/render/renderutils.h"
#include "model/render/renumaterialdlg.h"
#include "model/render/scenelibs.h"
#include "model/render/sunlight.h"
#include "model/solids/solid.h"
#include "model/undo/undo.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

// Creates the missing parent folders first, because an ofstream makes no directories. Binary mode
// keeps each "\n" as one byte on every platform, and the temporary stream closes at the end of the
// statement, so the file can be read as soon as Touch returns.
void Touch(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A null shader gives the default RGB8 instead of a crash, and GetArg's own result is not looked
// at. A missing argument therefore shows up as a wrong colour in the caller's comparison.
RGB8 Colour(kvoShader* s, const char* arg = "colour") {
    RGB8 c;
    if (s) s->GetArg(arg, c);
    return c;
}

// Turns a null shader or a null type name into "", since a std::string must not be built from a
// null pointer.
std::string Type(kvoShader* s) {
    return s && s->GetTypeName() ? s->GetTypeName() : "";
}

// Points the three base folders at a scratch directory and the global undo pointer at a list of
// its own, so that a test can write library files and undo its own commands apart from the rest of
// the program. Message boxes and menu marks are recorded in asked and checks for the tests to
// compare.
class SceneLibs : public NativeTest {
protected:
    void SetUp() override {
        NativeTest::SetUp();
        // Must come before the folder override, which builds on it. The path ends in a separator:
        // "user/" is appended directly here, and the saving test cuts root.size() characters off a
        // path and is left with "user/PhotoRender/...".
        root = scratch.Path();
        FILE_OverrideBaseFolders(root + "user/", root + "all/", root + "app/");
        // The global pointer is kept in saved and swapped for the fixture's list. Commands applied
        // by the library code then land in list, where InitList, CloseList and PerformUndo work on
        // them.
        saved = undo;
        undo = &list;
        RENPROPS_SetMenuCheck([](short menu, short item, short on) {
            checks.push_back({menu, item, on});
        });
        // checks is static and outlives each fixture object, so marks recorded by an earlier test
        // have to be dropped here.
        checks.clear();
    }
    void TearDown() override {
        RENPROPS_SetMenuCheck(nullptr);
        // Emptied while undo still points at it and before the base fixture is torn down. The
        // global pointer is put back next, because list dies with this fixture object.
        list.Clear();
        undo = saved;
        FILE_CacheFolders(false);
        FILE_OverrideBaseFolders("", "", "");
        NativeTest::TearDown();
    }
    // Builds the folder of one library kind under "user", "all" or "app", with a trailing slash:
    // Folder("app", "Decals") gives root + "app/PhotoRender/Decals/". File names can be appended
    // directly.
    std::string Folder(const std::string& base, const char* kind) const {
        return root + base + "/PhotoRender/" + kind + "/";
    }
    // Answers the message boxes from the front of answers (Yes once they run out).
    void Answer(std::vector<short> a) {
        answers = std::move(a);
        DLG_MessageBoxResponderSlot() = [this](const char* text, const char* title, short) {
            asked.push_back({text ? text : "", title ? title : ""});
            if (answers.empty()) return short(1);
            const short r = answers.front();
            answers.erase(answers.begin());
            return r;
        };
    }
    struct Check {
        short menu, item, on;
    };
    // Static so that the menu callback, a lambda that captures nothing, can reach it.
    static inline std::vector<Check> checks;
    ScratchDir scratch{"scenelibs_"};
    std::string root;
    UndoList list;
    UndoList* saved = nullptr;
    std::vector<short> answers;
    std::vector<ShownBox> asked;
};

// Every kind loads from its own folder in the user, all-users and application copies, by the
// library's rules: a duplicate by case is skipped, "<None>" stands only as the entry for none.
TEST_F(SceneLibs, EveryKindLoadsItsOwnFolder) {
    struct Case {
        const char* folder;
        // A factory rather than a ready database, because the specs are read when the database is
        // built and the loop has to write the files before that.
        std::function<std::unique_ptr<kvoRenderSpecDB>()> make;
        const char* name;
        // Bits the database must report. The loop also asks for the rest of the low three bits and
        // expects a refusal: caps 4 gives ~4 & 7 = 3, and caps 3 gives 4.
        unsigned caps;
        long folderId;
        std::function<bool(kvoRenderSpec*)> isKind;
    };
    const Case cases[] = {
        {"Backgrounds", [] { return std::make_unique<kvoBackgroundSpecDB>(1); }, "Backgrounds", 4,
         13, [](kvoRenderSpec* s) { return dynamic_cast<kvoBackgroundSpec*>(s) != nullptr; }},
        {"Foregrounds", [] { return std::make_unique<kvoForegroundSpecDB>(1); }, "Foregrounds", 4,
         14, [](kvoRenderSpec* s) { return dynamic_cast<kvoForegroundSpec*>(s) != nullptr; }},
        {"Decals", [] { return std::make_unique<kvoDecalSpecDB>(1); }, "Decals", 2, 15,
         [](kvoRenderSpec* s) { return dynamic_cast<kvoDecalSpec*>(s) != nullptr; }},
        {"EnvMaps", [] { return std::make_unique<kvoEnvMapSpecDB>(1); }, "Environment Maps", 4, 30,
         [](kvoRenderSpec* s) { return dynamic_cast<kvoEnvMapSpec*>(s) != nullptr; }},
        {"Materials", [] { return std::make_unique<kvoRenderMaterialDB>(1); }, "Materials", 3, 11,
         [](kvoRenderSpec* s) { return dynamic_cast<kvoMaterialSpec*>(s) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // Materials keep their info in their own section.
        const std::string info = std::string(c.folder) == "Materials" ? "[Material]\n" : "[Info]\n";
        // Seven files leave four entries. a, c, d and g are kept; b repeats a in other letter
        // case; e puts a name of its own under "<None>"; f has no name. The user copy is the one
        // written as "Sky"/"Blue", so the spelling "Sky" in the categories below comes from files
        // that were kept.
        Touch(Folder("user", c.folder) + "a.ini", info + "Category=Sky\nName=Blue\n");
        Touch(Folder("all", c.folder) + "b.ini", info + "Category=sky\nName=BLUE\n");
        Touch(Folder("app", c.folder) + "c.ini", info + "Category=Sky\nName=Grey\n");
        Touch(Folder("app", c.folder) + "d.ini", info + "Category=<None>\nName=<None>\n");
        Touch(Folder("app", c.folder) + "e.ini", info + "Category=<None>\nName=Other\n");
        Touch(Folder("app", c.folder) + "f.ini", info + "Category=Night\n");
        Touch(Folder("app", c.folder) + "g.ini", info + "Category=dusk\nName=Red\n");
        // Placed after the files are written and before the database is made, so that the lookup
        // starts from the folders as they now stand. The foreground part of the next test keeps
        // the same order.
        FILE_CacheFolders(false);
        std::unique_ptr<kvoRenderSpecDB> db = c.make();
        EXPECT_STREQ(db->GetName(), c.name);
        EXPECT_TRUE(db->QryCaps(c.caps, 1));
        EXPECT_FALSE(db->QryCaps(~c.caps & 7u, 0));
        // An ASSERT, because Spec(0) and the loop below rely on the entries being there.
        ASSERT_EQ(db->Qty(), 4);
        // The entry for none comes first although its file, d.ini, is neither first by name nor in
        // the first folder.
        EXPECT_STREQ(db->Spec(0)->Category(), "<None>");
        // "Sky" appears once for its two specs. "<None>" is left out although it has an entry, and
        // so is "Night", whose only file had no name.
        EXPECT_EQ(db->Categories(), std::vector<std::string>({"Sky", "dusk"}));
        for (long i = 0; i < db->Qty(); ++i) {
            EXPECT_TRUE(c.isKind(db->Spec(i)));
            EXPECT_EQ(db->Spec(i)->KindFolderId(), c.folderId);
        }
        // Lookup ignores letter case in both texts: "SKY" and "blue" find the entry stored as
        // "Sky" and "Blue".
        EXPECT_NE(db->FindSpec("SKY", "blue"), nullptr);
        EXPECT_NE(db->FindSpec("Sky", "Grey"), nullptr);
    }
}

// A background from the library replaces the drawing's own with undo; "<None>" removes it; a
// file without its shader section changes nothing but the default flag.
TEST_F(SceneLibs, BackgroundAndForegroundComeFromTheLibraryWithUndo) {
    const std::string dir = Folder("user", "Backgrounds");
    Touch(dir + "sky.ini", "[Info]\nCategory=Sky\nName=Dawn\n"
                           "[Background]\nType=graduated\ntop colour=10,20,30\n"
                           "bottom colour=200,210,220\n");
    Touch(dir + "none.ini", "[Info]\nCategory=<None>\nName=<None>\n");
    Touch(dir + "bare.ini", "[Info]\nCategory=Sky\nName=Bare\n");
    Touch(dir + "odd.ini", "[Info]\nCategory=Sky\nName=Odd\n[Background]\nType=starfield\n");
    kvoBackgroundSpecDB db(1);
    // Bare and Odd count too. Loading needs just the category and name; the shader section matters
    // when the item is applied, which is where these two are turned down.
    ASSERT_EQ(db.Qty(), 4);

    auto* plain = new kvoShaderBGround("plain");
    plain->SetArg("colour", RGB8(1, 2, 3));
    // Set before InitList, so it is not part of the command undone below and is what the undo has
    // to come back to.
    ASSERT_EQ(RENU_SetBackground(plain, 0), 1);
    // Raised first so that the 0 expected after Apply shows that Apply cleared it, and not that it
    // was never set.
    ASSERT_EQ(RENU_SetIsDefaultBackground(1), 1);
    // What Apply records between InitList and CloseList forms one command, which a single
    // PerformUndo takes back.
    list.InitList("Dawn", 1);
    EXPECT_EQ(db.FindSpec("Sky", "Dawn")->Apply(nullptr), 1);
    list.CloseList();
    EXPECT_EQ(Type(RENU_GetBackground(0)), "graduated");
    EXPECT_EQ(Colour(RENU_GetBackground(0), "top colour"), RGB8(10, 20, 30));
    EXPECT_EQ(Colour(RENU_GetBackground(0), "bottom colour"), RGB8(200, 210, 220));
    EXPECT_EQ(RENU_GetIsDefaultBackground(), 0);
    list.PerformUndo(0);
    EXPECT_EQ(Type(RENU_GetBackground(0)), "plain");
    EXPECT_EQ(Colour(RENU_GetBackground(0)), RGB8(1, 2, 3)) << "undo gives the older one back";

    for (const char* name : {"Bare", "Odd"}) {
        // Raised again for each name, since the previous Apply has just cleared it. The refused
        // item returns 0 and leaves the plain background that the undo restored.
        RENU_SetIsDefaultBackground(1);
        EXPECT_EQ(db.FindSpec("Sky", name)->Apply(nullptr), 0) << name;
        EXPECT_EQ(Colour(RENU_GetBackground(0)), RGB8(1, 2, 3)) << name;
        EXPECT_EQ(RENU_GetIsDefaultBackground(), 0) << "cleared even so";
    }
    // Removing the background counts as a change and returns 1. The environment map's "<None>" in
    // the next test returns 0, because it changes nothing.
    EXPECT_EQ(db.FindSpec("<None>", "<None>")->Apply(nullptr), 1);
    EXPECT_EQ(_FindModelRenProps(0)->Background(), nullptr) << "none removes it";
    // The cast names the selection overload, which a bare nullptr would not make clear. Scene
    // kinds go through the overload that takes an entity.
    EXPECT_EQ(db.FindSpec("Sky", "Dawn")->Apply(static_cast<EntSelection*>(nullptr), nullptr), 0)
        << "a scene item is not applied to a selection";

    Touch(Folder("app", "Foregrounds") + "clear.ini",
          "[Info]\nCategory=Air\nName=Clear\n[Foreground]\nType=none\n");
    Touch(Folder("app", "Foregrounds") + "fog.ini",
          "[Info]\nCategory=Air\nName=Fog\n[Foreground]\nType=thick fog\n");
    FILE_CacheFolders(false);
    kvoForegroundSpecDB fg(1);
    ASSERT_EQ(fg.Qty(), 2);
    // Starts from no foreground, so that the refused fog item can be seen to leave the pointer
    // null.
    RENU_SetForeground(static_cast<kvoShaderFGround*>(nullptr), 0);
    EXPECT_EQ(fg.FindSpec("Air", "Fog")->Apply(nullptr), 0) << "an engine type it does not know";
    EXPECT_EQ(_FindModelRenProps(0)->Foreground(), nullptr);
    list.InitList("Clear", 1);
    EXPECT_EQ(fg.FindSpec("Air", "Clear")->Apply(nullptr), 1);
    list.CloseList();
    // A foreground of type "none" is a real shader whose type name is "none". It differs from the
    // null pointer that stands for no foreground, which the undo below brings back.
    EXPECT_EQ(Type(_FindModelRenProps(0)->Foreground()), "none");
    list.PerformUndo(0);
    EXPECT_EQ(_FindModelRenProps(0)->Foreground(), nullptr);
}

// An environment map from the library is switched on with its menu mark; the user says whether
// it is the background too; "<None>" leaves the map as it was.
TEST_F(SceneLibs, AnEnvironmentMapFromTheLibraryAsksAboutTheBackground) {
    const std::string dir = Folder("app", "EnvMaps");
    Touch(dir + "room.ini", "[Info]\nCategory=Rooms\nName=Hall\n"
                            "[EnvironmentMap]\ntype=latlong\nimage1=hall.png\n");
    Touch(dir + "none.ini", "[Info]\nCategory=<None>\nName=<None>\n");
    kvoEnvMapSpecDB db(1);
    ASSERT_EQ(db.Qty(), 2);
    auto* plain = new kvoShaderBGround("plain");
    plain->SetArg("colour", RGB8(1, 2, 3));
    RENU_SetBackground(plain, 0);

    // The question in the program's own words.
    const std::unique_ptr<InternationalString> english = DLGTEST_LoadEnglish(root + "english.lng");
    // The program's string table is swapped in just around the calls that need it. Each ASSERT
    // runs with the old table back in place, because a failing ASSERT leaves the function and
    // destroys english, which would leave SS dangling.
    InternationalString* const savedStrings = SS;
    SS = english.get();
    Answer({0});
    list.InitList("Hall", 1);
    EXPECT_EQ(db.FindSpec("Rooms", "Hall")->Apply(nullptr), 1);
    list.CloseList();
    SS = savedStrings;
    kvoLwEnvMap* map = RENU_GetLwEnvMap(0);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->m_isOn, 1);
    EXPECT_EQ(map->m_type, kvoLwEnvMap::LATLONG);
    EXPECT_EQ(map->m_images[0], "hall.png");
    ASSERT_EQ(asked.size(), 1u);
    SS = english.get();
    EXPECT_EQ(asked[0].text, SS_Text(5485));
    EXPECT_EQ(asked[0].title, SS_Text(5484));
    SS = savedStrings;
    EXPECT_EQ(asked[0].text, "Show the environment map as the background as well?");
    EXPECT_EQ(asked[0].title, "Environment Map");
    EXPECT_EQ(Type(RENU_GetBackground(0)), "plain") << "No keeps the background";
    ASSERT_FALSE(checks.empty());
    // Looks at the last recorded call alone, so earlier marks made on the way do not matter. It is
    // checked before the undo, which may set marks of its own.
    EXPECT_TRUE(checks.back().menu == 139 && checks.back().item == 14 && checks.back().on == 1);
    list.PerformUndo(0);
    EXPECT_EQ(_FindModelRenProps(0)->LwEnvMap(), nullptr) << "undone";

    // Second round with Yes, starting again from no map since the undo removed it. Now the map and
    // the background both change inside one command.
    Answer({1});
    RENU_SetIsDefaultBackground(1);
    list.InitList("Hall", 1);
    EXPECT_EQ(db.FindSpec("Rooms", "Hall")->Apply(nullptr), 1);
    list.CloseList();
    EXPECT_EQ(Type(RENU_GetBackground(0)), "environment") << "Yes: the background too";
    EXPECT_EQ(RENU_GetIsDefaultBackground(), 0);
    list.PerformUndo(0);
    EXPECT_EQ(Type(RENU_GetBackground(0)), "plain") << "one undo command takes back both";
    EXPECT_EQ(_FindModelRenProps(0)->LwEnvMap(), nullptr);

    // Handed over as a raw pointer and later compared by address: the same pointer coming back
    // shows that "<None>" neither replaced nor copied the map.
    auto* kept = new kvoLwEnvMap();
    kept->m_type = kvoLwEnvMap::SPHERE;
    RENU_SetLwEnvMap(kept, 0);
    EXPECT_EQ(db.FindSpec("<None>", "<None>")->Apply(nullptr), 0);
    EXPECT_EQ(RENU_GetLwEnvMap(0), kept) << "none leaves the map";
}

// Applying an environment map readies the selected objects, a group's members among them, with
// the default material; a decal library item only answers whether an object takes a decal.
TEST_F(SceneLibs, ObjectsAreReadiedForReflectionsAndDecalsAskOnlyTheKind) {
    // The material that objects without one are given when they are readied for reflections. It
    // has to be in the library before the environment map is applied.
    Touch(root + "app/PhotoRender/Materials/None.pwm",
          "[Material]\nCategory=<None>\nName=<None>\n[Color]\nClass=Color\nType=plain\n");
    Touch(Folder("app", "EnvMaps") + "room.ini",
          "[Info]\nCategory=Rooms\nName=Hall\n[EnvironmentMap]\ntype=sphere\nimage1=h.png\n");
    // Test points take the group and mesh types by overwriting their type flag. The links below
    // build a tree: group holds a, inner and point, and inner holds b and unselected.
    auto* group = Add<TestPoint>();
    group->m_flags.type = ENT_GROUP;
    auto* inner = Add<TestPoint>();
    inner->m_flags.type = ENT_GROUP;
    auto* a = Add<TestPoint>();
    a->m_flags.type = ENT_MESH;
    auto* b = Add<TestPoint>();
    b->m_flags.type = ENT_MESH;
    auto* unselected = Add<TestPoint>();
    unselected->m_flags.type = ENT_MESH;
    auto* point = Add<TestPoint>();
    for (EntData* m :
         {static_cast<EntData*>(a), static_cast<EntData*>(inner), static_cast<EntData*>(point)})
        LINK_AddPCLink(m, group, LINK_GROUP, 0, LINK_CLASS_NORMAL);
    LINK_AddPCLink(b, inner, LINK_GROUP, 0, LINK_CLASS_NORMAL);
    LINK_AddPCLink(unselected, inner, LINK_GROUP, 0, LINK_CLASS_NORMAL);
    // Neither group is flagged as selected. Apply still walks down from the outer one and reaches
    // b two levels deep, while the flag on each member decides whether it is dressed.
    for (EntData* e :
         {static_cast<EntData*>(a), static_cast<EntData*>(b), static_cast<EntData*>(point)})
        e->m_flags.selected = 1;
    // A spec can be built straight from its file, with no database in between.
    kvoEnvMapSpec hall((Folder("app", "EnvMaps") + "room.ini").c_str());
    Answer({0});
    EXPECT_EQ(hall.Apply(group), 1);
    EXPECT_EQ(RENU_GetEntMainRenderProps(a, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(RENU_GetEntMainRenderProps(b, nullptr, nullptr, nullptr), 1) << "a nested member";
    // Same type and same parent as b, so the missing selected flag is the one difference that
    // keeps it without a material.
    EXPECT_EQ(RENU_GetEntMainRenderProps(unselected, nullptr, nullptr, nullptr), 0);
    // Called directly, past the selection check, to show the rule for a single object: 0 for a
    // kind that does not render, and 1 for a mesh that already has its material.
    EXPECT_EQ(RENU_SetUseEnvironmentMapFlagForSingleObject(point), 0) << "a point renders not";
    EXPECT_EQ(RENU_SetUseEnvironmentMapFlagForSingleObject(a), 1) << "already dressed";

    // Needs no file, because Apply here looks at the object alone. It answers 1 for the selected
    // mesh and 0 for an unselected mesh, a selected point or null.
    kvoDecalSpec decal;
    EXPECT_EQ(decal.Apply(a), 1);
    EXPECT_EQ(decal.Apply(unselected), 0) << "not selected";
    EXPECT_EQ(decal.Apply(point), 0) << "a point takes no decal";
    EXPECT_EQ(decal.Apply(static_cast<EntData*>(nullptr)), 0);
    EXPECT_EQ(RENU_SetLwEnvMap(static_cast<kvoEnvMapSpec*>(nullptr), 0), 0);
}

// A face material takes its faces from older ones; an older one that would keep none goes when
// the user says so, else stays with no face; one undo takes it all back.
TEST_F(SceneLibs, FaceMaterialsShareOutTheFacesAndAskBeforeOneGoes) {
    Touch(root + "user/PhotoRender/Materials/oak.pwm",
          "[Material]\nCategory=Wood\nName=Oak\n[Color]\nClass=Color\nType=plain\n"
          "colour=150,100,50\n");
    kvoMaterialSpec oak((root + "user/PhotoRender/Materials/oak.pwm").c_str());
    struct Case {
        const char* what;
        std::vector<int32_t> older, newer;
        std::vector<short> answers;
        size_t asked;
        bool olderGone;
        // Compared only when the older material stays. In the "all, Yes" row it merely repeats the
        // starting faces.
        std::vector<int32_t> olderLeft;
    };
    // In the first row face 4 moves to the newer material, {3, 4} shrinks to {3} and nobody is
    // asked. A question comes when nothing would be left, as with {4} against {4, 5}. The last row
    // lists the same faces in another order, {4, 5} against {5, 4}, to show that order does not
    // count.
    const Case cases[] = {
        {"some faces in common", {3, 4}, {4, 5}, {}, 0, false, {3}},
        {"none in common", {3}, {5}, {}, 0, false, {3}},
        {"all, Yes", {4}, {4, 5}, {1}, 1, true, {4}},
        {"all, No", {4, 5}, {5, 4}, {0}, 1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new body for each row, so that the counts of render properties start from zero. Its
        // name is set because the message box text begins with it.
        auto* body = Add<TestPoint>();
        body->m_flags.type = ENT_MESH;
        body->SetName("Body");
        // Added outside InitList and CloseList, so the undo further down takes back the newer
        // material and leaves this one.
        ASSERT_EQ(RENU_AddFaceMaterial(body, c.older, oak), 1);
        kvoList props;
        RENU_GetEntRenderProps(body, props);
        ASSERT_EQ(props.Qty(), 1);
        auto* older = static_cast<kvoRenderProps*>(props.Data(0));
        EXPECT_EQ(older->GetMaterial()->WholeEntity(), 0);
        EXPECT_EQ(older->GetMaterial()->FaceIds(), c.older);
        // asked has grown over the earlier rows and would spoil this row's count.
        asked.clear();
        Answer(c.answers);
        list.InitList("Oak", 1);
        ASSERT_EQ(RENU_AddFaceMaterial(body, c.newer, oak), 1);
        list.CloseList();
        ASSERT_EQ(asked.size(), c.asked);
        if (c.asked) {
            EXPECT_EQ(asked[0].text, "Body" + SS_Text(5854) + "\n" + SS_Text(5855));
            EXPECT_EQ(asked[0].title, SS_Text(5782));
        }
        // Deleting sets a flag and leaves the object readable through the pointer taken before.
        // That is what lets the undo bring back the very same object, as the pointer comparison
        // below checks.
        EXPECT_EQ(older->m_flags.deleted != 0, c.olderGone);
        if (!c.olderGone) {
            EXPECT_EQ(older->GetMaterial()->FaceIds(), c.olderLeft);
        }
        RENU_GetEntRenderProps(body, props);
        // One entry if the older material went, otherwise two. The newer one is last in both
        // cases.
        ASSERT_EQ(props.Qty(), c.olderGone ? 1 : 2);
        auto* newer = static_cast<kvoRenderProps*>(props.Data(props.Qty() - 1));
        EXPECT_EQ(newer->GetMaterial()->FaceIds(), c.newer);
        // Face materials do not count as the main material, so the body still has none.
        EXPECT_EQ(RENU_GetEntMainRenderProps(body, nullptr, nullptr, nullptr), 0)
            << "no material for the whole body";
        list.PerformUndo(0);
        RENU_GetEntRenderProps(body, props);
        ASSERT_EQ(props.Qty(), 1) << "undone";
        EXPECT_EQ(props.Data(0), older);
        EXPECT_EQ(older->m_flags.deleted, 0);
        EXPECT_EQ(older->GetMaterial()->FaceIds(), c.older);
    }
    EntData* other = Add<TestPoint>();
    EXPECT_EQ(RENU_AddFaceMaterial(other, {}, oak), 0) << "no face";
    kvoBackgroundSpec notMaterial;
    EXPECT_EQ(RENU_AddFaceMaterial(other, {1}, notMaterial), 0) << "only a material";
}

// A material saved into the library is named by its category and name inside the materials
// folder, whatever those texts hold; the dialog's answers reach it and the library hears of it.
TEST_F(SceneLibs, AMaterialSavedToTheLibraryStaysInItsFolder) {
    Touch(root + "user/PhotoRender/Materials/oak.pwm",
          "[Material]\nCategory=Wood\nName=Oak\n[Color]\nClass=Color\nType=plain\n"
          "colour=150,100,50\n");
    const std::string folder = root + "user/PhotoRender/Materials/";
    struct Case {
        const char* category;
        const char* name;
        const char* file; // null: refused
    };
    // The results match joining category and name and keeping what follows the last slash: "Metal"
    // and "/etc/Steel" give "Metal/etc/Steel", hence Steel.pwm. "Stone/" and ".." leave just "..",
    // which is refused, and so is an empty category or name.
    const Case cases[] = {
        {"Wood", "Pine", "WoodPine.pwm"},
        {"../../", "Escape", "Escape.pwm"},
        {"Metal", "/etc/Steel", "Steel.pwm"},
        {"Stone/", "..", nullptr},
        {"", "Nameless", nullptr},
        {"Glass", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.category) + "|" + c.name);
        // Loaded afresh for each row, because a successful save changes the material's own file
        // name to the new file.
        kvoRenderMaterial m((folder + "oak.pwm").c_str());
        // Raised so that the 0 read back from the file shows that saving clears the mark.
        m.SetSysDefined(1);
        const short saved = RENU_AddMaterialToLib(m, c.category, c.name);
        EXPECT_EQ(saved, c.file ? 1 : 0);
        if (!c.file) continue;
        EXPECT_EQ(std::string(m.FileName()), folder + c.file);
        // Read again from disk. The category and name inside the file keep their full text,
        // slashes included; the shortening applies to the file name alone.
        kvoRenderMaterial back((folder + c.file).c_str());
        EXPECT_STREQ(back.Category(), c.category);
        EXPECT_STREQ(back.Name(), c.name);
        EXPECT_EQ(back.IsSysDefined(), 0);
        ASSERT_NE(back.Color(), nullptr);
        RGB8 colour;
        back.Color()->GetColor(colour);
        EXPECT_EQ(colour, RGB8(150, 100, 50));
    }
    // Nothing was written anywhere else, and no temporary file stayed behind.
    std::vector<std::string> written;
    // Walks the whole scratch root and not just the materials folder. "../../" taken literally
    // would climb from user/PhotoRender/Materials to user/, which this walk would still find.
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file()) written.push_back(e.path().string().substr(root.size()));
    // Directory iteration has no fixed order. Sorting by byte value puts capitals first, so
    // oak.pwm comes last.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, std::vector<std::string>({"user/PhotoRender/Materials/Escape.pwm",
                                                 "user/PhotoRender/Materials/Steel.pwm",
                                                 "user/PhotoRender/Materials/WoodPine.pwm",
                                                 "user/PhotoRender/Materials/oak.pwm"}));

    kvoRenderMaterial m((folder + "oak.pwm").c_str());
    EXPECT_EQ(RENU_AddMaterialToLibDlg(m), 0) << "no dialog";
    // Static so that the lambda below can write to it without a capture.
    static std::string heard;
    RenderMaterialDialogs dialogs;
    dialogs.askNameAndCategory = [](std::string* category, std::string* name) {
        *category = "Wood";
        *name = "Ash";
        return short(1);
    };
    dialogs.addUserMaterial = [](kvoRenderMaterial& added) { heard = added.FullName(); };
    // The dialogs are global state, so they are emptied again at the end of the test; otherwise
    // later tests would still call these lambdas.
    RENU_MaterialDialogs() = dialogs;
    EXPECT_EQ(RENU_AddMaterialToLibDlg(m), 1);
    // The full name joins category and name with a dot, while the file name joins them with
    // nothing: "Wood.Ash" is stored in WoodAsh.pwm.
    EXPECT_EQ(heard, "Wood.Ash");
    EXPECT_TRUE(std::filesystem::exists(folder + "WoodAsh.pwm"));
    RENU_MaterialDialogs() = {};
}

// The material editor opens on the object's main material, or on a render-properties entity's
// own; OK marks it edited and the drawing changed.
TEST_F(SceneLibs, TheMaterialEditorEditsTheObjectsMaterialInPlace) {
    Touch(root + "user/PhotoRender/Materials/oak.pwm",
          "[Material]\nCategory=Wood\nName=Oak\n[Color]\nClass=Color\nType=plain\n");
    kvoMaterialSpec oak((root + "user/PhotoRender/Materials/oak.pwm").c_str());
    auto* mesh = Add<TestPoint>();
    mesh->m_flags.type = ENT_MESH;
    EXPECT_EQ(RENU_EditMaterialDlg(mesh), 0) << "no material";
    kvoRenderProps* props = nullptr;
    ASSERT_EQ(RENU_SetEntMaterial(mesh, oak, &props), 1);
    // The object now has a material, so this 0 comes from there being no editor installed, unlike
    // the one before it.
    EXPECT_EQ(RENU_EditMaterialDlg(mesh), 0) << "no editor";
    static EntData* shownOwner = nullptr;
    static short answer = 0;
    static int changed = 0;
    RenderMaterialDialogs dialogs;
    dialogs.editMaterial = [](kvoRenderMaterial* material, EntData* owner) {
        shownOwner = owner;
        material->SetColor(RGB8(1, 2, 3), 1);
        return answer;
    };
    dialogs.markChanged = [] { ++changed; };
    RENU_MaterialDialogs() = dialogs;
    answer = 0;
    EXPECT_EQ(RENU_EditMaterialDlg(mesh), 0) << "cancelled";
    EXPECT_EQ(props->m_edited, 0);
    EXPECT_EQ(changed, 0);
    answer = 1;
    // The cancelled call had already set this to mesh. Clearing it makes sure that the owner seen
    // next comes from the call on the render properties.
    shownOwner = nullptr;
    EXPECT_EQ(RENU_EditMaterialDlg(props), 1) << "the render properties themselves";
    EXPECT_EQ(shownOwner, mesh) << "shown with their owner";
    EXPECT_EQ(props->m_edited, 1);
    EXPECT_EQ(changed, 1);
    RGB8 c;
    props->GetMaterial()->Color()->GetColor(c);
    EXPECT_EQ(c, RGB8(1, 2, 3)) << "edited in place";
    // A face material is edited without an owner.
    ASSERT_EQ(RENU_AddFaceMaterial(mesh, {2}, oak), 1);
    kvoList all;
    RENU_GetEntRenderProps(mesh, all);
    // The whole-object material and the face material now stand side by side, with the face one
    // added last and so at index 1.
    ASSERT_EQ(all.Qty(), 2);
    // Set to a non-null value first, so that the null expected below must have been written by the
    // editor call.
    shownOwner = mesh;
    EXPECT_EQ(RENU_EditMaterialDlg(static_cast<EntData*>(all.Data(1))), 1);
    EXPECT_EQ(shownOwner, nullptr);
    RENU_MaterialDialogs() = {};
}

// Applying to a selection: the picked faces of one solid add up to one face material, other
// items take the library item one at a time, and faces are asked for only when nothing is
// selected.
TEST_F(SceneLibs, ASelectionsFacesAddUpByBody) {
    Touch(root + "user/PhotoRender/Materials/oak.pwm",
          "[Material]\nCategory=Wood\nName=Oak\n[Color]\nClass=Color\nType=plain\n");
    kvoMaterialSpec oak((root + "user/PhotoRender/Materials/oak.pwm").c_str());
    auto* body = Add<SolidClass>();
    auto* mesh = Add<TestPoint>();
    mesh->m_flags.type = ENT_MESH;
    mesh->m_flags.selected = 1;
    // One selected item as the hooks report it: its entity and the faces picked on it, empty when
    // the item was picked whole.
    struct Picked {
        EntData* entity;
        std::vector<int32_t> faces;
    };
    static std::vector<Picked> selection;
    static int picks = 0, finished = 0;
    // The body comes twice with the mesh in between, so its faces must be gathered by body and not
    // from neighbouring items. The -1 is no face and is dropped: {3} and {5, -1} become {3, 5}.
    selection = {{body, {3}}, {mesh, {}}, {body, {5, -1}}};
    picks = finished = 0;
    RenderSelectionHooks hooks;
    hooks.count = [](EntSelection*) { return long(selection.size()); };
    // Hands the faces back through the pointer and the entity as the result. The index runs from 0
    // to count - 1.
    hooks.item = [](EntSelection*, long i, std::vector<int32_t>* faces) {
        *faces = selection[size_t(i)].faces;
        return selection[size_t(i)].entity;
    };
    hooks.pickFaces = [](EntSelection*) { ++picks; };
    hooks.finish = [] { ++finished; };
    RENU_SetSelectionHooks(hooks);
    // The hooks ignore this pointer and read the static selection, so it merely has to be some
    // non-null value of the right type.
    auto* anySelection = reinterpret_cast<EntSelection*>(&selection);

    oak.SetApplyToFaces(1);
    // Counts objects, not items: three items give 2, one for the mesh and one for both body
    // entries together.
    EXPECT_EQ(oak.Apply(anySelection, nullptr), 2) << "the mesh whole, the body's faces";
    EXPECT_EQ(picks, 0) << "something was selected";
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(RENU_GetEntMainRenderProps(mesh, nullptr, nullptr, nullptr), 1);
    kvoList props;
    RENU_GetEntRenderProps(body, props);
    ASSERT_EQ(props.Qty(), 1);
    EXPECT_EQ(static_cast<kvoRenderProps*>(props.Data(0))->GetMaterial()->FaceIds(),
              std::vector<int32_t>({3, 5}));
    // Copied while oak's flag is 1, so the 0 below shows that the copy constructor leaves the flag
    // behind.
    kvoMaterialSpec copy(oak);
    EXPECT_EQ(copy.ApplyToFaces(), 0) << "a copy starts without it";

    // Without the flag the body wears it whole; with nothing selected faces are asked for.
    oak.SetApplyToFaces(0);
    // The item still reports face 7, but with the flag off the faces are ignored and the body gets
    // a main material.
    selection = {{body, {7}}};
    body->m_flags.selected = 1;
    EXPECT_EQ(oak.Apply(anySelection, nullptr), 1);
    EXPECT_EQ(RENU_GetEntMainRenderProps(body, nullptr, nullptr, nullptr), 1);
    selection.clear();
    oak.SetApplyToFaces(1);
    EXPECT_EQ(oak.Apply(anySelection, nullptr), 0) << "nothing picked";
    EXPECT_EQ(picks, 1);
    // The finish hook ran once in each of the three Apply calls, the last of which applied
    // nothing.
    EXPECT_EQ(finished, 3);
    // Takes the hooks away again, since they are global and would answer later tests from this
    // one's static selection.
    RENU_SetSelectionHooks({});
}

} // namespace
