// The boolean tools in the running application: blocks made with the block tool are united,
// subtracted (keeping the tool with Alt held) and intersected by picks at the platform's event
// seam, each result one undo command that Ctrl+Z takes back, and the results reopen from both
// file forms.
#include "app/tests/solidtools_app.h"
#include "foundation/entities/drawmodes.h"

#include "foundation/toolstore/families.h"
#include "foundation/ui/prompt.h"
#include "model/annotations/group.h"
#include "model/curves/point.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_booleans.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/kvorenderprops.h"
#include "model/render/renderlibrary.h"
#include "model/render/renderutils.h"
#include "model/solids/solidhist.h"
#include "tools/solids/blockuio.h"
#include "tools/solids/solidbooluio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

// Gives the entity a material whose render properties carry the name.
void Wear(EntData* e, const char* name) {
    kvoRenderMaterial m;
    m.EnsureEngineMaterial();
    m.SetReflectivity(0.5);
    kvoRenderProps* props = nullptr;
    ASSERT_EQ(RENU_SetEntMaterial(e, m, &props), 1);
    props->SetName(name);
}

// The name the entity's main render properties carry; empty without any.
std::string Worn(EntData* e) {
    kvoRenderProps* props = nullptr;
    if (!RENU_GetEntMainRenderProps(e, &props, nullptr, nullptr)) return std::string();
    char name[64] = "";
    return props->GetName(name, sizeof name);
}

// Whether render properties hang on the entity itself.
bool OwnsProps(EntData* e) {
    return e && LINK_CountLinks(e, LINK_DIR_CHILD, LINK_RENDER_PROPS) > 0;
}

class BooleanToolsApp : public SolidToolsApp {
protected:
    // Two 2 x 2 x 2 blocks made with the block tool, the second `dx` along x from the first,
    // in a view from the top that shows both.
    void TwoBlocks(double dx) {
        Step([] {
            SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
            SmartCursor->UpdateInternalMasks();
            STORE_Families().solids.LastBlockSelect = 0;
            curDrawView->UpdateExtents(Pt3D(-4, -4, -4), Pt3D(9, 9, 9));
            ENTLIST_UpdateWindowExtents(1);
        });
        Choose(primitives_popup, 0, 2);
        TypeFields(0, {"0", "0", "0", "2", "2", "2"});
        // After a mode change Return makes a new block instead of changing the first.
        ClickPromptField(2);
        ClickPromptField(0);
        TypeFields(0, {std::to_string(dx), "0", "0", "2", "2", "2"});
        Step([this] {
            const std::vector<SolidClass*> made = Live(120);
            ASSERT_EQ(made.size(), 2u);
            first = made[0];
            second = made[1];
            if (first->m_pts[0].x > second->m_pts[0].x) std::swap(first, second);
            for (SolidClass* s : made)
                s->CalcExtents(31);
            ENTLIST_UpdateWindowExtents(1);
            commands = undo->UndoCount();
        });
    }
    // The two blocks by their outer edges, the first one first.
    void PickBoth(unsigned short secondMods = 0) {
        ClickAt({{[this] { return EdgeOf(first, true); }, 0},
                 {[this] { return EdgeOf(second, false); }, secondMods}});
    }
    // The middle of the block's left or right bottom edge, seen from the top.
    static Pt3D EdgeOf(SolidClass* s, bool left) {
        s->CalcExtents(0);
        const Pt3D min = s->m_extents->modelMin, max = s->m_extents->modelMax;
        return Pt3D(left ? min.x : max.x, 0.5 * (min.y + max.y), min.z);
    }

    SolidClass* first = nullptr;
    SolidClass* second = nullptr;
    long commands = 0;
};

TEST_F(BooleanToolsApp, TwoPickedBlocksUniteInOneUndoCommandThatCtrlZTakesBack) {
    TwoBlocks(1);
    Choose(utils_popup, 3, 0);
    PickBoth();
    Step([this] {
        const std::vector<SolidClass*> unions = Live(200);
        ASSERT_EQ(unions.size(), 1u);
        EXPECT_NEAR(Volume(unions[0]), 12, 1e-6);
        EXPECT_FALSE(Shown(first));
        EXPECT_FALSE(Shown(second));
        EXPECT_EQ(undo->UndoCount(), commands + 1);
        EXPECT_EQ(TopUndo(), SS_Text(1148));
        // The first pick is the feature parent, the second a normal parent.
        SmartStruct* a = LINK_GetLinkFromParent(first, unions[0], LINK_SOLID_UNION);
        SmartStruct* b = LINK_GetLinkFromParent(second, unions[0], LINK_SOLID_UNION);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->linkClass, LINK_CLASS_FEATURE);
        EXPECT_EQ(b->linkClass, LINK_CLASS_NORMAL);
    });
    Undo();
    Step([this] {
        EXPECT_TRUE(Live(200).empty());
        EXPECT_TRUE(Shown(first));
        EXPECT_TRUE(Shown(second));
        EXPECT_NE(RedoItem().find(SS_Text(1148)), std::string::npos) << "Redo offers the union";
    });
    // Ctrl+Y gives back what Ctrl+Z took, links and all.
    Redo();
    Step([this] {
        const std::vector<SolidClass*> unions = Live(200);
        ASSERT_EQ(unions.size(), 1u);
        EXPECT_NEAR(Volume(unions[0]), 12, 1e-6);
        EXPECT_FALSE(Shown(first));
        EXPECT_FALSE(Shown(second));
        EXPECT_NE(LINK_GetLinkFromParent(first, unions[0], LINK_SOLID_UNION), nullptr);
        EXPECT_NE(LINK_GetLinkFromParent(second, unions[0], LINK_SOLID_UNION), nullptr);
        EXPECT_EQ(TopUndo(), SS_Text(1148));
        EXPECT_EQ(RedoItem(), "") << "nothing left to redo";
        Escape();
    });
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(BooleanToolsApp, SubtractHidesTheToolUnlessAltIsHeldWhilePickingIt) {
    struct Case {
        const char* name;
        unsigned short mods;
        bool toolShown;
    };
    static const Case cases[] = {{"plain", 0, false}, {"with Alt held", kModOption, true}};
    TwoBlocks(1);
    for (Case const& c : cases) {
        Choose(utils_popup, 3, 1);
        PickBoth(c.mods);
        Step([this, &c] {
            SCOPED_TRACE(c.name);
            const std::vector<SolidClass*> made = Live(201);
            ASSERT_EQ(made.size(), 1u);
            EXPECT_NEAR(Volume(made[0]), 4, 1e-6);
            EXPECT_FALSE(Shown(first));
            EXPECT_EQ(Shown(second), c.toolShown);
            EXPECT_EQ(TopUndo(), SS_Text(1151));
            EXPECT_EQ(undo->UndoCount(), commands + 1);
            EXPECT_EQ(globals->GetExecuteWhenOptionHit(), nullptr) << "the callback is cleared";
            UNDO_UndoCmd(0);
            EXPECT_TRUE(Live(201).empty());
            EXPECT_TRUE(Shown(first));
            EXPECT_TRUE(Shown(second));
            Escape();
        });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

// The operands a subtraction hides stay out of the shaded picture: where the tool took material
// away the background shows, not the hidden first block.
TEST_F(BooleanToolsApp, TheShadedPictureShowsNoHiddenOperand) {
    TwoBlocks(1);
    Choose(utils_popup, 3, 1);
    PickBoth();
    Step([this] {
        ASSERT_EQ(Live(201).size(), 1u);
        ASSERT_FALSE(Shown(first));
        script.PostKeyDown('t', 0, kModCmd);
        script.PostKeyUp('t', 0, kModCmd);
    });
    Step([this] {
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowShot(&w, &h);
        ASSERT_FALSE(pixels.empty());
        auto at = [&](Pt3D const& p) {
            double wx = 0, wy = 0;
            curDrawView->ModToWin(p.x, p.y, p.z, &wx, &wy);
            return pixels[size_t(wy) * size_t(w) + size_t(wx)] & 0xFFFFFFu;
        };
        const uint32_t background = at(Pt3D(-3, -3, 0));
        EXPECT_NE(at(Pt3D(-0.5, 0, 2)), background) << "the result is shaded";
        EXPECT_EQ(at(Pt3D(0.5, 0, 2)), background) << "the part taken away";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(BooleanToolsApp, IntersectingBlocksApartAsksAndDecliningLeavesTheDrawing) {
    TwoBlocks(3);
    Step([this] {
        answers.push_back(0);
        boxes.clear();
    });
    Choose(utils_popup, 3, 2);
    PickBoth();
    Step([this] {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, SS_Text(1146));
        EXPECT_EQ(boxes[0].title, SS_Text(1153));
        EXPECT_TRUE(Live(202).empty());
        EXPECT_TRUE(Shown(first));
        EXPECT_TRUE(Shown(second));
        EXPECT_EQ(undo->UndoCount(), commands);
        Escape();
    });
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(BooleanToolsApp, UnionAndSubtractResultsReopenFromTextAndBinaryFiles) {
    static SolidClass* pairs[2][2] = {};
    Step([] {
        FreeSnapping();
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < 2; ++i)
                pairs[k][i] = AddBlock(Pt3D(i, 4.0 * k, 0), 2, 2, 2);
    });
    for (int k = 0; k < 2; ++k) {
        Choose(utils_popup, 3, static_cast<short>(k));
        ClickAt({{[k] { return EdgeOf(pairs[k][0], true); }},
                 {[k] { return EdgeOf(pairs[k][1], false); }}});
    }
    Escape();
    Step([this] {
        ASSERT_EQ(Live(200).size(), 1u);
        ASSERT_EQ(Live(201).size(), 1u);
        for (char mode : {char(1), char(2)}) {
            SCOPED_TRACE(int(mode));
            const std::string path = root + "docs/booleans" + std::to_string(int(mode)) + ".vq3";
            ASSERT_NO_FATAL_FAILURE(SaveAndReopen(path, mode));
            for (auto [subtype, volume] : {std::pair<unsigned char, double>{200, 12}, {201, 4}}) {
                const std::vector<SolidClass*> back = Live(subtype);
                ASSERT_EQ(back.size(), 1u);
                if (!back[0]->data.Body) {
                    EXPECT_EQ(back[0]->Regen(), 1);
                }
                EXPECT_NEAR(Volume(back[0]), volume, 1e-6);
                ASSERT_EQ(back[0]->Regen(), 1) << "and it rebuilds from its read parents";
                EXPECT_NEAR(Volume(back[0]), volume, 1e-6);
            }
            WINDOW_SetFileChanged(0);
        }
    });
    EXPECT_EQ(Run(), 0);
}

// A material from the user's library on the first of two related blocks from the Solids
// palette: the union made by clicks wears it on its own history container, and Ctrl+Z takes
// the result and its render properties away together; Ctrl+Y gives both back.
TEST_F(BooleanToolsApp, AUnionWearsTheFirstBlocksLibraryMaterialAndUndoTakesBothBack) {
    const std::string folder = root + "user/PhotoRender/Materials/";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "WoodOak.pwm")
        << "[Material]\nCategory=Wood\nName=Oak\n"
           "[Color]\nClass=Color\nType=plain\ncolour=150,100,50\n"
           "[Reflectance]\nClass=Reflectance\nType=mirror\nmirror factor=0.2\n"
           "[TextureSpace]\nClass=TextureSpace\nType=auto axis\nscale=2\n"
           "[EditReflectivity]\nArgName=mirror factor\nArgShClass=Reflectance\nArgShType=mirror\n"
           "[EditScale]\nArgName=scale\nArgShClass=TextureSpace\nArgShType=auto axis\n";
    TwoBlocks(1);
    Step([this] {
        // The library reads the user's folder beside the shipped materials.
        kvoRenderMaterialDB library(1);
        kvoRenderSpec* oak = library.FindSpec("Wood", "Oak");
        ASSERT_NE(oak, nullptr);
        EXPECT_NE(library.FindSpec("Misc", "Plain"), nullptr) << "shipped with the program";
        ASSERT_EQ(RENU_SetEntMaterial(first, *static_cast<kvoMaterialSpec*>(oak), nullptr), 1);
        // Two blocks made from one parent are related.
        auto* marker = new PointClass(Pt3D(0, 0, 0));
        thelist->Insert(marker);
        for (SolidClass* b : {first, second})
            LINK_AddPCLink(marker, b, LINK_ORIGIN_MARKER, 0, LINK_CLASS_NORMAL);
        commands = undo->UndoCount();
    });
    Choose(utils_popup, 3, 0);
    PickBoth();
    auto liveProps = [] {
        long n = 0;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            n += e->Data()->m_flags.type == ENT_RENDERPROPS && e->Data()->m_flags.deleted == 0;
        return n;
    };
    Step([this, liveProps] {
        const std::vector<SolidClass*> unions = Live(200);
        ASSERT_EQ(unions.size(), 1u);
        SolidClass* container = SOLIDU_GetHistoryContainer(unions[0], 0);
        ASSERT_NE(container, nullptr);
        EXPECT_TRUE(OwnsProps(container));
        kvoRenderProps* worn = nullptr;
        kvoRenderMaterial* m = nullptr;
        ASSERT_EQ(RENU_GetEntMainRenderProps(unions[0], &worn, &m, nullptr), 1);
        EXPECT_EQ(worn->m_flags.deleted, 0);
        double v = 0;
        EXPECT_TRUE(m->GetReflectivity(v));
        EXPECT_NEAR(v, 0.2, 1e-6);
        EXPECT_TRUE(m->GetScale(v));
        EXPECT_NEAR(v, 2.0, 1e-6);
        EXPECT_EQ(liveProps(), 2);
        EXPECT_EQ(undo->UndoCount(), commands + 1) << "one command";
    });
    Undo();
    Step([liveProps] {
        EXPECT_TRUE(Live(200).empty());
        EXPECT_EQ(liveProps(), 1) << "only the first block's own";
    });
    Redo();
    Step([liveProps] {
        ASSERT_EQ(Live(200).size(), 1u);
        EXPECT_EQ(RENU_GetEntMainRenderProps(Live(200)[0], nullptr, nullptr, nullptr), 1);
        EXPECT_EQ(liveProps(), 2);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(BooleanToolsApp, TheOptionKeyKeepsTheToolsWithOneMessagePerPress) {
    Step([] {
        struct Case {
            const char* name;
            int32_t state; // the Option state: the press time, -1 just released
            short keep;
            bool message;
        } const cases[] = {
            {"pressed", 100, 1, true},
            {"still held", 100, 1, false},
            {"released", -1, 0, false},
            {"pressed again", 250, 1, true},
        };
        for (Case const& c : cases) {
            SCOPED_TRACE(c.name);
            const long messages = promptState.count;
            globals->m_optionKey = c.state;
            EXPECT_EQ(KeepToolCallback(0), 1);
            EXPECT_EQ(STORE_Families().solids.gBoolKeepTool, c.keep);
            EXPECT_EQ(promptState.count > messages, c.message);
            if (c.message) {
                EXPECT_EQ(promptState.kind, 4);
            }
        }
        globals->m_optionKey = 0;
        STORE_Families().solids.gBoolKeepTool = 0;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(BooleanToolsApp, AUnionOfRelatedSolidsLinksBothNormallyAndTakesTheFirstOnesLook) {
    struct Case {
        const char* name;
        bool related;
        double y;
    };
    static const Case cases[] = {{"unrelated", false, 0}, {"related", true, 4}};
    struct Made {
        SolidClass* blocks[2] = {};
        EntData* decals[2] = {};
    };
    static Made made[2];
    Step([] {
        FreeSnapping();
        for (int k = 0; k < 2; ++k) {
            Case const& c = cases[k];
            for (int i = 0; i < 2; ++i) {
                SolidClass* b = AddBlock(Pt3D(i, c.y, 0), 2, 2, 2);
                made[k].blocks[i] = b;
                auto* decal = new PointClass(Pt3D(0, c.y, 9));
                thelist->Insert(decal);
                LINK_AddPCLink(SOLIDU_GetHistoryContainer(b, 1), decal, LINK_RENDER_DECAL, 0,
                               LINK_CLASS_LOOSE3);
                made[k].decals[i] = decal;
            }
            Wear(made[k].blocks[0], c.name);
            if (c.related) {
                // Two solids made from one parent share their history's origin.
                auto* marker = new PointClass(Pt3D(0, c.y, 0));
                thelist->Insert(marker);
                for (SolidClass* b : made[k].blocks)
                    LINK_AddPCLink(marker, b, LINK_ORIGIN_MARKER, 0, LINK_CLASS_NORMAL);
            }
        }
    });
    for (int k = 0; k < 2; ++k) {
        Choose(utils_popup, 3, 0);
        ClickAt({{[k] { return EdgeOf(made[k].blocks[0], true); }},
                 {[k] { return EdgeOf(made[k].blocks[1], false); }}});
        Step([this, k] {
            Case const& c = cases[k];
            SCOPED_TRACE(c.name);
            SolidClass* result = nullptr;
            for (SolidClass* u : Live(200))
                if (LINK_GetLinkFromParent(made[k].blocks[0], u, LINK_SOLID_UNION)) result = u;
            ASSERT_NE(result, nullptr);
            EXPECT_NEAR(Volume(result), 12, 1e-6);
            const unsigned char firstClass =
                LINK_GetLinkFromParent(made[k].blocks[0], result, LINK_SOLID_UNION)->linkClass;
            EXPECT_EQ(firstClass, c.related ? LINK_CLASS_NORMAL : LINK_CLASS_FEATURE);
            // Related: a copy on the result's own history container; unrelated: the first
            // block's, worn through the history they share.
            EXPECT_EQ(Worn(result), c.name);
            EXPECT_EQ(OwnsProps(SOLIDU_GetHistoryContainer(result, 0)), c.related);
            // Every decal ends below the result's history container (unrelated: the first
            // block's, which it shares).
            SolidClass* container = SOLIDU_GetHistoryContainer(result, 0);
            ASSERT_NE(container, nullptr);
            EXPECT_EQ(container == SOLIDU_GetHistoryContainer(made[k].blocks[0], 0), !c.related);
            for (EntData* decal : made[k].decals)
                EXPECT_NE(LINK_GetLinkFromParent(container, decal, LINK_RENDER_DECAL), nullptr);
            Escape();
        });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

// Three blocks in a group, apart along x, and a 1 x 1 x 3 column through the second one that
// shares a parent with it (so the two are related); render properties and decals on them.
class GroupSubtractApp : public BooleanToolsApp {
protected:
    void Set() {
        Step([this] {
            FreeSnapping();
            for (int i = 0; i < 3; ++i)
                blocks[i] = AddBlock(Pt3D(4.0 * i, 0, 0), 2, 2, 2);
            column = AddBlock(Pt3D(4, 0, 0), 1, 1, 3);
            auto* marker = new PointClass(Pt3D(4, 0, 0));
            thelist->Insert(marker);
            LINK_AddPCLink(marker, blocks[1], LINK_ORIGIN_MARKER, 0, LINK_CLASS_NORMAL);
            LINK_AddPCLink(marker, column, LINK_ORIGIN_MARKER, 0, LINK_CLASS_NORMAL);
            kvoList members;
            for (SolidClass* b : blocks)
                members.Add(b);
            group = GROUP_CreateFromList(&members);
            ASSERT_NE(group, nullptr);
            thelist->Insert(group);
            Wear(group, "group");
            Wear(blocks[0], "first");
            Wear(blocks[1], "second");
            // A decal below the second block's history and one below the column's.
            for (SolidClass* s : {blocks[1], column}) {
                auto* decal = new PointClass(Pt3D(0, 0, 9));
                thelist->Insert(decal);
                LINK_AddPCLink(SOLIDU_GetHistoryContainer(s, 1), decal, LINK_RENDER_DECAL, 0,
                               LINK_CLASS_LOOSE3);
                (s == column ? columnDecal : blockDecal) = decal;
            }
            group->DrawAllWindows(kDrawNormal);
            ENTLIST_UpdateWindowExtents(1);
            commands = undo->UndoCount();
        });
    }
    // The group by the first block's left edge, then the column by its left edge.
    void PickGroupAndColumn() {
        ClickAt(
            {{[this] { return EdgeOf(blocks[0], true); }}, {[this] { return Pt3D(3.5, 0, 0); }}});
    }

    SolidClass* blocks[3] = {};
    SolidClass* column = nullptr;
    GroupClass* group = nullptr;
    EntData* blockDecal = nullptr;
    EntData* columnDecal = nullptr;
};

TEST_F(GroupSubtractApp, ATargetGroupGivesOneResultPerSolidInANewGroup) {
    Set();
    Choose(utils_popup, 3, 1);
    PickGroupAndColumn();
    Step([this] {
        const std::vector<SolidClass*> made = Live(201);
        ASSERT_EQ(made.size(), 3u);
        SolidClass* results[3] = {};
        for (SolidClass* r : made)
            for (int i = 0; i < 3; ++i)
                if (LINK_GetLinkFromParent(blocks[i], r, LINK_SOLID_SUBTRACT)) results[i] = r;
        const double volumes[3] = {8, 6, 8};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            ASSERT_NE(results[i], nullptr);
            EXPECT_NEAR(Volume(results[i]), volumes[i], 1e-6);
            const SmartStruct* link =
                LINK_GetLinkFromParent(blocks[i], results[i], LINK_SOLID_SUBTRACT);
            // Only the second is related to the column: a normal link and its properties.
            EXPECT_EQ(link->linkClass, i == 1 ? LINK_CLASS_NORMAL : LINK_CLASS_FEATURE);
            // Only the related one gets a copy of its own; the others wear their block's
            // through the history they share with it.
            EXPECT_EQ(OwnsProps(SOLIDU_GetHistoryContainer(results[i], 0)), i == 1);
            EXPECT_EQ(Worn(results[i]), i == 0 ? "first" : i == 1 ? "second" : "");
            EXPECT_EQ(results[i]->m_flags.membership, 2) << "shown through the new group";
        }
        // The new group holds the three, the old one is hidden.
        EXPECT_EQ(group->m_flags.membership, 1);
        GroupClass* fresh = nullptr;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (auto* g = dynamic_cast<GroupClass*>(e->Data()); g && g != group && Shown(g))
                fresh = g;
        ASSERT_NE(fresh, nullptr);
        kvoList members;
        GROUP_Expand(fresh, &members, 1, nullptr);
        EXPECT_EQ(members.Qty(), 3);
        // Materials are copied between solids, modeler surfaces and meshes only.
        EXPECT_EQ(Worn(fresh), "");
        // The column is used up with its decal; the block's decal went to its result.
        EXPECT_FALSE(Shown(column));
        EXPECT_EQ(columnDecal->m_flags.deleted, 1);
        EXPECT_EQ(LINK_GetLinkFromParent(SOLIDU_GetHistoryContainer(results[1], 0), blockDecal,
                                         LINK_RENDER_DECAL) != nullptr,
                  true);
        EXPECT_EQ(undo->UndoCount(), commands + 1);
        EXPECT_EQ(TopUndo(), SS_Text(1151));
        UNDO_UndoCmd(0);
        EXPECT_TRUE(Live(201).empty());
        EXPECT_TRUE(Shown(group));
        EXPECT_TRUE(Shown(column));
        EXPECT_EQ(columnDecal->m_flags.deleted, 0);
        EXPECT_NE(LINK_GetLinkFromParent(SOLIDU_GetHistoryContainer(blocks[1], 0), blockDecal,
                                         LINK_RENDER_DECAL),
                  nullptr);
        Escape();
    });
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(GroupSubtractApp, ASubtractWhoseResultsAllFailLeavesTheTargetAndNoCommand) {
    Set();
    Step([] {
        GEI_BooleanAttemptSeamSlot() = [](const char* op, int) {
            return std::string(op) != "subtract";
        };
    });
    Choose(utils_popup, 3, 1);
    PickGroupAndColumn();
    Step([this] {
        GEI_BooleanAttemptSeamSlot() = nullptr;
        EXPECT_TRUE(Live(201).empty());
        EXPECT_TRUE(Shown(group));
        EXPECT_TRUE(Shown(column));
        EXPECT_EQ(columnDecal->m_flags.deleted, 0);
        EXPECT_EQ(undo->UndoCount(), commands) << "the empty command is dropped";
        EXPECT_EQ(boxes.size(), 3u) << "the modeler's report of each failure";
        Escape();
    });
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

} // namespace
