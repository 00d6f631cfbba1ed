#pragma once
// The document stream of the legacy format (the object area from offset 64): the prolog, the
// models with their object records, and the sheets with their views. V below is the version
// of class 60 ("file"), which the writer declares as 14.
//
// In order: the prolog; "i" model count, each model's head and its object records; "i" sheet
// count, each sheet's head, its views and its tail; the end marker (written by ioClose). The
// records keep the values that are written; what is read into them beyond what a reader uses
// is dropped with them.

#include "model/exchange/lanrek/lkio.h"

inline constexpr unsigned LK_DOCUMENT_VERSION = 14;

// A record of class 95.
struct lkRegData {
    lkString texts[3];
    int32_t time = 0;
    lkString last;
};

// Items 1 to 7: the title, the two class-95 records (V > 13), four shorts (V > 3), the blobs
// (V > 4; read and skipped), the saved views (V > 0; written empty, read and dropped), the
// view definitions (V = 8, read only) and a long (V > 12).
struct lkDocProlog {
    lkString title;
    lkRegData registration[2];
    int16_t window[4]{5, 45, 640, 480};
    int32_t reserved = 0;
};
int lkDocPrologIO(lkDocProlog* prolog, io_buf* io);

// A model up to its object count: the title, the variable-list flag (V > 5; the list is
// skipped up to its "$END" record when read), the work-plane list (V > 9; one record "World"
// written, skipped when read), the number of object records that follow.
struct lkDocModel {
    lkString title{"Model 1"};
    int32_t variables = 0;
    int32_t objectCount = 0;
};
int lkModelHeadIO(lkDocModel* model, io_buf* io);

// A view of a sheet.
struct lkDocView {
    lkDocView();
    lkString title;
    double frame[4]{-6.421875, 4.5885416666667, 6.4322916666667, -4.5989583333333};
    int32_t model = 0;
    int32_t number = 1; // V > 1
    // V > 11.
    int16_t display[2]{};
    double displayPoint[3]{};
    int16_t display3 = 0;
    double displayPoint2[3]{};
    double displayReals[2]{1.0, 50.0};
    double scale = 1.0;
    double offset[2]{};
    double eye[3]{0, 0, 3};
    double target[3]{};
    double up[3]{0, 1, 0};
    double matrices[4][16]; // rows; the third is eye to sheet
};
int lkViewIO(lkDocView* view, io_buf* io);

// A sheet: its head (title, "cssss", view count) before its views, its tail after them.
struct lkDocSheet {
    lkDocSheet();
    lkString title{"Sheet 1"};
    uint8_t flag = 1;
    int16_t window[4]{5, 45, 640, 480};
    int32_t viewCount = 1;
    double origin[3]{-6.671875, 4.7447916666667, 0};
    int32_t longs[2]{};
    double resolution = 72.0;
    double toWindow[16];
    double fromWindow[16];
    double page[4]{-4.25, 5.5, 4.25, -5.5}; // V > 2
    double pageScale = 1.0;
    uint8_t bytes[3]{1, 1, 0}; // V > 10
};
int lkSheetHeadIO(lkDocSheet* sheet, io_buf* io);
int lkSheetTailIO(lkDocSheet* sheet, io_buf* io);
