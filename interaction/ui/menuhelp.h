#pragma once
// The Help menu and its commands, driven by "Help.ini": help pages, web addresses, documents,
// programs and the support e-mail; the Verify menu; the language choice dialog's settings.

#include <string>
#include <vector>

class IniFile;
class Ticket;
class kvoMenu;

// The entries of section "MenuText" in file order as the menu shows them: a name beginning with
// "SEPARATOR" is a separator (an empty string here), "Tutorials" and empty names are left out.
// Item n of the menu is the n-th non-empty name; the menu and its command count alike.
std::vector<std::string> HELP_MenuEntries(IniFile& file);
// The label of an entry: its text when "UseThese" is on and the text is not empty, else def.
void getHelpMenuText(IniFile& file, const char* section, const char* entry, const char* def,
                     char* value, unsigned len);
// Whether the section's "macType" (or "Type") is type, ignoring case.
bool kvoMenuCmdTypeIs(IniFile& file, const char* section, const char* type);
// Every occurrence of needle replaced, left to right, continuing after each replacement.
std::string StringReplace(const std::string& text, const std::string& needle,
                          const std::string& replacement);
// The version token of "url" entries: "VQ_Sorvel_v4_0_907".
std::string HELP_VersionToken();

// Runs Help item n; 128 is the About box.
void menu_Help(short item);
// The user and product texts of a ticket.
void Get_UserProductInformation(Ticket& ticket);
// The "mailto:" address of a ticket, every part percent-encoded, at most 9,999 characters and
// cut only between encoded characters.
std::string HELP_EmailTicketAddress(const Ticket& ticket);
// Opens the ticket's address with the mail program.
void BuildEmailTicket(const Ticket& ticket);

// The Verify menu (137) with its surface-analysis sub-menu (204), and the Help menu (142).
kvoMenu* HELP_VerifyMenu();
kvoMenu* HELP_HelpMenu();
// The surface-analysis sub-menu (204), which the View menu offers too.
kvoMenu* HELP_SurfaceAnalysisMenu();

// Where printing the drawing window's picture puts it on the usable page: the picture is the
// window less its scroll bar and title (W = width - 17, H = height - 40), scaled by the whole
// factor k that fits, or, on a page smaller than the picture, scaled down to fit; centred.
struct PrnWindowLayout {
    int W = 0, H = 0;
    int k = 0; // the whole factor; 0 when the picture is scaled down
    int dstW = 0, dstH = 0;
    int x0 = 0, y0 = 0;
};
PrnWindowLayout SYS_PrnWindowLayout(int windowWidth, int windowHeight, int pageRight,
                                    int pageBottom);
// One band of a picture copied band by band: source rows and page rows.
struct PrnBand {
    int srcTop, srcHeight, dstTop, dstHeight;
};
// The bands of a copy without stretching: 30 or more so that none needs over 16 MiB at 32 bits
// a pixel; the last band takes the rows the division leaves over.
std::vector<PrnBand> SYS_PrnWindowBands(int dstW, int dstH, int H);
// Prints the current drawing window's picture on one page, with the palettes and dialogs hidden
// while it is repainted; the print dialog asks where first, as Print does. Mode 0 prints on
// white, -1 asks when the background is not white, -2 does not repaint first; others keep the
// background. False without a drawing window, when cancelled, or when no document or page could
// be begun.
bool SYS_PrnWindow(short mode);
