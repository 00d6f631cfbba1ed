// Every dialog layout of the program, built in the running application with the fonts it ships:
// each caption (static texts, check boxes, radio buttons, push buttons, group boxes, tabs) shows
// whole inside its control's rectangle.
#include "app/tests/running_app.h"

#include "app/attbomdlg.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/arrowsizedlg.h"
#include "interaction/dialogs/attbomsettings.h"
#include "interaction/dialogs/auxpropsdlg.h"
#include "interaction/dialogs/changeviewdlg.h"
#include "interaction/dialogs/constlinedlg.h"
#include "interaction/dialogs/convert/convert.h"
#include "interaction/dialogs/convertfilesdlg.h"
#include "interaction/dialogs/cylindupdlg.h"
#include "interaction/dialogs/desexplorer.h"
#include "interaction/dialogs/dimstddlg.h"
#include "interaction/dialogs/drawsizedlg.h"
#include "interaction/dialogs/drawwizdlg.h"
#include "interaction/dialogs/entedit.h"
#include "interaction/dialogs/gdtdlg.h"
#include "interaction/dialogs/gdtsubdlgs.h"
#include "interaction/dialogs/igesresultsdlg.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/dialogs/inputstr.h"
#include "interaction/dialogs/interferencedlg.h"
#include "interaction/dialogs/langdlg.h"
#include "interaction/dialogs/layerchangedlg.h"
#include "interaction/dialogs/logs/msglogdlg.h"
#include "interaction/dialogs/logs/validatelog.h"
#include "interaction/dialogs/massprop2ddlg.h"
#include "interaction/dialogs/massprop3ddlg.h"
#include "interaction/dialogs/matdb.h"
#include "interaction/dialogs/meshparamsdlg.h"
#include "interaction/dialogs/msgboxdlg.h"
#include "interaction/dialogs/objcountdlg.h"
#include "interaction/dialogs/objectresdlg.h"
#include "interaction/dialogs/pdfoptionsdlg.h"
#include "interaction/dialogs/pendlgs.h"
#include "interaction/dialogs/perspdistdlg.h"
#include "interaction/dialogs/popupmgr.h"
#include "interaction/dialogs/prefsdlg.h"
#include "interaction/dialogs/progress.h"
#include "interaction/dialogs/sketchoptionsdlg.h"
#include "interaction/dialogs/spherdupdlg.h"
#include "interaction/dialogs/stitchoptsdlg.h"
#include "interaction/dialogs/symlibdlg.h"
#include "interaction/dialogs/symmanagerdlg.h"
#include "interaction/dialogs/verifydlgs.h"
#include "interaction/dialogs/viewpropsdlg.h"
#include "interaction/dialogs/viewrotdlg.h"
#include "interaction/dialogs/workplndlg.h"
#include "interaction/dialogs/xhatchpalette.h"
#include "interaction/ui/dialogc.h"
#include "model/curves/line.h"
#include "model/dimensions/dimenstruct.h"
#include "model/dimensions/ndimgdtdata.h"
#include "model/entities/pen.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_textedit.h"
#include "platform/system/sys_winmgr.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a table of dialogs one at a time inside the running application, sends each one its shown
// event, and compares the captions of its child controls with their rectangles. A modal prompt,
// which holds up the step that opens it, is measured by the following step while it is still up.
// Both steps add to the same list of complaints and the same count, captured by reference, so
// those locals must outlive the run. The failures are raised after the run, so one bad layout does
// not hide the next.
class DialogLabels : public RunningApp {
protected:
    // The captions of the dialog's controls that do not fit, one line each; controls placed
    // outside the dialog (kept there for their values) are never seen and are left out.
    static std::vector<std::string> Clipped(const char* dialog, const kvoDialog& d) {
        std::vector<std::string> out;
        // A dialog without a window record yields a line of its own. Returning an empty list here
        // would read as a dialog whose captions all fit.
        const ControlClass* record = SYS_ControlRecord(d.GetSysObj());
        if (!record) {
            out.push_back(std::string(dialog) + ": no dialog window");
            return out;
        }
        // Just the differences of these bounds are used below, so where the dialog stands on the
        // screen does not matter: left 100 and right 500 give an extent of 400.
        kvoRect bounds;
        d.GetBounds(bounds, 1);
        for (uint32_t h : record->children) {
            const ControlClass* c = SYS_ControlRecord(h);
            if (!c || !c->control) continue;
            // A control is skipped when it lies wholly past one edge; one that is partly inside is
            // still measured. With an extent of 400, a left of 401 is skipped and a left of 400 is
            // kept; a right of -1 is skipped and 0 is kept.
            if (c->native.left > bounds.right - bounds.left ||
                c->native.top > bounds.bottom - bounds.top || c->native.right < 0 ||
                c->native.bottom < 0)
                continue;
            // A positive result is the number of pixels the caption lacks; zero or less means it
            // fits.
            const short over = SYS_CaptionOverflow(h);
            if (over <= 0) continue;
            // The caption's width on one line, for the one who mends the layout.
            WM_SetPort(c->window);
            // The font is rebuilt from the control's own number and size, so the reported width
            // belongs to the font the control uses.
            TextData font;
            font.fontId = c->fontNumber;
            font.pixelSize = c->fontSize;
            short wide = 0;
            // The 32000 is the width to wrap at, close to the top of a short, so an ordinary
            // caption stays on one line. The width comes back through the last argument, and the
            // returned height is not needed.
            SYS_BoxTextHeight(font, 32000, c->title.c_str(), &wide);
            // Right and bottom are counted as part of the control, hence the + 1: left 10 and
            // right 89 are reported as 80 wide.
            out.push_back(std::string(dialog) + ": control " + std::to_string(c->id) + " \"" +
                          c->title + "\" (" + std::to_string(wide) + " wide) in " +
                          std::to_string(c->native.right - c->native.left + 1) + " x " +
                          std::to_string(c->native.bottom - c->native.top + 1) + " at " +
                          std::to_string(c->native.left) + "," + std::to_string(c->native.top) +
                          " needs " + std::to_string(over) + " more pixels");
        }
        return out;
    }
};

// The steps are queued first and the checks at the end read what they gathered, so those checks
// have to stay after Run. To cover another dialog, add an entry to the table; a modal one needs a
// pair of steps like the prompt's.
TEST_F(DialogLabels, EveryCaptionOfEveryDialogFitsItsControl) {
    std::vector<std::string> clipped;
    int measured = 0;
    Step([&] {
        // What some dialogs are built on.
        pwLineFont pen;
        // Several dialogs below receive the address of one of these objects. They are declared
        // ahead of the table and live until the step ends, while each dialog is destroyed within
        // its own turn of the loop, so no dialog outlasts what it points to.
        DrawSizeProps page;
        WizClass wiz;
        DimenStruct dimension;
        GDTDimData gdt;
        GDTDatumRefs refs[3];
        GDTIntervalData interval;
        Pt3D point(1, 2, 3);
        unsigned short layer = 1;
        kvoList solids;
        LineClass line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
        double planar[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
        char unit[32] = "in";
        kvoMaterialProps steel("Metal", "Steel", 0.2836, 1);
        // Owns the parent of the Add Material dialog. It is held out here because the maker
        // returns just the child, which was given a plain pointer to this parent.
        std::unique_ptr<kvoMassProp3DDlgC> massParent;

        // The name heads the lines reported for the dialog. The maker is a function so that a
        // dialog comes into being on its turn, and not all of them together when the table is
        // built.
        struct Case {
            const char* name;
            std::function<std::unique_ptr<kvoDialog>()> make;
        };
        // Turns a pointer to a concrete dialog into an owning pointer to the base, so the makers
        // share one return type.
        auto make = [](auto* d) { return std::unique_ptr<kvoDialog>(d); };
        const Case cases[] = {
            {"Object Counts", [&] { return make(new kvoObjectCountDlgC(0, 1)); }},
            {"Change View", [&] { return make(new kvoChangeViewDlgC("Change View", 0, 1)); }},
            {"GD&T", [&] { return make(new kvoGDTDlgC(&gdt, 0, 0x4000001)); }},
            {"Datum Reference", [&] { return make(new kvoDatumRefDlgC(nullptr, refs, 0, 1)); }},
            {"Unit Basis",
             [&] { return make(new kvoUnitBasisDlgC(nullptr, 0.25, interval, 0, 1)); }},
            {"Interference", [&] { return make(new kvoInterferenceDlgDlgC(0, 1)); }},
            {"Change Type", [&] { return make(new kvoConvertDlgC(0, 1)); }},
            {"PDF Options",
             [&] { return make(new kvoPDFOptionsDlgC(nullptr, "PDF Options", 0, 1)); }},
            {"Symbol Library", [&] { return make(new kvoSymbolLibraryDlgC(0, 0x0C000008)); }},
            {"Symbol Manager", [&] { return make(new kvoSymManagerDlgC(0, 1)); }},
            {"Stitch Options", [&] { return make(new kvoStitchOptsDlgC(0, 1)); }},
            {"Print Layout", [&] { return make(new kvoDrawSizeDlgC(page, 0, 1)); }},
            {"Bill of Materials Options",
             [&] { return make(new kvoBOMOptsDlgC(0.25, 0, 1, 0, 0, 1)); }},
            {"Attributes", [&] { return make(new kvoAttBomDlgC()); }},
            {"Cross Hatch", [&] { return make(new kvoCrossHatchDlgC(0)); }},
            {"Dimension Standard", [&] { return make(new kvoDimensionStdDlgC(dimension, 0, 1)); }},
            {"Arrow Size", [&] { return make(new kvoArrowSizeDlgC(&pen, nullptr, 0, 1)); }},
            {"Pen Styles", [&] { return make(new kvoPenStylesDlgC(1, 1)); }},
            {"Message Box",
             [&] {
                 return make(new kvoMessageBoxDlgC(nullptr, "Save the changes?", "Close", 4, 0, 1));
             }},
            {"Mass Properties", [&] { return make(new kvoMassProp3DDlgC(solids, 0, 0)); }},
            {"Add Material",
             [&] {
                 // The parent has to exist before the child's constructor takes its address. The
                 // loop frees it after the child.
                 massParent = std::make_unique<kvoMassProp3DDlgC>(solids, 0, 0);
                 return make(new kvoAddMaterialDlgC(massParent.get(), 0, 0, &steel));
             }},
            {"Planar Mass Properties",
             [&] { return make(new kvoMassProp2DDlgC(&line, planar, unit, 0, 1)); }},
            {"Preferences", [&] { return make(new kvoPrefsDlgC(prefs, 0, 1)); }},
            {"Explorer", [&] { return make(new kvoDesignExplorerDlgC(0, 0x0C000008)); }},
            {"Edit Object", [&] { return make(new kvoEntEditDlgC(0, 0)); }},
            {"Verify Distance", [&] { return make(new kvoDistanceDeltasDlgC("", 0, 0)); }},
            {"Verify Angle", [&] { return make(new kvoVerify3PtAngleDlgC(0, 0)); }},
            {"Verify Area", [&] { return make(new kvoVerifyAreaDlgC(0, 0)); }},
            {"Verify XYZ", [&] { return make(new kvoVerifyXYZDlgC(point, "", 0, 0)); }},
            {"Construction Line", [&] { return make(new kvoConstLineDlgC(0, 1)); }},
            {"Drawing View Properties", [&] { return make(new kvoAuxPropsDlgC(0, 1)); }},
            {"IGES Results", [&] { return make(new kvoIGESResultsDlgC(0, 1)); }},
            {"Change Layer",
             [&] { return make(new kvoChangeLayerDlgC("Change Layer", &layer, 1)); }},
            {"Mesh Parameters", [&] { return make(new kvoMeshParamsDlgC(nullptr, 0, 1)); }},
            {"Sketch Options", [&] { return make(new kvoSketchDlgC(0, 1)); }},
            {"Model To Sheet", [&] { return make(new kvoDrawWizDlgC(wiz, 0, 1)); }},
            {"Language", [&] { return make(new kvoLanguageSelectDlgC(1, 0)); }},
            {"Import", [&] { return make(new kvoImportExportDlgC(nullptr, 0, 1, 0)); }},
            {"Export", [&] { return make(new kvoImportExportDlgC(nullptr, 1, 1, 0)); }},
            {"Convert Files", [&] { return make(new kvoConvertFilesDlgC(0, 1)); }},
            {"Cylindrical Duplicate", [&] { return make(new kvoCylinDupDlgC(0, 1, true)); }},
            {"Spherical Duplicate", [&] { return make(new kvoSpherDupDlgC(0, 1, true)); }},
            {"Progress", [&] { return make(new kvoProgressDlgC(2, 0, 0)); }},
            {"Message Log", [&] { return make(new kvoMsgLogDlgC(0)); }},
            {"Validation Log", [&] { return make(new kvoValidateObjLogDlgC(0)); }},
            {"View Properties", [&] { return make(new kvoViewPropsDlgC(nullptr, 1, 1)); }},
            {"View Rotation Options",
             [&] { return make(new kvoViewRotationDlgC(2, 1, point, 5, 2, 1)); }},
            {"Perspective Distance", [&] { return make(new kvoPerspectiveDistDlgC(0, 1)); }},
            {"Define Work Plane", [&] { return make(new kvoWorkPlnDlgC(5, 1)); }},
            {"Object Resolution",
             [&] {
                 // The merge calls belong to the concrete class, so the pointer is kept in that
                 // type until the values are in; they must be there before the shown event goes
                 // out.
                 auto* d = new kvoObjectResDlgC(0, 1);
                 d->MergeResolution(3);
                 d->MergeUVSil(4, 4, 1, 0);
                 d->MergeEvenDistribution(1);
                 return make(d);
             }},
            {"Button Grid",
             [&] { return make(new kvoPopupMgrDlg(100, 100, 3, 2, nullptr, 0, 1)); }},
        };
        for (const Case& c : cases) {
            std::unique_ptr<kvoDialog> d = c.make();
            // A fatal assertion leaves just this lambda: the dialogs after it in the table go
            // unmeasured, and the later steps still run.
            ASSERT_NE(d, nullptr) << c.name;
            // Shown as a person meets it: the texts its showing fills in.
            kvoEventDlg shown(257);
            kvoDialog::SysDispatchEvent(d.get(), d->GetId(), shown);
            for (std::string& line : Clipped(c.name, *d))
                clipped.push_back(std::move(line));
            // Counts dialogs, not captions, and includes a dialog whose captions all fit.
            ++measured;
            // The child goes before its parent. Left to the end of the loop body, the child would
            // be destroyed after the parent it points to. For the other entries the parent is null
            // and its reset does nothing.
            d.reset();
            massParent.reset();
        }
    });
    // The number prompt is a modal dialog of its own: measured while it is up.
    Step([this] {
        // The prompt does not return until it is closed, so the next step has to run while this
        // one is still inside the call. The flag is raised around that call alone and dropped as
        // soon as it returns.
        script.waitForSteps = true;
        double value = 1;
        DLG_InputStr(SS_Text(kStr244_OffsetPlaneAlongIts).c_str(), value);
        script.waitForSteps = false;
    });
    Step([&, this] {
        // Later entries overwrite earlier ones, so the last dialog in the active list that is not
        // null is taken for the prompt.
        kvoDialog* prompt = nullptr;
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (d) prompt = d;
        ASSERT_NE(prompt, nullptr) << "the number prompt is up";
        for (std::string& line : Clipped("Number Prompt", *prompt))
            clipped.push_back(std::move(line));
        ++measured;
        // Character 27 is Escape. It closes the prompt, which lets the call in the step before
        // return and that step finish.
        script.PostKeyDown(27, 0x35);
        script.PostKeyUp(27, 0x35);
    });
    EXPECT_EQ(Run(), 0);
    // Guards against passing because little was measured. The table's 51 entries and the prompt
    // make 52, so up to 11 may be dropped before this bound has to change.
    EXPECT_GT(measured, 40);
    // The failure is not fatal, so a single run lists every caption that needs mending.
    for (const std::string& line : clipped)
        ADD_FAILURE() << line;
}

} // namespace
