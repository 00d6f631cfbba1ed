#pragma once
// The material editor for an object's material, and a material saved into the material
// library under a name and category the user gives. The dialogs live above the render model;
// each installs its own entry here, the shell the drawing's changed mark.

#include <string>

class EntData;
class kvoRenderMaterial;

struct RenderMaterialDialogs {
    // The material editor, modal, on the material in place (owner null when the material dresses
    // faces only): 1 for OK.
    short (*editMaterial)(kvoRenderMaterial* material, EntData* owner) = nullptr;
    // Asks for the name and category of a material going into the library: 1 for OK.
    short (*askNameAndCategory)(std::string* category, std::string* name) = nullptr;
    // The render library lists a material just saved.
    void (*addUserMaterial)(kvoRenderMaterial& material) = nullptr;
    // The current drawing marked changed.
    void (*markChanged)() = nullptr;
};
RenderMaterialDialogs& RENU_MaterialDialogs();

// Edits the object's main material (that of a render-properties entity itself); on OK the
// property editor follows, the material counts as edited and the drawing as changed. 1 on OK.
short RENU_EditMaterialDlg(EntData* entity);
// Asks for a name and category and saves the material into the library; the dialog's answer.
short RENU_AddMaterialToLibDlg(kvoRenderMaterial& material);
// The material written as a library file named by category and name in the first copy of the
// materials folder: a name with a folder in it keeps only its last part, and "." or ".." is
// refused. Written beside the file and renamed over it, so a failed write loses no older file.
// 1 when saved.
short RENU_AddMaterialToLib(kvoRenderMaterial& material, const std::string& category,
                            const std::string& name);
