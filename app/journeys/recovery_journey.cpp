// Damaged drawings as a person meets them: a drawing of every kind of entity cut to 80 % of its
// bytes, or short of its last 300, named on the command line, tells in one alert what was lost
// and then shows what came before the damage in an untitled window.
#include "app/journeys/journey.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class RecoveryJourney : public Journey {};

TEST_F(RecoveryJourney, ADrawingCutShortShowsWhatCameBeforeTheDamage) {
    std::ifstream in(std::string(QM_JOURNEY_DATA) + "/everykind.vq3", std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), {});
    struct Case {
        const char* name;
        size_t size;
    };
    const Case cases[] = {{"cut to 80 %", whole.size() * 8 / 10},
                          {"short of its last 300 bytes", whole.size() - 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string cut = Scratch().File("cut.vq3");
        std::ofstream(cut, std::ios::binary) << whole.substr(0, c.size);
        Launch({cut}, false);
        Shot alert;
        ASSERT_TRUE(Await(
            "an alert about the damage",
            [&](const Shot& s) {
                const Rect box = ModalBox(s);
                return !box.Empty() && s.Count(box, Dark) > 100;
            },
            &alert));
        Keep(std::string("alert, ") + c.name, alert);
        Key("Return");
        Shot shown;
        // The line, the circle, the spline, the text, the dimension and what follows them.
        EXPECT_TRUE(Await(
            "the recovered drawing",
            [&](const Shot& s) {
                return ModalBox(s).Empty() && !DrawingTitle(s).Empty() &&
                       s.Count(DrawingArea(s), Dark) > 1500;
            },
            &shown));
        Keep(std::string("recovered, ") + c.name, shown);
        Stop();
    }
}

} // namespace
