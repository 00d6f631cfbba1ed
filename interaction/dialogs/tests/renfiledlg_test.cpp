// The Render to File dialog: the type list and its fallbacks, the locked aspect, the rules that
// enable OK by type, the settings group's heights, and the open-image switch kept by OK only.

#include "foundation/inicache/iniutils.h"
#include "interaction/dialogs/renfiledlg.h"
#include "interaction/dialogs/tests/renderdlg_fixture.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/filemgr/initable.h"
#include "model/render/renderutils.h"
#include "model/render/renderworld.h"
#include "model/render/sunlight.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_prefsreaders.h"

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using Dlg = kvoRenFileDlgC;

// Drives the dialog without a user. A helper first puts the new state into the control and then
// dispatches the event that reports it. The tests read the dialog's members and the controls'
// records afterwards.
class RenFile : public DialogTest {
protected:
    static void Send(kvoDialog& d, unsigned id, kvoEvent&& e) {
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    // The type and the ratio are set before event 257 goes out, because the dialog checks them
    // while it handles that event: a type of 39 passed here with preset 0 comes back as 19.
    static std::unique_ptr<Dlg> Shown(unsigned preset, short type, double aspect = 1.0) {
        auto d = std::make_unique<Dlg>(preset, 1);
        d->ImageType = type;
        d->AspectRatio = aspect;
        Send(*d, kvoIdDialog, kvoEventDlg(257));
        return d;
    }
    static void Type(Dlg& d, unsigned id, const char* text) {
        d.FindCtl(id)->SetText(text);
        Send(d, id, kvoEventEdit(0x800, d.FindCtl(id)));
    }
    static void Tick(Dlg& d, unsigned id, short on) {
        static_cast<kvoCheckBtnControl*>(d.FindCtl(id))->SetChecked(on);
        Send(d, id, kvoEventCheckBtn(0x600, d.FindCtl(id)));
    }
    // ASSERT_TRUE needs a void function and leaves only this helper when it fails; the calling
    // test runs on.
    static void Choose(Dlg& d, unsigned item) {
        auto* l = static_cast<kvoBaseListControl*>(d.FindCtl(Dlg::kImageType));
        ASSERT_TRUE(l->SetCurItem(item));
        Send(d, Dlg::kImageType, kvoEventDropDown(0xE00, l));
    }
    // Reads the flag in the system's record of the control, so it tells what the user would see
    // and not just what the dialog has decided.
    static bool Enabled(Dlg& d, unsigned id) {
        return SYS_ControlRecord(d.FindCtl(id)->GetSysObj())->nativeActive;
    }
    static std::string Text(Dlg& d, unsigned id) {
        char t[64] = {};
        d.GetControlText(id, t, sizeof t);
        return t;
    }
    // The bottom row belongs to the rectangle, hence the 1 added: top 10 and bottom 109 make a
    // height of 100.
    static short Height(Dlg& d) {
        kvoRect r;
        d.GetBounds(r, 0);
        return short(r.bottom - r.top + 1);
    }
};

// A preset other than 0 fixes the type and greys the list. Preset 41 wins over the type 20 that
// was set, while preset 99 is not in the table and ends at 19. With preset 0 the type is checked
// instead: 21 and 28 stay, while 29, 39 and 65 fall back to 19.
TEST_F(RenFile, TheTypeListFallsBackToBitmapAndAPresetNamesTheTitle) {
    struct Case {
        const char* name;
        unsigned preset;
        short type;
        short want;
        bool listEnabled;
    };
    const Case cases[] = {
        {"a preset type outside the table", 99, 20, 19, false},
        {"the path movie preset", 41, 20, 41, false},
        {"no preset, a still type", 0, 21, 21, true},
        {"no preset, the object movie", 0, 29, 19, true},
        {"no preset, a walk-through", 0, 39, 19, true},
        {"no preset, the static movie", 0, 65, 19, true},
        {"no preset, the panorama", 0, 28, 28, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Shown(c.preset, c.type);
        EXPECT_EQ(d->ImageType, c.want);
        EXPECT_EQ(Enabled(*d, Dlg::kImageType), c.listEnabled);
    }
    auto path = Shown(41, 20);
    char title[64] = {};
    path->GetText(title, sizeof title);
    EXPECT_STREQ(title, "QT Paths Movie");
}

TEST_F(RenFile, TheLockKeepsTheProportions) {
    // With a ratio of 1.5 the width 1000 gives 666.67, and the fraction is cut, not rounded. The
    // other way round, a height of 300 gives 300 * 1.5 = 450.
    auto d = Shown(0, 20, 1.5);
    Type(*d, Dlg::kWidth, "1000");
    EXPECT_EQ(d->ImageHeight, 666u);
    EXPECT_EQ(Text(*d, Dlg::kHeight), "666");
    Type(*d, Dlg::kHeight, "300");
    EXPECT_EQ(d->ImageWidth, 450u);
    // The sign of a typed size is dropped, so -640 counts as 640.
    Type(*d, Dlg::kWidth, "-640");
    EXPECT_EQ(d->ImageWidth, 640u);
    // An empty width counts as 0. The height follows to 0 but its field is shown empty, and a size
    // of 0 turns OK off.
    Type(*d, Dlg::kWidth, "");
    EXPECT_EQ(d->ImageHeight, 0u);
    EXPECT_EQ(Text(*d, Dlg::kHeight), "");
    EXPECT_FALSE(Enabled(*d, kvoIdOK));
    // Free, then locked again: the height follows the width once more.
    Type(*d, Dlg::kWidth, "900");
    Tick(*d, Dlg::kForceAspect, 0);
    // 900 gave a height of 600 under the lock. With the lock off, 300 leaves that 600 alone;
    // ticking the lock again recomputes it at once from the width, 300 / 1.5 = 200.
    Type(*d, Dlg::kWidth, "300");
    EXPECT_EQ(d->ImageHeight, 600u) << "free sizes";
    Tick(*d, Dlg::kForceAspect, 1);
    EXPECT_EQ(d->ImageHeight, 200u);
    // Without a ratio the lock is greyed and the sizes are free.
    auto free = Shown(0, 20, 0.0);
    EXPECT_FALSE(Enabled(*free, Dlg::kForceAspect));
    // The height stays at the 1024 the dialog started with.
    Type(*free, Dlg::kWidth, "10");
    EXPECT_EQ(free->ImageHeight, 1024u);
}

TEST_F(RenFile, OkFollowsTheRulesOfTheType) {
    struct Case {
        const char* name;
        unsigned preset;
        short type;
        // Field and text pairs, typed in this order. An empty list tests the dialog as it comes
        // up.
        std::vector<std::pair<unsigned, const char*>> typed;
        bool ok;
    };
    // Eye and reference start at the same point, which is refused for types 28 and 29. Their other
    // rows therefore move the eye first, so that the last field typed alone decides the result.
    // The movie rows need no such step, and type 65 accepts 0 frames because its frame count is
    // not checked.
    const Case cases[] = {
        {"panorama, eye on the reference", 28, 0, {}, false},
        {"panorama, eye apart", 28, 0, {{Dlg::kEyeX, "10"}}, true},
        {"panorama, 0 pan frames", 28, 0, {{Dlg::kEyeX, "10"}, {Dlg::kPanFrames, "0"}}, false},
        {"panorama, 100 pan frames", 28, 0, {{Dlg::kEyeX, "10"}, {Dlg::kPanFrames, "100"}}, false},
        {"panorama, a view angle of 180",
         28,
         0,
         {{Dlg::kEyeX, "1"}, {Dlg::kViewAngle, "180"}},
         false},
        {"object, as set up", 29, 0, {{Dlg::kEyeX, "10"}}, true},
        {"object, tilt start outside", 29, 0, {{Dlg::kEyeX, "10"}, {Dlg::kTiltStart, "95"}}, false},
        {"object, pan maximum 361", 29, 0, {{Dlg::kEyeX, "10"}, {Dlg::kPanMax, "361"}}, false},
        {"object, pan minimum no angle", 29, 0, {{Dlg::kEyeX, "10"}, {Dlg::kPanMin, "x"}}, false},
        {"path movie, 1 frame", 41, 0, {{Dlg::kFrames, "1"}}, false},
        {"path movie, 2 frames", 41, 0, {{Dlg::kFrames, "2"}}, true},
        {"static movie, only the sizes", 65, 0, {{Dlg::kFrames, "0"}}, true},
        {"still image, a zero height", 0, 20, {{Dlg::kHeight, "0"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A type of 0 in a row means that the preset decides; 20 is then passed as a harmless
        // start.
        auto d = Shown(c.preset, c.type ? c.type : 20, -1.0);
        for (const auto& [id, text] : c.typed)
            Type(*d, id, text);
        EXPECT_EQ(Enabled(*d, kvoIdOK), c.ok);
    }
}

TEST_F(RenFile, TheSettingsGroupGrowsTheDialogByType) {
    // Preset 99 falls back to type 19, which has no settings group, so this dialog gives the plain
    // height that the others are measured from.
    auto d = Shown(99, 20);
    const short base = d->BaseHeight();
    ASSERT_GT(base, 0);
    EXPECT_EQ(Height(*d), base);
    struct Case {
        // The position in the type list, not the type's number.
        unsigned item;
        short extra;
    };
    auto all = std::make_unique<Dlg>(41, 1);
    Send(*all, kvoIdDialog, kvoEventDlg(257));
    EXPECT_EQ(Height(*all), base + 148) << "a path movie";
    // With a preset the list is greyed but still knows every type: choosing by program.
    for (Case c : {Case{6, 182}, Case{7, 220}, Case{8, 148}, Case{11, 212}, Case{0, 0}}) {
        SCOPED_TRACE(c.item);
        Choose(*all, c.item);
        EXPECT_EQ(Height(*all), base + c.extra);
    }
}

TEST_F(RenFile, TheOpenImageSwitchIsKeptByOkOnly) {
    const std::string ini = FILE_BuildIniFile(2, 1);
    // Removes what an earlier run may have stored, since a new dialog takes its switch from this
    // section.
    IniFile(ini, true).PurgeSection("Render to File");
    {
        // This dialog is destroyed without OK. Its member has changed, but the ini file must not
        // have.
        auto d = Shown(0, 20);
        Tick(*d, Dlg::kOpenImage, 1);
        EXPECT_EQ(d->OpenResultedImage, 1);
    }
    EXPECT_FALSE(IniFile(ini, false).GetBool("Render to File", "OpenResultedImage", false));
    {
        auto d = Shown(0, 20);
        // The tick in the dropped dialog must not show up here either.
        EXPECT_EQ(d->OpenResultedImage, 0);
        Tick(*d, Dlg::kOpenImage, 1);
        Send(*d, kvoIdOK, kvoEventPushBtn(0x500));
        EXPECT_EQ(d->Result(), 1);
    }
    EXPECT_TRUE(IniFile(ini, false).GetBool("Render to File", "OpenResultedImage", false));
    auto again = Shown(0, 20);
    EXPECT_EQ(again->OpenResultedImage, 1);
}

// A movie's dialog starts from the renderer's movie texts and, after OK, leaves them as typed for
// the next movie; Cancel leaves them as they were. The copyright names the year, the user and
// the company of the preferences, cut to 64 characters.
TEST_F(RenFile, TheMovieTextsComeFromTheRendererAndGoBackAfterOk) {
    const std::unique_ptr<InternationalString> english =
        DLGTEST_LoadEnglish(DLGTEST_Folders().File("english.lng"));
    // The English table is owned by this test, so SS has to be put back before the test ends or it
    // would point to freed memory. The checks in between are EXPECTs, which do not leave the test,
    // so the restoring lines are reached.
    InternationalString* const savedStrings = SS;
    SS = english.get();
    // Static, so that the reader below can use it without capturing anything, and a later
    // assignment changes what the reader returns.
    static std::string company;
    SysPrefsReaders& readers = SYS_PrefsReadersSlot();
    const SysPrefsReaders saved = readers;
    readers.user = [](std::string* name, std::string* organisation) {
        if (name) *name = "Ada";
        if (organisation) *organisation = company;
        return true;
    };
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string year = std::to_string(local.tm_year + 1900);
    // With an empty company the comma is left out as well.
    EXPECT_EQ(kvoRenderWorld::MovieCopyrightText(), "Copyright " + year + " Ada");
    company = "Engines";
    EXPECT_EQ(kvoRenderWorld::MovieCopyrightText(), "Copyright " + year + " Ada, Engines");
    company = std::string(80, 'x');
    EXPECT_EQ(kvoRenderWorld::MovieCopyrightText().size(), 64u);
    readers = saved;
    SS = savedStrings;

    kvoRenderWorld::SetMovieDesc("Walk round the hall");
    kvoRenderWorld::SetMovieCopyright("Copyright 2026 Ada");
    struct Case {
        short result;
        const char *desc, *copyright; // the renderer's afterwards
    } const cases[] = {
        {0, "Walk round the hall", "Copyright 2026 Ada"},
        {1, "Orbit", "Copyright 2027 Ada, Engines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        std::vector<std::string> shown;
        // Plays the user: it notes the texts the dialog came up with, types new ones and returns
        // the dialog's result. It holds references to locals of this round, so the slot is emptied
        // again before the round ends.
        RENFILEDLG_ResponderSlot() = [&](Dlg& d) {
            shown = {Text(d, Dlg::kMovieDesc), Text(d, Dlg::kCopyright)};
            Type(d, Dlg::kMovieDesc, "Orbit");
            Type(d, Dlg::kCopyright, "Copyright 2027 Ada, Engines");
            return c.result;
        };
        RENFILEDLG_Movie movie;
        EXPECT_EQ(RENFILEDLG_AskMovie(40, movie), c.result);
        RENFILEDLG_ResponderSlot() = nullptr;
        EXPECT_EQ(shown, (std::vector<std::string>{"Walk round the hall", "Copyright 2026 Ada"}));
        EXPECT_STREQ(kvoRenderWorld::GetMovieDesc(nullptr, 0), c.desc);
        EXPECT_STREQ(kvoRenderWorld::GetMovieCopyright(nullptr, 0), c.copyright);
        // The OK row leaves "Orbit" behind; both texts are set back so that each row starts alike.
        kvoRenderWorld::SetMovieDesc("Walk round the hall");
        kvoRenderWorld::SetMovieCopyright("Copyright 2026 Ada");
    }
    char small[6];
    // Six bytes hold five characters and the closing zero, so the text is cut after the blank.
    EXPECT_STREQ(kvoRenderWorld::GetMovieDesc(small, sizeof small), "Walk ");
}

// The use-sunlight switch is the drawing's: it changes at once, stays after Cancel, and marks
// the drawing changed only when it changes.
class RenFileSun : public RenderDialogTest {};

TEST_F(RenFileSun, TheSunlightSwitchChangesTheDrawingAtOnce) {
    // Points at the properties themselves, so what the dialog changes can be read through it
    // without asking again.
    SunLightRenderProperties* sun = RENU_GetSunLightRenderProperties(1);
    ASSERT_NE(sun, nullptr);
    // Set before the dialog is shown, so that the first tick below, to 0, is no change.
    sun->m_isOn = 0;
    Dlg d(0, 1);
    Send(d, kvoIdDialog, kvoEventDlg(257));
    Tick(d, Dlg::kUseSunlight, 0);
    EXPECT_EQ(WINDOW_fileChangedState, 0) << "unchanged";
    Tick(d, Dlg::kUseSunlight, 1);
    EXPECT_EQ(sun->m_isOn, 1);
    EXPECT_EQ(WINDOW_fileChangedState, 1) << "closing the drawing asks to save it";
    Press(d, kvoIdCancel);
    EXPECT_EQ(sun->m_isOn, 1) << "Cancel keeps it";
}

} // namespace
