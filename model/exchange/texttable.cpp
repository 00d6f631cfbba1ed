// The text table file reader and writer.

#include "model/exchange/texttable.h"

#include "foundation/basics/replacefile.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "model/annotations/text.h"
#include "model/entities/entlist.h"
#include "model/entities/entselect.h"
#include "model/entities/enttypes.h"
#include "model/undo/undo.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_alert.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// True for an empty string too, as nothing but blanks is found in it.
bool Blank(const std::string& s) {
    return s.find_first_not_of(" \t") == std::string::npos;
}

void MakeText(const TEXT_Cell& cell, bool record) {
    if (Blank(cell.text) || !thelist) return;
    auto* text = new TextClass(cell.position, cell.text.c_str());
    // Height is set before Regen, so the text is regenerated at its final size, and only then put
    // into the list.
    text->SetHeight(float(cell.height), 1);
    text->Regen();
    thelist->Insert(text);
    // Recorded only when TEXT_ReadFile opened the undo list itself.
    if (record) text->Undo(UNDO_REMOVE, UndoFlagType(0));
}

bool WriteLine(FILE_ReplacingFile& out, EntData* e) {
    char name[256] = {};
    if (e->m_flags.type == ENT_TEXT) {
        auto* t = static_cast<TextClass*>(e);
        // A stored name wins over the text's own characters unless it is null or empty.
        const char* s = e->StoredName() && e->StoredName()[0] ? e->StoredName() : t->m_text;
        return out.Printf("%s\n", s);
    }
    e->GetName(name, short(sizeof name));
    return out.Printf("%s\n", name);
}

} // namespace

short TEXT_ReadFile(FileNameSpec file) {
    const std::string path = std::string(file.path) + file.name;
    std::string bytes;
    // A file that cannot be opened leaves bytes empty, which TEXT_Layout reports as not text, so
    // it ends in the same alert as an empty file.
    if (std::ifstream in(path, std::ios::binary); in) {
        std::stringstream s;
        s << in.rdbuf();
        bytes = s.str();
    }
    bool isText = false;
    const std::vector<TEXT_Cell> cells = TEXT_Layout(bytes, &isText);
    // Checked before the undo list is opened, so a rejected file leaves no command behind.
    if (!isText) {
        SYS_AlertDialog(1, SS_Text(kStr4391_FileIsEmptyOr).c_str(),
                        SS_Text(kStr4392_ImportTextTable).c_str());
        return 0;
    }
    // An import into the current drawing has its command open already: the texts join it.
    const bool own = undo && !undo->CommandOpen() &&
                     undo->InitList(SS_Text(kStr4393_ImportTextTable).c_str(), 1);
    for (const TEXT_Cell& cell : cells)
        MakeText(cell, own);
    // A list opened by the caller stays open, because closing it here would end the caller's
    // command early.
    if (own) undo->CloseList();
    return 1;
}

short TEXT_WriteFile(FileNameSpec file, short mode) {
    if (!thelist) return 0;
    const std::string path = std::string(file.path) + file.name;
    std::vector<EntData*> entities;
    if (mode == 3) {
        // An entity recorded more than once keeps its first place: A, B, A writes A, B. With no
        // selection the list stays empty and a file without lines is committed.
        const EntSelection* sel = ENTSEL_Current();
        for (int32_t i = 0; sel && sel->records && i < sel->count; ++i)
            if (EntData* e = sel->records[i].entity;
                e && std::find(entities.begin(), entities.end(), e) == entities.end())
                entities.push_back(e);
    } else {
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data(); e && e->CheckFlags()) entities.push_back(e);
    }
    FILE_ReplacingFile out(path);
    PROMPT_Message(4, 0, SS_Text(kStr4394_WritingTextTable).c_str());
    bool ok = out.Good();
    // After the first failure ok stays false, so no later line is written and Commit is not
    // called.
    for (EntData* e : entities)
        ok = ok && WriteLine(out, e);
    ok = ok && out.Commit();
    // Sent on success and failure alike, before the alert can open.
    PROMPT_Message(5, 0, nullptr);
    if (!ok) {
        SYS_AlertDialog(1, out.Told("The text table \"" + path + "\" could not be written").c_str(),
                        SS_Text(kStr4392_ImportTextTable).c_str());
        return 0;
    }
    return 1;
}
