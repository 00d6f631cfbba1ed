// The check of bodies and their entities: sound ones pass, what is wrong is listed against the
// entity it belongs to and written to the report; only what cannot be checked fails.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include "foundation/kernel/api_check.h"

#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/tests/kernel_test_util.h"

namespace {

using CheckTest = KernelTest;

// What the check wrote to its report.
std::string report_of(std::FILE* f) {
    std::string text;
    std::rewind(f);
    char line[512];
    while (std::fgets(line, sizeof line, f))
        text += line;
    return text;
}

// A solid whose shell lacks the box's last face: the shell is not closed.
BODY* open_box() {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(2, 2, 2).Shape();
    BRep_Builder b;
    TopoDS_Shell shell;
    b.MakeShell(shell);
    int n = 0;
    for (TopExp_Explorer f(box, TopAbs_FACE); f.More(); f.Next()) {
        if (++n < 6) b.Add(shell, f.Current());
    }
    TopoDS_Solid solid;
    b.MakeSolid(solid);
    b.Add(solid, shell);
    return kernel::create_body(solid);
}

TEST_F(CheckTest, SoundEntitiesPass) {
    BODY* block = make_block(1, 2, 3);
    std::FILE* report = std::tmpfile();
    ASSERT_NE(report, nullptr);
    for (ENTITY* e : {static_cast<ENTITY*>(block), faces_of(block)[2], edges_of(block)[4]}) {
        ENTITY_LIST problems;
        ASSERT_TRUE(api_check_entity(e, problems, report).ok());
        EXPECT_EQ(problems.count(), 0);
    }
    EXPECT_EQ(report_of(report), "");
    std::fclose(report);
}

TEST_F(CheckTest, AnOpenShellIsListedAndReported) {
    BODY* body = open_box();
    std::FILE* report = std::tmpfile();
    ASSERT_NE(report, nullptr);
    ENTITY_LIST problems;
    ASSERT_TRUE(api_check_entity(body, problems, report).ok());
    ASSERT_GE(problems.count(), 1);
    EXPECT_GE(problems.lookup(listed(api_get_shells, body)[0]), 0)
        << "the shell is what is not closed";
    const std::string text = report_of(report);
    EXPECT_NE(text.find("Error: shell 1: "), std::string::npos) << text;
    // Without a report the same is listed.
    ENTITY_LIST again;
    ASSERT_TRUE(api_check_entity(body, again).ok());
    EXPECT_EQ(again.count(), problems.count());
    std::fclose(report);
}

TEST_F(CheckTest, WhatCannotBeCheckedFails) {
    ENTITY_LIST problems;
    EXPECT_EQ(api_check_entity(nullptr, problems).error_number(), NULL_ARGUMENT);
    BODY* block = make_block(1, 1, 1);
    ASSERT_TRUE(api_del_entity(block).ok());
    EXPECT_EQ(api_check_entity(block, problems).error_number(), DELETED_ENTITY);
    EXPECT_EQ(problems.count(), 0);
}

} // namespace

namespace {

BODY* polyline_of(std::vector<SPAposition> pts) {
    BODY* wire = nullptr;
    EXPECT_TRUE(api_make_wire(nullptr, static_cast<int>(pts.size()), pts.data(), wire).ok());
    return wire;
}

TEST_F(CheckTest, AWireThatCrossesItselfIsRefused) {
    struct Case {
        const char* name;
        std::vector<SPAposition> pts;
        bool crosses;
    };
    const Case cases[] = {
        {"a square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}, false},
        {"a bow tie", {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}}, true},
        {"an open zig-zag", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}}, false},
        {"a path running back over itself", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, -1, 0}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* wire = polyline_of(c.pts);
        EXPECT_EQ(api_check_wire_self_inters(wire).error_number(), c.crosses ? BAD_ARGUMENT : 0);
        api_del_entity(wire);
    }
    EXPECT_EQ(api_check_wire_self_inters(nullptr).error_number(), NULL_ARGUMENT);
}

} // namespace
