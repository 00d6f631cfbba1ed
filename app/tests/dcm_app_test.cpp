// Constrained lines in the running application: a 4 x 2 rectangle of four lines held by four
// coincident, two horizontal and two vertical constraint records, saved in both file forms and
// opened again, keeps its records; the select tool drags its corner (4, 2) and the rectangle
// stays a rectangle, Ctrl+Z brings it back, and a fixed record keeps the bottom line in place.
// Records take part in undo: one made by mistake is undone, one cut with its curve comes back.
// The rectangle as a sketch with an extrusion on it, opened with File > Open: the dragged
// corner reshapes the solid. Clue records and variables come back from both forms, and a
// dimension renamed from its menu takes its variable along; a driving dimension holds the width
// of the dragged rectangle.
#include "app/tests/running_app.h"

#include "foundation/ui/menuids.h"
#include "interaction/dialogs/entedit.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/smartpop.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/dcmclass.h"
#include "model/annotations/dcmsketch.h"
#include "model/annotations/dcmsolve.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/dcmupkeep.h"
#include "model/annotations/text.h"
#include "model/annotations/varequation.h"
#include "model/curves/line.h"
#include "model/dialogs/deobjects.h"
#include "model/dialogs/modeless.h"
#include "model/dimensions/ndim.h"
#include "model/entities/entlistmodify.h"
#include "model/entities/linkmgr.h"
#include "model/globals/inputslots.h"
#include "model/modeler/gei_measure.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"
#include "tools/solids/solidextrudeuio.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

class DcmApp : public RunningApp {
protected:
    static void Free() {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        SmartCursor->EnableSnaps(0, 0);
    }
    // A press at from, the pointer moved in steps to to, the release there.
    void Drag(Pt3D const& from, Pt3D const& to) {
        short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        curview->ModToWin(from, &x0, &y0);
        curview->ModToWin(to, &x1, &y1);
        SYS_SetCurrentWindow(CurrentId(), 0);
        SYS_LocalToGlobal(CurrentId(), &x0, &y0);
        SYS_LocalToGlobal(CurrentId(), &x1, &y1);
        script.PostMove(x0, y0);
        script.PostMouseDown(x0, y0);
        for (int i = 1; i <= 4; ++i)
            script.PostMove(short(x0 + (x1 - x0) * i / 4), short(y0 + (y1 - y0) * i / 4));
        script.PostMouseUp(x1, y1);
    }
    static DCMClass* Record(short kind, EntData* a, EntData* b, int32_t endA, int32_t endB) {
        auto* d = new DCMClass(kind);
        d->firstEndId = endA;
        d->secondEndId = endB;
        LINK_AddPCLink(a, d, LINK_CONSTRAINTS, 0, 1);
        if (b) LINK_AddPCLink(b, d, LINK_CONSTRAINTS, 0, 1);
        thelist->Insert(d);
        return d;
    }
    // The rectangle: bottom, right, top, left, each running on from the last.
    static void Fixture(bool fixedBottom) {
        const Pt3D c[4] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 2, 0), Pt3D(0, 2, 0)};
        LineClass* l[4];
        for (int i = 0; i < 4; ++i)
            l[i] = Line(c[i], c[(i + 1) % 4]);
        for (int i = 0; i < 4; ++i)
            Record(DCM_COINCIDENT, l[i], l[(i + 1) % 4], -3, -1);
        Record(DCM_HORIZONTAL, l[0], nullptr, 0, 0);
        Record(DCM_HORIZONTAL, l[2], nullptr, 0, 0);
        Record(DCM_VERTICAL, l[1], nullptr, 0, 0);
        Record(DCM_VERTICAL, l[3], nullptr, 0, 0);
        if (fixedBottom) Record(DCM_FIXED, l[0], nullptr, 0, 0)->value = -1.0;
    }
    static std::vector<EntData*> Of(short type) {
        std::vector<EntData*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data() && !e->Data()->m_flags.deleted && e->Data()->m_flags.type == type)
                out.push_back(e->Data());
        return out;
    }
    static void Near(Pt3D const& a, Pt3D const& b, double tol) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
    }
    // The extrusion of the sketch, and its volume.
    static SolidClass* Extrusion() {
        for (EntData* e : Of(ENT_SOLID))
            if (e->m_flags.subtype == 4) return static_cast<SolidClass*>(e);
        return nullptr;
    }
    static double Volume() {
        SolidClass* s = Extrusion();
        double v = 0;
        EXPECT_TRUE(s && GEI_ClosedVolume(s, &v) == 1) << "no closed volume";
        return v;
    }
    // The rectangle's lines made members of a sketch in the XY plane.
    static SolidClass* SketchOfLines() {
        auto* sketch = new SolidClass();
        sketch->m_flags.SetSubType(kSolidSketch);
        const Pt3D origin(0, 0, 0);
        sketch->AssignPts(const_cast<Pt3D*>(&origin), 1);
        thelist->Insert(sketch);
        for (EntData* l : Of(ENT_LINE))
            LINK_AddPCLink(l, sketch, LINK_SKETCH, 0, 2);
        return sketch;
    }
    // The rectangle extruded h deep.
    static void Extrude(double h) {
        for (EntData* l : Of(ENT_LINE))
            gSelect->SelectOne(l, 0, 1, 0);
        QBLoadExtrudeVec(0, 0, h, 0);
        AutoExtrudeFromSelects(0);
        gSelect->DeSelect(1);
    }
    // A dimension of a line of the sketch from its start to its end, made driving the smart
    // tool's way (named, with its variable) unless it is to measure only.
    static DimenClass* DimensionOf(EntData* line, bool driving) {
        auto* dim = new DimenClass();
        dim->m_flags.SetSubType(kDimSubParallel);
        const Pt3D at[2] = {line->GetPts(0), line->GetPts(1)};
        dim->AssignPts(const_cast<Pt3D*>(at), 2);
        dim->parentPointId1 = -1;
        dim->parentPointId2 = -3;
        dim->dimData.valueInText = 1;
        LINK_AddPCLink(line, dim, LINK_DIM_TEXT, 0, 1);
        thelist->Insert(dim);
        dim->Regen();
        if (driving) DCM_DistantConstraint(dim, nullptr);
        return dim;
    }
    // Picks the right line's end (4, 2), as a click on its shown point does.
    static void PickCorner() {
        EntData* right = Of(ENT_LINE)[1];
        gSelect->SelectOne(right, 1, 1, 1);
        long end = 1;
        ENTSEL_AddSelectIds(right, 1, &end, 1);
    }
};

TEST_F(DcmApp, RecordsSurviveBothFormsAndADraggedCornerKeepsTheRectangleUntilUndone) {
    double px = 0;
    Step([&] {
        Free();
        Fixture(false);
        SaveAndReopen(root + "docs/rect.qmb", 2);
        SaveAndReopen(root + "docs/rect.qma", 1);
    });
    Step([&] {
        const std::vector<EntData*> records = Of(ENT_DCM);
        ASSERT_EQ(records.size(), 8u) << "the records came back from both forms";
        ASSERT_EQ(Of(ENT_LINE).size(), 4u);
        int coincident = 0;
        for (EntData* r : records) {
            auto* d = dynamic_cast<DCMClass*>(r);
            ASSERT_NE(d, nullptr);
            EntData* first = nullptr;
            EXPECT_TRUE(LINK_GetPLink(d->m_links, LINK_CONSTRAINTS, 1, &first) && first)
                << "linked to its curve";
            if (d->kind == DCM_COINCIDENT) {
                ++coincident;
                EXPECT_EQ(d->firstEndId, -3);
                EXPECT_EQ(d->secondEndId, -1);
            }
        }
        EXPECT_EQ(coincident, 4);
        PickCorner();
    });
    Step([&] { Drag(Pt3D(4, 2, 0), Pt3D(5, 3, 0)); });
    Step([&] {
        px = (Model(1, 0) - Model(0, 0)).length();
        const std::vector<EntData*> l = Of(ENT_LINE);
        ASSERT_EQ(l.size(), 4u);
        const Pt3D corner = l[1]->GetPts(1);
        Near(corner, Pt3D(5, 3, 0), 1.5 * px);
        const Pt3D want[4] = {Pt3D(0, 0, 0), Pt3D(corner.x, 0, 0), corner, Pt3D(0, corner.y, 0)};
        for (int i = 0; i < 4; ++i) {
            Near(l[size_t(i)]->GetPts(0), want[i], 1e-9);
            Near(l[size_t(i)]->GetPts(1), want[(i + 1) % 4], 1e-9);
        }
        EXPECT_EQ(DCM_GetConstrState(l[0]), kConstrUnderDefined);
        UNDO_UndoCmd(1);
    });
    Step([&] {
        const std::vector<EntData*> l = Of(ENT_LINE);
        const Pt3D c[4] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 2, 0), Pt3D(0, 2, 0)};
        for (int i = 0; i < 4; ++i) {
            Near(l[size_t(i)]->GetPts(0), c[i], 1e-9);
            Near(l[size_t(i)]->GetPts(1), c[(i + 1) % 4], 1e-9);
        }
        gSelect->DeSelect(1);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DcmApp, AFixedBottomLineStaysWhileTheTopFollowsTheDrag) {
    double px = 0;
    Step([&] {
        Free();
        Fixture(true);
        PickCorner();
    });
    Step([&] { Drag(Pt3D(4, 2, 0), Pt3D(5, 3, 0)); });
    Step([&] {
        px = (Model(1, 0) - Model(0, 0)).length();
        const std::vector<EntData*> l = Of(ENT_LINE);
        Near(l[0]->GetPts(0), Pt3D(0, 0, 0), 1e-9);
        Near(l[0]->GetPts(1), Pt3D(4, 0, 0), 1e-9);
        const Pt3D corner = l[1]->GetPts(1);
        EXPECT_NEAR(corner.x, 4, 1e-9) << "the width is held by the fixed bottom";
        EXPECT_NEAR(corner.y, 3, 1.5 * px) << "the top follows the pointer";
        Near(l[2]->GetPts(1), Pt3D(0, corner.y, 0), 1e-9);
        EXPECT_EQ(DCM_GetConstrState(l[0]), kConstrOverDefined)
            << "fixed and horizontal hold the bottom twice";
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DcmApp, AConstraintMadeByMistakeIsUndoneAndADeletedCurveTakesItsRecordsUntilUndone) {
    LineClass *a = nullptr, *b = nullptr;
    DCMClass* made = nullptr;
    Step([&] {
        a = Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
        b = Line(Pt3D(4, 0, 0), Pt3D(4, 2, 0));
        // Made as a constraint tool makes one: in a command of its own.
        ASSERT_TRUE(undo->InitList("Coincident", 1));
        made = Record(DCM_COINCIDENT, a, b, -3, -1);
        made->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        UNDO_UndoCmd(1);
    });
    Step([&] {
        EXPECT_TRUE(Of(ENT_DCM).empty()) << "undone, the record is gone";
        Record(DCM_COINCIDENT, a, b, -3, -1);
    });
    Step([&] {
        ASSERT_EQ(Of(ENT_DCM).size(), 1u);
        // The curve cut as the entity list cuts it: its records go with it in one command.
        ASSERT_TRUE(undo->InitList("Cut", 1));
        DCM_UpdateAfterDelete(a, 2, 1);
        a->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
        undo->CloseList();
    });
    Step([&] {
        EXPECT_TRUE(Of(ENT_DCM).empty()) << "the record went with its curve";
        UNDO_UndoCmd(1);
    });
    Step([&] {
        EXPECT_EQ(Of(ENT_DCM).size(), 1u) << "and came back with it";
        EXPECT_EQ(Of(ENT_LINE).size(), 2u);
    });
    EXPECT_EQ(Run(), 0);
}

// The entity menu's Rename on a dimension in the running application: the label dialog is
// answered with a new name, and the variable of the dimension's old name takes it too; the
// equations palette and the design explorer are told.
TEST_F(DcmApp, RenamingADimensionFromItsMenuRenamesItsVariable) {
    DimenClass* dim = nullptr;
    VarEquation* variable = nullptr;
    long equationsBefore = 0, explorerBefore = 0;
    Step([&] {
        Free();
        dim = new DimenClass();
        dim->m_flags.SetSubType(kDimSubTextOnly);
        const Pt3D at(1, 1, 0);
        dim->AssignPts(const_cast<Pt3D*>(&at), 1);
        dim->SetTextStr(kDimTextValue, "2.5")->m_pts[0] = at;
        thelist->Insert(dim);
        DCM_SetDimenName(dim);
        if (!varList) varList = new kvoList();
        variable = new VarEquation(1);
        std::snprintf(variable->name, sizeof variable->name, "%s", "d1");
        varList->Add(variable);
        equationsBefore = DLG_EquationUpdateCount;
        explorerBefore = FEAT_refreshCount;
        // The label dialog: its text replaced by the new name, then Return.
        script.PostKeyDown('a', 0, kModCmd);
        script.PostKeyUp('a', 0, kModCmd);
        for (char ch : std::string("Width")) {
            script.PostKeyDown(static_cast<unsigned char>(ch), 0);
            script.PostKeyUp(static_cast<unsigned char>(ch), 0);
        }
        script.PostKeyDown(13, 36);
        script.PostKeyUp(13, 36);
        HandleRename(dim);
    });
    Step([&] {
        char buf[64] = {};
        EXPECT_STREQ(dim->GetName(buf, sizeof buf), "Width");
        EXPECT_STREQ(variable->name, "Width") << "the variable D1 went with its dimension";
        EXPECT_GT(DLG_EquationUpdateCount, equationsBefore);
        EXPECT_GT(FEAT_refreshCount, explorerBefore);
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    });
    Step([&] {
        char buf[64] = {};
        EXPECT_STREQ(dim->GetName(buf, sizeof buf), "D1") << "Ctrl+Z took the rename back";
        EXPECT_STRCASEEQ(variable->name, "D1") << "and the variable's with it";
    });
    EXPECT_EQ(Run(), 0);
}

// The constrained rectangle extruded 3 deep, saved and opened again: the dragged corner widens
// the solid with the rectangle, and Ctrl+Z brings both back.
TEST_F(DcmApp, ADraggedCornerReshapesTheSolidExtrudedFromTheRectangle) {
    const double h = 3;
    const std::string path = root + "docs/block.qmb";
    Step([&] {
        Free();
        Fixture(false);
        // The rectangle is the sketch's.
        SketchOfLines();
        Extrude(h);
        ASSERT_NE(Extrusion(), nullptr);
        EXPECT_NEAR(Volume(), 8 * h, 1e-6);
        ASSERT_EQ(NATIVE_SaveDrawing(path.c_str(), 2, 0), 1);
        WINDOW_SetFileChanged(0);
        SYS_FileDialogResponder().openFile = [path](FileNameSpec* f, short) {
            *f = FileNameSpec(path.c_str());
            return short(1);
        };
    });
    CommandKey('o');
    Step([&] {
        SYS_FileDialogResponder() = {};
        ASSERT_EQ(Of(ENT_DCM).size(), 8u) << "File > Open brought the records back";
        kvoList sketches;
        DCM_GetAllSketches(&sketches);
        ASSERT_EQ(sketches.Qty(), 1);
        kvoList curves;
        DCM_GetSketchCurves(static_cast<EntData*>(sketches.Data(0)), &curves);
        EXPECT_EQ(curves.Qty(), 4) << "its rectangle";
        ASSERT_NE(Extrusion(), nullptr);
        if (!Extrusion()->data.Body) {
            EXPECT_EQ(Extrusion()->Regen(), 1);
        }
        EXPECT_NEAR(Volume(), 8 * h, 1e-6);
        PickCorner();
    });
    // The grid takes the pointer onto (5, 3) exactly.
    Step([&] {
        SmartCursor->SetFilterOption(SNAP_GRID, 1, 0);
        SmartCursor->UpdateInternalMasks();
        SmartCursor->EnableSnaps(0, 1);
        Drag(Pt3D(4, 2, 0), Pt3D(5, 3, 0));
    });
    Step([&] {
        Free();
        const std::vector<EntData*> l = Of(ENT_LINE);
        ASSERT_EQ(l.size(), 4u);
        const Pt3D c[4] = {Pt3D(0, 0, 0), Pt3D(5, 0, 0), Pt3D(5, 3, 0), Pt3D(0, 3, 0)};
        for (int i = 0; i < 4; ++i) {
            Near(l[size_t(i)]->GetPts(0), c[i], 1e-9);
            Near(l[size_t(i)]->GetPts(1), c[(i + 1) % 4], 1e-9);
        }
        EXPECT_NEAR(Volume(), 15 * h, 1e-6) << "the solid followed its profile";
        gSelect->DeSelect(1);
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    });
    Step([&] {
        EXPECT_NEAR(Volume(), 8 * h, 1e-6);
        const std::vector<EntData*> l = Of(ENT_LINE);
        Near(l[1]->GetPts(1), Pt3D(4, 2, 0), 1e-9); // Ctrl+Z took the corner back
    });
    EXPECT_EQ(Run(), 0);
}

// Records with clue records and the drawing's variables, saved in both file forms and opened
// again in the running application, come back field for field.
TEST_F(DcmApp, RecordsCluesAndVariablesComeBackFromBothForms) {
    Step([&] {
        Free();
        Fixture(true);
        auto* fixed = dynamic_cast<DCMClass*>(Of(ENT_DCM).back());
        ASSERT_NE(fixed, nullptr);
        fixed->firstClues = std::make_unique<FeatureClues>();
        fixed->firstClues->id = 7;
        fixed->firstClues->pointB = Pt3D(0, 0, 1);
        fixed->firstSubId = 12;
        if (!varList) varList = new kvoList();
        auto* width = new VarEquation(1);
        std::snprintf(width->name, sizeof width->name, "%s", "Width");
        std::snprintf(width->expression, sizeof width->expression, "%s", "2*2");
        width->value = 4;
        width->state = 2;
        varList->Add(width);
    });
    for (auto [name, mode] : {std::pair<const char*, char>{"vars.qmb", 2}, {"vars.qma", 1}})
        Step([&, name, mode] {
            SCOPED_TRACE(name);
            ASSERT_NO_FATAL_FAILURE(SaveAndReopen(root + "docs/" + name, mode));
            const std::vector<EntData*> records = Of(ENT_DCM);
            ASSERT_EQ(records.size(), 9u);
            int kinds[64] = {};
            for (EntData* r : records)
                ++kinds[static_cast<DCMClass*>(r)->kind & 63];
            EXPECT_EQ(kinds[DCM_COINCIDENT], 4);
            EXPECT_EQ(kinds[DCM_HORIZONTAL], 2);
            EXPECT_EQ(kinds[DCM_VERTICAL], 2);
            ASSERT_EQ(kinds[DCM_FIXED], 1);
            auto* fixed = static_cast<DCMClass*>(records.back());
            ASSERT_EQ(fixed->kind, DCM_FIXED);
            EXPECT_EQ(fixed->value, -1.0);
            EXPECT_EQ(fixed->firstSubId, 12);
            ASSERT_NE(fixed->firstClues, nullptr);
            EXPECT_EQ(fixed->firstClues->id, 7);
            EXPECT_EQ(fixed->firstClues->pointB.z, 1);
            EXPECT_EQ(fixed->secondClues, nullptr);
            ASSERT_NE(varList, nullptr);
            ASSERT_EQ(varList->Qty(), 1);
            auto* v = static_cast<VarEquation*>(varList->Data(0));
            EXPECT_STREQ(v->name, "Width");
            EXPECT_STREQ(v->expression, "2*2");
            EXPECT_EQ(v->value, 4);
            EXPECT_EQ(v->state, 2);
            EXPECT_EQ(v->type, 1);
            WINDOW_SetFileChanged(0);
        });
    EXPECT_EQ(Run(), 0);
}

// A driving dimension of 4 on the bottom line in the running application: the corner dragged
// to (5, 3) gets there, and the rectangle keeps the width the dimension holds by moving over.
TEST_F(DcmApp, ADrivingDimensionHoldsTheWidthWhileTheCornerIsDragged) {
    Step([&] {
        Free();
        Fixture(false);
        EntData* bottom = Of(ENT_LINE)[0];
        auto* dim = new DimenClass();
        dim->m_flags.SetSubType(kDimSubParallel);
        dim->dimData.dimFlags |= kDimFlagSketch;
        const Pt3D at[2] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0)};
        dim->AssignPts(const_cast<Pt3D*>(at), 2);
        dim->SetTextStr(kDimTextValue, "4");
        LINK_AddPCLink(bottom, dim, LINK_DIMENSION, 0, 1);
        thelist->Insert(dim);
        PickCorner();
    });
    Step([&] {
        SmartCursor->SetFilterOption(SNAP_GRID, 1, 0);
        SmartCursor->UpdateInternalMasks();
        SmartCursor->EnableSnaps(0, 1);
        Drag(Pt3D(4, 2, 0), Pt3D(5, 3, 0));
    });
    Step([&] {
        Free();
        const std::vector<EntData*> l = Of(ENT_LINE);
        ASSERT_EQ(l.size(), 4u);
        Near(l[1]->GetPts(1), Pt3D(5, 3, 0), 1e-9);
        EXPECT_NEAR((l[0]->GetPts(1) - l[0]->GetPts(0)).length(), 4, 1e-9) << "the width";
        EXPECT_NEAR(l[0]->GetPts(0).x, 1, 1e-9) << "the left side moved over";
        EXPECT_NEAR(l[3]->GetPts(0).y, 3, 1e-9);
        gSelect->DeSelect(1);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace

namespace {

// The bracket's way: the rectangle as a sketch, its bottom dimensioned as the sketch's driving
// D1 and the sketch extruded; then, out of sketch mode, the dimension picked and a new value
// typed in the quick bar or on its Edit Object page: the rectangle and the solid built on it
// take the width, and Ctrl+Z gives both back.
TEST_F(DcmApp, ATypedDrivingDimensionReshapesTheSolidExtrudedFromItsSketch) {
    const double h = 3;
    DimenClass* dim = nullptr;
    Step([&] {
        Free();
        Fixture(false);
        Record(DCM_FIXED, Of(ENT_LINE)[3], nullptr, 0, 0)->value = -1.0;
        SolidClass* sketch = SketchOfLines();
        dim = DimensionOf(Of(ENT_LINE)[0], true);
        ASSERT_TRUE(dim->dimData.dimFlags & kDimFlagSketch);
        ASSERT_EQ(DCM_GetSketchSurface(dim), sketch);
        Extrude(h);
        ASSERT_NE(Extrusion(), nullptr);
        EXPECT_NEAR(Volume(), 8 * h, 1e-6);
    });
    struct Case {
        const char* way;
        const char* typed;
        double width;
    };
    // The steps run after the loop, in Run(): what they share outlives it.
    const Case cases[] = {{"quick bar", "5", 5}, {"Edit Object", "6", 6}};
    long undoCounts[2] = {};
    for (int i = 0; i < 2; ++i) {
        const Case c = cases[i];
        long* const undos = &undoCounts[i];
        Step([&, c, undos] {
            SCOPED_TRACE(c.way);
            *undos = undo->UndoCount();
            gSelect->DeSelect(1);
            gSelect->SelectOne(dim, 1, 1, 1);
            ActivateQB();
            if (std::string(c.way) == "quick bar") {
                ASSERT_NE(gQBar, nullptr);
                ASSERT_EQ(gQBar->entity, dim) << "the bar edits the picked dimension";
                for (char ch : std::string(c.typed) + "\r") {
                    script.PostKeyDown(static_cast<unsigned char>(ch), ch == '\r' ? 36 : 0);
                    script.PostKeyUp(static_cast<unsigned char>(ch), ch == '\r' ? 36 : 0);
                }
                return;
            }
            instream_options(kWindowMenu, kEditObjectSlot);
        });
        if (std::string(c.way) == "Edit Object")
            Step([&, c, undos] {
                ASSERT_NE(pTheEntEditDlg, nullptr);
                kvoControl* field = pTheEntEditDlg->FindCtl(2050);
                ASSERT_NE(field, nullptr) << "the dimension's page";
                field->SetText(c.typed);
                pTheEntEditDlg->ForceApply();
            });
        Step([&, c, undos] {
            SCOPED_TRACE(c.way);
            const std::vector<EntData*> l = Of(ENT_LINE);
            EXPECT_NEAR((l[0]->GetPts(1) - l[0]->GetPts(0)).length(), c.width, 1e-6);
            EXPECT_NEAR((l[2]->GetPts(1) - l[2]->GetPts(0)).length(), c.width, 1e-6);
            EXPECT_NEAR(Volume(), 2 * c.width * h, 1e-6) << "the solid followed its sketch";
            EXPECT_GT(undo->UndoCount(), *undos);
            gSelect->DeSelect(1);
            script.PostKeyDown('z', 6, kModCmd);
            script.PostKeyUp('z', 6, kModCmd);
        });
        Step([&, c, undos] {
            SCOPED_TRACE(c.way);
            EXPECT_NEAR((Of(ENT_LINE)[0]->GetPts(1) - Of(ENT_LINE)[0]->GetPts(0)).length(), 4,
                        1e-6);
            EXPECT_NEAR(Volume(), 8 * h, 1e-6) << "Ctrl+Z gave the solid back";
        });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

} // namespace

namespace {

// The entity menu answering its item labelled gWanted, and whether that item was checked.
const char* gWanted = "";
int gWantedChecked = -1;
bool PickWanted(kvoPopupMenu& menu, unsigned* menuId, int* item) {
    *menuId = 0;
    *item = 0;
    gWantedChecked = -1;
    kvoMenu* m = menu.Menu();
    for (long p = 1; p <= m->Records(); ++p) {
        if (m->SubmenuAt(static_cast<int>(p))) continue;
        kvoMenuItem* it = m->ItemAt(static_cast<int>(p));
        if (!it || !it->Label() || std::string(it->Label()) != gWanted) continue;
        gWantedChecked = it->IsChecked();
        *menuId = m->Cmd() / 256;
        *item = static_cast<int>(it->Cmd() & 0xFF);
    }
    return true;
}

// A dimension of the sketch that only measures (as the level and upright tools make them) is
// made driving from its right-click menu: it is named, gets its variable and a typed value
// reshapes the rectangle. The same item, now checked, makes it measure again (the rectangle
// stays, its dimension shows what it measures), and Ctrl+Z makes it driving again.
TEST_F(DcmApp, TheDrivingItemOfADimensionsMenuSwitchesItBetweenDrivingAndMeasuring) {
    DimenClass* dim = nullptr;
    auto width = [] {
        const std::vector<EntData*> l = Of(ENT_LINE);
        return (l[0]->GetPts(1) - l[0]->GetPts(0)).length();
    };
    auto choose = [&] {
        SMARTPOP_menuObserver = &PickWanted;
        gWanted = "Driving Dimension";
        std::vector<EntData*> targets{dim};
        HandleEntSelectedPopup(targets, nullptr, nullptr, 150, 150);
        SMARTPOP_menuObserver = nullptr;
    };
    Step([&] {
        Free();
        Fixture(false);
        Record(DCM_FIXED, Of(ENT_LINE)[3], nullptr, 0, 0)->value = -1.0;
        SolidClass* sketch = SketchOfLines();
        dim = DimensionOf(Of(ENT_LINE)[0], false);
        LINK_AddPCLink(dim, sketch, LINK_SKETCH, 0, 2);
        ASSERT_FALSE(dim->dimData.dimFlags & kDimFlagSketch);
        choose();
        EXPECT_EQ(gWantedChecked, 0) << "offered, unchecked, on a measuring dimension";
        EXPECT_TRUE(dim->dimData.dimFlags & kDimFlagSketch) << "driving now";
        char name[64] = {};
        EXPECT_STREQ(dim->GetName(name, sizeof name), "D1");
        bool listed = false;
        for (long i = 0; varList && i < varList->Qty(); ++i)
            listed =
                listed || std::string(static_cast<VarEquation*>(varList->Data(i))->name) == "D1";
        EXPECT_TRUE(listed) << "with its variable";
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_STREQ(undo->TopUndoCmd()->Name(), "Driving Dimension");
        gSelect->SelectOne(dim, 1, 1, 1);
        ActivateQB();
        for (char ch : std::string("6\r")) {
            script.PostKeyDown(static_cast<unsigned char>(ch), ch == '\r' ? 36 : 0);
            script.PostKeyUp(static_cast<unsigned char>(ch), ch == '\r' ? 36 : 0);
        }
    });
    Step([&] {
        EXPECT_NEAR(width(), 6, 1e-6) << "the typed value drives the rectangle";
        choose();
        EXPECT_EQ(gWantedChecked, 1) << "checked on a driving dimension";
        EXPECT_FALSE(dim->dimData.dimFlags & kDimFlagSketch) << "measuring again";
        EXPECT_NEAR(width(), 6, 1e-6) << "the rectangle stays";
        EXPECT_NEAR(DIMEN_GetDimensionValue(dim, nullptr, 0), 6, 1e-6);
        gSelect->DeSelect(1);
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    });
    Step([&] {
        EXPECT_TRUE(dim->dimData.dimFlags & kDimFlagSketch) << "Ctrl+Z made it driving again";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace

namespace {

// The rectangle's bottom and top both driving (4 and 4): 5 typed for the bottom, in the quick
// bar or on its Edit Object page, cannot be solved (the top holds the width), so the bottom
// keeps 4 and shows it.
TEST_F(DcmApp, AValueTheSketchCannotTakeIsNotKeptInTheBarNorOnTheEditObjectPage) {
    DimenClass* bottom = nullptr;
    Step([&] {
        Free();
        Fixture(false);
        Record(DCM_FIXED, Of(ENT_LINE)[3], nullptr, 0, 0)->value = -1.0;
        SketchOfLines();
        bottom = DimensionOf(Of(ENT_LINE)[0], true);
        DimensionOf(Of(ENT_LINE)[2], true);
        ASSERT_TRUE(bottom->dimData.dimFlags & kDimFlagSketch);
    });
    for (const char* way : {"quick bar", "Edit Object"}) {
        Step([&, way] {
            gSelect->DeSelect(1);
            gSelect->SelectOne(bottom, 1, 1, 1);
            ActivateQB();
            if (std::string(way) == "quick bar") {
                for (char ch : std::string("5\r")) {
                    script.PostKeyDown(static_cast<unsigned char>(ch), ch == '\r' ? 36 : 0);
                    script.PostKeyUp(static_cast<unsigned char>(ch), ch == '\r' ? 36 : 0);
                }
                return;
            }
            instream_options(kWindowMenu, kEditObjectSlot);
        });
        if (std::string(way) == "Edit Object")
            Step([&] {
                ASSERT_NE(pTheEntEditDlg, nullptr);
                kvoControl* field = pTheEntEditDlg->FindCtl(2050);
                ASSERT_NE(field, nullptr) << "the dimension's page";
                field->SetText("5");
                pTheEntEditDlg->ForceApply();
            });
        Step([&, way] {
            SCOPED_TRACE(way);
            const std::vector<EntData*> l = Of(ENT_LINE);
            EXPECT_NEAR((l[0]->GetPts(1) - l[0]->GetPts(0)).length(), 4, 1e-6);
            EXPECT_STREQ(bottom->GetTextPtr(kDimTextValue)->m_text, "4") << "the value kept";
            EXPECT_NEAR(DIMEN_GetDimensionValue(bottom, nullptr, 0), 4, 1e-9);
        });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

} // namespace
