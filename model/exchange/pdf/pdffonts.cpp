// The font resources: 161 faces behind the font codes (the family and style table), of which a
// document declares those its texts use, each as the standard face of its kind and style so
// that no reader needs it embedded, and the Cyrillic and Western encodings.

#include "model/exchange/pdf/pdfdoc.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace kvoPdf {

namespace {

// A font number n stands for entry n - 1, and the slot table, the width index and the /F resource
// names all use that number, so inserting or moving an entry shifts every one of them. The order
// is not quite by family: BookAntiqua is number 21, while its styled faces are 2 to 4. These names
// do not reach the PDF; StandardFace reads the family from the start of the name and the style
// from the part after the hyphen, so that spelling decides which face is written.
constexpr std::array<const char*, 161> kFonts = {"Algerian",
                                                 "BookAntiqua-Bold",
                                                 "BookAntiqua-BoldItalic",
                                                 "BookAntiqua-Italic",
                                                 "Arial",
                                                 "Arial-Bold",
                                                 "Arial-BoldItalic",
                                                 "Arial-Italic",
                                                 "ArialNarrow",
                                                 "ArialNarrow-Bold",
                                                 "ArialNarrow-BoldItalic",
                                                 "ArialNarrow-Italic",
                                                 "ArialUnicodeMS",
                                                 "ArialBlack",
                                                 "BaskervilleOldFace",
                                                 "Bauhaus93",
                                                 "BellMT",
                                                 "BellMT-Bold",
                                                 "BellMT-Italic",
                                                 "BernardMTCondensed",
                                                 "BookAntiqua",
                                                 "BodoniMTPosterCompressed",
                                                 "BookmanOldStyle",
                                                 "BookmanOldStyle-Bold",
                                                 "BookmanOldStyle-BoldItalic",
                                                 "BookmanOldStyle-Italic",
                                                 "BritannicBold",
                                                 "BerlinSansFB-Bold",
                                                 "BerlinSansFBDemi-Bold",
                                                 "BerlinSansFB",
                                                 "Broadway",
                                                 "ComicSansMS-Bold",
                                                 "CooperBlack",
                                                 "CourierNew",
                                                 "CourierNew-Bold",
                                                 "CourierNew-BoldItalic",
                                                 "CourierNew-Italic",
                                                 "Courier-Bold",
                                                 "Courier-BoldOblique",
                                                 "Courier-Oblique",
                                                 "Courier",
                                                 "EstrangeloEdessa",
                                                 "FranklinGothicMedium",
                                                 "FranklinGothicMedium-Italic",
                                                 "FreestyleScript",
                                                 "FootlightMTLight",
                                                 "Garamond",
                                                 "Garamond-Bold",
                                                 "Garamond-Italic",
                                                 "Gautami",
                                                 "Georgia",
                                                 "Georgia-Bold",
                                                 "Georgia-Italic",
                                                 "Georgia-BoldItalic",
                                                 "CenturyGothic",
                                                 "CenturyGothic-Bold",
                                                 "CenturyGothic-BoldItalic",
                                                 "CenturyGothic-Italic",
                                                 "HarlowSolidItalic-Italic",
                                                 "Harrington",
                                                 "Haettenschweiler",
                                                 "Helvetica-Bold",
                                                 "Kartika",
                                                 "KunstlerScript",
                                                 "Latha",
                                                 "WideLatin",
                                                 "LucidaBright",
                                                 "LucidaBright-Demibold",
                                                 "LucidaBright-DemiboldItalic",
                                                 "LucidaBright-Italic",
                                                 "LucidaCalligraphy-Italic",
                                                 "LucidaFax",
                                                 "LucidaFax-Demibold",
                                                 "LucidaFax-DemiboldItalic",
                                                 "LucidaFax-Italic",
                                                 "LucidaHandwriting-Italic",
                                                 "LucidaSans",
                                                 "LucidaSans-DemiboldRoman",
                                                 "LucidaSans-DemiboldItalic",
                                                 "LucidaSans-Italic",
                                                 "LucidaConsole",
                                                 "LucidaSansUnicode",
                                                 "Magneto-Bold",
                                                 "Mangal",
                                                 "Marlett",
                                                 "MaturaMTScriptCapitals",
                                                 "MicrosoftSansSerif",
                                                 "Mistral",
                                                 "MonotypeCorsiva",
                                                 "MVBoli",
                                                 "NiagaraEngraved",
                                                 "NiagaraSolid",
                                                 "OldEnglishTextMT",
                                                 "MSReferenceSansSerif",
                                                 "MSReferenceSpecialty",
                                                 "ShowcardGothic",
                                                 "Shruti",
                                                 "SimHei",
                                                 "SnapITC",
                                                 "Stencil",
                                                 "Sylfaen",
                                                 "SymbolMT",
                                                 "Tahoma",
                                                 "Tahoma-Bold",
                                                 "TempusSansITC",
                                                 "Times-Bold",
                                                 "Times-BoldItalic",
                                                 "Times-Italic",
                                                 "Times-Roman",
                                                 "TimesNewRoman",
                                                 "TimesNewRoman-Bold",
                                                 "TimesNewRoman-BoldItalic",
                                                 "TimesNewRoman-Italic",
                                                 "TrebuchetMS",
                                                 "TrebuchetMS-Bold",
                                                 "TrebuchetMS-BoldItalic",
                                                 "TrebuchetMS-Italic",
                                                 "Tunga",
                                                 "Verdana",
                                                 "Verdana-Bold",
                                                 "Verdana-Italic",
                                                 "Verdana-BoldItalic",
                                                 "VinerHandITC",
                                                 "Vivaldi-Italic",
                                                 "BrushScriptMT-Italic",
                                                 "BookshelfSymbol7",
                                                 "CalifornianFB-Bold",
                                                 "CalifornianFB-Italic",
                                                 "CalifornianFB",
                                                 "Centaur",
                                                 "Century",
                                                 "Chiller",
                                                 "ColonnaMT",
                                                 "ComicSansMS",
                                                 "Helvetica-BoldOblique",
                                                 "Helvetica-Oblique",
                                                 "Helvetica",
                                                 "HighTowerText",
                                                 "HighTowerText-Italic",
                                                 "Impact",
                                                 "InformalRoman",
                                                 "KristenITC",
                                                 "Jokerman",
                                                 "JuiceITC",
                                                 "Onyx",
                                                 "PalatinoLinotype",
                                                 "PalatinoLinotype-Bold",
                                                 "PalatinoLinotype-BoldItalic",
                                                 "PalatinoLinotype-Italic",
                                                 "Parchment",
                                                 "Playbill",
                                                 "PoorRichard",
                                                 "Raavi",
                                                 "Ravie",
                                                 "VladimirScript",
                                                 "Vrinda",
                                                 "Webdings",
                                                 "Wingdings",
                                                 "Wingdings2",
                                                 "Wingdings3",
                                                 "ZapfDingbats"};

// Family names in the same order as the slot table below: an index here is a font code divided by
// 4. Index 2, Arial, covers codes 8 to 11 and has the font numbers 5 to 8. The spelling differs
// from the face names above, with spaces in many entries, so the two lists are tied by position
// and not by text. A family added here needs a row in kSlots at the same index, and the limits 100
// and 400 further down must grow with it.
constexpr std::array<const char*, 100> kFontsTable = {"Algerian",
                                                      "Book Antiqua",
                                                      "Arial",
                                                      "Arial Narrow",
                                                      "ArialUnicodeMS",
                                                      "Arial Black",
                                                      "BaskervilleOldFace",
                                                      "Bauhaus93",
                                                      "BellMT",
                                                      "BernardMTCondensed",
                                                      "BodoniMTPosterCompressed",
                                                      "Bookman Old Style",
                                                      "BritannicBold",
                                                      "BerlinSansFB",
                                                      "BerlinSansFBDemi",
                                                      "Broadway",
                                                      "Comic Sans MS",
                                                      "CooperBlack",
                                                      "Courier New",
                                                      "Courier",
                                                      "Estrangelo Edessa",
                                                      "Franklin Gothic Medium",
                                                      "Freestyle Script",
                                                      "Footlight MT Light",
                                                      "Garamond",
                                                      "Gautami",
                                                      "Georgia",
                                                      "Century Gothic",
                                                      "Harlow Solid Italic",
                                                      "Harrington",
                                                      "Haettenschweiler",
                                                      "Kartika",
                                                      "KunstlerScript",
                                                      "Latha",
                                                      "Wide Latin",
                                                      "Lucida Bright",
                                                      "Lucida Calligraphy",
                                                      "Lucida Fax",
                                                      "Lucida Handwriting",
                                                      "Lucida Sans",
                                                      "Lucida Console",
                                                      "Lucida Sans Unicode",
                                                      "Magneto",
                                                      "Mangal",
                                                      "Marlett",
                                                      "Matura MT Script Capitals",
                                                      "Microsoft Sans Serif",
                                                      "Mistral",
                                                      "Monotype Corsiva",
                                                      "MVBoli",
                                                      "Niagara Engraved",
                                                      "Niagara Solid",
                                                      "Old English Text MT",
                                                      "MS Reference Sans Serif",
                                                      "MS Reference Specialty",
                                                      "Showcard Gothic",
                                                      "Shruti",
                                                      "Sim Hei",
                                                      "Snap ITC",
                                                      "Stencil",
                                                      "Sylfaen",
                                                      "Symbol MT",
                                                      "Tahoma",
                                                      "Tempus Sans ITC",
                                                      "Times",
                                                      "Times Roman",
                                                      "Times New Roman",
                                                      "Trebuchet MS",
                                                      "Tunga",
                                                      "Verdana",
                                                      "Viner Hand ITC",
                                                      "Vivaldi",
                                                      "Brush Script MT",
                                                      "Bookshelf Symbol7",
                                                      "Californian FB",
                                                      "Centaur",
                                                      "Century",
                                                      "Chiller",
                                                      "Colonna MT",
                                                      "Helvetica",
                                                      "High Tower Text",
                                                      "Impact",
                                                      "Informal Roman",
                                                      "Kristen ITC",
                                                      "Jokerman",
                                                      "JuiceITC",
                                                      "Onyx",
                                                      "Palatino Linotype",
                                                      "Parchment",
                                                      "Playbill",
                                                      "Poor Richard",
                                                      "Raavi",
                                                      "Ravie",
                                                      "Vladimir Script",
                                                      "Vrinda",
                                                      "Webdings",
                                                      "Wingdings",
                                                      "Wingdings2",
                                                      "Wingdings3",
                                                      "ZapfDingbats"};

// Font numbers (from 1) of each family's regular, bold, bold italic and italic slot; a family of
// one face lists it once and uses it for every slot.
struct Slots {
    // Indexed by code % 4. Entries left out of an initializer are 0, which is not a font number,
    // and FontNumber then falls back on the first slot, so that slot must always be filled. A
    // family that lacks one style repeats another face: BellMT has 17, 18, 18, 19, its bold
    // serving for bold italic as well. Georgia has 51, 52, 54, 53, because the face list puts its
    // italic before its bold italic.
    int face[4];
};
// clang-format off
constexpr std::array<Slots, 100> kSlots = {{
    {{1}},  {{21, 2, 3, 4}},     {{5, 6, 7, 8}},      {{9, 10, 11, 12}},   {{13}},
    {{14}}, {{15}},              {{16}},              {{17, 18, 18, 19}},  {{20}},
    {{22}}, {{23, 24, 25, 26}},  {{27}},              {{30, 28, 28, 28}},  {{29}},
    {{31}}, {{134, 32, 32, 32}}, {{33}},              {{34, 35, 36, 37}},  {{41, 38, 39, 40}},
    {{42}}, {{43, 44, 44, 44}},  {{45}},              {{46}},              {{47, 48, 48, 49}},
    {{50}}, {{51, 52, 54, 53}},  {{55, 56, 57, 58}},  {{59}},              {{60}},
    {{61}}, {{63}},              {{64}},              {{65}},              {{66}},
    {{67, 68, 69, 70}},          {{71}},              {{72, 73, 74, 75}},  {{76}},
    {{77, 78, 79, 80}},          {{81}},              {{82}},              {{83}},
    {{84}}, {{85}},              {{86}},              {{87}},              {{88}},
    {{89}}, {{90}},              {{91}},              {{92}},              {{93}},
    {{94}}, {{95}},              {{96}},              {{97}},              {{98}},
    {{99}}, {{100}},             {{101}},             {{102}},             {{103, 104, 104, 104}},
    {{105}},                     {{109, 106, 107, 108}},                   {{109}},
    {{110, 111, 112, 113}},      {{114, 115, 116, 117}},                   {{118}},
    {{119, 120, 122, 121}},      {{123}},             {{124}},             {{125}},
    {{126}},                     {{129, 127, 128, 128}},                   {{130}},
    {{131}},                     {{132}},             {{133}},             {{137, 62, 135, 136}},
    {{138, 139, 139, 139}},      {{140}},             {{141}},             {{142}},
    {{143}},                     {{144}},             {{145}},             {{146, 147, 148, 149}},
    {{150}},                     {{151}},             {{152}},             {{153}},
    {{154}},                     {{155}},             {{156}},             {{157}},
    {{158}},                     {{159}},             {{160}},             {{161}},
}};
// clang-format on

int FontNumber(int code) {
    // A code is 4 times the family index plus the style, so 100 families give 0 to 399. Anything
    // else becomes font 1. The test must come first, as both the division and the remainder are
    // used as array indexes.
    if (code < 0 || code >= 400) return 1;
    // Code 107 gives family 107 / 4 = 26, Georgia, and style 107 % 4 = 3, italic, so the result is
    // 53, Georgia-Italic.
    const Slots& s = kSlots[size_t(code / 4)];
    const int face = s.face[code % 4];
    // Code 3 asks for the italic of family 0, which lists one face; its slot holds 0, so the
    // regular face, 1, is returned.
    return face ? face : s.face[0];
}

// Advance widths in thousandths, codes 31 to 255, measured from metric-compatible faces.
#include "model/exchange/pdf/pdfwidths.inc"

// Builds the width array of one font dictionary. The font must be a number from 1 to 161, as
// FontNumber returns; it is not checked here.
std::string WidthsLine(int font) {
    // Two steps: the font number, made zero-based, selects an array number, and that selects the
    // widths. The widths are looked up by the original face's number and not by the standard face
    // that replaces it, which keeps the text's advance the same.
    const short* widths = kWidths[kWidthArrayOfFont[size_t(font - 1)]];
    std::string line = "/Widths [";
    // Codes 31 to 255 are 255 - 31 + 1 = 225 widths. The count has to agree with the /FirstChar
    // and /LastChar entries in _write_font_definitions, since a reader matches widths to codes by
    // position alone.
    for (int i = 0; i < 225; ++i) {
        if (i > 0) line += ' ';
        line += std::to_string(widths[i]);
    }
    return line + "]\n";
}

// Builds the Cyrillic encoding object's dictionary. In a /Differences array a number sets the
// current code and the names after it take consecutive codes, so the order of the names is what
// places them. The text up to here ends with afii10017 at code 192, and the runs below continue
// from 193 without writing another number.
std::string CyrillicText() {
    std::string t =
        "<</Type/Encoding\n/Differences[\n168/afii10023\n184/afii10071\n192/afii10017\n";
    // Appends one glyph name for each number, both ends included, and so advances the code by to -
    // from + 1.
    auto run = [&](int from, int to) {
        for (int n = from; n <= to; ++n)
            t += "/afii" + std::to_string(n) + "\n";
    };
    // The runs leave out 10023 and 10071, which already have their own codes, 168 and 184. The
    // first run takes 5 codes, 193 to 197, and the second 26, 198 to 223. The third takes 224 to
    // 229 and the fourth 230 to 255, so the four together end exactly at the last code of a byte.
    // Adding or dropping a name would shift every glyph after it.
    run(10018, 10022);
    run(10024, 10049);
    run(10065, 10070);
    run(10072, 10097);
    // Each of these entries states its own code, so their order among themselves has no effect.
    return t + "176/degree\n128/Euro\n177/plusminus\n216/oslash\n]>>\n";
}

// The bytes the differences leave alone are the program's own Mac Roman: without that base a
// reader takes them in the font's standard encoding (an apostrophe as a right quote, no em dash).
constexpr const char* kWestern =
    "<</Type/Encoding\n/BaseEncoding/MacRomanEncoding\n/Differences[196/Adieresis\n228/"
    "adieresis\n201/Eacute\n233/eacute\n"
    "214/Odieresis\n246/odieresis\n220/Udieresis\n252/udieresis\n223/germandbls\n"
    "171/guillemotleft\n187/guillemotright\n132/quotedblbase\n147/quotedblleft\n"
    "148/quotedblright\n176/degree\n128/Euro\n177/plusminus\n216/oslash\n]>>\n";

// The standard face that stands for a face: Symbol and the dingbats for the picture fonts,
// Courier for the fixed-pitch faces, Times for the serif faces, Helvetica for the rest, each
// in the face's weight and slant. The face's own widths go with it, so the text is laid out as
// measured.
std::string StandardFace(std::string_view name) {
    // True when the name begins with one of the prefixes. A name shorter than a prefix is compared
    // whole and simply fails, because substr cuts at the end of the name.
    auto starts = [&](std::initializer_list<const char*> prefixes) {
        return std::any_of(prefixes.begin(), prefixes.end(),
                           [&](const char* p) { return name.substr(0, std::strlen(p)) == p; });
    };
    // Compared whole and first. Neither this face nor the dingbats one has bold or slanted forms
    // among the standard fonts, so both are returned before a style is looked for.
    if (name == "SymbolMT") return "Symbol";
    // A prefix is enough to take in numbered variants: "Wingdings" also matches Wingdings2 and
    // Wingdings3, and "BookshelfSymbol" matches BookshelfSymbol7.
    if (starts({"ZapfDingbats", "Wingdings", "Webdings", "Marlett", "BookshelfSymbol",
                "MSReferenceSpecialty"}))
        return "ZapfDingbats";
    // Only the part from the hyphen on counts as style, so a weight inside a family name is
    // ignored: BritannicBold has no hyphen and comes out as plain Helvetica, while
    // BerlinSansFBDemi-Bold comes out as Helvetica-Bold.
    const size_t dash = name.find('-');
    const std::string_view style = dash == std::string_view::npos ? "" : name.substr(dash);
    // The search is case-sensitive, so "Bold" does not find "Demibold" and both spellings are
    // tried. LucidaSans-DemiboldRoman is therefore bold, and LucidaBright-DemiboldItalic is bold
    // and slanted.
    const bool bold = style.find("Bold") != std::string_view::npos ||
                      style.find("Demibold") != std::string_view::npos;
    // The face list uses both words for a slanted style: Italic for most families, Oblique for
    // Courier and Helvetica.
    const bool slanted = style.find("Italic") != std::string_view::npos ||
                         style.find("Oblique") != std::string_view::npos;
    // The prefix Courier covers CourierNew too, so CourierNew-BoldItalic becomes
    // Courier-BoldOblique. The standard Courier and Helvetica faces say Oblique where Times says
    // Italic, which is why each branch spells its own suffixes.
    if (starts({"Courier", "LucidaConsole"}))
        return std::string("Courier") + (bold && slanted ? "-BoldOblique"
                                         : bold          ? "-Bold"
                                         : slanted       ? "-Oblique"
                                                         : "");
    // CenturyGothic is ruled out before the list is tried, since the prefix "Century", meant for
    // the serif face of that name, would match it as well. A new sans-serif face whose name begins
    // with one of these prefixes needs the same exclusion.
    const bool serif = !starts({"CenturyGothic"}) &&
                       starts({"Times", "BookAntiqua", "Baskerville", "BellMT", "Bookman",
                               "Garamond", "Georgia", "LucidaBright", "LucidaFax", "Century",
                               "CalifornianFB", "Centaur", "PalatinoLinotype", "HighTowerText",
                               "Sylfaen", "FootlightMT", "BodoniMT", "OldEnglishTextMT"});
    // The regular Times face has a suffix of its own, Times-Roman, so the hyphen is always written
    // here; regular Courier and Helvetica have none. Georgia-Italic becomes Times-Italic.
    if (serif)
        return std::string("Times-") + (bold && slanted ? "BoldItalic"
                                        : bold          ? "Bold"
                                        : slanted       ? "Italic"
                                                        : "Roman");
    // Whatever no earlier test claimed ends here, so a new face always gets some standard face.
    // Arial-BoldItalic becomes Helvetica-BoldOblique, and a decorative face such as Jokerman
    // becomes plain Helvetica.
    return std::string("Helvetica") + (bold && slanted ? "-BoldOblique"
                                       : bold          ? "-Bold"
                                       : slanted       ? "-Oblique"
                                                       : "");
}

} // namespace

// Changes only the state; the font operator is written by show_xy with each text, so the choice
// lasts across pages until the next call or the next document.
void setfont(int code, double size) {
    pdf.fontNumber = FontNumber(code);
    // The name must stay F plus the number: show_xy writes the name into the page, while
    // end_document rebuilds it from the number for the page's resources. Code 9 is family 2, style
    // 1, so it selects font 6, Arial-Bold, under the name F6.
    pdf.fontName = "F" + std::to_string(pdf.fontNumber);
    pdf.fontSize = size;
}

// Merges the fonts of all pages into one list: pages with 5, 21 and 5, 6 give 5, 6, 21. The result
// is empty when no page shows text. Call it once the pages are finished, because a later text
// could add a font.
std::vector<int> UsedFonts() {
    std::vector<int> used;
    for (const PdfPageRec& page : pdf.pages)
        used.insert(used.end(), page.fonts.begin(), page.fonts.end());
    // Sorting comes first because std::unique removes only neighbouring duplicates. The ascending
    // order is also needed by end_document, which finds a font's object number with a binary
    // search.
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    return used;
}

// The index is a family index, not a font code or a font number: 26 is Georgia, whose codes are
// 104 to 107. An index outside 0 to 99 gives an empty string, so a caller can count up until the
// names run out.
std::string GetFontNameAt(int index) {
    return index >= 0 && index < 100 ? kFontsTable[size_t(index)] : "";
}

// The value is read only when the font objects are written, at the end of the document. The last
// setting therefore holds for every text font in it, including texts already shown. begin_document
// sets it back to 0, so it has to be called after that.
void SetEncoding(int setting) {
    pdf.encoding = setting;
}

// Writes one object for each font and two for the encodings, and counts each through record. The
// numbers are worked out from base, not from objCount, so base must be the number of the last
// object already written. With base 10 and fonts 5, 6 and 21, the fonts are objects 11 to 13 and
// the encodings 14 and 15.
void _write_font_definitions(std::vector<int> const& used, int base) {
    using detail::put;
    using detail::record;
    const int U = int(used.size());
    // Setting 1 refers to the Cyrillic object and 2 to the Western one, both written after the
    // fonts; the cross-reference table lets an object refer to a later one. Any other setting
    // names the predefined Mac Roman encoding and needs no object.
    const std::string encoding = pdf.encoding == 1   ? std::to_string(base + U + 1) + " 0 R"
                                 : pdf.encoding == 2 ? std::to_string(base + U + 2) + " 0 R"
                                                     : "/MacRomanEncoding";
    // The order of used fixes the object numbers, and end_document works them out again from the
    // same list, so the loop may not skip or reorder a font.
    for (int i = 0; i < U; ++i) {
        const int j = used[size_t(i)];
        // Font numbers start at 1 and the array at 0. Fonts 5 and 51, Arial and Georgia, become
        // Helvetica and Times-Roman. Two fonts may get the same standard face, yet each keeps its
        // own object, because the widths differ by font.
        const std::string face = StandardFace(kFonts[size_t(j - 1)]);
        // The picture fonts keep their own built-in encodings.
        const bool symbolic = face == "Symbol" || face == "ZapfDingbats";
        // The dictionary names the standard face but carries the widths of the original font j, so
        // a reader draws substitute glyphs at the spacing of the chosen font.
        put(std::to_string(base + 1 + i) + " 0 obj\n<< /Type/Font\n/Subtype/Type1\n/BaseFont/" +
            face + "\n/FirstChar 31\n/LastChar 255\n" + WidthsLine(j) +
            (symbolic ? "" : "/Encoding " + encoding + "\n") + ">>\nendobj\n");
        record();
    }
    // Both encodings are written whatever the setting, even if no font refers to them. That keeps
    // the number of objects after the fonts at two, which end_document counts on when it places
    // the catalog at K + used + 3.
    put(std::to_string(base + U + 1) + " 0 obj\n" + CyrillicText() + "endobj\n");
    record();
    // Must stay second, since setting 2 above refers to base + U + 2.
    put(std::to_string(base + U + 2) + " 0 obj\n" + kWestern + "endobj\n");
    record();
}

} // namespace kvoPdf
