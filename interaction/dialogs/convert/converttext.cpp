// Change Type of texts to lines and polygons: each character's outline contours.

#include "interaction/dialogs/convert/convert.h"

#include "foundation/entities/drawmodes.h"
#include "interaction/dialogs/convert/convertutil.h"
#include "interaction/selection/entsel.h"
#include "model/annotations/poly.h"
#include "model/annotations/text.h"
#include "model/annotations/textdata.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/geometry/pointlist.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// Turns the characters of a text into separate entities built from their outline contours:
// polygons in mode 0, lines otherwise. CONVERT_TextOutlines prepares the text, has TEXT_ToOutLine
// fill the shared point buffer one character at a time, cuts that buffer into contours and hands
// them to AddPolygon or AddLine, then restores the text. The dialog's _toPolygons runs this over
// its text sources inside one undo command.
constexpr short kMaxContours = 12;

void AddPolygon(std::vector<Pt3D> const& pts) {
    auto* poly = new (std::nothrow) PolyClass();
    if (!poly) return;
    poly->m_flags.SetSubType(POLY_ARBITRARY);
    poly->AssignPts(pts.data(), long(pts.size()));
    CONVERT_WorkLayer(poly);
    poly->Regen();
    CONVERT_AddNew(poly, 0, UNDO_FLG_NONE);
}

// A line meant for a list bypasses CONVERT_AddNew, so its undo record is made here; without a list
// CONVERT_AddNew does the inserting and recording.
void AddLine(LineClass* line, kvoList* list) {
    CONVERT_WorkLayer(line);
    line->m_flags.pen.ShowArrowStart(0);
    line->m_flags.pen.ShowArrowEnd(0);
    line->Regen();
    if (gSelect) gSelect->SelectOne(line, 0, 1, 0);
    line->DrawAllWindows(kDrawNormal);
    if (list) {
        line->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        list->Add(line);
    } else {
        CONVERT_AddNew(line, 0, UNDO_FLG_NONE);
    }
}

} // namespace

short CONVERT_TextOutlines(TextClass* text, short mode, kvoList* list) {
    if (!text || !thelist) return 0;
    // Without a TrueType font the stroke font gives the outlines, for the conversion only: a
    // kept text keeps its own font.
    const short font = text->GetTextType();
    const unsigned char subtype = text->m_flags.subtype;
    if (!text->IsTrueType()) text->SetTextType(kStrokeFontId);
    if (subtype == TEXT_SUB_SCREEN) text->m_flags.SetSubType(TEXT_SUB_PLANE);
    text->Regen();
    // Asked after the font switch, so the answer describes the font the outlines come from, not
    // the text's own.
    const bool stroke = text->IsStroke();
    short result = 1;
    const short n = short(std::strlen(text->m_text));
    for (short i = 0; i < n && result; ++i) {
        short count = 0;
        short counts[kMaxContours] = {};
        TEXT_ToOutLine(text, i, &count, counts);
        if (count > kMaxContours) count = kMaxContours;
        // Never past the points the outline wrote, nor past its buffer.
        const long written = std::min<long>(OLCnt, kTextBezierRoom);
        const DPt3D* buffer = TEXT_PointBuffer();
        long at = 0;
        for (short k = 0; k < count; ++k) {
            const long c = counts[k];
            const long start = at;
            // The offset moves on before the contour can be skipped, or the next one would start
            // at the wrong point. Counts 4, 2, 5 start at 0, 4 and 6: the second is too short, and
            // the third needs 11 written points.
            at += c;
            if (c <= 2 || start + c > written) continue;
            std::vector<Pt3D> pts;
            try {
                pts.reserve(size_t(c));
            } catch (const std::bad_alloc&) {
                // Ends the character loop as well, since that tests result, yet still reaches the
                // restoring lines below. Entities already added stay.
                result = 0;
                break;
            }
            for (long j = 0; j < c; ++j)
                pts.emplace_back(buffer[start + j].x, buffer[start + j].y, buffer[start + j].z);
            // Stroke points are read in pairs below, so dropping a duplicate would shift the
            // pairing.
            if (!stroke) {
                long kept = 0;
                if (!GEOMU_RemoveDuplicates(pts.data(), long(pts.size()), &kept)) continue;
                pts.resize(size_t(kept));
            }
            if (pts.empty()) continue;
            if (mode == 0) {
                AddPolygon(pts);
            } else if (stroke) {
                for (size_t j = 0; j + 1 < pts.size(); j += 2)
                    if (auto* l = new (std::nothrow) LineClass(pts[j], pts[j + 1]))
                        AddLine(l, list);
            } else if (auto* l = new (std::nothrow) LineClass(pts.data(), long(pts.size()))) {
                AddLine(l, list);
            }
        }
    }
    text->SetTextType(font);
    text->m_flags.SetSubType(subtype);
    text->Regen();
    return result;
}

void kvoConvertDlgC::_toPolygons(short deleteSources) {
    if (!m_sources.Qty() || !thelist) return;
    if (!OkToConvertDialog(m_sources, deleteSources)) return;
    const bool opened = CONVERT_OpenCommand(2934);
    for (long i = 0; i < m_sources.Qty(); ++i) {
        auto* src = static_cast<EntData*>(m_sources.Data(i));
        if (src->m_flags.type != ENT_TEXT) continue;
        // A source whose conversion returned 0 is not passed to handle_delete.
        if (CONVERT_TextOutlines(static_cast<TextClass*>(src), 0, nullptr))
            handle_delete(src, deleteSources);
    }
    CONVERT_CloseCommand(opened);
}
