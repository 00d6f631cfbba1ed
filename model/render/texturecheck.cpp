/*
 * Looks a name up in a folder's listing and, when it is missing, puts the matter to the user
 * through installed callbacks. One shared state holds those callbacks, the names already asked
 * about and the answer that stops the questions, so the outcome of a check depends on the checks
 * before it. A picked file is copied into the folder, yet that same call still answers 0.
 */
#include "model/render/texturecheck.h"

#include "foundation/basics/replacefile.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "model/exchange/folder_c.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

struct State {
    bool skipAll = false;
    bool forget = false;
    std::vector<std::pair<std::string, short>> asked;
    TextureAsk hooks;
};

State& S() {
    static State state;
    return state;
}

// Copies source to target through a file beside it: the target's name never holds half a file.
bool CopyBeside(const std::string& source, const std::string& target) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    FILE_ReplacingFile out(target, FILE_ReadOnlyTarget::replaced);
    bool ok = out.Good();
    char buffer[65536];
    // A read may return fewer bytes than the buffer holds, so exactly n are written; 0 marks the
    // end of the source, a negative count an error that keeps Commit from running.
    for (ssize_t n; ok && (n = ::read(in, buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            ok = false;
            break;
        }
        ok = out.Write(buffer, size_t(n));
    }
    ::close(in);
    return ok && out.Commit();
}

} // namespace

void TEXTURE_SetAsk(TextureAsk ask) {
    S().hooks = std::move(ask);
}

void TEXTURE_DrawingReadEnded() {
    S().skipAll = false;
    // The list itself is emptied by the next check that misses a name, not here.
    S().forget = true;
}

short CheckTextureFileExist(const char* name, short folderId) {
    // A name of four characters or fewer, such as ".bmp", is answered 0 without a question.
    if (!name || std::strlen(name) <= 4) return 0;
    kvoFolder folder(folderId, "", "", 1, 31);
    folder.Sort(1);
    std::string entry;
    for (long i = 0; folder.GetName(i, entry); ++i)
        if (entry == name) return 1;
    State& s = S();
    if (s.skipAll) return 0;
    if (s.forget) {
        s.asked.clear();
        s.forget = false;
    }
    for (const auto& [asked, id] : s.asked)
        if (id == folderId && strcasecmp(asked.c_str(), name) == 0) return 0;
    // Noted before the question, so whatever the answer the name is not asked about again in this
    // reading. The comparison above ignores case, unlike the folder search: "Wall.png" and
    // "wall.png" share one question.
    s.asked.emplace_back(name, folderId);
    if (!s.hooks.ask) return 0;
    const std::string message = " " + SS_Text(kStr5262_Picture) + " " + name + " " +
                                SS_Text(kStr5263_IsNotInTextures) + " " +
                                SS_Text(kStr5264_DoYouWantTo);
    switch (s.hooks.ask(message)) {
    case TEXTURE_PICK: {
        std::string picked;
        if (!s.hooks.pick || !s.hooks.pick(name, picked) || picked.empty()) break;
        // The copy keeps the name's last part, in the folder: a stored name cannot send it
        // elsewhere.
        std::string bare = name;
        if (const size_t slash = bare.find_last_of('/'); slash != std::string::npos)
            bare = bare.substr(slash + 1);
        std::string target;
        const bool ok = !bare.empty() && bare != "." && bare != ".." &&
                        folder.BuildFullName(bare, target) && CopyBeside(picked, target);
        if (s.hooks.tell)
            s.hooks.tell(SS_Text(ok ? 5265 : 5266) + "\r\r" + SS_Text(kStr5267_From) + "\r" +
                             picked + "\r\r" + SS_Text(kStr5268_To) + "\r" + target,
                         !ok);
        break;
    }
    case TEXTURE_SKIP_ALL:
        s.skipAll = true;
        break;
    default:
        break;
    }
    return 0;
}
