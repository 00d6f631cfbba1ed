#pragma once
// The dialog that asks for the category and name under which a material goes into the material
// library. It writes nothing but the category it remembers; its caller writes the material's
// file. A system material's name is refused, a user material's is replaced only when the user
// says so, and a name that would put the file outside the library (a "/", "..", a NUL byte)
// keeps OK greyed.

#include "interaction/ui/dialogc.h"

#include <functional>
#include <string>

// A test's script in place of the modal loop.
using DLG_AddMatToLibScript = std::function<void(kvoDialog& dialog)>;
DLG_AddMatToLibScript& DLG_AddMatToLibScriptSlot();

class kvoAddMaterialToLibDlgC : public kvoDialog {
public:
    enum : unsigned {
        kCategories = 101,
        kCategoryLabel = 102,
        kCategory = 103,
        kNameLabel = 104,
        kName = 105
    };
    kvoAddMaterialToLibDlgC(unsigned value1, unsigned value2, unsigned value3);
    ~kvoAddMaterialToLibDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short Manage() override;

    const char* MatCategory() const { return m_category.c_str(); }
    const char* MatName() const { return m_name.c_str(); }
    void MatCategory(const char* text) { m_category = std::string(text ? text : "").substr(0, 31); }
    void MatName(const char* text) { m_name = std::string(text ? text : "").substr(0, 63); }

    // A category or name that can go into a library file name.
    static bool FitsFileName(const std::string& text);
    bool _DataIsValid() const;

private:
    short _OnOK();
    std::string m_category;
    std::string m_name;
    int m_categories = 0;
};

// Installs the dialog as the render model's question for a material going into the library.
void DLG_InstallAddMatToLib();
