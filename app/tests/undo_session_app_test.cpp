// A long random session in the running application: lines, circles, arcs, splines, spheres and
// blocks made, moved, turned, copied, cut, united and subtracted through the tools' own entry
// points, with short runs of undo and redo on the way. Undone completely the drawing saves as it
// did before the session; redone completely, as it did at its end (booleans cannot be redone, so
// redo ends before the oldest boolean of the session). Every short run is checked step by step
// against the saves it passes.
#include "app/tests/saved_drawing.h"

#include "kxbase/sanitizer.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curvetools.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/solids/blockuio.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solidbooluio.h"
#include "modeling/cad_entities/solids/soliduio_primitives.h"
#include "modeling/display/window/window.h"
#include "modeling/macfiles/sys_controls.h"
#include "modeling/misc/entsel.h"
#include "modeling/misc/xform/xform.h"
#include "modeling/misc/xform/xformtools.h"
#include "modeling/ui/events/events.h"
#include "modeling/ui/menubar.h"
#include "modeling/ui/quickbar/quickbar.h"
#include "modeling/ui/snap/smartcursor.h"
#include "modeling/undo/undo.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

#ifdef QM_ADDRESS_SANITIZER
constexpr int kCommands = 250; // the sanitizers make each command several times slower
#else
constexpr int kCommands = 1000;
#endif

class UndoSession : public RunningApp, public ::testing::WithParamInterface<unsigned> {
protected:
    int Rand(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    double Coord() { return std::uniform_real_distribution<double>(-20, 20)(rng); }
    double Size() { return std::uniform_real_distribution<double>(0.5, 4)(rng); }
    Pt3D Point() { return Pt3D(Coord(), Coord(), 0.25 * Coord()); }

    // What a person could pick now: shown, not consumed, not deleted.
    std::vector<EntData*> Pickable(bool solidsOnly = false) {
        std::vector<EntData*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (!e || !e->CheckFlags()) continue;
            if (solidsOnly && e->m_flags.type != ENT_SOLID) continue;
            out.push_back(e);
        }
        return out;
    }
    EntData* Any(std::vector<EntData*> const& from) {
        return from.empty() ? nullptr : from[size_t(Rand(int(from.size())))];
    }
    // One to three pickable entities selected, as the transform tools and Cut take them.
    bool SelectSome() {
        gSelect->DeSelect(0);
        const std::vector<EntData*> all = Pickable();
        if (all.empty()) return false;
        for (int i = 0, n = 1 + Rand(3); i < n; ++i)
            gSelect->SelectOne(Any(all), 0, 1, 0);
        Update_gXFormQList();
        return true;
    }
    static void Type(void (*handler)(char[][255], unsigned char const*, unsigned char, short),
                     std::vector<double> const& values) {
        char fields[10][255] = {};
        for (size_t i = 0; i < values.size(); ++i)
            std::snprintf(fields[i], 255, "%.17g", values[i]);
        handler(fields, nullptr, 0, 0);
    }

    static constexpr int kKinds = 12;
    static bool IsBoolean(int kind) { return kind >= 10; }

    // One command of the kind (0 to kKinds - 1) with random values; its name.
    const char* Command(int kind) {
        switch (kind) {
        case 0: {
            EVT_DAClass picks(2, 2);
            picks.count = 2;
            const Pt3D a = Point();
            AddLine(new LineClass(a, a + Pt3D(Size(), Size(), 0)), &picks);
            return "line";
        }
        case 1:
            AddCircle(new CircleClass(Point(), Size()));
            return "circle";
        case 2:
            AddCircle(new CircleClass(Point(), Pt3D(0, 0, 1), Pt3D(1, 0, 0), Size(), 15 * Rand(12),
                                      180 + 15 * Rand(12)));
            return "arc";
        case 3: {
            std::vector<Pt3D> through;
            Pt3D p = Point();
            for (int i = 0, n = 4 + Rand(4); i < n; ++i, p = p + Pt3D(Size(), Coord() / 8, 0))
                through.push_back(p);
            auto* spline = new BSplClass(through.data(), long(through.size()), 3);
            spline->Regen();
            SetSplineUndo(spline, long(through.size()), 0);
            return "spline";
        }
        case 4: {
            // A new solid each time: the quick bar edits the last one only while it is lit.
            QBAR_Hilite(static_cast<EntData*>(nullptr));
            const Pt3D c = Point();
            Type(sphereuio_QBCreate1PtSphere, {c.x, c.y, c.z, 2 * Size()});
            return "sphere";
        }
        case 5: {
            QBAR_Hilite(static_cast<EntData*>(nullptr));
            const Pt3D c = Point();
            Type(blockuio_QBCreate1PtBlock, {c.x, c.y, c.z, Size(), Size(), Size()});
            return "block";
        }
        case 6: {
            if (!SelectSome()) return "nothing to move";
            const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(Coord(), Coord(), Coord()) * 0.25};
            DoTranslate(0, pts, "Move");
            return "move";
        }
        case 7:
            if (!SelectSome()) return "nothing to turn";
            XFORM_ApplyRotate(Point(), Pt3D(Coord(), Coord(), 20 + Coord()), 5 + Rand(170), 0);
            return "turn";
        case 8: {
            if (!SelectSome()) return "nothing to copy";
            const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(Coord(), Coord(), 0) * 0.5};
            DoTranslate(1, pts, "Copy");
            return "copy";
        }
        case 9:
            if (!SelectSome()) return "nothing to cut";
            menuBar->Action(130, 4); // Edit > Cut
            return "cut";
        case 10: {
            const std::vector<EntData*> solids = Pickable(true);
            EntData *a = Any(solids), *b = Any(solids);
            if (!a || a == b) return "no pair to unite";
            SOLIDU_Unite({a, b});
            return "union";
        }
        default: {
            const std::vector<EntData*> solids = Pickable(true);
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

    std::mt19937 rng{GetParam()};
};

// Every link record points at an entity of the drawing: one pointing elsewhere points at an
// entity that was freed, or soon will be.
::testing::AssertionResult LinksStayInTheDrawing() {
    std::unordered_map<const EntData*, int> listed; // entity: its place in the list
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        listed.emplace(el->Data(), int(listed.size()));
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        for (const SmartStruct* r = e ? e->m_links : nullptr; r; r = r->next)
            if (r->target && !listed.count(r->target))
                return ::testing::AssertionFailure()
                       << "entity " << listed[e] << " (type " << int(e->m_flags.type) << " subtype "
                       << int(e->m_flags.subtype) << ") links kind " << int(r->kind)
                       << " to an entity outside the drawing";
    }
    return ::testing::AssertionSuccess();
}

// A save as the session keeps it: its hash, and its text while it is one of the last few. The
// session saves only where a later check looks: before a short run of undo and redo, and before
// a boolean, which redo cannot pass.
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

TEST_P(UndoSession, UndoneCompletelyTheDrawingSavesAsAtTheStartAndRedoneAsAtTheEnd) {
    constexpr size_t kKeptTexts = 6;
    constexpr int kRunEvery = 12, kLongestRun = 4, kSaveAhead = 2 * kLongestRun;
    Step([&] {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        // Where the short runs come, and how long each is, drawn apart from the commands.
        std::mt19937 plan(GetParam() + 1);
        std::vector<int> runs(size_t(kCommands) + kSaveAhead, 0);
        for (int& k : runs)
            if (plan() % kRunEvery == 0) k = 1 + int(plan() % kLongestRun);
        std::vector<Save> session; // the states after each command as the session stands
        auto save = [&](Save& at) {
            at.text = Saved();
            at.hash = std::hash<std::string>()(at.text);
            at.saved = true;
        };
        auto keep = [&](std::string command, bool redoable, bool saved) {
            session.push_back({false, 0, {}, std::move(command), redoable});
            if (saved) save(session.back());
            if (session.size() > kKeptTexts + 1)
                session[session.size() - kKeptTexts - 1].text.clear();
        };
        keep("the start", true, true);
        const std::string start = session[0].text;
        for (int i = 0; i < kCommands; ++i) {
            const int kind = Rand(kKinds);
            if (IsBoolean(kind) && !session.back().saved) save(session.back());
            const long before = undo->UndoCount();
            const char* name = Command(kind);
            gSelect->DeSelect(0);
            ASSERT_TRUE(LinksStayInTheDrawing()) << "after " << i << " " << name;
            const size_t k = size_t(runs[size_t(i)]);
            if (undo->UndoCount() == before + 1) { // refused or declined: nothing made
                bool soon = false;
                for (int j = i; j < i + kSaveAhead; ++j)
                    soon = soon || runs[size_t(j)] > 0;
                keep(std::to_string(i) + " " + name, undo->TopUndoCmd()->OkayToRedo() != 0, soon);
            }
            if (k == 0) continue;
            // A short run of undo and redo, checked at every step.
            const size_t n = std::min(k, session.size() - 1);
            const size_t top = session.size() - 1;
            for (size_t j = 1; j <= n; ++j) {
                UNDO_UndoCmd(0);
                ASSERT_TRUE(LinksStayInTheDrawing()) << "undo of " << session[top - j + 1].command;
                ASSERT_TRUE(Matches(Saved(), session[top - j]))
                    << "undo of " << session[top - j + 1].command;
            }
            size_t at = top - n;
            while (!undo->RedoStackIsEmpty()) {
                UNDO_RedoCmd(0);
                ++at;
                ASSERT_TRUE(LinksStayInTheDrawing()) << "redo of " << session[at].command;
                ASSERT_TRUE(Matches(Saved(), session[at])) << "redo of " << session[at].command;
            }
            // What was undone and could not be redone has left the session.
            session.resize(at + 1);
        }
        ASSERT_EQ(undo->UndoCount(), long(session.size()) - 1);
        const std::string end = Saved();

        while (!undo->UndoStackIsEmpty()) {
            const std::string undone = undo->TopUndoCmd()->Name();
            UNDO_UndoCmd(0);
            ASSERT_TRUE(LinksStayInTheDrawing()) << "undo of " << undone;
        }
        EXPECT_TRUE(SameDrawing(Saved(), start)) << "undone completely";
        // Redo reaches the state before the oldest command that cannot be redone.
        size_t reach = 0;
        while (reach + 1 < session.size() && session[reach + 1].redoable)
            ++reach;
        long redone = 0;
        while (!undo->RedoStackIsEmpty()) {
            UNDO_RedoCmd(0);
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
    });
    EXPECT_EQ(Run(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, UndoSession, ::testing::Values(7u, 1234u, 99991u));

} // namespace
