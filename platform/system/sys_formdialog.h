/*
 * Builds a modal form from the layer's controls and runs it until it is confirmed, cancelled or
 * ended by the modal step. A caller constructs the form, tests Valid, adds its rows, calls Run and
 * then reads the fields by id. Clicks arrive through SysDispatchEvent, which just notes the
 * button's id; the loop in Run picks that id up after a step and decides what it means. The fields
 * can still be read after Run, because the dialog lives until the destructor destroys it.
 */
#pragma once
// A small modal form of the layer's native controls (labelled fields over a confirm and a
// Cancel button) run by its own loop over the event fetch: the print, page-setup and movie
// compression dialogs are made of it.

#include "foundation/applog/msglog.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_dialoglayer.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_toolkit.h"
#include "platform/system/sys_universe.h"
#include "platform/system/sys_winmgr.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

inline constexpr short kSysFormConfirm = 1;
inline constexpr short kSysFormCancel = 2;

// The running form's handle (0 none).
inline uint32_t& SYS_FrontFormDialog() {
    // A static in an inline function is one variable for the whole program, so the files that
    // include this header share the handle.
    static uint32_t front = 0;
    return front;
}

inline kvoRect SysFormRect(int l, int t, int r, int b) {
    kvoRect k;
    k.left = static_cast<short>(l);
    k.top = static_cast<short>(t);
    k.right = static_cast<short>(r);
    k.bottom = static_cast<short>(b);
    return k;
}

class SysFormItem : public SysToolkitControl {
public:
    SysFormItem(uint32_t h, uint32_t i, short t, const kvoRect& b)
        : handle(h), id(i), type(t), bounds(b) {}
    uint32_t GetSysObj() const override { return handle; }
    uint32_t GetId() const override { return id; }
    short GetType() const override { return type; }
    bool IsVisible() const override { return true; }
    // With local set, the answer is the rectangle given at creation. Otherwise the layer is asked
    // by handle, and *out already holds that rectangle as its starting value.
    void GetBounds(kvoRect* out, short local) const override {
        *out = bounds;
        if (!local) SYS_GetBounds(handle, out, 0);
    }
    uint32_t GetFlags(uint32_t) const override { return 0; }

    uint32_t handle;
    uint32_t id;
    short type;
    kvoRect bounds;
};

// A small modal form: labelled fields over OK and Cancel; Check decides whether OK may close.
class SysFormDialog : public SysToolkitDialog {
public:
    // Centres the form across the screen and puts it a quarter of the spare height down, but at
    // least 20 pixels below the menu bar. On a 1024 by 768 screen a form 200 high gets left 302
    // and top 142, or lower under a tall menu bar. When no dialog can be created the handle stays
    // 0 and no buttons are made.
    SysFormDialog(const char* title, const char* confirm, short height) {
        const short width = 420;
        short sw = 0, sh = 0;
        SYS_GetScreenPixels(&sw, &sh);
        const int left = std::max(0, (sw - width) / 2);
        const int top = std::max<int>(SYS_MenuBarHeight() + 20, (sh - height) / 4);
        m_self.handle =
            SYS_CreateDialog(0, title, SysFormRect(left, top, left + width - 1, top + height - 1),
                             kDlgModal | kDlgPlainFrame);
        m_self.type = kCtlDialog;
        if (!m_self.handle) return;
        // The layer is handed this pointer, so the form must stay at one address while its dialog
        // exists.
        SYS_SetDialogData(m_self.handle, this);
        const int bottom = height - 36;
        Add(kCtlPushBtn, kSysFormConfirm, SysFormRect(width - 106, bottom, width - 17, bottom + 21),
            confirm, 0x1);
        Add(kCtlPushBtn, kSysFormCancel, SysFormRect(width - 206, bottom, width - 117, bottom + 21),
            "Cancel");
        if (ControlClass* d = SYS_ControlRecord(m_self.handle)) {
            d->defaultBtnId = kSysFormConfirm;
            d->cancelBtnId = kSysFormCancel;
        }
    }
    ~SysFormDialog() override {
        if (m_self.handle) SYS_DestroyDialog(m_self.handle);
    }
    bool Valid() const { return m_self.handle != 0; }

    // A label at the left of row y and a control of the type beside it.
    uint32_t Row(int y, const char* label, short type, short id, const char* text = "",
                 int width = 290) {
        // The label takes the field's id plus 100 (field 5, label 105). Field ids must therefore
        // stay clear of the label ids and of 1 and 2, the buttons' ids, because FindControl
        // returns the first match.
        Add(kCtlText, static_cast<short>(100 + id), SysFormRect(16, y + 3, 100, y + 20), label);
        const int h = type == kCtlDropList ? kDropDownHeight : 21;
        return Add(type, id, SysFormRect(108, y, 108 + width, y + h), text);
    }
    uint32_t Handle(short id) {
        SysToolkitControl* c = FindControl(static_cast<uint32_t>(id));
        return c ? c->GetSysObj() : 0;
    }
    std::string Text(short id) {
        // Zeroed, so the result is an empty string when the call writes nothing.
        char buf[1024] = {};
        SYS_GetText(Handle(id), buf, sizeof buf);
        return buf;
    }
    short Choice(short id) {
        short index = -1;
        SYS_GetCurDropDownItem(Handle(id), &index, nullptr, 0, nullptr);
        return index;
    }

    // True only when the confirm button was clicked and check accepted. A false from check keeps
    // the form open; Cancel or an Ended step returns false without calling check.
    bool Run(const std::function<bool()>& check) {
        SYS_PushModalDialog(m_self.handle);
        SYS_Show(m_self.handle, 1);
        // Put back after the loop, so that a form run from within another leaves the outer one in
        // front again.
        const uint32_t outer = SYS_FrontFormDialog();
        SYS_FrontFormDialog() = m_self.handle;
        ControlClass* rec = SYS_ControlRecord(m_self.handle);
        WindowRef window = rec ? rec->window : nullptr;
        bool confirmed = false;
        while (true) {
            const SysModalStep step = SYS_ModalDialogStep(window, "print dialog");
            if (step == SysModalStep::Ended) break;
            if (step == SysModalStep::Skipped) continue;
            const short clicked = m_clicked;
            // Cleared before check runs, so that a click is handled once and a refused confirm
            // waits for a new click.
            m_clicked = 0;
            if (clicked == kSysFormCancel) break;
            if (clicked == kSysFormConfirm && check()) {
                confirmed = true;
                break;
            }
        }
        SYS_FrontFormDialog() = outer;
        SYS_PopModalDialog(m_self.handle);
        return confirmed;
    }

    void SysDispatchEvent(uint32_t id, SysToolkitEvent& e) override {
        if (e.reason == kEvPushClick) m_clicked = static_cast<short>(id);
    }
    SysToolkitControl* FindControl(uint32_t id) override {
        for (auto& c : m_items)
            if (c->id == id) return c.get();
        return nullptr;
    }
    void IterateControls(SysControlIterator& iterator) override {
        for (auto& c : m_items)
            if (!iterator.Item(c.get())) break;
    }
    const void* GetActiveInputSet() const override { return nullptr; }
    bool IsManaged() const override { return true; }
    SysToolkitControl* DialogObject() override { return &m_self; }

private:
    // A drop list ignores text, and flags reach push buttons only. A type without a case creates
    // nothing but is still recorded with handle 0, so FindControl finds it while Handle returns 0.
    uint32_t Add(short type, short id, const kvoRect& r, const char* text, uint32_t flags = 0) {
        const uint32_t d = m_self.handle;
        uint32_t h = 0;
        switch (type) {
        case kCtlText:
            h = SYS_CreateText(d, static_cast<uint32_t>(id), r, text, 0);
            break;
        case kCtlEdit:
            h = SYS_CreateEdit(d, static_cast<uint32_t>(id), r, text, 0);
            break;
        case kCtlDropList:
            h = SYS_CreateDropDown(d, static_cast<uint32_t>(id), r, 0, nullptr, 0, 0);
            break;
        case kCtlPushBtn:
            h = SYS_CreatePushBtn(d, static_cast<uint32_t>(id), r, text, flags);
            break;
        default:
            break;
        }
        m_items.push_back(std::make_unique<SysFormItem>(h, static_cast<uint32_t>(id), type, r));
        return h;
    }

    SysFormItem m_self{0, 0, 0, kvoRect{}};
    std::vector<std::unique_ptr<SysFormItem>> m_items;
    short m_clicked = 0;
};
