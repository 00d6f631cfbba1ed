// A long random session in the running application: lines, circles, arcs, splines, spheres,
// blocks, texts, dimensions and polygons made, moved, turned, scaled, mirrored, copied, cut,
// pasted, deleted, grouped (solids too), ungrouped, hatched, changed in type, dressed with the
// render library's materials and decals, united and subtracted (groups of solids too), the tools
// driven by clicks and keys at the event seam, the menu commands picked from their menus and the
// library's items dragged from its palette, with short runs of Edit > Undo and Edit > Redo on the
// way. Undone completely the drawing saves as it did before the session; redone completely, as it
// did at its end. Every short run is checked step by step against the saves it passes.
#include "app/tests/links_inside.h"
#include "app/tests/renlib_palette.h"
#include "app/tests/saved_drawing.h"

#include "display/windows/window.h"
#include "foundation/basics/sanitizer.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/ui/menuids.h"
#include "interaction/dialogs/convert/convert.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/kvoevent.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/group.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/linkmgr.h"
#include "model/solids/solid.h"
#include "model/undo/undo.h"
#include "platform/system/sys_controls.h"
#include "platform/ui/menubar.h"
#include "tools/annotations/texttools.h"
#include "tools/curves/curvetools.h"
#include "tools/solids/blockuio.h"
#include "tools/solids/solidbooluio.h"
#include "tools/solids/soliduio_primitives.h"
#include "tools/transform/xform.h"
#include "tools/transform/xformtools.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

extern PopUpClass* poly_popup;

namespace {

// The commands of a session: QM_UNDO_SESSION_COMMANDS when set (the long run's 1,000), else a
// length the normal suite affords.
int SessionLength() {
    if (const char* n = std::getenv("QM_UNDO_SESSION_COMMANDS"); n && std::atoi(n) > 0)
        return std::atoi(n);
#ifdef QM_ADDRESS_SANITIZER
    return 100; // the sanitizers make each command several times slower
#else
    return 300;
#endif
}

// The tools palette's items and the palettes' options the session uses.
constexpr short kSelectTool = 0;
constexpr short kPolygonTool = 5;
constexpr short kTextTool = 7;
constexpr short kDimensionTool = 8;
constexpr short kDimensionPalette = 8;
constexpr short kHorizontalDimension = 1;
constexpr short kVerticalDimension = 2;
constexpr unsigned kEditMenu = 130, kViewMenu = 132, kPenMenu = 134;
constexpr unsigned kZoomOutItem = 23;
constexpr unsigned kUndoItem = 1, kRedoItem = 2, kCutItem = 4, kPasteItem = 7, kChangeTypeItem = 16;
constexpr unsigned kHatchSelectionItem = 13, kGroupItem = 1, kUngroupItem = 2;

enum Kind {
    kLine,
    kCircle,
    kArc,
    kSpline,
    kSphere,
    kBlock,
    kText,
    kDimension,
    kPolygon,
    kMove,
    kTurn,
    kCopy,
    kCut,
    kGroup,
    kUngroup,
    kHatch,
    kChangeType,
    kScale,
    kMirror,
    kPaste,
    kDelete,
    kMaterial,
    kDecal,
    kUnion,
    kSubtract,
    kKinds
};

// A save as the session keeps it: its hash, and its text while it is one of the last few. The
// session saves only where a later check looks: before a short run of undo and redo.
struct Save {
    bool saved;
    size_t hash;
    std::string text; // empty once older than the last few
    std::string command;
    bool redoable;
};

::testing::AssertionResult Matches(std::string const& now, Save const& then) {
    if (!then.saved) return ::testing::AssertionSuccess();
    if (!then.text.empty()) return SameDrawing(now, then.text);
    if (std::hash<std::string>()(now) == then.hash) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the files differ";
}

::testing::AssertionResult LinksStayInTheDrawing() {
    return LinksStayIn(thelist, "the drawing");
}

class UndoSession : public RunningApp, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override {
        RunningApp::SetUp();
        renlib::WriteItems(root);
    }
    void TearDown() override {
        DLG_ConvertResponderSlot() = nullptr;
        RunningApp::TearDown();
    }

    int Rand(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    virtual int NextKind() { return Rand(kKinds); }
    double Coord() { return std::uniform_real_distribution<double>(-20, 20)(rng); }
    double Size() { return std::uniform_real_distribution<double>(0.5, 4)(rng); }
    Pt3D Point() { return Pt3D(Coord(), Coord(), 0.25 * Coord()); }

    // What a person could pick now: shown, not consumed, not deleted; of one type when given.
    static std::vector<EntData*> Pickable(int type = -1) {
        std::vector<EntData*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (!e || !e->CheckFlags()) continue;
            if (type >= 0 && e->m_flags.type != type) continue;
            out.push_back(e);
        }
        return out;
    }
    // What a group stands for, each member once; the entity itself when it is no group.
    static std::vector<EntData*> Members(EntData* e) {
        std::vector<EntData*> out;
        if (e->m_flags.type != ENT_GROUP) return {e};
        kvoList members;
        GROUP_Expand(e, &members, 1, nullptr);
        for (long i = 0; i < members.Qty(); ++i)
            out.push_back(static_cast<EntData*>(members.Data(i)));
        return out;
    }
    static bool HoldsSolid(EntData* e) {
        for (EntData* m : Members(e))
            if (m->m_flags.type == ENT_SOLID) return true;
        return false;
    }
    // What a boolean takes: solids, and groups of solids only.
    static std::vector<EntData*> Operands() {
        std::vector<EntData*> out = Pickable(ENT_SOLID);
        for (EntData* g : Pickable(ENT_GROUP)) {
            bool solids = true;
            for (EntData* m : Members(g))
                solids = solids && m->m_flags.type == ENT_SOLID;
            if (solids) out.push_back(g);
        }
        return out;
    }
    EntData* Any(std::vector<EntData*> const& from) {
        return from.empty() ? nullptr : from[size_t(Rand(int(from.size())))];
    }
    void Select(std::vector<EntData*> const& from, int most) {
        gSelect->DeSelect(0);
        for (int i = 0, n = 1 + Rand(most); i < n && !from.empty(); ++i)
            gSelect->SelectOne(Any(from), 0, 1, 0);
        Update_gXFormQList();
    }
    // One to three pickable entities selected, as the transform tools and the menus take them;
    // or, after a double click on the select tool, all of them.
    bool SelectSome() {
        if (selectAll) {
            Update_gXFormQList();
            return gSelect->Count() > 0;
        }
        const std::vector<EntData*> all = Pickable();
        if (all.empty()) return false;
        Select(all, 3);
        return true;
    }
    static void Type(void (*handler)(char[][255], unsigned char const*, unsigned char, short),
                     std::vector<double> const& values) {
        char fields[10][255] = {};
        for (size_t i = 0; i < values.size(); ++i)
            std::snprintf(fields[i], 255, "%.17g", values[i]);
        handler(fields, nullptr, 0, 0);
    }
    static void Menu(unsigned menu, unsigned item) { menuBar->Action(short(menu), short(item)); }

    // ---- events
    void PressTool(short item) {
        script.PostMouseDown(2 + 17, short(76 + item * 24 + 12));
        script.PostMouseUp(2 + 17, short(76 + item * 24 + 12));
    }
    // A random pixel well inside the drawing view where no palette lies over it.
    std::pair<short, short> Pixel() {
        short r[4];
        curDrawView->WinRect(r);
        for (;;) {
            const short x = short(r[0] + 40 + Rand(std::max(1, r[2] - r[0] - 80)));
            const short y = short(r[1] + 40 + Rand(std::max(1, r[3] - r[1] - 80)));
            ::Point p;
            p.h = x, p.v = y;
            SYS_LocalToGlobal(CurrentId(), &p.h, &p.v);
            SysWindow* under = nullptr;
            if (WM_FindWindow(p, &under) == kPartContent && under == SYS_WindowOfId(CurrentId()))
                return {x, y};
        }
    }
    // A global pixel over e's box where the drawing view shows it with no palette over it: the
    // middle of the box, else the nearest point of a grid over it; false when none is free.
    static bool Over(EntData* e, short* gx, short* gy) {
        e->CalcExtents(1);
        if (!e->m_extents) return false;
        const Pt3D lo = e->m_extents->modelMin, hi = e->m_extents->modelMax;
        short r[4];
        curDrawView->WinRect(r);
        for (double f : {0.5, 0.4, 0.6, 0.3, 0.7})
            for (double g : {0.5, 0.4, 0.6, 0.3, 0.7}) {
                const Pt3D at(lo.x + f * (hi.x - lo.x), lo.y + g * (hi.y - lo.y),
                              (lo.z + hi.z) / 2);
                short x = 0, y = 0;
                curview->ModToWin(at, &x, &y);
                if (x < r[0] + 4 || x > r[2] - 4 || y < r[1] + 4 || y > r[3] - 4) continue;
                ::Point p;
                p.h = x, p.v = y;
                SYS_LocalToGlobal(CurrentId(), &p.h, &p.v);
                SysWindow* under = nullptr;
                if (WM_FindWindow(p, &under) != kPartContent ||
                    under != SYS_WindowOfId(CurrentId()))
                    continue;
                *gx = p.h;
                *gy = p.v;
                return true;
            }
        return false;
    }
    void Click() {
        SYS_SetCurrentWindow(CurrentId(), 0);
        const auto [x, y] = Pixel();
        ClickLocal(x, y);
    }
    // The steps of a tool driven by events: the palette's option set and the tool pressed, the
    // tool's own steps, and the select tool pressed again, which ends the tool.
    void ToolSteps(short tool, std::function<void()> choose,
                   std::vector<std::function<void()>> acts) {
        pending.push_back([this, tool, choose] {
            if (choose) choose();
            PressTool(tool);
        });
        for (auto& act : acts)
            pending.push_back(std::move(act));
        pending.push_back([this] { PressTool(kSelectTool); });
    }

    // One command of the kind with random values; its name. A command driven by events leaves
    // its steps in pending.
    const char* Command(int kind) {
        switch (kind) {
        case kLine: {
            EVT_DAClass picks(2, 2);
            picks.count = 2;
            const Pt3D a = Point();
            AddLine(new LineClass(a, a + Pt3D(Size(), Size(), 0)), &picks);
            return "line";
        }
        case kCircle:
            AddCircle(new CircleClass(Point(), Size()));
            return "circle";
        case kArc:
            AddCircle(new CircleClass(Point(), Pt3D(0, 0, 1), Pt3D(1, 0, 0), Size(), 15 * Rand(12),
                                      180 + 15 * Rand(12)));
            return "arc";
        case kSpline: {
            std::vector<Pt3D> through;
            Pt3D p = Point();
            for (int i = 0, n = 4 + Rand(4); i < n; ++i, p = p + Pt3D(Size(), Coord() / 8, 0))
                through.push_back(p);
            auto* spline = new BSplClass(through.data(), long(through.size()), 3);
            spline->Regen();
            SetSplineUndo(spline, long(through.size()), 0);
            return "spline";
        }
        case kSphere: {
            // A new solid each time: the quick bar edits the last one only while it is lit.
            QBAR_Hilite(static_cast<EntData*>(nullptr));
            const Pt3D c = Point();
            Type(sphereuio_QBCreate1PtSphere, {c.x, c.y, c.z, 2 * Size()});
            return "sphere";
        }
        case kBlock: {
            QBAR_Hilite(static_cast<EntData*>(nullptr));
            const Pt3D c = Point();
            Type(blockuio_QBCreate1PtBlock, {c.x, c.y, c.z, Size(), Size(), Size()});
            return "block";
        }
        case kText: {
            std::string typed;
            for (int i = 0, n = 1 + Rand(6); i < n; ++i)
                typed += char('A' + Rand(26));
            ToolSteps(kTextTool, [] { POPUP_SetCurOption(TEXT_Palette()->GetMenuID(), 0); },
                      {[this] { Click(); },
                       [this, typed] {
                           for (char c : typed + "\r") {
                               script.PostKeyDown(static_cast<unsigned char>(c),
                                                  c == '\r' ? 36 : 0);
                               script.PostKeyUp(static_cast<unsigned char>(c), c == '\r' ? 36 : 0);
                           }
                       }});
            return "text";
        }
        case kDimension: {
            const short option = Rand(2) ? kHorizontalDimension : kVerticalDimension;
            ToolSteps(kDimensionTool,
                      [option] {
                          LastHorzOption = LastVertOption = 0; // single dimensions
                          PopUpClass* palette = nullptr;
                          if (POPUP_GetPopup(kDimensionPalette, &palette))
                              POPUP_SetCurOption(palette->GetMenuID(), option);
                      },
                      {[this] {
                          Click();
                          Click();
                      }});
            return "dimension";
        }
        case kPolygon:
            ToolSteps(kPolygonTool,
                      [] {
                          gPolySmartType = 0;
                          POPUP_SetCurOption(poly_popup->GetMenuID(), 0); // two corners
                      },
                      {[this] {
                          Click();
                          Click();
                      }});
            return "polygon";
        case kMove: {
            if (!SelectSome()) return "nothing to move";
            const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(Coord(), Coord(), Coord()) * 0.25};
            DoTranslate(0, pts, "Move");
            return "move";
        }
        case kTurn:
            if (!SelectSome()) return "nothing to turn";
            XFORM_ApplyRotate(Point(), Pt3D(Coord(), Coord(), 20 + Coord()), 5 + Rand(170), 0);
            return "turn";
        case kCopy: {
            if (!SelectSome()) return "nothing to copy";
            const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(Coord(), Coord(), 0) * 0.5};
            DoTranslate(1, pts, "Copy");
            return "copy";
        }
        case kCut:
            if (!SelectSome()) return "nothing to cut";
            Menu(kEditMenu, kCutItem);
            return "cut";
        case kGroup: {
            const std::vector<EntData*> all = Pickable();
            if (all.empty()) return "nothing to group";
            Select(all, 3);
            Menu(kGroupMenu, kGroupItem);
            return "group";
        }
        case kUngroup: {
            const std::vector<EntData*> groups = Pickable(ENT_GROUP);
            if (groups.empty()) return "nothing to ungroup";
            Select(groups, 2);
            Menu(kGroupMenu, kUngroupItem);
            return "ungroup";
        }
        case kHatch: {
            // Closed curves make hatches; whatever else is picked makes none.
            std::vector<EntData*> closed = Pickable(ENT_CIRCLE);
            for (EntData* p : Pickable(ENT_POLY))
                closed.push_back(p);
            if (closed.empty()) return "nothing to hatch";
            Select(closed, 1);
            Menu(kPenMenu, kHatchSelectionItem);
            return "hatch";
        }
        case kChangeType: {
            // Drafting entities: a solid's conversions ask for mesh parameters of their own.
            std::vector<EntData*> flat;
            for (EntData* e : Pickable())
                if (!HoldsSolid(e)) flat.push_back(e);
            if (flat.empty()) return "nothing to change";
            Select(flat, 2);
            const short deleteSources = short(Rand(2));
            DLG_ConvertResponderSlot() = [deleteSources](kvoConvertDlgC& d) {
                d.SetDeleteSources(deleteSources);
                kvoEventPushBtn ok(0x500);
                kvoDialog::SysDispatchEvent(&d, kvoIdOK, ok);
                return short(1);
            };
            Menu(kEditMenu, kChangeTypeItem);
            DLG_ConvertResponderSlot() = nullptr;
            return "change type";
        }
        case kScale: {
            if (!SelectSome()) return "nothing to scale";
            const Pt3D origin = Point();
            const double f = std::uniform_real_distribution<double>(0.5, 2)(rng);
            XFORM_ApplyScale(origin, f, f, f, 0);
            return "scale";
        }
        case kMirror: {
            if (!SelectSome()) return "nothing to mirror";
            const Pt3D at = Point();
            const double x = Coord(), y = Coord();
            XFORM_ApplyMirror(at, Pt3D(x, y, 1), 0);
            return "mirror";
        }
        case kPaste:
            // What the last Cut put on the clipboard; an empty one would paste the system's.
            if (!globals->m_clipboard || !globals->m_clipboard->GetFirst())
                return "nothing to paste";
            Menu(kEditMenu, kPasteItem);
            return "paste";
        case kDelete:
            if (!SelectSome()) return "nothing to delete";
            pending.push_back([this] {
                script.PostKeyDown(8, 51);
                script.PostKeyUp(8, 51);
            });
            return "delete";
        case kMaterial:
        case kDecal: {
            // Dragged from the palette onto a solid; what lies in front at that pixel takes it.
            const bool material = kind == kMaterial;
            EntData* target = Any(Pickable(ENT_SOLID));
            short x = 0, y = 0;
            if (!target || !Over(target, &x, &y))
                return material ? "nothing to dress" : "nothing to mark";
            const bool steel = Rand(2);
            const char* item = !material ? "Stop" : steel ? "Steel" : "Oak";
            const char* category = !material ? "Signs" : steel ? "Metal" : "Wood";
            pending.push_back([this, material, item, category, x, y] {
                renlib::PickType(material ? "Materials" : "Decals");
                renlib::PickCategory(category);
                renlib::DragTo(script, item, x, y);
            });
            return material ? "material" : "decal";
        }
        case kUnion: {
            const std::vector<EntData*> solids = Operands();
            EntData *a = Any(solids), *b = Any(solids);
            if (!a || a == b) return "no pair to unite";
            SOLIDU_Unite({a, b});
            return "union";
        }
        default: {
            const std::vector<EntData*> solids = Operands();
            EntData *a = Any(solids), *b = Any(solids);
            if (!a || a == b) return "no pair to subtract";
            SOLIDU_Subtract(a, {b}, Rand(4) == 0);
            return "subtract";
        }
        }
    }

    // The drawing as a save writes it, nothing selected (selection is no part of what undo
    // restores).
    std::string Saved() {
        gSelect->DeSelect(0);
        // The facet state of a solid tells whether its display caches its facets: not what undo
        // restores, so it is masked (every solid's facets left to be made again).
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (auto* s = dynamic_cast<SolidClass*>(el->Data()); s && s->data.FacetState != 1)
                s->FreeFacets();
        // The redraw mark tells whether the last repaint drew an entity (a consumed solid is
        // not drawn): display state too, so it is masked. A repaint waiting for the event loop
        // would run inside the save, whose progress window takes the pending updates: it runs
        // first, and then every mark is set alike.
        SYS_FlushDlgEvents(0);
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data()) el->Data()->m_flags.redrawMark = 1;
        // The binary form: the session saves some thousand times.
        return SavedDrawing(root + "docs/session", 2).Text();
    }

    // ---- the session
    static constexpr size_t kKeptTexts = 6;
    static constexpr int kRunEvery = 12, kLongestRun = 4, kSaveAhead = 2 * kLongestRun;
    static constexpr int kSelectAllEvery = 10;

    void SaveInto(Save& at) {
        at.text = Saved();
        at.hash = std::hash<std::string>()(at.text);
        at.saved = true;
    }
    void Keep(std::string command, bool redoable, bool saved) {
        session.push_back({false, 0, {}, std::move(command), redoable});
        if (saved) SaveInto(session.back());
        if (session.size() > kKeptTexts + 1) session[session.size() - kKeptTexts - 1].text.clear();
    }

    void Begin() {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        // The line editor waits for the next step as for a person between two keys.
        script.waitForSteps = true;
        // Where the short runs come, and how long each is, drawn apart from the commands.
        std::mt19937 plan(GetParam() + 1);
        runs.assign(size_t(commands) + kSaveAhead, 0);
        for (int& k : runs)
            if (plan() % kRunEvery == 0) k = 1 + int(plan() % kLongestRun);
        Keep("the start", true, true);
        start = session[0].text;
    }

    static bool TakesSelection(int kind) {
        return kind == kMove || kind == kTurn || kind == kCopy || kind == kCut || kind == kScale ||
               kind == kMirror || kind == kDelete;
    }

    // The command; false when it waits for events, whose steps then come next and go on with
    // the session.
    bool Perform(int kind) {
        const char* name = Command(kind);
        selectAll = false;
        if (pending.empty()) {
            Done(name);
            return true;
        }
        for (auto& step : pending)
            Step(std::move(step));
        pending.clear();
        Step([this, name] {
            if (!HasFatalFailure()) Done(name);
            Continue();
        });
        return false;
    }

    // The whole session, through the event loop.
    void Session();

    // Commands until one that waits for events; the end checks once the commands are done.
    void Continue() {
        while (command < commands && !HasFatalFailure()) {
            const int kind = NextKind();
            before = undo->UndoCount();
            if (TakesSelection(kind) && Rand(kSelectAllEvery) == 0) {
                Step([this] {
                    PressTool(kSelectTool);
                    PressTool(kSelectTool);
                });
                Step([this, kind] {
                    selectAll = true;
                    if (!HasFatalFailure() && Perform(kind)) Continue();
                });
                return;
            }
            if (!Perform(kind)) return;
        }
        if (!HasFatalFailure()) End();
        // A session stopped by a failure quits all the same.
        WINDOW_SetFileChanged(0);
    }

    // The command's state kept, and a short run of undo and redo when one comes here.
    void Done(const char* name) {
        const int i = command++;
        gSelect->DeSelect(0);
        ASSERT_TRUE(LinksStayInTheDrawing()) << "after " << i << " " << name;
        const size_t k = size_t(runs[size_t(i)]);
        if (undo->UndoCount() == before + 1) { // refused or declined: nothing made
            bool soon = false;
            for (int j = i; j < i + kSaveAhead; ++j)
                soon = soon || runs[size_t(j)] > 0;
            Keep(std::to_string(i) + " " + name, undo->TopUndoCmd()->OkayToRedo() != 0, soon);
        }
        if (k == 0) return;
        // A short run of undo and redo, checked at every step.
        const size_t n = std::min(k, session.size() - 1);
        const size_t top = session.size() - 1;
        for (size_t j = 1; j <= n; ++j) {
            Menu(kEditMenu, kUndoItem);
            ASSERT_TRUE(LinksStayInTheDrawing()) << "undo of " << session[top - j + 1].command;
            if (session[top - j + 1].redoable) {
                ASSERT_FALSE(undo->RedoStackIsEmpty())
                    << "undo of " << session[top - j + 1].command << " offers no redo";
            }
            ASSERT_TRUE(Matches(Saved(), session[top - j]))
                << "undo of " << session[top - j + 1].command;
        }
        size_t at = top - n;
        while (!undo->RedoStackIsEmpty()) {
            Menu(kEditMenu, kRedoItem);
            ++at;
            ASSERT_TRUE(LinksStayInTheDrawing()) << "redo of " << session[at].command;
            ASSERT_TRUE(Matches(Saved(), session[at])) << "redo of " << session[at].command;
        }
        // What was undone and could not be redone has left the session.
        session.resize(at + 1);
    }

    void End() {
        ASSERT_EQ(undo->UndoCount(), long(session.size()) - 1);
        const std::string end = Saved();

        while (!undo->UndoStackIsEmpty()) {
            const std::string undone = undo->TopUndoCmd()->Name();
            Menu(kEditMenu, kUndoItem);
            ASSERT_TRUE(LinksStayInTheDrawing()) << "undo of " << undone;
        }
        EXPECT_TRUE(SameDrawing(Saved(), start)) << "undone completely";
        // Redo reaches the state before the oldest command that cannot be redone.
        size_t reach = 0;
        while (reach + 1 < session.size() && session[reach + 1].redoable)
            ++reach;
        long redone = 0;
        while (!undo->RedoStackIsEmpty()) {
            Menu(kEditMenu, kRedoItem);
            ++redone;
            ASSERT_TRUE(LinksStayInTheDrawing()) << "redo " << redone;
        }
        EXPECT_EQ(redone, long(reach));
        const std::string back = Saved();
        if (reach + 1 == session.size())
            EXPECT_TRUE(SameDrawing(back, end)) << "redone completely";
        else
            EXPECT_TRUE(session[reach].saved && Matches(back, session[reach]))
                << "redone up to " << session[reach].command << " of " << session.size() - 1;
        ASSERT_TRUE(LinksStayInTheDrawing()) << "at the end";
        WINDOW_SetFileChanged(0);
    }

    int commands = SessionLength();
    std::mt19937 rng{GetParam()};
    std::vector<int> runs;     // the short run after each command, 0 for none
    std::vector<Save> session; // the states after each command as the session stands
    std::vector<std::function<void()>> pending; // the steps of the command driven by events
    std::string start;
    int command = 0;
    long before = 0;
    bool selectAll = false; // the select tool's double click selected the drawing
};

// Solids only, where copies of booleans meet booleans made with them: rare in the mixed
// sessions, it is where a redone body was stored otherwise than the first time.
class SolidUndoSession : public UndoSession {
protected:
    // Each boolean takes in what came before, so the bodies grow with the session: a short one,
    // in the long run too.
    SolidUndoSession() { commands = 80; }

    int NextKind() override {
        static constexpr int kSolidKinds[] = {kBlock, kUnion, kSubtract, kCopy, kGroup, kUngroup};
        return kSolidKinds[Rand(int(std::size(kSolidKinds)))];
    }
};

void UndoSession::Session() {
    Step([this] { renlib::Open(script); });
    Step([this] {
        ASSERT_NE(renlib::Palette(), nullptr) << "the render library is open";
        renlib::Palette()->Move(kvoPoint(560, 600), 0);
        // View > Zoom Out, twice: the whole field the session draws in is shown, so that the
        // palette's items can be dropped on what it makes.
        Menu(kViewMenu, kZoomOutItem);
        Menu(kViewMenu, kZoomOutItem);
        Begin();
        Continue();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_P(UndoSession, UndoneCompletelyTheDrawingSavesAsAtTheStartAndRedoneAsAtTheEnd) {
    Session();
}

TEST_P(SolidUndoSession, UndoneCompletelyTheDrawingSavesAsAtTheStartAndRedoneAsAtTheEnd) {
    Session();
}

INSTANTIATE_TEST_SUITE_P(Seeds, UndoSession, ::testing::Values(7u, 1234u, 99991u, 31337u, 4242u));
INSTANTIATE_TEST_SUITE_P(Seeds, SolidUndoSession,
                         ::testing::Values(7u, 1234u, 99991u, 31337u, 4242u));

} // namespace
