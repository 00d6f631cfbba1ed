// A drawing whose material names a picture missing from the textures folder, opened as a person
// opens it: the question about the picture comes up over the drawing, and No lets the drawing
// open with nothing more asked.
#include "app/journeys/journey.h"

namespace {

class MaterialJourney : public Journey {};

TEST_F(MaterialJourney, AMissingPictureIsAskedAboutOnceAndNoOpensTheDrawing) {
    Launch({std::string(QM_JOURNEY_DATA) + "/picture.vq3"});
    Shot shown;
    ASSERT_TRUE(Await(
        "the missing picture's question", [&](const Shot& s) { return !ModalBox(s).Empty(); },
        &shown));
    const Shot settled = Settled();
    const Rect box = ModalBox(settled);
    ASSERT_FALSE(box.Empty());
    // Three buttons side by side along the bottom: No is the middle one.
    ClickAt(box.CentreX(), box.Bottom() - 17);
    Rest();
    Shot closed;
    const bool gone = Await(
        "the question to close", [&](const Shot& s) { return ModalBox(s).Empty(); }, &closed);
    if (!gone) Keep("question", closed);
    ASSERT_TRUE(gone);
    // Nothing more is asked while the drawing settles.
    const Shot after = Settled();
    EXPECT_TRUE(ModalBox(after).Empty()) << "asked once";
    EXPECT_TRUE(Running());
}

} // namespace
