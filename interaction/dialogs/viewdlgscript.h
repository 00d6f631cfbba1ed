#pragma once
// Tests act on the shown view, work-plane and resolution dialogs through this slot: when it is
// set, running one of those dialogs shows it and hands it to the script, whose answer is the
// dialog's result, instead of waiting for the user.

#include <functional>

class kvoDialog;

using DLG_ViewDialogScript = std::function<short(kvoDialog&)>;
DLG_ViewDialogScript& DLG_ViewDialogScriptSlot();
// Manage for those dialogs: the script's answer when one is set, else the modal run.
short DLG_ManageViewDialog(kvoDialog& dialog);
