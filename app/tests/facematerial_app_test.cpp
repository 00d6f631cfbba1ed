// A material from the render library applied to faces in the running application: with nothing
// selected the prompt asks for faces, a click on the block's top face gives that face the
// material, a second material on the same face asks before the first goes, undo puts both back,
// and both file forms keep the face material.
#include "app/tests/solidtools_app.h"

#include "foundation/ui/prompt.h"
#include "interaction/dialogs/pickobjdlg.h"
#include "model/entities/linkmgr.h"
#include "model/filemgr/native_save.h"
#include "model/modeler/gei_projectpt.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/kvorenderprops.h"
#include "model/render/renderlibrary.h"
#include "model/render/renderutils.h"
#include "model/solids/solidhist.h"

#include <string>
#include <vector>

namespace {

class FaceMaterialApp : public SolidToolsApp {
protected:
    // A click through the block meets its top and bottom faces: the nearest one is taken.
    void SetUp() override {
        SolidToolsApp::SetUp();
        kvoPickObjDlgResponderSlot() = [](kvoPickObjDlgC& dlg) -> short {
            dlg.Choose(0);
            return 1;
        };
    }
    void TearDown() override {
        kvoPickObjDlgResponderSlot() = nullptr;
        promptHooks.message = shownBefore;
        SolidToolsApp::TearDown();
    }
    // The prompts shown from here on, passed on to the bar.
    static void WatchPrompts() {
        prompts.clear();
        shownBefore = promptHooks.message;
        promptHooks.message = [](short kind, const char* text) {
            prompts.push_back(text ? text : "");
            if (shownBefore) shownBefore(kind, text);
        };
    }
    // The live face materials of the body's history container, in link order.
    static std::vector<kvoRenderProps*> FaceMaterials(SolidClass* body) {
        std::vector<kvoRenderProps*> out;
        EntData* c = SOLIDU_GetHistoryContainer(body, 0);
        for (SmartStruct* r = c ? c->m_links : nullptr; r; r = r->next)
            if (r->kind == LINK_RENDER_PROPS && r->direction == LINK_DIR_CHILD)
                if (auto* p = dynamic_cast<kvoRenderProps*>(r->target);
                    p && !p->m_flags.deleted && p->GetMaterial() &&
                    !p->GetMaterial()->WholeEntity())
                    out.push_back(p);
        return out;
    }
    // Plain is matte, Phong plastic: the reflectance tells them apart in the file too.
    static std::string Kind(kvoRenderProps* p) {
        kvoShaderRefl* r = p->GetMaterial()->Refl();
        return r && r->GetTypeName() ? r->GetTypeName() : "";
    }
    // The library's material applied as the render library applies it: to faces, with nothing
    // selected, inside an undo command named after it; the click waits for the pick.
    void ApplyToTheTopFace(const char* category, const char* name) {
        Step([this, category, name] {
            gSelect->DeSelect(1);
            kvoRenderMaterialDB library(1);
            kvoRenderSpec* spec = library.FindSpec(category, name);
            ASSERT_NE(spec, nullptr);
            spec->SetApplyToFaces(1);
            PostClickAt(Pt3D(0.5, 0.5, 2));
            undo->InitList(spec->FullName(), 1);
            EXPECT_EQ(spec->Apply(gSelect, nullptr), 1);
            undo->CloseList();
        });
    }
    static inline std::vector<std::string> prompts;
    static inline void (*shownBefore)(short, const char*) = nullptr;
    static inline SolidClass* block = nullptr;
    static inline long top = -1;
};

TEST_F(FaceMaterialApp, AMaterialOnAPickedFaceAsksBeforeItReplacesAnother) {
    Step([] {
        FreeSnapping();
        block = AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
        Pt3D hit[2], normal;
        double u = 0, v = 0;
        ASSERT_EQ(GEI_ProjectPt(block, 1, Pt3D(0, 0, -1), Pt3D(0.5, 0.5, 10), 0.001, hit, &normal,
                                &u, &v, &top),
                  1);
        WatchPrompts();
    });
    ApplyToTheTopFace("Misc", "Plain");
    Step([this] {
        ASSERT_FALSE(prompts.empty());
        EXPECT_NE(std::find(prompts.begin(), prompts.end(), SS_Text(5840)), prompts.end())
            << "the prompt asks for faces";
        const std::vector<kvoRenderProps*> faces = FaceMaterials(block);
        ASSERT_EQ(faces.size(), 1u);
        EXPECT_EQ(Kind(faces[0]), "matte");
        EXPECT_EQ(faces[0]->GetMaterial()->FaceIds(), std::vector<int32_t>({int32_t(top)}));
        EXPECT_TRUE(boxes.empty()) << "nothing to ask yet";
        EXPECT_EQ(TopUndo(), "Misc.Plain");
    });
    ApplyToTheTopFace("Misc", "Phong");
    Step([this] {
        ASSERT_EQ(boxes.size(), 1u) << "the older face material would dress nothing";
        EXPECT_NE(boxes[0].text.find(SS_Text(5855)), std::string::npos);
        EXPECT_EQ(boxes[0].title, SS_Text(5782));
        const std::vector<kvoRenderProps*> faces = FaceMaterials(block);
        ASSERT_EQ(faces.size(), 1u) << "Yes deleted the older one";
        EXPECT_EQ(Kind(faces[0]), "plastic");
        EXPECT_EQ(faces[0]->GetMaterial()->FaceIds(), std::vector<int32_t>({int32_t(top)}));
    });
    Undo();
    Step([this] {
        const std::vector<kvoRenderProps*> faces = FaceMaterials(block);
        ASSERT_EQ(faces.size(), 1u);
        EXPECT_EQ(Kind(faces[0]), "matte") << "undo gives the older one back";
        EXPECT_EQ(faces[0]->GetMaterial()->FaceIds(), std::vector<int32_t>({int32_t(top)}));
        // Both file forms keep it, on the same face.
        for (char mode : {char(2), char(1)}) {
            SaveAndReopen(root + "docs/faces" + std::to_string(int(mode)) + ".vq3", mode);
            SolidClass* reopened = nullptr;
            for (SolidClass* s : Live(120))
                reopened = s;
            if (!reopened)
                for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
                    if (auto* s = dynamic_cast<SolidClass*>(e->Data());
                        s && !s->m_flags.deleted && s->m_flags.subtype != 53)
                        reopened = s;
            ASSERT_NE(reopened, nullptr);
            const std::vector<kvoRenderProps*> kept = FaceMaterials(reopened);
            ASSERT_EQ(kept.size(), 1u) << int(mode);
            EXPECT_EQ(Kind(kept[0]), "matte");
            EXPECT_EQ(kept[0]->GetMaterial()->WholeEntity(), 0);
            EXPECT_EQ(kept[0]->GetMaterial()->FaceIds(), std::vector<int32_t>({int32_t(top)}));
            block = reopened;
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Without apply-to-faces the material dresses each selected object whole: a selected block gets
// it on its history container, and no face is asked for.
TEST_F(FaceMaterialApp, WithoutFacesTheSelectedBlockWearsTheMaterialWhole) {
    Step([] {
        FreeSnapping();
        block = AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
        WatchPrompts();
        gSelect->DeSelect(1);
        gSelect->SelectOne(block, 1, 1, 0);
        kvoRenderMaterialDB library(1);
        kvoRenderSpec* spec = library.FindSpec("Misc", "Phong");
        ASSERT_NE(spec, nullptr);
        undo->InitList(spec->FullName(), 1);
        EXPECT_EQ(spec->Apply(gSelect, nullptr), 1);
        undo->CloseList();
        EXPECT_EQ(std::find(prompts.begin(), prompts.end(), SS_Text(5840)), prompts.end())
            << "no face asked for";
        EXPECT_TRUE(FaceMaterials(block).empty());
        kvoRenderProps* props = nullptr;
        kvoRenderMaterial* material = nullptr;
        ASSERT_EQ(RENU_GetEntMainRenderProps(block, &props, &material, nullptr), 1);
        EXPECT_EQ(LINK_GetLinkFromParent(SOLIDU_GetHistoryContainer(block, 0), props,
                                         LINK_RENDER_PROPS) != nullptr,
                  true)
            << "on the history container";
        EXPECT_EQ(std::string(material->Refl()->GetTypeName()), "plastic");
    });
    Undo();
    Step([] {
        EXPECT_EQ(RENU_GetEntMainRenderProps(block, nullptr, nullptr, nullptr), 0) << "undone";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
