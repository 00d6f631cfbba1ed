// View > Photo Render > Render as a person reaches it: in the Isometric view of two blocks, the
// submenu beside its row renders the view through POV-Ray into the window: the background goes
// black, and the blocks' faces show in a shade a face as the light falls on them, blocks without
// a material in the colour the shaded view gives them (a red block red, a black one grey); a red
// decal on a block fills its square (also one lying in the face's parameters), a placed picture
// shows its image, a green decal wraps the top of a ball, and a sheet's drawing views show as their
// rendered pictures. Its Use Sun Light switch shows its check mark. Escape stops a render whose
// renderer never ends.
#include "app/journeys/journey.h"

#include "platform/system/sys_screenshot.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

namespace {

// View menu rows (separators not counted).
constexpr int kTopRow = 1, kIsometricRow = 7, kPhotoRenderRow = 30;
// Window menu rows counted without the separators.
constexpr int kRenderLibraryRow = 10;
// The render library palette's client: its single row of 70-pixel cells from (10, 10), the type
// list below them at (5, 90), 100 wide, its items 18 high in the types' order (Backgrounds,
// Decals, ...); the decals' cells "<None>", then the Red Patch.
constexpr uint32_t kDialogFace = 0xECECEC;
constexpr int kCellsLeft = 10, kCellsTop = 10, kCellPitch = 70, kRedPatchCell = 1;
constexpr int kTypeListX = 5 + 50, kTypeListY = 90, kMenuItem = 18, kDecalsItem = 2;

// The palette's face: the dialog colour's box within where the screen changed.
Rect PaletteFace(const Shot& s, const Rect& where) {
    return s.Bounds(where, [](uint32_t c) { return c == kDialogFace; });
}

bool Black(uint32_t c) {
    return (c & 0xFFFFFF) == 0;
}

// The red of the decals' pictures, lit or drawn.
bool Decal(uint32_t c) {
    const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
    return r > 100 && r > 2 * g + 20 && r > 2 * b + 20;
}

class PhotoRenderJourney : public Journey {
protected:
    // Opens View > Photo Render and picks the row'th row of its submenu.
    void PickPhotoRender(int subRow) {
        const Menu view = OpenMenu(kView);
        ASSERT_GT(view.rows.size(), size_t(kPhotoRenderRow));
        const Rect row = view.rows[kPhotoRenderRow];
        MoveTo(row.x + 40, row.CentreY());
        ASSERT_TRUE(Await("the Photo Render submenu", [&](const Shot& s) {
            const Rect right{view.box.Right() + 2, row.y, 60, row.h};
            return s.Count(right, Dark) > 10;
        }));
        MoveTo(view.box.Right() + 40, row.CentreY());
        ClickAt(view.box.Right() + 40, row.CentreY() + subRow * row.h);
    }
    // Render from the submenu; the screen once the image stands in `area`, which it blackens by
    // a third more than `before` showed.
    Shot Render(const Rect& area, const Shot& before, const char* what = "the rendered image") {
        const int black0 = before.Count(area, Black);
        PickPhotoRender(0);
        Shot rendered;
        const bool shown = Await(
            what,
            [&](const Shot& s) { return s.Count(area, Black) > black0 + area.w * area.h / 3; },
            &rendered);
        if (!shown) Fail(std::string("Render left the window without ") + what, rendered);
        return Settled();
    }
};

TEST_F(PhotoRenderJourney, RenderPaintsTheRayTracedBlocksIntoTheWindow) {
    Launch({std::string(QM_JOURNEY_DATA) + "/inquiry.vq3"});
    Choose(kView, kIsometricRow);
    const Shot wire = AtRest();
    const Rect area = Canvas(wire);
    ASSERT_FALSE(area.Empty());
    // The submenu opens beside its row; Render is its first row.
    const Shot rendered = Render(area, wire);
    // The blocks: their faces in shades of their own over the black background.
    std::set<uint32_t> shades;
    int lit = 0;
    for (int y = area.y; y < area.Bottom(); y += 2)
        for (int x = area.x; x < area.Right(); x += 2) {
            const uint32_t c = rendered.At(x, y) & 0xFFFFFF;
            if (c == 0) continue;
            ++lit;
            shades.insert(c);
        }
    EXPECT_GT(lit, 500) << "the blocks are in the image";
    EXPECT_GE(shades.size(), 3u) << "their faces take the light differently";
    Keep("the rendered blocks", rendered);
}

// Two blocks without materials, a red one and one drawn with the black pen: rendered, the red
// block is red and the other the shaded view's grey, both lit, the top brighter than the sides.
TEST_F(PhotoRenderJourney, RenderShowsPlainBlocksInTheirColoursLit) {
    Launch({std::string(QM_JOURNEY_DATA) + "/plainblocks.vq3"});
    Choose(kView, kIsometricRow);
    const Shot wire = AtRest();
    const Rect area = Canvas(wire);
    ASSERT_FALSE(area.Empty());
    const Shot rendered = Render(area, wire);
    Keep("the rendered plain blocks", rendered);
    std::set<int> reds, greys;
    int red = 0, grey = 0;
    for (int y = area.y; y < area.Bottom(); ++y)
        for (int x = area.x; x < area.Right(); ++x) {
            const uint32_t c = rendered.At(x, y);
            const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
            if (r > 60 && r > 3 * std::max(g, b)) {
                ++red;
                reds.insert(r / 8);
            } else if (r > 45 && std::abs(r - g) < 6 && std::abs(g - b) < 6) {
                ++grey;
                greys.insert(r / 8);
            }
        }
    EXPECT_GT(red, 1000) << "the red block in red, lit";
    EXPECT_GT(grey, 1000) << "the black-pen block in grey, lit, not near black";
    EXPECT_GE(reds.size(), 2u) << "the red block's top and sides take the light differently";
    EXPECT_GE(greys.size(), 2u) << "and so do the grey block's";
}

// A red decal on a block's top face: rendered, it fills its square in red over the block,
// where before only its outline and axes were drawn.
TEST_F(PhotoRenderJourney, RenderShowsTheDecalOnItsFace) {
    Launch({std::string(QM_JOURNEY_DATA) + "/decal.vq3"});
    Choose(kView, kIsometricRow);
    const Shot wire = AtRest();
    const Rect area = Canvas(wire);
    ASSERT_FALSE(area.Empty());
    auto red = Decal;
    const int outline = wire.Count(area, red);
    ASSERT_GT(outline, 20) << "the decal's outline in red";
    const Shot rendered = Render(area, wire);
    const int filled = rendered.Count(area, red);
    EXPECT_GT(filled, 4 * outline) << "the decal's square is red all over";
    Keep("the rendered decal", rendered);
}

// The library's Red Patch dragged from Window > Render Library onto the top of a block drawn with
// the black pen, once onto its middle and once so near a corner that the patch hangs over two
// edges: rendered, both patches are red over the block's grey, where they were dropped.
TEST_F(PhotoRenderJourney, TheRedPatchDroppedFromTheLibraryRendersRedWhereItWasDropped) {
    if (std::system("command -v povray >/dev/null 2>&1") != 0) GTEST_SKIP() << "no POV-Ray";
    Launch({std::string(QM_JOURNEY_DATA) + "/plainblocks.vq3"});
    Choose(kView, kTopRow);
    const Shot top = AtRest();
    const Rect canvas = Canvas(top);
    ASSERT_FALSE(canvas.Empty());
    // The black block, 3 wide, is the dark square right of the red one (above the pointer at
    // rest and its snap mark).
    const Rect redBlock = top.Bounds(
        canvas, [](uint32_t c) { return Red(c) > 180 && Green(c) < 90 && Blue(c) < 90; });
    ASSERT_FALSE(redBlock.Empty());
    const Rect right{redBlock.Right() + 8, canvas.y + 4, canvas.Right() - redBlock.Right() - 12,
                     std::min(canvas.Bottom(), PointerY() - 30) - canvas.y - 4};
    const Rect block = top.Bounds(right, Dark);
    ASSERT_GT(block.w, 60) << block.Text();
    ASSERT_NEAR(block.w, block.h, 4) << "seen from the top " << block.Text();
    // Its middle, and a point a fortieth of its side in from its top right corner.
    const int inset = std::max(2, block.w / 40);
    const int spots[2][2] = {{block.CentreX(), block.CentreY()},
                             {block.Right() - 1 - inset, block.y + inset}};

    // The palette over the drawing, clear of the block; Decals from its type list.
    const Rect area{0, 22, X().Bounds().w, LowerStrips(top).y - 22};
    Choose(kWindow, kRenderLibraryRow);
    Shot shown;
    ASSERT_TRUE(Await(
        "the render library palette",
        [&](const Shot& s) {
            const Rect face = PaletteFace(s, top.Changed(s, area));
            return face.w >= 400 && face.h >= 100;
        },
        &shown));
    shown = AtRest();
    const Rect palette = PaletteFace(shown, top.Changed(shown, area));
    for (const auto& spot : spots)
        if (palette.Inset(-12).Contains(spot[0], spot[1]))
            Fail("the palette covers a spot of the block", shown);
    const int tx = palette.x + kTypeListX, ty = palette.y + kTypeListY;
    MoveTo(tx, ty + kMenuItem / 2);
    X().Click(tx, ty + kMenuItem / 2);
    ASSERT_TRUE(Await("the type list to open", [&](const Shot& s) {
        return s.Count({tx - 40, ty + kMenuItem * 2, 80, kMenuItem}, Dark) > 10;
    }));
    const int decals = ty + 1 + (kDecalsItem - 1) * kMenuItem + kMenuItem / 2;
    MoveTo(tx, decals);
    X().Click(tx, decals);
    Rest();
    const Shot backgrounds = shown;
    ASSERT_TRUE(Await("the decals in the palette", [&](const Shot& s) {
        return !s.SameAs(backgrounds, palette) &&
               s.Count({tx - 40, ty + kMenuItem * 2, 80, kMenuItem}, Dark) == 0;
    }));
    shown = Settled();

    // Each drop: the patch's outline comes in its red on the block.
    const int cx = palette.x + kCellsLeft + kRedPatchCell * kCellPitch + kCellPitch / 2,
              cy = palette.y + kCellsTop + kCellPitch / 2;
    for (const auto& spot : spots) {
        const Shot before = Settled();
        const Rect near{spot[0] - block.w / 4, spot[1] - block.h / 4, block.w / 2, block.h / 2};
        const int red0 = before.Count(near, Decal);
        X().Drag(cx, cy, spot[0], spot[1]);
        Rest();
        Shot dropped;
        if (!Await(
                "the dropped patch's outline",
                [&](const Shot& s) { return s.Count(near, Decal) > red0 + 20; }, &dropped))
            Fail("no patch shows where it was dropped", dropped);
    }
    const Shot wire = Settled();
    Keep("the two patches dropped", wire);

    const Shot rendered = Render(canvas, wire);
    Keep("the two patches rendered", rendered);
    // About each spot the patch's red, and the block's grey farther in.
    for (const auto& spot : spots) {
        SCOPED_TRACE(spot[0]);
        // The patch is a third of the block's side: a square a quarter of that about the spot,
        // on the block.
        const int side = block.w / 12;
        const Rect clipped =
            Rect{spot[0] - side / 2, spot[1] - side / 2, side, side}.Intersect(block.Inset(2));
        ASSERT_FALSE(clipped.Empty());
        EXPECT_GT(rendered.Count(clipped, Decal), clipped.w * clipped.h * 3 / 4)
            << "the patch red at " << clipped.Text();
    }
    const auto grey = [](uint32_t c) {
        const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
        return r > 30 && std::abs(r - g) < 12 && std::abs(g - b) < 12;
    };
    // Its bottom right, away from both patches (and from the palette over its left).
    const Rect clear{block.Right() - block.w / 4, block.Bottom() - block.h / 6, block.w / 6,
                     block.h / 10};
    EXPECT_GT(rendered.Count(clear, grey), clear.w * clear.h * 3 / 4)
        << "the block's own grey away from the patches";
}

// A red decal whose texture space is "uv", off the middle of a block's top face, drawn as its
// axes from its place: rendered over the face's parameters, its square is red all over, centred
// where the axes start and reaching as far out on either side as they do.
TEST_F(PhotoRenderJourney, RenderShowsTheUvDecalAboutItsPlace) {
    Launch({std::string(QM_JOURNEY_DATA) + "/decaluv.vq3"});
    Choose(kView, kIsometricRow);
    const Shot wire = AtRest();
    const Rect area = Canvas(wire);
    ASSERT_FALSE(area.Empty());
    auto red = Decal;
    const int axes = wire.Count(area, red);
    ASSERT_GT(axes, 20) << "the decal's axes in red";
    // In the isometric view the axes leave the place rightward and the normal's straight up:
    // the place is the lowest red pixel of the leftmost red column.
    const Rect drawn = wire.Bounds(area, red);
    int placeY = -1;
    for (int y = drawn.y; y < drawn.Bottom(); ++y)
        for (int x = drawn.x; x < drawn.x + 2; ++x)
            if (red(wire.At(x, y))) placeY = y;
    ASSERT_GE(placeY, 0);
    const Shot rendered = Render(area, wire);
    const int filled = rendered.Count(area, red);
    EXPECT_GT(filled, 8 * axes) << "the decal's square is red all over";
    const Rect square = rendered.Bounds(area, red);
    EXPECT_NEAR(square.CentreX(), drawn.x, 4) << "centred on its place";
    EXPECT_NEAR(square.CentreY(), placeY, 4) << "centred on its place";
    EXPECT_NEAR(square.w, 2 * drawn.w, 8) << "as wide as its axes reach either way";
    EXPECT_TRUE(red(rendered.At(drawn.x, placeY)));
    Keep("the decal over its face's parameters", rendered);
}

// A green decal at the top of a ball standing on a block, wrapped about the ball: rendered, it
// covers the ball's top in green inside the outline that was drawn for it, and nowhere else.
TEST_F(PhotoRenderJourney, RenderWrapsTheDecalAboutItsBall) {
    Launch({std::string(QM_JOURNEY_DATA) + "/decalball.vq3"});
    Choose(kView, kIsometricRow);
    const Shot wire = AtRest();
    const Rect area = Canvas(wire);
    ASSERT_FALSE(area.Empty());
    auto green = [](uint32_t c) {
        const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
        return g > 60 && g > 2 * r + 20 && g > 2 * b + 20;
    };
    const int outline = wire.Count(area, green);
    ASSERT_GT(outline, 20) << "the decal's outline in green";
    const Rect drawn = wire.Bounds(area, green);
    const Shot rendered = Render(area, wire);
    const int filled = rendered.Count(area, green);
    EXPECT_GT(filled, 4 * outline) << "the decal covers the ball's top";
    // Where its outline was drawn, a few pixels either way, and nowhere else.
    const Rect within{drawn.x - 4, drawn.y - 4, drawn.w + 8, drawn.h + 8};
    EXPECT_EQ(filled, rendered.Count(within, green)) << "green only inside the outline's box";
    Keep("the decal wrapped about the ball", rendered);
}

// A picture opened from an image file and placed in the drawing: rendered, its orange left half
// and blue right half show where it lies, on the render's black.
TEST_F(PhotoRenderJourney, RenderShowsAPlacedPicture) {
    constexpr int w = 80, h = 60;
    constexpr uint32_t kOrange = 0xFF8020, kBlue = 0x2040C0;
    std::vector<uint32_t> argb(size_t(w) * h);
    for (int i = 0; i < w * h; ++i)
        argb[size_t(i)] = 0xFF000000u | (i % w < w / 2 ? kOrange : kBlue);
    ASSERT_TRUE(SYS_WritePNG(Scratch().File("0000.png").c_str(), argb.data(), w, h));
    Launch();
    const Rect canvas = Canvas(X().Grab());
    AtRest();
    // File > Open, the image's row (after the parent and the folders), Return, a click.
    Choose(kFile, 1);
    Shot dialog;
    ASSERT_TRUE(Await(
        "the open dialog",
        [&](const Shot& s) {
            const Rect box = ModalBox(s);
            return !box.Empty() && s.Count(box, Dark) > 100;
        },
        &dialog));
    const Rect box = ModalBox(dialog);
    int row = 1;
    for (const auto& e : std::filesystem::directory_iterator(Scratch().Path()))
        if (e.is_directory() && e.path().filename().string()[0] != '.') ++row;
    ClickAt(box.x + 56, box.y + 32 + row * 16 + 8);
    Key("Return");
    ASSERT_TRUE(Await("the dialog gone", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    const int x = canvas.x + 150, y = canvas.y + 120;
    ClickAt(x, y);
    Rest();
    const Shot placed = Settled();
    const Shot rendered = Render(canvas, placed);
    Keep("the rendered picture", rendered);
    // Around the click: the picture's halves in their hues, lit by the render's lights.
    const Rect around{x - 20, y - 20, w + 40, h + 40};
    const int orange = rendered.Count(around, [](uint32_t c) {
        const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
        return r > 80 && r > g + 30 && g > b + 10;
    });
    const int blue = rendered.Count(around, [](uint32_t c) {
        const int r = int((c >> 16) & 0xFF), b = int(c & 0xFF);
        return b > 80 && b > r + 60;
    });
    EXPECT_GT(orange, w * h / 4) << "the orange half";
    EXPECT_GT(blue, w * h / 4) << "the blue half";
}

// A sheet with drawing views: rendered, each view shows as its own rendered picture in its
// frame (the block's view its black block between light bands where its edges were drawn);
// around the views the sheet goes black.
TEST_F(PhotoRenderJourney, RenderShowsTheSheetsDrawingViewsAsTheirPictures) {
    Launch({std::string(QM_JOURNEY_DATA) + "/drawingviews.vq3"});
    const Rect area = DrawingArea(X().Grab());
    // Right of the palettes and the trackball, clear of the pointer's readout.
    const Rect canvas{area.x + 175, area.y + 20, area.w - 235, area.h * 7 / 10};
    ASSERT_TRUE(Await("the two views", [&](const Shot& s) { return s.Count(canvas, Dark) > 300; }));
    const Shot before = Settled();
    const Rect ink = before.Bounds(canvas, Dark);
    ASSERT_FALSE(ink.Empty());
    const Rect window = Canvas(before);
    const Shot rendered = Render(window, before, "the rendered sheet");
    Keep("the rendered sheet with its views", rendered);
    auto light = [](uint32_t c) {
        const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
        return r + g + b > 3 * 120;
    };
    auto dark = [](uint32_t c) {
        const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
        return r + g + b < 3 * 60;
    };
    // The block's view shows its black block edge-on: its top and bottom edges were the two
    // long lines across the view's frame.
    int top = -1, bottom = -1;
    for (int y = ink.y; y < ink.Bottom(); ++y)
        if (before.Count({ink.x, y, ink.w, 1}, Dark) > 200) {
            if (top < 0) top = y;
            bottom = y;
        }
    ASSERT_GT(bottom - top, 40) << "the block's edges in " << ink.Text();
    const Rect edge = before.Bounds({ink.x, top, ink.w, 1}, Dark);
    // Rendered, the picture shows the block dark between its edges and the view's light
    // background above and below them, where the sheet showed white paper.
    const Rect block{edge.x + 10, top + 6, edge.w - 20, bottom - top - 12};
    const Rect above{edge.x + 10, top - 16, edge.w - 20, 10};
    const Rect under{edge.x + 10, bottom + 6, edge.w - 20, 10};
    EXPECT_GT(rendered.Count(block, dark), block.w * block.h * 7 / 10) << "the block";
    EXPECT_GT(rendered.Count(above, light), above.w * above.h * 7 / 10) << "above the block";
    EXPECT_GT(rendered.Count(under, light), under.w * under.h * 7 / 10) << "below the block";
    // Around the views the sheet is the render's black.
    const Rect below{canvas.x, ink.Bottom() + 12, canvas.w, canvas.Bottom() - ink.Bottom() - 12};
    if (below.h > 10) {
        EXPECT_LT(rendered.Count(below, light), below.w * below.h / 50) << "the sheet around them";
    }
}

// Render Area: the rectangle dragged after choosing it is rendered, the rest of the window
// stays as it was.
TEST_F(PhotoRenderJourney, RenderAreaRendersOnlyTheDraggedRectangle) {
    Launch({std::string(QM_JOURNEY_DATA) + "/inquiry.vq3"});
    Choose(kView, kIsometricRow);
    const Shot wire = AtRest();
    const Rect area = Canvas(wire);
    ASSERT_FALSE(area.Empty());
    const Rect ink = wire.Bounds(area.Inset(20), Dark);
    ASSERT_GT(ink.w, 100) << ink.Text();
    // Over the left half of the blocks.
    const Rect box{ink.x - 10, ink.y - 10, ink.w / 2 + 10, ink.h + 20};
    PickPhotoRender(1);
    X().Drag(box.x, box.y, box.Right(), box.Bottom());
    Rest();
    Shot rendered;
    const bool shown = Await(
        "the rendered rectangle",
        [&](const Shot& s) { return s.Count(box.Inset(3), Black) > box.w * box.h / 3; }, &rendered);
    if (!shown) Fail("Render Area rendered nothing in the rectangle", rendered);
    rendered = Settled();
    // The blocks' right half, outside the rectangle, is still drawn as before.
    const Rect right{box.Right() + 4, ink.y, ink.Right() - box.Right() - 4, ink.h};
    EXPECT_EQ(rendered.Count(right, Black), wire.Count(right, Black)) << "outside the rectangle";
    EXPECT_GT(rendered.Count(right, Dark), 50) << "the wireframe outside it";
    Keep("the rendered rectangle", rendered);
}

// Photo Render > Use Sun Light as a person reaches it: the row, below three separators, takes
// its check mark when picked and loses it when picked again.
TEST_F(PhotoRenderJourney, UseSunLightTakesItsCheckMarkAndGivesItBack) {
    Launch({std::string(QM_JOURNEY_DATA) + "/inquiry.vq3"});
    AtRest();
    // Opens the submenu and answers its Use Sun Light row: Render, Render Area, Render to File
    // and Render Settings, a separator, the four animations, a separator, Edit Background and
    // Edit Foreground, a separator, Display Last Image, a separator (8 pixels each), then the
    // switches.
    auto openSubmenu = [&](Menu* view) {
        *view = OpenMenu(kView);
        const Rect row = view->rows[kPhotoRenderRow];
        MoveTo(row.x + 40, row.CentreY());
        EXPECT_TRUE(Await("the Photo Render submenu", [&](const Shot& s) {
            const Rect right{view->box.Right() + 2, row.y, 60, row.h};
            return s.Count(right, Dark) > 10;
        }));
        MoveTo(view->box.Right() + 40, row.CentreY());
        return Rect{view->box.Right(), row.y + 11 * row.h + 4 * 8, 200, row.h};
    };
    auto mark = [](const Rect& sun) { return Rect{sun.x + 4, sun.y + 3, 14, 12}; };
    Menu view;
    Rect sun = openSubmenu(&view);
    Shot before;
    ASSERT_TRUE(Await(
        "the switch's label",
        [&](const Shot& s) {
            return s.Count(Rect{sun.x + 22, sun.y, 80, sun.h}, Dark) > 20;
        },
        &before));
    EXPECT_LT(before.Count(mark(sun), Dark), 3) << "no mark yet";
    MoveTo(sun.x + 60, sun.CentreY());
    ClickAt(sun.x + 60, sun.CentreY());
    Rest();
    sun = openSubmenu(&view);
    Shot marked;
    if (!Await(
            "the check mark", [&](const Shot& s) { return s.Count(mark(sun), Dark) > 8; }, &marked))
        Fail("Use Sun Light shows no check mark", marked);
    Keep("the checked switch", marked);
    MoveTo(sun.x + 60, sun.CentreY());
    ClickAt(sun.x + 60, sun.CentreY());
    Rest();
    sun = openSubmenu(&view);
    Shot cleared;
    if (!Await(
            "the mark gone", [&](const Shot& s) { return s.Count(mark(sun), Dark) < 3; }, &cleared))
        Fail("Use Sun Light kept its check mark", cleared);
    CloseMenu(view);
}

// A renderer that never ends (it closes its output and waits for ever): while the render runs
// (the View menu's title stays lit), Escape stops it; the title goes back and the drawing shows
// as before.
TEST_F(PhotoRenderJourney, EscapeStopsARenderWhoseRendererNeverEnds) {
    const std::string renderer = Scratch().File("hanging-povray");
    std::ofstream(renderer) << "#!/bin/sh\necho 'Parsing Scene'\nexec >/dev/null 2>&1\n"
                               "exec sleep 1000.75\n";
    std::filesystem::permissions(renderer, std::filesystem::perms::owner_all);
    setenv("QM_POVRAY", renderer.c_str(), 1);
    Launch({std::string(QM_JOURNEY_DATA) + "/inquiry.vq3"});
    unsetenv("QM_POVRAY");
    Choose(kView, kIsometricRow);
    const Shot wire = AtRest();
    const Rect area = Canvas(wire);
    ASSERT_FALSE(area.Empty());
    const std::vector<Rect> titles = MenuTitles(wire);
    ASSERT_GT(titles.size(), size_t(kView));
    const Rect view = titles[kView];
    PickPhotoRender(0);
    Shot rendering;
    ASSERT_TRUE(Await(
        "the render running", [&](const Shot& s) { return !s.SameAs(wire, view); }, &rendering));
    // Long enough for the renderer to have closed its output and to wait.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    rendering = X().Grab();
    ASSERT_FALSE(rendering.SameAs(wire, view)) << "the render still runs";
    Keep("rendering with a renderer that never ends", rendering);
    Key("Escape");
    ASSERT_TRUE(Await("the render stopped", [&](const Shot& s) { return s.SameAs(wire, view); }));
    const Shot after = AtRest();
    Keep("stopped", after);
    EXPECT_TRUE(after.SameAs(wire, area)) << "the drawing shows as it was before the render";
}
} // namespace
