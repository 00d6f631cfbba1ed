// The Colors, Grid, Copying and Select pages of the preferences dialog.

#include "foundation/applog/msglog.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/textformat/strformat.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/prefsdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "model/annotations/dcmcolors.h"
#include "model/annotations/pict.h"
#include "model/exchange/folder_c.h"
#include "model/globals/globals.h"
#include "model/views/rgbtable.h"
#include "model/views/view.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_toolkit.h"
#include "platform/system/sys_windows.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// A null page manager gives a null dialog. The page constructors hand this result to the base
// class before they test Join, so it has to cope with null.
kvoDialog* DialogOf(kvoListPgMgrControl* pages) {
    return pages ? static_cast<kvoDialog*>(pages->GetParentDlg()) : nullptr;
}

// Page layout is written in offsets from the page's own corner, and this turns them into dialog
// coordinates. With page.left at 100, an offset of 4 becomes 104. The sums are made as int and
// narrowed to the short that kvoRect takes.
kvoRect At(const kvoRect& page, int left, int top, int right, int bottom) {
    return kvoRect(static_cast<short>(page.left + left), static_cast<short>(page.top + top),
                   static_cast<short>(page.left + right), static_cast<short>(page.top + bottom));
}

// A rectangle the page paints itself, in the dialog's coordinates as painting takes them.
kvoRect Drawn(kvoListPgMgrControl* pages, const kvoRect& page, int left, int top, int right,
              int bottom) {
    kvoRect r = At(page, left, top, right, bottom);
    // Controls take the rectangle from At as it is. Rectangles the page paints by hand go through
    // SlideRect as well, which shifts r in place.
    pages->PageMgr().SlideRect(r, 1);
    return r;
}

bool Clicked(const kvoEvent& event) {
    return event.m_reason == kEvPushClick;
}
bool Changed(const kvoEvent& event) {
    return event.m_reason == kEvCheckClick;
}
bool SelectionChanged(const kvoEvent& event) {
    return event.m_reason == kEvSelChange;
}

// The colour table's name of a colour, or its channels.
std::string ColourName(RGB8 c) {
    // Without a colour table the channels are written out, so pure red reads "255,0,0". That text
    // needs at most 11 characters, well within the buffer.
    char buffer[80] = {};
    if (rgbTable) return rgbTable->RGBToName(c, buffer, sizeof buffer, 0);
    std::snprintf(buffer, sizeof buffer, "%d,%d,%d", c.red, c.green, c.blue);
    return buffer;
}

// The system colour picker (modal) on colour; true when accepted.
bool PickColour(RGB8& colour) {
    short index = -1;
    // The picker works on a copy, so a cancelled dialog leaves the caller's colour as it was.
    // Callers pass a page's working colour and refresh the controls only on true.
    RGB8 picked = colour;
    const bool accepted = G2D_PickColor(&index, &picked, 0, 1) != 0;
    if (accepted) colour = picked;
    return accepted;
}

// The colour is drawn first and the black pass second, over the same rectangle. Black stays the
// current drawing colour afterwards, so a painter that goes on drawing has to set its own colour.
void PaintSwatch(const kvoRect& r, RGB8 colour) {
    G2D_setRGBcolor(colour);
    G2D_rect(2, r.left, r.top, r.right, r.bottom, 0);
    G2D_setRGBcolor(RGB8(0, 0, 0));
    G2D_rect(5, r.left, r.top, r.right, r.bottom, 0);
}

// An owner-drawn rectangle of a page is painted again (at once while the dialog is shown).
void Redraw(kvoDialog* dialog, const kvoRect& r) {
    // Page constructors get here through RevertSettings, when the dialog may not have a system
    // object yet. There is nothing to invalidate then, and the request is dropped.
    if (dialog && dialog->GetSysObj()) SYS_InvalidateRect(dialog->GetSysObj(), r, 1);
}

// The DispatchEvent methods that paint test this without looking at the control id, because a
// paint event concerns the hand-drawn rectangles of the page as a whole.
bool IsPaint(const kvoEvent& event) {
    return event.m_group == 1 && event.m_reason == 260;
}

// A whole number of a field, as the toolkit reads counts: the magnitude of the value, in 16
// bits; 0 when the text is no number.
unsigned short FieldCount(kvoDialog* dialog, unsigned id) {
    // "-3.7" is cut to -3 and gives 3, "65537" wraps to 1 and "65536" wraps to 0. Callers
    // therefore raise a 0 to 1 before they divide by the count or store it.
    double value = 0;
    if (!dialog->GetControlText(id, &value) || !std::isfinite(value)) return 0;
    const double magnitude = std::fabs(std::trunc(value));
    // The remainder is taken while the value is still a double, because converting a double that
    // is too large for the integer type is undefined. After fmod the value is below 65536 and
    // fits.
    return static_cast<unsigned short>(
        static_cast<unsigned long long>(std::fmod(magnitude, 65536.0)));
}

// Showing and saving a length must use the same unit, or the number in the field would change its
// meaning between the two. Both grid methods ask here, and get unit 1 while the preferences or
// their units group are absent.
short PreferredUnit() {
    return prefs && prefs->m_units ? prefs->m_units->m_unitType : 1;
}

} // namespace

// ---- Colors ----

namespace {

// The extensions the picture drop-down lists; the group reads only those CheckExtensionSupported
// accepts.
const char* const kPictureExtensions[] = {
    "bmp", "gif", "hdr", "ico", "jpg", "jpeg", "pbm", "pgm", "png", "ppm", "tga", "tif", "wbmp",
    "xpm", "cut", "g3",  "iff", "lbm", "jng",  "koa", "mng", "pcd", "pcx", "psd", "ras", "sgi"};

// Only the text after the last dot counts, compared in lower case: "Brick.JPG" gives "jpg" and is
// listed, while a name without a dot is refused.
bool ListedPicture(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // plain char can hold for letters outside ASCII.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* known : kPictureExtensions)
        if (ext == known) return true;
    return false;
}

} // namespace

// The page holds a working copy of the colour settings: the constructor builds the controls,
// RevertSettings fills the copy from the group, DispatchEvent changes the copy, and SaveSettings
// writes it back. If Join fails no control is created, which is why the other methods test the
// control pointers before using them.
kvoColorPrefsPage::kvoColorPrefsPage(kvoColorPrefsGroup* group, kvoListPgMgrControl* pages)
    : kvoPrefsCtlPage(group, DialogOf(pages)), m_colors(group) {
    if (!Join(pages)) return;
    const kvoRect r = PageRect();
    const int W = r.right - r.left, H = r.bottom - r.top;
    Add(new kvoGroupControl(m_dialog, 143, 0, SS_Text(kStr2596_Background).c_str(),
                            At(r, 0, 0, W, 94)));
    Add(new kvoPushBtnControl(m_dialog, kBackground, 0, SS_Text(kStr2597_Color).c_str(),
                              At(r, 4, 17, 58, 36)));
    // The index of a swatch is fixed by what _Paint puts in it: 0 is the background, 1 the second
    // gradient colour and 2 the foreground.
    m_swatches[0] = Drawn(pages, r, 62, 15, 84, 37);
    Add(new kvoTextControl(m_dialog, kBackgroundName, 0, "", At(r, 88, 18, W - 74, 31)));
    m_gradientBox =
        Add(new kvoCheckBtnControl(m_dialog, kGradient, 0, SS_Text(kStr5280_Gradient).c_str(),
                                   At(r, W - 70, 17, W - 4, 31), nullptr));
    Add(new kvoPushBtnControl(m_dialog, kBackground2, 0, SS_Text(kStr2597_Color).c_str(),
                              At(r, 4, 43, 58, 62)));
    m_swatches[1] = Drawn(pages, r, 62, 41, 84, 63);
    Add(new kvoTextControl(m_dialog, kBackground2Name, 0, "", At(r, 88, 44, W - 74, 57)));
    m_pictureBox = Add(new kvoCheckBtnControl(m_dialog, kPicture, 0,
                                              SS_Text(kStr5483_BackgroundPicture).c_str(),
                                              At(r, 4, 70, 124, 86), nullptr));
    m_pictures = Add(new kvoDropDownControl(m_dialog, kPictures, 0, At(r, 126, 68, W - 4, 88)));
    // The textures folder's pictures, sorted without case.
    kvoFolder textures(12, "", "", 1, 31);
    // Sorting comes before the loop because the items are added in the folder's order, and
    // _SynchPicture offers the first of them when no picture is named. An entry is added only if
    // its name can be read, holds no '/' and has a listed extension.
    textures.Sort(1);
    std::string name;
    for (int i = 0; i < textures.Qty(); ++i)
        if (textures.GetName(i, name) && name.find('/') == std::string::npos && ListedPicture(name))
            m_pictures->AddItem(name.c_str(), 0);
    Add(new kvoGroupControl(m_dialog, 144, 0, SS_Text(kStr2599_Foreground).c_str(),
                            At(r, 0, 99, W, 142)));
    Add(new kvoPushBtnControl(m_dialog, kForeground, 0, SS_Text(kStr2597_Color).c_str(),
                              At(r, 4, 116, 58, 135)));
    m_swatches[2] = Drawn(pages, r, 62, 114, 84, 136);
    Add(new kvoTextControl(m_dialog, kForegroundName, 0, "", At(r, 88, 118, W - 74, 131)));
    Add(new kvoGroupControl(m_dialog, 145, 0, SS_Text(kStr2211_Preview).c_str(),
                            At(r, 0, 147, W, H - 4)));
    // The preview spans the rest of the page, so its height depends on the page's.
    // _UpdatePreviewBgImage takes the picture's size from it, so it has to be set before
    // RevertSettings runs.
    m_preview = Drawn(pages, r, 8, 166, W - 8, H - 12);
    // This comes last because it writes to the controls created above and repaints the rectangles
    // set above.
    RevertSettings();
}

kvoColorPrefsPage::~kvoColorPrefsPage() = default;

// The swatches and the preview are not controls, so showing the page's controls does not bring
// them back. They are invalidated here after the base class has activated the page.
short kvoColorPrefsPage::Activate(short show, short focus) {
    const short result = kvoPrefsCtlPage::Activate(show, focus);
    if (show) _Redraw();
    return result;
}

// The swatches and the preview are painted again.
void kvoColorPrefsPage::_Redraw() {
    for (const kvoRect& swatch : m_swatches)
        Redraw(m_dialog, swatch);
    Redraw(m_dialog, m_preview);
}

// Takes the chosen item of the list as the picture's name and loads a preview of it. The list is
// the source here, so callers that start from m_pictureName must select that item first. With no
// item chosen both the name and the preview are cleared.
void kvoColorPrefsPage::_UpdatePreviewBgImage() {
    char chosen[kvoColorPrefsGroup::kMaxImageName + 1] = {};
    if (!m_pictures || !m_pictures->GetCurItem(chosen, sizeof chosen) || !chosen[0]) {
        m_pictureName.clear();
        m_previewPicture.reset();
        return;
    }
    // The name is taken before the kind is checked, so a file of an unsupported kind is still the
    // page's choice and is passed to the group on saving.
    m_pictureName = chosen;
    // An unsupported kind keeps the preview as it was; a file that does not decode shows none.
    if (!CheckExtensionSupported(m_pictureName)) return;
    const std::string path = PREFS_TexturePath(m_pictureName);
    // The old preview is dropped before the path is tested, so a name that leads to no file does
    // not go on showing the previous picture.
    m_previewPicture.reset();
    if (path.empty()) return;
    auto picture = std::make_unique<PictClass>(path.c_str());
    // The picture is scaled to a square as high as the preview: with top 166 and bottom 300 that
    // is 134 by 134. _Paint later gives DrawImage the full width of the preview. The side must be
    // positive before the cast, since a negative one would turn into a huge unsigned size.
    const short side = static_cast<short>(m_preview.bottom - m_preview.top);
    if (!picture->LoadError() && side > 0)
        picture->Rescale(static_cast<unsigned>(side), static_cast<unsigned>(side));
    // LoadError is asked again because the rescaling in between can fail too. Only a picture with
    // pixels becomes the preview, so _Paint need only test the pointer.
    if (!picture->LoadError() && !picture->Pixels().empty()) m_previewPicture = std::move(picture);
}

// Copies the working colours and the gradient switch to the controls. The second colour's button
// and name are usable only while the gradient is on. The picture controls are left to
// _SynchPicture, so that picking a colour does not load the picture again.
void kvoColorPrefsPage::_SynchControls() {
    if (!m_dialog || !m_gradientBox) return;
    m_gradientBox->SetChecked(m_gradient ? 1 : 0);
    m_dialog->EnableControl(kBackground2, m_gradient);
    m_dialog->EnableControl(kBackground2Name, m_gradient);
    m_dialog->SetControlText(kBackgroundName,
                             (SS_Text(kStr2598_Background) + ColourName(m_background)).c_str());
    m_dialog->SetControlText(kBackground2Name,
                             (SS_Text(kStr2598_Background) + ColourName(m_background2)).c_str());
    m_dialog->SetControlText(kForegroundName,
                             (SS_Text(kStr2600_Foreground) + ColourName(m_foreground)).c_str());
    _Redraw();
}

// Brings the picture box, the list and the preview in line with m_picture and m_pictureName. The
// list is enabled only while the picture is switched on, but the name and its preview are prepared
// either way.
void kvoColorPrefsPage::_SynchPicture() {
    if (!m_dialog || !m_pictureBox || !m_pictures) return;
    m_pictureBox->SetChecked(m_picture ? 1 : 0);
    m_dialog->EnableControl(kPictures, m_picture);
    // The suffix in SetCurItem(0u) selects the overload that takes an index. A plain 0 could
    // convert to the text pointer just as well.
    if (m_pictureName.empty()) {
        // The first file is offered; it becomes the name once chosen or switched on.
        m_pictures->SetCurItem(0u);
        m_previewPicture.reset();
    } else {
        // A kept name the folder no longer lists stays an item, and the choice.
        if (!m_pictures->SetCurItem(m_pictureName.c_str())) {
            m_pictures->AddItem(m_pictureName.c_str(), 0);
            m_pictures->SetCurItem(m_pictureName.c_str());
        }
        // This has to follow the selection above, because it reads the name back from the chosen
        // item.
        _UpdatePreviewBgImage();
    }
    _Redraw();
}

// The preview's ground is chosen in the order picture, gradient, plain colour. A picture that is
// switched on but has no loaded preview falls through to the gradient or the plain colour. The
// sample text is drawn last so that it lies on top of whichever was used.
void kvoColorPrefsPage::_Paint() {
    PaintSwatch(m_swatches[0], m_background);
    if (m_picture && m_previewPicture) {
        DrawImage(m_previewPicture.get(), m_preview.left, m_preview.top, m_preview.right,
                  m_preview.bottom);
    } else if (m_gradient) {
        // Both the top and the bottom row are painted, hence the + 1: top 166 and bottom 300 give
        // 135 rows, with i from 0 to 134 and y from 166 to 300.
        const long n = m_preview.bottom - m_preview.top + 1;
        for (long i = 0; i < n; ++i) {
            G2D_setRGBcolor(PREFS_GradientRow(m_background, m_background2, i, n));
            const short y = static_cast<short>(m_preview.top + i);
            G2D_line2d(m_preview.left, y, m_preview.right, y);
        }
    } else {
        G2D_setRGBcolor(m_background);
        G2D_rect(2, m_preview.left, m_preview.top, m_preview.right, m_preview.bottom, 0);
    }
    // The second swatch appears only with the gradient on, in step with its button, which
    // _SynchControls disables otherwise.
    if (m_gradient) PaintSwatch(m_swatches[1], m_background2);
    PaintSwatch(m_swatches[2], m_foreground);
    const std::string sample = SS_Text(kStr2601_SampleText);
    // The text starts half its width left of the middle and half its height below it. With the
    // preview from 8 to 208 across and 166 to 300 down, a sample 60 wide and 12 high is written at
    // x = 78, y = 239.
    short height = 0;
    const short width = G2D_getstrwidth(sample.c_str(), &height);
    G2D_setRGBcolor(m_foreground);
    G2D_writes(
        static_cast<short>(m_preview.left + (m_preview.right - m_preview.left) / 2 - width / 2),
        static_cast<short>(m_preview.top + (m_preview.bottom - m_preview.top) / 2 + height / 2),
        sample.c_str());
}

// Changes made here stay in the page's working copy until SaveSettings. An event the page has
// dealt with is marked as handled and answered with 1, and everything else returns 0.
short kvoColorPrefsPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (IsPaint(event)) {
        _Paint();
        event.SetHandled();
        return 1;
    }
    // The pointer leads into the working copy, so one branch serves all three colour buttons. It
    // is null for any other id, which lets the event go on to the tests below.
    RGB8* colour = id == kBackground    ? &m_background
                   : id == kBackground2 ? &m_background2
                   : id == kForeground  ? &m_foreground
                                        : nullptr;
    if (colour && Clicked(event)) {
        if (PickColour(*colour)) _SynchControls();
        event.SetHandled();
        return 1;
    }
    // The state is read from the box and not toggled here, so a click that arrives under both
    // reasons ends with the same value.
    if (id == kGradient && (Changed(event) || Clicked(event))) {
        m_gradient = m_gradientBox->IsChecked() ? 1 : 0;
        _SynchControls();
        event.SetHandled();
        return 1;
    }
    if (id == kPicture && m_pictureBox && (Changed(event) || Clicked(event))) {
        m_picture = m_pictureBox->IsChecked() ? 1 : 0;
        m_dialog->EnableControl(kPictures, m_picture);
        // Switching the picture on takes over the item the list is offering, which is how the
        // first file becomes the name when none was set. Switching it off keeps the name and the
        // loaded preview, so a second tick can bring them back.
        if (m_picture) _UpdatePreviewBgImage();
        _Redraw();
        event.SetHandled();
        return 1;
    }
    // Choosing an item updates the name and the preview only, and the picture switch stays as it
    // is.
    if (id == kPictures && SelectionChanged(event)) {
        _UpdatePreviewBgImage();
        _Redraw();
        event.SetHandled();
        return 1;
    }
    return 0;
}

// Hands the working copy to the group, lets the base class save, and then acts on what has
// changed. The two boxes are read once more first, so that their present state counts even if no
// event arrived.
short kvoColorPrefsPage::SaveSettings() {
    if (m_gradientBox) m_gradient = m_gradientBox->IsChecked() ? 1 : 0;
    if (m_pictureBox) m_picture = m_pictureBox->IsChecked() ? 1 : 0;
    m_colors->SetForeground(m_foreground);
    m_colors->SetBackground(m_background, m_background2);
    m_colors->SetEnableGradient(m_gradient);
    // The stored values are compared before the base class saves, because the warning further down
    // depends on what was stored until now.
    const bool pictureChanged =
        m_picture != m_colors->m_storedBgImage || m_pictureName != m_colors->m_storedBgImageName;
    m_colors->SetEnableBgImage(m_picture);
    m_colors->m_bgImageName = m_pictureName;
    // Both earlier background colours are kept as copies for the same reason: the comparison after
    // the save needs the state from before it.
    const RGB8 before = m_colors->m_storedBackground, before2 = m_colors->m_storedBackground2;
    kvoPrefsCtlPage::SaveSettings();
    // Views clear to the background colour: they show a new one at once.
    if (before != m_background || before2 != m_background2) G2D_SetBackGroundColor(0, m_background);
    // A picture that could not be loaded is told; the views keep their plain background.
    if (pictureChanged && m_picture && !m_pictureName.empty() && m_dialog &&
        !m_colors->GetBackgroundImage()) {
        // The group's status, read after GetBackgroundImage has been called in the condition,
        // decides between the two texts: one for a missing file, the other for the remaining
        // failures. The test on pictureChanged keeps the warning from coming back on each later
        // save of the same choice.
        const unsigned text =
            m_colors->m_bgImageStatus == kvoColorPrefsGroup::kBgMissing ? 5856 : 5857;
        char message[600];
        // The text from the string table is itself the format, so both texts must take exactly one
        // string, the picture's name. A result longer than the buffer is cut off.
        std::snprintf(message, sizeof message, SS_Text(text).c_str(), m_pictureName.c_str());
        m_dialog->ShowMsgBox(1, message, SS_Text(kStr25_Warning).c_str());
    }
    return 1;
}

// Discards unsaved edits by copying the group's values over the working copy. All members are
// copied before the controls are touched, since each synch method ends in a repaint that shows the
// colours, the gradient and the picture together.
short kvoColorPrefsPage::RevertSettings() {
    m_foreground = m_colors->m_foreground;
    m_background = m_colors->m_background;
    m_background2 = m_colors->m_background2;
    m_gradient = m_colors->m_enableGradient;
    m_picture = m_colors->m_enableBgImage;
    m_pictureName = m_colors->m_bgImageName;
    _SynchControls();
    _SynchPicture();
    return 1;
}

// ---- Grid ----

kvoGridPrefsPage::kvoGridPrefsPage(kvoGridPrefsGroup* group, kvoListPgMgrControl* pages)
    : kvoPrefsCtlPage(group, DialogOf(pages)), m_gridGroup(group) {
    // If the page cannot join, no control is created. _SynchControls and SaveSettings detect this
    // by looking for the kGridX field.
    if (!Join(pages)) return;
    const kvoRect r = PageRect();
    const int W = r.right - r.left, half = W / 2;
    // Each row gives the ids of a label, its text and its edit field, with the place of the pair
    // on the page. For W = 300, half is 150 and kDivX has left = 154: its label runs from 160 to
    // 214 and its field from 216 to 296.
    struct Row {
        unsigned label, text, field;
        int left, top;
    } const rows[] = {{600, 150, kGridX, 0, 16},         {602, 151, kGridY, 0, 40},
                      {604, 2651, kDivX, half + 4, 16},  {606, 2652, kDivY, half + 4, 40},
                      {608, 2657, kSizeX, half + 4, 86}, {610, 2658, kSizeY, half + 4, 110}};
    Add(new kvoGroupControl(m_dialog, 619, 0, SS_Text(kStr2649_GridSpacing).c_str(),
                            At(r, 0, 0, half, 65)));
    Add(new kvoGroupControl(m_dialog, 620, 0, SS_Text(kStr2650_SnapDivisions).c_str(),
                            At(r, half + 4, 0, W, 65)));
    Add(new kvoGroupControl(m_dialog, 621, 0, SS_Text(kStr2653_GridStyle).c_str(),
                            At(r, 0, 70, half, 135)));
    Add(new kvoGroupControl(m_dialog, 622, 0, SS_Text(kStr2656_GridSize).c_str(),
                            At(r, half + 4, 70, W, 135)));
    for (const Row& row : rows) {
        Add(new kvoTextControl(m_dialog, row.label, 0, SS_Text(row.text).c_str(),
                               At(r, row.left + 6, row.top, row.left + 60, row.top + 18)));
        Add(new kvoEditControl(m_dialog, row.field, 0, "",
                               At(r, row.left + 62, row.top, row.left + half - 8, row.top + 18)));
    }
    // The two buttons share one radio group, so choosing dots clears lines. SaveSettings relies on
    // this and reads the dots button alone.
    m_style.AddRadioBtn(Add(new kvoRadioBtnControl(
        m_dialog, kDots, 0, SS_Text(kStr2654_Dots).c_str(), At(r, 8, 86, half - 4, 104))));
    m_style.AddRadioBtn(Add(new kvoRadioBtnControl(
        m_dialog, kLines, 0, SS_Text(kStr2655_Lines).c_str(), At(r, 8, 110, half - 4, 128))));
    Add(new kvoGroupControl(m_dialog, 623, 0, SS_Text(kStr2661_GridColor).c_str(),
                            At(r, 0, 140, W, 172)));
    Add(new kvoPushBtnControl(m_dialog, kColor, 0, SS_Text(kStr2597_Color).c_str(),
                              At(r, 4, 150, 58, 168)));
    // The swatch is painted by DispatchEvent, so its rectangle has to be kept, while the controls
    // around it can be found again by id.
    m_swatch = Drawn(pages, r, 62, 148, 84, 170);
    Add(new kvoTextControl(m_dialog, kColorName, 0, SS_Text(kStr2662_NoColor).c_str(),
                           At(r, 88, 152, W - 4, 166)));
    Add(new kvoCheckBtnControl(m_dialog, kGridOn, 0, SS_Text(kStr2659_ShowGridAtStart).c_str(),
                               At(r, 4, 178, W - 4, 194), nullptr));
    Add(new kvoCheckBtnControl(m_dialog, kSnapOn, 0, SS_Text(kStr2660_SnapToGridAt).c_str(),
                               At(r, 4, 198, W - 4, 214), nullptr));
    RevertSettings();
}

// Shows the working copy in the controls. The grid spacing is converted to the preferred unit, and
// the snap spacing is shown as the number of divisions per grid step, not as a length.
void kvoGridPrefsPage::_SynchControls() {
    if (!m_dialog || !m_dialog->FindCtl(kGridX)) return;
    const short unit = PreferredUnit();
    m_dialog->SetControlText(kGridX, UNIT_ConvertTo(m_gridDX, unit), 0, 16);
    m_dialog->SetControlText(kGridY, UNIT_ConvertTo(m_gridDY, unit), 0, 16);
    // A spacing of 1.0 with a snap of 0.25 gives 4. The small addition guards against a quotient
    // just below a whole number: 0.3 / 0.1 comes out slightly under 3 and would be cut to 2. A
    // snap of zero or less, or a quotient that is not finite, counts as one division.
    auto divisions = [](double grid, double snap) {
        return snap > 0 && std::isfinite(grid / snap) ? static_cast<unsigned>(grid / snap + 1e-9)
                                                      : 1u;
    };
    m_dialog->SetControlText(kDivX, divisions(m_gridDX, m_snapDX));
    m_dialog->SetControlText(kDivY, divisions(m_gridDY, m_snapDY));
    m_dialog->SetControlText(kSizeX, m_sizeX);
    m_dialog->SetControlText(kSizeY, m_sizeY);
    // The dynamic_cast covers both a control that is absent and one of another kind, and either is
    // passed over.
    if (auto* b = dynamic_cast<kvoRadioBtnControl*>(m_dialog->FindCtl(kDots)))
        b->SetChecked(m_dots ? 1 : 0);
    if (auto* b = dynamic_cast<kvoRadioBtnControl*>(m_dialog->FindCtl(kLines)))
        b->SetChecked(m_dots ? 0 : 1);
    if (auto* b = dynamic_cast<kvoCheckBtnControl*>(m_dialog->FindCtl(kGridOn)))
        b->SetChecked(m_gridOn ? 1 : 0);
    if (auto* b = dynamic_cast<kvoCheckBtnControl*>(m_dialog->FindCtl(kSnapOn)))
        b->SetChecked(m_snapOn ? 1 : 0);
    m_dialog->SetControlText(kColorName, ColourName(m_color).c_str());
    Redraw(m_dialog, m_swatch);
}

// Only painting and the colour button need attention while the page is open. The edit fields,
// radio buttons and boxes are left alone until SaveSettings reads them.
short kvoGridPrefsPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (IsPaint(event)) {
        PaintSwatch(m_swatch, m_color);
        event.SetHandled();
        return 1;
    }
    if (id == kColor && Clicked(event)) {
        if (PickColour(m_color)) _SynchControls();
        event.SetHandled();
        return 1;
    }
    return 0;
}

// Reads the controls straight into the group, except for the colour, which is kept in m_color. If
// the page was never built there is nothing to read, and only the base class saves.
short kvoGridPrefsPage::SaveSettings() {
    if (!m_dialog || !m_dialog->FindCtl(kGridX)) return kvoPrefsCtlPage::SaveSettings();
    kvoGridPrefsGroup& g = *m_gridGroup;
    const short unit = PreferredUnit();
    double value = 0;
    // A field that holds no number leaves the group's spacing as it was. The value is converted
    // back from the same unit _SynchControls used to show it.
    if (m_dialog->GetControlText(kGridX, &value)) g.GridDX = UNIT_ConvertFrom(value, unit);
    if (m_dialog->GetControlText(kGridY, &value)) g.GridDY = UNIT_ConvertFrom(value, unit);
    // The snap spacing is always an exact division of the grid spacing.
    g.SnapDX = g.GridDX / std::max<unsigned short>(FieldCount(m_dialog, kDivX), 1);
    g.SnapDY = g.GridDY / std::max<unsigned short>(FieldCount(m_dialog, kDivY), 1);
    // Keeps a size between 1 and 9999 and writes the result back, so the field shows what is
    // stored: "0" becomes 1 and "12000" becomes 9999. FieldCount wraps at 65536 before the limits
    // are applied, so "65537" gives 1.
    auto size = [&](unsigned id) {
        const unsigned short n = std::clamp<unsigned short>(FieldCount(m_dialog, id), 1, 9999);
        m_dialog->SetControlText(id, n);
        return n;
    };
    g.SizeX = size(kSizeX);
    g.SizeY = size(kSizeY);
    if (auto* b = dynamic_cast<kvoRadioBtnControl*>(m_dialog->FindCtl(kDots)))
        g.DisplayAsDots = b->IsChecked() != 0;
    if (auto* b = dynamic_cast<kvoCheckBtnControl*>(m_dialog->FindCtl(kGridOn)))
        g.GridOnAtStart = b->IsChecked() ? 1 : 0;
    if (auto* b = dynamic_cast<kvoCheckBtnControl*>(m_dialog->FindCtl(kSnapOn)))
        g.SnapOnAtStart = b->IsChecked() ? 1 : 0;
    g.GridColor = m_color;
    // The group has to be complete before the base class saves it. The revert that follows reloads
    // the working copy from the group, so the page shows the values as kept, such as a division
    // count raised from 0 to 1.
    kvoPrefsCtlPage::SaveSettings();
    RevertSettings();
    return 1;
}

// Loads the working copy from the group and then shows it. SaveSettings ends with this call too,
// so it must read the group's current members.
short kvoGridPrefsPage::RevertSettings() {
    const kvoGridPrefsGroup& g = *m_gridGroup;
    m_gridDX = g.GridDX;
    m_gridDY = g.GridDY;
    m_snapDX = g.SnapDX;
    m_snapDY = g.SnapDY;
    m_sizeX = g.SizeX;
    m_sizeY = g.SizeY;
    m_dots = g.DisplayAsDots ? 1 : 0;
    m_gridOn = g.GridOnAtStart;
    m_snapOn = g.SnapOnAtStart;
    m_color = g.GridColor;
    _SynchControls();
    return 1;
}

// Sets the defaults in the working copy and the controls, and leaves the group alone until
// SaveSettings. The snap of 0.25 against a grid of 1.0 appears as 4 divisions. As SaveSettings
// reads the controls, the synch at the end is what carries these values over.
short kvoGridPrefsPage::FactorySettings() {
    m_gridDX = m_gridDY = 1.0;
    m_snapDX = m_snapDY = 0.25;
    m_sizeX = m_sizeY = 3;
    m_dots = m_gridOn = m_snapOn = 0;
    m_color = RGB8(0, 0, 0);
    _SynchControls();
    return 1;
}

// ---- Copying ----

kvoCopyingPrefsPage::kvoCopyingPrefsPage(kvoCopyingPrefsGroup* group, kvoListPgMgrControl* pages)
    : kvoPrefsCtlPage(group, DialogOf(pages)), m_copying(group) {
    // The page has one drag-copy mode for each object kind but only one set of radio buttons.
    // m_kind says which kind the buttons are showing, and m_modesByKind holds the modes of both.
    if (!Join(pages)) return;
    const kvoRect r = PageRect();
    const int W = r.right - r.left;
    Add(new kvoTextControl(m_dialog, 1204, 0, SS_Text(kStr2605_ObjectType).c_str(),
                           At(r, 0, 4, 90, 20)));
    m_objType = Add(new kvoDropDownControl(m_dialog, kObjType, 0, At(r, 94, 2, W - 4, 80)));
    Add(new kvoGroupControl(m_dialog, 1208, 0,
                            ("Option" + SS_Text(kStr5293_SForDraggedCopies)).c_str(),
                            At(r, 0, 28, W, 84)));
    m_modes.AddRadioBtn(Add(new kvoRadioBtnControl(
        m_dialog, kMode0, 0, SS_Text(kStr5294_IndependentCopy).c_str(), At(r, 8, 44, W - 8, 60))));
    m_modes.AddRadioBtn(Add(new kvoRadioBtnControl(m_dialog, kMode2, 0,
                                                   SS_Text(kStr5295_ParametricInstance).c_str(),
                                                   At(r, 8, 62, W - 8, 78))));
    Add(new kvoGroupControl(m_dialog, 1209, 0, SS_Text(kStr5388_MoveConfirmation).c_str(),
                            At(r, 0, 90, W, 170)));
    Add(new kvoCheckBtnControl(m_dialog, kConfirm, 0, SS_Text(kStr5385_ConfirmLongMoves).c_str(),
                               At(r, 8, 106, W - 8, 122), nullptr));
    m_percent = Add(new kvoDropDownControl(m_dialog, kPercent, 0, At(r, 8, 126, 80, 220)));
    Add(new kvoTextControl(m_dialog, 1204, 0, SS_Text(kStr5386_OfObjectsSize).c_str(),
                           At(r, 84, 128, W - 8, 144)));
    Add(new kvoTextControl(m_dialog, 1204, 0, SS_Text(kStr5387_MinimumLength).c_str(),
                           At(r, 8, 148, 120, 164)));
    Add(new kvoEditControl(m_dialog, kMinLength, 0, "", At(r, 124, 148, 190, 164)));
    // Mode 1 copies as mode 0 does; its button stays off the page.
    m_modes.AddRadioBtn(Add(new kvoRadioBtnControl(
        m_dialog, kMode1, 0, SS_Text(kStr5296_Copy).c_str(), At(r, 10008, 10044, 10100, 10060))));
    // The position of an item is the index into m_modesByKind: 0 for solids, 1 for surfaces.
    // SaveSettings writes the two entries to the group in that order.
    m_objType->AddItem(SS_Text(kStr2176_Solid).c_str(), 0);
    m_objType->AddItem(SS_Text(kStr1579_SurfaceCreation).c_str(), 1);
    // The items are added in the order of kPercents, so that an item's index is also its index in
    // that table. DispatchEvent and _SynchControls both count on this.
    for (int32_t p : kPercents)
        m_percent->AddItem((std::to_string(p) + "%").c_str(), static_cast<unsigned>(p));
    char last[64] = {};
    {
        const IniFile ini(m_dialog->QueryIniFolderFile(nullptr, 0), false);
        ini.GetStr("Preferences", "PrefsCopyingLastObjType", "", last, sizeof last);
    }
    unsigned index = 0;
    // The last kind is looked up by its text, so a text that matches no item falls back to the
    // first one. m_kind has to be settled before RevertSettings, which shows the mode of that
    // kind.
    if (last[0] && m_objType->SetCurItem(last) && m_objType->GetCurItem(&index, nullptr, 0))
        m_kind = index < 2 ? index : 0;
    else
        m_objType->SetCurItem(0u);
    RevertSettings();
}

// Turns the radio buttons into a mode number. Mode 0 is also the answer when no button is set or
// the page has no dialog.
int32_t kvoCopyingPrefsPage::RadioMode() const {
    auto on = [&](unsigned id) {
        auto* b = m_dialog ? dynamic_cast<kvoRadioBtnControl*>(m_dialog->FindCtl(id)) : nullptr;
        return b && b->IsChecked();
    };
    return on(kMode1) ? 1 : on(kMode2) ? 2 : 0;
}

// Shows the mode of the current kind together with the move settings, which are common to both
// kinds.
void kvoCopyingPrefsPage::_SynchControls() {
    if (!m_dialog || !m_objType) return;
    const int32_t mode = m_modesByKind[m_kind];
    // A mode from the file that no button stands for shows none, and saving takes mode 0.
    if (mode < 0 || mode > 2)
        MSGLOG_AddErrorMsg("kvoCopyingPrefsPage::_SynchControls: undefined CopyMode", __FILE__,
                           __LINE__);
    // Each of the three buttons is set or cleared explicitly, so nothing remains from the kind
    // shown before.
    for (unsigned id : {kMode0, kMode1, kMode2})
        if (auto* b = dynamic_cast<kvoRadioBtnControl*>(m_dialog->FindCtl(id)))
            b->SetChecked((id == kMode0 && mode == 0) || (id == kMode1 && mode == 1) ||
                                  (id == kMode2 && mode == 2)
                              ? 1
                              : 0);
    // A percentage that is no item shows as 300%, and keeps its value until one is chosen.
    const auto* found = std::find(std::begin(kPercents), std::end(kPercents), m_movePercent);
    // Subtracting the start of the table from the entry found gives the item's index: the first
    // entry gives 0, the third gives 2.
    m_percent->SetCurItem(found == std::end(kPercents) ? 2u
                                                       : static_cast<unsigned>(found - kPercents));
    if (auto* b = dynamic_cast<kvoCheckBtnControl*>(m_dialog->FindCtl(kConfirm)))
        b->SetChecked(m_confirm ? 1 : 0);
    m_dialog->SetControlText(kMinLength, m_minLength, 0, 16);
}

short kvoCopyingPrefsPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (!m_objType) return 0;
    if (id == kObjType && SelectionChanged(event)) {
        unsigned index = 0;
        if (m_objType->GetCurItem(&index, nullptr, 0) && index < 2 && index != m_kind) {
            // The mode on the buttons belongs to the old kind and must be stored before m_kind
            // changes. Otherwise it would be filed under the new kind, and the synch would then
            // show it there. The index test above keeps m_kind within the two entries of
            // m_modesByKind.
            m_modesByKind[m_kind] = RadioMode();
            m_kind = index;
            _SynchControls();
        }
        event.SetHandled();
        return 1;
    }
    // The percentage changes only when an item is chosen, which is how a value that is not in the
    // table survives until then.
    if (id == kPercent && SelectionChanged(event)) {
        unsigned index = 0;
        if (m_percent->GetCurItem(&index, nullptr, 0) && index < std::size(kPercents))
            m_movePercent = kPercents[index];
        event.SetHandled();
        return 1;
    }
    return 0;
}

short kvoCopyingPrefsPage::SaveSettings() {
    if (m_objType && m_dialog) {
        // The mode of the kind on show exists only in the buttons until now. The other kind's mode
        // was stored when the kind was switched, so both entries are up to date after this line.
        m_modesByKind[m_kind] = RadioMode();
        m_copying->m_solidDragCopyMode = m_modesByKind[0];
        m_copying->m_surfaceDragCopyMode = m_modesByKind[1];
        if (auto* b = dynamic_cast<kvoCheckBtnControl*>(m_dialog->FindCtl(kConfirm)))
            m_confirm = b->IsChecked() ? 1 : 0;
        double length = 1.0;
        // The field is checked twice, for text that is no number and for a value that is not
        // finite. Both give a length of 1.0.
        if (!m_dialog->GetControlText(kMinLength, &length) || !std::isfinite(length)) length = 1.0;
        m_minLength = length;
        m_copying->m_confirmMove = m_confirm ? 1 : 0;
        m_copying->m_movePercent = m_movePercent;
        m_copying->m_minLength = m_minLength;
        char kind[64] = {};
        // The kind is remembered by its text, not its index, because the constructor selects the
        // item by text. Nothing is written when no item is chosen.
        if (m_objType->GetCurItem(kind, sizeof kind) && kind[0]) {
            IniFile ini(m_dialog->QueryIniFolderFile(nullptr, 0), true);
            ini.PutStr("Preferences", "PrefsCopyingLastObjType", kind);
        }
    }
    return kvoPrefsCtlPage::SaveSettings();
}

// Reloads both modes and the move settings from the group. m_kind is left alone, so the page goes
// on showing the same object kind.
short kvoCopyingPrefsPage::RevertSettings() {
    m_modesByKind[0] = m_copying->m_solidDragCopyMode;
    m_modesByKind[1] = m_copying->m_surfaceDragCopyMode;
    m_confirm = m_copying->m_confirmMove ? 1 : 0;
    m_movePercent = m_copying->m_movePercent;
    m_minLength = m_copying->m_minLength;
    _SynchControls();
    return 1;
}

// Resets the modes of both kinds, including the one that is not on show. The group keeps its
// values until SaveSettings.
short kvoCopyingPrefsPage::FactorySettings() {
    m_modesByKind[0] = m_modesByKind[1] = 0;
    m_confirm = 0;
    m_movePercent = 100;
    m_minLength = 1.0;
    _SynchControls();
    return 1;
}

// ---- Select ----

kvoSelectPrefsPage::kvoSelectPrefsPage(kvoSelectPrefsGroup* group, kvoListPgMgrControl* pages)
    : kvoPrefsCtlPage(group, DialogOf(pages)), m_select(group) {
    // The two lists get their items before RevertSettings selects from them, and the slider gets
    // its range before it is given a value.
    if (!Join(pages)) return;
    const kvoRect r = PageRect();
    const int W = r.right - r.left;
    Add(new kvoTextControl(m_dialog, 710, 0, SS_Text(kStr2666_PickBoxSize).c_str(),
                           At(r, 0, 4, 100, 20)));
    m_pickBox = Add(new kvoDropDownControl(m_dialog, kPickBox, 0, At(r, 104, 2, 164, 200)));
    Add(new kvoCheckBtnControl(m_dialog, kAmbiguity, 0,
                               SS_Text(kStr2667_AskWhichObjectAmbiguous).c_str(),
                               At(r, 0, 28, W - 4, 44), nullptr));
    Add(new kvoGroupControl(m_dialog, 711, 0, SS_Text(kStr2668_SelectionHighlight).c_str(),
                            At(r, 0, 50, W, 150)));
    Add(new kvoPushBtnControl(m_dialog, kColor, 0, SS_Text(kStr2597_Color).c_str(),
                              At(r, 6, 68, 60, 86)));
    m_swatch = Drawn(pages, r, 64, 66, 86, 88);
    Add(new kvoTextControl(m_dialog, kColorName, 0, SS_Text(kStr2669_NoColor).c_str(),
                           At(r, 90, 70, W - 6, 86)));
    Add(new kvoTextControl(m_dialog, 712, 0, "Wire Weight", At(r, 6, 96, 90, 112)));
    m_weight = Add(new kvoDropDownControl(m_dialog, kWeight, 0, At(r, 94, 94, 150, 250)));
    Add(new kvoTextControl(m_dialog, 713, 0, "Transparency", At(r, 6, 122, 90, 138)));
    Add(new kvoTextControl(m_dialog, kTransparencyText, 0, "0", At(r, 94, 122, 124, 138)));
    auto* slider =
        Add(new kvoSliderControl(m_dialog, kTransparency, 0, At(r, 128, 122, W - 6, 140)));
    slider->SetMinMax(static_cast<unsigned short>(0), static_cast<unsigned short>(100));
    Add(new kvoGroupControl(m_dialog, 714, 0, SS_Text(kStr2670_WindowSelection).c_str(),
                            At(r, 0, 156, W, 210)));
    m_extents.AddRadioBtn(Add(new kvoRadioBtnControl(
        m_dialog, kEntire, 0, SS_Text(kStr2671_ObjectsWhollyInsideWindow).c_str(),
        At(r, 8, 172, W - 8, 188))));
    m_extents.AddRadioBtn(Add(new kvoRadioBtnControl(
        m_dialog, kCrossing, 0, SS_Text(kStr2672_ObjectsInsideOrCrossing).c_str(),
        At(r, 8, 190, W - 8, 206))));
    // The lists' bounds come from the user file alone.
    unsigned short maxPick = 16, maxWeight = 4;
    {
        const IniFile ini(m_select->QryPrefsFile(nullptr, 0), false);
        maxPick = ini.GetUINT16("Select", "MaxPickSize", 16);
        maxWeight = ini.GetUINT16("Select", "MaxSelectSize", 4);
    }
    // The pick list starts at 2, so a smaller limit would leave it empty; 16 is used instead. The
    // upper limits of 100 and 10 keep a large number in the file from filling the lists without
    // end.
    if (maxPick < 2) maxPick = 16;
    maxPick = std::min<unsigned short>(maxPick, 100);
    maxWeight = std::min<unsigned short>(maxWeight, 10);
    // Only even sizes are offered: a limit of 16 gives eight items from 2 to 16, and a limit of 7
    // gives 2, 4 and 6. The weights below start at 0, so a limit of 4 gives five items.
    for (unsigned n = 2; n <= maxPick; n += 2)
        m_pickBox->AddItem(std::to_string(n).c_str(), n);
    for (unsigned n = 0; n <= maxWeight; ++n)
        m_weight->AddItem(std::to_string(n).c_str(), n);
    RevertSettings();
}

// Selects the item whose text is the value, adding it first if the list lacks it. A stored pick
// size of 5 is not among the even sizes, so "5" is appended at the end and then chosen. This keeps
// a stored value that lies outside the lists' limits from being replaced on the next save.
void kvoSelectPrefsPage::ShowValue(kvoDropDownControl* list, short value) {
    const std::string text = std::to_string(value);
    if (!list->SetCurItem(text.c_str())) {
        list->AddItem(text.c_str(), static_cast<unsigned>(value));
        list->SetCurItem(text.c_str());
    }
}

// Shows the working copy, and also makes its transparency the one in use.
void kvoSelectPrefsPage::_SynchControls() {
    if (!m_dialog || !m_pickBox) return;
    ShowValue(m_pickBox, m_pickBoxSize);
    ShowValue(m_weight, m_selectSize);
    if (auto* b = dynamic_cast<kvoCheckBtnControl*>(m_dialog->FindCtl(kAmbiguity)))
        b->SetChecked(m_ambPopup ? 1 : 0);
    if (auto* b = dynamic_cast<kvoRadioBtnControl*>(m_dialog->FindCtl(kEntire)))
        b->SetChecked(m_entire ? 1 : 0);
    if (auto* b = dynamic_cast<kvoRadioBtnControl*>(m_dialog->FindCtl(kCrossing)))
        b->SetChecked(m_entire ? 0 : 1);
    if (auto* s = dynamic_cast<kvoSliderControl*>(m_dialog->FindCtl(kTransparency)))
        s->SetValue(static_cast<unsigned short>(m_transparency));
    m_dialog->SetControlText(kTransparencyText, static_cast<int>(m_transparency));
    // Dragging the slider changes the factor in use before anything is saved. Setting it here
    // means that RevertSettings puts back the stored factor and FactorySettings applies 0 at once.
    SYS_SetSelectTransparencyFactor(m_transparency);
    m_dialog->SetControlText(kColorName, ColourName(m_color).c_str());
    Redraw(m_dialog, m_swatch);
}

// The colour swatch is painted by hand, so it is invalidated each time the page is shown.
short kvoSelectPrefsPage::Activate(short show, short focus) {
    const short result = kvoPrefsCtlPage::Activate(show, focus);
    if (show) Redraw(m_dialog, m_swatch);
    return result;
}

short kvoSelectPrefsPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (IsPaint(event)) {
        PaintSwatch(m_swatch, m_color);
        event.SetHandled();
        return 1;
    }
    if (id == kColor && Clicked(event)) {
        if (PickColour(m_color)) _SynchControls();
        event.SetHandled();
        return 1;
    }
    // Any slider reason from 0x900 to 0x908 is treated alike, so the number and the view follow
    // the slider as it moves.
    if (id == kTransparency && event.m_reason >= 0x900 && event.m_reason <= 0x908) {
        unsigned short value = 0;
        // A slider event brings its value with it. For any other event type with these reasons the
        // control is asked, and the value stays 0 if there is no such control.
        if (auto* slider = dynamic_cast<kvoEventSlider*>(&event))
            value = slider->m_value;
        else if (auto* s = dynamic_cast<kvoSliderControl*>(m_dialog->FindCtl(kTransparency)))
            s->GetValue(value);
        if (value > 0)
            m_dialog->SetControlText(kTransparencyText, static_cast<int>(value));
        else
            m_dialog->SetControlText(kTransparencyText, "Off");
        // The factor takes effect here without being stored in the group. SaveSettings reads the
        // slider again for that.
        SYS_SetSelectTransparencyFactor(value);
        // The view shows the new transparency at once, over the whole window.
        if (globals && globals->m_curWindow >= 0)
            SYS_2DWinClip(globals->m_curWindow, -1, -1, -1, -1);
        // The clip and the redraw are independent: the first needs a current window with an index
        // of 0 or more, the second a current view.
        if (curDrawView) curDrawView->Change(1000);
        event.SetHandled();
        return 1;
    }
    return 0;
}

// Moves the controls' state into the group, lets the base class save it and reloads the page from
// the group. Without controls only the base class has work to do.
short kvoSelectPrefsPage::SaveSettings() {
    if (!m_dialog || !m_pickBox) return kvoPrefsCtlPage::SaveSettings();
    m_select->m_selectColor = m_color;
    if (auto* b = dynamic_cast<kvoCheckBtnControl*>(m_dialog->FindCtl(kAmbiguity)))
        m_select->m_ambPopup = b->IsChecked() ? 1 : 0;
    if (auto* b = dynamic_cast<kvoRadioBtnControl*>(m_dialog->FindCtl(kEntire)))
        m_select->m_entireExtents = b->IsChecked() ? 1 : 0;
    char text[32] = {};
    // The item's text is the number itself, so it is converted back with atoi, including an item
    // that ShowValue added. With no item chosen, the pick size becomes 16 and the weight below 2.
    m_select->m_pickBoxSize =
        m_pickBox->GetCurItem(text, sizeof text) ? static_cast<short>(std::atoi(text)) : 16;
    m_select->m_selectSize =
        m_weight->GetCurItem(text, sizeof text) ? static_cast<short>(std::atoi(text)) : 2;
    // The working value is the starting point, so it is what gets stored if the slider cannot be
    // found.
    unsigned short value = static_cast<unsigned short>(m_transparency);
    if (auto* s = dynamic_cast<kvoSliderControl*>(m_dialog->FindCtl(kTransparency)))
        s->GetValue(value);
    m_select->m_selectTransparency = value;
    SYS_SetSelectTransparencyFactor(value);
    kvoPrefsCtlPage::SaveSettings();
    RevertSettings();
    return 1;
}

// Reloads the working copy from the group. Through _SynchControls this also resets the
// transparency in use, so a drag of the slider that was not saved is undone.
short kvoSelectPrefsPage::RevertSettings() {
    m_color = m_select->m_selectColor;
    m_ambPopup = m_select->m_ambPopup;
    m_entire = m_select->m_entireExtents;
    m_pickBoxSize = m_select->m_pickBoxSize;
    m_selectSize = m_select->m_selectSize;
    m_transparency = static_cast<short>(m_select->m_selectTransparency);
    _SynchControls();
    return 1;
}

// Sets a red highlight, a pick size of 8 and a weight of 1, with the ambiguity question and
// whole-object selection switched on. ShowValue adds the sizes to the lists if their limits leave
// them out.
short kvoSelectPrefsPage::FactorySettings() {
    m_color = RGB8(255, 0, 0);
    m_ambPopup = m_entire = 1;
    m_pickBoxSize = 8;
    m_selectSize = 1;
    m_transparency = 0;
    _SynchControls();
    return 1;
}

// ---- Display ----

namespace {

// Pairs the string id of an item with the value that is stored for it.
struct Item {
    unsigned text;
    unsigned value;
};
// The order here is the order on screen and differs from the stored values: the first item stands
// for 4 and the last for 1. The lists are therefore read and set by value, not by position.
constexpr Item kResItems[] = {{2106, 4}, {2107, 5}, {2108, 3}, {2109, 2}, {2110, 1}};
constexpr Item kSilItems[] = {{2413, 0}, {2414, 1}, {2415, 2}};
constexpr Item kEdgeItems[] = {{4067, 0}, {4068, 1}, {4069, 2}, {4070, 3}};
// The position of a text here is the object kind: it becomes the item's index, then m_kind, and so
// the index into m_records. Reordering the texts would attach the records to other kinds.
constexpr unsigned kKindTexts[] = {4071, 1579, 2176};
// A list that keeps each item's value.
constexpr unsigned kKeepsValues = 0x4;

// The array is taken by reference so that its length is deduced, and a table can grow without a
// count to keep in step.
template <size_t N> void Fill(kvoDropDownControl* list, const Item (&items)[N]) {
    for (const Item& item : items)
        list->AddItem(SS_Text(item.text).c_str(), item.value);
}

// The value of a list's chosen item; def without one.
unsigned ChosenValue(kvoDropDownControl* list, unsigned def) {
    unsigned value = 0, index = 0;
    return list && list->GetCurItemUserData(value, index) ? value : def;
}

// Selects the item that carries the value, or the first item if none does. A resolution of 9 would
// show the first item, whose value is 4, and _ReadControls would then store 4.
void ChooseValue(kvoDropDownControl* list, unsigned value) {
    unsigned index = 0;
    list->SetCurItem(list->GetItemByUserData(value, index, 0xFFFFFFFFu) ? index : 0u);
}

} // namespace

kvoDisplayPrefsPage::kvoDisplayPrefsPage(kvoDisplayPrefsGroup* group, kvoListPgMgrControl* pages)
    : kvoPrefsCtlPage(group, DialogOf(pages)), m_display(group) {
    // The page edits three records, one for each object kind, through a single set of controls.
    // m_kind names the record on show. Switching kinds or saving reads the controls into that
    // record first.
    if (!Join(pages)) return;
    const kvoRect r = PageRect();
    const int W = r.right - r.left, half = W / 2;
    Add(new kvoTextControl(m_dialog, 815, 0, SS_Text(kStr2605_ObjectType).c_str(),
                           At(r, 0, 4, half, 20)));
    m_objType = Add(new kvoDropDownControl(m_dialog, kObjType, 0, At(r, half, 2, W - 4, 80)));
    Add(new kvoGroupControl(m_dialog, 816, 0, SS_Text(kStr2606_DisplayDefaults).c_str(),
                            At(r, 0, 28, W, 172)));
    struct Row {
        unsigned label, text;
    } const rows[] = {{817, 2111}, {802, 2410}, {804, 2411}, {806, 2412}, {808, 2607}};
    // The rows are 26 apart, so the fifth label runs from 148 to 164. The ids of the last four
    // labels come back in _ShowControls, which hides them together with their fields.
    for (int i = 0; i < 5; ++i)
        Add(new kvoTextControl(m_dialog, rows[i].label, 0, SS_Text(rows[i].text).c_str(),
                               At(r, 6, 44 + 26 * i, half - 4, 60 + 26 * i)));
    // The kKeepsValues flag matters for the three lists of settings, because ChosenValue and
    // ChooseValue work on the value kept with each item.
    m_resolution = Add(
        new kvoDropDownControl(m_dialog, kResolution, kKeepsValues, At(r, half, 42, W - 6, 160)));
    Add(new kvoEditControl(m_dialog, kIsoU, 0, "", At(r, half, 70, W - 6, 86)));
    Add(new kvoEditControl(m_dialog, kIsoV, 0, "", At(r, half, 96, W - 6, 112)));
    m_silhouette = Add(
        new kvoDropDownControl(m_dialog, kSilhouette, kKeepsValues, At(r, half, 120, W - 6, 200)));
    m_edgeMode = Add(
        new kvoDropDownControl(m_dialog, kEdgeMode, kKeepsValues, At(r, half, 146, W - 6, 240)));
    Add(new kvoPushBtnControl(m_dialog, kEdgeColor, 0, SS_Text(kStr2597_Color).c_str(),
                              At(r, 6, 178, 60, 196)));
    m_swatch = Drawn(pages, r, half - 25, 176, half - 4, 197);
    Add(new kvoTextControl(m_dialog, kEdgeName, 0, SS_Text(kStr2608_EdgeColor).c_str(),
                           At(r, half, 180, W - 6, 196)));
    Add(new kvoCheckBtnControl(m_dialog, kTransparent, 0,
                               SS_Text(kStr5311_TransparentByDefault).c_str(),
                               At(r, 6, 204, W - 6, 220), nullptr));
    for (unsigned k = 0; k < std::size(kKindTexts); ++k)
        m_objType->AddItem(SS_Text(kKindTexts[k]).c_str(), k);
    Fill(m_resolution, kResItems);
    Fill(m_silhouette, kSilItems);
    Fill(m_edgeMode, kEdgeItems);
    char last[64] = {};
    {
        const IniFile ini(m_dialog->QueryIniFolderFile(nullptr, 0), false);
        ini.GetStr("Preferences", "LastObjType", "", last, sizeof last);
    }
    unsigned index = 0;
    // The remembered kind is used only if its text is still an item and its index fits the three
    // records. Otherwise the first kind is shown. This must be settled before RevertSettings
    // displays a record.
    if (last[0] && m_objType->SetCurItem(last) && m_objType->GetCurItem(&index, nullptr, 0) &&
        index < 3)
        m_kind = index;
    else
        m_objType->SetCurItem(0u);
    RevertSettings();
}

// Gives the colour that an edge mode stands for. Mode 0 follows the foreground and mode 1 the
// background of the Colors page's group, with black and white when there is no such group. Mode 3
// uses the current record's own colour, and any other mode gives a light grey.
RGB8 kvoDisplayPrefsPage::_EdgeModeToColor(unsigned char mode) const {
    const kvoColorPrefsGroup* colours = prefs ? prefs->m_color : nullptr;
    switch (mode) {
    case 0:
        return colours ? colours->GetForeground() : RGB8(0, 0, 0);
    case 1:
        return colours ? colours->GetBackground() : RGB8(255, 255, 255);
    case 3:
        return m_records[m_kind].edgeColor;
    default:
        return RGB8(192, 192, 192);
    }
}

// Hides what does not apply to the current kind and edge mode. Curves keep only the resolution.
// For the other kinds, the colour button shows in mode 3 alone, where the record's own colour
// counts, and the colour's name shows in each mode but 2.
void kvoDisplayPrefsPage::_ShowControls() {
    if (!m_dialog || !m_objType) return;
    const bool shaded = m_kind != kvoDisplayPrefsGroup::kCurves;
    for (unsigned id : {802u, kIsoU, 804u, kIsoV, 806u, kSilhouette, kTransparent, 808u, kEdgeMode})
        m_dialog->ShowControl(id, shaded);
    const unsigned char mode = m_records[m_kind].edgeMode;
    m_dialog->ShowControl(kEdgeColor, shaded && mode == 3);
    m_dialog->ShowControl(kEdgeName, shaded && mode != 2);
}

// Shows the record of the current kind. The visibility is updated after the values, since it
// depends on the same record's edge mode.
void kvoDisplayPrefsPage::_SynchControls() {
    if (!m_dialog || !m_objType) return;
    const PREFDISPLAY_DATAtag& r = m_records[m_kind];
    ChooseValue(m_resolution, r.resolution);
    m_dialog->SetControlText(kIsoU, r.isoU);
    m_dialog->SetControlText(kIsoV, r.isoV);
    ChooseValue(m_silhouette, r.silhouette);
    ChooseValue(m_edgeMode, r.edgeMode);
    if (auto* b = dynamic_cast<kvoCheckBtnControl*>(m_dialog->FindCtl(kTransparent)))
        b->SetChecked(r.transparent ? 1 : 0);
    m_dialog->SetControlText(kEdgeName, ColourName(_EdgeModeToColor(r.edgeMode)).c_str());
    _ShowControls();
    Redraw(m_dialog, m_swatch);
}

// The reverse of _SynchControls: stores the controls in the record of the given kind. The caller
// passes the kind that the controls are showing, so this has to run before m_kind changes. The
// edge colour is not read here, because the colour button writes it to the record directly.
void kvoDisplayPrefsPage::_ReadControls(unsigned kind) {
    if (kind > 2 || !m_dialog || !m_objType) return;
    PREFDISPLAY_DATAtag& r = m_records[kind];
    r.resolution = static_cast<unsigned char>(ChosenValue(m_resolution, 2));
    // A count that is no number, or a negative one, leaves the count as it was.
    for (auto [id, count] : {std::pair{kIsoU, &r.isoU}, std::pair{kIsoV, &r.isoV}}) {
        double value = 0;
        // The upper limit is the largest value a short can hold, so the cast below cannot
        // overflow. A fraction is cut off, so "4.9" is stored as 4.
        if (m_dialog->GetControlText(id, &value) && std::isfinite(value) && value >= 0 &&
            value <= 32767)
            *count = static_cast<short>(value);
    }
    r.silhouette = static_cast<unsigned char>(ChosenValue(m_silhouette, 2));
    r.edgeMode = static_cast<unsigned char>(ChosenValue(m_edgeMode, 3));
    if (auto* b = dynamic_cast<kvoCheckBtnControl*>(m_dialog->FindCtl(kTransparent)))
        r.transparent = b->IsChecked() ? 1 : 0;
}

short kvoDisplayPrefsPage::Activate(short show, short focus) {
    const short result = kvoPrefsCtlPage::Activate(show, focus);
    // This runs after the base class has activated the page, so that the hiding for the current
    // kind and mode has the last word on which controls are seen.
    if (show) _ShowControls();
    return result;
}

short kvoDisplayPrefsPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (!m_objType) return 0;
    if (IsPaint(event)) {
        const unsigned char mode = m_records[m_kind].edgeMode;
        // The swatch is left out wherever _ShowControls hides the colour's name: for curves and
        // for edge mode 2. The event still counts as handled.
        if (m_kind != kvoDisplayPrefsGroup::kCurves && mode != 2)
            PaintSwatch(m_swatch, _EdgeModeToColor(mode));
        event.SetHandled();
        return 1;
    }
    if (id == kObjType && SelectionChanged(event)) {
        unsigned index = 0;
        if (m_objType->GetCurItem(&index, nullptr, 0) && index < 3 && index != m_kind) {
            // The three steps depend on their order: the controls are read into the old kind's
            // record, then the kind changes, then the new record is shown. Choosing the same kind
            // again skips them.
            _ReadControls(m_kind);
            m_kind = index;
            _SynchControls();
        }
        event.SetHandled();
        return 1;
    }
    if (id == kEdgeMode && SelectionChanged(event)) {
        // The edge mode decides which colour is shown and whether the button and the name are
        // visible, so it goes into the record at once and the page is refreshed from there.
        m_records[m_kind].edgeMode = static_cast<unsigned char>(ChosenValue(m_edgeMode, 3));
        _SynchControls();
        event.SetHandled();
        return 1;
    }
    if (id == kEdgeColor && Clicked(event)) {
        // The picker changes the record's colour directly. The button is shown only in mode 3, the
        // mode that uses this colour.
        if (PickColour(m_records[m_kind].edgeColor)) _SynchControls();
        event.SetHandled();
        return 1;
    }
    return 0;
}

short kvoDisplayPrefsPage::SaveSettings() {
    if (m_objType && m_dialog) {
        // Edits to the kind on show are still in the controls, while those to the other kinds were
        // stored when the kind was switched. After this call all three records can be copied to
        // the group.
        _ReadControls(m_kind);
        for (int k = 0; k < 3; ++k)
            m_display->m_records[k] = m_records[k];
        // No control of this page shows m_transparency. It passes through from RevertSettings, or
        // becomes 50 through FactorySettings.
        m_display->m_transparency = m_transparency;
        char kind[64] = {};
        if (m_objType->GetCurItem(kind, sizeof kind) && kind[0]) {
            IniFile ini(m_dialog->QueryIniFolderFile(nullptr, 0), true);
            ini.PutStr("Preferences", "LastObjType", kind);
        }
    }
    return kvoPrefsCtlPage::SaveSettings();
}

// Reloads the records of all three kinds and leaves m_kind as it is, so the same kind stays on
// show.
short kvoDisplayPrefsPage::RevertSettings() {
    for (int k = 0; k < 3; ++k)
        m_records[k] = m_display->m_records[k];
    m_transparency = static_cast<short>(m_display->m_transparency);
    _SynchControls();
    return 1;
}

short kvoDisplayPrefsPage::FactorySettings() {
    // Each kind gets a default-built record, so the defaults themselves are those of
    // PREFDISPLAY_DATAtag.
    for (PREFDISPLAY_DATAtag& r : m_records)
        r = PREFDISPLAY_DATAtag{};
    m_transparency = 50;
    _SynchControls();
    return 1;
}

// ---- DCM ----

kvoDCMPrefsPage::kvoDCMPrefsPage(kvoDCMPrefsGroup* group, kvoListPgMgrControl* pages)
    : kvoPrefsCtlPage(group, DialogOf(pages)) {
    // This page keeps no pointer to its group. Its settings are read and written through the DCM_
    // functions, and the members are a working copy of those.
    if (!Join(pages)) return;
    const kvoRect r = PageRect();
    const int W = r.right - r.left;
    // One block for each constraint state, 45 apart, so the last starts at 135 and ends at 177,
    // above the box at 184. The string ids must be consecutive. The colour's name uses the
    // button's id plus one, so the id after each button has to stay free.
    for (int i = 0; i < 4; ++i) {
        const int top = 45 * i;
        Add(new kvoGroupControl(m_dialog, 1010 + unsigned(i), 0,
                                SS_Text(kStr4817_OverDefined + unsigned(i)).c_str(),
                                At(r, 0, top, W, top + 42)));
        Add(new kvoPushBtnControl(m_dialog, kButtons[i], 0, SS_Text(kStr2597_Color).c_str(),
                                  At(r, 4, top + 16, 58, top + 35)));
        m_swatches[i] = Drawn(pages, r, 62, top + 15, 84, top + 36);
        Add(new kvoTextControl(m_dialog, kButtons[i] + 1, 0, "",
                               At(r, 88, top + 18, W - 4, top + 34)));
    }
    m_showBox = Add(new kvoCheckBtnControl(m_dialog, kShowLayer, 0,
                                           SS_Text(kStr4821_ShowConstraintsLayer).c_str(),
                                           At(r, 4, 184, W - 4, 200), nullptr));
    RevertSettings();
}

// Shows the four colour names and the layer switch, and has the swatches repainted. The test on
// m_showBox, the last control created, covers a page that was not built.
void kvoDCMPrefsPage::_SynchControls() {
    if (!m_dialog || !m_showBox) return;
    for (int i = 0; i < 4; ++i)
        m_dialog->SetControlText(kButtons[i] + 1, ColourName(m_colors[i]).c_str());
    m_showBox->SetChecked(m_show ? 1 : 0);
    for (const kvoRect& swatch : m_swatches)
        Redraw(m_dialog, swatch);
}

short kvoDCMPrefsPage::Activate(short show, short focus) {
    const short result = kvoPrefsCtlPage::Activate(show, focus);
    if (!show || !m_showBox) return result;
    for (const kvoRect& swatch : m_swatches)
        Redraw(m_dialog, swatch);
    // The box is set again from the working switch each time the page is shown, after the base
    // class has activated it.
    m_showBox->SetChecked(m_show ? 1 : 0);
    return result;
}

short kvoDCMPrefsPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (!m_showBox) return 0;
    // The working switch follows the box, so that coming back to the page keeps a tick.
    if (id == kShowLayer && Changed(event)) {
        // Returning 0 without marking the event as handled lets others see it as well. Only the
        // working switch changes here, and DCM_ShowConstraints is not called until SaveSettings.
        m_show = m_showBox->IsChecked() ? 1 : 0;
        return 0;
    }
    if (IsPaint(event)) {
        for (int i = 0; i < 4; ++i)
            PaintSwatch(m_swatches[i], m_colors[i]);
        event.SetHandled();
        return 1;
    }
    // The index of the button is also the index of its colour and its swatch.
    for (int i = 0; i < 4; ++i)
        if (id == kButtons[i] && Clicked(event)) {
            if (PickColour(m_colors[i])) _SynchControls();
            event.SetHandled();
            return 1;
        }
    return 0;
}

short kvoDCMPrefsPage::SaveSettings() {
    // The states are counted from 1 to 4 and the array from 0, so state 1 is m_colors[0].
    // Reverting and the factory settings use the same shift.
    for (int state = 1; state <= 4; ++state)
        DCM_SetColor(state, m_colors[state - 1]);
    if (m_showBox) {
        m_show = m_showBox->IsChecked() ? 1 : 0;
        // With an argument this sets the switch, and without one, as in RevertSettings, it reads
        // it. It is set before the base class saves.
        DCM_ShowConstraints(m_show);
    }
    return kvoPrefsCtlPage::SaveSettings();
}

short kvoDCMPrefsPage::RevertSettings() {
    for (int state = 1; state <= 4; ++state)
        m_colors[state - 1] = DCM_GetColor(state);
    m_show = DCM_ShowConstraints();
    _SynchControls();
    return 1;
}

// Takes the default colour of each state and switches the layer off, in the working copy only.
// DCM_SetColor is not called until SaveSettings.
short kvoDCMPrefsPage::FactorySettings() {
    for (int state = 1; state <= 4; ++state)
        m_colors[state - 1] = DCM_DefaultColor(state);
    m_show = 0;
    _SynchControls();
    return 1;
}

// ---- Drafting assistant ----

kvoDraftAsstPrefsPage::kvoDraftAsstPrefsPage(kvoDraftAsstPrefsGroup* group,
                                             kvoListPgMgrControl* pages)
    : kvoPrefsCtlPage(group, DialogOf(pages)) {
    // The settings of this page live in SmartCursor, not in the group passed in: RevertSettings
    // reads them from there and SaveSettings writes them back.
    if (!Join(pages)) return;
    const kvoRect r = PageRect();
    const int W = r.right - r.left, half = W / 2;
    // Each row holds the ids of a label, its text and its edit field. The rows are 26 apart,
    // starting at 4, so the last one starts at 82.
    const unsigned rows[4][3] = {{300, 2610, kHitRadius},
                                 {302, 2611, kAlignAngles},
                                 {304, 2612, kCreationAngles},
                                 {306, 2613, kPercent}};
    for (int i = 0; i < 4; ++i) {
        const int top = 4 + 26 * i;
        Add(new kvoTextControl(m_dialog, rows[i][0], 0, SS_Text(rows[i][1]).c_str(),
                               At(r, 0, top + 2, half, top + 19)));
        Add(new kvoEditControl(m_dialog, rows[i][2], 0, "", At(r, half + 4, top, W, top + 21)));
    }
    RevertSettings();
}

void kvoDraftAsstPrefsPage::_SynchControls() {
    if (!m_dialog || !m_dialog->FindCtl(kHitRadius)) return;
    m_dialog->SetControlText(kHitRadius, static_cast<unsigned>(m_hitRadius));
    // The buffer allows 32 characters for each angle and one for the end, which is 321 for ten
    // angles.
    char text[kvoDraftAsstPrefsGroup::kMaxAngles * 32 + 1] = {};
    STR_ConverAnglesToString(m_align.alignAngles, m_align.alignAngleCount, text);
    m_dialog->SetControlText(kAlignAngles, text);
    // The buffer is used for both lists and is emptied in between, so that nothing of the first
    // can show up in the second field.
    text[0] = '\0';
    STR_ConverAnglesToString(m_align.creationAngles, m_align.creationAngleCount, text);
    m_dialog->SetControlText(kCreationAngles, text);
    // The value is kept as a fraction and shown as a percentage: 0.5 appears as 50. SaveSettings
    // divides by 100 again.
    m_dialog->SetControlText(kPercent, m_percentPoint * 100.0, 0, 16);
}

// Without a SmartCursor there is nothing to read, and the method returns 0 with the members and
// the fields untouched.
short kvoDraftAsstPrefsPage::RevertSettings() {
    if (!SmartCursor) return 0;
    m_hitRadius = SmartCursor->pickRadius;
    m_percentPoint = SmartCursor->percentStep;
    m_align = SmartCursor->align;
    _SynchControls();
    return 1;
}

// Replaces an angle list with the one typed in the field. The list and its count are written only
// after the text has been accepted, so a refused text leaves both as they were.
bool kvoDraftAsstPrefsPage::ReadAngles(unsigned id, double* angles, short& count) {
    char text[128] = {};
    m_dialog->GetControlText(id, text, sizeof text);
    // Room for every word the splitter gives; the engine keeps ten.
    double read[20] = {};
    short n = 0;
    if (!STR_ConvertStringToAngles(text, read, &n)) {
        m_dialog->ShowMsgBox(1,
                             "An angle list holds angles separated by \";\". The list was "
                             "left as it was.",
                             "");
        return false;
    }
    if (n > kvoDraftAsstPrefsGroup::kMaxAngles) {
        m_dialog->ShowMsgBox(1, "An angle list holds at most ten angles: the first ten were kept.",
                             "");
        // The count must be cut before the copy, because the destination has room for only
        // kMaxAngles. Twelve angles typed become the first ten.
        n = kvoDraftAsstPrefsGroup::kMaxAngles;
    }
    std::copy(read, read + n, angles);
    count = n;
    return true;
}

// Each field is judged on its own and written straight to SmartCursor, so one bad entry does not
// keep the others from being saved.
short kvoDraftAsstPrefsPage::SaveSettings() {
    if (!SmartCursor || !m_dialog || !m_dialog->FindCtl(kHitRadius))
        return kvoPrefsCtlPage::SaveSettings();
    SCData& sc = *SmartCursor;
    double radius = 0;
    // The limits are applied before the cast because converting a double outside the range of long
    // is undefined, and 1e9 fits even a 32-bit long. DRAFTPREFS_HitRadius then determines the
    // radius that is kept.
    if (m_dialog->GetControlText(kHitRadius, &radius) && std::isfinite(radius))
        sc.pickRadius = DRAFTPREFS_HitRadius(static_cast<long>(std::clamp(radius, -1e9, 1e9)));
    // A field that holds no number leaves the fraction as it was. A value outside 0 to 100 is
    // reported and moved to the nearer end, so 150 is stored as 1.0 and -5 as 0.
    double percent = sc.percentStep * 100.0;
    if (m_dialog->GetControlText(kPercent, &percent) && std::isfinite(percent)) {
        if (percent < 0) {
            m_dialog->ShowMsgBox(
                1,
                (SS_Text(kStr2615_PercentPointMustLie) + "\r" + SS_Text(kStr2616_ItWasSetTo))
                    .c_str(),
                "");
            percent = 0;
        } else if (percent > 100) {
            m_dialog->ShowMsgBox(
                1,
                (SS_Text(kStr2615_PercentPointMustLie) + "\r" + SS_Text(kStr2617_ItWasSetTo))
                    .c_str(),
                "");
            percent = 100;
        }
        sc.percentStep = percent / 100.0;
    }
    // The results are not needed here: ReadAngles tells the user itself, and a refused list does
    // not stop the other one or the save.
    ReadAngles(kAlignAngles, sc.align.alignAngles, sc.align.alignAngleCount);
    ReadAngles(kCreationAngles, sc.align.creationAngles, sc.align.creationAngleCount);
    kvoPrefsCtlPage::SaveSettings();
    SC_UpdatePercentChange();
    // Reading the values back shows what was kept, such as a percentage moved to 100 or an angle
    // list cut to ten. A list that was refused appears again as it was before.
    RevertSettings();
    return 1;
}
