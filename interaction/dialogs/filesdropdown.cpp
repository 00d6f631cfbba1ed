// The picture-file drop-down, its registry and the copy of a picked picture into its folder.

#include "interaction/dialogs/filesdropdown.h"

#include "foundation/base/strutil.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/copyfiletofolder.h"
#include "model/exchange/folder_c.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_toolkit.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kImageExtensions[] = {".bmp", ".jpg", ".lwi", ".tif", ".tga", ".jpeg"};

std::vector<kvoFilesDropDownControl*>& Live() {
    static std::vector<kvoFilesDropDownControl*> live;
    return live;
}

// Set while any drop-down handles an event: copying and re-reading change selections, whose
// events must not start another copy.
bool gBusy = false;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

} // namespace

kvoFilesDropDownControl::kvoFilesDropDownControl(kvoDialog* dialog, unsigned id, unsigned flags,
                                                 const kvoRect& rect, const char* font, short size,
                                                 short style, short folderId, std::string filter)
    : kvoDropDownControl(dialog, id, flags, rect, font, size, style), m_folder(folderId),
      m_filter(std::move(filter)) {
    Live().push_back(this);
    if (kvoFilesDropDownControl* analog = _FindAnalogDDControl(this)) {
        // The other list as it stands, names appended to it included.
        short count = 0;
        if (analog->m_sysObj && SYS_GetDropDownItemCount(analog->m_sysObj, &count))
            for (short i = 0; i < count; ++i) {
                char text[128] = {};
                SYS_GetDropDownItem(analog->m_sysObj, i, text, 1, nullptr);
                AddItem(text, 0);
            }
        kvoDropDownControl::_SetCurItem(0u);
        m_shown = 0;
    } else {
        ReRead(true);
    }
}

kvoFilesDropDownControl::~kvoFilesDropDownControl() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

const std::vector<kvoFilesDropDownControl*>& kvoFilesDropDownControl::Registered() {
    return Live();
}

bool kvoFilesDropDownControl::Lists(const std::string& name, bool images) const {
    if (m_filter.empty()) {
        if (!images) return true;
        // Camera files are often upper case: the usual kinds match in any case.
        const std::string lower = Lower(name);
        for (const char* e : kImageExtensions)
            if (lower.find(e) != std::string::npos) return true;
        return false;
    }
    // Only pieces ended by ";" are extensions.
    size_t from = 0;
    for (size_t end = m_filter.find(';'); end != std::string::npos;
         from = end + 1, end = m_filter.find(';', from))
        if (name.find("." + m_filter.substr(from, end - from)) != std::string::npos) return true;
    return false;
}

void kvoFilesDropDownControl::ReRead(bool images) {
    Reset();
    kvoFolder folder(m_folder, "", "", 1, 31);
    // A picture copied in since the folder was last listed is found.
    folder.Reload(1);
    folder.Sort(1);
    SetRedraw(0);
    AddItem(SS_Text(kStr3691_None).c_str(), 0);
    AddItem(SS_Text(kStr5332_AddPicture).c_str(), 0);
    std::string name;
    for (int i = 0; i < folder.Qty(); ++i)
        if (folder.GetName(i, name) && name.find('/') == std::string::npos && Lists(name, images))
            AddItem(name.c_str(), 0);
    kvoDropDownControl::_SetCurItem(0u);
    m_shown = 0;
    SetRedraw(1);
}

int kvoFilesDropDownControl::ReReadAll(short folderId) {
    const std::vector<kvoFilesDropDownControl*> live = Live();
    for (kvoFilesDropDownControl* c : live) {
        if (c->m_folder != folderId) continue;
        char kept[256] = {};
        const bool had = c->GetCurItem(kept, sizeof kept) != 0;
        c->ReRead(true);
        if (had) c->SetCurItem(kept);
    }
    return int(Live().size());
}

int kvoFilesDropDownControl::AddNewItem(const char* name, short folderId) {
    for (kvoFilesDropDownControl* c : Live())
        if (c->m_folder == folderId) c->AddItem(name ? name : "", 0);
    return int(Live().size());
}

kvoFilesDropDownControl*
kvoFilesDropDownControl::_FindAnalogDDControl(kvoFilesDropDownControl* control) {
    for (kvoFilesDropDownControl* c : Live()) {
        if (c == control) return nullptr;
        if (c->m_folder == control->m_folder && c->m_filter == control->m_filter) return c;
    }
    return nullptr;
}

short kvoFilesDropDownControl::GetCurItem(char* buffer, short size) {
    unsigned index = 0;
    char text[256] = {};
    if (!kvoDropDownControl::GetCurItem(&index, text, sizeof text) || index == 0) return 0;
    if (buffer && size > 0) STR_NZCopy(buffer, text, unsigned(size));
    return 1;
}

short kvoFilesDropDownControl::GetCurItem(unsigned* index, char* buffer, short size) {
    return kvoDropDownControl::GetCurItem(index, buffer, size);
}

unsigned kvoFilesDropDownControl::CurIndex() {
    unsigned index = 0xFFFFFFFFu;
    if (!kvoDropDownControl::GetCurItem(&index, nullptr, 0)) return 0xFFFFFFFFu;
    return index;
}

short kvoFilesDropDownControl::_SetCurItem(unsigned index) {
    const short r = kvoDropDownControl::_SetCurItem(index);
    m_shown = CurIndex();
    return r;
}

short kvoFilesDropDownControl::_SetCurItem(const char* text) {
    const short r = kvoDropDownControl::_SetCurItem(text);
    m_shown = CurIndex();
    return r;
}

short kvoFilesDropDownControl::_HandleEvent(kvoDialog* dialog, kvoEvent& event) {
    if (gBusy) return 0;
    gBusy = true;
    const short r = kvoDropDownControl::_HandleEvent(dialog, event);
    if (event.Reason() == short(kEvSelChange)) {
        unsigned index = 0;
        char text[256] = {};
        kvoDropDownControl::GetCurItem(&index, text, sizeof text);
        // The entry that adds a picture is always the second.
        if (index == 1) {
            char name[256] = {};
            if (CopyFileToFolder(name, m_folder, m_filter.empty() ? 80 : 66)) {
                ReReadAll(m_folder);
                SetCurItem(name);
            } else {
                SetCurItem(m_shown);
            }
        }
        m_shown = CurIndex();
    }
    gBusy = false;
    return r;
}
