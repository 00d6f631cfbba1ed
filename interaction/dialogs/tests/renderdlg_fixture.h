#pragma once
// The state the render settings dialogs read, for their tests: the English texts as the string
// table, a colour table (an own one when the program has none), an empty drawing as the current
// list, all put back afterwards; a texture folder and a message-box recorder for the tests that
// want them; and the control helpers these tests drive the dialogs with.

#include "display/views/docwindow.h"
#include "foundation/strings/istring.h"
#include "interaction/dialogs/tests/englishstrings.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/entities/entlist.h"
#include "model/filemgr/appfile.h"
#include "model/views/rgbtable.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_draw2d.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class RenderDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        strings_ = DLGTEST_LoadEnglish(DLGTEST_Folders().File("english.lng"));
        savedStrings_ = SS;
        SS = strings_.get();
        savedTable_ = rgbTable;
        if (!rgbTable) rgbTable = ownTable_.get();
        savedList_ = thelist;
        thelist = &drawing_;
        WINDOW_fileChangedState = 0;
    }
    void TearDown() override {
        if (!textures.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(textures, ec);
        }
        SYS_SetColorPickerResponder(nullptr);
        drawing_.FreeList(1);
        thelist = savedList_;
        rgbTable = savedTable_;
        SS = savedStrings_;
        DialogTest::TearDown();
    }

    // The program's texture folder, made for a test and removed after it.
    void MakeTextureFolder() {
        textures = std::filesystem::path(FILE_BuildAppFile(12, "x")).parent_path().string() + "/";
        std::filesystem::create_directories(textures);
    }
    // Keeps each message box as "title|text" and answers a question box with `answer`.
    void RecordMessages() {
        DLG_MessageBoxResponderSlot() = [this](const char* m, const char* t, short code) {
            messages.push_back(std::string(t ? t : "") + "|" + (m ? m : ""));
            return short(code == 4 ? answer : 1);
        };
    }

    static void Send(kvoDialog& d, unsigned id, kvoEvent&& e) {
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    static void Press(kvoDialog& d, unsigned id) { Send(d, id, kvoEventPushBtn(0x500)); }
    // Sets the text only: no edit event reaches the dialog.
    static void Type(kvoDialog& d, unsigned id, const char* text) { d.FindCtl(id)->SetText(text); }
    // As typing does: not a text the program set, and the edit reported to the dialog.
    static void TypeAndReport(kvoDialog& d, unsigned id, const char* text) {
        kvoControl* c = d.FindCtl(id);
        c->SetText(text);
        c->ClrAPISetText();
        Send(d, id, kvoEventEdit(0x800, c));
    }
    static void Tick(kvoDialog& d, unsigned id, short on) {
        static_cast<kvoCheckBtnControl*>(d.FindCtl(id))->SetChecked(on);
        Send(d, id, kvoEventCheckBtn(0x600, d.FindCtl(id)));
    }
    // A drop-down's entry by its position.
    static void Choose(kvoDialog& d, unsigned id, unsigned index) {
        auto* l = static_cast<kvoBaseListControl*>(d.FindCtl(id));
        SYS_SetCurDropDownItem(l->GetSysObj(), short(index));
        Send(d, id, kvoEventDropDown(short(0xE00), l));
    }
    // A drop-down's entry by its text, which must be listed.
    static void ChooseText(kvoDialog& d, unsigned id, const char* text) {
        auto* l = static_cast<kvoBaseListControl*>(d.FindCtl(id));
        ASSERT_TRUE(SYS_SetCurDropDownItem(l->GetSysObj(), text)) << text;
        Send(d, id, kvoEventDropDown(short(0xE00), l));
    }
    static bool Enabled(kvoDialog& d, unsigned id) {
        const ControlClass* c = SYS_ControlRecord(d.FindCtl(id)->GetSysObj());
        return c && c->nativeActive;
    }
    static bool Visible(kvoDialog& d, unsigned id) { return d.FindCtl(id)->IsVisible(); }
    // The list's current entry, -1 for none.
    static int Index(kvoDialog& d, unsigned id) {
        unsigned index = 0xFFFFFFFFu;
        if (!static_cast<kvoBaseListControl*>(d.FindCtl(id))->GetCurItem(&index, nullptr, 0) ||
            index == 0xFFFFFFFFu)
            return -1;
        return int(index);
    }
    static std::vector<std::string> Items(kvoDialog& d, unsigned id) {
        std::vector<std::string> out;
        short n = 0;
        SYS_GetDropDownItemCount(d.FindCtl(id)->GetSysObj(), &n);
        for (short i = 0; i < n; ++i) {
            char text[256] = {};
            SYS_GetDropDownItem(d.FindCtl(id)->GetSysObj(), i, text, 1, nullptr);
            out.push_back(text);
        }
        return out;
    }

    std::string textures;
    std::vector<std::string> messages;
    short answer = 1;

private:
    std::unique_ptr<InternationalString> strings_;
    InternationalString* savedStrings_ = nullptr;
    std::unique_ptr<RGBTableClass> ownTable_ = std::make_unique<RGBTableClass>();
    RGBTableClass* savedTable_ = nullptr;
    EntListClass drawing_;
    EntListClass* savedList_ = nullptr;
};
