// The string ids the build check finds in sources: each way the code base writes a text's id,
// and the look-alikes that are not ids.
#include "app/stringrefs.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Files = std::map<std::string, std::string>;

// Adds all sources before the one Scan, since a helper defined in one file can make an id of a
// number in another. The set drops file, line, order and repeats, so the cases compare just which
// ids were found.
std::set<unsigned> IdsOf(Files const& files) {
    StringRefScanner scanner;
    // The map hands the files over in path order, not in the order written: in the case of helpers
    // shared between files, b.cpp with the calls comes before strings.h and tools.cpp, which
    // define what it calls.
    for (auto const& [path, text] : files)
        scanner.AddSource(path, text);
    std::set<unsigned> ids;
    for (const StringRef& r : scanner.Scan())
        ids.insert(r.id);
    return ids;
}

// An id counts when it can reach a fetcher, by whatever way the value takes. Where the value
// depends on the run, all candidates count: a ternary gives both arms, and kLabels[i] with an
// unknown index gives 2064 and 2065.
TEST(StringRefs, EveryFormOfAnIdHandedToAFetcherIsFound) {
    struct Case {
        const char* name;
        Files files;
        // The exact result: a number found too many fails the case just as a missing one does.
        std::set<unsigned> ids;
    };
    // Many sources also hold numbers that must stay out. kTell = 812 is never fetched. In Ask(2,
    // 867) the 2 goes to the kind, not the id. Of {4, 1704, 'W'} just the label is read, so 4 is
    // no id, and the row with label 0 adds nothing. NameOf returns names, so 4076, 4078 and its
    // fallback 4074 count, but not the abbreviations 4077 and 4079. A generated name carries its
    // id in the digits after kStr: kStr809_Error is 809, and both kStr25 and kStr49_ are valid.
    const Case cases[] = {
        {"a literal and a member fetch",
         {{"a.cpp", "void f() { SS_Text(1702); SS->Str(25u); }"}},
         {1702, 25}},
        {"both arms of a ternary, through a cast",
         {{"a.cpp", "void f(bool b) { SS_Text(static_cast<unsigned>(b ? 583 : 582)); }"}},
         {582, 583}},
        {"named constants, enum members and constant arrays",
         {{"a.cpp", "constexpr unsigned kTitle = 809, kText = 810;\n"
                    "enum { kAsk = 811, kTell = 812 };\n"
                    "static const unsigned kLabels[] = {2064, 2065};\n"
                    "void f(int i) { SS_Text(kTitle); SS_Text(kText); SS_Text(kAsk);\n"
                    "  SS_Text(kLabels[i]); }"}},
         {809, 810, 811, 2064, 2065}},
        {"a file's own helper, also one that takes the id second",
         {{"a.cpp", "namespace { std::string Text(unsigned id) { return SS_Text(id); }\n"
                    "void Ask(short kind, unsigned id) { Alert(kind, Text(id)); } }\n"
                    "void f() { Text(866); Ask(2, 867); }"}},
         {866, 867}},
        {"a table's fields that a fetcher reads, the others not",
         {{"a.cpp", "struct Row { short item; unsigned label; char key; };\n"
                    "constexpr Row kRows[] = {{1, 1702, 'N'}, {0, 0, 0}, {4, 1704, 'W'}};\n"
                    "void f() { for (const Row& r : kRows) Add(r.item, SS_Text(r.label)); }"}},
         {1702, 1704}},
        {"a struct of two fields declared together, read through an index",
         {{"a.cpp", "struct Item { short picture, label, help; const char* name; };\n"
                    "constexpr Item kItems[] = {{1050, 1336, 1337, \"Primitives\"}};\n"
                    "void f(int i) { Add(SS_Text(kItems[i].label), SS_Text(kItems[i].help)); }"}},
         {1336, 1337}},
        {"a table's field that a function returns for a fetcher",
         {{"a.cpp", "struct Unit { short unit; unsigned name, abbreviation; };\n"
                    "static const Unit kUnits[] = {{1, 4078, 4079}, {2, 4076, 4077}};\n"
                    "unsigned NameOf(short u) { for (const Unit& r : kUnits) if (r.unit == u)\n"
                    "  return r.name; return 4074; }\n"
                    "void f(short u) { SS_Text(NameOf(u)); }"}},
         {4074, 4076, 4078}},
        {"what a function returns and what a variable is given",
         {{"a.cpp", "unsigned TypeId(short t) { switch (t) { case 1: return 3616; "
                    "default: return t == 9 ? 3617 : 3618; } }\n"
                    "void f(short t, bool line) { const unsigned id = TypeId(t);\n"
                    "  SS->Str(id); unsigned label = line ? 307 : 308; SS_Text(label); }"}},
         {307, 308, 3616, 3617, 3618}},
        {"a module's helper and a header's helper reach every file",
         {{"tools.cpp", "std::string CURVETOOL_Text(unsigned id) { return SS_Text(id); }"},
          {"strings.h", "inline std::string GEI_String(unsigned id) { return SS_Text(id); }\n"
                        "inline std::string Say(unsigned id) { return SS_Text(id); }"},
          {"b.cpp", "void g() { CURVETOOL_Text(404); GEI_String(14); Say(15); }"}},
         {14, 15, 404}},
        {"generated names, handed on, in constants and in tables",
         {{"a.cpp",
           "constexpr unsigned kTitle = kStr809_Error;\n"
           "struct Row { short item; unsigned label; };\n"
           "constexpr Row kRows[] = {{1, kStr1702_New}};\n"
           "void f(bool b) { SS_Text(kStr598_NoDrawingIsOpen); SS_Text(kTitle);\n"
           "  SS_Text(b ? kStr25 : kStr49_); for (const Row& r : kRows) SS_Text(r.label); }"}},
         {25, 49, 598, 809, 1702}},
    };
    for (const Case& c : cases) {
        // Names the failing case, as the check below is the same line for the whole table.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IdsOf(c.files), c.ids);
    }
}

// Each source here resembles a form that the test above expects to be found, and must give no id
// at all; a scanner made more generous has to keep these empty.
TEST(StringRefs, LookAlikesAreNotIds) {
    struct Case {
        const char* name;
        // No expected ids stand beside the files, because the expectation is the empty set
        // throughout.
        Files files;
    };
    // The near misses mark the limits. In 1839u + m the constant part alone is not reported. Load
    // is static in a.cpp, so the call in b.cpp means something else, unlike CURVETOOL_Text above.
    // A kTitle at file scope without const could be changed elsewhere, so its 809 does not count,
    // though a local variable's values do. For generated names, digits must follow kStr directly
    // and then end the name or meet an underscore: kStr12a fails on the letter, kStr_7 on the
    // missing digits.
    const Case cases[] = {
        {"comments, strings and preprocessor lines",
         {{"a.cpp", "// SS_Text(99)\n/* SS_Text(98) */\n#define X SS_Text(97)\n"
                    "const char* s = \"SS_Text(96)\"; auto r = R\"(SS_Text(95))\";"}}},
        {"ids computed at run time",
         {{"a.cpp", "void f(unsigned m, unsigned base) { SS_Text(1839u + m); SS_Text(base); }"}}},
        {"a file's own helper does not reach another file",
         {{"a.cpp", "static std::string Load(unsigned id) { return SS_Text(id); }"},
          {"b.cpp", "void g() { Load(4); }"}}},
        {"a free Str and a member SS_Text are other functions",
         {{"a.cpp", "void f(Table& t) { Str(5); t.SS_Text(6); }"}}},
        {"a variable that is not constant",
         {{"a.cpp", "unsigned kTitle = 809;\nvoid f() { SS_Text(kTitle); }"}}},
        {"zero, which names no text", {{"a.cpp", "void f() { SS_Text(0); }"}}},
        {"names that only begin like a string id's",
         {{"a.cpp", "void f() { SS_Text(kStrength); SS_Text(kStr12a); SS_Text(kStr_7); }"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IdsOf(c.files), std::set<unsigned>{});
    }
}

// The place reported is where the number is written, not where it is fetched, so that a reader is
// led to the table row to correct.
TEST(StringRefs, AReferenceNamesItsFileAndTheLineOfItsId) {
    StringRefScanner scanner;
    scanner.AddSource("menus.cpp", "struct Row { unsigned label; };\n"
                                   "constexpr Row kRows[] = {\n"
                                   "    {1701},\n"
                                   "    {1702}};\n"
                                   "void f(const Row& r) { SS_Text(r.label); }\n");
    const std::vector<StringRef> refs = scanner.Scan();
    // Stops here on a wrong count, since the checks below index both elements. They also expect
    // the references in the order of the source.
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0].file, "menus.cpp");
    EXPECT_EQ(refs[0].id, 1701u);
    EXPECT_EQ(refs[0].line, 3);
    EXPECT_EQ(refs[1].id, 1702u);
    EXPECT_EQ(refs[1].line, 4);
}

} // namespace
