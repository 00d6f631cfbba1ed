#pragma once
// The page-setup and print dialogs: the layer's own modal dialogs over the event fetch.

#include "platform/system/sys_printing.h"

#include <cstdint>

// Edits the paper and orientation of the format for the destination; 1 when confirmed.
short SYS_PageSetupDialog(SysPageFormat& format, const SysPrintDestination& dest);
// Edits the destination, the PDF file's name and the page range; 1 when confirmed.
short SYS_PrintDialog(SysPrintSettings& settings);

// The items of the running print dialogs, for scripts that click and type into them.
inline constexpr short kPrintDlgConfirm = 1;
inline constexpr short kPrintDlgCancel = 2;
inline constexpr short kPrintDlgDestination = 3; // drop-down of destinations
inline constexpr short kPrintDlgFile = 4;        // the PDF file's path
inline constexpr short kPrintDlgFrom = 5;
inline constexpr short kPrintDlgTo = 6;         // empty: to the last page
inline constexpr short kPageDlgPaper = 3;       // drop-down of papers
inline constexpr short kPageDlgOrientation = 4; // drop-down: portrait, landscape, reversed
// The running print or page-setup dialog's handle (0 none).
uint32_t SYS_FrontPrintDialog();
