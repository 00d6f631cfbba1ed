#pragma once
// The Mass Properties dialog of the selected solids (one at a time or all together), with its
// material database, and the Add Material dialog it opens. OK writes changed densities and
// materials, optionally makes centroid points and principal-axis lines (one undo command) and
// a text report.

#include "interaction/dialogs/massprop.h"
#include "interaction/dialogs/matdb.h"
#include "interaction/ui/ctrllist.h"

#include <string>
#include <vector>

class kvoCheckBtnControl;
class kvoEditControl;

// The density label with its unit, as the Mass Properties dialog last showed it.
extern char TXTDensity[32];

class kvoAddMaterialDlgC : public kvoDialog {
public:
    enum : unsigned {
        kCategoryEdit = 102,
        kCategoryList = 103,
        kNameEdit = 105,
        kDensityEdit = 107
    };
    kvoAddMaterialDlgC(kvoDialog* parent, unsigned userValue, unsigned flags,
                       kvoMaterialProps* material);
    ~kvoAddMaterialDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    char category[255] = {};
    char name[255] = {};
    double density = 0;

private:
    void _VerifyValidDlg();
    kvoDropDownControl* m_categories = nullptr;
    kvoEditControl* m_category = nullptr;
};

class kvoMassProp3DDlgC : public kvoDialog {
public:
    enum : unsigned {
        kObjects = 101,
        kMaterials = 102,
        kWeight = 103,
        kDensity = 108,
        kVolume = 105,
        kUnits = 136,
        kGramsOunces = 137,
        kReport = 138,
        kCentroids = 139,
        kAxes = 140,
        kAddMaterial = 141,
        kRemoveMaterial = 142
    };
    kvoMassProp3DDlgC(kvoList& solids, unsigned userValue, unsigned flags);
    ~kvoMassProp3DDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    kvoMaterialDB& MaterialDB() { return materialDB; }
    long ObjectCount() const { return objects.Qty(); }
    CMassPropObj* Object(long i) const { return static_cast<CMassPropObj*>(objects.Data(i)); }
    CMassPropObj* Current() const { return curObj; }
    kvoMaterialProps* CurrentMaterial() const { return curMaterial; }
    short Units() const { return units; }
    // The grams or ounces factor: 1, or 1000 (metric) or 16 when masses show in grams or ounces.
    double _QryGramOuncePer() const;
    std::string _GetWtLbl() const;
    std::string _GetDensityLbl() const;
    std::string _GetMoILbl() const;
    // The report's lines of one object.
    std::vector<std::string> ObjectReport(const CMassPropObj* obj) const;

private:
    void _LoadObjDropDown();
    void _LoadMatDropDown();
    void _ObjSelChange(short full);
    void _MatSelChange(short full);
    void _RefreshMPValues(short full);
    void _Dump3DMassProperties() const;
    void Shown();
    void ChooseObject();
    void ChooseMaterial();
    void TypedDensity(kvoEvent& event);
    void ChooseUnits();
    void ToggleGramsOunces();
    void AddMaterial();
    void RemoveMaterial();
    void Ok();
    void Close(short result);

    kvoMaterialDB materialDB;
    kvoList objects;
    CMassPropObj* curObj = nullptr;
    CMassPropObj* prevObj = nullptr;
    kvoMaterialProps* curMaterial = nullptr;
    kvoDropDownControl* m_objects = nullptr;
    kvoDropDownControl* m_materials = nullptr;
    kvoDropDownControl* m_units = nullptr;
    kvoCheckBtnControl* m_gramsOunces = nullptr;
    kvoEditControl* m_density = nullptr;
    kvoCheckBtnControl* m_centroids = nullptr;
    kvoCheckBtnControl* m_report = nullptr;
    kvoCheckBtnControl* m_axes = nullptr;
    short units = 1;
    short useGramsOunces = 0;
    short m_filling = 0;
};

// Writes a text report: asks for the file (type 30), writes a temporary file beside it and
// renames it over the target; tells the user when it cannot be written. 1 when written.
short DLG_WriteTextReport(const std::vector<std::string>& lines);

// The Mass Properties dialog of the solids, run modally: 1 after OK.
short DLG_MassProperties3D(std::vector<EntData*> const& solids);
