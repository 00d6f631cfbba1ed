#pragma once
// The running application driven through File > Import and File > Export: the import/export
// dialog picked from the File menu, a format chosen by its tag line, the file named through the
// file dialogs' responder and the dialog closed with OK.

#include "app/tests/running_app.h"

#include "foundation/ui/menuids.h"
#include "interaction/dialogs/convertfilesdlg.h"
#include "interaction/dialogs/importexportdlg.h"
#include "model/entities/entlist.h"
#include "platform/system/sys_filedialogs.h"

#include <string>
#include <vector>

class FilterDialogApp : public RunningApp {
protected:
    template <class D> static D* Open() {
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* p = dynamic_cast<D*>(d); p && p->IsManaged()) return p;
        return nullptr;
    }
    static short PositionOf(short menuId, short item) {
        kvoMenuItem* it = menuBar->Menu()->FindItem(unsigned(menuId) * 256 + unsigned(item));
        return it && it->Menu() ? short(it->Menu()->IndexOf(it)) : short(0);
    }
    void FileMenu(short item) {
        Step([this, item] { PickFromMenu(script, kFileMenu, PositionOf(kFileMenu, item)); });
    }
    // A click in the middle of the open dialog's control.
    template <class D = kvoImportExportDlgC> void Click(unsigned id) {
        D* d = Open<D>();
        ASSERT_NE(d, nullptr);
        kvoControl* c = d->FindCtl(id);
        ASSERT_NE(c, nullptr) << id;
        kvoRect r;
        ASSERT_TRUE(c->GetBounds(r, 0));
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    void ClickOK() { Click(kvoIdOK); }
    // The open-file dialog answers path.
    void Answer(const std::string& path) {
        SYS_FileDialogResponder().openFile = [path](FileNameSpec* f, short) {
            *f = FileNameSpec(path.c_str());
            return short(1);
        };
    }
    // File > Import or Export of the format through the dialog's OK.
    void Through(short item, const char* tag, const std::string& path) {
        Step([path] {
            SYS_FileDialogResponder().openFile = [path](FileNameSpec* f, short) {
                *f = FileNameSpec(path.c_str());
                return short(1);
            };
            SYS_FileDialogResponder().saveFile = [path](short, FileNameSpec* f) {
                *f = FileNameSpec(path.c_str());
                return short(1);
            };
        });
        FileMenu(item);
        Step([this, tag] {
            kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
            ASSERT_NE(d, nullptr);
            ASSERT_TRUE(d->Choose(tag)) << tag;
        });
        Step([this] { ClickOK(); });
    }
    static std::vector<EntData*> Live() {
        std::vector<EntData*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && !el->Data()->m_flags.deleted) out.push_back(el->Data());
        return out;
    }
};
