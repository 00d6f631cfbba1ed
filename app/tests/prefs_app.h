#pragma once
// The fixture of the preferences dialog's app tests: opening the dialog from the File menu,
// clicks on its controls and what python3's configparser reads from the user's file.

#include "app/tests/running_app.h"
#include "foundation/ui/menuids.h"
#include "interaction/dialogs/prefsdlg.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/windows/winmenu.h"

#include <cstdio>
#include <string>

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
