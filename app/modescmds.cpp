// The modes and snaps commands of menu 166, which only shortcuts and the journal name.
#include "app/modescmds.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/pagelayout.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/dialogs/drawsize.h"
#include "model/globals/globals.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_speech.h"
#include "platform/views/renderoptions.h"
#include "tools/curves/curvetools.h"

#include <cstdio>
#include <string>

namespace {

// The snap filter options the items toggle; item 18 toggles two.
struct FilterItem {
    short item;
    short first, second;
};
constexpr FilterItem kFilterItems[] = {
    {4, SNAP_FACEEDGE, -1},  {5, SNAP_FACE, -1},         {6, SNAP_ALIGNMENT, -1},
    {7, SNAP_CENTER, -1},    {8, SNAP_INTERSECTION, -1}, {15, SNAP_ENDPOINT, -1},
    {16, SNAP_MIDPOINT, -1}, {17, SNAP_ONENTITY, -1},    {18, SNAP_TANGENT, SNAP_PERPENDICULAR},
    {24, SNAP_GRID, -1},
};

// The shading toggles and the static mode each one switches to from wireframe.
struct ShadeItem {
    short item;
    unsigned char mode;
};
constexpr ShadeItem kShadeItems[] = {{13, 4}, {14, 6}, {25, 3}, {26, 5}};

constexpr short kHorizontalConstruction = 2, kVerticalConstruction = 3;
constexpr short kSnapsItem = 9, kPageBreaksItem = 10, kFitToPageItem = 12;
constexpr short kProjectItem = 19, kSpeechItem = 20;
// A wireframe view at rest; 9 is a static mode the toggles leave alone.
constexpr unsigned char kWireframe = 1, kFixedStaticMode = 9;
// The fit-to-page message stays up at least this many ticks.
constexpr unsigned kFitMessageTicks = 60;

const FilterItem* FilterOf(short item) {
    for (const FilterItem& f : kFilterItems)
        if (f.item == item) return &f;
    return nullptr;
}

const ShadeItem* ShadeOf(short item) {
    for (const ShadeItem& s : kShadeItems)
        if (s.item == item) return &s;
    return nullptr;
}

void ToggleShading(unsigned char mode) {
    if (RenderOptions.staticMode == kFixedStaticMode) return;
    RenderOptions.staticMode = RenderOptions.staticMode == kWireframe ? mode : kWireframe;
    RenderOptions.renderMode = RenderOptions.staticMode;
    if (curDrawView) curDrawView->Change(1000);
    VIEWUIO_UpdatePerspectiveTool();
}

void TogglePageBreaks() {
    DrawSizeProps* page = globals ? globals->m_pageProps : nullptr;
    if (!page) return;
    page->showPageBreaks = !page->showPageBreaks;
    if (curDrawView) curDrawView->Change(1000);
}

// The drawing fitted to one printer page each way, the scale told on the prompt line long
// enough to be read.
void FitToPage() {
    DrawSizeProps* page = globals ? globals->m_pageProps : nullptr;
    double height = 0, width = 0;
    if (!page || !DRAWSIZE_CalcPageHtWd(height, width, 0, 1)) return;
    page->tiled = false;
    page->width = -width;
    page->height = -height;
    page->showPageBreaks = true;
    double scale = page->scale;
    Pt3D origin = page->origin;
    if (!DRAWSIZE_CalcFitToAreaScale(scale, origin)) scale = 1.0;
    page->scale = scale;
    char value[64];
    std::snprintf(value, sizeof value, " = %lf)", scale);
    const std::string text = SS_Text(kStr872_FitToPage) + " (" + SS_Text(kStr873_Scale) + value;
    PROMPT_Message(4, 0, text.c_str());
    SYS_Beep(7);
    const unsigned start = SYS_Timer(nullptr);
    if (curDrawView) curDrawView->Change(1000);
    const unsigned spent = SYS_Timer(nullptr) - start;
    if (spent < kFitMessageTicks) SYS_Delay(static_cast<long>(kFitMessageTicks - spent));
    PROMPT_Message(5, 0, nullptr);
}

// Two beeps when speech goes off, one when it comes on.
void ToggleSpeech() {
    if (!globals) return;
    globals->m_speech = globals->m_speech ? 0 : 1;
    SYS_Beep(7);
    if (!globals->m_speech) SYS_Beep(7);
    SYS_EnableSpeech(globals->m_speech);
}

} // namespace

bool MODES_Has(short item) {
    return item == kHorizontalConstruction || item == kVerticalConstruction || FilterOf(item) ||
           ShadeOf(item) || item == kSnapsItem || item == kPageBreaksItem ||
           item == kFitToPageItem || item == kProjectItem || item == kSpeechItem;
}

bool MODES_Command(short item) {
    if (item == kHorizontalConstruction || item == kVerticalConstruction) {
        LINE_Construct(item);
    } else if (const FilterItem* f = FilterOf(item)) {
        if (SmartCursor) {
            SmartCursor->ToggleFilterOption(f->first);
            if (f->second >= 0) SmartCursor->ToggleFilterOption(f->second);
        }
    } else if (const ShadeItem* s = ShadeOf(item)) {
        ToggleShading(s->mode);
    } else if (item == kSnapsItem) {
        if (SmartCursor) SmartCursor->ToggleSnaps(1);
    } else if (item == kPageBreaksItem) {
        TogglePageBreaks();
    } else if (item == kFitToPageItem) {
        FitToPage();
    } else if (item == kProjectItem) {
        if (SmartCursor) SmartCursor->ProjectToWorkPlane(SmartCursor->ProjectToWorkPlane(-1) == 0);
    } else if (item == kSpeechItem) {
        ToggleSpeech();
    }
    return true;
}
