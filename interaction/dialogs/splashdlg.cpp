// The splash window and the About box.

#include "interaction/dialogs/splashdlg.h"

#include "display/windows/window.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/kernel/file_info.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/appversion.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "model/annotations/fonttable.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_images.h"
#include "platform/system/sys_launch.h"
#include "platform/system/sys_pict.h"
#include "platform/system/sys_toolkit.h"

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// Shows one window in two roles: a modeless start-up splash, or a modal About box with buttons and
// clickable credits. DLG_SplashSetUp fills gLook from the ini file first and then builds the
// dialog, because the constructor takes its size from gLook and Update draws from it.
// DispatchEvent routes paints to Update, background clicks to Clicked and the paths button to
// TogglePaths. pSplashDlg holds the single instance: the About box is deleted as soon as Manage
// returns, while the splash stays until DLG_SplashTearDown.
kvoSplashDlgC* pSplashDlg = nullptr;
// Set only when the About box is built and cleared by the destructor, so it is null for the plain
// splash and Update tests it before use.
kvoListControl* pLst = nullptr;
SplashLook gLook;

constexpr const char* kSettings = "Settings";
constexpr const char* kSplashSection = "Splash";
constexpr short kStripPict = 4600;
// The About box's areas lie on the credits strip of the standard picture, whatever its height.
constexpr short kAboutShift = 350;
constexpr short kMaxSide = 4096;

// The rectangles are relative to the strip until the About constructor shifts its own copies: 0 to
// 37 becomes 350 to 387. This table stays unchanged, so every new box starts from the same values.
const SplashCreditArea kAreas[kvoSplashDlgC::kCreditAreas] = {
    {"Orvent", kvoRect(10, 6, 162, 30), ""},
    {"ACIS", kvoRect(0, 0, 0, 0), "https://dev.opencascade.org/"},
    {"LW", kvoRect(0, 0, 0, 0), ""},
    {"D3", kvoRect(0, 0, 0, 0), ""},
    {"OpenDWG", kvoRect(422, 0, 522, 37), ""},
    {"DV", kvoRect(302, 0, 412, 37), ""},
    {"ParaSolid", kvoRect(0, 0, 0, 0), ""},
};

// The picture resource, read from the installed pictures when start-up has not loaded them yet.
void EnsurePicture(int32_t id) {
    // Resource ids are passed on as short, hence the upper limit of 32767. A picture already
    // loaded returns here, so calling this at each paint reads the file at most once when loading
    // succeeds.
    if (id < 1 || id > 32767 || SYS_GetPicture(short(id))) return;
    const std::string path = _GetInstallDirectory() + "Pictures/" + std::to_string(id) + ".png";
    int32_t w = 0, h = 0;
    std::vector<uint32_t> pixels;
    if (!SYS_ReadImageFile(path.c_str(), &w, &h, &pixels)) return;
    if (const PicHandle p = SYS_PictureFromPixels(w, h, pixels.data()))
        SYS_SetPictureResource(short(id), p);
}

} // namespace

std::string DLG_SplashIniPath() {
    namespace fs = std::filesystem;
    // With an error code, is_regular_file answers false for an unreachable path instead of
    // throwing, and the search goes on to the next folder.
    std::error_code ec;
    for (const std::string& base :
         {_GetUserDirectory(), _GetAllUsersDirectory(), _GetInstallDirectory()}) {
        const std::string path = _QueryFolderPath(2, base) + "splash.ini";
        if (fs::is_regular_file(path, ec)) return path;
    }
    // Nothing was found, but the caller still gets a path. DLG_SplashReadLook then keeps its
    // defaults, as it does for any absent entry.
    return _QueryFolderPath(2, _GetInstallDirectory()) + "splash.ini";
}

SplashLook DLG_SplashReadLook(const std::string& path) {
    SplashLook look;
    IniFile ini(path, false);
    bool read = false;
    // The value replaces the default only if it was read and fits a picture id: 0 or 40000 leaves
    // 4500 in place.
    const int32_t pict = ini.GetINT32(kSettings, "SplashPictId", look.pictId, &read);
    if (read && pict > 0 && pict <= 32767) look.pictId = pict;
    // A size the window cannot have keeps the standard one.
    short w = 0, h = 0;
    // Width and height are accepted or refused as a pair. An entry of 600 by 0 fails the height
    // test, so both stay at 530 by 350 and no mixed size arises.
    if (ini.GetPoint(kSettings, "SplashPictWdHt", &w, &h) && w > 0 && h > 0 && w <= kMaxSide &&
        h <= kMaxSide) {
        look.width = w;
        look.height = h;
    }
    unsigned char r = 0, g = 0, b = 0;
    if (ini.GetRGB(kSettings, "InfoTxtFgColor", &r, &g, &b)) look.infoTxtFgColor = RGB8(r, g, b);
    short x = 0, y = 0;
    if (ini.GetPoint(kSettings, "posVER", &x, &y)) {
        look.verX = x;
        look.verY = y;
    }
    return look;
}

std::string DLG_SplashVersionLine() {
    int major = 0, minor = 0, maintenance = 0;
    get_library_version(major, minor, maintenance);
    // snprintf stops at 159 characters and the terminator, so a long title shortens the line
    // rather than overrunning the buffer.
    char text[160];
    std::snprintf(text, sizeof text, "%s v%ld.%ld Build(%ld) - Open CASCADE %d.%d.%d", kvoAppTitle,
                  kvoAppVer, kvoAppSvcPk, kvoBuildId, major, minor, maintenance);
    return text;
}

// The extra height holds what lies under the picture. The splash adds 37 for the credits strip;
// the About box adds 70, since its buttons run from H + 42 to H + 65. At the standard height of
// 350 that makes 387 and 420.
kvoSplashDlgC::kvoSplashDlgC(unsigned about, unsigned flags)
    : kvoDialog(kvoIdDialog, "Orvent Splash",
                kvoRect(0, 0, gLook.width, short(gLook.height + (about ? 70 : 37))), flags, about,
                "Splash"),
      m_about(about != 0) {
    for (int i = 0; i < kCreditAreas; ++i)
        m_areas[i] = kAreas[i];
    // The splash needs neither controls nor shifted areas, because DispatchEvent handles
    // background clicks only when m_about is set.
    if (!m_about) return;
    const short W = gLook.width, H = gLook.height;
    // Return and Escape both close the box.
    AddControl(new kvoPushBtnControl(
        this, kvoIdOK, kvoFlagModal | kSysPushBtnEscape, SS_Text(kStr128_OK).c_str(),
        kvoRect(short((W - 55) / 2), short(H + 42), short((W + 55) / 2), short(H + 65))));
    AddControl(new kvoPushBtnControl(
        this, kShowPaths, 0, "Show Paths",
        kvoRect(short(W - 187), short(H + 42), short(W - 105), short(H + 65))));
    pLst = new kvoListControl(this, kPaths, 0, kvoRect(5, 5, short(W - 10), short(H + 27)), 0);
    AddControl(pLst);
    // Hidden at first to agree with m_pathsShown, which starts false; TogglePaths changes both
    // together.
    ShowControl(kPaths, 0);
    for (SplashCreditArea& a : m_areas) {
        a.area.top = short(a.area.top + kAboutShift);
        a.area.bottom = short(a.area.bottom + kAboutShift);
    }
}

kvoSplashDlgC::~kvoSplashDlgC() {
    pLst = nullptr;
}

int kvoSplashDlgC::AreaAt(const kvoPoint& p) const {
    // All four edges count and the lowest index wins where areas overlap. In the About box, point
    // (450, 360) lies in 422 to 522 by 350 to 387 and gives 4.
    for (int i = 0; i < kCreditAreas; ++i) {
        const kvoRect& r = m_areas[i].area;
        if (p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom) return i;
    }
    return -1;
}

void kvoSplashDlgC::Update() {
    // Without a system window there is no port to draw into.
    if (!m_sysObj) return;
    SYS_SetDialogPort(m_sysObj);
    SYS_SetFont(TEXT_GetFontID("Arial"), 11, 1);
    // While the paths are shown the list takes the place of the picture, so drawing the picture
    // here would paint over it.
    if (m_pathsShown) {
        if (pLst) pLst->Reset();
        return;
    }
    const short W = gLook.width, H = gLook.height;
    SYS_SetFont(TEXT_GetFontID("Arial"), 14, 0);
    EnsurePicture(gLook.pictId);
    EnsurePicture(kStripPict);
    // The picture must come before the version line, whose standard position (8, 297) lies on top
    // of it.
    G2D_drawpicture(1, 0, -1, W, short(H - 2), gLook.pictId, 0);
    G2D_drawpicture(1, 0, H, short(W - 1), short(H + 36), kStripPict, 0);
    G2D_setRGBcolor(gLook.infoTxtFgColor);
    G2D_writes(gLook.verX, gLook.verY, DLG_SplashVersionLine().c_str());
    G2D_setcurfont();
}

void kvoSplashDlgC::Clicked(const kvoPoint& window) {
    const int n = AreaAt(window);
    // A click outside the credit areas closes the box, with the same two calls as the OK button.
    if (n < 0) {
        Unmanage();
        Terminate(0);
        return;
    }
    // The preferences entry overrides the built-in address, which serves as the default. If the
    // result is empty, the click does nothing and the box stays open.
    IniFile prefsIni(FILE_BuildIniFile(2, 0), false);
    char url[256] = {};
    prefsIni.GetStr(kSplashSection, m_areas[n].key, m_areas[n].builtIn, url, sizeof url);
    // The opener refuses anything but http, https and mailto addresses.
    if (url[0]) SYS_OpenURL(url);
}

void kvoSplashDlgC::TogglePaths() {
    // The flag flips first because the caption, the list's visibility and the next Update all
    // follow from it.
    m_pathsShown = !m_pathsShown;
    SetControlText(kShowPaths, m_pathsShown ? "Hide Paths" : "Show Paths");
    ShowControl(kPaths, m_pathsShown ? 1 : 0);
    if (m_sysObj) SYS_InvalidateRect(m_sysObj, 1);
}

short kvoSplashDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const unsigned reason = unsigned(static_cast<unsigned short>(event.Reason()));
    if (event.m_group == 1 && reason == 257) {
        // The file is read again each time the dialog is shown. The button appears only if
        // ShowPaths is set there, and it exists only in the About box, hence the m_about test.
        IniFile ini(DLG_SplashIniPath(), false);
        if (m_about) ShowControl(kShowPaths, ini.GetBool(kSettings, "ShowPaths", false) ? 1 : 0);
        MoveCenter(0);
        if (m_sysObj) SYS_InvalidateRect(m_sysObj, 1);
    } else if (event.m_group == 1 && reason == 260) {
        // Unlike most branches, this one still passes the event to the base class after its own
        // drawing.
        Update();
        return kvoDialog::DispatchEvent(id, event);
    } else if (m_about && event.m_group == 0 && reason == 1 && !event.m_control) {
        kvoPoint p = event.m_pos;
        if (!ScreenToClient(p)) return kvoDialog::DispatchEvent(id, event);
        SYS_SetCursor(AreaAt(p) >= 0 ? 9 : 0);
        return kvoDialog::DispatchEvent(id, event);
    } else if (m_about && event.m_group == 0 && reason == 2 && !event.m_control &&
               (event.m_metaFlags & (kvoEvtButtonUp | kvoEvtLeftDown)) &&
               (id == kvoIdDialog || event.m_fromSysObj == m_sysObj)) {
        // A click counts once: at the release where the platform reports one, else at the
        // press (this platform's dialogs hear only the press on their background).
        const bool release = (event.m_metaFlags & kvoEvtButtonUp) != 0;
        // A press acts at once and sets m_pressed; the release that follows only clears it. A
        // release with no press before it finds the flag clear and acts itself. Where releases are
        // never reported the flag stays set, yet the next press still acts, since only a release
        // tests it.
        if (release && m_pressed) {
            m_pressed = false;
        } else {
            m_pressed = !release;
            kvoPoint p = event.m_pos;
            if (ScreenToClient(p)) Clicked(p);
        }
    } else if (id == kvoIdOK && reason == kEvPushClick) {
        Unmanage();
        Terminate(0);
    } else if (id == kShowPaths && reason == kEvPushClick) {
        TogglePaths();
    } else {
        return kvoDialog::DispatchEvent(id, event);
    }
    event.SetHandled();
    return 1;
}

kvoSplashDlgC* DLG_SplashWindow() {
    return pSplashDlg;
}

void DLG_SplashSetUp(short about) {
    // The look is read only when a window is built, so a changed splash.ini takes effect the next
    // time one is created.
    if (!pSplashDlg) {
        gLook = DLG_SplashReadLook(DLG_SplashIniPath());
        pSplashDlg = new kvoSplashDlgC(about ? 1u : 0u, about ? 5u : 4u);
    }
    pSplashDlg->Manage();
    // For the About box Manage returns once the modal loop has ended, so the window can be deleted
    // here. The splash returns at once and must be kept.
    if (about) {
        delete pSplashDlg;
        pSplashDlg = nullptr;
    } else {
        DLG_SplashRefresh();
    }
}

void DLG_SplashRefresh() {
    if (!pSplashDlg) return;
    pSplashDlg->Update();
    // Update has switched drawing to the dialog's port. Without this call, later drawing would not
    // go to the current drawing window; a negative index means there is none to restore.
    if (globals && globals->m_curWindow >= 0) WINDOW_SetCurrentWindow(globals->m_curWindow, 1);
}

void DLG_SplashTearDown() {
    if (!pSplashDlg) return;
    // The window is taken down before its object is deleted. Clearing the pointer makes a second
    // call do nothing and lets DLG_SplashSetUp build afresh.
    pSplashDlg->Unmanage();
    delete pSplashDlg;
    pSplashDlg = nullptr;
}
