#pragma once
// The relations between a document's variables: which variable's expression names which other
// variable, recorded while an expression is committed, searched for loops, followed when a value
// changes, and kept in the drawing file's variable relations block. Each document has its own
// store beside varList.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class DimenClass;
class EntData;
class VarEquation;

// The pairs (dependent, referenced): the expression of the variable named dependent names the
// variable named referenced. Pairs are held by name only; in store order the dependents run
// byte-wise ascending, and a dependent's pairs keep the order they were added in. A pair is held
// once.
class VarRelationStore {
public:
    using Pair = std::pair<std::string, std::string>;

    // Adds the pair after the dependent's others; false when it is held already.
    bool Add(const std::string& dependent, const std::string& referenced);
    // Removes every pair of the dependent.
    void EraseKey(const std::string& dependent);
    // Renames a variable in every pair that names it (as dependent or referenced).
    void Rename(const std::string& from, const std::string& to);
    void Clear();

    size_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }
    bool Holds(const std::string& dependent, const std::string& referenced) const;
    // Every pair in store order.
    std::vector<Pair> Pairs() const;
    // What a dependent's expression names, in the order added; null when nothing.
    const std::vector<std::string>* Referenced(const std::string& dependent) const;
    // The dependents of a referenced name, byte-wise ascending (their store order); null when none.
    const std::set<std::string>* Dependents(const std::string& referenced) const;

    bool operator==(const VarRelationStore& other) const {
        return m_byDependent == other.m_byDependent;
    }

private:
    std::map<std::string, std::vector<std::string>> m_byDependent;
    std::map<std::string, std::set<std::string>> m_byReferenced;
    size_t m_size = 0;
};

// The current document's store, or null until one is needed; swapped with the other document
// globals when a drawing window becomes current.
inline VarRelationStore* varRelations = nullptr;
// The current document's store, made when it has none.
VarRelationStore& VAR_Relations();
// Deletes a store; null does nothing.
void VAR_FreeRelations(VarRelationStore* store);

// ---- Recording the relations of one expression

// The check in progress: only while it runs does the evaluator's report of a variable it met
// become a relation.
struct VarRelationCheck {
    bool checking = false;
    std::string name;                    // the variable under check
    std::vector<std::string> referenced; // what its expression named, each once
};
inline VarRelationCheck& VAR_RelationCheck() {
    static VarRelationCheck check;
    return check;
}
// Called by the expression evaluator for each variable of varList an expression names.
inline void DLG_EQU_AddRelation(std::string name) {
    VarRelationCheck& c = VAR_RelationCheck();
    if (!c.checking) return;
    for (const std::string& held : c.referenced)
        if (held == name) return;
    c.referenced.push_back(std::move(name));
}
// Starts the check of a variable's expression: its earlier pairs go.
void VAR_StartCheckVariables(const std::string& name);
// Ends the check: what the expression named becomes the variable's pairs.
void VAR_StopCheckVariables();

// ---- Types, rows and values

// The variable types the relations follow (user variables); dimensions' variables never take
// part.
inline bool VAR_IsTrackedType(short type) {
    return type == 5;
}
// Whether a variable is a row for a sketch (null: any) and a filter code (0 every kind, 1
// linear, 2 diameter and radial, 3 angle, 4 user). A user variable of no sketch passes for
// every sketch when shareUnowned is not 0. 1 or 0.
short _VarIsDisplayed(VarEquation* var, EntData* sketch, unsigned filter, short shareUnowned);
// Reads a text that is one number and nothing else (blanks aside).
bool VAR_ReadNumber(const char* text, double* value);
// Stores a result typed in the current length unit as the variable's value in inches: an angle
// is never converted, a diameter's variable holds half.
void VAR_StoreTypedValue(VarEquation* var, double typed);
// The value as the user reads it, in the current length unit (a diameter's doubled).
double VAR_ShownValue(const VarEquation* var);

// ---- Loops

// Finds the loops the pairs reached from a variable run into. Pairs that can reach no loop are
// never walked, so a search costs the length of the path it follows.
class VarLoopFinder {
public:
    explicit VarLoopFinder(const VarRelationStore& store);
    // 1 when the relations reached from name come back to a variable on path (name appended to
    // it): the loop text (the path from its second entry, each followed by " , ", then the
    // variable met again) is appended to loop.
    short Find(const std::string& name, std::vector<std::string> path, std::string& loop);

private:
    bool ReachesLoop(const std::string& name) const;
    const VarRelationStore& m_store;
    std::set<std::string> m_reachesLoop;
};

// ---- Propagation

// Recomputes, once each and after everything they name that changed, the rows of tracked type
// that depend on name through the store, following the store also through names no row has.
// A row's value changes only when its expression evaluates to one number. The rows recomputed,
// in order.
long VAR_UpdateRelatedEquations(const VarRelationStore& store, const std::string& name,
                                const std::vector<VarEquation*>& rows);

// ---- The drawing file's block

// Version 1, a 16-bit pair count (at most 32767 pairs are written) and each pair's dependent and
// referenced names as counted strings, in store order.
void DLG_EQU_WriteVarRelations(long stream, char mode);
// Reads the block and adds its pairs to the current document's store (pairs it holds already
// are not added again). The version when it is 0 or less (nothing more is read), else the pair
// count; -1 when the block is damaged or cut short (a count or a length past what the stream
// holds), the store left as it was.
short DLG_EQU_ReadVarRelations(long stream, char mode);

// ---- Sketches

// Pushes the variables into a sketch and marks it and what depends on it for regeneration.
void UpdateSketch(EntData* sketch, short flag);
// Updates every sketch that uses the changed dimension, or every sketch for null.
void DCM_UpdateAllSketches(DimenClass* changed);
