#pragma once
// The small modal dialogs the layer keeps under fixed resource numbers (confirmations and
// one-value inputs), built from the layer's own item layouts and run by its modal loop over
// SYS_GetEvent; and the item conversions they share.

#include "platform/system/sys_types.h"

#include <cstddef>
#include <cstdint>

class FileNameSpec;

// Item value kinds.
inline constexpr short kItemInteger = 1;
inline constexpr short kItemReal = 2;
inline constexpr short kItemText = 3;
inline constexpr short kItemValue = 4;
inline constexpr short kItemWindowTitle = 5;
inline constexpr short kItemControlTitle = 10;

// An event filter of the modal loop: non-zero when it took the event, with the item hit.
using SysModalFilter = short (*)(uint32_t dialog, EventRecord* e, short* item);

// Reads a typed number of a real-valued item: true when the whole text is an expression, with
// its value. The toolkit installs the expression evaluator when it starts (DLGC_Init); without
// a reader, or when it fails, the number that begins the text is read.
using SYS_NumberReader = bool (*)(const char* text, double* value);
void SYS_SetNumberReader(SYS_NumberReader reader);

// Opens dialog resource resId (0 when it has none); a positive item shows it at once; item |item|
// becomes the default button. *out is set to -1.
uint32_t SYS_getnewdialog(short resId, short item, short* out);
short SYS_disposedialog(uint32_t dialog, short ignored = 0);
// One pass of the modal loop: waits for an item hit; *outItem the item.
void SYS_ModalDialog(SysModalFilter filter, short* outItem);
// The dialog SYS_ModalDialog runs (the front resource dialog).
uint32_t SYS_FrontResourceDialog();
short SYS_SetDialogItem(uint32_t dialog, short item, short kind, long longValue, double realValue,
                        const char* text);
short SYS_GetDialogItem(uint32_t dialog, short item, short kind, short* outShort, double* outReal,
                        char* outText);
void HiliteEditStr(uint32_t dialog);
void SYS_DlgFrameControls(uint32_t dialog, short ignored);
// The record handle of an item of a resource dialog (0 none).
uint32_t SYS_DialogItemHandle(uint32_t dialog, short item);
// The text a real number shows as (kind 2).
void SYS_FormatItemReal(double value, char* out, size_t size);

// ---- The dialogs
short SYS_PointDialog(short* style);
short SYS_RevertFileDialog();
short SYS_DeleteLayer();
// The Change Layer dialog of the layers above, which the shell installs: 1 and the chosen id in
// *layerId, else 0 with *layerId as it was (also without a dialog installed).
using SysLayerChangeHook = short (*)(const char* title, unsigned short* layerId);
void SYS_SetLayerChangeHook(SysLayerChangeHook hook);
short SYS_LayerChange(const char* title, unsigned short* layerId);
short SYS_LabelDialog(const char* prompt, char* label, short ignored);
short SYS_UseBkgColor(const char* text);
void SYS_FileErrorDialog(const char* text);
short SYS_StopDialog(const char* text);
short SYS_RangeErrorDialog(double low, double high, short ignored);
short SYS_SurfaceOverflowDlg(double* value);
short SYS_DLGGetViewName(char* name);
void SYS_ShowLowMemoryDialog();
// The standard alert drawn and run by the modal loop: 1 default, 2 cancel, 3 other button.
struct SysAlert;
short SYS_RunAlert(const SysAlert& alert);
void SYS_SaveChanges(unsigned char* choice, FileNameSpec const& file);
