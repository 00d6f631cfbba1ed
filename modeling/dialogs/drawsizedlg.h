#pragma once
// LEAST FORM of the print-layout dialog, until the page layout is built: the dialog is answered
// by a responder (a test's script) and is cancelled (0) without one. The page tiling is the page
// layout's.

#include "modeling/base/globals/globals.h"
#include "modeling/dialogs/drawsize.h"
#include "modeling/dialogs/pagelayout.h"
#include "modeling/macfiles/sys_printing.h"

#include <functional>

// Answers the print-layout dialog on the page settings: 1 confirmed, 0 cancelled.
using DLG_DrawSizeResponder = std::function<short(DrawSizeProps& page)>;
inline DLG_DrawSizeResponder& DLG_DrawSizeResponderSlot() {
    static DLG_DrawSizeResponder responder;
    return responder;
}

// The print-layout dialog on a drawing's page settings.
class kvoDrawSizeDlgC {
public:
    kvoDrawSizeDlgC(DrawSizeProps* page, short, short) : m_page(page) {}
    // Runs the dialog modally; 1 when confirmed.
    short Manage() {
        auto const& answer = DLG_DrawSizeResponderSlot();
        return answer && m_page ? answer(*m_page) : 0;
    }

private:
    DrawSizeProps* m_page;
};

// Told that the page setup changed (an accepted page-setup dialog); counted for tests.
inline long& DRAWSIZE_SetupPageNotifyCount() {
    static long count = 0;
    return count;
}
inline void DRAWSIZE_SetupPageNotify() {
    ++DRAWSIZE_SetupPageNotifyCount();
}
