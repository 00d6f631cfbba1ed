// A drawing of some thousands of lines saved, opened again and painted in the running
// application; the read's progress only moves forward.
#include "app/tests/running_app.h"

#include "modeling/cad_entities/core/entlistextents.h"
#include "modeling/ui/prompt.h"

#include <map>
#include <vector>

namespace {

class BigDrawing : public RunningApp {};

struct Report {
    long total, done;
};
std::vector<Report> reports;
void (*shown)(short, const char*, long, long, long) = nullptr;
void Record(short kind, const char* text, long total, long step, long done) {
    if (kind == 1) reports.push_back({total, done});
    if (shown) shown(kind, text, total, step, done);
}

TEST_F(BigDrawing, ADrawingOfThousandsOfLinesOpensAndIsPainted) {
    constexpr long kLines = 3000;
    const std::string path = root + "docs/lines.vq3";
    Step([&] {
        short r[4];
        curDrawView->WinRect(r);
        for (long i = 0; i < kLines; ++i) {
            const short x = static_cast<short>(r[0] + 10 + (i % 60) * 8);
            const short y = static_cast<short>(r[1] + 10 + (i / 60) * 8);
            Line(Model(x, y), Model(short(x + 6), short(y + 3)));
        }
        ASSERT_EQ(NATIVE_SaveDrawing(path.c_str(), 2, 0), 1);
        shown = promptHooks.showStatus;
        promptHooks.showStatus = Record;
        reports.clear();
        Reopen(path, 2);
        promptHooks.showStatus = shown;
        ASSERT_EQ(Entities(), kLines);
        ENTLIST_UpdateWindowExtents(1);
    });
    Step([&] {
        // Each progress total's reports in the order shown: never back.
        std::map<long, long> last;
        long shownCount = 0;
        for (Report const& rep : reports) {
            auto it = last.find(rep.total);
            if (it != last.end()) EXPECT_GE(rep.done, it->second) << "of " << rep.total;
            last[rep.total] = rep.done;
            ++shownCount;
        }
        EXPECT_GT(shownCount, 3) << "the read showed its progress";
        // The window shows the lines: many pixels differ from the paper's colour.
        int w = 0, h = 0;
        const std::vector<uint32_t> shot = PresentedShot(CurrentId(), &w, &h);
        ASSERT_FALSE(shot.empty());
        std::map<uint32_t, long> colours;
        for (uint32_t p : shot)
            ++colours[p];
        long paper = 0;
        for (auto const& [colour, n] : colours)
            paper = std::max(paper, n);
        EXPECT_GT(long(shot.size()) - paper, kLines) << "the lines are painted";
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
