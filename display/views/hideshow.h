#pragma once
// Hide and show: making entities invisible without deleting them and bringing them back, each
// change one undoable command; the ghosts that stand for hidden entities while the user picks
// the ones to show; and the walks that hide or show everything an entity was built from.

#include <vector>

class EntData;

// The palette's items, in order.
enum BlankItem : short {
    BLANK_HIDE = 0,
    BLANK_SHOW = 1,
    BLANK_SHOW_ALL = 2,
    BLANK_INVERT = 3,
    BLANK_SHOW_ONLY = 4,
    BLANK_HIDE_PARENTS = 5,
    BLANK_SHOW_PARENTS = 6,
};

// The ghosts of the hidden entities while a Show pick waits: each made shown directly and
// drawn in a colour 20 % of the way from the background to its own.
class BlankGhosts {
public:
    BlankGhosts() = default;
    ~BlankGhosts() { Remove(); }
    BlankGhosts(BlankGhosts const&) = delete;
    BlankGhosts& operator=(BlankGhosts const&) = delete;
    // Shows the ghosts; false when nothing is hidden.
    bool Show();
    // Puts the colours back and hides again the ghosts that were not picked.
    void Remove();
    bool Active() const { return !entities_.empty(); }

private:
    struct Saved {
        EntData* entity;
        unsigned char r, g, b;
    };
    std::vector<Saved> entities_;
};

// The actions on the current selection (each one undo command; nothing is recorded when
// nothing changes).
void BLANK_HideSelected();
void BLANK_ShowSelected();
void BLANK_OnAll();
void BLANK_Invert();
void BLANK_ShowOnly();
void BLANK_HideParentsOfSelected();
void BLANK_ShowParentsOfSelected();
// Hide or show every ancestor of an entity through its links, each once; link cycles end.
void BLANK_TurnOffParents(EntData* entity);
void BLANK_TurnOnParents(EntData* entity);
// Runs a palette item: picks (through the selection tool) what the item needs, applies it and
// clears the selection; ghosts never outlive the action.
void BLANK_uio(short item);
