#pragma once
// The splash window: at start-up a borderless window with the splash picture, the credits strip
// and the version line; from the application menu the same window as the modal About box, with
// OK, credit areas that open web pages and an optional paths list. Its look comes from
// "splash.ini".

#include "interaction/ui/dialogc.h"
#include "platform/system/sys_rgb.h"

#include <string>

class kvoListControl;

// One clickable credit area: its entry in section "Splash" of the preferences file, its window
// rectangle (all four edges inside) and the address used when the entry is absent.
struct SplashCreditArea {
    const char* key;
    kvoRect area;
    const char* builtIn;
};

class kvoSplashDlgC : public kvoDialog {
public:
    enum : unsigned { kShowPaths = 102, kPaths = 105 };
    static constexpr int kCreditAreas = 7;

    kvoSplashDlgC(unsigned about, unsigned flags);
    ~kvoSplashDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    virtual void Update();

    // The first credit area holding the window point, or -1.
    int AreaAt(const kvoPoint& p) const;
    const SplashCreditArea& Area(int n) const { return m_areas[n]; }
    bool PathsShown() const { return m_pathsShown; }

private:
    void Clicked(const kvoPoint& window);
    void TogglePaths();

    bool m_about;
    bool m_pathsShown = false;
    bool m_pressed = false;
    SplashCreditArea m_areas[kCreditAreas];
};

// The settings "splash.ini" gives the window (defaults when absent or unreadable).
struct SplashLook {
    int32_t pictId = 4500;
    short width = 530, height = 350;
    RGB8 infoTxtFgColor{0, 50, 220};
    short verX = 8, verY = 297;
};
// Reads the look from the file at path (a missing file or a damaged entry keeps the default).
SplashLook DLG_SplashReadLook(const std::string& path);
// The user's, then the all-users, then the application's "splash.ini".
std::string DLG_SplashIniPath();
// "Quillmark v4.0 Build(907) - Open CASCADE 7.6.3": the program and the modeler library.
std::string DLG_SplashVersionLine();

// Shows the window: 0 the start-up splash (modeless, left up), 1 the About box (modal).
void DLG_SplashSetUp(short about);
// Draws the existing window at once and makes the current drawing window current again.
void DLG_SplashRefresh();
// Takes the window down.
void DLG_SplashTearDown();
// The window while it exists, else null.
kvoSplashDlgC* DLG_SplashWindow();
