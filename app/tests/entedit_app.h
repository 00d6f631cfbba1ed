/*
 * Drives the palette as a user would, with posted mouse and key events, and reads its state back
 * from the controls. Drawn, SelectAll and WindowItem18 queue steps of their own, while the makers
 * of single entities act at once and so belong inside a step. Each maker brackets insertion,
 * regeneration and the undo record between InitList and CloseList, so one Undo takes the entity
 * back. Events from Click and Type are only posted, so their effect is to be read in a later step.
 * A separate recorder counts drawn markers to tell which are still on the screen.
 */
#pragma once
// The running application with the Edit Object palette: drawings made as commands, clicks and
// typing on the palette's controls, its tabs, count line and fields read back.

#include "app/tests/running_app.h"
#include "display/windows/window.h"
#include "foundation/base/entedithooks.h"
#include "foundation/geometry/v3.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/ui/menuids.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/entedit.h"
#include "interaction/dialogs/enteditpage.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "model/annotations/group.h"
#include "model/annotations/poly.h"
#include "model/annotations/symbol.h"
#include "model/annotations/text.h"
#include "model/curves/acurve.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/conic.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/entities/bbox.h"
#include "model/entities/entlistextents.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/filemgr/initable.h"
#include "model/preferences/prefs.h"
#include "model/surfaces/surf.h"
#include "model/undo/undo.h"
#include "model/views/dsp.h"
#include "model/views/rgbtable.h"
#include "model/views/view.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_menus.h"
#include "platform/ui/menubar.h"
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

// The palette is reached through a global pointer that is null when there is none, so it is looked
// up at each use and not kept between steps.
class EntEditApp : public RunningApp {
protected:
    // Three lines and a circle, made as one command, nothing selected.
    void Drawn() {
        Step([this] {
            short r[4];
            curDrawView->WinRect(r);
            // The three lines and the circle are recorded before CloseList, so a single Undo
            // removes all four.
            undo->InitList("Draw", 1);
            for (int i = 0; i < 3; ++i) {
                // The lines lie 40 pixels apart around the middle of the window: with a top of 100
                // and a bottom of 500, y is 260, 300 and 340.
                const short y = short((r[1] + r[3]) / 2 + (i - 1) * 40);
                auto* line = new LineClass(Model(short(r[0] + 60), y), Model(short(r[0] + 200), y));
                thelist->Insert(line);
                line->Regen();
                // Records that undoing this command means removing the line. It must come while
                // the undo list is open.
                line->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
                lines.push_back(line);
            }
            const short cx = short(r[2] - 150), cy = short((r[1] + r[3]) / 2);
            const Pt3D c = Model(cx, cy);
            const Pt3D e = Model(short(cx + 40), cy);
            // The radius is the model distance between two points 40 pixels apart, so the circle
            // has the same size on the screen whatever the scale of the view.
            circle = new CircleClass(c, std::hypot(e.x - c.x, e.y - c.y));
            thelist->Insert(circle);
            circle->Regen();
            circle->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            undo->CloseList();
            // Clicks find what is near them through the window's extents.
            ENTLIST_UpdateWindowExtents(1);
        });
    }
    // Clears only the mark of unsaved changes, so that quitting does not ask about saving; it does
    // not end the application.
    static void Quit() { WINDOW_SetFileChanged(0); }
    static kvoEntEditDlgC* Palette() { return pTheEntEditDlg; }
    // The captions come in page order, each cut to 63 characters. An empty result can mean no
    // palette as well as no pages.
    static std::vector<std::string> Tabs() {
        std::vector<std::string> out;
        if (!pTheEntEditDlg) return out;
        for (kvoEntEditCtlPage* p : pTheEntEditDlg->TabPages()) {
            char cap[64] = {};
            p->GetTagLine(cap, sizeof cap);
            out.push_back(cap);
        }
        return out;
    }
    static std::string CountLine() {
        char text[128] = {};
        if (pTheEntEditDlg) pTheEntEditDlg->GetControlText(101, text, sizeof text);
        return text;
    }
    static bool WindowChecked() {
        // Slots count from 1 and the array from 0, so slot 18 is read at index 17.
        return globals && globals->m_inputWinShown[kEditObjectSlotForTest - 1] != 0;
    }
    static constexpr short kEditObjectSlotForTest = 18;
    // A click on a control of the palette.
    void Click(unsigned id) {
        ASSERT_NE(Palette(), nullptr);
        kvoControl* c = Palette()->FindCtl(id);
        ASSERT_NE(c, nullptr) << id;
        kvoRect r;
        ASSERT_TRUE(c->GetBounds(r, 0));
        // The click goes to the centre of the control: edges at 10 and 50 give 30.
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    // Click into a field emptied for the typing, then type.
    void Type(unsigned id, const std::string& text) {
        // A missing palette or control is passed over here because Click then reports it as a
        // failure.
        if (kvoControl* c = Palette() ? Palette()->FindCtl(id) : nullptr) c->SetText("");
        Click(id);
        for (char ch : text) {
            // A plain char may be signed, so a character above 127 would otherwise turn into a
            // negative key.
            const unsigned char k = static_cast<unsigned char>(ch);
            // Backspace goes out with key code 51 and other characters with 0, so a test can put
            // '\b' into its text to erase.
            script.PostKeyDown(k, k == '\b' ? 51 : 0);
            script.PostKeyUp(k, k == '\b' ? 51 : 0);
        }
    }
    void SelectAll() {
        Step([] {
            // Clearing the selection first leaves exactly the live entities selected, whatever was
            // selected before.
            gSelect->DeSelect(1);
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                if (EntData* e = el->Data(); e && !e->m_flags.deleted)
                    gSelect->SelectOne(e, 0, 1, 1);
        });
    }
    // Window > Edit Object, by its place in the menu.
    void WindowItem18() {
        Step([this] {
            // The command number is the menu times 256 plus the item, but picking needs the item's
            // place in the menu, so the item is found by number and then asked for its index.
            kvoMenuItem* it = menuBar->Menu()->FindItem(unsigned(kWindowMenu) * 256 + 18u);
            ASSERT_NE(it, nullptr);
            ASSERT_NE(it->Menu(), nullptr);
            PickFromMenu(script, kWindowMenu, short(it->Menu()->IndexOf(it)));
        });
    }
    // One polygon of the kind, made as its own command.
    PolyClass* Polygon(unsigned char kind, std::vector<Pt3D> pts, double shape,
                       unsigned char fill = 0) {
        auto* p = new PolyClass();
        p->m_flags.SetSubType(kind);
        p->m_shapeParam = shape;
        p->m_fillPattern = fill;
        // The subtype, shape, fill and points are all set before the polygon is inserted and
        // regenerated, since its display is made from them.
        p->AssignPts(pts.data(), static_cast<long>(pts.size()));
        undo->InitList("Draw", 1);
        thelist->Insert(p);
        p->Regen();
        p->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        return p;
    }
    TextClass* Text(const char* s, float angle, short horizontal) {
        auto* t = new TextClass(Pt3D(0, 0, 0), s);
        t->m_flags.SetSubType(TEXT_SUB_PLANE);
        t->SetAngle(angle);
        t->SetHorizontal(horizontal);
        undo->InitList("Draw", 1);
        thelist->Insert(t);
        t->Regen();
        t->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        return t;
    }
    // Inserts e as one command of its own.
    template <class T> T* Made(T* e) {
        // Set the entity up completely before passing it in, because it is regenerated here. The
        // pointer returned is the same one, now held by the drawing, so the caller must not delete
        // it.
        undo->InitList("Draw", 1);
        thelist->Insert(e);
        e->Regen();
        e->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        return e;
    }
    // Shares its name with the maker of text entities and is told apart by its argument: a control
    // number reads the control's text, which is empty without a palette.
    static std::string Text(unsigned id) {
        char text[128] = {};
        if (pTheEntEditDlg) pTheEntEditDlg->GetControlText(id, text, sizeof text);
        return text;
    }
    // Answers 0xFFFFFFFF when there is no palette, when the control is missing or is not a list,
    // and when the list has no current item.
    static unsigned CurItem(unsigned id) {
        auto* d = Palette() ? dynamic_cast<kvoBaseListControl*>(Palette()->FindCtl(id)) : nullptr;
        unsigned item = 0xFFFFFFFFu;
        char text[8];
        if (!d || !d->GetCurItem(&item, text, sizeof text)) return 0xFFFFFFFFu;
        return item;
    }
    static bool Enabled(unsigned id) {
        kvoControl* c = Palette() ? Palette()->FindCtl(id) : nullptr;
        // Asks the system's record of the control and not the palette's own object, so it tells
        // what the user would find active.
        ControlClass* r = c ? SYS_ControlRecord(c->GetSysObj()) : nullptr;
        return r && r->nativeActive;
    }
    static bool Shown(unsigned id) {
        kvoControl* c = Palette() ? Palette()->FindCtl(id) : nullptr;
        return c && c->IsVisible();
    }
    // A section plane at the origin, as a command of its own.
    SurfClass* Plane(unsigned char clip, int32_t mode, RGB8 section) {
        auto* p = new SurfClass();
        p->m_flags.SetSubType(SurfClass::kPlane);
        p->normal = Pt3D(0, 0, 1);
        const Pt3D at(0, 0, 0);
        p->AssignPts(&at, 1);
        p->clipOn = clip;
        p->sectionColorMode = mode;
        p->sectionColor = section;
        // The clip and the section colour are set before this, as Made regenerates the plane.
        return Made(p);
    }
    static bool BoxChecked(unsigned id) {
        // The cast is unchecked, so the palette must be open and the number must be that of a
        // check box. A box in the unknown state counts as not checked.
        auto* box = static_cast<kvoCheckBtnControl*>(Palette()->FindCtl(id));
        return box && box->IsChecked() && !box->IsUnknown();
    }
    // Filled when the step queued by Drawn has run, in order of increasing window y. The drawing
    // holds the entities; these are only pointers to them.
    std::vector<LineClass*> lines;
    CircleClass* circle = nullptr;
};

// Counts the markers drawn at each place; a marker drawn twice is gone again.
struct MarkerRecorder : DspOutput {
    std::map<std::string, int> drawn;
    void Note(std::string key) { ++drawn[key]; }
    void MoveTo(short, short) override {}
    void LineTo(short, short) override {}
    void Poly(short count, const short* xs, const short* ys, short mode) override {
        // Only four-cornered shapes in mode 2 count as markers. The key joins the second x and the
        // first y, so 30 and 12 give "w30,12".
        if (count == 4 && mode == 2)
            Note("w" + std::to_string(xs[1]) + "," + std::to_string(ys[0]));
    }
    void Triangle(RGB8 const&, short, short, short, short, short, short) override {}
    void Oval(short, short, short, short, short) override {}
    void ShowPoint(short, short) override {}
    void HilitePoint(short, short, short) override {}
    void Colour(RGB8 const&) override {}
    void ColourIndex(short) override {}
    void Line3D(const Pt3D*, long) override {}
    void Point3D(short size, Pt3D const& p) override {
        // The "m" keeps model places apart from the window places under "w". Coordinates are
        // written with six decimals, so points that agree to that precision share one count.
        if (size == 4) Note("m" + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    // Places where an odd number of markers was drawn: markers still shown.
    long Shown() const {
        // Places drawn 3, 2 and 1 times add 1, 0 and 1, so two markers are still shown.
        long n = 0;
        for (const auto& [key, count] : drawn)
            n += count % 2;
        return n;
    }
};
