// Undo and redo in the running application: every kind of entity moved by the transform tools
// comes back and goes again, solids leave no hidden part of their history behind, and a save
// writes only what the drawing holds.
#include "app/dimentools.h"
#include "app/tests/saved_drawing.h"
#include "foundation/entities/drawmodes.h"

#include "display/windows/window.h"
#include "foundation/kernel/api_project.h"
#include "foundation/kernel/topology.h"
#include "interaction/selection/entsel.h"
#include "model/annotations/group.h"
#include "model/annotations/hatch.h"
#include "model/annotations/poly.h"
#include "model/annotations/text.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/conic.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/curves/spline.h"
#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimlinear.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/modeler/gei_binding.h"
#include "model/solids/primitives.h"
#include "model/solids/solid.h"
#include "model/solids/sphere.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surf.h"
#include "model/undo/undo.h"
#include "model/views/light.h"
#include "platform/ui/menubar.h"
#include "tools/solids/solidbooluio.h"
#include "tools/surfaces/surfuio_station.h"
#include "tools/transform/xform.h"
#include "tools/transform/xformtools.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

class UndoApp : public RunningApp {
protected:
    // The entity put into the drawing as a command of its own, as the tools add theirs.
    static EntData* Made(EntData* e) {
        EXPECT_NE(e, nullptr);
        if (!e) return nullptr;
        undo->InitList("New", 1);
        if (!thelist->Find(e)) thelist->Insert(e);
        e->Regen();
        e->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        e->DrawAllWindows(kDrawNormal);
        // The quick bar lights a new dimension by selecting it: no part of what undo restores.
        gSelect->DeSelect(0);
        return e;
    }
    // The entity put into the drawing without a command of its own, as a part of what a case
    // makes.
    static EntData* Listed(EntData* e) {
        thelist->Insert(e);
        e->Regen();
        return e;
    }
    enum How { kMoved, kTurned, kScaled, kMirrored };
    // The entity selected (a hatch with its boundary) and transformed with the transform tools:
    // a translate by (0.5, -0.25, 0.75); a turn by 30 degrees about an axis through (-3, 5, 0), a
    // scale by 1.5 about that point, a mirror in a plane through it (away from every defining
    // point: a point on the axis comes back only to within its rounding).
    static void Transform(EntData* e, How how) {
        gSelect->DeSelect(0);
        gSelect->SelectOne(e, 1, 1, 0);
        // A hatch follows its boundary: the two are moved together.
        kvoList boundary;
        LINK_GetLinks(boundary, e, LINK_DIR_PARENT, LINK_HATCH);
        for (long i = 0; i < boundary.Qty(); ++i)
            gSelect->SelectOne(static_cast<EntData*>(boundary.Data(i)), 0, 1, 0);
        Update_gXFormQList();
        const Pt3D at(-3, 5, 0), axis(0.2, 0.3, 1);
        if (how == kTurned) {
            ASSERT_EQ(XFORM_ApplyRotate(at, axis, 30, 0), 1);
        } else if (how == kScaled) {
            ASSERT_EQ(XFORM_ApplyScale(at, 1.5, 1.5, 1.5, 0), 1);
        } else if (how == kMirrored) {
            ASSERT_EQ(XFORM_ApplyMirror(at, axis, 0), 1);
        } else {
            const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(0.5, -0.25, 0.75)};
            ASSERT_EQ(DoTranslate(0, pts, "Move"), 1);
        }
        gSelect->DeSelect(0);
    }
    struct Box {
        Pt3D min, max;
    };
    static Box BoxOf(EntData* e) {
        e->CalcExtents(1);
        return e->m_extents ? Box{e->m_extents->modelMin, e->m_extents->modelMax} : Box{};
    }
    static bool SameBox(Box const& a, Box const& b) {
        const Pt3D d0 = a.min - b.min, d1 = a.max - b.max;
        return d0.length() < 1e-9 && d1.length() < 1e-9;
    }
    // The live entities, hidden ones included.
    static std::vector<EntData*> LiveEntities() {
        std::vector<EntData*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && !el->Data()->m_flags.deleted) out.push_back(el->Data());
        return out;
    }
    // The selection copied by d with the transform tools' translate with copy on (Option).
    static void CopyBy(EntData* e, Pt3D d) {
        gSelect->DeSelect(0);
        gSelect->SelectOne(e, 1, 1, 0);
        Update_gXFormQList();
        const Pt3D pts[2] = {Pt3D(0, 0, 0), d};
        ASSERT_EQ(DoTranslate(1, pts, "Copy"), 1);
        gSelect->DeSelect(0);
    }
};

TEST_F(UndoApp, EveryKindTransformedByTheTransformToolsIsUndoneAndRedoneWithTheRedoStackKept) {
    struct Case {
        const char* name;
        std::function<EntData*()> make;
        // A modeler surface's body is turned, scaled or mirrored back by the inverse transform:
        // where it was up to the rounding of the two, not to the bit.
        bool exactTurn = true;
    };
    const Pt3D through[5] = {{0, 0, 0}, {1, 2, 0}, {3, 1, 1}, {4, 3, 0}, {6, 0, 2}};
    const std::vector<Case> cases = {
        {"line", [] { return new LineClass(Pt3D(0, 0, 0), Pt3D(2, 1, 0)); }},
        {"circle", [] { return new CircleClass(Pt3D(1, 1, 0), 1.5); }},
        {"arc",
         [] { return new CircleClass(Pt3D(1, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2, 30, 200); }},
        {"ellipse",
         [] {
             return new EllipseClass(Pt3D(1, 2, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 3.0, 0.4, 20, 330,
                                     2);
         }},
        {"conic", [] { return new ConicClass(Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 3, 0), 0.4); }},
        {"fit spline", [&] { return new SplineClass(through, 5, 0); }},
        {"B-spline", [&] { return new BSplClass(through, 5, 3); }},
        {"plane station", [] { return SURFUIO_MakePlane(Pt3D(1, 1, 1), Pt3D(0, 1, 1)); }},
        {"modeler surface",
         [] {
             FACE* face = nullptr;
             EXPECT_TRUE(api_face_plane(SPAposition(0, 0, 0), 3, 2, nullptr, face).ok());
             BODY* body = nullptr;
             EXPECT_TRUE(api_mk_by_faces(nullptr, 1, &face, body).ok());
             auto* s = new ASurfClass();
             GEI_AssignBody(s, body, 0);
             return s;
         },
         false},
        {"mesh",
         [] {
             Pt3D quad[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 1}, {0, 2, 1}};
             return new MeshClass(quad, 4);
         }},
        {"sphere", [] { return new SphereClass(Pt3D(1, 1, 1), 1.25); }},
        {"block", [] { return new BlockClass(Pt3D(0, 0, 0), 2, 3, 1); }},
        {"point light",
         [] { return new LightClass(kLightPoint, Pt3D(1, 2, 3), Pt3D(0, 0, -1), 0.5); }},
        {"text", [] { return new TextClass(Pt3D(1, 2, 0), "Quill"); }},
        {"rectangle by two corners",
         [] {
             auto* rect = new PolyClass();
             rect->m_flags.SetSubType(POLY_RECT_2PT);
             const Pt3D corners[2] = {Pt3D(1, 1, 0), Pt3D(4, 3, 0)};
             rect->AssignPts(corners, 2);
             return rect;
         }},
        {"vertical dimension",
         [] {
             Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(3, 1, 0)};
             return CreateDimension(kDimSubVertical, 0, pts, 2, 0.0);
         }},
        {"hatch of a circle",
         [] {
             auto* hatch = new HatchClass(static_cast<HatchClass::HatchStruct const*>(nullptr));
             LINK_AddPCLink(Listed(new CircleClass(Pt3D(1, 1, 0), 1.5)), hatch, LINK_HATCH, 0,
                            LINK_CLASS_NORMAL);
             return hatch;
         }},
        {"dimension",
         [] {
             Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(3, 1, 0)};
             return CreateDimension(kDimSubHorizontal, 0, pts, 2, 0.0);
         }},
        {"group of a line, a text and a dimension",
         [] {
             Pt3D pts[2] = {Pt3D(0, -1, 0), Pt3D(2, -1, 0)};
             kvoList members;
             members.Add(Listed(new LineClass(Pt3D(0, 0, 0), Pt3D(2, 1, 0))));
             members.Add(Listed(new TextClass(Pt3D(1, 2, 0), "Mark")));
             members.Add(CreateDimension(kDimSubHorizontal, 0, pts, 2, 0.0));
             return GROUP_CreateFromList(&members);
         }},
    };
    Step([&] {
        SavedDrawing file(root + "docs/kinds");
        for (Case const& c : cases)
            for (How how : {kMoved, kTurned, kScaled, kMirrored}) {
                static const char* const kHow[] = {" moved", " turned", " scaled", " mirrored"};
                SCOPED_TRACE(std::string(c.name) + kHow[how]);
                const bool turn = how != kMoved;
                EntData* e = Made(c.make());
                ASSERT_NE(e, nullptr);
                const std::string start = file.Text();
                const Box startBox = BoxOf(e);
                Transform(e, how);
                const std::string moved = file.Text();
                const Box movedBox = BoxOf(e);
                EXPECT_NE(moved, start) << "the transform changed the drawing";
                UNDO_UndoCmd(0);
                EXPECT_FALSE(undo->RedoStackIsEmpty()) << "the transform is offered for redo";
                if (turn && !c.exactTurn)
                    EXPECT_TRUE(SameBox(BoxOf(e), startBox)) << "undo puts it back";
                else
                    EXPECT_TRUE(SameDrawing(file.Text(), start)) << "undo puts it back";
                UNDO_RedoCmd(0);
                if (turn && !c.exactTurn)
                    EXPECT_TRUE(SameBox(BoxOf(e), movedBox)) << "redo transforms it again";
                else
                    EXPECT_TRUE(SameDrawing(file.Text(), moved)) << "redo transforms it again";
                // The next kind starts from an empty drawing.
                UNDO_UndoCmd(0);
                UNDO_UndoCmd(0);
            }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A copy deselects its source; redone, it must drop the source's selection record too, or the
// selection commands (Hatch Selection, Delete) would still reach the source no longer selected.
TEST_F(UndoApp, ACopyRedoneLeavesNoRecordOfTheSourceItDeselected) {
    Step([&] {
        auto* source = Made(new CircleClass(Pt3D(0, 0, 0), 2));
        ASSERT_NE(source, nullptr);
        gSelect->DeSelect(0);
        gSelect->SelectOne(source, 1, 1, 0);
        Update_gXFormQList();
        const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(6, 0, 0)};
        ASSERT_EQ(DoTranslate(1, pts, "Copy"), 1);
        auto recorded = [] {
            std::vector<EntData*> out;
            for (long i = 0; i < gSelect->count; ++i)
                out.push_back(gSelect->records[i].entity);
            return out;
        };
        auto selectedOnly = [&](const char* when) {
            for (EntData* e : recorded())
                EXPECT_TRUE(e && e->m_flags.selected)
                    << when << ": a record of an entity not selected";
        };
        selectedOnly("copied");
        UNDO_UndoCmd(0);
        selectedOnly("undone");
        UNDO_RedoCmd(0);
        selectedOnly("redone");
        const std::vector<EntData*> after = recorded();
        EXPECT_EQ(std::count(after.begin(), after.end(), source), 0);
        EXPECT_EQ(source->m_flags.selected, 0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(UndoApp, SolidsAndTheirCopiesUndoneLeaveNoHiddenHistoryLiveAndRedoneComeBackAsTheyWere) {
    struct Case {
        const char* name;
        std::function<EntData*()> make;
    };
    const std::vector<Case> cases = {
        {"sphere", [] { return new SphereClass(Pt3D(1, 1, 1), 1.25); }},
        {"block", [] { return new BlockClass(Pt3D(0, 0, 0), 2, 3, 1); }},
    };
    Step([&] {
        SavedDrawing file(root + "docs/copies");
        const std::string empty = file.Text();
        for (Case const& c : cases) {
            SCOPED_TRACE(c.name);
            EntData* solid = Made(c.make());
            CopyBy(solid, Pt3D(4, 0, 0));
            CopyBy(solid, Pt3D(0, 4, 0));
            Transform(solid, kMoved);
            const std::string made = file.Text();
            for (int i = 0; i < 4; ++i)
                UNDO_UndoCmd(0);
            EXPECT_TRUE(LiveEntities().empty()) << "nothing of the solids stays live";
            EXPECT_TRUE(SameDrawing(file.Text(), empty));
            for (int i = 0; i < 4; ++i)
                UNDO_RedoCmd(0);
            EXPECT_TRUE(SameDrawing(file.Text(), made)) << "redo brings all of it back";
            for (int i = 0; i < 4; ++i)
                UNDO_UndoCmd(0);
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A solid's history, a body of its own and a group's members are what a transform's undo must
// give back whole: a union, and a union and a group cut and pasted back, each transformed on its
// own.
TEST_F(UndoApp, UnionsAndPastedSolidsAndGroupsTransformedAreUndoneAndRedoneToTheSameRecord) {
    auto unite = [] {
        EntData* a = Made(new SphereClass(Pt3D(1, 1, 1), 1.25));
        EntData* b = Made(new BlockClass(Pt3D(0, 0, 0), 2, 3, 1));
        EXPECT_TRUE(SOLIDU_Unite({a, b}));
    };
    auto group = [] {
        kvoList members;
        members.Add(Made(new LineClass(Pt3D(0, 0, 0), Pt3D(2, 1, 0))));
        members.Add(Made(new TextClass(Pt3D(1, 2, 0), "Mark")));
        undo->InitList("Group", 1);
        GroupClass* g = GROUP_CreateFromList(&members);
        ASSERT_NE(g, nullptr);
        thelist->Insert(g);
        g->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
    };
    // What is shown, cut and pasted back in its place.
    auto cutAndPaste = [] {
        gSelect->DeSelect(0);
        for (EntData* e : LiveEntities())
            if (e->CheckFlags()) gSelect->SelectOne(e, 0, 1, 0);
        menuBar->Action(130, 4); // Edit > Cut
        menuBar->Action(130, 7); // Edit > Paste
        gSelect->DeSelect(0);
    };
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"union", unite},
        {"difference keeping its tool",
         [] {
             EntData* a = Made(new SphereClass(Pt3D(1, 1, 1), 1.25));
             EntData* b = Made(new BlockClass(Pt3D(0, 0, 0), 2, 3, 1));
             EXPECT_TRUE(SOLIDU_Subtract(a, {b}, true));
         }},
        {"pasted union",
         [&] {
             unite();
             cutAndPaste();
         }},
        {"pasted group",
         [&] {
             group();
             cutAndPaste();
         }},
    };
    Step([&] {
        SavedDrawing file(root + "docs/pasted");
        const std::string empty = file.Text();
        for (Case const& c : cases)
            for (How how : {kMoved, kTurned, kScaled, kMirrored}) {
                static const char* const kHow[] = {" moved", " turned", " scaled", " mirrored"};
                SCOPED_TRACE(std::string(c.name) + kHow[how]);
                c.make();
                EntData* subject = nullptr;
                for (EntData* e : LiveEntities())
                    if (e->CheckFlags() &&
                        (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_GROUP))
                        subject = e;
                ASSERT_NE(subject, nullptr);
                const std::string start = file.Text();
                Transform(subject, how);
                const std::string moved = file.Text();
                UNDO_UndoCmd(0);
                EXPECT_TRUE(SameDrawing(file.Text(), start)) << "undo puts it back";
                UNDO_RedoCmd(0);
                EXPECT_TRUE(SameDrawing(file.Text(), moved)) << "redo transforms it again";
                while (!undo->UndoStackIsEmpty())
                    UNDO_UndoCmd(0);
                EXPECT_TRUE(SameDrawing(file.Text(), empty))
                    << "undone completely, nothing is left";
                undo->ClearRedo();
            }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(UndoApp, ACutCopyOfASolidTakesItsHiddenHistoryAlongAndUndoAndRedoAreExact) {
    Step([&] {
        SavedDrawing file(root + "docs/cutcopy");
        EntData* sphere = Made(new SphereClass(Pt3D(1, 1, 1), 1.25));
        CopyBy(sphere, Pt3D(4, 0, 0));
        const std::string before = file.Text();
        EntData* copy = nullptr;
        for (EntData* e : LiveEntities())
            if (e != sphere && e->CheckFlags()) copy = e;
        ASSERT_NE(copy, nullptr);
        gSelect->DeSelect(0);
        gSelect->SelectOne(copy, 1, 1, 0);
        menuBar->Action(130, 4); // Edit > Cut
        const std::vector<EntData*> left = LiveEntities();
        ASSERT_EQ(left.size(), 1u) << "no hidden part of the copy's history stays live";
        EXPECT_EQ(left[0], sphere);
        const std::string cut = file.Text();
        UNDO_UndoCmd(0);
        EXPECT_TRUE(SameDrawing(file.Text(), before));
        UNDO_RedoCmd(0);
        EXPECT_TRUE(SameDrawing(file.Text(), cut));
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(UndoApp, ASaveAfterEverythingIsUndoneWritesAnEmptyDrawingAndUndoGoesOnAfterTheSave) {
    Step([&] {
        SavedDrawing file(root + "docs/undone");
        const std::string empty = file.Text();
        LineClass* kept =
            static_cast<LineClass*>(Made(new LineClass(Pt3D(0, 0, 0), Pt3D(3, 0, 0))));
        EntData* circle = Made(new CircleClass(Pt3D(1, 1, 0), 1.5));
        EntData* sphere = Made(new SphereClass(Pt3D(5, 1, 1), 1.25));
        CopyBy(sphere, Pt3D(0, 4, 0));
        // The line linked to the circle, as a dimension is to what it measures.
        undo->InitList("Link", 1);
        undo->SaveLinks(kept);
        undo->SaveLinks(circle);
        ASSERT_EQ(LINK_AddPCLink(kept, circle, LINK_DIMENSION, 0, LINK_CLASS_NORMAL), 1);
        undo->CloseList();
        const std::string made = file.Text();

        while (!undo->UndoStackIsEmpty())
            UNDO_UndoCmd(0);
        EXPECT_TRUE(SameDrawing(file.Text(), empty)) << "the undone creations are not written";
        while (!undo->RedoStackIsEmpty())
            UNDO_RedoCmd(0);
        EXPECT_TRUE(SameDrawing(file.Text(), made)) << "redo after the saves brings all back";

        // The circle cut: the line's link to the pending circle stays out of the file too, so
        // that it reopens whole, with the line and the spheres and no link.
        gSelect->DeSelect(0);
        gSelect->SelectOne(circle, 1, 1, 0);
        menuBar->Action(130, 4); // Edit > Cut
        ASSERT_EQ(circle->m_flags.deleted, 2);
        ASSERT_NE(kept->m_links, nullptr) << "the line still links the pending circle";
        const size_t live = LiveEntities().size();
        ASSERT_NO_FATAL_FAILURE(SaveAndReopen(root + "docs/line", 1));
        const std::vector<EntData*> back = LiveEntities();
        ASSERT_EQ(back.size(), live);
        ASSERT_EQ(back[0]->m_flags.type, ENT_LINE);
        EXPECT_EQ(back[0]->m_links, nullptr);
        EXPECT_TRUE(boxes.empty()) << "the reopened file asked nothing and reported nothing";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
