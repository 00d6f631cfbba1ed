// The journeys' fixture: the program as a child process, and the screen's layout read from pixels.
#include "app/journeys/journey.h"
#include "platform/system/sys_screenshot.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <thread>

extern char** environ;

using namespace std::chrono_literals;

namespace {

// The bevel colours of palette buttons and the palette's own ground, as the window system draws
// them: a button is a face framed light at its top and left and dark at its bottom and right.
constexpr uint32_t kBevelDark = 0x5A5A6E;
constexpr uint32_t kButtonFace = 0xD6D6E2;
constexpr uint32_t kButtonPressed = 0x9696AA;
constexpr uint32_t kPaletteGround = 0x75758F;
constexpr uint32_t kWhite = 0xFFFFFF;

// Any mark darker than the light greys of menus and frames: text, lines, greyed text.
bool Ink(uint32_t c) {
    return Red(c) < 0xD0 || Green(c) < 0xD0 || Blue(c) < 0xD0;
}

std::string FileSafe(const std::string& text) {
    std::string out;
    for (char c : text)
        out += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    return out.substr(0, 60);
}

// Buttons side by side in a row share one dark bottom edge: it is cut after each button's dark
// right edge, which rises from it.
std::vector<std::pair<int, int>> SplitAtRightEdges(const Shot& shot, int x0, int x1, int y) {
    std::vector<std::pair<int, int>> parts;
    int start = x0;
    for (int x = x0 + 11; x < x1 - 1; ++x)
        if (shot.At(x, y - 3) == kBevelDark && shot.At(x, y - 8) == kBevelDark &&
            shot.At(x + 1, y - 3) != kBevelDark) {
            parts.push_back({start, x + 1});
            start = x + 1;
            x += 11;
        }
    parts.push_back({start, x1});
    return parts;
}

} // namespace

void Journey::SetUp() {
    screen_ = std::make_unique<XScreen>();
    if (!screen_->Ready()) GTEST_SKIP() << "no X display for the journeys: " << screen_->Problem();
    setenv("SDL_VIDEODRIVER", "x11", 1);
    scratch_ = std::make_unique<ScratchDir>("qm_journey_");
    std::error_code ec;
    std::filesystem::remove_all(OutputFolder(), ec);
    std::filesystem::create_directories(OutputFolder(), ec);
}

void Journey::TearDown() {
    if (screen_ && screen_->Ready() && HasFailure()) {
        Keep("at-the-end", screen_->Grab());
        std::cerr << "The journey's screens are kept in " << OutputFolder() << "\n";
    }
    Stop();
}

std::string Journey::OutputFolder() const {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "journey";
    // Parameterised journeys' names hold slashes.
    std::replace(name.begin(), name.end(), '/', '.');
    return std::string(QM_JOURNEY_OUTPUT) + "/" + name;
}

void Journey::Launch(const std::vector<std::string>& args, bool drawing) {
    ASSERT_EQ(pid_, -1) << "the program runs already";
    std::vector<std::string> words{QM_JOURNEY_PROGRAM};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = OutputFolder() + "/program.out";
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, Scratch().Path().c_str());
    pid_t pid = -1;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(error, 0) << "cannot start " << argv[0];
    pid_ = pid;
    status_ = -1;
    Shot shot;
    ASSERT_TRUE(Await(
        drawing ? "the menu bar and a drawing window" : "the menu bar",
        [&](const Shot& s) {
            return MenuTitles(s).size() == kHelp + 1 && (!drawing || !DrawingTitle(s).Empty());
        },
        &shot));
    if (!drawing) return;
    // The pointer rests over the drawing, clear of the palettes, where readouts follow it.
    const Rect canvas = Canvas(shot);
    restX_ = canvas.Right() - 60;
    restY_ = canvas.Bottom() - 40;
    Rest();
    Settled();
}

bool Journey::Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        pid_ = -1;
        return false;
    }
    return done == 0;
}

int Journey::WaitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Running()) {
        if (std::chrono::steady_clock::now() > deadline) return -1;
        std::this_thread::sleep_for(50ms);
    }
    return status_;
}

void Journey::Stop() {
    if (!Running()) return;
    // SIGTERM quits without asking and keeps the unsaved work for the next start; the journey's
    // drawings are not kept, so the next launch is not asked about them.
    kill(pid_, SIGTERM);
    if (WaitForExit(5s) < 0) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    const char* data = std::getenv("XDG_DATA_HOME");
    std::error_code ignored;
    if (data)
        std::filesystem::remove(std::string(data) + "/quillmark/Environ/Unclosed.ini", ignored);
}

std::string Journey::AppLog() const {
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    std::ifstream in(std::string(run ? run : "/tmp") + "/quillmark/AppLog.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Journey::Await(const std::string& what, const std::function<bool(const Shot&)>& done,
                    Shot* last, std::chrono::milliseconds timeout) {
    const bool wasRunning = pid_ > 0;
    bool ended = false;
    Shot shot;
    const bool ok = X().WaitFor(
        [&](const Shot& s) {
            if (done(s)) return true;
            ended = wasRunning && !Running();
            return ended;
        },
        timeout, &shot);
    if (last) *last = shot;
    if (ok && !ended) return true;
    Fail((ended ? "the program ended while waiting for " : "timed out waiting for ") + what, shot);
    return false;
}

Shot Journey::Settled(std::chrono::milliseconds quiet) {
    Shot shot;
    if (!X().WaitStill(X().Bounds(), quiet, kPatience, &shot))
        Fail("the screen kept changing", shot);
    return shot;
}

void Journey::Keep(const std::string& name, const Shot& shot) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d-", ++kept_);
    shot.WritePNG(OutputFolder() + "/" + number + FileSafe(name) + ".png");
}

void Journey::Fail(const std::string& what, const Shot& shot) {
    ADD_FAILURE() << what;
    Keep(what, shot);
}

std::vector<Rect> Journey::MenuTitles(const Shot& shot) const {
    // The bar's ground is what its right end shows; a title is a cluster of anything else.
    const Rect bar{0, 2, X().Bounds().w, 15};
    const uint32_t ground = shot.At(bar.Right() - 3, bar.CentreY());
    std::vector<Rect> titles;
    int start = -1, last = -1;
    for (int x = bar.x; x <= bar.Right(); ++x) {
        bool ink = false;
        for (int y = bar.y; x < bar.Right() && y < bar.Bottom() && !ink; ++y)
            ink = shot.At(x, y) != ground;
        if (ink) {
            if (start < 0) start = x;
            last = x;
        } else if (start >= 0 && x - last > 7) {
            titles.push_back({start, bar.y, last - start + 1, bar.h});
            start = -1;
        }
    }
    return titles;
}

Rect Journey::DrawingTitle(const Shot& shot) const {
    return XSCREEN_DrawingTitle(shot);
}

Rect Journey::DrawingArea(const Shot& shot) const {
    return XSCREEN_DrawingArea(shot);
}

Rect Journey::Canvas(const Shot& shot) const {
    const Rect a = DrawingArea(shot);
    return {a.x + a.w * 35 / 100, a.y + 40, a.w * 60 / 100, a.h - 80};
}

Rect Journey::LowerStrips(const Shot& shot) const {
    const Rect a = DrawingArea(shot);
    const int top = a.Bottom() + 20;
    return {0, top, X().Bounds().w, X().Bounds().h - top};
}

Rect Journey::PaletteClient(const Rect& where) {
    constexpr int kWidth = 231, kHeight = 300;
    const int border = std::max(0, (where.w - kWidth) / 2);
    return {where.x + border, where.Bottom() - border - kHeight, kWidth, kHeight};
}

Rect Journey::OpenEditObject(const Shot& selected, Rect* frame) {
    const Rect area{0, 22, X().Bounds().w, LowerStrips(selected).y - 22};
    Key("ctrl+i");
    Shot opened = AtRest();
    Rect where = selected.Changed(opened, area);
    if (!where.Empty() && selected.Count(where, Dark) > opened.Count(where, Dark)) {
        const Shot hidden = opened;
        Key("ctrl+i");
        opened = AtRest();
        where = hidden.Changed(opened, area);
    }
    if (where.w < 231 || where.h < 300) {
        Fail("no palette of the Edit Object size appeared, changes in " + where.Text(), opened);
        return {};
    }
    if (frame) *frame = where;
    return PaletteClient(where);
}

Rect Journey::ApplyOnEditPage(const Shot& selected, const char* what, int dark, int fieldY,
                              const std::string& text, Rect* frame) {
    const Rect client = OpenEditObject(selected, frame);
    if (client.Empty()) return client;
    const Rect page{client.x + 4, client.y + 40, client.w - 8, 100};
    if (!Await(what, [&](const Shot& s) { return s.Count(page, Dark) > dark; })) return {};
    ClickAt(client.x + 150, client.y + fieldY);
    for (int i = 0; i < 16; ++i)
        Key("BackSpace");
    Type(text);
    ClickAt(client.x + 66, client.y + 283);
    Rest();
    return client;
}

bool Journey::SheetBorder(const Shot& s, Rect* border) const {
    if (!ModalBox(s).Empty()) return false;
    const Rect a = DrawingArea(s).Inset(4);
    int top = -1, bottom = -1;
    for (int y = a.y; y < a.Bottom(); ++y)
        if (s.Count({a.x, y, a.w, 1}, Dark) > a.w / 2) {
            if (top < 0) top = y;
            bottom = y;
        }
    if (top < 0 || bottom - top < a.h / 3) return false;
    const Rect row = s.Bounds({a.x, bottom, a.w, 1}, Dark);
    *border = {row.x, top, row.w, bottom - top + 1};
    return true;
}

Rect Journey::ImportFirstFile(int rows) {
    // File: New, Open, Close, Save, Save As, Revert, Import, ...
    constexpr int kImportRow = 6;
    // The open dialog's list: its place in the dialog and its row pitch.
    constexpr int kListLeft = 16, kListTop = 32, kRowPitch = 16;
    constexpr uint32_t kChosenRow = 0x3875D7;
    Choose(kFile, kImportRow);
    Shot dialog;
    if (!Await(
            "the import dialog",
            [&](const Shot& s) {
                const Rect box = ModalBox(s);
                return !box.Empty() && s.CountColour(box, kChosenRow) > 100;
            },
            &dialog))
        return {};
    const Rect importBox = ModalBox(dialog);
    const Rect band = dialog.Bounds({importBox.x, importBox.y, 170, importBox.h},
                                    [](uint32_t c) { return c == kChosenRow; });
    if (band.Empty()) {
        Fail("no chosen row in the import list", dialog);
        return {};
    }
    const int rowY = band.CentreY() + rows * kRowPitch;
    ClickAt(band.CentreX(), rowY);
    Rest();
    if (!Await("the format row chosen",
               [&](const Shot& s) { return s.At(band.x + 2, rowY) == kChosenRow; }))
        return {};
    Key("Return");
    Shot open;
    if (!Await(
            "the open dialog",
            [&](const Shot& s) {
                const Rect box = ModalBox(s);
                return !box.Empty() && (box.x != importBox.x || box.w != importBox.w);
            },
            &open))
        return {};
    const Rect box = ModalBox(open);
    // The list shows the folder's sub-folders first, after its parent's row.
    int row = 1;
    for (const auto& e : std::filesystem::directory_iterator(Scratch().Path()))
        if (e.is_directory() && e.path().filename().string()[0] != '.') ++row;
    ClickAt(box.x + kListLeft + 40, box.y + kListTop + row * kRowPitch + kRowPitch / 2);
    Key("Return");
    return box;
}

Rect Journey::OpenPalette(int row, Shot* shown) {
    const Shot before = AtRest();
    Choose(kWindow, row);
    *shown = AtRest();
    const Rect area{0, 22, X().Bounds().w, LowerStrips(before).y - 22};
    Rect where = before.Changed(*shown, area);
    // A palette left open by an earlier run is hidden by the row: the next choice shows it.
    if (!where.Empty() && before.Count(where, Dark) > shown->Count(where, Dark)) {
        const Shot hidden = *shown;
        Choose(kWindow, row);
        *shown = AtRest();
        where = hidden.Changed(*shown, area);
    }
    return where;
}

std::vector<Rect> Journey::ChooseSolidsTool(int family, int tool, std::size_t fields) {
    constexpr int kSolidsRow = 3;
    const Rect strips = LowerStrips(AtRest());
    Shot shown;
    const Rect palette = OpenPalette(kSolidsRow, &shown);
    if (palette.Empty()) {
        Fail("the Solids palette did not open", shown);
        return {};
    }
    const std::vector<Rect> solids = PaletteButtons(shown, palette);
    if (static_cast<int>(solids.size()) <= family) {
        Fail("the Solids palette has no family " + std::to_string(family), shown);
        return {};
    }
    PickFromFlyOut(solids, family, tool);
    if (!Await("the tool's " + std::to_string(fields) + " fields in the quick bar",
               [&](const Shot& s) { return !QuickBarFields(s, strips, fields).empty(); }))
        return {};
    return QuickBarFields(Settled(), strips, fields);
}

std::vector<Rect> Journey::PaletteButtons(const Shot& shot, const Rect& r) const {
    std::vector<Rect> buttons;
    const Rect a = r.Intersect(shot.Area());
    for (int y = a.y; y < a.Bottom(); ++y)
        for (auto [runStart, runEnd] : shot.Runs(y, kBevelDark, 12))
            for (auto [x0, x1] : SplitAtRightEdges(shot, runStart, runEnd, y)) {
                if (x0 < a.x || x1 > a.Right()) continue;
                // The dark bottom edge of a button. Above it the button's face and icon, up to its
                // light top edge, or, pressed, to the edge of the button above or the ground.
                int top = y - 1;
                auto edge = [&](int row) {
                    const uint32_t c = shot.At(x0 + 2, row);
                    if (c != kWhite && c != kBevelDark && c != kPaletteGround) return false;
                    for (int x = x0 + 2; x < x1 - 2; ++x)
                        if (shot.At(x, row) != c) return false;
                    return true;
                };
                while (top > y - 70 && !edge(top))
                    --top;
                const int h = y - top;
                if (h < 12 || h > 64) continue;
                buttons.push_back({x0, top, x1 - x0, h + 1});
            }
    return buttons;
}

Rect Journey::TrackBallRows(const Shot& shot) const {
    const auto ball = [](uint32_t c) {
        return Red(c) >= 80 && Red(c) <= 130 && Green(c) >= 100 && Green(c) <= 145 &&
               Blue(c) >= 170;
    };
    const Rect left{0, 60, X().Bounds().w / 3, X().Bounds().h - 120};
    Rect sphere;
    for (int y = left.y; y < left.Bottom(); ++y) {
        int n = 0, first = -1, last = -1;
        for (int x = left.x; x < left.Right(); ++x)
            if (ball(shot.At(x, y))) {
                ++n;
                if (first < 0) first = x;
                last = x;
            }
        if (n < 50) continue;
        if (sphere.Empty()) sphere = {first, y, last - first + 1, 1};
        sphere.x = std::min(sphere.x, first);
        sphere.w = std::max(sphere.Right(), last + 1) - sphere.x;
        sphere.h = y - sphere.y + 1;
    }
    return sphere;
}

std::vector<Rect> Journey::ToolButtons(const Shot& shot) const {
    // Below the prompt strip, where a tool's mode buttons stand while it runs.
    return PaletteButtons(shot, {0, 62, 60, X().Bounds().h * 6 / 10 - 42});
}

bool Journey::HasIcon(const Shot& shot, const Rect& button) {
    return shot.Count(button.Inset(2), [](uint32_t c) {
        return c != kButtonFace && c != kButtonPressed && c != kWhite && c != kBevelDark &&
               c != kPaletteGround;
    }) >= 8;
}

Menu Journey::DropDown(int title) {
    Menu menu;
    menu.title = title;
    Shot before = X().Grab();
    const std::vector<Rect> titles = MenuTitles(before);
    if (title >= static_cast<int>(titles.size())) {
        Fail("the menu bar has no title " + std::to_string(title), before);
        return menu;
    }
    const Rect t = titles[title];
    const int y = 30;
    ClickAt(t.CentreX(), t.CentreY());
    // The drop-down's frame: a column of one colour starting just left of the title, running
    // down from the bar, closed by a row of the same colour.
    auto find = [&](const Shot& s) {
        for (int x = t.x - 14; x < t.x + 14; ++x) {
            const uint32_t frame = s.At(x, y);
            if (s.At(x + 1, y) == frame || s.At(x - 1, y) == frame) continue;
            if (s.At(x, y) == before.At(x, y)) continue;
            int bottom = y;
            while (s.At(x, bottom + 1) == frame)
                ++bottom;
            int right = x;
            while (s.At(right + 1, bottom) == frame)
                ++right;
            if (bottom - y < 10 || right - x < 40) continue;
            int top = y;
            while (s.At(x, top - 1) == frame)
                --top;
            menu.box = {x, top, right - x + 1, bottom - top + 1};
            return true;
        }
        return false;
    };
    Shot shot;
    if (!Await("the menu " + std::to_string(title) + " to drop down", find, &shot)) return menu;
    X().WaitStill(menu.box, 300ms, kPatience, &shot);
    menu.shot = X().Grab();
    return menu;
}

bool Journey::LearnRows(const Menu& menu) {
    const Rect& box = menu.box;
    // The row pitch, from the highlight of the first row with enabled (dark) text.
    int textRow = -1;
    for (int row = box.y + 2; row < box.Bottom() - 2 && textRow < 0; ++row)
        if (menu.shot.Count({box.x + 18, row, box.w - 22, 1}, Dark) > 0) textRow = row + 3;
    if (textRow < 0) return false;
    const Rect t = MenuTitles(menu.shot)[menu.title];
    MoveTo(box.x + 12, textRow);
    Rect band;
    // The highlight shows left of the check marks and separators, just inside the frame.
    const Rect edge{box.x + 2, box.y + 1, 1, box.h - 2};
    Await("a menu row to highlight under the pointer", [&](const Shot& s) {
        int top = -1, bottom = -1;
        for (int row = edge.y; row < edge.Bottom(); ++row)
            if (s.At(edge.x, row) != menu.shot.At(edge.x, row)) {
                if (top < 0) top = row;
                bottom = row;
            }
        band = top < 0 ? Rect{} : Rect{box.x, top, box.w, bottom - top + 1};
        return !band.Empty() && band.h >= 12 && band.h <= box.h - 2 &&
               s.Count({edge.x, band.y, 1, band.h},
                       [&](uint32_t c) { return c == s.At(edge.x, band.y); }) == band.h;
    });
    // Back to the title, so that no row stays highlighted.
    MoveTo(t.CentreX(), t.CentreY());
    if (band.h < 12) return false;
    // A label's text stands as far below its row's top as the highlighted row's does.
    const int ink = FirstInkRow(menu, band.y, band.Bottom());
    if (ink < 0) return false;
    pitch_ = band.h;
    textOffset_ = ink - band.y;
    return true;
}

int Journey::FirstInkRow(const Menu& menu, int from, int to) {
    const Rect labels{menu.box.x + 18, menu.box.y, menu.box.w - 22, menu.box.h};
    for (int row = from; row < to; ++row)
        if (menu.shot.Count({labels.x, row, labels.w, 1}, Ink) > 0) return row;
    return -1;
}

Menu Journey::OpenMenu(int title) {
    Menu menu = DropDown(title);
    if (menu.box.Empty()) return menu;
    if (pitch_ <= 0 && !LearnRows(menu)) {
        // A menu whose items are all greyed highlights none under the pointer: the rows are
        // measured on another menu, since every menu's rows are alike.
        CloseMenu(menu);
        for (int other = kAppMenu; other <= kHelp && pitch_ <= 0; ++other) {
            if (other == title) continue;
            const Menu m = DropDown(other);
            if (m.box.Empty()) return m;
            LearnRows(m);
            CloseMenu(m);
        }
        if (pitch_ <= 0) {
            Fail("no menu shows an enabled item", menu.shot);
            return menu;
        }
        menu = DropDown(title);
        if (menu.box.Empty()) return menu;
    }
    const Rect& box = menu.box;
    // Separators: rows drawn in one colour across the menu, other than its ground.
    const uint32_t ground = menu.shot.At(box.x + 3, box.y + 3);
    std::vector<int> lines;
    for (int row = box.y + 1; row < box.Bottom() - 1; ++row) {
        const uint32_t c = menu.shot.At(box.CentreX(), row);
        bool line = c != ground;
        for (int x = box.x + 12; x < box.Right() - 12 && line; ++x)
            line = menu.shot.At(x, row) == c;
        if (line) lines.push_back(row);
    }
    // Between two separators (or a separator and the frame) lie whole rows and a few pixels of
    // the separators' own bands, less than a row.
    std::vector<int> edges{box.y};
    edges.insert(edges.end(), lines.begin(), lines.end());
    edges.push_back(box.Bottom() - 1);
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const int from = edges[i] + 1, length = edges[i + 1] - from;
        const int n = length / pitch_;
        int first = from + (length - n * pitch_) / 2;
        const int text = FirstInkRow(menu, from, edges[i + 1]);
        if (text >= 0) first = from + ((text - textOffset_ - from) % pitch_ + pitch_) % pitch_;
        for (int k = 0; k < n; ++k)
            menu.rows.push_back({box.x + 1, first + k * pitch_, box.w - 2, pitch_});
    }
    return menu;
}

void Journey::CloseMenu(const Menu& menu) {
    X().Key("Escape");
    const Rect edge{menu.box.x, menu.box.Bottom() - 1, menu.box.w, 1};
    Await("the menu to close on Esc", [&](const Shot& s) { return !s.SameAs(menu.shot, edge); });
}

void Journey::Pick(const Menu& menu, int row) {
    if (row >= static_cast<int>(menu.rows.size())) {
        Fail("the menu " + std::to_string(menu.title) + " has no row " + std::to_string(row),
             menu.shot);
        return;
    }
    const Rect r = menu.rows[row];
    ClickAt(r.x + 30, r.CentreY());
    // The menu's bottom edge, which no highlight touches, goes with the menu.
    const Rect edge{menu.box.x, menu.box.Bottom() - 1, menu.box.w, 1};
    Await("the menu to close", [&](const Shot& s) { return !s.SameAs(menu.shot, edge); });
}

bool Journey::RowHasText(const Shot& shot, const Menu& menu, const Rect& row) {
    // A label starts just right of the check-mark column.
    return shot.Count({menu.box.x + 18, row.y + 2, 40, row.h - 4}, Ink) >= 4;
}

bool Journey::RowEnabled(const Shot& shot, const Menu& menu, const Rect& row) {
    return shot.Count({menu.box.x + 18, row.y + 2, menu.box.w - 22, row.h - 4}, Dark) >= 3;
}

void Journey::MoveTo(int x, int y) {
    pointerX_ = x;
    pointerY_ = y;
    X().Move(x, y);
}

void Journey::ClickAt(int x, int y, int button) {
    MoveTo(x, y);
    X().Click(x, y, button);
}

void Journey::Barrier() {
    const Shot now = X().Grab();
    const Rect strips = LowerStrips(now);
    const Rect canvas = Canvas(now);
    // Readouts follow the pointer only over the drawing.
    if (!DrawingArea(now).Contains(pointerX_, pointerY_)) MoveTo(restX_, restY_);
    const int px = pointerX_, py = pointerY_;
    const int qx = px + 90 < canvas.Right() ? px + 90 : px - 90;
    // Each move shows in the readouts once the program has taken everything sent before it.
    Shot seen = now.Crop(strips);
    for (int x : {qx, px}) {
        MoveTo(x, py);
        if (!Await("the readouts to follow the pointer",
                   [&](const Shot& s) { return !s.SameAs(seen, strips); }))
            return;
        X().WaitStill(strips, 150ms, kPatience, &seen);
    }
}

Shot Journey::AtRest() {
    Rest();
    Barrier();
    return Settled();
}

void Journey::PickTool(int index) {
    const Shot before = X().Grab();
    const std::vector<Rect> tools = ToolButtons(before);
    if (index >= static_cast<int>(tools.size())) {
        Fail("the tools palette has no button " + std::to_string(index), before);
        return;
    }
    const Rect b = tools[index];
    const int x = pointerX_, y = pointerY_;
    ClickAt(b.CentreX(), b.CentreY());
    Await("the tool button to show pressed",
          [&](const Shot& s) { return s.CountColour(b, kButtonPressed) > b.w * b.h / 3; });
    MoveTo(x, y);
}

void Journey::DrawSquare(int x0, int y0, int side) {
    DrawLine(x0, y0, side, 0);
    DrawLine(x0 + side, y0, 0, side);
    DrawLine(x0 + side, y0 + side, -side, 0);
    DrawLine(x0, y0 + side, 0, -side);
}

void Journey::HatchTheSquare(int x0, int y0, int side) {
    // Pen: Styles, Color, Weight, Pattern, Arrowheads, three arrow items, Fill Pattern, Fill
    // Colors, Cross Hatch..., Hatch Selection.
    constexpr int kHatchSelectionRow = 11;
    PickTool(kSelectTool);
    AtRest();
    X().Drag(x0 - 30, y0 - 30, x0 + side + 30, y0 + side + 30);
    Barrier();
    Choose(kPen, kHatchSelectionRow);
    Rest();
}

Journey::HatchedSquare Journey::DrawHatchedSquare() {
    const Rect canvas = Canvas(X().Grab());
    HatchedSquare sq;
    sq.x0 = canvas.x + 100;
    sq.y0 = canvas.y + 80;
    sq.inside = {sq.x0 + 15, sq.y0 + 15, sq.side - 30, sq.side - 30};
    DrawSquare(sq.x0, sq.y0, sq.side);
    HatchTheSquare(sq.x0, sq.y0, sq.side);
    return sq;
}

void Journey::PickFromFlyOut(const std::vector<Rect>& palette, int family, int tool) {
    const Shot before = X().Grab();
    ASSERT_GT(static_cast<int>(palette.size()), family);
    const Rect b = palette[family];
    X().Move(b.CentreX(), b.CentreY());
    X().Press();
    // The fly-out opens at the pointer, over the held button's right half; it is gone when the
    // screen beside the button (whose icon becomes the tool chosen) is as it was. Not above the
    // palette's first button: the prompt bar there changes with the tool chosen.
    const int top = std::max(b.y - 30, palette.front().y - 2);
    const Rect beside{b.Right() + 2, top, 600, b.Bottom() + 30 - top};
    const Rect flyArea{b.CentreX() + 1, beside.y, beside.Right() - b.CentreX() - 1, beside.h};
    std::vector<Rect> flyout;
    const bool shown = Await("the fly-out of family " + std::to_string(family), [&](const Shot& s) {
        // Tool buttons only: the small buttons of a palette beside (the trackball's) are none.
        flyout.clear();
        for (const Rect& r : PaletteButtons(s, flyArea))
            if (r.h >= b.h - 4) flyout.push_back(r);
        return static_cast<int>(flyout.size()) > tool;
    });
    if (shown)
        X().MoveInSteps(b.CentreX(), b.CentreY(), flyout[tool].CentreX(), flyout[tool].CentreY());
    X().Release();
    // The pointer's own marks go with it to its resting place, clear of the fly-out's place.
    Rest();
    Await("the fly-out to close", [&](const Shot& s) { return s.SameAs(before, beside); });
}

Segment Journey::DrawLine(int x, int y, int dx, int dy) {
    PickTool(kLineTool);
    const Segment wanted{x, y, x + dx, y + dy};
    ClickAt(wanted.x0, wanted.y0);
    ClickAt(wanted.x1, wanted.y1);
    Rest();
    Await("the line to be drawn", [&](const Shot& s) {
        return InkAlong(s, wanted.x0, wanted.y0, wanted.x1, wanted.y1, 12) == 1.0;
    });
    const Shot drawn = Settled();
    const Rect ink = drawn.Bounds(wanted.Around(14), Dark);
    // Handles, when drawn, stand two pixels out from the ends.
    const int m = EndHandles(drawn, ink) ? 2 : 0;
    return {ink.x + m, ink.y + m, ink.Right() - 1 - m, ink.Bottom() - 1 - m};
}

Circle Journey::DrawCircle(int x, int y, int radius) {
    PickTool(kCircleTool);
    ClickAt(x, y);
    ClickAt(x + radius, y);
    Rest();
    Await("the circle to be drawn",
          [&](const Shot& s) { return InkOnCircle(s, x, y, radius, 12) == 1.0; });
    const Shot drawn = Settled();
    // Measured through the middle of its stroke (drawn wider while it is highlighted) at its
    // top, bottom and left, where no handle stands.
    const Rect ink =
        drawn.Bounds({x - radius - 14, y - radius - 14, 2 * radius + 29, 2 * radius + 29}, Dark);
    // The middle of the run of dark pixels starting at (x, y) and going by (dx, dy).
    auto middle = [&](int x, int y, int dx, int dy) {
        int n = 0;
        while (Dark(drawn.At(x + (n + 1) * dx, y + (n + 1) * dy)))
            ++n;
        return dx ? x + n * dx / 2 : y + n * dy / 2;
    };
    const int top = middle(ink.CentreX(), ink.y, 0, 1);
    const int bottom = middle(ink.CentreX(), ink.Bottom() - 1, 0, -1);
    const int left = middle(ink.x, ink.CentreY(), 1, 0);
    const int r = (bottom - top) / 2;
    return {left + r, (top + bottom) / 2, r};
}

bool Journey::EndHandles(const Shot& s, const Rect& ink) {
    if (ink.Empty()) return false;
    const int left = s.Count({ink.x, ink.y, 1, 8}, Dark);
    const int right = s.Count({ink.Right() - 1, ink.Bottom() - 8, 1, 8}, Dark);
    return left >= 4 && right >= 4;
}

bool Journey::OpenSaveAs() {
    // File: New, Open, Close, Save, Save As...
    constexpr int kSaveAsRow = 4;
    Choose(kFile, kSaveAsRow);
    return Await("the save dialog", [&](const Shot& s) { return !ModalBox(s).Empty(); });
}

Rect Journey::ModalBox(const Shot& shot) const {
    // Alerts and dialogs are filled with the toolkit's light grey, which inside the drawing's
    // white only they show.
    constexpr uint32_t kDialogGround = 0xECECEC;
    const Rect inside = DrawingArea(shot).Inset(4);
    const Rect box = shot.Bounds(inside, [](uint32_t c) { return c == kDialogGround; });
    if (box.w < 120 || box.h < 50 || shot.CountColour(box, kDialogGround) < box.w * box.h / 5)
        return {};
    return box;
}

std::vector<Rect> QuickBarFields(const Shot& s, const Rect& strips, std::size_t count) {
    std::vector<Rect> best;
    for (int y = strips.y; y < strips.Bottom(); ++y) {
        std::vector<Rect> row;
        for (auto [x0, x1] : s.Runs(y, 0xFFFFFF, 40))
            row.push_back({x0, y, x1 - x0, 1});
        if (row.size() > best.size()) best = row;
    }
    if (best.size() < count) return {};
    return best;
}

double InkAlong(const Shot& shot, int x0, int y0, int x1, int y1, int radius) {
    int hits = 0;
    constexpr int kPoints = 24;
    for (int i = 1; i < kPoints; ++i) {
        const int x = x0 + (x1 - x0) * i / kPoints, y = y0 + (y1 - y0) * i / kPoints;
        int fx = 0, fy = 0;
        hits += DarkNear(shot, x, y, radius, &fx, &fy) ? 1 : 0;
    }
    return hits / double(kPoints - 1);
}

double Thickness(const Shot& shot, int x0, int y0, int x1, int y1) {
    int total = 0;
    constexpr int kPoints = 16;
    for (int i = 2; i < kPoints - 1; ++i) {
        const int x = x0 + (x1 - x0) * i / kPoints, y = y0 + (y1 - y0) * i / kPoints;
        total += shot.Count({x, y - 5, 1, 11}, Dark);
    }
    return total / double(kPoints - 3);
}

double InkOnCircle(const Shot& shot, int cx, int cy, int r, int radius) {
    int hits = 0;
    constexpr int kPoints = 32;
    for (int i = 0; i < kPoints; ++i) {
        const double a = 2 * 3.14159265358979 * i / kPoints;
        int fx = 0, fy = 0;
        hits += DarkNear(shot, cx + static_cast<int>(std::lround(r * std::cos(a))),
                         cy + static_cast<int>(std::lround(r * std::sin(a))), radius, &fx, &fy)
                    ? 1
                    : 0;
    }
    return hits / double(kPoints);
}

bool Blank(const Shot& shot, const Rect& r) {
    return shot.Count(r, Dark) == 0;
}

int LongestLevelRun(const Shot& shot, const Rect& r) {
    int best = 0;
    for (int y = r.y; y < r.Bottom(); ++y) {
        int run = 0;
        for (int x = r.x; x < r.Right(); ++x) {
            run = Dark(shot.At(x, y)) ? run + 1 : 0;
            best = std::max(best, run);
        }
    }
    return best;
}

void Journey::Retype(int x, int y, const std::string& text) {
    ClickAt(x, y);
    Settled();
    Key("End");
    for (int i = 0; i < 12; ++i)
        Key("BackSpace");
    Type(text);
}

bool DarkNear(const Shot& shot, int x, int y, int radius, int* fx, int* fy) {
    for (int d = 0; d <= radius; ++d)
        for (int dy = -d; dy <= d; ++dy)
            for (int dx = -d; dx <= d; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != d) continue;
                if (Dark(shot.At(x + dx, y + dy))) {
                    *fx = x + dx;
                    *fy = y + dy;
                    return true;
                }
            }
    return false;
}

void Journey::ExpectRedrawChangesNothing(const std::string& step) {
    // The pointer's own marks (the snap feedback where it rests) are not the drawing: they are
    // brought to the state the moves after the redraw leave them in.
    Barrier();
    const Shot before = Settled();
    Key("ctrl+r");
    Barrier();
    const Shot after = Settled();
    int count = 0;
    const Rect changed = before.Changed(after, X().Bounds(), &count);
    if (changed.Empty()) return;
    Keep("before redraw after " + step, before);
    Fail("View > Redraw changed " + std::to_string(count) + " pixels in " + changed.Text() +
             " after " + step + ": the screen had not shown the drawing as it was",
         after);
}

::testing::AssertionResult LooksLikeGolden(const Shot& shot, const std::string& name) {
    const std::string golden = std::string(QM_JOURNEY_GOLDEN) + "/" + name;
    if (std::getenv("QM_UPDATE_GOLDEN")) {
        if (!shot.WritePNG(golden))
            return ::testing::AssertionFailure() << "cannot write " << golden;
        return ::testing::AssertionSuccess();
    }
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!SYS_ReadPNG(golden.c_str(), &pixels, &w, &h))
        return ::testing::AssertionFailure() << "no golden picture " << golden;
    const Rect& area = shot.Area();
    if (w != area.w || h != area.h)
        return ::testing::AssertionFailure() << "the picture is " << area.w << " x " << area.h
                                             << ", the golden picture " << w << " x " << h;
    int off = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t a = shot.At(area.x + x, area.y + y);
            const uint32_t b = pixels[static_cast<std::size_t>(y) * w + x] & 0xFFFFFF;
            if (std::abs(Red(a) - Red(b)) > 3 || std::abs(Green(a) - Green(b)) > 3 ||
                std::abs(Blue(a) - Blue(b)) > 3)
                ++off;
        }
    if (off > w * h / 200)
        return ::testing::AssertionFailure() << off << " pixels differ from " << golden;
    return ::testing::AssertionSuccess();
}
