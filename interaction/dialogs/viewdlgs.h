#pragma once
// Puts the view, perspective and resolution dialogs behind the commands of the lower layers
// that run them: View > New View and Named Views, the perspective distance, Edit > Change
// Resolution.

void DLG_InstallViewDialogs();
