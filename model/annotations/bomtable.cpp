// The bill of materials as a drawn table (lines and texts laid out from the rows of one template
// and kept by a table entity) and as tab-separated text.
#include "model/annotations/bom.h"

#include "foundation/basics/replacefile.h"
#include "foundation/geometry/mat.h"
#include "model/annotations/text.h"
#include "model/curves/line.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Used in both directions: TextX takes it of a column width, and the table builder takes it of the
// row height. With h 0.2 the row height is 0.4, so a text sits about 0.053 above the lower line of
// its row.
constexpr double kInset = 0.1333;

AttributeClass* RowAt(kvoList& rows, long i) {
    return static_cast<AttributeClass*>(rows.Data(i));
}

// BOM_RegenBOM passes the table entity itself as the template, so the count comes from
// TemplateCount rather than Count.
long Columns(AttributeClass const* templ) {
    return std::min<long>(templ->TemplateCount(), AttributeClass::kEntries);
}

// Skips duplicates by the same test as the drawing loop in BOM_BuildTable, so the height of the
// grid and the number of text rows agree.
long DataRows(kvoList& rows) {
    long n = 0;
    for (long i = 0; i < rows.Qty(); ++i)
        if (!RowAt(rows, i)->Duplicate()) ++n;
    return n;
}

LineClass* GridLine(Pt3D a, Pt3D b, float width) {
    auto* line = new LineClass(a, b);
    line->m_flags.pen.SetWidth(width);
    line->Regen();
    return line;
}

TextClass* LabelText(Pt3D at, double h, const char* text, bool bold) {
    auto* t = new TextClass(at, text);
    t->SetHeight(float(h), 1);
    t->SetHorizontal(1);
    if (bold) t->SetStyle(1);
    t->Regen();
    return t;
}

// The left edge of column i, and where its texts start (the inset comes from the width of the
// column before, the first column's from its own).
double TextX(double x0, std::vector<double> const& w, long i) {
    // With x0 0 and widths 1.4 and 0.7, column 1 starts at 1.4 and its text at 1.4 + 0.1333 * 1.4,
    // about 1.587.
    double left = x0;
    for (long k = 0; k < i; ++k)
        left += w[size_t(k)];
    return left + kInset * w[size_t(i > 0 ? i - 1 : 0)];
}

// The header takes one band above the n data rows. Two columns and two data rows give three
// vertical and four horizontal lines. The outer frame has width 2, and the line at i == n, between
// the header and the data, has width 3.
void MakeGrid(Pt3D low, long columns, long n, double R, std::vector<double> const& w,
              std::vector<EntData*>& out) {
    double W = 0;
    for (long i = 0; i < columns; ++i)
        W += w[size_t(i)];
    double x = low.x;
    for (long i = 0; i <= columns; ++i) {
        const float width = (i == 0 || i == columns) ? 2.0f : 1.0f;
        out.push_back(GridLine(Pt3D(x, low.y, 0), Pt3D(x, low.y + double(n + 1) * R, 0), width));
        if (i < columns) x += w[size_t(i)];
    }
    for (long i = 0; i <= n + 1; ++i) {
        const float width = (i == 0 || i == n + 1) ? 2.0f : (i == n ? 3.0f : 1.0f);
        out.push_back(GridLine(Pt3D(low.x, low.y + double(i) * R, 0),
                               Pt3D(low.x + W, low.y + double(i) * R, 0), width));
    }
}

// The layout is made along the world axes and then turned onto the work plane. P is the origin of
// both frames, so it stays where it is. Without a work plane the entities keep the world axes.
void XFormToPlane(std::vector<EntData*> const& entities, Pt3D P) {
    if (!cp) return;
    Pt3D from[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    Pt3D to[3] = {cp->CurXAxis(), cp->CurYAxis(), cp->CurXAxis() ^ cp->CurYAxis()};
    Matrix4 m;
    MAT_BuildCoordXForm(P, from, P, to, &m);
    if (m.Type() == MAT_TYPE_IDENTITY) return;
    for (EntData* e : entities)
        e->Modify(2, m, nullptr);
}

// The rows of the template's entities with their computed fields, sums and (when asked) indexes.
void RowsOf(kvoList& entities, const char* name, kvoList& rows, bool index) {
    // The order matters: the computed fields are filled before the rows are gathered and summed.
    // Only BOM_CreateBOM asks for indexes; the export numbers its rows itself.
    for (long i = 0; i < entities.Qty(); ++i)
        BOM_UpdateEntityDrivenTypes(static_cast<EntData*>(entities.Data(i)));
    BOM_MakeAttributeList(entities, name, rows);
    BOM_UpdateSumField(rows);
    if (index) BOM_UpdateIndexField(rows);
}

} // namespace

std::vector<double> AutoCalculateColumnWidth(kvoList& rows, double h) {
    std::vector<double> widths;
    if (rows.Qty() == 0) return widths;
    const long columns = std::min<long>(RowAt(rows, 0)->Count(), AttributeClass::kEntries);
    for (long j = 0; j < columns; ++j) {
        // The label counts towards the width, so a column with short or empty values still has
        // room for its header.
        long c = long(std::strlen(RowAt(rows, 0)->Label(j)));
        for (long i = 0; i < rows.Qty(); ++i) {
            char text[AttributeClass::kTextSize] = {};
            if (j < RowAt(rows, i)->Count() && RowAt(rows, i)->GetString(i, j, text, sizeof text))
                c = std::max(c, long(std::strlen(text)));
        }
        // An exact multiple also moves up: 7 characters give 10, 10 give 15 and an empty column
        // gives 5. With h 0.2, 10 characters make a width of 1.4.
        c = ((c + 5) / 5) * 5;
        widths.push_back(double(c) * h * 0.7);
    }
    return widths;
}

// The corner says which corner of the table P is: 2 upper right, 3 lower right, 4 lower left, any
// other value upper left. The height includes the header: 3 rows of 0.4 give 1.6, so corner 2 with
// W 2.1 and P at the origin gives (-2.1, -1.6).
Pt3D GetLowerLeftPos(short corner, Pt3D P, long rows, double R, double W) {
    const double H = double(rows + 1) * R;
    switch (corner) {
    case 2:
        return Pt3D(P.x - W, P.y - H, P.z);
    case 3:
        return Pt3D(P.x - W, P.y, P.z);
    case 4:
        return P;
    default:
        return Pt3D(P.x, P.y - H, P.z);
    }
}

void BOM_BuildTable(AttributeClass const* templ, kvoList& rows, Pt3D P, BomTableSettings const& s,
                    std::vector<EntData*>& out) {
    const double h = s.height, R = 2 * h;
    std::vector<double> w = AutoCalculateColumnWidth(rows, h);
    // The widths follow the field count of the first row, which may be below the template's; the
    // smaller count keeps w[i] within its bounds.
    const long columns = std::min<long>(Columns(templ), long(w.size()));
    if (columns <= 0) return;
    const long n = DataRows(rows);
    double W = 0;
    for (long i = 0; i < columns; ++i)
        W += w[size_t(i)];
    const Pt3D low = GetLowerLeftPos(s.corner, P, n, R, W);
    // The grid goes in before the texts. Its first line is the left edge, drawn upwards, and
    // BOM_RegenBOM reads the table's position from the second point of that line.
    MakeGrid(low, columns, n, R, w, out);
    for (long i = 0; i < columns; ++i)
        out.push_back(LabelText(Pt3D(TextX(low.x, w, i), low.y + double(n) * R + kInset * R, P.z),
                                h, templ->Label(i), true));
    long k = 0;
    for (long r = 0; r < rows.Qty(); ++r) {
        AttributeClass* row = RowAt(rows, r);
        if (row->Duplicate()) continue;
        // Counts shown rows only, from 1, so duplicates leave neither a gap in the table nor a
        // jump in the row number given to GetString.
        ++k;
        // With n 3, R 0.4 and low.y 0, the first row's band starts at 0.8 when order is nonzero
        // and at 0 when it is zero. The header stays on top in both cases.
        const double y =
            (s.order ? low.y + double(n - k) * R : low.y + double(k - 1) * R) + kInset * R;
        for (long i = 0; i < columns && i < row->Count(); ++i) {
            char text[AttributeClass::kTextSize] = {};
            if (row->GetString(k, i, text, sizeof text) && text[0])
                out.push_back(LabelText(Pt3D(TextX(low.x, w, i), y, P.z), h, text, false));
        }
    }
    // Transforms everything in out, including entities put there before the call, so callers
    // should pass an empty vector.
    XFormToPlane(out, P);
}

AttributeClass* BOM_CreateBOM(AttributeClass const* templ, Pt3D P, BomTableSettings const& s,
                              std::vector<EntData*>& generated) {
    if (!templ || !thelist) return nullptr;
    kvoList entities, rows;
    BOM_MakeEntityList(templ->TemplateName(), entities, 0);
    RowsOf(entities, templ->TemplateName(), rows, true);
    if (rows.Qty() == 0) return nullptr;
    BOM_BuildTable(templ, rows, P, s, generated);
    const std::vector<double> w = AutoCalculateColumnWidth(rows, s.height);
    auto* table = new AttributeClass;
    table->Copy(templ);
    thelist->Insert(table);
    // BOM_RegenBOM ignores a record without this subtype.
    table->m_flags.SetSubType(kAttTable);
    // Both sets of links share one kind and differ in direction: the described entities are
    // parents of the table, the drawn ones its children. BOM_RegenBOM tells them apart that way.
    for (long i = 0; i < entities.Qty(); ++i)
        LINK_AddPCLink(static_cast<EntData*>(entities.Data(i)), table, LINK_ATT_BOM_TABLE, 0,
                       LINK_CLASS_LOOSE3);
    for (EntData* e : generated)
        LINK_AddPCLink(table, e, LINK_ATT_BOM_TABLE, 0, LINK_CLASS_LOOSE);
    // Must follow Copy, which replaces the fields. BOM_RegenBOM reads the height and order back by
    // their position from the end.
    table->AppendTableSettings(DataRows(rows), s.corner, s.height, w.empty() ? 0 : w[0], s.order);
    return table;
}

void BOM_RegenBOM(AttributeClass* table) {
    if (!table || table->m_flags.subtype != kAttTable || !thelist) return;
    kvoList described, generatedBefore;
    LINK_GetLinks(described, table, LINK_DIR_PARENT, LINK_ATT_BOM_TABLE);
    LINK_GetLinks(generatedBefore, table, LINK_DIR_CHILD, LINK_ATT_BOM_TABLE);
    kvoList rows;
    RowsOf(described, table->TemplateName(), rows, false);
    // With no rows left the old drawing stays as it is and the due mark is not touched.
    if (rows.Qty() == 0) return;
    LINK_SetDueMark(table, 0);
    // The upper end of the table's left edge: its upper-left corner.
    Pt3D P(0, 0, 0);
    // Takes the first child that is not deleted and has at least two points; if there is none, P
    // stays at the origin.
    for (long i = 0; i < generatedBefore.Qty(); ++i) {
        auto* e = static_cast<EntData*>(generatedBefore.Data(i));
        if (e && !e->m_flags.deleted && e->m_pts && e->NumDefPts > 1) {
            P = e->m_pts[1];
            break;
        }
    }
    BomTableSettings s;
    // The corner chosen at creation no longer applies, because P is now the upper-left corner of
    // the old grid. The top edge therefore stays put and added rows extend the table downwards.
    s.corner = 1;
    s.height = table->Setting(3);
    s.order = short(table->Setting(1));
    if (s.height <= 0) s.height = 0.2;
    // The header labels are the table's own fields before its settings.
    std::vector<EntData*> made;
    BOM_BuildTable(table, rows, P, s, made);
    // The old entities go only after their position has been read and the new table built. They
    // are flagged, not freed, and the undo record is taken before the flag changes.
    for (long i = 0; i < generatedBefore.Qty(); ++i) {
        auto* e = static_cast<EntData*>(generatedBefore.Data(i));
        if (!e || e->m_flags.deleted) continue;
        e->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
        e->m_flags.deleted = 2;
    }
    for (EntData* e : made) {
        thelist->Insert(e);
        LINK_AddPCLink(table, e, LINK_ATT_BOM_TABLE, 0, LINK_CLASS_LOOSE3);
        e->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    }
}

std::string BOM_ExportText(AttributeClass const* templ) {
    if (!templ) return {};
    kvoList entities, rows;
    BOM_MakeEntityList(templ->TemplateName(), entities, 0);
    if (entities.Qty() == 0) return {};
    RowsOf(entities, templ->TemplateName(), rows, false);
    std::string out;
    // Every cell, the last included, ends in a tab: labels A and B give A, tab, B, tab, line end.
    for (long i = 0; i < templ->Count(); ++i)
        out += std::string(templ->Label(i)) + "\t";
    out += "\n";
    long counter = 0;
    for (long r = 0; r < rows.Qty(); ++r) {
        AttributeClass* row = RowAt(rows, r);
        if (row->Duplicate()) continue;
        ++counter;
        for (long i = 0; i < row->Count(); ++i) {
            char cell[AttributeClass::kTextSize + 32] = {};
            switch (row->Kind(i)) {
            case kAttPerimeter:
            case kAttArea:
            case kAttCgX:
            case kAttVolume:
            case kAttFloat:
            case kAttWeight:
            case kAttDensity:
            case kAttSum:
            case kAttQty:
            case kAttCgY:
            case kAttCgZ:
                // Values are written in the display unit with six decimals, so 2.5 becomes
                // 2.500000.
                std::snprintf(cell, sizeof cell, "%lf", row->GetIndexValue(i, 1));
                break;
            case kAttInteger:
                std::snprintf(cell, sizeof cell, "%d", int(short(row->Value(i))));
                break;
            case kAttString:
            case kAttLayer:
            case kAttName:
            case kAttMaterial:
                std::snprintf(cell, sizeof cell, "%s", row->Text(i));
                break;
            case kAttIndex:
                std::snprintf(cell, sizeof cell, "%ld", counter);
                break;
            // An unknown kind leaves the cell empty, but its tab is still written, so later cells
            // keep their columns.
            default:
                break;
            }
            // A tab or a line end inside a typed text would break the cells apart.
            for (char* c = cell; *c; ++c)
                if (*c == '\t' || *c == '\n' || *c == '\r') *c = ' ';
            out += std::string(cell) + "\t";
        }
        out += "\n";
    }
    return out;
}

short BOM_ExportBOM(AttributeClass const* templ, const std::string& path) {
    const std::string text = BOM_ExportText(templ);
    // Returns before the output file is set up, so an empty result leaves an existing target
    // alone.
    if (text.empty()) return 0;
    FILE_ReplacingFile out(path);
    // The checks stop at the first failure, so Commit is reached only after the whole text was
    // written.
    if (!out.Good() || !out.Write(text) || !out.Commit()) return -1;
    return 1;
}
