// The material database over "Materials.ini": loading with its first-wins rules, lookups,
// adding and removing in the user's copy against the application's copy.

#include "foundation/inicache/iniutils.h"
#include "interaction/dialogs/matdb.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/filemgr/initable.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Each test starts without either copy of the file and writes the ones it needs. A database reads
// the file when it is constructed, so the text has to be in place before that.
class MaterialFile : public ::testing::Test {
protected:
    void SetUp() override {
        DLGTEST_Folders();
        std::filesystem::remove(UserPath());
        std::filesystem::remove(AppPath());
    }
    // The application's copy; without one nothing is merged into the user's.
    static void App() {
        Write(AppPath(),
              "[_Categories]\nMetals=0\n[Metals]\nSteel=1\n[Metals.Steel]\nDensity=0.2836\n");
    }
    void TearDown() override {
        std::filesystem::remove(UserPath());
        std::filesystem::remove(AppPath());
    }
    static std::string UserPath() { return FILE_BuildIniFile(2, 5); }
    static std::string AppPath() { return FILE_BuildAppFile(2, "Materials.ini"); }
    static void Write(const std::string& path, const char* text) {
        // The folder may not exist yet, and the stream would then fail without a word.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static void User(const char* text) {
        // The user's copy is made from the application's on first use: replace it afterwards.
        (void)UserPath();
        Write(UserPath(), text);
    }
    // "id [category] name=density" for each record, one a line.
    static std::string Records(const kvoMaterialDB& db) {
        std::ostringstream s;
        for (long i = 0; i < db.Qty(); ++i) {
            const kvoMaterialProps* m = db.Record(i);
            char id[16];
            // Four hexadecimal digits show the two halves of an id: category 2 and index 3 print
            // as 0203.
            std::snprintf(id, sizeof id, "%04X", m->Id());
            s << id << " " << m->Name(1) << "=" << m->Density() << "\n";
        }
        return s.str();
    }
    // Reads the file afresh, so it sees what was saved and not what a database holds. The default
    // of 999 cannot be mistaken for a stored number, as numbers above 255 are not accepted.
    static unsigned Number(const char* section, const char* key) {
        IniFile ini(UserPath(), false);
        return ini.GetUINT16(section, key, 999);
    }
};

TEST_F(MaterialFile, LoadingKeepsTheFirstOfEachNameAndIdAndSkipsWhatItCannotRead) {
    // Names are unique across categories: with B under A, both B and b under C are dropped. Ids
    // are unique too, so with B=1 and E=1 in one category only B stays. Each number has to fit one
    // byte of the id, so category 300 is left out with its materials, and index 256 by itself.
    struct Case {
        const char* name;
        const char* file;
        const char* records;
    } cases[] = {
        {"ids from category and index", "[_Categories]\nA=2\n[A]\nB=3\n[A.B]\nDensity=0.5\n",
         "0203 [A] B=0.5\n"},
        {"first of a name wins, case ignored",
         "[_Categories]\nA=0\nC=1\n[A]\nB=1\n[C]\nB=1\nb=2\nD=2\n[A.B]\nDensity=1\n[C.D]\n"
         "Density=2\n",
         "0001 [A] B=1\n0102 [C] D=2\n"},
        {"first of an id wins", "[_Categories]\nA=0\n[A]\nB=1\nE=1\n", "0001 [A] B=0\n"},
        {"unreadable category number skipped, missing density 0",
         "[_Categories]\nA=x\nC=1\n[A]\nB=1\n[C]\nD=1\n", "0101 [C] D=0\n"},
        {"numbers above 255 skipped", "[_Categories]\nA=300\nC=1\n[A]\nB=1\n[C]\nD=256\nE=2\n",
         "0102 [C] E=0\n"},
        {"empty file", "", ""},
        {"damaged file", "[_Categories\nA=1\n\x01\x02garbage==\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        User(c.file);
        kvoMaterialDB db;
        EXPECT_EQ(Records(db), c.records);
    }
}

TEST_F(MaterialFile, LookupsByBracketedTextIgnoreTheBracketsAndLetterCase) {
    User("[_Categories]\nA=0\n[A]\nB=1\n");
    kvoMaterialDB db;
    ASSERT_EQ(db.Qty(), 1);
    unsigned at = 99;
    // The record is in category A, yet "[X] B" finds it. Since a name occurs once in the whole
    // database, the category in brackets is not needed to tell records apart.
    EXPECT_EQ(db.FindMaterial("[X] B", &at), db.Record(0));
    EXPECT_EQ(at, 0u);
    EXPECT_EQ(db.FindMaterial("b"), db.Record(0));
    // The cast picks the lookup by id. Category 0 and index 1 make the id 1.
    EXPECT_EQ(db.FindMaterial(static_cast<unsigned short>(1)), db.Record(0));
    at = 99;
    EXPECT_EQ(db.FindMaterial("C", &at), nullptr);
    // A failed lookup leaves the caller's index as it was, so the result has to be tested before
    // the index is used.
    EXPECT_EQ(at, 99u);
    EXPECT_EQ(db.FindMaterial(static_cast<const char*>(nullptr)), nullptr);
    // FindFirst needs no prepared cursor and overwrites the 7. FindNext beyond the last record
    // gives null, and FindPrev then comes back to that record.
    unsigned cursor = 7;
    EXPECT_EQ(db.FindFirst(&cursor), db.Record(0));
    EXPECT_EQ(db.FindNext(&cursor), nullptr);
    EXPECT_EQ(db.FindPrev(&cursor), db.Record(0));
    User("");
    kvoMaterialDB empty;
    cursor = 7;
    EXPECT_EQ(empty.FindFirst(&cursor), nullptr);
    // With no records the cursor is still set to 0, although nothing was found.
    EXPECT_EQ(cursor, 0u);
}

TEST_F(MaterialFile, AddingNumbersAboveTheLargestInUseAndRemovingRenumbersNothing) {
    // Metals uses 1 and 4 and leaves a gap, and the category numbers leave one as well. Neither
    // gap is filled: Zinc gets 5 and Stone gets category 4, with its first material at index 1.
    User("[_Categories]\nMetals=0\nWoods=3\n[Metals]\nSteel=1\nIron=4\n[Woods]\nOak=1\n");
    kvoMaterialDB db;
    kvoMaterialProps* added = nullptr;
    ASSERT_EQ(MATDB_AddMaterial(db, "Metals", "Zinc", 0.25, nullptr, &added), MatAddResult::Added);
    EXPECT_EQ(added->Id(), 0x0005) << "one above the largest index of the category";
    ASSERT_EQ(MATDB_AddMaterial(db, "Stone", "Granite", 0.1, nullptr, &added), MatAddResult::Added);
    EXPECT_EQ(added->Id(), 0x0401) << "one above the largest category number";
    // The density is kept in a section named after the category and the material, joined by a dot.
    EXPECT_NEAR(IniFile(UserPath(), false).GetDFLOAT("Stone.Granite", "Density", 0), 0.1, 1e-12);

    // Removing the last of a category removes it, and no other material changes its id.
    kvoMaterialProps* oak = db.FindMaterial("Oak");
    ASSERT_NE(oak, nullptr);
    MATDB_RemoveMaterial(db, oak);
    EXPECT_EQ(db.FindMaterial("Oak"), nullptr);
    EXPECT_EQ(Number("_Categories", "Woods"), 999u);
    EXPECT_EQ(Number("_Categories", "Stone"), 4u);
    MATDB_RemoveMaterial(db, db.FindMaterial("Steel"));
    // Iron keeps index 4 after Steel is gone. Solids store the id, so a new number would make them
    // refer to another material.
    EXPECT_EQ(Number("Metals", "Iron"), 4u);
    // A second database built from the file must agree with what was done to the first. Iron shows
    // 0 because it has no density section.
    kvoMaterialDB again;
    EXPECT_EQ(Records(again),
              "0004 [Metals] Iron=0\n0005 [Metals] Zinc=0.25\n0401 [Stone] Granite=0.1\n");
}

TEST_F(MaterialFile, SystemMaterialsAreRefusedAndUserMaterialsReplacedOnlyWhenConfirmed) {
    // Steel is in both copies and Mine only in the user's, and that difference decides which of
    // them may be replaced.
    App();
    User("[_Categories]\nMetals=0\n[Metals]\nSteel=1\nMine=2\n[Metals.Mine]\nDensity=0.1\n");
    kvoMaterialDB db;
    EXPECT_TRUE(MATDB_CameWithSystem("Metals", "Steel"));
    EXPECT_FALSE(MATDB_CameWithSystem("Metals", "Mine"));
    // No confirmation is passed, because a system material is refused outright.
    EXPECT_EQ(MATDB_AddMaterial(db, "Metals", "Steel", 1, nullptr, nullptr),
              MatAddResult::CameWithSystem);
    EXPECT_EQ(MATDB_AddMaterial(
                  db, "Metals", "Mine", 0.2, [] { return false; }, nullptr),
              MatAddResult::Declined);
    // A declined replacement must leave the record in memory unchanged.
    EXPECT_NEAR(db.FindMaterial("Mine")->Density(), 0.1, 1e-12);
    kvoMaterialProps* added = nullptr;
    EXPECT_EQ(MATDB_AddMaterial(
                  db, "Metals", "Mine", 0.2, [] { return true; }, &added),
              MatAddResult::Added);
    EXPECT_EQ(db.FindMaterial("Mine"), added);
    EXPECT_EQ(added->Id(), 0x0002) << "the index stays";
    // The replacement takes the old record's place, so the count stays at Steel and Mine.
    EXPECT_EQ(db.Qty(), 2);
    // A category the application's copy adds comes with the merge mark, which names nothing.
    User("[_Categories]\nWoods=0\n[Woods]\nOak=1\n");
    kvoMaterialDB merged;
    EXPECT_EQ(merged.FindMaterial("importded"), nullptr);
    EXPECT_NE(merged.FindMaterial("Oak"), nullptr);
}

TEST_F(MaterialFile, NamesTheFileCannotHoldAndFullCategoriesAreRefused) {
    // A line break would start a new entry and outer spaces would be lost on reading, while a
    // space inside a name is kept.
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {{"Steel", true},  {"Cast Iron", true}, {"", false},    {"[x", false},
                 {"a]", false},    {"a=b", false},      {"a;b", false}, {"a\nb", false},
                 {" lead", false}, {"trail ", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MATDB_ValidName(c.text), c.valid);
    }
    // New indexes go above the largest in use, so a single material at 255 fills the category: the
    // next would be 256, which does not fit the byte.
    std::string file = "[_Categories]\nFull=0\n[Full]\nM=255\n";
    User(file.c_str());
    kvoMaterialDB db;
    EXPECT_EQ(MATDB_AddMaterial(db, "Full", "N", 1, nullptr, nullptr), MatAddResult::TooMany);
    // An unusable name is reported as such even in a full category, so the name is checked before
    // the room.
    EXPECT_EQ(MATDB_AddMaterial(db, "Full", "a=b", 1, nullptr, nullptr), MatAddResult::Invalid);
    EXPECT_EQ(Number("Full", "N"), 999u);
}

} // namespace
