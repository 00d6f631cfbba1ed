/*
 * Feeds the parser's lines one by one into a profile, through a pointer to the section being
 * filled.
 */
#include "foundation/inifiles/inireader.h"

#include "foundation/basics/path.h"
#include "foundation/inifiles/iniparser.h"
#include "foundation/logging/context.h"

#include <fstream>
#include <sys/stat.h>

namespace Ini {

bool Reader::Read(Profile& profile) {
    Log::Context context("IniReader:" + Path::Name(m_path));
    // A folder opens as an empty stream; it is not a file that can be read.
    struct stat info;
    if (stat(m_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return false;
    std::ifstream input(m_path, std::ios::binary);
    if (!input) return false;

    // Cleared only once the file is open, so a failed open leaves the profile as it was.
    profile.Clear();
    Parser parser(input);
    // Lines ahead of the first header land in the profile itself, which is a Section too.
    Section* current = &profile;
    Line line;
    while (parser.GetLine(line)) {
        switch (line.kind) {
        case Line::COMMENT:
            current->AddComment(line.value);
            break;
        case Line::PARAMETER:
            current->SetValue(line.name, line.value);
            break;
        case Line::SECTION:
            current = &profile[line.name];
            break;
        default:
            break;
        }
    }
    return true;
}

} // namespace Ini
