#pragma once
// The quick input bar: up to ten labelled fields of the running tool in the status window. The
// tool loads values and their types, the user types values or expressions, and Return hands
// every field back to the tool's callback as text in inches (points and vectors in model
// coordinates). The bar's boxes are the platform's status-window controls; the platform routes
// presses and keys to them through the SysQuickBar calls.

#include "foundation/base/quickbarhooks.h"
#include "platform/system/sys_textedit.h"

class CPClass;
class EntData;
class kvoPopupMenu;

class QuickBarClass : public SysQuickBar {
public:
    static constexpr int kFields = 10;

    // Without a status window no controls are made.
    QuickBarClass();
    ~QuickBarClass() override;
    QuickBarClass(QuickBarClass const&) = delete;
    QuickBarClass& operator=(QuickBarClass const&) = delete;

    // Installs the tool's callback and lays the bar out; null empties it. The fields listed in
    // disabled show their values but cannot be edited.
    void Activate(QBAR_Callback cb, const int* disabled, int n);
    void Activate(QBAR_Callback cb) { Activate(cb, nullptr, 0); }
    void Draw(short full);
    void SetLabel(short i, const char* text);

    // ---- Values
    void Load(unsigned char count, char labels[][255], double const* values,
              unsigned char const* types);
    void SetValue(short i, double v);
    short SetFieldType(short i, unsigned char type);
    double GetValue(short i);
    short GetValue(short i, char* out);
    // The stored value when v is what the field shows of it, so untouched fields keep full
    // precision.
    double ValueChanged(short i, double v);
    void CheckMDUpdates();
    unsigned char SetCplMode(unsigned char mode, short redraw);
    short ChkCplModeXY(short x, short y, short);

    // ---- Focus and the edited entity
    void SetCurrentField(short i);
    // The current field as a tool chooses it: while the person edits a field, that field keeps
    // its edit state and the choice shows once the edit ends.
    void ChooseCurrentField(short i);
    short Hilite(short on);
    void Hilite(EntData* e);

    // ---- What the platform's boxes ask
    bool GetActive() override { return active != 0; }
    long MacTextEdit(short x, short y, short* kind) override;
    // -1 clears every edit state; a label's box puts that field into edit state.
    void SetCurrentEdit(long box) override;
    void SetHiliteEdit(long box) override;
    long GetCurrentEdit(short fallback) override;
    void Scroll(short toLeft) override;
    void ReturnKey(short how) override;
    void TabKey() override;
    void HandleEdit(long box) override;

    short deSelect = 1;
    short active = 0;
    double values[kFields] = {};
    unsigned char types[kFields] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    long labels[kFields] = {};
    long edits[kFields] = {};
    short shown[kFields] = {};
    long leftButton = 0, rightButton = 0;
    short editing[kFields] = {};
    // The field was listed as disabled when the bar was activated: it shows its value, but
    // neither a click nor Tab puts it in edit state.
    short locked[kFields] = {};
    // The person typed into the field since the last Return or a new tool's activation: a tool
    // reloading the bar (a rubber band following the pointer) leaves its text as typed.
    short typed[kFields] = {};
    // While Return hands the fields to the tool: which of them the person had typed into.
    short typedAtReturn[kFields] = {};
    unsigned char curField = 0;
    EntData* entity = nullptr;
    short left = 44, top = 0, width = 0, height = 22;
    short windowId = -1;
    unsigned char firstField = 0;
    unsigned char fieldCount = 0;
    unsigned char changedField = 0;
    unsigned char mdUpdates = 0;
    unsigned char cplMode = 1;
    QBAR_Callback callback = nullptr;
    short labelWidths[kFields] = {14, 14, 14, 14, 14, 14, 14, 14, 14, 14};
    short editWidths[kFields] = {65, 65, 65, 65, 65, 65, 65, 65, 65, 65};
    // The texts of the boxes while there are no controls (no status window).
    char texts[kFields][256] = {};

private:
    short Offset(short i, short room) const;
    short ScrollRoom() const;
    bool Lays(short i, short room) const;
    bool LastShown() const;
    // A scroll button is drawn greyed while disabled.
    static void EnableButton(long button, short on);
    // The left button while a field before the first shown one is left, the right one while
    // the last field is not shown.
    void EnableScrollButtons();
    void Place();
    bool Triple(short i, unsigned char first) const;
    // A field being edited or typed into keeps its text when the tool loads values.
    bool Kept(short i) const { return typed[i] || editing[i]; }
    void ShowText(short i, const char* text);
    bool ReadText(short i, char* out, short size);
    void HiliteLabel(short i, short on);
    void HiliteBox(short i, short on);
};

// The bar; null until the shell makes it after the status window.
extern QuickBarClass* gQBar;
// Some field was typed into or clicked since the last Return.
extern short updateFieldsFlag;
// When set, the work-plane pop-up asks it for the chosen item instead of showing the menu.
extern short (*QBAR_planeMenuChooser)(kvoPopupMenu& menu);

// The display form of a value: full gives every digit, point a decimal point; text fields give
// an empty string.
char* qbar_FormatStr(char* out, int size, double v, unsigned char type, short full, short point);

// The procedural face of the bar: each does nothing (answering 0 or its argument) without one.
// QBAR_Load, QBAR_Activate(cb, mdUpdates), QBAR_EnableDeSelect and QBAR_ShowFields are
// quickbarhooks.h's, which the bar's constructor installs.
void QBAR_Activate(QBAR_Callback cb, const int* disabled, int n, short mdUpdates);
short QBAR_SetFieldType(short i, unsigned char type);
void QBAR_SetCurrentEdit(short i);
short QBAR_Hilite(short on);
void QBAR_Hilite(EntData* e);
EntData* QBAR_ModifyEnt(short onlyValid);
// Inside the tool's callback during Return: whether the person typed into field i, so that a tool
// applies every field typed, not only the last; 0 otherwise.
short QBAR_FieldTyped(short i);
// A sign, point or digit typed with no field in edit state starts typing into the current
// field; 0 while the bar is inactive, so the prompt line gets the key.
short QBAR_CheckStatusLine(char* key);
void QBAR_UpdateStatusLine();

// The work planes of the pop-up: the same finders as the work-plane commands.
CPClass* qbar_FindAnyWorkPln(const char* name, unsigned char subtype, long id, short create);
CPClass* qbar_FindDynWorkPln(short create);
char* qbar_MakeWorkPlaneName();
// The pop-up's new-plane item: a named plane with the next free name holding the current
// plane, made current; null, with a message, when all default names are taken.
CPClass* QBAR_NewPlaneFromCurrent();
