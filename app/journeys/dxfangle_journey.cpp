// A millimetre DXF drawing that ezdxf wrote, two lines at a right angle with an angular
// dimension between them, opened on the command line in the file's own unit: the dimension's
// "90°" stands as high as the program's dimension texts, not 25.4 times smaller.
#include "app/journeys/journey.h"

#include <cstdlib>
#include <string>

namespace {

class DxfAngleJourney : public Journey {};

TEST_F(DxfAngleJourney, AnAngleFromAMillimetreFileShowsItsValueAtTheProgramsTextSize) {
    const std::string dxf = Scratch().File("angle.dxf");
    const std::string cmd =
        "/usr/bin/python3 -c \"import ezdxf; d = ezdxf.new('R2010', setup=True); "
        "d.header['\\$INSUNITS'] = 4; m = d.modelspace(); m.add_line((0, 0), (100, 0)); "
        "m.add_line((0, 0), (0, 80)); m.add_angular_dim_3p(base=(30, 30), center=(0, 0), "
        "p1=(100, 0), p2=(0, 80), dimstyle='EZ_CURVED').render(); d.saveas('" +
        dxf + "')\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "ezdxf wrote the file";
    Launch({dxf});
    const Shot opened = AtRest();
    Keep("the angle opened", opened);
    const Rect area = DrawingArea(opened);
    const Rect ink =
        opened.Bounds({area.x + area.w / 6, area.y + 4, area.w * 5 / 6 - 20, area.h - 20}, Dark);
    ASSERT_GT(ink.w, 200) << ink.Text();
    // The lines' corner is the ink's lower left, 100 mm to the right end; the value stands
    // about the point 30 mm over and up, on the dimension's arc.
    const double mm = (ink.Right() - ink.x) / 100.0;
    const int cx = ink.x + int(30 * mm), cy = ink.Bottom() - int(30 * mm), half = int(8 * mm);
    const Rect value{cx - half, cy - half, 2 * half, 2 * half};
    // The arc alone crosses the square with about its side in dark pixels; the value's
    // strokes, as high as the program's dimension texts, put about three times that.
    EXPECT_GT(opened.Count(value, Dark), 2 * value.w) << "the value in " << value.Text();
}

} // namespace
