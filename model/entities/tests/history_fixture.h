#pragma once
// Feature histories for tests: solids whose regeneration is logged (and can be made to fail),
// chains of them joined by feature links, the modeler double answering the clue queries, and an
// alert responder that records every alert.

#include "model/entities/featutils.h"
#include "model/entities/linkdue.h"
#include "model/entities/tests/document_fixture.h"
#include "model/entities/tests/fake_modeler.h"
#include "model/solids/solid.h"
#include "platform/dialogs/msgbox.h"

#include <string>
#include <vector>

// A step of a history: regenerating brings its parents up to date and gives it a body.
class HistSolid : public SolidClass {
public:
    explicit HistSolid(unsigned char subtype = 16) { m_flags.SetSubType(subtype); }
    short Regen() override {
        ++regens;
        if (log) log->push_back(this);
        if (!LINK_RegenUpdateParents(this) || fail) {
            data.Status = 3;
            return 0;
        }
        data.Body = FakeModeler::Token();
        m_flags.linkCount = 1;
        LINK_SetDueMark(this, 0);
        return 1;
    }

    int regens = 0;
    bool fail = false;
    std::vector<EntData*>* log = nullptr;
};

class HistoryTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        DLG_MessageBoxResponderSlot() = [this](const char* text, const char* title, short) {
            alerts.push_back({text ? text : "", title ? title : ""});
            return short(1);
        };
    }

public:
    // A solid in the list with a body, named.
    HistSolid* Solid(unsigned char subtype, const char* name) {
        auto* s = new HistSolid(subtype);
        s->SetName(name);
        s->data.Body = FakeModeler::Token();
        s->log = &regenLog;
        thelist->Insert(s);
        return s;
    }
    // parent -> child as a feature link of the kind.
    static void Feature(EntData* parent, EntData* child, short kind) {
        ASSERT_EQ(LINK_AddPCLink(parent, child, kind, 0, LINK_CLASS_FEATURE), 1);
    }
    // The chain from the root along first feature children.
    static std::vector<EntData*> Chain(EntData* root) {
        std::vector<EntData*> out;
        for (EntData* e = root; e && out.size() < 20;) {
            out.push_back(e);
            EntData* next = nullptr;
            if (!LINK_GetFeatureChild(e, 1, &next, 0)) break;
            e = next;
        }
        return out;
    }

    struct Alert {
        std::string text, title;
    };
    std::vector<Alert> alerts;
    std::vector<EntData*> regenLog;
    FakeModeler modeler;
};
