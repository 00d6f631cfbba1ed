// A spline text file brought in as a person brings it in: File > Import, the spline row, OK,
// the file. Its polyline and its spline through points show in the drawing at once.
#include "app/journeys/journey.h"

#include <fstream>

namespace {

class SplineTextJourney : public Journey {};

TEST_F(SplineTextJourney, AnImportedSplineFileShowsItsCurves) {
    std::ofstream(Scratch().File("shapes.spl"), std::ios::binary)
        << "// a zigzag and an arch\nPOLYLINE\n-3 -2\n-1 2\n1 -2\n3 2\n"
           "THROUGHSPLINE\n-3 -2.5\n0 -1\n3 -2.5\n";
    Launch();
    const Shot start = AtRest();
    const Rect area = DrawingArea(start);
    const Rect canvas{area.x + 20, area.y + 20, area.w - 40, area.h - 40};
    const int before = start.Count(canvas, Dark);
    // The spline row is the sixteenth of the import list.
    const Rect box = ImportFirstFile(15);
    if (box.Empty()) return;
    ASSERT_TRUE(Await("the import done", [&](const Shot& s) { return ModalBox(s).Empty(); }));
    ASSERT_TRUE(
        Await("the curves", [&](const Shot& s) { return s.Count(canvas, Dark) > before + 400; }));
    Keep("the imported curves", AtRest());
}

} // namespace
