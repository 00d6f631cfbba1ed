#pragma once
// The Rhino 3DM import: the archive read table by table into the model container, then the
// container dumped to "3dmInputResults.txt" while its layers become drawing layers and its
// objects entities of the current drawing, scaled to inches. An alert counts what was not
// imported.

#include "model/exchange/archive3dm/on_binaryfile.h"
#include "model/exchange/importreport.h"

#include <memory>
#include <string>
#include <vector>

class EntData;
class FileNameSpec;
class kvoFileFilterC;
class kvoList;
class kvoProgressDlgC;
class ASurfClass;

// One object of the object table; copies share the object.
class CModelObject {
public:
    void Destroy() { m_object.reset(); }
    std::shared_ptr<ON_Object> m_object;
    ON_3dmObjectAttributes m_attributes;
    // Writes the object's dump, then converts it.
    void Dump(ON_TextLog& log) const;
};

class CModelUserData {
public:
    ON_UUID m_uuid;
    std::vector<unsigned char> m_goo;
};

class COpenNurbsModel {
public:
    ~COpenNurbsModel() { Destroy(); }
    void Destroy();
    // Writes every table to the log; creates the drawing layers and converts the objects.
    void Dump(ON_TextLog& log);
    void DumpSummary(ON_TextLog& log);
    void DumpObjectTable(ON_TextLog& log);

    int m_3dm_file_version = 0;
    int m_3dm_file_length = 0;
    ON_String m_sStartSectionComments;
    ON_3dmProperties m_properties;
    ON_3dmSettings m_settings;
    std::vector<std::shared_ptr<ON_Object>> m_bitmap_table, m_material_table, m_group_table;
    std::vector<ON_Layer> m_layer_table;
    std::vector<ON_DimStyle> m_dimstyle_table; // version 6 styles; the others keep no id
    struct Light {
        std::shared_ptr<ON_Object> light;
        ON_3dmObjectAttributes attributes;
    };
    std::vector<Light> m_light_table;
    std::vector<CModelObject> m_object_table;
    std::vector<CModelUserData> m_userdata_table;
};

extern COpenNurbsModel model;

// Objects not imported, by kind: curves, surfaces, breps, points, annotations (all), meshes,
// others.
extern int Stats[7];
extern short rhino_2DTrimCurves;
extern short rhino_AutoHeal;
extern kvoProgressDlgC* rhino_progDlg;
// The alert of the last read that stopped at a failed step (empty when none); kept so that the
// import names the failure.
extern std::string rhino_failure;
// What the last read left out, as its one alert tells it: the object table's skipped and
// damaged entries, and the kinds the conversion could not make; and the texts it made of
// annotations, and the faces of breps it could not make.
extern FILE_ImportReport rhino_report;
extern long rhino_textsMade;
extern long rhino_facesLost;

void RhinoRead(FileNameSpec file, kvoFileFilterC* filter);
bool Read3dmFile(const char* path, COpenNurbsModel& model);
void HandleCurve(const CModelObject* owner, const ON_Object* curve, short flat, short scaleToUnits,
                 kvoList* collect);
void HandleMesh(const CModelObject* owner);
// A text block as a text entity (its annotation stays counted).
void HandleText(const CModelObject* owner, const ON_TextEntity& text);
// The faces of a brep as trimmed surfaces; a closed brep sewn into one solid with AutoHeal.
void HandleBrep(const CModelObject* owner, const ON_Brep& brep);
short rhino_MakePWsurface(const CModelObject* owner, const ON_NurbsSurface* surface,
                          kvoList* trims2D, kvoList* edges3D, ASurfClass** out);
void rhino_AssignAttributes(EntData* entity, const CModelObject* owner, short scaleToUnits);
// The text in Mac Roman, characters it lacks as "?"; at most size - 1 bytes and the end.
void rhino_WideToChar(const ON_wString& text, char* buffer, int size);
// Inches per unit of a 3DM unit system; 1 for no units, inches and unknown systems.
double rhino_InchesPerUnit(int unitSystem);
// The counters' summary, written to the log; empty when all are 0.
std::string rhino_Summary(const int stats[7]);
