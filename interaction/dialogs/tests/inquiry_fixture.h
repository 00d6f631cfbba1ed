/*
 * Gives dialog tests a small drawing to work on by pointing the program's globals at objects the
 * fixture owns. Setup builds the list and layers and then publishes them, so code under test finds
 * them through thelist, layerlist, curview and undo. Teardown empties what the globals refer to
 * before it drops the objects. A derived fixture that overrides either step must call this one.
 */
#pragma once
// Dialog tests over a drawing: the headless screen and toolkit of DialogTest, with a current
// entity list, layers, a view, the selection and an undo list.

#include "interaction/selection/entsel.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "model/views/testing/pixelview.h"

#include <memory>

class InquiryTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        PREFS_Init();
        list_ = std::make_unique<EntListClass>();
        thelist = list_.get();
        ENTSEL_Startup();
        layers_ = std::make_unique<LayerClass>(1, nullptr);
        layerlist = layers_.get();
        curview = curDrawView = &view_;
        undo = &undoList_;
    }
    // The undo list is cleared first, while the entity list still exists, and the elements are
    // freed before the selection shuts down. The globals are nulled before their owners are reset,
    // so none is left dangling.
    void TearDown() override {
        undoList_.Clear();
        undo = nullptr;
        list_->FreeList(1);
        ENTSEL_Shutdown();
        thelist = nullptr;
        layerlist = nullptr;
        layers_.reset();
        list_.reset();
        curview = curDrawView = nullptr;
        PREFS_CleanUp();
        DialogTest::TearDown();
    }
    static void Send(kvoDialog& d, unsigned id, kvoEvent&& e) {
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    // Entities flagged as deleted can still sit in the list, so they are skipped; counting
    // elements alone would include them.
    long Count(EntType type) const {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data()->m_flags.type == type && !el->Data()->m_flags.deleted) ++n;
        return n;
    }

    std::unique_ptr<EntListClass> list_;
    std::unique_ptr<LayerClass> layers_;
    TestPixelView view_;
    UndoList undoList_;
};
