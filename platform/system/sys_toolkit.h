#pragma once
// What the native dialogs and controls of the platform layer ask of the dialog toolkit above
// them: the toolkit's dialogs and controls seen through two small interfaces, and the toolkit
// event that the layer fills for every control occurrence. The toolkit's own classes implement
// these; the layer never links against the toolkit.

#include "platform/system/sys_types.h"
#include "platform/ui/kvorect.h"

#include <cstdint>

// The toolkit's control and dialog kinds (also the kinds of the layer's records).
inline constexpr short kCtlDialog = 1;
inline constexpr short kCtlText = 2;
inline constexpr short kCtlEdit = 3;
inline constexpr short kCtlRadioBtn = 4;
inline constexpr short kCtlCheckBtn = 5;
inline constexpr short kCtlPushBtn = 6;
inline constexpr short kCtlGroupBox = 7;
inline constexpr short kCtlList = 8;
inline constexpr short kCtlBox = 9;
inline constexpr short kCtlBitmap = 10;
inline constexpr short kCtlTabSet = 11;
inline constexpr short kCtlDropList = 12;
inline constexpr short kCtlAnimate = 13;
inline constexpr short kCtlProgress = 14;
inline constexpr short kCtlSlider = 15;
inline constexpr short kCtlSpin = 16;
inline constexpr short kCtlOwnerDraw = 17;

// Toolkit event reasons (group * 256 + n; group 0 has 0..3).
inline constexpr unsigned short kEvMouseMove = 0x1;
inline constexpr unsigned short kEvMouseBtn = 0x2;
// A key for an owner-drawn control; the event's value is the key code.
inline constexpr unsigned short kEvKeyDown = 0x3;
inline constexpr unsigned short kEvDlgOver = 0x101; // group 1 with reason 1 in the table
inline constexpr unsigned short kEvDlgClose = 0x103;
inline constexpr unsigned short kEvDlgRepaint = 0x104;
inline constexpr unsigned short kEvDlgSizing = 0x105;
inline constexpr unsigned short kEvDlgSize = 0x106;
inline constexpr unsigned short kEvTabChanging = 0x300;
inline constexpr unsigned short kEvTabChanged = 0x301;
inline constexpr unsigned short kEvPushClick = 0x500;
inline constexpr unsigned short kEvPushPaint = 0x502;
inline constexpr unsigned short kEvCheckClick = 0x600;
inline constexpr unsigned short kEvRadioClick = 0x700;
inline constexpr unsigned short kEvTextChange = 0x800;
inline constexpr unsigned short kEvKillFocus = 0x802;
inline constexpr unsigned short kEvValChange = 0x900;
inline constexpr unsigned short kEvValDrag = 0x901;
inline constexpr unsigned short kEvStepLeftUp = 0x902;
inline constexpr unsigned short kEvStepRightDn = 0x903;
inline constexpr unsigned short kEvPageLeftUp = 0x904;
inline constexpr unsigned short kEvPageRightDn = 0x905;
inline constexpr unsigned short kEvPageValDrop = 0x906;
inline constexpr unsigned short kEvOwnerDraw = 0xC00;
inline constexpr unsigned short kEvSelChange = 0xE00;
inline constexpr unsigned short kEvListDouble = 0x201;

// Meta flag bits of a toolkit event.
inline constexpr uint32_t kMetaPrimaryDown = 0x0001;
inline constexpr uint32_t kMetaSecondaryDown = 0x0002;
inline constexpr uint32_t kMetaControl = 0x0018;
inline constexpr uint32_t kMetaShift = 0x00E0;
inline constexpr uint32_t kMetaUp = 0x0080;
inline constexpr uint32_t kMetaSecondaryUp = 0x0100;
inline constexpr uint32_t kMetaDouble = 0x1400;
inline constexpr uint32_t kMetaNonClient = 0x2000;
inline constexpr uint32_t kMetaCursorPass = 0x80000000u;

// Which toolkit event class the layer means; the toolkit builds that class from the record.
enum class SysEventClass : short {
    Plain,     // kvoEvent (group 0)
    Dlg,       // kvoEventDlg (group 1)
    TabSet,    // kvoEventTabSet (group 3)
    PushBtn,   // kvoEventPushBtn (group 5)
    CheckBtn,  // kvoEventCheckBtn (group 6)
    RadioBtn,  // kvoEventRadioBtn (group 7)
    Edit,      // kvoEventEdit (group 8)
    Slider,    // kvoEventSlider (group 9)
    OwnerDraw, // kvoEventOwnerDraw (group 12)
    List,      // kvoEventList (group 14, and 0x201)
    DropDown,  // kvoEventDropDown (group 14)
};

class SysToolkitControl;

// One toolkit event as the layer fills it. Rectangles start as (0, 0, -1, -1).
struct SysToolkitEvent {
    SysEventClass cls = SysEventClass::Plain;
    short group = 0;
    unsigned short reason = 0;
    short x = 0, y = 0; // global pixels
    uint32_t meta = 0;  // meta flags
    bool handled = false;
    uint32_t source = 0; // the record handle it comes from
    SysToolkitControl* target = nullptr;
    // kvoEventDlg: the two rectangles, edge code and new size; kvoEventPushBtn: rect1 and value.
    kvoRect rect1{0, 0, -1, -1};
    kvoRect rect2{0, 0, -1, -1};
    short edge = 0;
    short width = 0, height = 0;
    int32_t value = 0;
    // kvoEventSlider: the native value and the real value it stands for.
    unsigned short nativeValue = 0;
    double mappedValue = 0;
    // kvoEventOwnerDraw: the draw code.
    short drawCode = 0;
};

// A toolkit control (kvoUserObj and its subclasses) as the layer sees it.
class SysToolkitControl {
public:
    virtual ~SysToolkitControl() = default;
    // The control's record handle, id and type (the kinds above).
    virtual uint32_t GetSysObj() const = 0;
    virtual uint32_t GetId() const = 0;
    virtual short GetType() const = 0;
    virtual bool IsVisible() const = 0;
    // Its rectangle, in window coordinates when local is non-zero.
    virtual void GetBounds(kvoRect* out, short local) const = 0;
    virtual uint32_t GetFlags(uint32_t mask) const = 0;
    // Whether its text was last set by the program, and clearing that mark.
    virtual bool QryAPISetText() const { return false; }
    virtual void ClrAPISetText() {}
    // The control it is a child of (radio buttons of one group share it); null at the top.
    virtual SysToolkitControl* GetParentControl() const { return nullptr; }
    // Sliders: step and page increments, clamping a native value into the range (changing
    // value), and the real value a native value stands for.
    virtual unsigned short GetStepIncr() const { return 1; }
    virtual unsigned short GetPageIncr() const { return 10; }
    virtual void ValInRange(unsigned short& value) const { (void)value; }
    virtual double MapUInt16ToDFloat(unsigned short value) const { return value; }
};

// The walk over a dialog's controls: Item answers non-zero to go on.
class SysControlIterator {
public:
    virtual ~SysControlIterator() = default;
    virtual int Item(SysToolkitControl* control) = 0;
};

// A toolkit dialog (kvoDialog) as the layer sees it; the layer keeps it as the dialog window's
// data (SYS_SetDialogData).
class SysToolkitDialog {
public:
    virtual ~SysToolkitDialog() = default;
    // The toolkit's entry for every event the layer produces; id is the control's id (the
    // dialog's own id for dialog events).
    virtual void SysDispatchEvent(uint32_t id, SysToolkitEvent& event) = 0;
    virtual SysToolkitControl* FindControl(uint32_t id) = 0;
    virtual void IterateControls(SysControlIterator& iterator) = 0;
    // The dialog's active point-input set; null when none.
    virtual const void* GetActiveInputSet() const = 0;
    // Whether the toolkit shows the dialog now (its managed flag).
    virtual bool IsManaged() const = 0;
    // The dialog's own object: its handle, id, flags (0x10: close when clicked outside).
    virtual SysToolkitControl* DialogObject() = 0;
};

// What the layer calls back for drawing that the toolkit owns. Unset entries fall back to the
// layer's own drawing.
struct SysToolkitHooks {
    // Draws a skinned button frame in a rectangle of the current port (state bits).
    void (*drawButtonEx)(const kvoRect& rect, short bits) = nullptr;
};
SysToolkitHooks& SYS_ToolkitHooks();
