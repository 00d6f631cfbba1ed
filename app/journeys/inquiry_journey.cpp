// The Verify menu's result dialogs as a person meets them: on a drawing of two blocks and a
// circle, everything selected, Properties shows the mass properties of the blocks and then the
// circle's planar area properties with the circle drawn in green, Area shows the circle's area,
// a material the user added is removed with Yes to the question, and a damaged material file
// read by Properties brings up the Message Log with its warning.
#include "app/journeys/journey.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class InquiryJourney : public Journey {
protected:
    // Verify: Point Coordinates, Angle, Distance, Minimum Distance, Length, Area, Volume,
    // Properties.
    static constexpr int kAreaRow = 5, kPropertiesRow = 7, kObjectCountsRow = 12;
    static constexpr uint32_t kGreen = 0x00FF00;

    // The user's settings files, where the program looks for them under this journey's data
    // folder.
    static std::string Environ() {
        const char* data = std::getenv("XDG_DATA_HOME");
        return std::string(data ? data : "") + "/quillmark/Environ/";
    }

    // Where the drawing shows: right of the palettes and the trackball, clear of the pointer's
    // resting place.
    Rect Drawing(const Shot& s) const {
        const Rect area = DrawingArea(s);
        return {area.x + 180, area.y + 10, area.w * 8 / 10 - 180, area.h * 85 / 100};
    }

    void Open() {
        Launch({std::string(QM_JOURNEY_DATA) + "/inquiry.vq3"});
        const Rect area = DrawingArea(X().Grab());
        ASSERT_TRUE(Await("the blocks and the circle",
                          [&](const Shot& s) { return s.Count(area.Inset(4), Dark) > 300; }));
    }

    void OpenAndSelectAll() {
        Open();
        SelectAll();
    }

    void SelectAll() {
        // A box dragged with the select tool around all of them.
        const Shot shown = Settled();
        const Rect ink = shown.Bounds(Drawing(shown), Dark);
        ASSERT_GT(ink.w, 400) << ink.Text();
        PickTool(kSelectTool);
        AtRest();
        X().Drag(ink.x - 20, ink.y - 20, ink.Right() + 20, ink.Bottom() + 20);
        Barrier();
        AtRest();
    }

    // A modal dialog's box; below `below_` only, when set (a modeless window stands above).
    Rect DialogBox(const Shot& s) const {
        if (below_ == 0) return ModalBox(s);
        const Rect a = DrawingArea(s).Inset(4);
        const Rect box = s.Bounds({a.x, below_, a.w, a.Bottom() - below_},
                                  [](uint32_t c) { return c == 0xECECEC; });
        return box.w < 120 || box.h < 50 ? Rect{} : box;
    }

    // Waits for a dialog of about w x h pixels and gives back the screen once it is still.
    Rect AwaitDialog(const std::string& what, int w, int h, Shot* shown) {
        Rest();
        Await(what, [&](const Shot& s) {
            const Rect box = DialogBox(s);
            return std::abs(box.w - w) < 40 && std::abs(box.h - h) < 40;
        });
        *shown = Settled();
        return DialogBox(*shown);
    }

    int below_ = 0;

    // A field of a dialog by its rectangle in the dialog (left, top, right, bottom), against its
    // own small golden picture: a changed digit is plain in so few pixels.
    void ExpectField(const Shot& shot, const Rect& box, int l, int t, int r, int b,
                     const std::string& name) {
        const Rect field{box.x + l, box.y + t, r - l, b - t};
        EXPECT_FALSE(Blank(shot, field)) << name << ": the field shows a value";
        EXPECT_TRUE(LooksLikeGolden(shot.Crop(field), name));
    }

    void ExpectDialog(const Shot& shot, const Rect& box, const std::string& name) {
        const auto same = LooksLikeGolden(shot.Crop(box), name);
        if (!same) {
            Keep(name, shot.Crop(box));
            ADD_FAILURE() << same.message();
        }
    }

    // Green pixels of the drawing outside a dialog's box.
    int GreenOutside(const Shot& s, const Rect& box) const {
        return s.CountColour(Drawing(s), kGreen) - s.CountColour(Drawing(s).Intersect(box), kGreen);
    }
};

TEST_F(InquiryJourney, PropertiesShowTheBlocksMassAndThenTheCirclesPlanarAreaInGreen) {
    OpenAndSelectAll();
    const Shot selected = Settled();
    ASSERT_EQ(GreenOutside(selected, {}), 0);
    Choose(kVerify, kPropertiesRow);
    Shot shown;
    const Rect mass = AwaitDialog("the Mass Properties dialog", 469, 257, &shown);
    ASSERT_FALSE(mass.Empty());
    // The group of both blocks comes first: volume 25, its weight, and its moments about the
    // group's centre of gravity.
    ExpectDialog(shown, mass, "inquiry_massprop.png");
    ExpectField(shown, mass, 62, 55, 131, 74, "inquiry_massprop_volume.png");
    ExpectField(shown, mass, 62, 77, 131, 96, "inquiry_massprop_weight.png");
    ExpectField(shown, mass, 124, 102, 361, 241, "inquiry_massprop_moments.png");
    // A density typed for both: the weight, the centre of gravity and the moments follow.
    ClickAt(mass.x + 340, mass.y + 76);
    Key("End");
    for (int i = 0; i < 6; ++i)
        Key("BackSpace");
    Type("0.25");
    Rest();
    ASSERT_TRUE(Await("the weight of the typed density", [&](const Shot& s) {
        return !s.SameAs(shown, {mass.x + 62, mass.y + 77, 69, 19});
    }));
    shown = Settled();
    ExpectField(shown, mass, 62, 55, 361, 96, "inquiry_massprop_weighed.png");
    ExpectField(shown, mass, 124, 102, 361, 168, "inquiry_massprop_weighed_moments.png");
    // Cancel, clicked.
    ClickAt(mass.x + 420, mass.y + 55);

    // Then the circle, joined into its profile: perimeter 2 pi, area pi, centroid, moments.
    const Rect planar = AwaitDialog("the Planar Area Properties dialog", 499, 138, &shown);
    ASSERT_FALSE(planar.Empty());
    ExpectDialog(shown, planar, "inquiry_planar.png");
    ExpectField(shown, planar, 112, 3, 197, 22, "inquiry_planar_perimeter.png");
    ExpectField(shown, planar, 112, 25, 197, 44, "inquiry_planar_area.png");
    ExpectField(shown, planar, 112, 47, 373, 88, "inquiry_planar_centroid_moments.png");
    // Meanwhile the circle is drawn in green, and the blocks keep their look.
    EXPECT_GT(GreenOutside(shown, planar), 200) << "the measured circle is drawn in green";
    Key("Escape");
    Rest();
    ASSERT_TRUE(Await("the dialogs to close", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    const Shot after = AtRest();
    EXPECT_EQ(GreenOutside(after, {}), 0) << "the circle's colour is back";
    EXPECT_TRUE(after.Looks(selected)) << "the selection is shown as before";
}

TEST_F(InquiryJourney, AreaShowsTheSelectedCirclesAreaInThreeUnits) {
    OpenAndSelectAll();
    Choose(kVerify, kAreaRow);
    Shot shown;
    const Rect area = AwaitDialog("the Area dialog", 167, 126, &shown);
    ASSERT_FALSE(area.Empty());
    ExpectDialog(shown, area, "inquiry_area.png");
    // The values and their units: pi square inches, then in square feet and yards.
    ExpectField(shown, area, 19, 22, 149, 72, "inquiry_area_values.png");
    Key("Return");
    Rest();
    EXPECT_TRUE(Await("the dialog to close", [&](const Shot& s) { return ModalBox(s).Empty(); }));
}

// Object Counts has one button: Escape closes it as that button does.
TEST_F(InquiryJourney, EscapeClosesObjectCounts) {
    Launch();
    Choose(kVerify, kObjectCountsRow);
    ASSERT_TRUE(
        Await("the Object Counts dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); }));
    Key("Escape");
    EXPECT_TRUE(Await("the dialog to close", [&](const Shot& s) { return ModalBox(s).Empty(); }));
}

// A material the user added, chosen in the Mass Properties dialog's material list and removed
// with Yes to the question: the user's materials file no longer holds it.
class MaterialRemoveJourney : public InquiryJourney {
protected:
    void TearDown() override {
        InquiryJourney::TearDown();
        if (!std::getenv("XDG_DATA_HOME")) return;
        std::error_code ec;
        std::filesystem::remove(Environ() + "Materials.ini", ec);
    }
    static std::string UsersFile() {
        std::ifstream in(Environ() + "Materials.ini", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(MaterialRemoveJourney, YesRemovesAUsersMaterial) {
    if (!std::getenv("XDG_DATA_HOME")) GTEST_SKIP() << "no data folder of the journey's own";
    std::filesystem::create_directories(Environ());
    // The installed metals, and Bronze after them, added by the user.
    std::ofstream(Environ() + "Materials.ini", std::ios::binary)
        << "[_Categories]\r\nMetals=0\r\n[Metals]\r\nSteel=1\r\nAluminum=2\r\nBrass=3\r\n"
           "Copper=4\r\nCast Iron=5\r\nTitanium=6\r\nBronze=7\r\n[Metals.Bronze]\r\n"
           "Density=0.32\r\n";
    OpenAndSelectAll();
    Choose(kVerify, kPropertiesRow);
    Shot shown;
    const Rect mass = AwaitDialog("the Mass Properties dialog", 469, 257, &shown);
    ASSERT_FALSE(mass.Empty());
    // The material list opens with its first entry over it; Bronze is the eighth.
    constexpr int kItem = 18;
    const int lx = mass.x + 136, ly = mass.y + 26;
    MoveTo(lx, ly + kItem / 2);
    X().Click(lx, ly + kItem / 2);
    ASSERT_TRUE(Await("the material list to open", [&](const Shot& s) {
        return s.Count({lx - 40, ly + kItem * 3, 80, kItem}, Dark) > 10;
    }));
    MoveTo(lx, ly + 1 + 7 * kItem + kItem / 2);
    X().Click(lx, ly + 1 + 7 * kItem + kItem / 2);
    Rest();
    ASSERT_TRUE(Await("Bronze's density in the field", [&](const Shot& s) {
        return !s.SameAs(shown, {mass.x + 296, mass.y + 66, 65, 21});
    }));
    // Remove, then Yes (the question's default button). The question stands above the dialog.
    const Shot chosen = Settled();
    const Rect above{mass.x + 100, mass.y - 70, 220, 60};
    ClickAt(mass.x + 324, mass.y + 36);
    Rest();
    ASSERT_TRUE(Await("the question", [&](const Shot& s) { return !s.SameAs(chosen, above); }));
    Settled();
    Key("Return");
    Rest();
    ASSERT_TRUE(
        Await("the question to close", [&](const Shot& s) { return s.SameAs(chosen, above); }));
    // Cancel, then Escape on the planar dialog.
    ClickAt(mass.x + 420, mass.y + 55);
    AwaitDialog("the Planar Area Properties dialog", 499, 138, &shown);
    Key("Escape");
    Rest();
    ASSERT_TRUE(Await("the dialogs to close", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    const std::string file = UsersFile();
    EXPECT_EQ(file.find("Bronze"), std::string::npos) << file;
    EXPECT_NE(file.find("Titanium"), std::string::npos) << "the other materials stay";
}

// The Message Log window: modeless, at its fixed place at the screen's top left, its client
// area 469 x 236 with the list above the Clear button.
class MessageLogJourney : public InquiryJourney {
protected:
    // The settings written here go with the journey, so later journeys of the same run start
    // without them.
    void TearDown() override {
        InquiryJourney::TearDown();
        if (!std::getenv("XDG_DATA_HOME")) return;
        std::error_code ec;
        std::filesystem::remove(Environ() + "msglog.ini", ec);
        std::filesystem::remove(Environ() + "Materials.ini", ec);
    }
    // The log's content, its frame below the prompt strip that it would cover at 50, 50.
    static constexpr Rect kWindow{50, 75, 469, 236};
    static constexpr Rect kList{55, 80, 454, 194};
    static constexpr Rect kButtonRow{50, 275, 469, 36};

    static bool Shown(const Shot& s) {
        return s.CountColour(kButtonRow, 0xECECEC) > kButtonRow.w * kButtonRow.h / 2 &&
               !Blank(s, kButtonRow);
    }
    // The lines the list shows: bands of rows with ink, inside the list's border.
    static int Lines(const Shot& s) {
        const Rect inside = kList.Inset(3);
        int lines = 0;
        bool inLine = false;
        for (int y = inside.y; y < inside.Bottom(); ++y) {
            const bool ink = s.Count({inside.x, y, inside.w, 1},
                                     [](uint32_t c) { return c != 0xFFFFFF && c != 0xECECEC; }) > 0;
            if (ink && !inLine) ++lines;
            inLine = ink;
        }
        return lines;
    }
};

TEST_F(MessageLogJourney, AMaterialFileWarningShowsInTheLogAndClearEmptiesIt) {
    if (!std::getenv("XDG_DATA_HOME")) GTEST_SKIP() << "no data folder of the journey's own";
    std::filesystem::create_directories(Environ());
    below_ = kWindow.Bottom() + 10;
    std::ofstream(Environ() + "msglog.ini", std::ios::binary)
        << "[Message Log]\r\nAutoShow=TRUE\r\n";
    // A material numbered above 255 is skipped with a warning.
    std::ofstream(Environ() + "Materials.ini", std::ios::binary)
        << "[_Categories]\r\nMetals=0\r\n[Metals]\r\nSteel=1\r\nUnobtainium=300\r\n";
    Open();
    // Whatever start-up logged may have shown the log already: its close box hides it, and
    // its lines stay.
    const Shot started = Settled();
    int before = 0;
    if (Shown(started)) {
        before = Lines(started);
        ClickAt(kWindow.x + 5, kWindow.y - 7);
        Rest();
        ASSERT_TRUE(Await("the log hidden", [&](const Shot& s) { return !Shown(s); }));
    }
    SelectAll();
    Choose(kVerify, kPropertiesRow);
    Shot shown;
    const Rect mass = AwaitDialog("the Mass Properties dialog", 469, 257, &shown);
    ASSERT_FALSE(mass.Empty());
    ClickAt(mass.x + 420, mass.y + 55);
    AwaitDialog("the Planar Area Properties dialog", 499, 138, &shown);
    Key("Escape");
    Rest();
    Shot log;
    ASSERT_TRUE(Await(
        "the Message Log with the warning",
        [&](const Shot& s) { return Shown(s) && Lines(s) > before; }, &log));
    log = Settled();
    EXPECT_EQ(Lines(log), before + 1) << "the lines logged before are kept";
    // Clear is enabled while the list holds lines.
    EXPECT_TRUE(LooksLikeGolden(log.Crop(kButtonRow), "inquiry_msglog_clear.png"));
    ClickAt(kButtonRow.x + kButtonRow.w / 2, kButtonRow.y + 20);
    Rest();
    ASSERT_TRUE(Await(
        "the list emptied", [&](const Shot& s) { return Lines(s) == 0; }, &log));
    log = Settled();
    // The empty list and Clear disabled. Long lines are drawn past the list's right border and
    // stay there, so the picture stops short of it.
    ExpectDialog(log, {kWindow.x, kWindow.y, kList.Right() - kWindow.x - 1, kWindow.h},
                 "inquiry_msglog_cleared.png");
}

} // namespace
