// View > Render Options as a person reaches it: in the Isometric view of two blocks, the Shade
// Options dialog's static mode set to Hidden takes the blocks' hidden edges away, and Redraw
// keeps them away; its transparency slider wakes with its switch and Cancel keeps the view.
// View > Ambient Light on the shaded blocks: the red channel typed to 0 paints the dialog's
// swatch cyan and turns their shading, and Ctrl+Z brings it back. View > Render with edges draws
// a tube's edges over its shading in the surfaces' preferred edge colour.
#include "app/journeys/journey.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// View menu rows (separators not counted).
constexpr int kIsometricRow = 7, kRenderRow = 28, kRenderOptionsRow = 29;

class RenderJourney : public Journey {};

TEST_F(RenderJourney, RenderOptionsSetsTheHiddenLineModeThatRedrawKeeps) {
    Launch({std::string(QM_JOURNEY_DATA) + "/inquiry.vq3"});
    Choose(kView, kIsometricRow);
    const Shot wire = AtRest();
    const Rect area = DrawingArea(wire);
    ASSERT_FALSE(area.Empty());
    const int wireInk = wire.Count(area, Dark);
    ASSERT_GT(wireInk, 500) << "the blocks' edges";

    Choose(kView, kRenderOptionsRow);
    Rest();
    ASSERT_TRUE(
        Await("the Shade Options dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }));
    const Rect box = ModalBox(Settled());
    // The static mode's pop-up opens its list over itself; Hidden is its seventh row.
    ClickAt(box.x + 200, box.y + 22);
    Settled();
    ClickAt(box.x + 195, box.y + 124);
    Settled();
    // OK, at the dialog's upper right.
    ClickAt(box.x + 320, box.y + 18);
    Rest();
    ASSERT_TRUE(Await("the dialog closed", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    Shot hidden;
    const bool fewer = Await(
        "the hidden edges gone", [&](const Shot& s) { return s.Count(area, Dark) < wireInk - 100; },
        &hidden);
    if (!fewer) Fail("Hidden left the hidden edges on the screen", hidden);
    hidden = AtRest();

    Key("ctrl+r");
    const Shot redrawn = AtRest();
    int count = 0;
    const Rect changed =
        hidden.Changed(redrawn, {area.x, area.y, area.w - 17, area.h - 17}, &count);
    if (!changed.Empty()) {
        Keep("hidden lines, before Redraw", hidden);
        Fail("Redraw changed " + std::to_string(count) + " pixels in " + changed.Text(), redrawn);
    }
}

// The Shade Options dialog as a person sees it over the blocks: the intensity slider is
// greyed until Use Transparency is ticked, a click on its track moves it and its number, and
// Cancel closes the dialog over the view as it was.
TEST_F(RenderJourney, ShadeOptionsIntensityFollowsItsSwitchAndCancelKeepsTheView) {
    Launch({std::string(QM_JOURNEY_DATA) + "/inquiry.vq3"});
    Choose(kView, kIsometricRow);
    const Rect area = DrawingArea(AtRest());
    ASSERT_FALSE(area.Empty());
    // The dialog repaints the view in its static mode, wireframe here.
    const Shot before = AtRest();
    const Rect view{area.x, area.y, area.w - 17, area.h - 17};

    Choose(kView, kRenderOptionsRow);
    Rest();
    ASSERT_TRUE(
        Await("the Shade Options dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }));
    const Shot opened = Settled();
    const Rect box = ModalBox(opened);
    // The slider and its number, right column, fourth row of switches.
    const Rect intensity{box.x + 186, box.y + 149, 150, 20};
    // Use Transparency, right column, third row.
    ClickAt(box.x + 195, box.y + 140);
    Rest();
    Shot ticked;
    const bool enabled = Await(
        "the slider enabled",
        [&](const Shot& s) { return !s.Crop(intensity).Looks(opened.Crop(intensity)); }, &ticked);
    if (!enabled) Fail("ticking Use Transparency left the slider greyed", ticked);
    ticked = Settled();
    // A click on the track right of the thumb pages it on.
    ClickAt(box.x + 330, box.y + 159);
    Rest();
    const Rect number{box.x + 186, box.y + 149, 36, 20};
    Shot moved;
    const bool paged = Await(
        "the intensity's number changed",
        [&](const Shot& s) { return !s.Crop(number).Looks(ticked.Crop(number)); }, &moved);
    if (!paged) Fail("the slider's click left its number as it was", moved);
    // Cancel, under OK.
    ClickAt(box.x + 320, box.y + 49);
    Rest();
    ASSERT_TRUE(Await("the dialog closed", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    Shot after;
    const bool same = Await(
        "the view as it was", [&](const Shot& s) { return s.Crop(view).Looks(before.Crop(view)); },
        &after);
    if (!same) {
        Keep("the view before", before);
        Fail("Cancel left the view changed", after);
    }
}

// View > Render in a ray-traced render-now mode without a renderer: one alert says so, as the
// Photo Render commands do; answered, the view is shaded.
TEST_F(RenderJourney, RenderWithoutTheRendererSaysSoAndShadesTheView) {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (!data) GTEST_SKIP() << "no data folder of the journey's own";
    const std::filesystem::path ini = std::string(data) + "/quillmark/Environ/Render.ini";
    std::filesystem::create_directories(ini.parent_path());
    std::ofstream(ini, std::ios::binary) << "[RenderOptions]\r\nNowMode=Raytrace, Sh Off\r\n";
    const NoRenderer none;
    Launch({std::string(QM_JOURNEY_DATA) + "/inquiry.vq3"});
    Choose(kView, kIsometricRow);
    const Rect area = DrawingArea(AtRest());
    ASSERT_FALSE(area.Empty());
    const Rect view{area.x, area.y, area.w - 17, area.h - 17};
    Choose(kView, kRenderRow);
    Rest();
    Shot alert;
    const bool asked = Await(
        "the alert", [&](const Shot& s) { return !ModalBox(s).Empty(); }, &alert);
    if (!asked) Fail("View > Render without a renderer said nothing", alert);
    Keep("the alert", Settled());
    Key("Return");
    ASSERT_TRUE(Await("the alert answered", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    // The blocks shaded: the faces in greys of the shaded view, not the render's black.
    const auto shade = [](uint32_t c) {
        const int r = Red(c), g = Green(c), b = int(c & 0xFF);
        return r > 40 && r < 230 && std::abs(r - g) < 8 && std::abs(g - b) < 8;
    };
    Shot shaded;
    const bool faces = Await(
        "the shaded blocks", [&](const Shot& s) { return s.Count(view, shade) > 2000; }, &shaded);
    if (!faces) Fail("the view was not shaded after the alert", shaded);
    EXPECT_LT(shaded.Count(view, [](uint32_t c) { return (c & 0xFFFFFF) == 0; }),
              view.w * view.h / 4)
        << "no rendered black";
}

TEST_F(RenderJourney, AmbientLightTypedInItsDialogTurnsTheShadingUntilUndone) {
    Launch({std::string(QM_JOURNEY_DATA) + "/inquiry.vq3"});
    Choose(kView, kIsometricRow);
    const Rect area = DrawingArea(AtRest());
    ASSERT_FALSE(area.Empty());
    Choose(kView, kRenderRow);
    const Shot shaded = AtRest();
    const Rect blocks{area.x, area.y, area.w - 17, area.h - 17};

    // The ambient light's row stands above the surface analysis submenu and its two rows.
    const Menu view = OpenMenu(kView);
    ASSERT_GE(view.rows.size(), 4u);
    Pick(view, int(view.rows.size()) - 4);
    Rest();
    ASSERT_TRUE(Await("the Ambient Light Settings dialog",
                      [&](const Shot& s) { return !ModalBox(s).Empty(); }));
    const Rect box = ModalBox(Settled());
    // The red field opens with the focus and its text selected: white becomes cyan, and the
    // swatch beside the sliders (231, 48 to 291, 113) shows it.
    Type("0");
    const Shot typed = Settled();
    int cyan = 0, inside = 0;
    for (int y = box.y + 52; y < box.y + 110; ++y)
        for (int x = box.x + 235; x < box.x + 288; ++x, ++inside) {
            const uint32_t p = typed.At(x, y);
            cyan += Red(p) < 16 && Green(p) > 240 && Blue(p) > 240;
        }
    if (cyan < inside * 9 / 10)
        Fail("the swatch shows " + std::to_string(cyan) + " cyan pixels of " +
                 std::to_string(inside),
             typed);
    // OK, at the dialog's upper right (315, 9 to 390, 32).
    ClickAt(box.x + 352, box.y + 20);
    Rest();
    ASSERT_TRUE(Await("the dialog closed", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    Shot turned;
    const bool changed = Await(
        "the shading turned",
        [&](const Shot& s) { return !s.Crop(blocks).Looks(shaded.Crop(blocks)); }, &turned);
    if (!changed) Fail("the ambient light left the shading as it was", turned);
    turned = AtRest();
    // Cyan light takes red from the faces and leaves their green.
    int lessRed = 0;
    for (int y = blocks.y; y < blocks.Bottom(); ++y)
        for (int x = blocks.x; x < blocks.Right(); ++x) {
            const uint32_t a = shaded.At(x, y), b = turned.At(x, y);
            lessRed += Red(b) + 8 <= Red(a) && std::abs(Green(b) - Green(a)) <= 4;
        }
    EXPECT_GT(lessRed, 500) << "faces without the ambient light's red";

    Key("ctrl+z");
    Rest();
    Shot back;
    const bool restored = Await(
        "the shading back",
        [&](const Shot& s) { return s.Crop(blocks).Looks(shaded.Crop(blocks)); }, &back);
    if (!restored) {
        Keep("the ambient light's shading", turned);
        Fail("Ctrl+Z left the ambient light's shading", back);
    }
}

// View > Render in the shaded-with-edges mode: the tube's edge curves come over its shaded faces
// in the edge colour the surface display preferences give (red here), not a colour of their own.
TEST_F(RenderJourney, ATubeShadedWithEdgesShowsThemInThePreferredEdgeColour) {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (!data) GTEST_SKIP() << "no data folder of the journey's own";
    const std::filesystem::path environ = std::string(data) + "/quillmark/Environ";
    std::filesystem::create_directories(environ);
    std::ofstream(environ / "Render.ini", std::ios::binary)
        << "[RenderOptions]\r\nNowMode=Gouraud w/Edges\r\n";
    std::ofstream(environ / "vq3Prefs.ini", std::ios::binary)
        << "[Display]\r\nSurface_EdgeMode=3\r\nSurface_EdgeColor=255,0,0\r\n";
    Launch({std::string(QM_JOURNEY_DATA) + "/tube.vq3"});
    Choose(kView, kIsometricRow);
    const Shot wire = AtRest();
    // Around the tube, clear of the palettes (the trackball's axes are red).
    const Rect canvas = Canvas(wire);
    ASSERT_FALSE(canvas.Empty());
    const Rect tube = wire.Bounds(canvas.Inset(20), Dark);
    ASSERT_GT(tube.w, 50) << tube.Text();
    const Rect view = tube.Inset(-6).Intersect(canvas);
    const auto red = [](uint32_t c) { return Red(c) > 200 && Green(c) < 60 && Blue(c) < 60; };
    ASSERT_LT(wire.Count(view, red), 5) << "the tube is drawn red before it is shaded";
    Choose(kView, kRenderRow);
    Shot shaded;
    if (!Await(
            "the tube's edges in red over its shading",
            [&](const Shot& s) { return s.Count(view, red) > 40; }, &shaded))
        Keep("in wireframe", wire);
}

} // namespace
