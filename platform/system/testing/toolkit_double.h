/*
 * Stands in for the toolkit's side of a dialog, so that a test can check what the layer sends. The
 * dialog double creates its layer counterpart and registers its own address there; Add creates
 * layer controls and keeps a double for each. The layer calls back through SysDispatchEvent, which
 * copies the event into a list, and through FindControl and IterateControls, which walk the kept
 * controls. Tests set the public fields to choose the answers and read the list afterwards.
 */
#pragma once
// A recording double of the dialog toolkit for tests of the native dialogs: a dialog and its
// controls as the layer sees the toolkit's, made through the layer's creation calls, writing
// down every toolkit event the layer sends.

#include "platform/system/sys_controls.h"
#include "platform/system/sys_toolkit.h"

#include <memory>
#include <string>
#include <vector>

class ToolkitDoubleControl : public SysToolkitControl {
public:
    uint32_t handle = 0;
    uint32_t id = 0;
    short type = 0;
    bool visible = true;
    kvoRect bounds; // local, as the toolkit gave it
    uint32_t flags = 0;
    ToolkitDoubleControl* parent = nullptr;
    unsigned short step = 0, page = 0; // 0: ask the layer
    unsigned short rangeMin = 0, rangeMax = 100;
    // Nothing in this class sets it to true; a test does, and can then see whether the layer
    // cleared it.
    bool apiSetText = false;

    uint32_t GetSysObj() const override { return handle; }
    uint32_t GetId() const override { return id; }
    short GetType() const override { return type; }
    bool IsVisible() const override { return visible; }
    // The local rectangle is the stored one; for a global one the layer is asked to overwrite it,
    // going by the handle.
    void GetBounds(kvoRect* out, short local) const override {
        *out = bounds;
        if (!local) SYS_GetBounds(handle, out, 0);
    }
    uint32_t GetFlags(uint32_t mask) const override { return flags & mask; }
    bool QryAPISetText() const override { return apiSetText; }
    void ClrAPISetText() override { apiSetText = false; }
    SysToolkitControl* GetParentControl() const override { return parent; }
    // A step set by the test wins, so 5 gives 5 without a call to the layer. With 0 the layer
    // fills local copies and the field stays 0, so the next call asks again.
    unsigned short GetStepIncr() const override {
        unsigned short s = step, p = page;
        if (!s) SYS_GetSliderIncrs(handle, &s, &p);
        return s;
    }
    unsigned short GetPageIncr() const override {
        unsigned short s = step, p = page;
        if (!p) SYS_GetSliderIncrs(handle, &s, &p);
        return p;
    }
    // Clamps in place with both ends allowed: with the default range 150 becomes 100, and 100
    // stays.
    void ValInRange(unsigned short& value) const override {
        if (value < rangeMin) value = rangeMin;
        if (value > rangeMax) value = rangeMax;
    }
    // A fixed scale of one tenth, 25 giving 2.5, so a mapped value differs from its native one
    // unless both are 0.
    double MapUInt16ToDFloat(unsigned short value) const override { return value / 10.0; }
};

// One toolkit event as the double received it.
struct ToolkitDoubleEvent {
    uint32_t id = 0;
    unsigned short reason = 0;
    short group = 0;
    SysEventClass cls = SysEventClass::Plain;
    uint32_t meta = 0;
    short x = 0, y = 0;
    uint32_t source = 0;
    uint32_t targetId = 0; // the target control's id, 0 for none
    unsigned short nativeValue = 0;
    double mappedValue = 0;
    kvoRect rect1;
    short width = 0, height = 0;
    int32_t value = 0;
};

class ToolkitDoubleDialog : public SysToolkitDialog {
public:
    // A dialog at the global rectangle with the creation flags, shown and managed.
    explicit ToolkitDoubleDialog(const kvoRect& bounds, uint32_t flags = 0,
                                 const char* title = "Test") {
        self.type = kCtlDialog;
        self.handle = SYS_CreateDialog(0, title, bounds, flags);
        // The layer learns of this object after the dialog exists, so events sent during creation
        // do not reach it. It holds the plain address, so the object must stay where it is until
        // it is destroyed.
        SYS_SetDialogData(self.handle, this);
    }
    // Runs while the members are still alive, so an event sent during the destruction can still be
    // recorded.
    ~ToolkitDoubleDialog() override { SYS_DestroyDialog(self.handle); }

    uint32_t Handle() const { return self.handle; }

    // Makes a control of the kind through the layer's creator and registers it.
    ToolkitDoubleControl* Add(short type, uint32_t id, const kvoRect& bounds, const char* text = "",
                              uint32_t flags = 0, ToolkitDoubleControl* parent = nullptr) {
        auto c = std::make_unique<ToolkitDoubleControl>();
        c->type = type;
        c->id = id;
        // The flags argument goes to some of the creators below and is not copied to the double,
        // whose GetFlags answers 0 until the test sets the field.
        c->bounds = bounds;
        c->parent = parent;
        const uint32_t d = self.handle;
        switch (type) {
        case kCtlText:
            c->handle = SYS_CreateText(d, id, bounds, text, flags);
            break;
        case kCtlEdit:
            c->handle = SYS_CreateEdit(d, id, bounds, text, flags);
            break;
        case kCtlRadioBtn:
            c->handle = SYS_CreateRadioBtn(d, id, bounds, text, 0);
            break;
        case kCtlCheckBtn:
            c->handle = SYS_CreateCheckBtn(d, id, bounds, text, 0);
            break;
        case kCtlPushBtn:
            c->handle = SYS_CreatePushBtn(d, id, bounds, text, flags);
            break;
        case kCtlGroupBox:
            c->handle = SYS_CreateGroup(d, id, bounds, text, 0);
            break;
        case kCtlBox:
            c->handle = SYS_CreateBox(d, id, bounds, 0);
            break;
        case kCtlList:
            c->handle = SYS_CreateList(d, id, bounds, flags, 0);
            break;
        case kCtlBitmap:
            c->handle = SYS_CreateBitmap(d, id, bounds, 128, 0);
            break;
        case kCtlTabSet:
            c->handle = SYS_CreateTabSet(d, id, bounds, 0);
            break;
        case kCtlDropList:
            c->handle = SYS_CreateDropDown(d, id, bounds, 0, nullptr, 0, 0);
            break;
        case kCtlSlider:
            c->handle = SYS_CreateSlider(d, id, bounds, flags);
            break;
        case kCtlOwnerDraw:
            c->handle = SYS_CreateOwnerDraw(d, id, bounds, 0, 0);
            break;
        // Other kinds get no layer control: the handle stays 0, yet the double is still kept and
        // can be found by its id.
        default:
            break;
        }
        // Kept after the layer's creator returns, so a lookup of this id during creation finds
        // nothing. The list holds pointers, so the address returned stays valid as more controls
        // are added.
        controls.push_back(std::move(c));
        return controls.back().get();
    }

    void Show() {
        // Set before the layer shows the dialog, so that IsManaged already answers true if it is
        // asked meanwhile.
        managed = true;
        SYS_Show(self.handle, 1);
    }

    void SysDispatchEvent(uint32_t id, SysToolkitEvent& e) override {
        ToolkitDoubleEvent r;
        r.id = id;
        r.reason = e.reason;
        r.group = e.group;
        r.cls = e.cls;
        r.meta = e.meta;
        r.x = e.x;
        r.y = e.y;
        r.source = e.source;
        // The id is taken instead of the pointer, so the record can be read after the target is
        // gone.
        r.targetId = e.target ? e.target->GetId() : 0;
        r.nativeValue = e.nativeValue;
        r.mappedValue = e.mappedValue;
        r.rect1 = e.rect1;
        r.width = e.width;
        r.height = e.height;
        r.value = e.value;
        // Recorded before the reactions below, so the list holds the rectangle as it was sent, not
        // as limited here, and the event that triggers a destruction comes before any the
        // destruction sends.
        events.push_back(r);
        // A toolkit that closes its dialog from a handler.
        if (destroyOn && e.reason == destroyOn) SYS_DestroyDialog(self.handle);
        if (e.reason == kEvDlgSizing && handleSizing) {
            // Limits the width to 400: left 100 and right 600 give right 500, while a narrower
            // rectangle keeps its size. Either way the event is marked handled.
            e.rect1.right = std::min<short>(e.rect1.right, static_cast<short>(e.rect1.left + 400));
            e.handled = true;
        }
    }
    SysToolkitControl* FindControl(uint32_t id) override {
        // Counts misses as well as hits. The dialog's own object is not searched, and of two
        // controls with the same id the one added first is found.
        ++finds;
        for (auto& c : controls)
            if (c->id == id) return c.get();
        return nullptr;
    }
    void IterateControls(SysControlIterator& iterator) override {
        // Goes in the order of adding and stops as soon as the iterator returns false.
        for (auto& c : controls)
            if (!iterator.Item(c.get())) break;
    }
    const void* GetActiveInputSet() const override { return activeInputSet; }
    bool IsManaged() const override { return managed; }
    SysToolkitControl* DialogObject() override { return &self; }

    // The reasons received, in order (mouse moves left out unless asked).
    std::vector<unsigned short> Reasons(bool withMoves = false) const {
        std::vector<unsigned short> out;
        for (const ToolkitDoubleEvent& e : events)
            if (withMoves || e.reason != kEvMouseMove) out.push_back(e.reason);
        return out;
    }

    ToolkitDoubleControl self;
    std::vector<std::unique_ptr<ToolkitDoubleControl>> controls;
    std::vector<ToolkitDoubleEvent> events;
    const void* activeInputSet = nullptr;
    bool managed = false;
    bool handleSizing = false;
    unsigned short destroyOn = 0; // the reason on which a handler destroys the dialog
    int finds = 0;
};
