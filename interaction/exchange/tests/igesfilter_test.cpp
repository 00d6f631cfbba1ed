// The IGES filter's export page by flavour, the unit taken from the drawing unit, and the
// translator options each flavour gives.

#include "interaction/exchange/filefilter_iges.h"
#include "interaction/exchange/tests/filter_fixture.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"

#include "model/annotations/hatch.h"
#include "model/annotations/poly.h"
#include "model/curves/curvesubtypes.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/dimensions/ndim.h"
#include "model/entities/enttypes.h"
#include "model/exchange/iges/igesrw.h"
#include "model/exchange/iges/xchgdraw.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/tests/gei_test_util.h"

#include <gtest/gtest.h>

namespace {

TEST(IgesFilter, TheExportPageFollowsTheFlavour) {
    struct Case {
        unsigned flavour;
        short mode; // the stored 2D-curve mode
        unsigned caption;
        bool checkShown, nurbsShown, curvesShown;
        short resultMode;
    };
    const Case cases[] = {
        {0, 1, 783, true, true, true, 1},   {0, 2, 783, true, true, true, 2},
        {1, 2, 783, true, true, true, 2},   {2, 1, 783, true, true, true, 1},
        {3, 2, 783, false, true, false, 1}, {4, 1, 790, true, false, false, 1},
        {5, 1, 783, true, true, false, 2},  {6, 2, 783, false, true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flavour);
        IGES_Settings s;
        s.write2dCurves = c.mode;
        s.writeSilhouette = 0;
        s.writeMSBO = 1;
        const IGES_ExportPage p = IGES_ExportPageFor(c.flavour, s);
        EXPECT_EQ(p.checkCaption, c.caption);
        EXPECT_EQ(p.checkShown, c.checkShown);
        EXPECT_EQ(p.nurbsShown, c.nurbsShown);
        EXPECT_EQ(p.curvesShown, c.curvesShown);
        EXPECT_EQ(p.curveMode, c.resultMode);
        EXPECT_EQ(p.checkValue, c.flavour == 4 ? 0 : 1);
    }
}

TEST(IgesFilter, TheExportUnitComesFromTheDrawingUnit) {
    struct Case {
        short code, unit;
    };
    for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{3, 1}, Case{4, 2}, Case{5, 3}, Case{6, 4},
                          Case{7, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(IGES_UnitForDrawingUnit(c.code), c.unit);
    }
}

// Every write sets every option: MSBO off after MSBO on writes trimmed surfaces.
TEST(IgesFilter, TheTranslatorOptionsFollowFlavourAndSwitches) {
    struct Case {
        unsigned flavour;
        short msbo, mode, nurbs, units;
        bool brep, splines, parameterCurves;
        const char* unit;
    };
    const Case cases[] = {
        {0, 1, 1, 0, 0, true, false, true, "INCH"}, {0, 0, 1, 1, 2, false, true, true, "MM"},
        {1, 1, 2, 0, 1, true, false, true, "FT"},   {3, 1, 1, 0, 3, false, false, false, "CM"},
        {4, 1, 1, 0, 4, false, false, true, "M"},   {5, 1, 1, 0, 9, true, false, false, "INCH"},
        {6, 1, 1, 1, 0, false, true, true, "INCH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flavour);
        IGES_Settings s;
        s.exportFlavor = c.flavour;
        s.writeMSBO = c.msbo;
        s.write2dCurves = c.mode;
        s.writeNurbs = c.nurbs;
        s.units = c.units;
        const iges_write_options o = IGES_WriteOptions(s);
        EXPECT_EQ(o.brep_objects, c.brep);
        EXPECT_EQ(o.surfaces_as_splines, c.splines);
        EXPECT_EQ(o.parameter_curves, c.parameterCurves);
        EXPECT_EQ(o.unit, c.unit);
    }
    for (int option : {-1, 2, 3, 7}) {
        IGES_Settings s;
        s.trimCurveOption = option;
        EXPECT_EQ(IGES_ReadOptions(s).trim_curves, option == 2 ? 1 : option == 3 ? 2 : 0);
    }
}

// What the writer hands the translator: a curve its edge, a polygon of n outline vertices n - 1
// segment edges made off the drawing (a rectangle of two corner points its four sides), a
// dimension and a hatch the curves they are drawn with, a marker point a point item and a layer
// button nothing.
TEST(IgesFilter, TheCollectorGivesCurvesPolygonsAndMarkerPointsTheirItems) {
    ASSERT_EQ(gei_test::StartSessionKeepingConsole(), 1);
    // The curves let go of their edges while the session lives.
    {
        LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        PolyClass polygon;
        const Pt3D corners[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)};
        polygon.AssignPts(corners, 3);
        polygon.Regen();
        PolyClass rectangle;
        rectangle.m_flags.SetSubType(POLY_RECT_2PT);
        const Pt3D opposite[2] = {Pt3D(0, 0, 0), Pt3D(2, 1, 0)};
        rectangle.AssignPts(opposite, 2);
        rectangle.Regen();
        HatchClass hatch;
        const Pt3D segments[4] = {Pt3D(5, 0, 0), Pt3D(9, 0, 0), Pt3D(5, 1, 0), Pt3D(9, 1, 0)};
        hatch.AssignPts(segments, 4);
        DimenClass dim;
        dim.m_flags.SetSubType(77);
        const Pt3D measured[3] = {Pt3D(5, 5, 0), Pt3D(7, 5, 0), Pt3D(6, 6, 0)};
        dim.AssignPts(measured, 3);
        dim.SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        dim.Regen();
        // The dimension's pieces: its witness and dimension lines are curves, its arrowheads
        // and text are not.
        size_t dimCurves = 0, dimParts = 0;
        {
            kvoList parts;
            dim.Explode(parts);
            dimParts = size_t(parts.Qty());
            for (long k = 0; k < parts.Qty(); ++k) {
                auto* p = static_cast<EntData*>(parts.Data(k));
                dimCurves += p->ClassType() == ENT_CLASS_CURVE;
                delete p;
            }
        }
        ASSERT_GE(dimCurves, 3u);
        PointClass marker(Pt3D(2, 3, 4)), button(Pt3D(5, 5, 5));
        button.m_flags.SetSubType(kPointNextLayer);
        struct Case {
            const char* name;
            EntData* e;
            size_t items, temporaries;
        } const cases[] = {
            {"a line", &line, 1, 0},
            {"a polygon of three vertices", &polygon, 2, 2},
            {"a rectangle of two corners", &rectangle, 4, 4},
            {"a hatch of two segments", &hatch, 2, 2},
            {"a dimension", &dim, dimCurves, dimParts},
            {"a marker point", &marker, 1, 0},
            {"a layer button", &button, 0, 0},
        };
        const IGES_Settings settings;
        for (Case const& c : cases) {
            SCOPED_TRACE(c.name);
            std::vector<xchg_item> items;
            std::vector<EntData*> temporaries;
            IGES_AddEnt(c.e, settings, items, temporaries);
            EXPECT_EQ(items.size(), c.items);
            EXPECT_EQ(temporaries.size(), c.temporaries);
            for (xchg_item const& i : items)
                EXPECT_EQ(i.kind, c.e == &marker ? xchg_item::point : xchg_item::edge);
            if (c.e == &marker && !items.empty()) {
                EXPECT_EQ(items[0].position[2], 4);
            }
            for (EntData* t : temporaries)
                delete t;
        }
    }
    GEI_CleanUp();
}

class IgesPage : public FilterTest {};

// The export page driven as a person does: settings that hold nothing give the stored defaults
// (trimmed surfaces as NURBS on, though a new filter has them off); picking Pro/E checks the
// second 2D-curve mode, so OK keeps 2; a click on either radio keeps that radio's mode.
TEST_F(IgesPage, TheExportPageKeepsWhatItsControlsShow) {
    kvoIGSFilterC fresh(dialog.get(), 0, page.get());
    EXPECT_EQ(fresh.settings.writeNurbs, 0);
    kvoIGSFilterC f(dialog.get(), 0, page.get());
    ASSERT_EQ(f.Activate(0), 1);
    EXPECT_EQ(f.settings.writeNurbs, 1) << "the stored default";
    auto* flavours = static_cast<kvoDropDownControl*>(dialog->FindCtl(kvoIGSFilterC::kFlavor));
    auto* mode1 = static_cast<kvoRadioBtnControl*>(dialog->FindCtl(kvoIGSFilterC::kMode1));
    auto* mode2 = static_cast<kvoRadioBtnControl*>(dialog->FindCtl(kvoIGSFilterC::kMode2));
    ASSERT_NE(flavours, nullptr);
    ASSERT_NE(mode1, nullptr);
    ASSERT_NE(mode2, nullptr);
    EXPECT_TRUE(mode1->IsChecked());

    flavours->SetCurItem(5u); // Pro/E
    kvoEvent picked = Event(short(kFilterSelectReason));
    f.DispatchEvent(kvoIGSFilterC::kFlavor, picked);
    EXPECT_FALSE(mode1->IsChecked());
    EXPECT_TRUE(mode2->IsChecked());
    kvoEvent ok = Event(short(kFilterPushReason));
    f.DispatchEvent(SYS_OID_OK, ok);
    EXPECT_EQ(f.settings.exportFlavor, 5u);
    EXPECT_EQ(f.settings.write2dCurves, 2);

    flavours->SetCurItem(0u);
    f.DispatchEvent(kvoIGSFilterC::kFlavor, picked);
    struct Case {
        unsigned clicked;
        short mode;
    } const clicks[] = {{kvoIGSFilterC::kMode1, 1}, {kvoIGSFilterC::kMode2, 2}};
    for (const Case& c : clicks) {
        SCOPED_TRACE(c.clicked);
        mode1->SetChecked(c.clicked == kvoIGSFilterC::kMode1);
        mode2->SetChecked(c.clicked == kvoIGSFilterC::kMode2);
        kvoEvent radio = Event(short(kFilterRadioReason));
        f.DispatchEvent(c.clicked, radio);
        EXPECT_EQ(f.settings.write2dCurves, c.mode);
    }
    f.Deactivate();
}

} // namespace
