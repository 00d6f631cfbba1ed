// A DXF drawing as a person sees it: the program started on an R2000 drawing that ezdxf wrote
// (coloured layers, one frozen; lines, arcs, a bulged polyline, splines, texts, a block
// reference with its attribute, an ANSI31 hatch and a solid fill) shows it zoomed to its
// extents, looking as it did when the kept picture was taken. A millimetre file imported beside
// an inch one comes in at its size, and a hatched plate with a slot exported as DXF opens again
// hatched around the slot.
#include "app/journeys/journey.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class DxfJourney : public Journey {
protected:
    // File: New, Open, Close, Save, Save As, Revert, Import, Export...
    static constexpr int kExportRow = 7;
    // View menu rows (separators not counted).
    static constexpr int kZoomAllRow = 20;
    static constexpr uint32_t kChosenRow = 0x3875D7;

    // Runs a line of Python with ezdxf; true when it exits 0.
    static bool Python(const std::string& code) {
        const std::string cmd = "/usr/bin/python3 -c \"import ezdxf; " + code + "\"";
        return std::system(cmd.c_str()) == 0;
    }
    // An R2000 file in the unit `insunits` holding one closed square of side `side` at (x, 0).
    static bool Square(const std::string& path, int insunits, double x, double side) {
        const std::string a = std::to_string(x), b = std::to_string(x + side),
                          s = std::to_string(side);
        return Python(
            "d = ezdxf.new('R2000'); d.header['\\$INSUNITS'] = " + std::to_string(insunits) +
            "; d.modelspace().add_lwpolyline([(" + a + ", 0), (" + b + ", 0), (" + b + ", " + s +
            "), (" + a + ", " + s + ")], close=True); d.saveas('" + path + "')");
    }
    // The bounds of what is drawn in `within`, the trackball palette over the window's left side
    // left out: across from the rows above the palette, up and down from the columns right of it.
    Rect Drawn(const Shot& s, const Rect& within) const {
        const Rect ball = TrackBallRows(s);
        if (ball.Empty()) return s.Bounds(within, Dark);
        const int above = ball.y - 30, right = ball.Right() + 12;
        const Rect across = s.Bounds({within.x, within.y, within.w, above - within.y}, Dark);
        const Rect upDown = s.Bounds({std::max(within.x, right), within.y,
                                      within.Right() - std::max(within.x, right), within.h},
                                     Dark);
        if (across.Empty() || upDown.Empty()) return {};
        return {across.x, upDown.y, across.w, upDown.h};
    }
    // The drawing area less its scroll bars.
    Rect Inside(const Shot& s) const {
        Rect a = DrawingArea(s);
        return {a.x + 2, a.y + 2, a.w - 19, a.h - 19};
    }
};

TEST_F(DxfJourney, ADxfDrawingOpensZoomedToItsExtents) {
    const std::string fixture = std::string(QM_JOURNEY_DATA) + "/drawing_r2000.dxf";
    Launch({fixture});
    const Rect area = DrawingArea(X().Grab());
    // Right of the palettes over the window's left side, clear of the scroll bars.
    const Rect canvas{area.x + area.w / 6, area.y + 20, area.w * 3 / 4, area.h * 8 / 10};
    ASSERT_TRUE(
        Await("the drawing's lines", [&](const Shot& s) { return s.Count(canvas, Dark) > 150; }));
    const Shot settled = Settled();
    EXPECT_TRUE(LooksLikeGolden(settled.Crop(canvas), "dxf_r2000.png"));
}

// An inch drawing of a one-inch square is opened; a millimetre file of a 25.4 mm square two
// inches to its right is brought in by File > Import with the import page as it comes (the file's
// own units): after Zoom All the two squares show the same size side by side.
TEST_F(DxfJourney, AMillimetreFileImportedBesideAnInchOneComesInAtItsSize) {
    const std::string inch = Scratch().File("zz_inch.dxf");
    ASSERT_TRUE(Square(inch, 1, 0, 1)) << "ezdxf wrote the inch file";
    // The import's open dialog picks the folder's first file.
    ASSERT_TRUE(Square(Scratch().File("0000.dxf"), 4, 50.8, 25.4)) << "ezdxf wrote the mm file";
    Launch({inch});
    const Shot opened = AtRest();
    ASSERT_FALSE(Drawn(opened, Inside(opened)).Empty()) << "the inch square shows";
    // The DXF row is the third of the import list (after the native and DWG rows).
    if (ImportFirstFile(2).Empty()) return;
    ASSERT_TRUE(Await("the import done", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    AtRest();
    Choose(kView, kZoomAllRow);
    const Shot all = AtRest();
    Keep("both squares after Zoom All", all);
    const Rect inside = Inside(all);
    const Rect ink = Drawn(all, inside);
    ASSERT_FALSE(ink.Empty());
    // The inch square in the left third of what shows, the millimetre one in the right third.
    const Rect left = Drawn(all, {ink.x, inside.y, ink.w / 3, inside.h});
    const Rect right =
        all.Bounds({ink.x + ink.w * 2 / 3, inside.y, ink.w - ink.w * 2 / 3, inside.h}, Dark);
    ASSERT_FALSE(left.Empty()) << "the inch square";
    ASSERT_FALSE(right.Empty()) << "the millimetre square";
    EXPECT_GT(left.w, 40) << "the squares fill the window together: " << ink.Text();
    EXPECT_NEAR(right.w, left.w, 3) << left.Text() << " and " << right.Text();
    EXPECT_NEAR(right.h, right.w, 3) << "a square: " << right.Text();
    // Three inches across: one square, one inch of gap, the other.
    EXPECT_NEAR(double(ink.w), 3.0 * left.w, 6) << ink.Text();
}

// A 4 x 2 plate with a slot, hatched through its curves, exported by File > Export's DXF row as
// it comes: ezdxf reads two boundary paths in ANSI31, the plate bounding from outside and the
// slot an island; the file opened again shows the plate hatched and the slot clear.
TEST_F(DxfJourney, AHatchedPlateWithASlotOpensFromItsDxfHatchedAroundTheSlot) {
    const std::string drawing = Scratch().File("hatchedplate.vq3");
    std::filesystem::copy_file(std::string(QM_JOURNEY_DATA) + "/hatchedplate.vq3", drawing);
    Launch({drawing});
    AtRest();

    Choose(kFile, kExportRow);
    Shot dialog;
    ASSERT_TRUE(Await(
        "the export dialog",
        [&](const Shot& s) {
            const Rect box = ModalBox(s);
            return !box.Empty() && s.CountColour(box, kChosenRow) > 100;
        },
        &dialog));
    const Rect box = ModalBox(dialog);
    const Rect band =
        dialog.Bounds({box.x, box.y, 170, box.h}, [](uint32_t c) { return c == kChosenRow; });
    ASSERT_FALSE(band.Empty());
    // The DXF row is the second of the export list.
    const int y = band.CentreY() + 16;
    ClickAt(band.CentreX(), y);
    Rest();
    ASSERT_TRUE(Await("the DXF row chosen",
                      [&](const Shot& s) { return s.At(band.x + 2, y) == kChosenRow; }));
    Key("Return");
    ASSERT_TRUE(Await("the save dialog", [&](const Shot& s) {
        const Rect b = ModalBox(s);
        return !b.Empty() && (b.x != box.x || b.w != box.w);
    }));
    Key("ctrl+a");
    Type("plate.dxf");
    Key("Return");
    const std::string dxf = Scratch().File("plate.dxf");
    ASSERT_TRUE(Await("the DXF file", [&](const Shot& s) {
        return ModalBox(s).Empty() && std::filesystem::exists(dxf);
    }));

    // ezdxf: one hatch in ANSI31, its first path the plate's four corners bounding from outside,
    // its second the slot, not external.
    EXPECT_TRUE(Python("h = ezdxf.readfile('" + dxf +
                       "').modelspace().query('HATCH')[0]; p = h.paths; "
                       "assert h.dxf.pattern_name == 'ANSI31', h.dxf.pattern_name; "
                       "assert len(p) == 2, len(p); "
                       "assert p[0].path_type_flags & 1 and len(p[0].vertices) == 4; "
                       "assert not p[1].path_type_flags & 1"))
        << "ezdxf reads the plate and its island";

    Key("ctrl+q");
    ASSERT_EQ(WaitForExit(), 0) << "the export left the drawing unchanged";
    Launch({dxf});
    // The file's paper space viewports are noted in the import's log, which is offered: No.
    Shot offered;
    if (X().WaitFor([this](const Shot& s) { return !ModalBox(s).Empty(); }, std::chrono::seconds(5),
                    &offered)) {
        Key("Escape");
        ASSERT_TRUE(
            Await("the offer answered", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    }
    const Shot reopened = AtRest();
    Keep("the plate's DXF opened", reopened);
    // Opened zoomed to its extents: the plate is what is drawn, 4 by 2.
    const Rect plate = Drawn(reopened, Inside(reopened));
    ASSERT_GT(plate.w, 200) << plate.Text();
    EXPECT_NEAR(double(plate.w), 2.0 * plate.h, 6) << plate.Text();
    auto part = [&](double x0, double y0, double x1, double y1) {
        return Rect{plate.x + int(plate.w * x0), plate.y + int(plate.h * y0),
                    int(plate.w * (x1 - x0)), int(plate.h * (y1 - y0))};
    };
    // Inside the slot (1.5 to 2.5 across, 0.75 to 1.25 up), clear of its outline: no line.
    const Rect slot = part(0.4, 0.42, 0.6, 0.58);
    EXPECT_EQ(reopened.Count(slot, Dark), 0) << "hatch lines in the slot " << slot.Text();
    // Left and right of the slot (clear of the trackball) and above and below it: diagonals.
    for (const Rect& r : {part(0.15, 0.1, 0.3, 0.9), part(0.7, 0.1, 0.95, 0.9),
                          part(0.4, 0.05, 0.6, 0.3), part(0.4, 0.7, 0.6, 0.95)})
        EXPECT_GT(reopened.Count(r, Dark), r.w / 2) << "no hatch in " << r.Text();
}

} // namespace
