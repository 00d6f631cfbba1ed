#pragma once
// LEAST FORM of the picture-file drop-down of the render dialogs, until they are built: "None",
// the entry that adds a picture, then the pictures of an application folder. Adding asks a
// responder (a test's script) for the file to copy into the user's copy of the folder; without
// one, or when the copy fails, the previous entry stays current.

#include "modeling/base/filemgr/appfolders.h"
#include "modeling/base/istring/istring.h"
#include "modeling/files/folder_c.h"
#include "modeling/ui/ctrllist.h"
#include "modeling/ui/kvoevent.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

// Names the picture to add: a path, or empty for none.
using FilesDropDownResponder = std::function<std::string()>;
inline FilesDropDownResponder& FilesDropDownResponderSlot() {
    static FilesDropDownResponder responder;
    return responder;
}

class kvoFilesDropDownControl : public kvoDropDownControl {
public:
    kvoFilesDropDownControl(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect,
                            const char* font, short size, short style, short folderId,
                            const char* filter)
        : kvoDropDownControl(dialog, id, flags, rect, font, size, style), m_folder(folderId),
          m_filter(filter ? filter : "") {
        Load();
    }

    // The current entry's text, unless it is one of the two fixed entries.
    short GetCurItem(char* buffer, short size) {
        unsigned index = 0;
        if (!kvoDropDownControl::GetCurItem(&index, buffer, size)) return 0;
        return index >= 2;
    }
    using kvoDropDownControl::GetCurItem;

    // Lists the folder again, keeping the current file when it is still there.
    void Load() {
        char kept[256] = {};
        const bool had = GetCurItem(kept, sizeof kept) != 0;
        Reset();
        AddItem(SS_Text(3691).c_str(), 0);
        AddItem(SS_Text(5332).c_str(), 0);
        kvoFolder folder(m_folder, "", "", 1, 31);
        // A picture just copied in is listed although the listing was cached.
        folder.Reload(1);
        folder.Sort(1);
        std::string name;
        for (int i = 0; i < folder.Qty(); ++i)
            if (folder.GetName(i, name) && name.find('/') == std::string::npos && Listed(name))
                AddItem(name.c_str(), 0);
        if (had) SetCurItem(kept);
        m_previous = CurIndex();
    }

protected:
    short _HandleEvent(kvoDialog* dialog, kvoEvent& event) override {
        const short r = kvoDropDownControl::_HandleEvent(dialog, event);
        if (event.m_group != 14 || event.m_reason != 0xE00) return r;
        if (CurIndex() == 1) Add();
        m_previous = CurIndex();
        return r;
    }

private:
    unsigned CurIndex() {
        unsigned index = 0xFFFFFFFFu;
        char text[4];
        if (!kvoDropDownControl::GetCurItem(&index, text, sizeof text)) return 0xFFFFFFFFu;
        return index;
    }
    bool Listed(const std::string& name) const {
        if (!m_filter.empty())
            return name.size() >= m_filter.size() &&
                   name.compare(name.size() - m_filter.size(), m_filter.size(), m_filter) == 0;
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        for (const char* ext : {".bmp", ".jpg", ".lwi", ".tif", ".tga", ".jpeg"}) {
            const std::string e(ext);
            if (lower.size() > e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0)
                return true;
        }
        return false;
    }
    void Add() {
        auto& responder = FilesDropDownResponderSlot();
        const std::string from = responder ? responder() : std::string();
        std::error_code ec;
        const std::string user = _GetUserDirectory();
        if (!from.empty() && !user.empty()) {
            const std::filesystem::path folder = _QueryFolderPath(m_folder, user);
            std::filesystem::create_directories(folder, ec);
            const std::filesystem::path to = folder / std::filesystem::path(from).filename();
            if (!ec &&
                std::filesystem::copy_file(from, to,
                                           std::filesystem::copy_options::overwrite_existing, ec) &&
                !ec) {
                Load();
                if (SetCurItem(to.filename().string().c_str())) return;
            }
        }
        SetCurItem(m_previous);
    }

    short m_folder;
    std::string m_filter;
    unsigned m_previous = 0xFFFFFFFFu;
};
