#pragma once
// The Eye Dropper Filter dialog: four boxes that write the eyedropper's filters at once while
// it stays open beside the tool; there is no OK.

#include "interaction/ui/dialogc.h"
#include "model/entities/eyedropflags.h"

class kvoEyeDropperFiltersDlgC : public kvoDialog, public EyeDropFilterWindow {
public:
    enum : unsigned { kPen = 101, kColor = 102, kReserved = 103, kLayer = 104 };

    kvoEyeDropperFiltersDlgC(kvoEyeDropFlags& flags, unsigned userValue, unsigned dlgFlags);
    ~kvoEyeDropperFiltersDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    short Manage() override { return kvoDialog::Manage(); }
    short Unmanage() override { return kvoDialog::Unmanage(); }
    bool IsShown() const override { return IsManaged(); }
    short ShowMsgBox(short kind, const char* text, const char* title) override {
        return kvoDialog::ShowMsgBox(kind, text, title);
    }

private:
    short* FlagOf(unsigned id) const;
    kvoEyeDropFlags* m_flags;
    bool m_built = false;
};

// The eyedropper's Option key makes this dialog.
void DLG_InstallEyeDropFilters();
