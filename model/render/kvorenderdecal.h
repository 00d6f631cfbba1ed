#pragma once
// A decal (entity type 36): a picture laid on a face of a solid or surface for rendering, a
// rectangle placed at a face point, turned, bent around the surface by its wrap mode, its picture
// from a logo, its opacity from a mask and cut by a crop. It hangs below its body by a link of
// kind 99 and follows it when the body regenerates; it draws as its outline with its axes.

#include "model/entities/entdata.h"
#include "model/render/engine/li.h"
#include "model/render/kvoshader.h"

#include <cstdint>
#include <vector>

// One row of a mode table: id, name in decal files and the user interface, and the shader class a
// change to the mode creates (null: the user names it).
struct DECAL_MODETXT {
    unsigned short id;
    const char* name;
    const char* shaderClass;
};

enum : unsigned short {
    DECAL_WRAP_SHADER = 1,
    DECAL_WRAP_PLANAR = 2,
    DECAL_WRAP_CYLINDRICAL = 3,
    DECAL_WRAP_SPHERICAL = 4,
    DECAL_WRAP_NORMAL = 5,
    DECAL_MASK_SHADER = 101,
    DECAL_MASK_TEXT = 102,
    DECAL_MASK_STENCIL = 103,
    DECAL_MASK_FACTOR = 104,
    DECAL_LOGO_SHADER = 1001,
    DECAL_LOGO_IMAGE = 1002,
    DECAL_LOGO_COLOR = 1003,
    DECAL_CROP_SHADER = 2001,
    DECAL_CROP_TILE = 2002,
};

short DECAL_GetCropModeData(int index, DECAL_MODETXT& row);
short DECAL_GetWrapModeData(int index, DECAL_MODETXT& row);
short DECAL_GetMaskModeData(int index, DECAL_MODETXT& row);
short DECAL_GetLogoModeData(int index, DECAL_MODETXT& row);
const char* DECAL_CropModeIdToStr(unsigned short id, char* buf = nullptr, int size = 0);
const char* DECAL_WrapModeIdToStr(unsigned short id, char* buf = nullptr, int size = 0);
const char* DECAL_MaskModeIdToStr(unsigned short id, char* buf = nullptr, int size = 0);
const char* DECAL_LogoModeIdToStr(unsigned short id, char* buf = nullptr, int size = 0);
// Names are matched ignoring case; 0 for a name without a row.
unsigned short DECAL_CropModeStrToId(const char* name);
unsigned short DECAL_WrapModeStrToId(const char* name);
unsigned short DECAL_MaskModeStrToId(const char* name);
unsigned short DECAL_LogoModeStrToId(const char* name);

// The part of a decal that is copied and saved for undo as one piece.
struct DecalData {
    int32_t faceId = -1;
    double u = 0, v = 0;
    short lockNormal = 1;
    short autoWrap = 1;
    double rotation = 0;
    double width = 1, height = 1;
    unsigned short cropMode = 0, wrapMode = 0, maskMode = 0, logoMode = 0;
    char maskText[256] = "";
};

class kvoRenderDecal : public EntData {
public:
    // A new decal read from a decal file (null: the defaults).
    explicit kvoRenderDecal(const char* specFile = nullptr);
    kvoRenderDecal(const kvoRenderDecal& other);
    kvoRenderDecal& operator=(const kvoRenderDecal& other);
    ~kvoRenderDecal() override;

    // The default size for the default length unit, in inches.
    static double _DefWdHt();

    Pt3D GetLocation() const;
    Pt3D GetWrapCenter() const;
    double GetWrapRadius() const;
    Pt3D Normal() const;
    bool DataIsValid() const { return m_pts != nullptr && NumDefPts >= 2; }
    bool SetWrapRadius(double r);
    // A radius asked for before the decal has points, used by its first placement.
    double PendingWrapRadius() const { return m_pendingRadius; }

    void SetRotation(double degrees) { m_data.rotation = degrees; }
    void SetWidth(double w);
    void SetHeight(double h);
    double GetRotation() const { return m_data.rotation; }
    double GetWidth() const { return m_data.width; }
    double GetHeight() const { return m_data.height; }
    const DecalData& Data() const { return m_data; }
    DecalData& EditData() { return m_data; }

    unsigned short GetCropMode() const { return m_data.cropMode; }
    unsigned short GetWrapMode() const { return m_data.wrapMode; }
    unsigned short GetMaskMode() const { return m_data.maskMode; }
    unsigned short GetLogoMode() const { return m_data.logoMode; }
    // The name of the decal's mode, or of any id of that table (copied into buf when given);
    // null for an id without a row.
    const char* GetCropModeStr(char* buf = nullptr, int size = 0) const {
        return DECAL_CropModeIdToStr(m_data.cropMode, buf, size);
    }
    const char* GetWrapModeStr(char* buf = nullptr, int size = 0) const {
        return DECAL_WrapModeIdToStr(m_data.wrapMode, buf, size);
    }
    const char* GetMaskModeStr(char* buf = nullptr, int size = 0) const {
        return DECAL_MaskModeIdToStr(m_data.maskMode, buf, size);
    }
    const char* GetLogoModeStr(char* buf = nullptr, int size = 0) const {
        return DECAL_LogoModeIdToStr(m_data.logoMode, buf, size);
    }
    const char* GetCropModeStr(unsigned short id, char* buf, int size) const {
        return DECAL_CropModeIdToStr(id, buf, size);
    }
    const char* GetWrapModeStr(unsigned short id, char* buf, int size) const {
        return DECAL_WrapModeIdToStr(id, buf, size);
    }
    const char* GetMaskModeStr(unsigned short id, char* buf, int size) const {
        return DECAL_MaskModeIdToStr(id, buf, size);
    }
    const char* GetLogoModeStr(unsigned short id, char* buf, int size) const {
        return DECAL_LogoModeIdToStr(id, buf, size);
    }
    // The id of a mode's name, 0 when no row has it.
    unsigned short GetCropMode(const char* name) const { return DECAL_CropModeStrToId(name); }
    unsigned short GetWrapMode(const char* name) const { return DECAL_WrapModeStrToId(name); }
    unsigned short GetMaskMode(const char* name) const { return DECAL_MaskModeStrToId(name); }
    unsigned short GetLogoMode(const char* name) const { return DECAL_LogoModeStrToId(name); }
    bool SetCropMode(unsigned short id, short force);
    bool SetWrapMode(unsigned short id, short force);
    bool SetMaskMode(unsigned short id, short force);
    bool SetLogoMode(unsigned short id, short force);
    // The mode of the name (ignoring case) set without force; its id, whatever the setter did,
    // and 0 with nothing changed for a name without a row.
    unsigned short SetCropMode(const char* name);
    unsigned short SetWrapMode(const char* name);
    unsigned short SetMaskMode(const char* name);
    unsigned short SetLogoMode(const char* name);
    short SetCropAsTile(double sFuzz, double tFuzz);
    short SetCropAsShader(const char* typeName);
    short SetWrapAsShader(const char* typeName);
    short SetMaskAsShader(const char* typeName);
    short SetLogoAsShader(const char* typeName);
    short SetMaskAsStencil(const char* file);
    short SetLogoAsImage(const char* file);
    short SetMaskAsFactor(double f);
    // A text as the mask (mode 102): the mask table has no such mode, so nothing is stored and
    // the answer is 0.
    short SetMaskAsText(const char* text, const char* textData = nullptr);
    // With mask mode 102 the mask text, else empty; copied into buf (cut to size - 1) when given.
    const char* GetMaskText(char* buf = nullptr, int size = 0) const;
    short SetLogoAsColor(RGB8 c);
    short SetLogoAsColor() { return SetLogoAsColor(Color()); }
    double GetMaskFactor() const;
    // The names without their folder; empty for another mode.
    std::string GetMaskStencil() const;
    std::string GetLogoImage() const;
    RGB8 GetLogoAsColor() const;

    // A texture name resolved in the textures folder; a path is kept; an unknown name is kept
    // bare, with a warning in the log.
    static std::string _FixTextureFileName(const char* name);
    short WriteSpecFile(const char* file, const char* category, const char* name) const;
    short ReadSpecFile(const char* file);
    // Splits the texture into a mask (its fourth byte, scaled by factor, as red) and a logo
    // (the picture as it is), saved beside each other in the textures folder as the name's
    // stem followed by "Mask.jpg" and "Logo.jpg"; 1 when both were saved and taken.
    short ExtractMaskFromFile(const char* imageFile, double factor);

    // Places the decal at a face point: the wrap mode and radius from the curvatures when auto
    // wrap is on (or no radius is given), the outline and the texture space anew.
    short Regen(Pt3D point, Pt3D normal, double c1, double c2, double radius);
    short Regen() override;
    // The outline as point pairs (8 planar, 24 cylindrical, 40 spherical, none otherwise), and
    // the display points: the outline and three axes from the location.
    bool _CalcWrapPts(std::vector<Pt3D>& out) const;
    bool _CalcDrawPts(std::vector<Pt3D>& out, double size) const;
    bool _CalcXYAxis(Pt3D normal, Pt3D& right, Pt3D& up) const;
    // For the render: the picture projected along a coordinate axis (0 x, 1 y, 2 z; -1 the one
    // nearest the normal), pointing out of the face (an engine shader the caller destroys; null
    // when it cannot be made).
    LtShader _AxisProjection(int axis = -1) const;
    // For the render: a "uv" space as the picture over its face's parameters, centred on the
    // decal's place there (an engine shader the caller destroys; null when it cannot be made).
    LtShader _FaceParameters() const;
    void CalcDisplayPts(short mode, double tolerance) override;

    short Write(long file, char mode, short fileVersion) const;
    short Read(long file, char mode);
    short WriteOther(long file, char mode, short flavour) override;
    short ReadOther(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    short Modify(short mode, Matrix4 m, Pt3D* pt) override;
    // Keeps the picture's orientation on its face through a rotation.
    void ApplyRotation(const Matrix4& m);
    EntData* Copy(Matrix4 const& m) override;
    using EntData::Copy;
    char* GetSubName(char* buf, short len, short full) override;
    RGB8 Color() const override { return EntData::Color(); }
    void Color(RGB8 const& c) override;
    void Color(short r, short g, short b) override;

    // The body whose faces carry the decal: its kind-99 parent (a solid's history container).
    EntData* _GetDisplayParent() const;
    // The entity copies are linked below: a solid's history container (made when missing).
    EntData* _GetContainerParent() const;

    // The two decal shaders: the outer one (the picture cut by the crop, over the base colour)
    // is what a material takes in its colour place; the inner one is the logo under the mask.
    kvoShaderColor* Outer() { return &m_outer; }
    kvoShaderColor* Inner() { return &m_inner; }
    // Binds the chain again, each decal shader holding copies of the shaders it reads, with the
    // colour given as the base (what the surface shows outside the picture); 1 when every
    // argument took.
    short _SetBaseColor(LtShader base);

    kvoShaderColor* Logo() { return &m_logo; }
    kvoShaderTrans* Mask() { return &m_mask; }
    kvoShaderTrans* Crop() { return &m_crop; }
    kvoShaderTxSpace* TxSpace() { return &m_txSpace; }

private:
    void _InitData();
    short _SetShaderData(Pt3D origin, Pt3D centre);

    double m_maskFactor = 1.0;
    double m_pendingRadius = 0;
    DecalData m_data;
    kvoShaderColor m_outer;
    kvoShaderTxSpace m_txSpace;
    kvoShaderTrans m_crop;
    kvoShaderColor m_inner;
    kvoShaderColor m_logo;
    kvoShaderTrans m_mask;
};

class kvoRenderMaterial;
// Chains the object's decals into its materials for a render: a decal on a face whose
// material the object's render properties give goes into that material, any other into the
// material given; decals with materials of their own come after the others. 1.
short RENU_LoadMaterialDecals(EntData* entity, kvoRenderMaterial& material);
// The decals of the object that lie on the face, chained anew into the face's material.
short REN2_LoadFaceDecals(EntData* entity, long faceId, kvoRenderMaterial& material);
// Takes the decals out of every material of the drawing's render properties.
void ren2_ResetMaterialDecals();

// The transform command's matrix while the entities that follow what it moved regenerate, the
// identity otherwise; the shell installs it, as the transform tools sit above this layer.
inline Matrix4 (*DECAL_runningTransform)() = nullptr;

short DECAL_RecordVersion(short fileVersion);
// Makes the drawing reader rebuild decals from their records.
void DECAL_RegisterReader();
