// The batch conversion: the tree listing, the extension rule and the run over the filters.

#include "interaction/dialogs/batchconvert.h"

#include "display/views/docwindow.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/exchange/filefilter.h"
#include "model/annotations/pict.h"
#include "model/globals/globals.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_files.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <strings.h>
#include <sys/stat.h>
#include <utility>

namespace {

using FileId = std::pair<dev_t, ino_t>;

// stat follows symbolic links, so a link and its target yield the same pair. A path that does not
// exist gives false and leaves id unchanged.
bool IdOf(const std::string& path, FileId& id) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

// Walks depth first. folder must end in a slash, as names are appended directly; prefix is the
// same place relative to the root and is what gets listed.
void ListInto(const std::string& folder, const std::string& prefix, std::set<FileId>& seen,
              std::vector<std::string>& out) {
    FileId id;
    // A folder already visited is not entered again, which stops a link to a parent folder from
    // recursing forever.
    if (!IdOf(folder, id) || !seen.insert(id).second) return;
    std::error_code ec;
    std::vector<std::pair<std::string, bool>> entries;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Dot files and dot folders are left out, together with everything below them.
        if (name.empty() || name[0] == '.') continue;
        std::error_code dirEc;
        entries.emplace_back(name, it->is_directory(dirEc));
    }
    // Directory order is unspecified, so sorting makes runs repeatable. A file a, a folder b and a
    // file c come out as a, b's contents, c.
    std::sort(entries.begin(), entries.end());
    for (auto const& [name, isDir] : entries) {
        if (isDir)
            ListInto(folder + name + "/", prefix + name + "/", seen, out);
        else
            out.push_back(prefix + name);
    }
}

} // namespace

std::vector<std::string> CONVERT_ListTree(const std::string& folder) {
    std::vector<std::string> out;
    std::set<FileId> seen;
    std::string root = folder;
    if (root.empty()) return out;
    if (root.back() != '/') root += '/';
    ListInto(root, "", seen, out);
    return out;
}

// The extension starts at the first dot and case is ignored: PLAN.ABC matches .abc, but
// plan.v2.abc does not, since its text from the first dot is .v2.abc.
bool CONVERT_HasExtension(const std::string& name, const std::string& ext) {
    const size_t dot = name.find('.');
    if (dot == std::string::npos) return false;
    const std::string own = name.substr(dot);
    // Both texts end within the 20 characters compared, or agree on all 20.
    return strncasecmp(own.c_str(), ext.c_str(), 20) == 0;
}

// Here the last dot counts: plan.v2.abc with .xyz becomes plan.v2.xyz, and a name without a dot
// simply gains the extension.
std::string CONVERT_OutputName(const std::string& name, const std::string& ext) {
    const size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ext;
}

// Only exactly 1 takes string 5584; 0 takes 5585 like any larger count.
std::string CONVERT_ReportText(int converted) {
    return std::to_string(converted) + " " + SS_Text(converted == 1 ? 5584 : 5585);
}

short CONVERT_Batch::ConvertOne(const std::string& from, const std::string& to) {
    // The window count and current window are noted before the import, so that a failed one can
    // tell a window it opened from one that was already there.
    const short before = WINDOW_CountDrawings();
    const short previous = globals ? globals->m_curWindow : short(-1);
    FileNameSpec source(from.c_str());
    input->_useSelection = 0;
    if (!input->Import(&source)) {
        // A window made for the read goes with it.
        if (WINDOW_CountDrawings() > before && globals && globals->m_curWindow != previous)
            WINDOW_CloseWindow(globals->m_curWindow);
        return 0;
    }
    // Remembered before the export, so the window closed at the end is the imported one whatever
    // is current by then.
    const short window = globals ? globals->m_curWindow : short(-1);
    VIEW_Change(9);
    FileNameSpec target(to.c_str());
    output->_useSelection = 0;
    const short ok = output->Export(target);
    if (ok) {
        if (output->IsAscii()) output->PostAscii(to.c_str(), lineEnd.c_str(), 0);
        if (output->GetFileType() == 32) SYS_SetResourceInfo(to, 32);
    }
    // Closed whether or not the export worked, so a long run does not pile up windows.
    WINDOW_CloseWindow(window);
    return ok ? 1 : 0;
}

// Returns false when a filter or the input folder is missing, or when no output is chosen; failed
// or skipped files and a stop through progress still end in true. inFolder is joined to the names
// as it stands, so it must already end in a slash.
bool CONVERT_Batch::Run() {
    if (!input || !output || inFolder.empty()) return false;
    const std::vector<std::string> names = CONVERT_ListTree(inFolder);
    const std::string inExt = std::string(".") + input->PostFix();
    const std::string outExt = std::string(".") + output->PostFix();
    // Every input of the run, by device and inode, so that no output replaces one.
    std::set<FileId> inputs;
    for (auto const& name : names)
        if (FileId id; CONVERT_HasExtension(name, inExt) && IdOf(inFolder + name, id))
            inputs.insert(id);
    std::set<std::string> written;
    bool chosen = !outFolder.empty();
    const size_t n = names.size();
    for (size_t i = 0; i < n; ++i) {
        // The fraction counts all listed names, matching or not: four names report 0, 0.25, 0.5
        // and 0.75.
        if (progress && !progress(double(i) / double(n))) break;
        const std::string& name = names[i];
        if (!CONVERT_HasExtension(name, inExt)) continue;
        if (rasterTarget) {
            const std::string to = rasterTarget(name);
            if (to.empty()) return false;
            FileId id;
            // Comparing identities rather than paths also catches an output that reaches an input
            // through a link. A target that does not exist yet cannot be an input.
            if (IdOf(to, id) && inputs.count(id)) {
                skipped.push_back(SS_Text(kStr5591_NotWrittenItWould) + " " + to);
                continue;
            }
            if (PictClass::Convert(inFolder + name, to))
                ++converted;
            else if (failed)
                failed(name);
            continue;
        }
        // The folder is asked for at the first matching file, so a run that finds none never
        // prompts.
        if (!chosen) {
            outFolder = chooseOutput ? chooseOutput() : std::string();
            if (outFolder.empty()) return false;
            if (outFolder.back() != '/') outFolder += '/';
            chosen = true;
        }
        const std::string to = outFolder + CONVERT_OutputName(name, outExt);
        FileId id;
        if (IdOf(to, id) && inputs.count(id)) {
            skipped.push_back(SS_Text(kStr5591_NotWrittenItWould) + " " + to);
            continue;
        }
        // Inputs a.abc and a.ABC both map to one output name; the first claims it, even if its
        // conversion then fails, and the second is reported as skipped.
        if (!written.insert(to).second) {
            skipped.push_back(SS_Text(kStr5592_NotWrittenThisRun) + " " + to);
            continue;
        }
        std::error_code ec;
        // Recreates the input's subfolders under the output folder. The error code is not examined
        // here, and it keeps the call from throwing.
        std::filesystem::create_directories(std::filesystem::path(to).parent_path(), ec);
        if (ConvertOne(inFolder + name, to))
            ++converted;
        else if (failed)
            failed(name);
    }
    return true;
}
