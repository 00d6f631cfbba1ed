#pragma once
// Test helpers of the import and the export: a current drawing (entity list and layers) for the
// test's duration, and legacy files written record by record the way the export writes them.

#include "lkfixture.h"

#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/exchange/lanrek/lkdocument.h"

#include <memory>
#include <vector>

namespace lktest {

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedList_ = thelist;
        savedLayers_ = layerlist;
        list_ = std::make_unique<EntListClass>();
        layers_ = std::make_unique<LayerClass>(1, "");
        thelist = list_.get();
        layerlist = layers_.get();
    }
    void TearDown() override {
        list_->FreeList(1);
        thelist = savedList_;
        layerlist = savedLayers_;
    }
    // The entities of the drawing, in order.
    std::vector<EntData*> Entities() const {
        std::vector<EntData*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            out.push_back(el->Data());
        return out;
    }
    // The entities of the model (not the copies that drawing views show).
    std::vector<EntData*> ModelEntities(int type) const {
        std::vector<EntData*> out;
        for (EntData* e : Entities())
            if (e->m_flags.ownerViewId == 0 && (type == 0 || e->m_flags.IsType(EntType(type))))
                out.push_back(e);
        return out;
    }
    ScratchFolder folder_;

private:
    EntListClass* savedList_ = nullptr;
    LayerClass* savedLayers_ = nullptr;
    std::unique_ptr<EntListClass> list_;
    std::unique_ptr<LayerClass> layers_;
};

// A whole file: the prolog, one model with the records that objects() writes (their number
// given), one sheet with the views (view i numbered i + 1, of model 0, unless edited).
inline int WriteDocument(const std::string& path, int count, std::function<void(io_buf*)> objects,
                         int views = 1, lkDrawing* drawing = nullptr,
                         std::function<void(lkDocView&)> editView = nullptr) {
    return WriteLegacy(
        path,
        [&](io_buf* io) {
            ioVersion(io, LKC_FILE, LK_DOCUMENT_VERSION);
            lkDocProlog prolog;
            lkDocPrologIO(&prolog, io);
            int32_t models = 1;
            ioFormat(io, "i", &models);
            lkDocModel model;
            model.objectCount = count;
            lkModelHeadIO(&model, io);
            objects(io);
            int32_t sheets = 1;
            ioFormat(io, "i", &sheets);
            lkDocSheet sheet;
            sheet.viewCount = views;
            lkSheetHeadIO(&sheet, io);
            for (int i = 0; i < views; ++i) {
                lkDocView view;
                view.title.Set(("View " + std::to_string(i + 1)).c_str());
                view.number = i + 1;
                if (editView) editView(view);
                lkViewIO(&view, io);
            }
            lkSheetTailIO(&sheet, io);
        },
        drawing);
}

// The object records of a file the export wrote, as the record layer reads them; the object
// count of the model head in count.
inline std::vector<std::unique_ptr<gobject>> ReadDocumentObjects(const std::string& path,
                                                                 int* count) {
    RecordingDrawing d;
    io_buf* io = nullptr;
    *count = -1;
    if (!ioOpen(&io, path.c_str(), int(path.size()), LK_OPEN_READ | 3, &d)) return {};
    lkDocProlog prolog;
    int32_t models = 0;
    lkDocModel model;
    if (lkDocPrologIO(&prolog, io) >= 0 && ioFormat(io, "i", &models) >= 0 &&
        lkModelHeadIO(&model, io) >= 0) {
        *count = model.objectCount;
        for (int i = 0; i < model.objectCount; ++i) {
            int status = 0;
            objRead(io, &status);
            if (status == -1) break;
        }
    }
    ioClose(io);
    return std::move(d.objects);
}

} // namespace lktest
