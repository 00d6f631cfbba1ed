// The Help menu from "Help.ini" and its commands (pages, documents, programs, the support
// e-mail), the Verify menu, and printing the drawing window's picture.

#include "interaction/ui/menuhelp.h"
#include "foundation/entities/drawmodes.h"

#include "display/windows/window.h"
#include "foundation/base/strutil.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ticket/ticket.h"
#include "foundation/ui/appversion.h"
#include "interaction/dialogs/splashdlg.h"
#include "interaction/ui/dialogc.h"
#include "interaction/ui/mbar.h"
#include "interaction/ui/popup.h"
#include "model/filemgr/appfile.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_launch.h"
#include "platform/system/sys_printing.h"
#include "platform/system/sys_resdialogs.h"
#include "platform/system/sys_system.h"
#include "platform/system/sys_textcodec.h"
#include "platform/system/sys_windows.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <vector>

namespace {

// Builds the Help, Verify and surface-analysis menus, runs the Help commands and prints the
// drawing window. The Help menu and its command share one numbering: both walk HELP_MenuEntries
// and count the non-empty names, so an item number leads back to a section of Help.ini, whose type
// picks the action. For the support e-mail a Ticket is filled from that section, the system and
// the preferences, then turned into one mailto address. Printing works out a layout, copies the
// picture in one stretch or in bands, and puts back the background it changed.
constexpr const char* kProduct = "Quillmark Mac Sorvel 2D/3D";
constexpr const char* kVersion = "4.0.907";
constexpr size_t kMailLimit = 9999;

// The menu builder and the command both take the path from here, so they count the entries of the
// same file.
std::string HelpIniPath() {
    return FILE_BuildIniFile(4, 24);
}

// Only the first nine characters count, in capitals, so "SEPARATOR1" and "SEPARATOR2" both
// qualify; a shorter name simply compares unequal.
bool IsSeparator(const std::string& name) {
    return name.compare(0, 9, "SEPARATOR") == 0;
}

// size is the longest text wanted without its terminator, hence the extra byte. A missing entry
// gives an empty string, which menu_Help takes as nothing to open.
std::string Get(IniFile& file, const char* section, const char* entry, int size) {
    std::vector<char> buffer(static_cast<size_t>(size) + 1, 0);
    file.GetStr(section, entry, "", buffer.data(), size + 1);
    return buffer.data();
}

// The lengths are compared first so that std::equal never reads past the end of b. The casts
// matter because toupper is undefined for negative char values, which accented letters can have.
bool EqualNoCase(const std::string& a, const char* b) {
    return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// RFC 6068: everything but the unreserved characters is percent-encoded, in UTF-8; the
// address part keeps its '@'.
std::string Encode(const std::string& macRoman, bool address) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The text becomes UTF-8 before it is escaped, so one accented letter can give several
    // escapes: an e with an acute accent is the bytes C3 A9 and comes out as "%C3%A9".
    for (unsigned char c : SYS_MacRomanToUTF8(macRoman)) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' ||
            (address && c == '@')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The menu id sits above the low byte of the item's id: item 1 of menu 137 gets 137 * 256 + 1 =
// 35073. An item number must stay below 256 or it would run into the ids of the next menu.
void AddItem(kvoMenu* menu, unsigned menuId, short item, const std::string& label) {
    menu->AddItem(new kvoMenuItem(label.c_str(), menuId * 256 + static_cast<unsigned>(item), 0, 0,
                                  menu_action, menuId, static_cast<unsigned>(item)));
}

} // namespace

std::vector<std::string> HELP_MenuEntries(IniFile& file) {
    std::list<std::string> keys;
    file.GetSectionLVals("MenuText", keys);
    std::vector<std::string> out;
    for (const std::string& k : keys) {
        // "UseThese" is the section's switch, not an entry of the menu.
        if (k.empty() || k == "Tutorials" || EqualNoCase(k, "UseThese")) continue;
        // An empty string can stand for a separator because empty names were dropped just above.
        out.push_back(IsSeparator(k) ? std::string() : k);
    }
    return out;
}

void getHelpMenuText(IniFile& file, const char* section, const char* entry, const char* def,
                     char* value, unsigned len) {
    // With no room for a result nothing is written, not even a terminator. Otherwise the text is
    // read into a local buffer first, so that an empty one can still give way to def, and a null
    // def to an empty string.
    if (!value || !len) return;
    char text[1024] = {};
    if (file.GetBool("MenuText", "UseThese", true) && entry)
        file.GetStr(section, entry, "", text, sizeof text);
    STR_NZCopy(value, text[0] ? text : (def ? def : ""), len);
}

bool kvoMenuCmdTypeIs(IniFile& file, const char* section, const char* type) {
    bool missing = false;
    char value[33] = {};
    file.GetStr(section, "macType", "", value, sizeof value, &missing);
    // "Type" is consulted only when "macType" is reported missing, so a section can carry a
    // separate type for this platform.
    if (missing) file.GetStr(section, "Type", "", value, sizeof value);
    return EqualNoCase(value, type);
}

std::string StringReplace(const std::string& text, const std::string& needle,
                          const std::string& replacement) {
    // An empty needle is found at every position, so the loop below would never end.
    if (needle.empty()) return text;
    std::string out = text;
    // The search resumes behind the inserted text, so a replacement that contains the needle is
    // not replaced again: "a" by "aa" turns "ba" into "baa" and stops.
    for (size_t at = out.find(needle); at != std::string::npos;
         at = out.find(needle, at + replacement.size())) {
        out.replace(at, needle.size(), replacement);
    }
    return out;
}

std::string HELP_VersionToken() {
    return std::string("VQ_Sorvel_") + "v" + StringReplace(kVersion, ".", "_");
}

void Get_UserProductInformation(Ticket& ticket) {
    // Without preferences the name and company stay as the ticket has them; menu_Help warns when
    // either is empty.
    if (prefs) {
        ticket.m_userName = prefs->m_user.m_name;
        ticket.m_company = prefs->m_user.m_company;
    }
    ticket.m_productTitle = kProduct;
    ticket.m_productVersion = kVersion;
}

std::string HELP_EmailTicketAddress(const Ticket& t) {
    const std::string s(43, '-');
    // The ticket's own text comes first and the three blocks of details after it, so a cut at the
    // length limit takes the details before the user's text.
    std::string body = t.m_body;
    for (const std::string& line :
         {s, std::string("User information"), "Name: " + t.m_userName, "Company: " + t.m_company, s,
          std::string("Product information"), "Product: " + t.m_productTitle,
          "Version: " + t.m_productVersion, s, std::string("System information"),
          "Platform: " + t.m_platform, "CPU: " + t.m_processor,
          "Total memory: " + t.m_totalMemory + " MB",
          "Available memory: " + t.m_availableMemory + " MB",
          "Video: " + t.m_video + " " + t.m_videoDetail, s})
        body += line + "\n";
    // The parts are encoded one by one and the "?", "&" and "=" between them are added plain. An
    // "&" typed in a subject becomes "%26" and so cannot start a new field.
    std::string mail = "mailto:" + Encode(t.m_eMailAddress, true) +
                       "?subject=" + Encode(t.m_subject, false) + "&body=" + Encode(body, false);
    if (mail.size() > kMailLimit) {
        // Never cut inside an encoded character.
        size_t cut = kMailLimit;
        // An escape is three characters long, so a cut can split it only when its "%" is one or
        // two places before the cut. With the limit 9999 and a "%" at index 9997, the escape would
        // end at 9999, so the cut moves back to 9997.
        for (size_t back = 1; back <= 2; ++back)
            if (mail[cut - back] == '%') cut -= back;
        mail.resize(cut);
    }
    return mail;
}

void BuildEmailTicket(const Ticket& ticket) {
    SYS_OpenURL(HELP_EmailTicketAddress(ticket).c_str());
}

void menu_Help(short item) {
    const std::string path = HelpIniPath();
    IniFile file(path, false);
    const std::vector<std::string> entries = HELP_MenuEntries(file);
    std::string section;
    short n = 0;
    // Separators are skipped without being counted: with the entries Guide, separator, Web, item 2
    // is Web. HELP_HelpMenu numbers its items the same way, and the two must change together.
    for (const std::string& e : entries)
        if (!e.empty() && ++n == item) {
            section = e;
            break;
        }
    // About has no section in the file, so it is recognised here, after no entry has claimed the
    // number. Other unmatched numbers do nothing.
    if (section.empty()) {
        if (item == 128) DLG_SplashSetUp(1);
        return;
    }
    const char* s = section.c_str();
    // A section has one type, so at most one of the blocks from here on applies to it. When its
    // value is empty, control runs past the remaining blocks and the command ends quietly.
    if (kvoMenuCmdTypeIs(file, s, "chm")) {
        const std::string value = Get(file, s, "chm", 512);
        if (!value.empty() && SYS_DisplayCompiledHelpFile(FILE_BuildAppFile(4, value).c_str(),
                                                          file.GetBool(s, "opentoc", true) ? 1 : 0))
            return;
    }
    if (kvoMenuCmdTypeIs(file, s, "www")) {
        const std::string value = Get(file, s, "www", 512);
        if (!value.empty() && SYS_OpenURL(value.c_str()) == 0) return;
    }
    if (kvoMenuCmdTypeIs(file, s, "url")) {
        // "%CURRENT%" becomes the version token, so the same entry can lead to the pages of
        // whichever version is running.
        const std::string value =
            StringReplace(Get(file, s, "url", 512), "%CURRENT%", HELP_VersionToken());
        if (!value.empty()) {
            SYS_OpenURL(value.c_str());
            return;
        }
    }
    if (kvoMenuCmdTypeIs(file, s, "file")) {
        std::string value = StringReplace(Get(file, s, "file", 512), "\\", "/");
        if (!value.empty()) {
            // A path that starts with ".." or "/" is taken from the folder of Help.ini: beside
            // "/App/Help/Help.ini", "../Docs/a.pdf" becomes "/App/Help/../Docs/a.pdf". Other
            // values are passed on as they stand.
            if (value.size() >= 4 && (value.compare(0, 2, "..") == 0 || value[0] == '/')) {
                const size_t slash = file.GetFileName().rfind('/');
                // If the file name has no slash, rfind gives npos and npos + 1 wraps to 0, so the
                // prefix is empty.
                value = file.GetFileName().substr(0, slash + 1) + value;
            }
            SYS_FinderLaunch(value.c_str());
            return;
        }
    }
    if (kvoMenuCmdTypeIs(file, s, "exe")) {
        const std::string value = Get(file, s, "exe", 512);
        const std::string cmdline = Get(file, s, "cmdline", 256);
        // An empty value is kept empty here, because a path built from it could look like a
        // program and pass the test below.
        const std::string program = value.empty() ? std::string() : FILE_BuildAppFile(4, value);
        if (!program.empty()) {
            SYS_LaunchExeFile(program.c_str(), cmdline.c_str(), false);
            return;
        }
    }
    if (kvoMenuCmdTypeIs(file, s, "item")) {
        Ticket ticket(file, s);
        SYS_GetSystemInformation(ticket);
        Get_UserProductInformation(ticket);
        // This is only a warning: the mail is opened afterwards all the same, with the empty
        // fields left blank.
        if (ticket.m_userName.empty() || ticket.m_company.empty())
            DLG_MessageBox(SS_Text(kStr5749_PleaseEnterYourName).c_str(),
                           SS_Text(kStr25_Warning).c_str(), 1);
        BuildEmailTicket(ticket);
    }
}

// An item number is the row's place in the menu with separators counted, which is why 5, 11, 15
// and 18 are missing. The Help menu differs: its separators take no number. A new row in the
// middle would shift the numbers after it.
kvoMenu* HELP_VerifyMenu() {
    kvoMenu* verify = new kvoMenu(SS_Text(kStr1800_Verify).c_str(), 137 * 256, 1);
    struct Row {
        short item;
        unsigned label;
    };
    static const Row rows[] = {{1, kStr1801_PointCoordinates},
                               {2, kStr1802_Angle},
                               {3, kStr1803_Distance},
                               {4, kStr1804_MinimumDistance},
                               {0, 0},
                               {6, 1805},
                               {7, 1806},
                               {8, 1807},
                               {9, 1808},
                               {10, 3155},
                               {0, 0},
                               {12, 3475},
                               {13, 3474},
                               {14, 4406},
                               {0, 0},
                               {16, 1811},
                               {17, 1812},
                               {0, 0}};
    for (const Row& r : rows) {
        // Item 0 marks a separator row; its label is not looked up.
        if (r.item)
            AddItem(verify, 137, r.item, SS_Text(r.label));
        else
            verify->AddSeparatorItem();
    }
    verify->AddItem(HELP_SurfaceAnalysisMenu());
    return verify;
}

// Each call builds a new menu object, so the Verify menu and any other menu offering it get one of
// their own.
kvoMenu* HELP_SurfaceAnalysisMenu() {
    struct Row {
        short item;
        unsigned label;
    };
    kvoMenu* analysis = new kvoMenu(SS_Text(kStr3150_SurfaceAnalysis).c_str(), 204 * 256, 0);
    // The item is the analysis kind the command runs.
    static const Row sub[] = {{8, kStr5519_EnvironmentMapSettings},
                              {6, kStr4646_CurvatureSettings},
                              {7, kStr5720_DraftAngle},
                              {5, kStr3153_Normals},
                              {1, kStr3154_ZebraStripes}};
    for (const Row& r : sub)
        AddItem(analysis, 204, r.item, SS_Text(r.label));
    return analysis;
}

kvoMenu* HELP_HelpMenu() {
    kvoMenu* help = new kvoMenu(SS_Text(kStr1834_Help).c_str(), 142 * 256, 1);
    IniFile file(HelpIniPath(), false);
    short n = 0;
    for (const std::string& name : HELP_MenuEntries(file)) {
        if (name.empty()) {
            help->AddSeparatorItem();
            continue;
        }
        char label[128] = {};
        getHelpMenuText(file, "MenuText", name.c_str(), "", label, sizeof label);
        // The number rises only for real entries, matching the count in menu_Help.
        AddItem(help, 142, ++n, label);
    }
    help->AddSeparatorItem();
    // About has the fixed number 128. The file must therefore have fewer than 128 entries, since
    // menu_Help looks for a matching entry before it thinks of About.
    AddItem(help, 142, 128, SS_Text(kStr1837_AboutQuillmark));
    return help;
}

PrnWindowLayout SYS_PrnWindowLayout(int windowWidth, int windowHeight, int pageRight,
                                    int pageBottom) {
    PrnWindowLayout l;
    l.W = windowWidth - 17;
    l.H = windowHeight - 40;
    // With no picture or no page the target size stays 0, which SYS_PrnWindow checks before it
    // begins a page.
    if (l.W <= 0 || l.H <= 0 || pageRight <= 0 || pageBottom <= 0) return l;
    // Integer division gives the whole factor. A window of 817 x 640 has a picture of 800 x 600;
    // on a page of 2400 x 3300 that is min(3, 5) = 3, so it prints at 2400 x 1800 with y0 = 750.
    l.k = std::min(pageRight / l.W, pageBottom / l.H);
    if (l.k > 0) {
        l.dstW = l.W * l.k;
        l.dstH = l.H * l.k;
    } else if (static_cast<long long>(pageRight) * l.H <=
               static_cast<long long>(pageBottom) * l.W) {
        // A page smaller than the picture: scaled down by the fraction that fits.
        l.dstW = pageRight;
        // The product is taken in 64 bits before the division, so it neither overflows nor loses
        // the fraction early. The 800 x 600 picture on a page of 400 x 600 is limited by the width
        // and becomes 400 x 300. A very flat picture can round to 0 rows.
        l.dstH = static_cast<int>(static_cast<long long>(l.H) * pageRight / l.W);
    } else {
        l.dstH = pageBottom;
        l.dstW = static_cast<int>(static_cast<long long>(l.W) * pageBottom / l.H);
    }
    l.x0 = (pageRight - l.dstW) / 2;
    l.y0 = (pageBottom - l.dstH) / 2;
    return l;
}

std::vector<PrnBand> SYS_PrnWindowBands(int dstW, int dstH, int H) {
    std::vector<PrnBand> bands;
    if (dstW <= 0 || dstH <= 0 || H <= 0) return bands;
    int n = 30;
    int b = dstH / n;
    // At 32 bits a pixel the limit is 524,288 page pixels in a band. A copy of 6000 x 6000 starts
    // with 30 bands of 200 rows and ends with 69 bands of 86. The test on b stops the loop once a
    // band is down to one row.
    while (static_cast<long long>(dstW) * b * 32 > 16777216LL && b > 1) {
        ++n;
        b = dstH / n;
    }
    // Never more bands than rows on either side.
    n = std::max(1, std::min({n, dstH, H}));
    // Worked out again because n may just have been lowered; with n no larger than either height,
    // both band heights are at least 1.
    b = dstH / n;
    const int src = H / n;
    for (int i = 0; i < n; ++i) {
        const bool last = i == n - 1;
        // For H = 605 and 30 bands, each takes 20 source rows and the last, starting at row 580,
        // takes 25.
        bands.push_back(PrnBand{i * src, last ? H - i * src : src, i * b, last ? dstH - i * b : b});
    }
    return bands;
}

namespace {

// Polls the events until the platform has run an idle pass (bounded, so a test's quiet queue
// cannot hang it).
void WaitForIdle() {
    if (!globals) return;
    short x, y, button, win;
    char key;
    for (int i = 0; i < 200 && !globals->m_mouseIdle; ++i)
        SYS_GetEvent(&x, &y, &key, &button, &win, 2);
    // Cleared so that the next call waits for a new idle pass instead of returning on this one.
    globals->m_mouseIdle = 0;
}

// Copies the window's picture onto the page: stretched in one go where the printer can, else
// band by band, stopping at the first band that fails.
void CopyPicture(unsigned& dev, short window, const PrnWindowLayout& l) {
    if (SYS_StretchBltOK(dev)) {
        SYS_StretchBlt(dev, l.x0, l.y0, l.dstW, l.dstH, window, 0, 0, l.W, l.H);
        return;
    }
    for (const PrnBand& b : SYS_PrnWindowBands(l.dstW, l.dstH, l.H))
        if (!SYS_BitBlt(dev, l.x0, l.y0 + b.dstTop, l.dstW, b.dstHeight, window, 0, b.srcTop, l.W,
                        b.srcHeight))
            break;
}

} // namespace

bool SYS_PrnWindow(short mode) {
    if (!globals || globals->m_curWindow < 0) return false;
    const short window = globals->m_curWindow;
    // Where it goes is asked as Print asks: a PDF file chosen before is not written over unasked.
    unsigned asked = 0;
    if (!SYS_SetUpPrint(asked)) return false;
    const RGB8 white{255, 255, 255};
    // A missing colour preference counts as white. So toWhite can be set only when prefs and
    // m_color exist, and the code below uses both without testing them again.
    const RGB8 background = prefs && prefs->m_color ? prefs->m_color->m_background : white;
    bool toWhite = false;
    if (!(background == white)) {
        if (mode == 0) {
            toWhite = true;
        } else if (mode == -1) {
            const short answer = SYS_UseBkgColor(SS_Text(kStr861_BackgroundIsNotWhite).c_str());
            // Cancelling leaves here, before any colour is changed or any window hidden, so there
            // is nothing to put back.
            if (answer == 4) return false;
            toWhite = answer == 2;
        }
    }
    if (toWhite) {
        // The preference and the window's own background are changed together; the old colour
        // stays in background for the way out.
        prefs->m_color->m_background = white;
        G2D_SetBackGroundColor(window, white);
    }

    // The picture is repainted without the windows floating over it.
    POPUP_Display(-1, -1, -1, 7);
    DLGC_ShowActiveDialogs(0);
    SYS_ShowNonModals(0);
    WaitForIdle();
    if (mode != -2) {
        SYS_InvalidRect(window, 0, 0, 4096, 4096);
        // The repaint happens while events are polled, so the copy has to wait for it or it would
        // take the old picture.
        WaitForIdle();
    }

    bool result = false;
    unsigned dev = 0;
    SYS_SetCurrentWindow(window, 0);
    if (SYS_PrnDocBegin(nullptr)) {
        int top = 0, bottom = 0, left = 0, right = 0;
        SYS_PrnQryUsablePage(dev, top, bottom, left, right);
        short w = 0, h = 0;
        SYS_GetWinWidthHeight(window, &w, &h);
        const PrnWindowLayout l = SYS_PrnWindowLayout(w, h, right, bottom);
        if (l.dstW > 0 && l.dstH > 0 && SYS_PrnPageBegin(dev)) {
            CopyPicture(dev, window, l);
            SYS_PrnPageEnd(dev, 0);
            result = true;
        }
        // SYS_PrnDocEnd stands first in the condition so that a document once begun is ended even
        // when no page was printed; the other way round, a false result would skip the call.
        result = SYS_PrnDocEnd(dev, result ? 1 : 0) != 0 && result;
    }

    // From here on the steps run whether or not printing worked. The background comes back before
    // the windows are redrawn, so they are drawn in the user's colour.
    if (toWhite) {
        prefs->m_color->m_background = background;
        G2D_SetBackGroundColor(window, background);
    }
    WINDOW_DrawAllWindows(kDrawErase);
    DLGC_ShowActiveDialogs(1);
    SYS_ShowNonModals(1);
    POPUP_Display(-1, -1, -1, 5);
    WINDOW_SetCurrentWindow(window, 0);
    return result;
}
