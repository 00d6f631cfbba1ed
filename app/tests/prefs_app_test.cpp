// File > Preferences in the running application: the categories, the Units page set to two
// decimal millimetres with OK, the user's preferences file, and a restart that keeps them.

#include "app/tests/running_app.h"
#include "modeling/dialogs/prefsdlg.h"
#include "modeling/preferences/prefs.h"
#include "modeling/ui/ctrllist.h"
#include "modeling/ui/menuids.h"
#include "modeling/ui/prompt.h"
#include "modeling/ui/promptbar.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class PrefsApp : public RunningApp {
protected:
    // The open preferences dialog, null when none.
    static kvoPrefsDlgC* Dialog() {
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* p = dynamic_cast<kvoPrefsDlgC*>(d); p && p->IsManaged()) return p;
        return nullptr;
    }
    static short PositionOf(short menuId, short item) {
        kvoMenuItem* it = menuBar->Menu()->FindItem(unsigned(menuId) * 256 + unsigned(item));
        return it && it->Menu() ? short(it->Menu()->IndexOf(it)) : short(0);
    }
    void OpenPreferences() {
        Step([this] { PickFromMenu(script, kFileMenu, PositionOf(kFileMenu, 14)); });
    }
    // A click on a control of the open dialog.
    void Click(unsigned id) {
        kvoPrefsDlgC* d = Dialog();
        ASSERT_NE(d, nullptr);
        kvoControl* c = d->FindCtl(id);
        ASSERT_NE(c, nullptr) << id;
        kvoRect r;
        ASSERT_TRUE(c->GetBounds(r, 0));
        const short x = static_cast<short>((r.left + r.right) / 2);
        const short y = static_cast<short>((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    static std::string CurrentPage(kvoPrefsDlgC* d) {
        char name[64] = {};
        static_cast<kvoBaseListControl*>(d->Pages())->GetCurItem(name, sizeof name);
        return name;
    }
    std::string UserFile() const { return root + "user/Environ/vq3Prefs.ini"; }
    // What python3's configparser reads from the user file: "section.key=value" per key asked.
    std::string ParsedByPython(const char* keys) const {
        const std::string command =
            "python3 -c \"import configparser,sys; c=configparser.ConfigParser(); "
            "c.optionxform=str; c.read(sys.argv[1]); "
            "print(' '.join(k+'='+c.get(*k.split('.')) for k in sys.argv[2:]))\" '" +
            UserFile() + "' " + keys + " 2>&1";
        std::string out;
        if (FILE* p = popen(command.c_str(), "r")) {
            char buf[256];
            while (std::fgets(buf, sizeof buf, p))
                out += buf;
            pclose(p);
        }
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
            out.pop_back();
        return out;
    }
};

TEST_F(PrefsApp, UnitsSetOnTheirPageHoldAfterARestart) {
    script.waitForSteps = true;
    short cellWidth = 0;
    Step([&] {
        PROMPT_UpdateLocation(2, 0, 0);
        cellWidth = static_cast<short>(Prompt->locationCells[0][1] - Prompt->locationCells[0][0]);
    });
    OpenPreferences();
    Step([this] {
        kvoPrefsDlgC* d = Dialog();
        ASSERT_NE(d, nullptr) << "File item 14 opens the preferences";
        EXPECT_EQ(d->Pages()->PageMgr().PageCount(), 11);
        EXPECT_EQ(CurrentPage(d), "Colors");
        ASSERT_EQ(d->Pages()->SetCurItem("Units"), 1);
        auto* units = dynamic_cast<kvoDropDownControl*>(d->FindCtl(kvoUnitPrefsPage::kUnitList));
        ASSERT_NE(units, nullptr);
        ASSERT_EQ(units->SetCurItem("Millimeters"), 1);
        d->SetControlText(kvoUnitPrefsPage::kDecimals, "2");
        Click(kvoIdOK);
    });
    Step([&] {
        EXPECT_EQ(Dialog(), nullptr) << "OK closes the dialog";
        EXPECT_EQ(prefs->m_units->m_unitType, 4);
        EXPECT_EQ(prefs->m_units->m_decimalDigits, 2);
        EXPECT_LT(Prompt->locationCells[0][1] - Prompt->locationCells[0][0], cellWidth)
            << "the status coordinates lost a decimal";
        EXPECT_EQ(ParsedByPython("Units.UnitType Units.DisplayDecimalDigits "
                                 "Units.PrefsGroupVersion"),
                  "Units.UnitType=4 Units.DisplayDecimalDigits=2 Units.PrefsGroupVersion=1.0.0");
    });
    EXPECT_EQ(Run(), 0);

    // The restart reads them back and opens the dialog on the page used last.
    onStarted = [] {
        EXPECT_EQ(prefs->m_units->m_unitType, 4);
        EXPECT_EQ(prefs->m_units->m_decimalDigits, 2);
    };
    OpenPreferences();
    Step([this] {
        kvoPrefsDlgC* d = Dialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(CurrentPage(d), "Units");
        Click(kvoIdCancel);
    });
    Step([] {
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(prefs->m_units->m_unitType, 4);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
