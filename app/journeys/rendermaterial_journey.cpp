// View > Photo Render > Edit Background as a person reaches it on a drawing with a blue-to-white
// graduated background: the material and shader editor opens over the drawing, and its preview
// shows the first preview shape rendered by POV-Ray in front of that background (blue pixels
// where the drawing shows none). Escape closes it and leaves the program running.
#include "app/journeys/journey.h"

namespace {

// View menu rows (separators not counted).
constexpr int kPhotoRenderRow = 30;

bool Blue(uint32_t c) {
    const int r = int((c >> 16) & 255), g = int((c >> 8) & 255), b = int(c & 255);
    return b > 150 && r < 110 && g < 150 && b - r > 80;
}

class RenderMaterialJourney : public Journey {};

TEST_F(RenderMaterialJourney, EditBackgroundShowsTheEditorWithARenderedPreview) {
    Launch({std::string(QM_JOURNEY_DATA) + "/background.vq3"});
    const Shot before = AtRest();
    const Rect screen{0, 0, X().Bounds().w, X().Bounds().h};
    const int blue0 = before.Count(screen, Blue);

    // Render, Render Area, Render to File and Render Settings, a separator, the four
    // animations, a separator (8 pixels each), then Edit Background.
    const Menu view = OpenMenu(kView);
    ASSERT_GT(view.rows.size(), size_t(kPhotoRenderRow));
    const Rect row = view.rows[kPhotoRenderRow];
    MoveTo(row.x + 40, row.CentreY());
    ASSERT_TRUE(Await("the Photo Render submenu", [&](const Shot& s) {
        const Rect right{view.box.Right() + 2, row.y, 60, row.h};
        return s.Count(right, Dark) > 10;
    }));
    MoveTo(view.box.Right() + 40, row.CentreY());
    const int y = row.y + 8 * row.h + 2 * 8 + row.h / 2;
    // The editor is modal: the readouts stay where they were, so a plain click.
    X().Click(view.box.Right() + 60, y);

    Shot shown;
    const bool rendered = Await(
        "the editor's rendered preview",
        [&](const Shot& s) { return s.Count(screen, Blue) > blue0 + 2000; }, &shown);
    if (!rendered) Fail("Edit Background showed no rendered preview", shown);
    // The modal editor keeps the readouts still: the screen at rest is enough.
    shown = Settled();
    const Rect where = before.Changed(shown, screen);
    EXPECT_GT(where.w, 500) << "the editor is wider than its preview alone";
    Keep("the material and shader editor", shown);

    Key("Escape");
    Shot closed;
    if (!Await(
            "the editor closed",
            [&](const Shot& s) { return s.Count(screen, Blue) <= blue0 + 200; }, &closed))
        Fail("Escape left the editor open", closed);
    EXPECT_TRUE(Running());
}

} // namespace
