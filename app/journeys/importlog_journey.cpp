// An import's log as a person asks to see it: a DXF file with something the import leaves out
// comes in by File > Import, the offer to see the log is answered Yes, and the log shows in the
// program's own window, whether or not the desktop has a viewer for text.
#include "app/journeys/journey.h"

#include <fstream>

namespace {

class ImportLogJourney : public Journey {};

constexpr uint32_t kDialogGround = 0xECECEC;

TEST_F(ImportLogJourney, YesToSeeingTheLogShowsItInTheProgramsOwnWindow) {
    // A wipeout is not converted, which the log notes.
    std::ofstream(Scratch().File("0000.dxf"), std::ios::binary)
        << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n0\n"
           "WIPEOUT\n8\n0\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n";
    Launch();
    const Shot start = AtRest();
    const Rect screen = X().Bounds();
    const int ground = start.CountColour(screen, kDialogGround);
    // The DXF row is the third of the import list (after the native and DWG rows).
    const Rect box = ImportFirstFile(2);
    if (box.Empty()) return;
    Shot offer;
    ASSERT_TRUE(Await(
        "the offer to see the log",
        [&](const Shot& s) {
            const Rect b = ModalBox(s);
            return !b.Empty() && (b.x != box.x || b.w != box.w);
        },
        &offer));
    Keep("the offer", offer);
    Key("Return");
    // The offer goes and a window of the toolkit's grey stays: the log's.
    const Rect asked = ModalBox(offer);
    Shot shown;
    const bool stays = Await(
        "the log's window",
        [&](const Shot& s) {
            const Rect b = ModalBox(s);
            const bool offerGone = b.x != asked.x || b.y != asked.y || b.w != asked.w;
            return offerGone && s.CountColour(screen, kDialogGround) > ground + 5000;
        },
        &shown);
    EXPECT_TRUE(stays);
    shown = Settled();
    Keep("the log shown", shown);
    EXPECT_GT(shown.CountColour(screen, kDialogGround), ground + 5000)
        << "the log's window stays on the screen";
}

} // namespace
