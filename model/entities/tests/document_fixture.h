#pragma once
// A document with an undo list for tests of links, regeneration, deletion, the clipboard and
// undo: the entity test document plus its undo list, a menu bar that remembers what it was
// told, and an entity class that copies itself and reports its regenerations and erasures.

#include "display/views/docwindow.h"
#include "foundation/geometry/mat.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "model/annotations/dcmuio.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/entities/tests/entity_fixture.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"
#include "platform/ui/menubar.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// Remembers the item texts and enabled states it was given.
class MenuRecorder : public kvoMenuBar {
public:
    void EnableItem(short menu, short item, short on) override { enabled[{menu, item}] = on; }
    void SetString(short menu, short item, const char* text) override {
        texts[{menu, item}] = text ? text : "";
    }
    std::string Text(short menu, short item) const {
        auto it = texts.find({menu, item});
        return it == texts.end() ? std::string("<unset>") : it->second;
    }
    int Enabled(short menu, short item) const {
        auto it = enabled.find({menu, item});
        return it == enabled.end() ? -1 : it->second;
    }

    std::map<std::pair<short, short>, std::string> texts;
    std::map<std::pair<short, short>, short> enabled;
};

// A plain entity that copies its points (transformed) and whose Regen brings its parents up to
// date first, as the entity classes computed from parents do. It logs its regenerations and
// can be made to fail them.
class TestEnt : public EntData {
public:
    TestEnt() { m_flags.SetType(ENT_BASE); }

    // Picked like a polyline through its defining points.
    short EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* hit) override {
        if (short h = EntData::EntSelect(request, box, hit)) return h;
        return request.testSegments ? ENTSEL_CheckPtSegInBox(this, request, box, hit) : 0;
    }

    EntData* Copy(Matrix4 const& m) override {
        auto* copy = new TestEnt;
        copy->m_flags = ENTU_CopyFlags(&m_flags);
        copy->log = log;
        if (m_pts && NumDefPts > 0) {
            copy->AssignPts(m_pts, NumDefPts);
            MAT_MultPts(copy->NumDefPts, copy->m_pts, m);
        }
        copy->EntData::Regen();
        return copy;
    }
    short Copy(EntData* from) override {
        if (!from) return 0;
        return AssignPts(from->AccessPts(-99), from->AccessPts(-99) ? from->GetNumDefPts() : 0);
    }
    short Regen() override {
        ++regens;
        if (!LINK_RegenUpdateParents(this)) return 0;
        if (log) log->push_back(this);
        if (fail) return 0;
        return EntData::Regen();
    }
    void DrawAllWindows(short mode) override {
        ++draws;
        EntData::DrawAllWindows(mode);
    }

    int regens = 0;
    int draws = 0;
    bool fail = false;
    std::vector<EntData*>* log = nullptr;
};

class DocumentTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        undo = &undoList_;
        menuBar = &menus_;
        NewOption = 0;
        promptState = PromptState();
        NotifyNestLevel = 0;
        DCMUIO_sketchActive = 0;
        WINDOW_fileChangedState = 0;
    }
    void TearDown() override {
        undoList_.Clear();
        undo = nullptr;
        menuBar = nullptr;
        DLG_MessageBoxResponderSlot() = nullptr;
        if (globals && globals->m_clipboard) globals->m_clipboard->FreeList(1);
        EntityTest::TearDown();
    }

    // A test entity in the list with the given points.
    TestEnt* Ent(std::vector<Pt3D> const& pts = {Pt3D(0, 0, 0), Pt3D(1, 0, 0)}) {
        auto* e = Add<TestEnt>(ENT_BASE, pts);
        e->EntData::Regen();
        return e;
    }

    std::vector<Pt3D> Points(EntData* e) {
        std::vector<Pt3D> out;
        for (long i = 0; e->m_pts && i < e->NumDefPts; ++i)
            out.push_back(e->m_pts[i]);
        return out;
    }

    UndoList undoList_;
    MenuRecorder menus_;
};

inline bool Near(Pt3D const& a, Pt3D const& b, double tolerance = 1e-9) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}
