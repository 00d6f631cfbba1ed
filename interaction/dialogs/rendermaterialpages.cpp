// The material editor's argument pages and their range texts.

#include "interaction/dialogs/rendermaterialpages.h"

#include "foundation/base/strutil.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/textformat/strformat.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/copyfiletofolder.h"
#include "interaction/dialogs/rendermaterialdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/inputset.h"
#include "model/exchange/folder_c.h"
#include "model/render/kvoshader.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_toolkit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <strings.h>

namespace {

constexpr unsigned kControlStyle = 0x10000000u;
// Holds the range text for callers that pass no buffer. The next such call overwrites it, so a
// returned pointer has to be used or copied before another range is formatted.
char TmpMinMaxBuf[256];
// Kept apart from TmpMinMaxBuf, so a range being built there can ask for one of its limits without
// a buffer and not overwrite itself.
char TmpFmtBuf[64];

// Tells the slider's event reasons, 0x900 to 0x908 with both ends included, from those of other
// controls. Callers test the control id as well and then leave out the single reasons they treat
// differently.
bool IsSlider(short reason) {
    return reason >= 0x900 && reason <= 0x908;
}

std::string Text(unsigned id) {
    return SS_Text(id);
}

// The shared buffers stand in for a buffer the caller does not give.
void Pick(char*& buf, unsigned& size, char* shared, unsigned sharedSize) {
    // A null buffer or a zero size switches both values together, so the size in use belongs to
    // the buffer in use.
    if (!buf || !size) {
        buf = shared;
        size = sharedSize;
    }
}

// A page's input set: a finished pick is told to the page; Escape during a pick leaves the
// fields as they were and the set waiting for the next pick, the editor still open.
template <class Set> class PageInputSet : public Set {
public:
    // The arguments are passed by value to the set's own constructor, so callers cast literals
    // such as short(0) and 0u to the types it expects. The callback may be empty, as on the bounds
    // page, and is tested before it is called.
    template <class... Args>
    PageInputSet(std::function<void()> picked, Args... args)
        : Set(args...), m_picked(std::move(picked)) {}
    // Lets the underlying set run its pick and then sorts out the result. Nonzero calls the page
    // back. Zero can mean that the program is quitting, that the dialog has ended, that another
    // set took over or that the pick was abandoned, and only the last case clears NewOption. The
    // result is returned unchanged either way.
    short _GetInputData() override {
        const short got = Set::_GetInputData();
        if (got) {
            if (m_picked) m_picked();
        } else if (NewOption && !Quitting && this->m_dialog && !this->m_dialog->IsDone() &&
                   this->m_dialog->GetActiveInputSet() == this) {
            // Neither the editor ended nor another set was chosen: the pick was abandoned.
            NewOption = 0;
        }
        return got;
    }

private:
    std::function<void()> m_picked;
};

// Indexed by shader class, 0 to 8: the engine type given to a sub-shader that _EditShader has to
// create. Class 2, for example, starts as "constant", and class 0 passes no type name.
constexpr const char* kDefaultTypes[9] = {nullptr,     "plain", "constant", "none", "none",
                                          "auto axis", "none",  "none",     "point"};

} // namespace

// ---- range texts ----

const char* _FmtLimit(short isSigned, unsigned value, short open, char* buf, unsigned size) {
    // The value travels as unsigned bits and isSigned decides how they are read: 0xFFFFFFFF prints
    // as -1 when signed and as 4294967295 when not. An open limit prints the unlimited text
    // instead of its number.
    Pick(buf, size, TmpFmtBuf, sizeof TmpFmtBuf);
    if (open)
        std::snprintf(buf, size, "+%s", Text(kStr2852_Unlimited).c_str());
    else if (isSigned)
        std::snprintf(buf, size, "%ld", long(int32_t(value)));
    else
        std::snprintf(buf, size, "%lu", (unsigned long)value);
    return buf;
}

// For an open limit only the sign of the value counts: -5 gives a minus before the unlimited text,
// 0 and above a plus. The size is capped at 32767 because STR_Format takes it as a short, and a
// larger one would turn negative.
const char* _FmtLimit(double value, short open, char* buf, unsigned size) {
    Pick(buf, size, TmpFmtBuf, sizeof TmpFmtBuf);
    if (open)
        std::snprintf(buf, size, "%s%s", value < 0 ? "-" : "+", Text(kStr2852_Unlimited).c_str());
    else
        STR_Format(value, buf, short(std::min<unsigned>(size, 32767)), 1, 0);
    return buf;
}

// Joins two limits, so 0 and 255 give "0 to 255". The upper limit is formatted in the shared
// TmpFmtBuf and copied into a string at once, while the lower one gets a local buffer, so neither
// can overwrite the other.
const char* _FmtMinMax(short isSigned, unsigned min, short minOpen, unsigned max, short maxOpen,
                       char* buf, unsigned size) {
    Pick(buf, size, TmpMinMaxBuf, sizeof TmpMinMaxBuf);
    const std::string hi = _FmtLimit(isSigned, max, maxOpen, nullptr, 0);
    char lo[64];
    _FmtLimit(isSigned, min, minOpen, lo, sizeof lo);
    std::snprintf(buf, size, "%s to %s", lo, hi.c_str());
    return buf;
}

const char* _FmtMinMax(double min, short minOpen, double max, short maxOpen, char* buf,
                       unsigned size) {
    Pick(buf, size, TmpMinMaxBuf, sizeof TmpMinMaxBuf);
    const std::string hi = _FmtLimit(max, maxOpen, nullptr, 0);
    char lo[64];
    _FmtLimit(min, minOpen, lo, sizeof lo);
    std::snprintf(buf, size, "%s to %s", lo, hi.c_str());
    return buf;
}

// Formats each corner of the colour range as a bracketed triple, for example "[0, 0, 0] to [255,
// 255, 255]". Every channel has its own open flag, so one triple can mix numbers with the
// unlimited text.
const char* _FmtMinMax(const RGB8& min, const short minOpen[3], const RGB8& max,
                       const short maxOpen[3], char* buf, unsigned size) {
    Pick(buf, size, TmpMinMaxBuf, sizeof TmpMinMaxBuf);
    auto limit = [](const RGB8& c, const short open[3]) {
        char p[3][64];
        const unsigned v[3] = {c.red, c.green, c.blue};
        for (int k = 0; k < 3; ++k)
            _FmtLimit(0, v[k], open[k], p[k], sizeof p[k]);
        // Three limits of at most 63 characters and six characters of punctuation make 195, which
        // fits with the terminator.
        char out[200];
        std::snprintf(out, sizeof out, "[%s, %s, %s]", p[0], p[1], p[2]);
        return std::string(out);
    };
    std::snprintf(buf, size, "%s to %s", limit(min, minOpen).c_str(), limit(max, maxOpen).c_str());
    return buf;
}

// Same layout as the colour range, with doubles. Each coordinate gets 16 bytes, so three of them
// with the punctuation come to at most 51 characters, well inside the 80 of the joined triple.
// Values are printed as given, so the caller converts units first.
const char* _FmtMinMax(const Pt3D& min, const short minOpen[3], const Pt3D& max,
                       const short maxOpen[3], char* buf, unsigned size) {
    Pick(buf, size, TmpMinMaxBuf, sizeof TmpMinMaxBuf);
    auto limit = [](const Pt3D& p, const short open[3]) {
        char t[3][16];
        const double v[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k)
            _FmtLimit(v[k], open[k], t[k], sizeof t[k]);
        char out[80];
        std::snprintf(out, sizeof out, "[%s, %s, %s]", t[0], t[1], t[2]);
        return std::string(out);
    };
    std::snprintf(buf, size, "%s to %s", limit(min, minOpen).c_str(), limit(max, maxOpen).c_str());
    return buf;
}

// Turns a stored value into the units shown in the field, as the subtype asks: 12 is a plain
// number and stays as it is, 13 is converted by UNIT_ConvertTo, 14 as an area and 15 as a volume.
// Any other subtype leaves the value alone and returns false.
bool _ConvertToSubType(double& value, unsigned subType) {
    switch (subType) {
    case 12:
        return true;
    case 13:
        value = UNIT_ConvertTo(value, -1);
        return true;
    case 14:
        value = UNIT_ConvertToArea(value, -1);
        return true;
    case 15:
        value = UNIT_ConvertToVolume(value, -1);
        return true;
    default:
        return false;
    }
}

// The inverse of _ConvertToSubType, used on the way from the field back to the shader. Both must
// handle the same subtypes in the same way, or a value would change each time it is shown and
// committed.
bool _ConvertFromSubType(double& value, unsigned subType) {
    switch (subType) {
    case 12:
        return true;
    case 13:
        value = UNIT_ConvertFrom(value, -1);
        return true;
    case 14:
        value = UNIT_ConvertFromArea(value, -1);
        return true;
    case 15:
        value = UNIT_ConvertFromVolume(value, -1);
        return true;
    default:
        return false;
    }
}

// ---- the base ----

ShArgCtlPage::ShArgCtlPage(kvoRenderMaterialDlgC* editor, unsigned id, const char* tagLine,
                           unsigned userData)
    : kvoCtlPage(editor, id, tagLine, userData), m_editor(editor) {}

// Chooses the argument that the page's next Activate and CommitChange work on, so it has to be set
// before Activate, which looks up the type by this name. A null name becomes an empty one.
void ShArgCtlPage::SetArgName(const char* name) {
    STR_NZCopy(m_argName, name ? name : "", sizeof m_argName);
}

// Asks the editor each time instead of keeping a pointer, so a page follows the editor when it
// switches to another shader. The result can be null, and callers test it before use.
kvoShader* ShArgCtlPage::Work() const {
    return m_editor ? m_editor->GetWorkShader() : nullptr;
}

// Reports an edit to the editor, which marks the preview as out of date. While ActivatingCtlPage
// is set nothing is reported, because a page that fills its fields raises the same change events
// as a user who types.
void ShArgCtlPage::Notify() const {
    if (m_editor && !ActivatingCtlPage) m_editor->_SetNeedsUpdate(1);
}

// With an empty type list BeginActivate accepts no argument, so this base version only shows or
// hides the controls and leaves m_argType at 0.
short ShArgCtlPage::Activate(short show, short focus) {
    return BeginActivate(show, focus, {}) ? 1 : 1;
}

// The common start of the pages' Activate. It shows or hides the controls in every case, but
// returns true only if the page is being shown, a work shader exists, and the named argument
// exists with one of the given type codes. On false the page must not load its fields.
bool ShArgCtlPage::BeginActivate(short show, short focus, std::initializer_list<unsigned> types) {
    kvoCtlPage::Activate(show, focus);
    // Cleared before any early return. A page that is hidden or refused keeps 0, and the
    // CommitChange methods that test the type then write nothing when a late event arrives.
    m_argType = 0;
    kvoShader* work = Work();
    if (!show || !work) return false;
    unsigned code = 0;
    if (!work->GetArgType(m_argName, code)) return false;
    if (std::find(types.begin(), types.end(), code) == types.end()) return false;
    m_argType = code;
    return true;
}

// ---- enumeration ----

EnumCtlPage::EnumCtlPage(kvoRenderMaterialDlgC* editor, unsigned userData)
    : ShArgCtlPage(editor, 0, "Enum", userData) {
    m_items = new kvoDropDownControl(m_editor, kItems, kControlStyle, kvoRect(313, 46, 452, 212));
    AddControl(m_items, 0);
}

// Loads the allowed values, builds a help line from their names, fills the list and selects the
// current value. An argument whose value can't be read leaves the list without a selection made
// here.
short EnumCtlPage::Activate(short show, short focus) {
    if (!BeginActivate(show, focus, {5})) return 1;
    kvoShader* work = Work();
    m_values.clear();
    if (work->HasRange(m_argName, 0)) {
        // The first call, with no buffer, asks for the count; the second fills the vector, which
        // is then resized to the number really delivered.
        const unsigned n = work->GetArgRange(m_argName, 0, nullptr, 0);
        if (n) {
            m_values.assign(n, 0);
            m_values.resize(work->GetArgRange(m_argName, 0, m_values.data(), n));
        }
    }
    // With m_values empty CommitChange finds every list index out of bounds, so nothing can be
    // written for such an argument.
    if (m_values.empty()) {
        m_editor->SetHelpText("<NIL domain error>");
        return 1;
    }
    m_items->Reset();
    char help[256] = "";
    // The budget is the free space in help, terminator included, so it equals 256 minus the length
    // so far. A piece is appended only if it is shorter than the budget, which leaves room for the
    // terminator.
    size_t budget = 256;
    for (size_t i = 0; i < m_values.size(); ++i) {
        char text[64];
        if (!work->GetArgEnumItemStr(m_argName, m_values[i], 1, text, sizeof text)) continue;
        const std::string piece = (i == 0 ? std::string() : std::string(", ")) + text;
        if (piece.size() < budget) {
            std::strncat(help, piece.c_str(), sizeof help - std::strlen(help) - 1);
            budget -= piece.size();
            continue;
        }
        const size_t len = std::strlen(help);
        // Marks a cut list with what still fits. With 250 characters used the budget is 6, a piece
        // of 8 is refused and "..." brings the text to 253. A budget of 2 or 3 has room for a
        // single "<", and at 1 the last character is replaced.
        if (budget > 3)
            std::strncat(help, "...", sizeof help - len - 1);
        else if (budget >= 2)
            std::strncat(help, "<", sizeof help - len - 1);
        else if (len > 0)
            help[len - 1] = '<';
        break;
    }
    m_editor->SetHelpText(help, nullptr);
    unsigned current = 0;
    const bool known = work->GetEnum(m_argName, current) != 0;
    m_items->SetRedraw(0);
    // One item is added for each value and in the same order, because CommitChange uses the index
    // of the selected item to look up its value in m_values. Skipping a value here would shift all
    // later ones.
    for (size_t i = 0; i < m_values.size(); ++i) {
        char text[256];
        work->GetArgEnumItemStr(m_argName, m_values[i], 1, text, sizeof text);
        m_items->AddItem(text, 0);
        if (known && m_values[i] == current) m_items->SetCurItem(unsigned(i));
    }
    m_items->SetRedraw(1);
    return 1;
}

short EnumCtlPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id == kItems && event.Reason() == short(kEvSelChange)) CommitChange();
    return 0;
}

// Writes the selected value only if it differs from the stored one, so choosing the current item
// again does not restart the preview countdown.
void EnumCtlPage::CommitChange() {
    kvoShader* work = Work();
    if (!work) return;
    // The starting index stands for no selection and fails the bounds test if the list leaves it
    // untouched.
    unsigned at = 0xFFFFFFFFu, current = 0;
    if (!m_items->GetCurItem(&at, nullptr, 0) || at >= m_values.size() ||
        !work->GetEnum(m_argName, current) || m_values[at] == current)
        return;
    work->SetEnum(m_argName, m_values[at]);
    Notify();
}

// ---- boolean ----

BoolCtlPage::BoolCtlPage(kvoRenderMaterialDlgC* editor, unsigned userData)
    : ShArgCtlPage(editor, 6, "Boolean", userData) {
    m_true = new kvoRadioBtnControl(m_editor, kTrue, 0, Text(kStr2855_True).c_str(),
                                    kvoRect(333, 56, 432, 74));
    m_false = new kvoRadioBtnControl(m_editor, kFalse, 0, Text(kStr2856_False).c_str(),
                                     kvoRect(333, 80, 432, 98));
    AddControl(m_true, 0);
    AddControl(m_false, 0);
}

short BoolCtlPage::Activate(short show, short focus) {
    if (!BeginActivate(show, focus, {6})) return 1;
    m_editor->SetHelpText(Text(kStr2857_OnOrOff).c_str(), nullptr);
    short value = 1;
    // An argument without a readable value is shown as true.
    if (!Work()->GetBool(m_argName, value)) value = 1;
    m_true->SetChecked(value ? 1 : 0);
    m_false->SetChecked(value ? 0 : 1);
    return 1;
}

// Every event of the two buttons ends in CommitChange, not only a click. The comparison there
// keeps a button state that matches the stored value from being written again.
short BoolCtlPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id != kTrue && id != kFalse) return 0;
    if (event.Reason() == kEvRadioClick) {
        // One group: a click turns the other button off.
        m_true->SetChecked(id == kTrue ? 1 : 0);
        m_false->SetChecked(id == kFalse ? 1 : 0);
    }
    CommitChange();
    return 0;
}

void BoolCtlPage::CommitChange() {
    kvoShader* work = Work();
    if (!work) return;
    short stored = 0;
    if (!work->GetBool(m_argName, stored)) stored = 0;
    const short now = m_true->IsChecked() ? 1 : 0;
    // Both sides are reduced to zero or nonzero, so a stored 2 counts as equal to a checked True
    // button and is not rewritten as 1.
    if ((stored != 0) == (now != 0)) return;
    work->SetBool(m_argName, now);
    Notify();
}

// ---- integer ----

IntCtlPage::IntCtlPage(kvoRenderMaterialDlgC* editor, unsigned userData)
    : ShArgCtlPage(editor, 1, "Int", userData) {
    m_value = new kvoEditControl(m_editor, kValue, 0, "", kvoRect(313, 46, 452, 69));
    m_slider = new kvoSliderControl(m_editor, kSlider, kControlStyle, kvoRect(313, 74, 452, 98));
    AddControl(m_value, 0);
    AddControl(m_slider, 0);
}

// Derives the slider's steps from its range: a twentieth for a step and a fifth for a page. 0 to
// 100 gives 5 and 20. For 0 to 4 both divisions give 0, and the fallbacks 1 and 2 keep the slider
// movable. The open flags are not used.
void IntCtlPage::SetMinMaxRange(unsigned short minimum, short, unsigned short maximum, short) {
    if (!m_slider) return;
    m_slider->SetMinMax(minimum, maximum);
    const int32_t d = int32_t(maximum) - int32_t(minimum);
    const unsigned short step = static_cast<unsigned short>(d / 20);
    const unsigned short page = static_cast<unsigned short>(d / 5);
    m_slider->SetStepIncr(static_cast<unsigned short>(step ? step : 1));
    m_slider->SetPageIncr(static_cast<unsigned short>(page ? page : 2));
}

// Handles four integer types: code 1 is int, 2 unsigned, 33 short and 34 unsigned short. Each case
// reads the range and the value through variables of its own type, since that selects the matching
// shader overload, and then widens them to 64 bits, where values of all four fit.
short IntCtlPage::Activate(short show, short focus) {
    if (!BeginActivate(show, focus, {1, 2, 33, 34})) return 1;
    kvoShader* work = Work();
    if (!work->HasRange(m_argName, 0)) return 1;
    short minOpen = 0, maxOpen = 0;
    int64_t lo = 0, hi = 0, value = 0;
    bool read = false;
    switch (m_argType) {
    case 1: {
        int a = 0, b = 0, v = 0;
        work->GetArgRange(m_argName, a, minOpen, b, maxOpen, 0);
        lo = a, hi = b;
        read = work->GetArg(m_argName, v) != 0;
        value = v;
        break;
    }
    case 2: {
        unsigned a = 0, b = 0, v = 0;
        work->GetArgRange(m_argName, a, minOpen, b, maxOpen, 0);
        lo = a, hi = b;
        read = work->GetArg(m_argName, v) != 0;
        value = v;
        break;
    }
    case 33: {
        short a = 0, b = 0, v = 0;
        work->GetArgRange(m_argName, a, minOpen, b, maxOpen, 0);
        lo = a, hi = b;
        read = work->GetArg(m_argName, v) != 0;
        value = v;
        break;
    }
    default: {
        unsigned short a = 0, b = 0, v = 0;
        work->GetArgRange(m_argName, a, minOpen, b, maxOpen, 0);
        lo = a, hi = b;
        read = work->GetArg(m_argName, v) != 0;
        value = v;
        break;
    }
    }
    m_editor->SetHelpText(_FmtMinMax(1, unsigned(lo), minOpen, unsigned(hi), maxOpen), nullptr);
    SetMinMaxRange(static_cast<unsigned short>(lo), minOpen, static_cast<unsigned short>(hi),
                   maxOpen);
    // An unreadable value starts at the lower limit. The change event sent below carries it
    // through CommitChange, which stores it.
    if (!read) value = lo;
    // The field's change report moves the slider and commits (writing only an unreadable value).
    if (m_argType == 2 || m_argType == 34)
        m_value->SetText(static_cast<unsigned int>(value));
    else
        m_value->SetText(static_cast<int>(value));
    kvoEventEdit changed(kEvTextChange, m_value);
    kvoDialog::SysDispatchEvent(m_editor, kValue, changed);
    return 1;
}

// Keeps field and slider in step. Typing moves the slider and commits; moving the slider rewrites
// the field and commits as it goes. kEvPageValDrop is left unhandled, since the value has already
// been committed by then.
short IntCtlPage::DispatchEvent(unsigned id, kvoEvent& event) {
    const short reason = event.Reason();
    if (id == kValue && reason == kEvTextChange) {
        if (m_echo) {
            m_echo = 0;
        } else {
            // This 16-bit reading is only for the slider, which goes to 0 if the text can't be
            // read. CommitChange reads the field again in the argument's own type, so 70000 typed
            // for an int argument is not cut to 16 bits on the way.
            unsigned short v = 0;
            short negative = 0;
            if (!m_value->GetText(&v, 1, &negative)) v = 0;
            m_slider->SetValue(v);
            CommitChange();
        }
        event.SetHandled();
        return 1;
    }
    if (id == kSlider && IsSlider(reason) && reason != kEvPageValDrop) {
        unsigned short v = 0;
        m_slider->GetValue(v);
        // Set before the field is written, so the change report that the write raises is swallowed
        // above instead of moving the slider back and committing a second time.
        m_echo = 1;
        m_value->SetText(v);
        // A write that raised no change report leaves no echo behind.
        m_echo = 0;
        CommitChange();
        event.SetHandled();
        return 1;
    }
    return 0;
}

// Reads the field in the argument's own type and writes it if the stored value differs or can't be
// read. Text that is no number of that type leaves the argument as it was. The editor is notified
// only after a real write.
void IntCtlPage::CommitChange() {
    kvoShader* work = Work();
    if (!work) return;
    bool write = false;
    switch (m_argType) {
    case 1: {
        int typed = 0, stored = 0;
        if (!m_value->GetText(&typed)) return;
        write = !work->GetArg(m_argName, stored) || stored != typed;
        if (write) work->SetArg(m_argName, typed);
        break;
    }
    case 2: {
        unsigned typed = 0, stored = 0;
        short negative = 0;
        if (!m_value->GetText(&typed, 1, &negative)) return;
        write = !work->GetArg(m_argName, stored) || stored != typed;
        if (write) work->SetArg(m_argName, typed);
        break;
    }
    case 33: {
        short typed = 0, stored = 0;
        if (!m_value->GetText(&typed)) return;
        write = !work->GetArg(m_argName, stored) || stored != typed;
        if (write) work->SetArg(m_argName, typed);
        break;
    }
    case 34: {
        unsigned short typed = 0, stored = 0;
        short negative = 0;
        if (!m_value->GetText(&typed, 1, &negative)) return;
        write = !work->GetArg(m_argName, stored) || stored != typed;
        if (write) work->SetArg(m_argName, typed);
        break;
    }
    // Reached with m_argType 0, when BeginActivate refused the argument or the page is hidden.
    default:
        return;
    }
    if (write) Notify();
}

// ---- floating point ----

FloatCtlPage::FloatCtlPage(kvoRenderMaterialDlgC* editor, unsigned userData)
    : ShArgCtlPage(editor, 2, "Float", userData) {
    m_value = new kvoFloatControl(m_editor, kValue, 0, 0.0, kvoRect(313, 46, 452, 69));
    m_slider = new kvoSliderControl(m_editor, kSlider, kControlStyle, kvoRect(313, 74, 452, 98));
    AddControl(m_value, 0);
    AddControl(m_slider, 0);
}

void FloatCtlPage::SetMinMaxRange(double minimum, short minOpen, double maximum, short maxOpen) {
    SHPAGE_SetFloatSliderRange(m_slider, minimum, minOpen, maximum, maxOpen);
}

// Takes float (code 3) and double (code 4). The hard range becomes the range text and the soft
// range, if there is one, the hint. With a hard range from 0 to open and a soft one from 0 to 1,
// the help shows both and the slider runs from 0 to 1.
short FloatCtlPage::Activate(short show, short focus) {
    if (!BeginActivate(show, focus, {3, 4})) return 1;
    kvoShader* work = Work();
    if (!work->HasRange(m_argName, 0)) return 1;
    const bool soft = work->HasRange(m_argName, 1) != 0;
    char range[256] = "", hint[256] = "";
    // Without a subtype the argument counts as 12, a plain number that needs no unit conversion.
    if (!work->GetArgSubType(m_argName, m_subType, 12)) m_subType = 12;
    double lo = 0, hi = 0;
    short minOpen = 0, maxOpen = 0;
    work->GetArgRange(m_argName, lo, minOpen, hi, maxOpen, 0);
    _ConvertToSubType(lo, m_subType);
    _ConvertToSubType(hi, m_subType);
    _FmtMinMax(lo, minOpen, hi, maxOpen, range, sizeof range);
    // Overwrites the hard limits on purpose: the slider below and the fallback value are to use
    // the soft ones. They are converted again because they come from the shader in stored units.
    if (soft && work->GetArgRange(m_argName, lo, minOpen, hi, maxOpen, 1)) {
        _ConvertToSubType(lo, m_subType);
        _ConvertToSubType(hi, m_subType);
        _FmtMinMax(lo, minOpen, hi, maxOpen, hint, sizeof hint);
    }
    SetMinMaxRange(lo, minOpen, hi, maxOpen);
    m_editor->SetHelpText(range, hint);
    double value = 0;
    bool read = false;
    if (m_argType == 3) {
        float f = 0;
        read = work->GetArg(m_argName, f) != 0;
        value = f;
    } else {
        read = work->GetArg(m_argName, value) != 0;
    }
    // The fallback is the lower limit, or -1000 if that limit is open. Since lo is already in
    // shown units, only a value read from the shader is converted here.
    if (!read)
        value = minOpen ? -1000 : lo;
    else
        _ConvertToSubType(value, m_subType);
    m_value->SetVal(value);
    m_slider->SetValue(value);
    return 1;
}

// A typed number moves the slider and commits at once. While the slider is being moved only the
// field follows, and the argument is written when kEvPageValDrop arrives, so a drag does not store
// every value it passes.
short FloatCtlPage::DispatchEvent(unsigned id, kvoEvent& event) {
    const short reason = event.Reason();
    if (id == kValue && reason == kEvTextChange) {
        // A change that the program itself made in the field is marked handled but goes no
        // further. Otherwise the slider's own writes to the field would come back here and commit
        // during the drag.
        if (!m_value->QryAPISetText()) {
            double v = 0;
            if (m_editor->GetControlText(kValue, &v) && std::isfinite(v)) {
                m_slider->SetValue(v);
                CommitChange();
            }
        }
        event.SetHandled();
        return 1;
    }
    if (id == kSlider && reason == kEvPageValDrop) {
        CommitChange();
        return 0;
    }
    if (id == kSlider && IsSlider(reason) && reason != kEvValChange) {
        double v = 0;
        m_slider->GetValue(v);
        m_value->SetText(v, static_cast<unsigned char>(255), static_cast<unsigned char>(255));
        event.SetHandled();
        return 1;
    }
    return 0;
}

// Reads the field, not the slider, so the typed precision is kept. Text that is no number, NaN and
// infinity write nothing. The value goes back to stored units and is then written in the
// argument's own type, without a comparison with the old value.
void FloatCtlPage::CommitChange() {
    kvoShader* work = Work();
    if (!work || (m_argType != 3 && m_argType != 4)) return;
    double v = 0;
    if (!m_editor->GetControlText(kValue, &v) || !std::isfinite(v)) return;
    _ConvertFromSubType(v, m_subType);
    if (m_argType == 3)
        work->SetArg(m_argName, float(v));
    else
        work->SetArg(m_argName, v);
    Notify();
}

// ---- colour ----

ColorCtlPage::ColorCtlPage(kvoRenderMaterialDlgC* editor, unsigned userData)
    : ShArgCtlPage(editor, 3, "Color", userData), m_rows(editor, *this, kNames, 4) {}

// Returns a reference into m_colour, so assigning to it changes the page's colour. The callers
// here use 0 to 2 for k.
unsigned char& ColorCtlPage::Channel(int k) {
    return SHPAGE_Channel(m_colour, k);
}

void ColorCtlPage::InvalidateSwatch(short erase) const {
    m_rows.InvalidateSwatch(erase);
}

void ColorCtlPage::_SyncDropDown() {
    m_rows.SyncNames(m_colour);
}

// Loads the colour into m_colour and its three fields, provided that the argument has a range. The
// swatch is invalidated on every call, also when the page is hidden, and then with erasing on so
// that it doesn't stay behind on the next page.
short ColorCtlPage::Activate(short show, short focus) {
    const bool load = BeginActivate(show, focus, {7});
    kvoShader* work = Work();
    if (load && work->HasRange(m_argName, 0)) {
        RGB8 lo, hi;
        short minOpen[3] = {}, maxOpen[3] = {};
        work->GetArgRange(m_argName, lo, minOpen, hi, maxOpen, 0);
        m_editor->SetHelpText(_FmtMinMax(lo, minOpen, hi, maxOpen), nullptr);
        // Without a readable value the lower limit of the range is shown.
        if (!work->GetArg(m_argName, m_colour)) m_colour = lo;
        // Each field's change report moves its slider, names the colour and commits.
        for (int k = 0; k < 3; ++k) {
            // The edit fields' ids lie three apart, so red, green and blue are kRed, kRed + 3 and
            // kRed + 6.
            const unsigned edit = kRed + 3u * unsigned(k);
            m_editor->SetControlText(edit, static_cast<unsigned>(Channel(k)));
            kvoEventEdit changed(kEvTextChange, m_editor->FindCtl(edit));
            kvoDialog::SysDispatchEvent(m_editor, edit, changed);
        }
    }
    InvalidateSwatch(show ? 0 : 1);
    return 1;
}

short ColorCtlPage::DispatchEvent(unsigned id, kvoEvent& event) {
    const short reason = event.Reason();
    if (event.Group() == 1 && id == kvoIdDialog) {
        // The swatch is drawn by the page itself and is no control, so it must be redrawn on this
        // dialog event. That needs the page to be active and a system object to draw into.
        // Returning 0 leaves the event open to others.
        if (reason == 260 && IsActive() && m_editor->GetSysObj()) {
            SYS_SetDialogPort(m_editor->GetSysObj());
            m_rows.PaintSwatch(m_colour);
        }
        return 0;
    }
    if (id == kNames && reason == short(kEvSelChange)) {
        // m_colour holds the whole new colour before the first field reports its change, so the
        // commit from that report can't store a mix of old and new channels.
        if (m_rows.SelectedColour(m_colour)) {
            for (int k = 0; k < 3; ++k) {
                const unsigned edit = kRed + 3u * unsigned(k);
                m_editor->SetControlText(edit, static_cast<unsigned>(Channel(k)));
                kvoEventEdit changed(kEvTextChange, m_editor->FindCtl(edit));
                kvoDialog::SysDispatchEvent(m_editor, edit, changed);
            }
            InvalidateSwatch(0);
        }
        event.SetHandled();
        return 1;
    }
    // The rows handle the field and slider events of the three channels and commit through the
    // callback. A negative result means the event was not theirs; anything else is the answer to
    // return.
    const short channel = m_rows.ChannelEvent(
        id, event, m_colour, m_echo, ColourRows::Typed::kLowBits, [this] { CommitChange(); });
    if (channel >= 0) return channel;
    return 0;
}

// Compares all three channels with the stored colour and writes them as one value. The events that
// Activate sends for a readable colour therefore find nothing to change.
void ColorCtlPage::CommitChange() {
    kvoShader* work = Work();
    if (!work || m_argType != 7) return;
    RGB8 stored(0, 0, 0);
    if (!work->GetArg(m_argName, stored)) stored = RGB8(0, 0, 0);
    if (stored.red == m_colour.red && stored.green == m_colour.green &&
        stored.blue == m_colour.blue)
        return;
    work->SetArg(m_argName, m_colour);
    Notify();
}

// ---- point and vector ----

PointCtlPage::PointCtlPage(kvoRenderMaterialDlgC* editor, unsigned userData, bool vector)
    : ShArgCtlPage(editor, vector ? 5 : 4, vector ? "Vector" : "Point", userData),
      m_vector(vector) {
    // Labels and fields alternate from here: the point page has labels 135, 137, 139 and fields
    // 136, 138, 140, and the vector page continues from 141 to 146. The ranges must stay apart
    // because both pages put their controls into the same dialog.
    const unsigned first = vector ? 141 : 135;
    const unsigned labels[3] = {vector ? 2864u : 2546u, vector ? 2865u : 2163u,
                                vector ? 2866u : 2547u};
    for (unsigned k = 0; k < 3; ++k) {
        // Rows are 27 units apart, giving tops of 46, 73 and 100.
        const short top = short(46 + 27 * k);
        m_ids[k] = first + 2 * k + 1;
        AddControl(new kvoTextControl(m_editor, first + 2 * k, 4, Text(labels[k]).c_str(),
                                      kvoRect(313, short(top + 3), 340, short(top + 18))),
                   0);
        AddControl(new kvoFloatControl(m_editor, m_ids[k], 0, 0.0,
                                       kvoRect(343, top, 442, short(top + 23))),
                   0);
    }
    // A pick writes the fields, then the argument, and the set stays for the next pick.
    auto picked = [this] {
        if (m_argType) CommitChange();
    };
    if (vector)
        m_set = new PageInputSet<kvoInputSetVector>(picked, m_editor, short(0), 0u, first, m_ids[0],
                                                    first + 2, m_ids[1], first + 4, m_ids[2]);
    else
        m_set = new PageInputSet<kvoInputSetXYZ>(picked, m_editor, short(0), 0u, first, m_ids[0],
                                                 first + 2, m_ids[1], first + 4, m_ids[2]);
    m_set->SetAdvance(0);
    m_editor->AddInputSet(m_set, 0);
}

PointCtlPage::~PointCtlPage() {
    // The dialog uses the set, but it belongs to the page. Its callback holds a pointer to this
    // page, so the set must not outlive it.
    delete m_set;
}

// The input set is switched off first and on again only after the fields are loaded. A page that
// is hidden or was refused its argument therefore takes no picks from the drawing.
short PointCtlPage::Activate(short show, short focus) {
    m_set->Enable(0);
    if (!BeginActivate(show, focus, {m_vector ? 8u : 9u})) return 1;
    kvoShader* work = Work();
    if (!work->HasRange(m_argName, 0)) return 1;
    Pt3D lo, hi;
    short minOpen[3] = {}, maxOpen[3] = {};
    work->GetArgRange(m_argName, lo, minOpen, hi, maxOpen, 0);
    // Points are positions and are shown in the user's units, limits included. Vector components
    // are shown as stored.
    if (!m_vector) lo = UNIT_ConvertXYZTo(lo, -1), hi = UNIT_ConvertXYZTo(hi, -1);
    m_editor->SetHelpText(_FmtMinMax(lo, minOpen, hi, maxOpen), nullptr);
    Pt3D p = m_vector ? Pt3D(0, 0, 1) : Pt3D(0, 0, 0);
    if (m_vector) {
        // An unreadable vector starts as 0, 0, 1, because a zero vector would have no direction.
        if (!work->GetVector(m_argName, p)) p = Pt3D(0, 0, 1);
    } else {
        if (!work->GetPt3D(m_argName, p)) p = Pt3D(0, 0, 0);
        p = UNIT_ConvertXYZTo(p, -1);
    }
    // Remembered in shown units, so that CommitChange can fall back on it for a field that can't
    // be read.
    m_value = p;
    const double v[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k)
        static_cast<kvoFloatControl*>(m_editor->FindCtl(m_ids[k]))->SetVal(v[k]);
    m_set->Enable(1);
    m_editor->ActivateInputSet(m_set);
    return 1;
}

short PointCtlPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (event.Reason() != kEvTextChange || (id != m_ids[0] && id != m_ids[1] && id != m_ids[2]))
        return 0;
    CommitChange();
    event.SetHandled();
    return 1;
}

// Starts from the last known components and replaces those whose field holds a finite number, so
// clearing the y field leaves the old y in place. Only the point form is converted back, matching
// Activate. The value is written on every call, without a comparison.
void PointCtlPage::CommitChange() {
    kvoShader* work = Work();
    if (!work || m_argType == 0) return;
    double* c[3] = {&m_value.x, &m_value.y, &m_value.z};
    for (int k = 0; k < 3; ++k) {
        double v = 0;
        if (m_editor->GetControlText(m_ids[k], &v) && std::isfinite(v)) *c[k] = v;
    }
    if (m_vector)
        work->SetVector(m_argName, m_value);
    else
        work->SetPt3D(m_argName, UNIT_ConvertXYZFrom(m_value, -1));
    Notify();
}

// ---- bounds ----

BoundsCtlPage::BoundsCtlPage(kvoRenderMaterialDlgC* editor, unsigned userData)
    : ShArgCtlPage(editor, 4, "Point", userData) {
    const unsigned labels[3] = {2546, 2163, 2547};
    for (unsigned half = 0; half < 2; ++half)
        for (unsigned k = 0; k < 3; ++k) {
            // Puts the minimum corner's rows at 46, 71 and 96 and the maximum corner's at 126, 151
            // and 176; the extra 5 separates the two groups.
            const short top = short(46 + 25 * (3 * half + k) + 5 * half);
            // Numbers the controls without gaps: 250 to 255 for the minimum corner and 256 to 261
            // for the maximum, each label followed directly by its field. The input sets below
            // rely on the same scheme.
            const unsigned label = 250 + 6 * half + 2 * k;
            AddControl(new kvoTextControl(m_editor, label, 4, Text(labels[k]).c_str(),
                                          kvoRect(313, short(top + 3), 340, short(top + 18))),
                       0);
            AddControl(new kvoFloatControl(m_editor, label + 1, 0, 0.0,
                                           kvoRect(343, top, 442, short(top + 23))),
                       0);
        }
    // A pick fills its corner's fields and moves on to the other corner; nothing is written.
    for (unsigned half = 0; half < 2; ++half) {
        const unsigned l = 250 + 6 * half;
        m_sets[half] = new PageInputSet<kvoInputSetXYZ>(nullptr, m_editor, short(0), 0u, l, l + 1,
                                                        l + 2, l + 3, l + 4, l + 5);
        m_editor->AddInputSet(m_sets[half], 0);
    }
}

BoundsCtlPage::~BoundsCtlPage() {
    delete m_sets[0];
    delete m_sets[1];
}

// Both corners are switched together, because a pick for one moves on to the other and would fail
// if that one were off.
void BoundsCtlPage::SwitchSets(short on) {
    m_sets[0]->Enable(on);
    m_sets[1]->Enable(on);
}

// Works like the point page but with two input sets, and it starts with the minimum corner. The
// coordinates are shown as stored, without unit conversion, so CommitChange must not convert them
// either.
short BoundsCtlPage::Activate(short show, short focus) {
    SwitchSets(0);
    if (!BeginActivate(show, focus, {44})) return 1;
    kvoShader* work = Work();
    if (work->HasRange(m_argName, 0)) {
        Pt3D lo, hi;
        short minOpen[3] = {}, maxOpen[3] = {};
        work->GetArgRange(m_argName, lo, minOpen, hi, maxOpen, 0);
        m_editor->SetHelpText(_FmtMinMax(lo, minOpen, hi, maxOpen), nullptr);
    }
    // If the box can't be read both corners start at the origin.
    if (!work->GetArg(m_argName, m_min, m_max)) m_min = m_max = Pt3D(0, 0, 0);
    const double v[6] = {m_min.x, m_min.y, m_min.z, m_max.x, m_max.y, m_max.z};
    for (unsigned i = 0; i < 6; ++i)
        static_cast<kvoFloatControl*>(m_editor->FindCtl(kMinX + 2 * i))->SetVal(v[i]);
    SwitchSets(1);
    m_editor->ActivateInputSet(m_sets[0]);
    return 1;
}

// Accepts the six fields only. They lie at even offsets from kMinX, 0 to 10, and the odd offsets
// between them belong to labels.
short BoundsCtlPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (event.Reason() != kEvTextChange || id < kMinX || id > kMinX + 10 || (id - kMinX) % 2)
        return 0;
    kvoControl* field = m_editor->FindCtl(id);
    // Coordinates filled in by the program, as when Activate loads the box, are not committed;
    // only typed ones are.
    if (field && !field->QryAPISetText()) CommitChange();
    event.SetHandled();
    return 1;
}

// Writes both corners in one call, since they form a single argument. A field without a finite
// number keeps the coordinate last known, so the box is complete even while one field is being
// retyped.
void BoundsCtlPage::CommitChange() {
    kvoShader* work = Work();
    if (!work || m_argType != 44) return;
    double* c[6] = {&m_min.x, &m_min.y, &m_min.z, &m_max.x, &m_max.y, &m_max.z};
    for (unsigned i = 0; i < 6; ++i) {
        double v = 0;
        if (m_editor->GetControlText(kMinX + 2 * i, &v) && std::isfinite(v)) *c[i] = v;
    }
    work->SetArg(m_argName, m_min, m_max);
    Notify();
}

// ---- sub-shader ----

ShaderCtlPage::ShaderCtlPage(kvoRenderMaterialDlgC* editor, unsigned userData)
    : ShArgCtlPage(editor, 7, "Shader", userData) {
    AddControl(new kvoPushBtnControl(m_editor, kEdit, kControlStyle, Text(kStr2867_Edit).c_str(),
                                     kvoRect(333, 56, 432, 79)),
               0);
}

short ShaderCtlPage::Activate(short show, short focus) {
    if (!BeginActivate(show, focus, {52})) return 1;
    unsigned cls = 0;
    // For a sub-shader argument the range is the shader class it accepts. It is kept in m_subClass
    // for _EditShader and also selects the help text; a class above 8 gets the same text as class
    // 0.
    if (Work()->GetArgRange(m_argName, 0, &cls, 1) == 1) {
        m_subClass = cls;
        static constexpr unsigned kTexts[9] = {2876, 2868, 2869, 2870, 2871,
                                               2872, 2873, 2874, 2875};
        m_editor->SetHelpText(Text(cls <= 8 ? kTexts[cls] : 2876).c_str());
    }
    return 1;
}

// Edits the sub-shader in a second editor that runs modally inside this one. A wrapper is put
// around the argument's engine shader, or around a new one if the argument has none, and after OK
// the result is written back if the engine shader was replaced.
void ShaderCtlPage::_EditShader() {
    kvoShader* work = Work();
    if (!work) return;
    std::unique_ptr<kvoShader> wrapper(SHADER_New(m_subClass, nullptr));
    if (!wrapper) return;
    // An argument without a sub-shader yet reads as none; one that is no sub-shader stops here.
    if (!work->GetArg(m_argName, *wrapper) && !work->ArgIsType(m_argName, 52)) return;
    // The argument owns its sub-shader; the wrapper only shows it.
    wrapper->SetDestroyShOnDestruct(0);
    bool created = false;
    // The nested editor needs something to edit, so an empty argument first gets a sub-shader of
    // its class's default type. It is stored at once, and the created flag records that Cancel has
    // to take it out again.
    if (!wrapper->GetShPtr()) {
        if (!wrapper->Create(m_subClass, kDefaultTypes[m_subClass])) return;
        // On success the argument owns the new engine shader and the wrapper must not free it. If
        // the argument refuses it, ownership returns to the wrapper, which then frees it on the
        // way out.
        wrapper->SetDestroyShOnDestruct(0);
        if (!work->SetArg(m_argName, *wrapper)) {
            wrapper->SetDestroyShOnDestruct(1);
            return;
        }
        created = true;
    }
    // Kept only for comparison: a different pointer after the nested editor shows that the engine
    // shader was replaced.
    void* before = wrapper->GetShPtr();
    // Declared after the wrapper and therefore destroyed before it, which matters because the
    // editor works on the wrapper through a plain pointer.
    kvoRenderMaterialDlgC nested(wrapper.get(), nullptr, 1, 0x8000001u);
    // Keeps this editor from being confirmed while the nested one is open. The button comes back
    // whatever the outcome.
    m_editor->DisableControl(kvoIdOK);
    const short ok = nested.Manage();
    m_editor->EnableControl(kvoIdOK, 1);
    if (ok == 1) {
        // The nested editor's OK gave the wrapper a new engine shader: it becomes the argument,
        // which frees the one it held before, never used again.
        if (wrapper->GetShPtr() != before) {
            wrapper->SetDestroyShOnDestruct(0);
            work->SetArg(m_argName, *wrapper);
        }
    } else if (created) {
        // The sub-shader made for this edit goes again.
        kvoShader empty(0u, nullptr);
        work->SetArg(m_argName, empty);
    }
}

short ShaderCtlPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id != kEdit || event.Reason() != kEvPushClick) return 0;
    _EditShader();
    // The argument has already been written by _EditShader, so this only notifies the editor, and
    // it does so after Cancel as well.
    CommitChange();
    event.SetHandled();
    return 1;
}

void ShaderCtlPage::CommitChange() {
    if (Work()) Notify();
}

// ---- text ----

StringCtlPage::StringCtlPage(kvoRenderMaterialDlgC* editor, unsigned userData)
    : ShArgCtlPage(editor, 8, "String", userData) {
    m_items = new kvoDropDownControl(m_editor, kItems, kControlStyle, kvoRect(313, 46, 452, 212));
    AddControl(m_items, 0);
}

// Fills the list as the subtype asks: 9 offers the picture files of a folder, 10 the names that
// the shader lists for the argument. Any other subtype leaves the list empty and only shows a help
// text.
short StringCtlPage::Activate(short show, short focus) {
    if (!m_items || !BeginActivate(show, focus, {10})) return 1;
    kvoShader* work = Work();
    // Without a subtype of its own, an argument whose name matches the file name text, ignoring
    // case, is treated as a picture.
    const unsigned def = strcasecmp(m_argName, Text(kStr5523_FileName).c_str()) == 0 ? 9 : 0;
    if (!work->GetArgSubType(m_argName, m_subType, def)) m_subType = def;
    m_items->Reset();
    if (m_subType == 9) {
        kvoFolder folder(12, "", "", 1, 31);
        folder.Sort(1);
        m_items->SetRedraw(0);
        static constexpr const char* kExtensions = "bmp;jpe;jpeg;jpg;lwi;tiff;tga;";
        for (int i = 0; i < folder.Qty(); ++i) {
            const std::string* entry = folder.NameAt(i);
            if (!entry) continue;
            const std::string& name = *entry;
            bool image = false;
            // Walks the semicolon-separated list, turning "bmp" into ".bmp" and so on, and stops
            // at the first one found in the name. The search is case-sensitive.
            for (const char* e = kExtensions; *e && !image;) {
                const char* end = std::strchr(e, ';');
                const std::string ext =
                    "." + std::string(e, end ? size_t(end - e) : std::strlen(e));
                image = name.find(ext) != std::string::npos;
                e = end ? end + 1 : e + std::strlen(e);
            }
            if (image) m_items->AddItem(name.c_str(), 0);
        }
        // This last entry is a command, not a file. CommitChange recognises it by its text, so
        // both places must use the same string.
        m_items->AddItem(Text(kStr5332_AddPicture).c_str(), 0);
        m_items->SetRedraw(1);
        m_editor->SetHelpText(Text(kStr2878_PictureReflectedBySurfaces).c_str());
        char text[255] = "";
        if (work->GetArg(m_argName, text, sizeof text)) {
            // The argument holds a full path while the list shows bare names, so only the part
            // after the last slash is looked up: "/maps/oak.jpg" selects "oak.jpg". A picture that
            // is not in the list clears the selection.
            const char* slash = std::strrchr(text, '/');
            if (!m_items->SetCurItem(slash ? slash + 1 : text)) m_items->SetCurItem(0xFFFFFFFFu);
        }
    } else if (m_subType == 10) {
        m_items->SetRedraw(0);
        char text[256];
        // Item numbers are tried from 0 upwards until one has no text, which ends the list.
        for (unsigned v = 0; work->GetArgEnumItemStr(m_argName, v, 0, text, sizeof text); ++v)
            m_items->AddItem(text, 0);
        m_items->SetRedraw(1);
        m_editor->SetHelpText(Text(kStr2879_OneOfNamesListed).c_str());
        char value[256] = "";
        if (!work->GetArg(m_argName, value, sizeof value) || !m_items->SetCurItem(value))
            m_items->SetCurItem(0xFFFFFFFFu);
    } else {
        m_editor->SetHelpText(Text(m_subType == 11 ? 2880 : 2881).c_str());
    }
    return 1;
}

short StringCtlPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id == kItems && event.Reason() == short(kEvSelChange)) CommitChange();
    return 0;
}

// Writes a picture as its full path and a listed name as it stands. Other subtypes and an empty
// selection write nothing, but the editor is notified in each case.
void StringCtlPage::CommitChange() {
    kvoShader* work = Work();
    if (!work) return;
    char text[255] = "";
    if (m_subType == 9 && m_items->GetCurItem(text, sizeof text) && text[0]) {
        std::string chosen = text;
        if (chosen == Text(kStr5332_AddPicture)) {
            char name[256] = "";
            if (CopyFileToFolder(name, 12, 0) && name[0]) {
                const std::string copied = name;
                // Loads the list again so that it contains the copied file. That also selects the
                // picture stored so far, so the new one has to be selected afterwards.
                Activate(1, 1);
                m_items->SetCurItem(copied.c_str());
                chosen = copied;
            }
        }
        kvoFolder folder(12, "", "", 1, 31);
        std::string full;
        // Turns the bare name from the list into the full path that the shader stores. A name the
        // folder can't resolve leaves the argument unchanged.
        if (folder.GetFullName(chosen, full)) work->SetArg(m_argName, full.c_str());
    } else if (m_subType == 10 && m_items->GetCurItem(text, sizeof text) && text[0]) {
        work->SetArg(m_argName, text);
    }
    Notify();
}
