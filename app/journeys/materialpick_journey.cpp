// Picking a direction in the drawing from the material and shader editor, as a person does:
// Window > Render Library, Materials in its type list, New from a material's context menu, the
// TextureSpace class, the spherical type and its "axis direction" argument. Two clicks in the
// drawing beside the editor show the picked direction in the vector page's fields; a first
// click then Escape leaves the fields as they were, and the next two clicks pick anew.
//
// The places clicked come from the layouts the program's code gives its windows: the palette's
// type list under its one row of 70-pixel cells, the editor's controls at their dialog places,
// list rows 16 pixels apart and menu items 18 (separators 8); the rows' order is the order the
// lists are filled in (the editor's classes as it adds them, the engine's types and arguments
// as its table holds them).
#include "app/journeys/journey.h"

namespace {

constexpr int kRenderLibraryRow = 10; // Window menu rows counted without the separators
// The toolkit's dialog face, its list selection, and the menu items' pitch.
constexpr uint32_t kDialogFace = 0xECECEC;
constexpr uint32_t kListSelection = 0x3875D7;
constexpr int kMenuItem = 18, kMenuSeparator = 8, kListRow = 16;

// The render library palette's client: its single row of cells from (10, 10), the type list
// below them at (5, 90), 100 wide and a drop-down's 18 high; the types in their order.
constexpr int kCellsLeft = 10, kCellsTop = 10, kCellPitch = 70;
constexpr int kTypeListX = 5 + 50, kTypeListY = 90;
constexpr int kMaterialsItem = 4; // Backgrounds, Decals, Foregrounds, Materials, ...
// A material's context menu: its name, a separator, Apply, then New.
constexpr int kNewBelowName = kMenuItem / 2 + kMenuSeparator + kMenuItem + kMenuItem / 2;

// The editor's client (650 x 304): the class drop-down at (85, 5), the property type and
// argument lists from y 48 at x 10 and 162, the vector page's fields at x 343 to 442 from
// y 46, 27 apart and 23 high, and Cancel where the buttons' swap puts it.
constexpr int kClassListX = 85 + 100, kClassListY = 5;
constexpr int kTextureSpaceItem = 5; // Color, Displacement, Reflectance, Transparency, ...
constexpr int kTypesX = 10 + 60, kArgumentsX = 162 + 60, kListsTop = 48;
constexpr int kSphericalRow = 5;     // uv, x plane, y plane, z plane, auto axis, spherical
constexpr int kAxisDirectionRow = 2; // origin, centre point, axis direction
constexpr int kFieldLeft = 343, kFieldTop = 46, kFieldPitch = 27, kFieldW = 99, kFieldH = 23;
constexpr int kCancelX = 490 + 37, kCancelY = 272 + 12;

class MaterialPickJourney : public Journey {
protected:
    static Rect Face(const Shot& s, const Rect& where) {
        return s.Bounds(where, [](uint32_t c) { return c == kDialogFace; });
    }
    // The vector page's field of that row (0 dX, 1 dY, 2 dZ), inside its frame.
    Rect Field(int row) const {
        return {editor_.x + kFieldLeft + 2, editor_.y + kFieldTop + kFieldPitch * row + 2,
                kFieldW - 4, kFieldH - 4};
    }
    Rect Fields() const {
        return {editor_.x + kFieldLeft, editor_.y + kFieldTop, kFieldW, 2 * kFieldPitch + kFieldH};
    }
    // Whether field a of one picture shows what field b of another showed.
    bool SameField(const Shot& s, int a, const Shot& t, int b) const {
        const Rect ra = Field(a), rb = Field(b);
        for (int y = 0; y < ra.h; ++y)
            for (int x = 0; x < ra.w; ++x)
                if (s.At(ra.x + x, ra.y + y) != t.At(rb.x + x, rb.y + y)) return false;
        return true;
    }
    // A click in the editor or a menu over it, where the readouts do not follow the pointer.
    void Press(int x, int y) {
        MoveTo(x, y);
        X().Click(x, y);
    }
    // A click in the drawing beside the editor, taken as a pick.
    void Pick(int x, int y) {
        ASSERT_FALSE(editor_.Inset(-12).Contains(x, y)) << "the pick lands on the editor";
        ClickAt(x, y);
    }

    Rect editor_;
};

TEST_F(MaterialPickJourney, TwoClicksInTheDrawingShowThePickedDirectionAndEscapeKeepsIt) {
    Launch();
    const Shot before = AtRest();
    const Rect area{0, 22, X().Bounds().w, LowerStrips(before).y - 22};
    const Rect drawing = DrawingArea(before);

    // The palette over the drawing, showing its first library type.
    Choose(kWindow, kRenderLibraryRow);
    Shot shown;
    ASSERT_TRUE(Await(
        "the render library palette",
        [&](const Shot& s) {
            const Rect face = Face(s, before.Changed(s, area));
            return face.w >= 400 && face.h >= 100;
        },
        &shown));
    shown = AtRest();
    const Rect palette = Face(shown, before.Changed(shown, area));

    // Materials from its type list: the list opens with the type shown over it.
    const int tx = palette.x + kTypeListX, ty = palette.y + kTypeListY;
    Press(tx, ty + kMenuItem / 2);
    ASSERT_TRUE(Await("the type list to open", [&](const Shot& s) {
        return s.Count({tx - 40, ty + kMenuItem * 2, 80, kMenuItem}, Dark) > 10;
    }));
    Press(tx, ty + 1 + (kMaterialsItem - 1) * kMenuItem + kMenuItem / 2);
    Rest(); // the snap mark under the pointer would stand where the list was
    const Shot backgrounds = shown;
    ASSERT_TRUE(Await("the materials in the palette", [&](const Shot& s) {
        return !s.SameAs(backgrounds, palette) &&
               s.Count({tx - 40, ty + kMenuItem * 2, 80, kMenuItem}, Dark) == 0;
    }));
    shown = Settled();

    // New from the first material's context menu, whose name lies under the pointer.
    const int cx = palette.x + kCellsLeft + kCellPitch / 2, cy = palette.y + kCellsTop + 35;
    MoveTo(cx, cy);
    X().Click(cx, cy, 3);
    const Shot grid = shown;
    ASSERT_TRUE(Await("the material's context menu", [&](const Shot& s) {
        return s.Count({cx + 10, cy + kNewBelowName - 5, 60, 10}, Dark) > 10 &&
               !s.SameAs(grid, {cx + 10, cy + kNewBelowName - 5, 60, 10});
    }));
    Press(cx + 30, cy + kNewBelowName);
    Rest();
    ASSERT_TRUE(Await(
        "the material and shader editor",
        [&](const Shot& s) { return Face(s, shown.Changed(s, area)).w >= 600; }, &shown));
    shown = Settled();
    editor_ = Face(shown, grid.Changed(shown, area));
    ASSERT_GE(editor_.w, 600);
    ASSERT_GE(editor_.h, 300);

    // TextureSpace from the class list (which opens with Color, its first class, over it).
    const int kx = editor_.x + kClassListX, ky = editor_.y + kClassListY;
    Press(kx, ky + kMenuItem / 2);
    const Rect item{kx - 60, ky + 1 + (kTextureSpaceItem - 1) * kMenuItem, 120, kMenuItem};
    ASSERT_TRUE(
        Await("the class list to open", [&](const Shot& s) { return s.Count(item, Dark) > 10; }));
    Press(kx, item.CentreY());
    const auto row = [&](int left, int index) {
        return Rect{editor_.x + left - 50, editor_.y + kListsTop + index * kListRow, 100,
                    kListRow - 1};
    };
    // The texture-space types fill the property type list down to the spherical row.
    ASSERT_TRUE(Await("the texture-space types", [&](const Shot& s) {
        return s.Count(row(kTypesX, kSphericalRow), Dark) > 10 && s.Count(item, Dark) == 0;
    }));
    Press(editor_.x + kTypesX, row(kTypesX, kSphericalRow).CentreY());
    ASSERT_TRUE(Await("the spherical type chosen", [&](const Shot& s) {
        return s.CountColour(row(kTypesX, kSphericalRow), kListSelection) > 200;
    }));
    // At once in the next list: a quick click there is a choice of its own, not a double click.
    Press(editor_.x + kArgumentsX, row(kArgumentsX, kAxisDirectionRow).CentreY());
    ASSERT_TRUE(Await("the axis direction on its vector page", [&](const Shot& s) {
        return s.CountColour(row(kArgumentsX, kAxisDirectionRow), kListSelection) > 200 &&
               s.Count(Field(2), Dark) > 5;
    }));
    Rest();
    const Shot axis = Settled();
    Keep("the vector page", axis);
    // The spherical space's axis starts as (0, 0, 1): dZ shows another value than dY.
    EXPECT_FALSE(SameField(axis, 2, axis, 1)) << "dZ shows what dY shows";

    // Two clicks along the drawing's x, above the editor: the fields show (1, 0, 0).
    const int left = editor_.x + 100, right = editor_.x + 400, top = editor_.y - 220;
    ASSERT_GT(top, drawing.y + 20) << "room above the editor in " << drawing.Text();
    Pick(left, top);
    Pick(right, top);
    Rest();
    // The screen settled once the fields show other than `from`; false when they never do.
    auto fieldsChange = [&](const char* what, const Shot& from, Shot* settled) {
        if (!Await(what, [&](const Shot& s) { return !s.SameAs(from, Fields()); })) return false;
        *settled = Settled();
        Keep(what, *settled);
        return true;
    };
    Shot picked;
    if (!fieldsChange("the picked direction", axis, &picked)) return;
    EXPECT_FALSE(SameField(picked, 0, axis, 0)) << "dX changed";
    EXPECT_TRUE(SameField(picked, 1, axis, 1)) << "dY stays 0";
    EXPECT_TRUE(SameField(picked, 2, axis, 1)) << "dZ shows what dY shows: 0";
    EXPECT_TRUE(LooksLikeGolden(picked.Crop(Fields()), "materialpick_x.png"));

    // A first click, then Escape: the pick starts over, and one more click is only its first
    // point. The fields keep the picked direction and the editor stays.
    Pick(editor_.x + 500, editor_.y - 100);
    Key("Escape");
    const int x0 = editor_.x + 200, y0 = editor_.y - 60;
    Pick(x0, y0);
    Rest();
    const Shot escaped = Settled();
    if (!escaped.SameAs(picked, Fields())) Fail("Escape let the first click count", escaped);
    EXPECT_GE(Face(escaped, editor_).w, 600) << "Escape ends the pick, not the editor";

    // The next click, straight up the drawing: (0, 1, 0).
    Pick(x0, y0 - 140);
    Rest();
    Shot up;
    if (!fieldsChange("the second direction", escaped, &up)) return;
    EXPECT_TRUE(SameField(up, 0, axis, 0)) << "dX shows 0 again";
    EXPECT_TRUE(SameField(up, 1, axis, 2)) << "dY shows what dZ showed: 1";
    EXPECT_TRUE(SameField(up, 2, axis, 1)) << "dZ shows 0";

    // Cancel closes the editor.
    Press(editor_.x + kCancelX, editor_.y + kCancelY);
    Rest();
    Shot closed;
    if (!Await(
            "the editor to close", [&](const Shot& s) { return Face(s, editor_).w < 600; },
            &closed))
        Fail("Cancel left the editor open", closed);
    EXPECT_TRUE(Running());
}

} // namespace
