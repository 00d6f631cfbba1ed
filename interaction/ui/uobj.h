#pragma once
// The toolkit's user objects: the base of every dialog and control (parent, type, id, flags,
// platform handle, font, text as string, number or angle) and the base of every control.

#include "platform/system/sys_toolkit.h"
#include "platform/ui/kvorect.h"

class kvoDialog;
class kvoEvent;
class kvoCtlPage;

// Control types; the names are those of dialog definition files.
enum : short {
    kvoTypeDialog = 1,
    kvoTypeText = 2,
    kvoTypeEdit = 3,
    kvoTypeRadioBtn = 4,
    kvoTypeCheckBtn = 5,
    kvoTypePushBtn = 6,
    kvoTypeGroupBox = 7,
    kvoTypeList = 8,
    kvoTypeBox = 9,
    kvoTypeBitmap = 10,
    kvoTypeTabSet = 11,
    kvoTypeDropList = 12,
    kvoTypeAnimate = 13,
    kvoTypeProgress = 14,
    kvoTypeSlider = 15,
    kvoTypeSpin = 16,
    kvoTypeOwnerDraw = 17,
};

// Creation flags the toolkit core reads.
enum : unsigned {
    kvoFlagModal = 0x1,          // a dialog: modal; a push button: default
    kvoFlagDrawnBtn = 0x4,       // a push button drawn by the program
    kvoFlagSizable = 0x8,        // a dialog the user may resize
    kvoFlagEndOnOutside = 0x10,  // a modal dialog that ends on a click outside it
    kvoFlagOnCanvas = 0x1000000, // a control on an owner-drawn canvas
    kvoFlagModelessKind = 0x4000000,
    kvoFlagModalKind = 0x8000000,
    kvoFlagNumberField = 0x80000000u,
};

// The platform sees every user object through SysToolkitControl.
class kvoUserObj : public SysToolkitControl {
public:
    kvoUserObj(kvoUserObj* parent, short type, unsigned id, unsigned flags, unsigned handle)
        : m_parent(parent), m_type(type), m_id(id), m_flags(flags), m_sysObj(handle) {}
    ~kvoUserObj() override;
    kvoUserObj(const kvoUserObj&) = delete;
    kvoUserObj& operator=(const kvoUserObj&) = delete;

    kvoUserObj* GetParent() const { return m_parent; }
    short GetType() const override { return m_type; }
    uint32_t GetId() const override { return m_id; }
    uint32_t GetFlags(uint32_t mask) const override { return m_flags & mask; }
    uint32_t GetSysObj() const override { return m_sysObj; }
    bool IsVisible() const override;
    void GetBounds(kvoRect* out, short local) const override {
        if (out && !GetBounds(*out, local)) *out = kvoRect();
    }

    short Show(short show);
    short Enable(short on);
    short Disable() { return Enable(0); }
    short SetFocus(bool on);
    short GetFocus() const { return 0; }
    short SetRedraw(short on);

    short GetBounds(kvoRect& r, short client) const;
    short SetBounds(const kvoRect& r, short a, short b);
    virtual short SetSize(const kvoPoint& size);
    short Move(const kvoPoint& p, short s);
    short Slide(const kvoPoint& delta);

    short ScreenToClient(kvoPoint& p) const;
    short ScreenToClient(kvoRect& r) const;
    short ClientToScreen(kvoPoint& p) const;
    short ClientToScreen(kvoRect& r) const;
    short MapCoords(kvoPoint& p, const kvoUserObj& other) const;
    short MapCoords(kvoRect& r, const kvoUserObj& other) const;
    short ForceZOrder(unsigned where);

    short SetFont(short fontNumber, short size, short style);
    short SetFont(const char* fontName, short size, short style);
    short uobj_SetSysFont(unsigned handle);

    short SetText(const char* text, char* oldText = nullptr, short oldLen = 0);
    short uobj_SetText(unsigned handle, const char* text);
    virtual short SetText(double value, short decimals, short flags);
    virtual short SetText(float value, short decimals, short flags);
    short SetText(unsigned int value);
    short SetText(unsigned short value) { return SetText(static_cast<unsigned int>(value)); }
    short SetText(int value);
    short SetText(short value) { return SetText(static_cast<int>(value)); }
    short SetText(unsigned char value) { return SetText(static_cast<int>(value)); }
    virtual short SetAngleText(double value, unsigned angleFlags);
    virtual short SetAngleText(float value, unsigned angleFlags);

    short GetText(char* buffer, short size) const;
    virtual short GetText(double* value) const;
    virtual short GetText(float* value) const;
    short GetText(int* value) const;
    short GetText(short* value) const;
    short GetText(unsigned int* value, short allowNegative, short* wasNegative) const;
    short GetText(unsigned char* value, short allowNegative, short* wasNegative) const;
    short GetText(unsigned short* value, short allowNegative, short* wasNegative) const;
    virtual short GetAngleText(double* value, double* deg, double* min, double* sec) const;
    virtual short GetAngleText(float* value, double* deg, double* min, double* sec) const;
    short GetTextLength() const;
    short IsNumericText(short allowEmpty) const;

    bool QryAPISetText() const override { return m_apiSetText != 0; }
    void ClrAPISetText() override { m_apiSetText = 0; }
    // The platform clears the program-text flag after the text-change event it sent.
    short m_apiSetText = 0;

protected:
    virtual short _GetBounds(kvoRect&, short) const { return 0; }
    virtual short _SetBounds(kvoRect&, short, short) { return 0; }
    virtual short _NotifyBounds(const kvoRect&, short, short) { return 0; }
    virtual short _SetSize(kvoPoint&) { return 0; }
    virtual short _NotifySize(const kvoPoint&) { return 0; }
    virtual short _Move(kvoPoint&, short) { return 0; }
    virtual short _NotifyMove(const kvoPoint&, short) { return 0; }
    virtual short _NotifyShow(short) { return 0; }
    virtual short _NotifyEnable(short) { return 0; }

    short SetTextRaw(const char* text);

    kvoUserObj* m_parent;
    short m_type;
    unsigned m_id;
    unsigned m_flags;
    unsigned m_sysObj;
    unsigned m_font = 0;
};

class kvoControl : public kvoUserObj {
public:
    kvoControl(kvoDialog* dialog, short type, unsigned id, unsigned flags);
    ~kvoControl() override;

    short HandleEvent(kvoDialog* dialog, kvoEvent& event) { return _HandleEvent(dialog, event); }
    short CtrlPgManage() { return _CtrlPgManage(); }
    short CtrlPgActivate(short show) { return _CtrlPgActivate(show); }
    short CtrlPgReset() { return _CtrlPgReset(); }
    short SetToolTipTxt(const char* text, unsigned stringId) {
        return _SetToolTipTxt(text, stringId);
    }
    const char* GetToolTipTxt(short x, short y, char* buffer, unsigned size);
    const char* GetToolTipTxt(const kvoPoint& p, char* buffer, unsigned size) {
        return GetToolTipTxt(p.x, p.y, buffer, size);
    }
    const char* GetToolTipTxtPtr() const { return m_tipText; }
    unsigned SetToolTipId(unsigned id) {
        const unsigned old = m_tipId;
        m_tipId = id;
        return old;
    }
    unsigned GetToolTipId() const { return m_tipId; }
    kvoUserObj* GetParentDlg() const { return m_parent; }
    virtual void GetParentWidget(kvoCtlPage** page, kvoDialog** dialog) const {
        (void)page;
        (void)dialog;
    }

protected:
    virtual short _HandleEvent(kvoDialog*, kvoEvent&) { return 0; }
    virtual short _SetToolTipTxt(const char* text, unsigned stringId);
    virtual const char* _GetToolTipTxt(short, short) { return nullptr; }
    virtual short _CtrlPgManage() { return 0; }
    virtual short _CtrlPgActivate(short show) { return Show(show); }
    virtual short _CtrlPgReset() { return 0; }

    // The platform handle of the dialog (or canvas) that holds this control; 0 when none.
    unsigned ParentSysObj() const { return m_parent ? m_parent->GetSysObj() : 0; }

private:
    unsigned m_tipId = 0;
    char* m_tipText = nullptr;
};
