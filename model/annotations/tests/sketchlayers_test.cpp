// Sketch mode's layer bookkeeping and its exit corner.
#include "model/annotations/sketchdata.h"
#include "model/annotations/sketchent.h"
#include "model/annotations/sketchlayers.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/solids/solid.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Drawing {
    Drawing() : table(std::make_unique<LayerClass>(1, nullptr)) {
        savedLayers = layerlist;
        savedList = thelist;
        layerlist = table.get();
        thelist = &list;
    }
    // The remembered layers are emptied as well, since ids from this tree would mean other layers
    // in the next test's tree.
    ~Drawing() {
        sketchData.Reset();
        sketchData.visibleLayers.Reset();
        thelist = savedList;
        layerlist = savedLayers;
    }
    std::unique_ptr<LayerClass> table;
    EntListClass list;
    LayerClass* savedLayers = nullptr;
    EntListClass* savedList = nullptr;
};

TEST(SketchExit, OnlyTheCornerAndTheTwoStripsLeave) {
    const short w = 800, h = 600;
    // The points are offsets from the lower right corner. At 800 by 600, (732,532) is just inside
    // the corner square and (731,531) just outside. The bottom strip still holds (695,566), but
    // neither (695,565) nor (694,580). A click at exactly (w,h) counts; one pixel further right
    // does not.
    const struct {
        int x, y;
        short leaves;
    } cases[] = {
        {w - 50, h - 50, 1},  {w - 100, h - 100, 0}, {w - 20, h - 100, 1},
        {w - 100, h - 20, 1}, {w + 1, h, 0},         {w, h, 1},
        {w - 105, h - 34, 1}, {w - 105, h - 35, 0},  {w - 69, h - 69, 0},
        {w - 68, h - 68, 1},  {w - 106, h - 20, 0},  {w - 20, h - 106, 0},
    };
    for (auto const& c : cases)
        EXPECT_EQ(SketchExitClick(w, h, short(c.x), short(c.y)), c.leaves)
            << "(w" << c.x - w << ", h" << c.y - h << ")";
}

TEST(SketchLayers, TheVisibleLayersAndTheWorkLayerAreRemembered) {
    Drawing d;
    const unsigned short shown = d.table->AddLayerUser("Shown", 0, 0);
    const unsigned short hidden = d.table->AddLayerUser("Hidden", 0, 0);
    d.table->SetVisible(hidden, 0);
    d.table->SetWork(shown);
    SaveLayerStatus();
    EXPECT_EQ(sketchData.savedWorkLayer, shown);
    // The answer is 0 for a layer that was visible at the last save and 1 for one that was not.
    EXPECT_EQ(ResetThisLayer(shown), 0);
    EXPECT_EQ(ResetThisLayer(hidden), 1);
    // Both layers swap roles before the second save, so a list that merely grew would still
    // contain the first one and fail.
    d.table->SetVisible(hidden, 1);
    d.table->SetWork(hidden);
    d.table->SetVisible(shown, 0);
    SaveLayerStatus();
    EXPECT_EQ(sketchData.savedWorkLayer, hidden);
    EXPECT_EQ(ResetThisLayer(shown), 1) << "the list starts again each time";
    EXPECT_EQ(ResetThisLayer(hidden), 0);
}

TEST(SketchLayers, EditingASketchShowsOnlyItsLayersAsTheyWereLeft) {
    for (bool withSupport : {true, false}) {
        Drawing d;
        const unsigned short parts = d.table->AddLayerUser("Parts", 0, 0);
        auto* support = new SolidClass();
        // The support lies on a layer of its own, so that a move to the curve layer can be
        // noticed. Without withSupport it stays in the drawing unconnected and must not be
        // touched.
        support->m_flags.layerId = parts;
        d.list.Insert(support);
        if (withSupport) sketchData.support = support;
        Pt3D normal(0, 0, 1), xAxis(1, 0, 0);
        EntData* plane = nullptr;
        auto* sketch =
            static_cast<SolidClass*>(Create2DSketchEntity(Pt3D(), normal, xAxis, &plane));
        unsigned short layer, curve, constraint, third, reference;
        DCM_CreateSketchLayers(1, layer, curve, constraint, third, reference);
        sketch->m_flags.layerId = layer;
        // The layers were made separately from the sketch, so their ids are entered by hand;
        // SetSketchDisplay reads them back from these fields.
        sketch->data.S1 = short(curve);
        sketch->data.S2 = short(constraint);
        sketch->data.S3 = short(third);
        sketch->data.S4 = short(reference);
        // The two switches get opposite values, so mixing them up would show in the visibility
        // checks below.
        sketch->data.S5 = 0; // third layer hidden when last left
        sketch->data.S6 = 1; // constraint layer shown

        SetSketchDisplay(sketch);
        EXPECT_EQ(sketchData.sketchLayer, layer);
        EXPECT_EQ(sketchData.curveLayer, curve);
        EXPECT_EQ(sketchData.constraintLayer, constraint);
        EXPECT_EQ(sketchData.thirdLayer, third);
        EXPECT_EQ(sketchData.referenceLayer, reference);
        // Parts is hidden by now, yet it is on the remembered list, which proves that the save
        // happened before the hiding.
        EXPECT_EQ(ResetThisLayer(parts), 0) << "remembered before hiding";
        EXPECT_EQ(d.table->GetWork(), curve);
        EXPECT_EQ(d.table->IsVisible(curve), 1);
        EXPECT_EQ(d.table->IsVisible(constraint), 1);
        EXPECT_EQ(d.table->IsVisible(third), 0);
        EXPECT_EQ(d.table->IsVisible(reference), 0);
        EXPECT_EQ(d.table->IsVisible(parts), 0) << "another user layer";
        EXPECT_EQ(plane->m_flags.locked, 1);
        if (withSupport) {
            EXPECT_EQ(sketchData.support, support);
            // Since Parts is hidden, the support could not be seen there. It is moved to the curve
            // layer, and its former layer is kept here.
            EXPECT_EQ(sketchData.savedSupportLayer, parts);
            EXPECT_EQ(support->m_flags.layerId, curve) << "shown with the sketch";
            EXPECT_EQ(support->m_flags.locked, 1);
        } else {
            EXPECT_EQ(sketchData.support, nullptr);
            EXPECT_EQ(support->m_flags.layerId, parts);
        }
    }
}

} // namespace
