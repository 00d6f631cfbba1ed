// The Eye Dropper Filter dialog.
#include "interaction/dialogs/eyedropdlg.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/ctrlbtn.h"
#include "platform/system/sys_toolkit.h"

// The dialog keeps a pointer to the caller's flags and writes each click straight into them, so
// the flags must outlive the dialog and closing it undoes nothing.
kvoEyeDropperFiltersDlgC::kvoEyeDropperFiltersDlgC(kvoEyeDropFlags& flags, unsigned userValue,
                                                   unsigned dlgFlags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr3568_EyeDropperFilter).c_str(),
                kvoRect(251, 129, 380, 192), dlgFlags, userValue, "Eye Dropper Filter"),
      m_flags(&flags) {
    RestorePosition(0x10000000u, 0);
    // The layer's box stands above the reserved one.
    const struct {
        unsigned id, caption;
        short top;
    } boxes[] = {{kPen, 3569, 1}, {kColor, 3570, 16}, {kLayer, 3571, 31}, {kReserved, 3572, 46}};
    // Each box is 15 high, which matches the spacing of the tops: 1, 16, 31, 46.
    for (auto const& b : boxes)
        AddControl(new kvoCheckBtnControl(this, b.id, 0x10000000u, SS_Text(b.caption).c_str(),
                                          kvoRect(8, b.top, 128, short(b.top + 15)), nullptr));
    // Set last, so that DispatchEvent leaves events to the base class until the boxes exist.
    m_built = true;
}

kvoEyeDropperFiltersDlgC::~kvoEyeDropperFiltersDlgC() {
    SavePosition();
}

// Points into the caller's flags. Null for any other id, which DispatchEvent uses to tell filter
// boxes from other controls.
short* kvoEyeDropperFiltersDlgC::FlagOf(unsigned id) const {
    switch (id) {
    case kPen:
        return &m_flags->copyPen;
    case kColor:
        return &m_flags->copyColor;
    case kReserved:
        return &m_flags->copyReserved;
    case kLayer:
        return &m_flags->copyLayer;
    default:
        return nullptr;
    }
}

short kvoEyeDropperFiltersDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (m_built) {
        const unsigned reason = unsigned(static_cast<unsigned short>(event.Reason()));
        auto box = [this](unsigned boxId) {
            return dynamic_cast<kvoCheckBtnControl*>(FindCtl(boxId));
        };
        if (id == kvoIdDialog && reason == 257) {
            for (unsigned b : {unsigned(kPen), unsigned(kColor), unsigned(kLayer)})
                if (kvoCheckBtnControl* c = box(b)) c->SetChecked(*FlagOf(b) ? 1 : 0);
            // The reserved box is shown unchecked and disabled whatever its flag holds; the flag
            // itself is not changed here.
            if (kvoCheckBtnControl* c = box(kReserved)) c->SetChecked(0);
            EnableControl(kReserved, 0);
        } else if (reason == kEvCheckClick && FlagOf(id)) {
            if (kvoCheckBtnControl* c = box(id)) *FlagOf(id) = c->IsChecked() == 1 ? 1 : 0;
        }
    }
    // Neither marks the event handled: the toolkit's own handling follows.
    return kvoDialog::DispatchEvent(id, event);
}

void DLG_InstallEyeDropFilters() {
    // The lambda captures nothing and returns a newly allocated dialog, which the caller has to
    // dispose of.
    ENTLIST_EyeDropFilterFactory() = [](kvoEyeDropFlags& flags) -> EyeDropFilterWindow* {
        return new kvoEyeDropperFiltersDlgC(flags, 0, 0x8000000u);
    };
}
