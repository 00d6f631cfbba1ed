// Pen > Styles in the running application: a user style made in the pen style dialog, kept in
// "PenStyles.ini" over a restart, changed through the user-style menu and deleted.

#include "app/tests/running_app.h"
#include "display/windows/window.h"
#include "interaction/dialogs/pendlgs.h"
#include "interaction/selection/entsel.h"
#include "model/annotations/penstyles.h"
#include "model/curves/line.h"
#include "platform/ui/menubar.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs the shell twice on one preferences folder and steers it by queued steps. Choosing a menu
// command opens a modal dialog, so the step that called Choose stays suspended while later steps
// fill in and close the dialog; its checks after Choose then see the final state. The steps share
// the global StyleManager and locals captured by reference, and the ini file carries the style
// from the first run to the second. A step that opens the dialog therefore needs a later one that
// closes it.
class PenStylesApp : public RunningApp {
protected:
    // Takes the first pen style dialog that is managed and skips dialogs of other types. Null
    // means none is open, which the tests use to prove that OK closed it.
    static kvoPenStylesDlgC* Dialog() {
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* p = dynamic_cast<kvoPenStylesDlgC*>(d); p && p->IsManaged()) return p;
        return nullptr;
    }
    // A click on a control of the open pen style dialog.
    void Click(unsigned id) {
        // A failed ASSERT here leaves only Click, not the step that called it. The events are
        // posted, so their effect is checked in a later step or after Choose returns.
        kvoPenStylesDlgC* d = Dialog();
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
    // The command is menu * 256 + item, so item 1 of menu 187 is 47873. The checks are EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    static short Choose(unsigned command) {
        kvoMenuItem* item = menuBar->Menu()->FindItem(command);
        EXPECT_NE(item, nullptr) << command;
        if (item) {
            EXPECT_TRUE(item->IsEnabled()) << "the item is not greyed: " << command;
        }
        return menuBar->Action(command);
    }
    // A file that cannot be opened gives an empty string, so the searches for a key fail and print
    // nothing.
    std::string UserFile() const {
        std::ifstream in(root + "user/Environ/PenStyles.ini");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(PenStylesApp, AStyleMadeInTheDialogSurvivesARestartAndCanBeChanged) {
    script.waitForSteps = true;
    long before = 0;
    Step([&] {
        ASSERT_TRUE(StyleManager);
        // Styles are numbered from 1, so the style added next gets number before + 1. The second
        // run relies on that number too.
        before = StyleManager->Qty();
        // Pen > Styles > New Style...: the dialog is modal, the next steps run inside it.
        Choose(187 * 256 + 1);
        EXPECT_EQ(Dialog(), nullptr) << "OK closed the dialog";
        ASSERT_EQ(StyleManager->Qty(), before + 1);
        const classStyle* s = StyleManager->GetStyle(before + 1);
        EXPECT_STREQ(s->name, "Border");
        EXPECT_EQ(s->lineStyle, 4);
        EXPECT_EQ(s->scale, 3.0f);
    });
    // Runs while the first step still waits inside Choose.
    Step([this] {
        kvoPenStylesDlgC* d = Dialog();
        ASSERT_NE(d, nullptr) << "Pen > Styles item 1 opens the pen style dialog";
        d->SetControlText(kvoPenStylesDlgC::kName, "Border");
        static_cast<kvoBaseListControl*>(d->FindCtl(kvoPenStylesDlgC::kPattern))->SetCurItem(4u);
        d->SetControlText(kvoPenStylesDlgC::kScale, 3.0, 4, 0);
        Click(kvoIdOK);
    });
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_NE(UserFile().find("name1=Border"), std::string::npos) << UserFile();

    // The restart reads the style back; Pen > User Styles > Border changes it with Apply and
    // OK, and a line that follows it takes the change.
    onStarted = [&] {
        ASSERT_TRUE(StyleManager);
        // One user style after the restart means it was read once, not added twice.
        ASSERT_EQ(StyleManager->Qty_User(), 1);
        EXPECT_STREQ(StyleManager->GetStyle(before + 1)->name, "Border");
    };
    // Declared outside the steps because the deleting step looks at the same line again.
    LineClass* line = nullptr;
    Step([&] {
        line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        thelist->Insert(line);
        // The line refers to the style by a one-byte number, so a change to the style can reach
        // it.
        line->m_flags.pen.SetPenStyle(line, static_cast<unsigned char>(before + 1));
        Choose(208 * 256 + 1);
        EXPECT_EQ(StyleManager->GetStyle(before + 1)->lineStyle, 6);
        EXPECT_EQ(line->m_flags.pen.GetLineStyle(), 6);
        EXPECT_EQ(line->m_flags.pen.GetScale(), 3.0f);
    });
    Step([this] {
        kvoPenStylesDlgC* d = Dialog();
        ASSERT_NE(d, nullptr) << "the user style's item opens the dialog on it";
        char name[64] = {};
        d->GetControlText(kvoPenStylesDlgC::kName, name, sizeof name);
        EXPECT_STREQ(name, "Border");
        static_cast<kvoBaseListControl*>(d->FindCtl(kvoPenStylesDlgC::kPattern))->SetCurItem(6u);
        Click(kvoPenStylesDlgC::kApply);
    });
    Step([this] {
        ASSERT_NE(Dialog(), nullptr) << "Apply keeps the dialog open";
        // The user style is the last in the table, so Qty() is its number. The check comes before
        // OK, so the new pattern can only be the work of Apply.
        EXPECT_EQ(StyleManager->GetStyle(StyleManager->Qty())->lineStyle, 6);
        Click(kvoIdOK);
    });
    Step([&] {
        // Pen > Delete Style > Border.
        Choose(207 * 256 + 1);
        EXPECT_EQ(StyleManager->Qty_User(), 0);
        // Style 0 means the line follows no style once its own is deleted.
        EXPECT_EQ(line->m_flags.pen.GetPenStyle(), 0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_NE(UserFile().find("numberofuserstyles=0"), std::string::npos) << UserFile();
}

TEST_F(PenStylesApp, AScaleThatDoesNotEvaluateIsRefusedAndKeepsTheDialogOpen) {
    script.waitForSteps = true;
    long before = 0;
    Step([&] {
        ASSERT_TRUE(StyleManager);
        before = StyleManager->Qty();
        // Returns only after the last dialog step has cancelled, so the count below covers both
        // the refused OK and the Cancel.
        Choose(187 * 256 + 1);
        EXPECT_EQ(StyleManager->Qty(), before) << "nothing was added";
    });
    Step([this] {
        kvoPenStylesDlgC* d = Dialog();
        ASSERT_NE(d, nullptr);
        d->SetControlText(kvoPenStylesDlgC::kName, "Broken");
        d->SetControlText(kvoPenStylesDlgC::kScale, "2*");
        Click(kvoIdOK);
    });
    Step([&] {
        ASSERT_NE(Dialog(), nullptr) << "OK refused the scale";
        EXPECT_EQ(StyleManager->Qty(), before);
        // Ends the modal dialog; without it the first step would never get past Choose.
        Click(kvoIdCancel);
    });
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

} // namespace
