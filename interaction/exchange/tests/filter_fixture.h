/*
 * Builds a dialog and an options page on top of the file command fixture for each test, so a
 * filter can create real controls and receive events without a user. The dialog names a settings
 * file under the test's own root, which lets one filter save and a second one on the same dialog
 * read back. The helpers compare files byte for byte and read control states from the system
 * records. The counters walk the current drawing's list, so their results change when an import
 * switches windows.
 */
#pragma once
// The filter tests: the file command fixture (a headless drawing window, scratch folders,
// scripted message boxes and file dialogs) with an owning dialog whose settings file lies in
// the scratch folder, and a page for the filters' controls.

#include "interaction/dialogs/importexportdlg.h"
#include "interaction/exchange/filefilter.h"
#include "interaction/filemgr/tests/filecmd_fixture.h"
#include "interaction/ui/dialogc.h"
#include "interaction/ui/kvoevent.h"
#include "platform/system/sys_controls.h"

#include <fstream>
#include <sstream>

class TestFilesDlg : public kvoIOFilesDlgC {
public:
    explicit TestFilesDlg(std::string ini)
        : kvoIOFilesDlgC(kvoIdDialog, "Files", kvoRect(0, 0, 500, 400), 0, 0, "Files"),
          m_ini(std::move(ini)) {}
    const char* QueryIniFolderFile(char* buffer, long size) const override {
        std::snprintf(buffer, size_t(size), "%s", m_ini.c_str());
        return buffer;
    }
    void UpdateDisplay(short) override { ++refreshes; }
    int refreshes = 0;

private:
    std::string m_ini;
};

class FilterTest : public FileCmdTest {
protected:
    // The base runs first because the settings path is built from its root folder.
    void SetUp() override {
        FileCmdTest::SetUp();
        ini = root + "vq3Dialogs.ini";
        dialog = std::make_unique<TestFilesDlg>(ini);
        page = std::make_unique<kvoCtlPage>(dialog.get(), 1, "options", 0);
    }
    void TearDown() override {
        // The page was built with a pointer to the dialog, so it goes first.
        page.reset();
        dialog.reset();
        FileCmdTest::TearDown();
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static kvoEvent Event(short reason) { return kvoEvent(reason, 0, nullptr); }
    // A null control or one without a system record also reads as disabled.
    static bool Enabled(const kvoControl* c) {
        const ControlClass* r = c ? SYS_ControlRecord(c->GetSysObj()) : nullptr;
        return r && r->nativeActive;
    }
    // Entities marked as deleted count here too.
    static long CountEntities() {
        long n = 0;
        for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
            ++n;
        return n;
    }
    // The entities that are not deleted.
    static long CountLive() {
        long n = 0;
        for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
            if (el->Data() && el->Data()->m_flags.deleted == 0) ++n;
        return n;
    }

    std::string ini;
    std::unique_ptr<TestFilesDlg> dialog;
    std::unique_ptr<kvoCtlPage> page;
};
