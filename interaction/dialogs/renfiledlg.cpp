// The "Render to File" dialog.

#include "interaction/dialogs/renfiledlg.h"

#include "interaction/dialogs/sunlightdlg.h"
#include "platform/system/sys_toolkit.h"

#include "display/views/docwindow.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/textformat/strformat.h"
#include "foundation/units/units.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/filemgr/filetypes.h"
#include "model/filemgr/initable.h"
#include "model/render/rendermodes.h"
#include "model/render/renderutils.h"
#include "model/render/renderworld.h"
#include "model/render/sunlight.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Serves twice: the constructor hands it to the base dialog, and it is the ini section that holds
// the kOpenKey switch. Changing the text changes both.
constexpr const char* kSection = "Render to File";
constexpr const char* kOpenKey = "OpenResultedImage";

// A render mode's name; without its text in the strings, the name of the display mode of the
// same look.
std::string ModeToStr(unsigned mode) {
    const char* name = REN2_ModeToStr(mode);
    if (name && *name) return name;
    const unsigned display = mode >= 1 && mode <= 6 ? mode + 20
                             : mode == 11           ? 5
                             : mode == 12           ? 3
                                                    : 0;
    const char* shown = display ? RenderClass::GetRenderStr(display, nullptr, 0) : nullptr;
    return shown ? shown : "";
}

// The reverse of ModeToStr, found by walking the renderer's modes and comparing the names it
// gives, so a mode listed under its fallback name is found too. Case is ignored, the first match
// wins, and 0 means no mode has that name.
int32_t StrToMode(const char* name) {
    unsigned cursor = 0, mode = 0;
    for (const char* s = REN2_FindFirstModeStr(cursor, &mode); s && name;
         s = REN2_FindNextModeStr(cursor, &mode))
        if (strcasecmp(ModeToStr(mode).c_str(), name) == 0) return int32_t(mode);
    return 0;
}

// Field-less, panorama, object, movie and static-movie layouts of the settings group.
enum Layout { kStill, kPanorama, kObject, kMovie, kStatic };
// Types with settings of their own are named here; every other type gets kStill, which adds no
// height to the dialog.
Layout LayoutOf(short type) {
    switch (type) {
    case 28:
        return kPanorama;
    case 29:
        return kObject;
    case 39:
    case 40:
    case 41:
        return kMovie;
    case 65:
        return kStatic;
    default:
        return kStill;
    }
}

// A whole number typed, by its magnitude; false when it does not read.
bool ReadUnsigned(const kvoDialog& d, unsigned id, double& v) {
    // The fraction is dropped after the sign, so "-12.7" reads as 12. Infinity and NaN count as
    // unreadable.
    const kvoControl* c = d.FindCtl(id);
    if (!c || !c->GetText(&v) || !std::isfinite(v)) return false;
    v = std::floor(std::fabs(v));
    return true;
}

// Parses the text as an angle rather than a plain number. The caller's value changes only on
// success, so a half-typed angle leaves it as it was.
bool ReadAngle(const kvoDialog& d, unsigned id, double& v) {
    char text[65] = {};
    if (!d.GetControlText(id, text, short(sizeof text))) return false;
    double a = 0;
    if (!STR_ParseAngle(text, a, nullptr, nullptr, nullptr) || !std::isfinite(a)) return false;
    v = a;
    return true;
}

bool ReadNumber(const kvoDialog& d, unsigned id, double& v) {
    const kvoControl* c = d.FindCtl(id);
    double n = 0;
    if (!c || !c->GetText(&n) || !std::isfinite(n)) return false;
    v = n;
    return true;
}

// Converting a double outside the range of uint32_t is undefined, so both ends are cut first. The
// negated test also sends NaN to 0.
uint32_t Clamp32(double v) {
    if (!(v > 0)) return 0;
    return v >= 4294967295.0 ? 4294967295u : uint32_t(v);
}

std::string DialogsIni() {
    return FILE_BuildIniFile(2, 1);
}

} // namespace

// The slot lives in a function-local static, so it is built on first use and can be filled during
// the start-up of another source file. It starts empty, which makes RENFILEDLG_Run show the
// dialog.
std::function<short(kvoRenFileDlgC&)>& RENFILEDLG_ResponderSlot() {
    static std::function<short(kvoRenFileDlgC&)> slot;
    return slot;
}

// A responder receives the dialog already filled by the caller and answers in place of Manage. Its
// result is read the same way: 1 means accept the dialog's fields, anything else means leave the
// caller's values alone.
short RENFILEDLG_Run(kvoRenFileDlgC& dialog) {
    if (auto& responder = RENFILEDLG_ResponderSlot()) return responder(dialog);
    return dialog.Manage();
}

// Builds the controls for every layout at once, at coordinates that partly overlap; _ImgTypeChange
// later shows those of the chosen type. The values the caller sets after construction reach the
// controls in evtDLG_RenFile.
kvoRenFileDlgC::kvoRenFileDlgC(unsigned presetType, unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr3752_RenderToFile).c_str(), kvoRect(50, 110, 477, 241),
                flags, presetType, kSection),
      m_presetType(presetType) {
    if (SunLightRenderProperties* sun = RENU_GetSunLightRenderProperties(1))
        UseSunlight = sun->m_isOn != 0;
    RestorePosition(0x10000000u, 0);
    auto label = [this](unsigned id, unsigned caption, kvoRect r) {
        AddControl(new kvoTextControl(this, id, 0, SS_Text(caption).c_str(), r));
    };
    auto edit = [this](unsigned id, const char* text, kvoRect r) {
        AddControl(new kvoEditControl(this, id, 0, text, r));
    };
    auto check = [this](unsigned id, unsigned caption, kvoRect r) {
        AddControl(new kvoCheckBtnControl(this, id, 0, SS_Text(caption).c_str(), r, nullptr));
    };
    // Shared by the controls that are not looked up again. Those that _ImgTypeChange shows, hides
    // or moves need an id of their own.
    const unsigned none = 0xFFFFFFFFu;
    label(none, 2893, kvoRect(8, 10, 100, 26));
    m_modes = new kvoDropDownControl(this, kRenderMode, 0, kvoRect(104, 6, 300, 200));
    AddControl(m_modes);
    AddControl(new kvoGroupControl(this, none, 0, SS_Text(kStr2894_Image).c_str(),
                                   kvoRect(8, 32, 300, 126)));
    label(none, 2895, kvoRect(16, 50, 90, 66));
    m_types = new kvoDropDownControl(this, kImageType, 0, kvoRect(94, 46, 292, 260));
    AddControl(m_types);
    label(none, 2896, kvoRect(16, 76, 60, 92));
    edit(kWidth, "", kvoRect(62, 72, 130, 94));
    label(none, 2897, kvoRect(140, 76, 190, 92));
    edit(kHeight, "", kvoRect(192, 72, 260, 94));
    check(kForceAspect, 2898, kvoRect(16, 100, 292, 118));
    check(kOpenImage, 5752, kvoRect(308, 8, 424, 26));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, SS_Text(kStr2914_Render).c_str(),
                                     kvoRect(320, 34, 420, 56)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(320, 62, 420, 84)));
    // The settings group, below the base area.
    AddControl(new kvoGroupControl(this, kGroup, 0, SS_Text(kStr2899_Settings).c_str(),
                                   kvoRect(8, 134, 372, 346)));
    label(kMovieDescLabel, 2900, kvoRect(16, 152, 120, 168));
    edit(kMovieDesc, SS_Text(kStr2901_RenderedMovie).c_str(), kvoRect(124, 148, 364, 170));
    label(kCopyrightLabel, 2902, kvoRect(16, 176, 120, 192));
    edit(kCopyright, SS_Text(kStr5873_AllRightsReserved).c_str(), kvoRect(124, 172, 364, 194));
    for (unsigned id : {unsigned(kMovieDesc), unsigned(kCopyright)})
        static_cast<kvoEditControl*>(FindCtl(id))->SetTextMax(64);
    label(111, 2904, kvoRect(16, 198, 90, 214));
    AddControl(new kvoBoxControl(this, 112, 0, kvoRect(92, 206, 364, 207)));
    label(113, 2905, kvoRect(16, 222, 80, 238));
    edit(kViewAngle, "", kvoRect(82, 218, 150, 240));
    // Eye and reference rows: a label and a field for each coordinate.
    const unsigned captions[2][3] = {{2906, 2163, 2547}, {2908, 2163, 2547}};
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 3; ++k) {
            // Labels take the even ids and fields the odd ones after them. The last one, row 1 and
            // k 2, gives label 126 and field 127, so the two rows fill 116 to 127, the range
            // _ImgTypeChange shows as one.
            const unsigned id = unsigned(116 + 6 * row + 2 * k);
            const short top = short(218 + 24 * row), x = short(156 + 72 * k);
            label(id, captions[row][k], kvoRect(x, short(top + 4), short(x + 22), short(top + 20)));
            edit(id + 1, "", kvoRect(short(x + 24), top, short(x + 70), short(top + 22)));
        }
    check(kObjectOption, 3753, kvoRect(16, 246, 150, 262));
    // These lie on the spot of the first eye coordinate, and the sunlight switch below overlaps
    // the object option. A layout that shows both the camera rows and the frames has to move the
    // frames, as the static movie does.
    label(kFramesLabel, 2907, kvoRect(156, 222, 204, 238));
    edit(kFrames, "", kvoRect(206, 218, 250, 240));
    check(kUseSunlight, 5428, kvoRect(16, 250, 150, 266));
    AddControl(new kvoPushBtnControl(this, kSunSettings, 0,
                                     SS_Text(kStr5429_SunLightSettings).c_str(),
                                     kvoRect(158, 246, 370, 268)));
    // Pan and tilt: a heading and its line, then frames, minimum, maximum and start.
    const unsigned headings[2] = {2909, 2912};
    for (int part = 0; part < 2; ++part) {
        // Pan takes ids 130 to 139 and tilt 140 to 149: heading, line, then label and field pairs.
        // For pan, k = 2 gives label 136 and field 137, the maximum.
        const unsigned first = unsigned(130 + 10 * part);
        const short top = short(266 + 46 * part);
        label(first, headings[part], kvoRect(16, top, 90, short(top + 16)));
        AddControl(new kvoBoxControl(this, first + 1, 0,
                                     kvoRect(92, short(top + 8), 364, short(top + 9))));
        const unsigned fieldCaptions[4] = {2907, 2910, 2911, 2372};
        for (int k = 0; k < 4; ++k) {
            const short x = short(16 + 88 * k), row = short(top + 20);
            label(first + 2 + 2 * unsigned(k), fieldCaptions[k],
                  kvoRect(x, short(row + 4), short(x + 40), short(row + 20)));
            edit(first + 3 + 2 * unsigned(k), "",
                 kvoRect(short(x + 42), row, short(x + 84), short(row + 22)));
        }
    }
    // The render modes the renderer offers, and the types.
    unsigned cursor = 0, mode = 0;
    // The list shows ModeToStr names, and evtDD_RenderMode turns the chosen text back into a mode
    // by the same names. Position plays no part here, unlike in the type list.
    for (const char* s = REN2_FindFirstModeStr(cursor, &mode); s;
         s = REN2_FindNextModeStr(cursor, &mode))
        m_modes->AddItem(ModeToStr(mode).c_str(), 0);
    // Items are added in the order of kTypes, because _ImgTypeChange uses the list position as the
    // index into that table. Sorting or skipping entries here would select the wrong type.
    for (short i = 0; i < _Listed(); ++i) {
        char ext[32] = {}, desc[128] = {}, item[192] = {};
        FILE_TypeToExt(kTypes[i], ext, sizeof ext);
        FILE_TypeToDesc(kTypes[i], desc, sizeof desc);
        std::snprintf(item, sizeof item, "%s (%s)", ext, desc);
        m_types->AddItem(item, 0);
    }
    if (auto* sun = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kUseSunlight)))
        sun->SetChecked(UseSunlight ? 1 : 0);
    kvoRect r;
    if (GetBounds(r, 0)) {
        // The bounds are inclusive, hence the 1: edges at 50 and 477 make a width of 428. This
        // base size is taken before any layout has grown the window, and each layout adds its
        // extra height to it.
        m_baseWidth = short(r.right - r.left + 1);
        m_baseHeight = short(r.bottom - r.top + 1);
    }
}

kvoRenFileDlgC::~kvoRenFileDlgC() {
    SavePosition();
}

void kvoRenFileDlgC::SetMovieDesc(const char* text) {
    SetControlText(kMovieDesc, text ? text : "");
}

const char* kvoRenFileDlgC::GetMovieDesc(char* buffer, short length) {
    // Without a buffer the text goes to m_text, which GetMovieCopyright uses as well. The returned
    // pointer holds its text only until the next such call, so use or copy it first.
    if (!buffer) buffer = m_text, length = short(sizeof m_text);
    GetControlText(kMovieDesc, buffer, length);
    return buffer;
}

void kvoRenFileDlgC::SetMovieCopyright(const char* text) {
    SetControlText(kCopyright, text ? text : "");
}

const char* kvoRenFileDlgC::GetMovieCopyright(char* buffer, short length) {
    if (!buffer) buffer = m_text, length = short(sizeof m_text);
    GetControlText(kCopyright, buffer, length);
    return buffer;
}

// m_eye and m_ref hold converted coordinates, the same numbers the fields show and the user types.
// The getters convert back, so callers deal in their own units on both sides.
void kvoRenFileDlgC::SetCameraEye(const Pt3D& p) {
    m_eye = UNIT_ConvertXYZTo(p, -1);
}

Pt3D kvoRenFileDlgC::GetCameraEye() const {
    return UNIT_ConvertXYZFrom(m_eye, -1);
}

void kvoRenFileDlgC::SetCameraRef(const Pt3D& p) {
    m_ref = UNIT_ConvertXYZTo(p, -1);
}

Pt3D kvoRenFileDlgC::GetCameraRef() const {
    return UNIT_ConvertXYZFrom(m_ref, -1);
}

// Routes the event to its handler, then checks the whole dialog again. Cancel has no case here and
// is left to the caller with a result of 0.
short kvoRenFileDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    short handled = 0;
    switch (id) {
    case kvoIdDialog:
        handled = evtDLG_RenFile(event);
        break;
    case kRenderMode:
        handled = evtDD_RenderMode(event);
        break;
    case kImageType:
        handled = evtDD_ImageType(event);
        break;
    case kWidth:
        handled = evtES_ImageWidth(event);
        break;
    case kHeight:
        handled = evtES_ImageHeight(event);
        break;
    case kForceAspect:
        handled = evtCHK_ForceAspect(event);
        break;
    case kViewAngle:
    case kEyeX:
    case kEyeY:
    case kEyeZ:
    case kRefX:
    case kRefY:
    case kRefZ:
    case kFrames:
        handled = evtCamera(id, event);
        break;
    case kPanFrames:
    case kPanMin:
    case kPanMax:
    case kPanStart:
    case kTiltFrames:
    case kTiltMin:
    case kTiltMax:
    case kTiltStart:
        handled = evtES_PanTilt(id, event);
        break;
    case kUseSunlight:
        handled = evtCHK_UseSunlight(event);
        break;
    case kSunSettings:
        handled = evtBTN_EditSunlightSettings(event);
        break;
    case kOpenImage:
        handled = evtCHK_OpenResultedImage(event);
        break;
    case kvoIdOK:
        handled = evtSYS_OID_OK(event);
        break;
    default:
        break;
    }
    // Runs after each event, even an unhandled one, so the OK button follows the fields without
    // the handlers having to see to it. Once the dialog is done its controls are left alone.
    if (!IsDone()) _VerifyValidDlg();
    return handled;
}

short kvoRenFileDlgC::evtDLG_RenFile(kvoEvent& event) {
    if (event.Reason() != 257) return 0;
    const std::string mode = ModeToStr(unsigned(RenderMode));
    if (!mode.empty()) m_modes->SetCurItem(mode.c_str());
    // A preset type overrides whatever ImageType the caller set, and has to do so before the list
    // position is looked up. The type list is disabled further down in that case.
    if (m_presetType) ImageType = short(m_presetType);
    short index = -1;
    for (short i = 0; i < _Listed(); ++i)
        if (kTypes[i] == ImageType) index = i;
    if (index >= 0 && m_presetType) {
        char desc[128] = {};
        FILE_TypeToDesc(ImageType, desc, sizeof desc);
        SetTitle(desc);
    }
    // A type that is not in the list falls back to the first entry, and _ImgTypeChange then takes
    // ImageType from that position.
    m_types->SetCurItem(unsigned(std::max<short>(index, 0)));
    // Forced, because ImageType usually equals the selected entry already and the call would
    // otherwise return before laying out the controls.
    _ImgTypeChange(true);
    EnableControl(kImageType, m_presetType ? 0 : 1);
    // Raised before each of the two writes, since a change event from the first may already have
    // used it up. Without it, writing the width could recompute the height from the ratio before
    // the caller's height is shown. It is lowered afterwards so the user's first keystroke is not
    // swallowed.
    m_sizeGuard = 1;
    SetControlText(kWidth, unsigned(ImageWidth));
    m_sizeGuard = 1;
    SetControlText(kHeight, unsigned(ImageHeight));
    m_sizeGuard = 0;
    // With a locked ratio the width decides: a width of 640 and a ratio of 1.5 give a height of
    // 426, whatever height was passed in.
    _SetHeightByAspect(ImageWidth);
    // The sign of the ratio is the state of the lock: above 0 it is on, below 0 off. A ratio of 0
    // means none is known, so the box is cleared and disabled.
    if (auto* lock = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kForceAspect)))
        lock->SetChecked(AspectRatio > 0 ? 1 : 0);
    EnableControl(kForceAspect, AspectRatio != 0 ? 1 : 0);
    if (auto* option = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kObjectOption)))
        option->SetChecked(ObjectMovieOption ? 1 : 0);
    SetControlText(kPanFrames, unsigned(PanFrames));
    SetControlText(kTiltFrames, unsigned(TiltFrames));
    auto angle = [this](unsigned id, double v) {
        char text[32] = {};
        SetControlText(id, STR_FormatAngle(v, 6, text, short(sizeof text)));
    };
    angle(kPanMin, PanMinAngle);
    angle(kPanMax, PanMaxAngle);
    angle(kPanStart, PanStartAngle);
    angle(kTiltMin, TiltMinAngle);
    angle(kTiltMax, TiltMaxAngle);
    angle(kTiltStart, TiltStartAngle);
    const double eye[3] = {m_eye.x, m_eye.y, m_eye.z}, ref[3] = {m_ref.x, m_ref.y, m_ref.z};
    for (int k = 0; k < 3; ++k) {
        SetControlText(kEyeX + 2 * unsigned(k), eye[k], 255, 0);
        SetControlText(kRefX + 2 * unsigned(k), ref[k], 255, 0);
    }
    angle(kViewAngle, ViewAngle);
    SetControlText(kFrames, int(Frames));
    if (auto* sun = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kUseSunlight)))
        sun->SetChecked(UseSunlight ? 1 : 0);
    const std::string ini = DialogsIni();
    // The switch comes from the ini file each time the dialog opens, replacing any value set by
    // the caller. Without a file or a key it is off.
    OpenResultedImage = !ini.empty() && IniFile(ini, false).GetBool(kSection, kOpenKey, false);
    if (auto* open = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kOpenImage)))
        open->SetChecked(OpenResultedImage ? 1 : 0);
    event.SetHandled();
    return 1;
}

void kvoRenFileDlgC::_ImgTypeChange(bool force) {
    unsigned index = 0;
    char text[192] = {};
    if (!m_types || !m_types->GetCurItem(&index, text, short(sizeof text)) || index > 11) return;
    if (index >= unsigned(_Listed())) return;
    const short type = kTypes[index];
    // Choosing the same type again changes nothing. The first call passes force to get past this
    // test.
    if (type == ImageType && !force) return;
    ImageType = type;
    const Layout layout = LayoutOf(type);
    // What a layout needs: the height added to the base size, the caption of the group (0 for none
    // from the string table) and which blocks of controls are visible.
    struct Part {
        short extra;
        unsigned caption;
        bool texts, camera, frames, pan, tilt;
    };
    // The plain type adds no height, so a window 132 high ends before the settings group, which
    // starts at 134.
    Part part{0, 0, false, true, false, false, false};
    switch (layout) {
    case kPanorama:
        part = {182, 2921, true, true, false, true, false};
        break;
    case kObject:
        part = {220, 2922, true, true, false, true, true};
        break;
    case kMovie:
        // Movie types 39, 40 and 41 have consecutive captions: type 41 gives 2923 + 2 = 2925.
        part = {148, unsigned(2923 + (type - 39)), true, false, true, false, false};
        break;
    case kStatic:
        part = {212, 0, true, true, true, false, false};
        break;
    default:
        break;
    }
    if (layout == kStatic)
        FindCtl(kGroup)->SetText("QuickTime Static Movie Settings");
    else if (part.caption)
        FindCtl(kGroup)->SetText(SS_Text(part.caption).c_str());
    if (layout == kPanorama || layout == kStatic)
        SetControlBounds(kGroup, kvoRect(8, 134, 372, 307));
    else if (layout == kObject)
        SetControlBounds(kGroup, kvoRect(8, 134, 372, 346));
    else if (layout == kMovie)
        SetControlBounds(kGroup, kvoRect(8, 134, 372, 245));
    // Walks every id from first to last, both included, so each block must keep its ids
    // consecutive and free of foreign controls.
    auto show = [this](unsigned from, unsigned to, bool on) {
        for (unsigned id = from; id <= to; ++id)
            ShowControl(id, on ? 1 : 0);
    };
    show(kMovieDescLabel, kCopyright, part.texts);
    show(116, 127, part.camera);
    show(kFramesLabel, kFrames, part.frames);
    show(kUseSunlight, kSunSettings, part.frames);
    // The first range is the pan heading, line and frame count, which a panorama needs. The second
    // holds the pan limits and start together with the whole tilt part, which only the object
    // layout shows.
    show(130, 133, part.pan);
    show(134, 149, part.tilt);
    ShowControl(kObjectOption, part.tilt ? 1 : 0);
    // The static movie shows camera rows and frames together, so the frames and sunlight controls
    // move below the rows. The other branch puts them back, or they would stay there after a
    // change of type.
    if (layout == kStatic) {
        SetControlBounds(kFramesLabel, kvoRect(16, 282, 64, 294));
        SetControlBounds(kFrames, kvoRect(68, 278, 101, 301));
        SetControlBounds(kUseSunlight, kvoRect(13, 320, 153, 336));
        SetControlBounds(kSunSettings, kvoRect(158, 315, 370, 338));
    } else {
        SetControlBounds(kFramesLabel, kvoRect(156, 222, 204, 238));
        SetControlBounds(kFrames, kvoRect(206, 218, 250, 240));
        SetControlBounds(kUseSunlight, kvoRect(16, 250, 150, 266));
        SetControlBounds(kSunSettings, kvoRect(158, 246, 370, 268));
    }
    // Always computed from the base size and not from the current one, so repeated changes of type
    // do not add up. A base of 132 and a panorama's 182 give 314.
    if (m_baseWidth > 0 && m_baseHeight > 0)
        SetSize(kvoPoint(m_baseWidth, short(m_baseHeight + part.extra)));
}

short kvoRenFileDlgC::evtDD_RenderMode(kvoEvent& event) {
    if (event.Reason() != kEvSelChange) return 0;
    char text[128] = {};
    unsigned index = 0;
    if (m_modes->GetCurItem(&index, text, short(sizeof text))) RenderMode = StrToMode(text);
    event.SetHandled();
    return 1;
}

short kvoRenFileDlgC::evtDD_ImageType(kvoEvent& event) {
    if (event.Reason() != kEvSelChange) return 0;
    _ImgTypeChange(false);
    event.SetHandled();
    return 1;
}

// Does nothing unless the lock is on. The result is cut to a whole number: a width of 1000 at a
// ratio of 1.5 gives 666. A width of 0 empties the height field instead of showing 0.
void kvoRenFileDlgC::_SetHeightByAspect(uint32_t width) {
    if (!(AspectRatio > 0)) return;
    // Keeps the two size fields from driving each other: a change event raised by the write below
    // is ignored by the height's handler. The flag is cleared at the end in case no event came.
    m_sizeGuard = 1;
    if (width == 0) {
        ImageHeight = 0;
        SetControlText(kHeight, "");
    } else {
        ImageHeight = Clamp32(std::trunc(double(width) / AspectRatio));
        SetControlText(kHeight, unsigned(ImageHeight));
    }
    m_sizeGuard = 0;
}

// The counterpart for a typed height: 301 at a ratio of 1.5 gives 451. The typed side is left as
// it is, even where the cut means the two no longer match the ratio exactly.
void kvoRenFileDlgC::_SetWidthByAspect(uint32_t height) {
    if (!(AspectRatio > 0)) return;
    m_sizeGuard = 1;
    if (height == 0) {
        ImageWidth = 0;
        SetControlText(kWidth, "");
    } else {
        ImageWidth = Clamp32(std::trunc(double(height) * AspectRatio));
        SetControlText(kWidth, unsigned(ImageWidth));
    }
    m_sizeGuard = 0;
}

short kvoRenFileDlgC::evtES_ImageWidth(kvoEvent& event) {
    if (event.Reason() != kEvTextChange) return 0;
    event.SetHandled();
    // The flag marks text written by the dialog itself and is good for one event. The value is
    // already in ImageWidth, so there is nothing to read.
    if (m_sizeGuard) {
        m_sizeGuard = 0;
        return 1;
    }
    double v = 0;
    // An empty or unreadable field counts as 0. With the lock on that empties the height as well,
    // and _VerifyValidDlg disables OK.
    ImageWidth = ReadUnsigned(*this, kWidth, v) ? Clamp32(v) : 0;
    _SetHeightByAspect(ImageWidth);
    return 1;
}

short kvoRenFileDlgC::evtES_ImageHeight(kvoEvent& event) {
    if (event.Reason() != kEvTextChange) return 0;
    event.SetHandled();
    if (m_sizeGuard) {
        m_sizeGuard = 0;
        return 1;
    }
    double v = 0;
    ImageHeight = ReadUnsigned(*this, kHeight, v) ? Clamp32(v) : 0;
    _SetWidthByAspect(ImageHeight);
    return 1;
}

short kvoRenFileDlgC::evtCHK_ForceAspect(kvoEvent& event) {
    if (event.Reason() != kEvCheckClick) return 0;
    auto* lock = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kForceAspect));
    const bool on = lock && lock->IsChecked() == 1;
    // Unlocking only flips the sign, 1.5 to -1.5, so the ratio is still there when the user locks
    // again. A ratio of 0 stays 0.
    AspectRatio = on ? std::fabs(AspectRatio) : -std::fabs(AspectRatio);
    if (AspectRatio > 0) {
        // When both sizes are present the width is kept and the height adapts; the height leads
        // only if there is no width.
        if (ImageWidth != 0)
            _SetHeightByAspect(ImageWidth);
        else if (ImageHeight != 0)
            _SetWidthByAspect(ImageHeight);
    }
    event.SetHandled();
    return 1;
}

short kvoRenFileDlgC::evtCamera(unsigned id, kvoEvent& event) {
    if (event.Reason() != kEvTextChange) return 0;
    const kvoControl* c = FindCtl(id);
    // Text set by the program is skipped, as the member it was formatted from is already right and
    // reading it back could lose digits.
    if (c && c->QryAPISetText()) return 0;
    double v = 0;
    if (id == kViewAngle) {
        if (ReadAngle(*this, id, v)) ViewAngle = v;
    } else if (id == kFrames) {
        // Cut to a whole number, then limited to a range that fits int32_t, so the conversion is
        // defined for huge input too.
        if (ReadNumber(*this, id, v)) Frames = int32_t(std::clamp(std::trunc(v), -2e9, 2e9));
    } else if (ReadNumber(*this, id, v)) {
        // Works by the order of the ids: the eye fields come before the reference fields, and the
        // axes are 2 apart because a label sits between them. Offsets 0, 2 and 4 become x, y and
        // z.
        const bool eye = id <= kEyeZ;
        Pt3D& p = eye ? m_eye : m_ref;
        const unsigned k = (id - (eye ? kEyeX : kRefX)) / 2;
        (k == 0 ? p.x : k == 1 ? p.y : p.z) = v;
    }
    event.SetHandled();
    return 1;
}

short kvoRenFileDlgC::evtES_PanTilt(unsigned id, kvoEvent& event) {
    if (event.Reason() != kEvTextChange) return 0;
    double v = 0;
    // The field is first set to a value _VerifyValidDlg rejects, so unreadable text cannot leave
    // an earlier good number in force. This differs from evtCamera, which keeps the last good
    // value.
    auto frames = [&](unsigned short& field, unsigned short invalid) {
        field = invalid;
        if (ReadUnsigned(*this, id, v)) field = static_cast<unsigned short>(std::min(v, 65535.0));
    };
    auto angle = [&](double& field, double invalid) {
        field = invalid;
        if (ReadAngle(*this, id, v)) field = v;
    };
    switch (id) {
    case kPanFrames:
        frames(PanFrames, 0);
        break;
    case kTiltFrames:
        // Zero is an allowed count for tilt, so the invalid mark lies above the limit of 99
        // instead. For pan, which needs at least 1, it is 0.
        frames(TiltFrames, 65535);
        break;
    case kPanMin:
        angle(PanMinAngle, -1);
        break;
    case kPanMax:
        angle(PanMaxAngle, -1);
        break;
    case kPanStart:
        angle(PanStartAngle, -1);
        break;
    case kTiltMin:
        // Tilt may go down to -90, so -1 would be a valid angle here; -100 is outside the range.
        // Pan starts at 0, which makes -1 enough there.
        angle(TiltMinAngle, -100);
        break;
    case kTiltMax:
        angle(TiltMaxAngle, -100);
        break;
    default:
        angle(TiltStartAngle, -100);
        break;
    }
    event.SetHandled();
    return 1;
}

short kvoRenFileDlgC::evtCHK_UseSunlight(kvoEvent& event) {
    if (event.Reason() != kEvCheckClick) return 0;
    auto* sun = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kUseSunlight));
    UseSunlight = sun && sun->IsChecked() == 1;
    if (SunLightRenderProperties* s = RENU_GetSunLightRenderProperties(1)) {
        // The switch is the drawing's and stays even after Cancel: the drawing must ask to be
        // saved.
        if ((s->m_isOn != 0) != UseSunlight) WINDOW_SetFileChanged(1);
        s->m_isOn = UseSunlight ? 1 : 0;
    }
    event.SetHandled();
    return 1;
}

short kvoRenFileDlgC::evtBTN_EditSunlightSettings(kvoEvent& event) {
    if (event.Reason() != kEvPushClick) return 0;
    SUNLIGHTANIMATIONSETDLG();
    event.SetHandled();
    return 1;
}

short kvoRenFileDlgC::evtCHK_OpenResultedImage(kvoEvent& event) {
    if (event.Reason() != kEvCheckClick) return 0;
    auto* open = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kOpenImage));
    // Kept in the member only; the ini file is written on OK, so Cancel leaves the stored choice
    // as it was.
    OpenResultedImage = open && open->IsChecked() == 1 ? 1 : 0;
    event.SetHandled();
    return 1;
}

// Reads the fields again although the members are at hand: evtCamera keeps the last good value
// when a text does not read, so the members alone would let a garbled field pass.
bool kvoRenFileDlgC::_CameraIsValid() const {
    double v = 0;
    if (!ReadAngle(*this, kViewAngle, v)) return false;
    for (unsigned id : {kEyeX, kEyeY, kEyeZ, kRefX, kRefY, kRefZ})
        if (!ReadNumber(*this, id, v)) return false;
    // The eye and the reference point must differ, since a distance of 0 gives no viewing
    // direction.
    const double dx = m_eye.x - m_ref.x, dy = m_eye.y - m_ref.y, dz = m_eye.z - m_ref.z;
    return ViewAngle > 0 && ViewAngle < 180 && std::sqrt(dx * dx + dy * dy + dz * dz) > 0;
}

void kvoRenFileDlgC::_VerifyValidDlg() {
    bool ok = ImageWidth != 0 && ImageHeight != 0;
    double v = 0;
    switch (ImageType) {
    case 28:
        ok = ok && _CameraIsValid() && PanFrames >= 1 && PanFrames <= 99;
        break;
    case 29:
        // Both ranges must be non-empty and hold their start angle, ends included. A tilt of -30
        // to 30 accepts a start of 30 but not 40. The invalid marks set in evtES_PanTilt fail
        // these tests.
        ok = ok && TiltFrames <= 99 && TiltMinAngle >= -90 && TiltMinAngle < TiltMaxAngle &&
             TiltMaxAngle <= 90 && TiltMinAngle <= TiltStartAngle &&
             TiltStartAngle <= TiltMaxAngle && PanMinAngle >= 0 && PanMinAngle < PanMaxAngle &&
             PanMaxAngle <= 360 && PanMinAngle <= PanStartAngle && PanStartAngle <= PanMaxAngle &&
             _CameraIsValid() && PanFrames >= 1 && PanFrames <= 99;
        break;
    case 39:
    case 40:
    case 41:
        // The reads only prove that the texts are readable, and v is not used further; the limits
        // apply to the members. A movie needs at least 2 frames.
        ok = ok && ReadAngle(*this, kViewAngle, v) && ViewAngle > 0 && ViewAngle < 180 &&
             ReadNumber(*this, kFrames, v) && Frames > 1;
        break;
    default:
        break;
    }
    EnableControl(kvoIdOK, ok ? 1 : 0);
}

short kvoRenFileDlgC::evtSYS_OID_OK(kvoEvent& event) {
    if (event.Reason() != kEvPushClick) return 0;
    // This box has no click handler in DispatchEvent, so its state is collected here, before the
    // dialog closes.
    if (auto* option = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kObjectOption)))
        ObjectMovieOption = option->IsChecked() == 1 ? 1 : 0;
    const std::string ini = DialogsIni();
    if (!ini.empty()) IniFile(ini, true).PutBool(kSection, kOpenKey, OpenResultedImage != 0);
    event.SetHandled();
    Terminate(1);
    return 1;
}

// Asks for a picture with the type left open to the user. The arguments are in and out, and are
// written only when the dialog ends with 1.
short RENFILEDLG_AskImage(int32_t& mode, short& type, uint32_t& width, uint32_t& height) {
    kvoRenFileDlgC dialog(0, 1);
    dialog.RenderMode = mode;
    dialog.ImageType = type;
    dialog.ImageWidth = width;
    dialog.ImageHeight = height;
    // The ratio comes from the given size, 800 by 600 giving about 1.333, and being positive it
    // starts out locked. If either side is 0 there is no ratio and the division is avoided.
    dialog.AspectRatio = width && height ? double(width) / double(height) : 0.0;
    if (RENFILEDLG_Run(dialog) != 1) return 0;
    mode = dialog.RenderMode;
    type = dialog.ImageType;
    width = dialog.ImageWidth;
    height = dialog.ImageHeight;
    return 1;
}

// Asks for a movie of one fixed form; any other form returns 0 without a dialog. The record is
// changed only after OK.
short RENFILEDLG_AskMovie(unsigned short form, RENFILEDLG_Movie& movie) {
    if (form != 39 && form != 40 && form != 41 && form != 65) return 0;
    kvoRenFileDlgC dialog(form, 1);
    dialog.RenderMode = movie.mode;
    dialog.ImageType = short(form);
    dialog.ImageWidth = movie.width;
    dialog.ImageHeight = movie.height;
    // Infinity passes the first test, hence the second. With 0 the lock is disabled and both sizes
    // can be typed freely.
    dialog.AspectRatio = movie.aspect > 0 && std::isfinite(movie.aspect) ? movie.aspect : 0.0;
    // An angle outside 0 to 180 is not taken over, so the dialog keeps the view angle it was built
    // with.
    if (movie.fieldOfView > 0 && movie.fieldOfView < 180) dialog.ViewAngle = movie.fieldOfView;
    dialog.Frames = movie.frames;
    dialog.SetCameraEye(movie.eye);
    dialog.SetCameraRef(movie.ref);
    // The renderer's movie texts, kept as the user leaves them for the next movie.
    dialog.SetMovieDesc(kvoRenderWorld::GetMovieDesc(nullptr, 0));
    dialog.SetMovieCopyright(kvoRenderWorld::GetMovieCopyright(nullptr, 0));
    if (RENFILEDLG_Run(dialog) != 1) return 0;
    // Each text is handed on before the next is fetched, because both getters return the same
    // buffer here.
    kvoRenderWorld::SetMovieDesc(dialog.GetMovieDesc(nullptr, 0));
    kvoRenderWorld::SetMovieCopyright(dialog.GetMovieCopyright(nullptr, 0));
    movie.mode = dialog.RenderMode;
    movie.width = dialog.ImageWidth;
    movie.height = dialog.ImageHeight;
    movie.fieldOfView = dialog.ViewAngle;
    movie.frames = dialog.Frames;
    movie.eye = dialog.GetCameraEye();
    movie.ref = dialog.GetCameraRef();
    return 1;
}
