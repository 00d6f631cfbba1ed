#pragma once
// A render material: five shader slots (reflectance, transparency, displacement, colour,
// texture space) over an engine material, the five quick properties mapped onto shader
// arguments by edit records, the faces it dresses, and its stored forms (a drawing-file record
// and a material file, ".pwm").

#include "model/render/kvoshader.h"
#include "model/render/previewsettings.h"
#include "model/render/renderlibitem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct _EditData {
    short Enable = 0;
    char ArgName[32] = "";
    char ArgShType[32] = "";
    unsigned ArgShClass = 0;
    char Label[32] = "";
    void Clear() { *this = _EditData(); }
};

class kvoRenderDecal;

class kvoRenderMaterial : public kvoMaterialSpec {
public:
    // A material read from a library file (its path recorded, empty slots filled with defaults);
    // no path gives the empty material.
    explicit kvoRenderMaterial(const char* path = nullptr);
    explicit kvoRenderMaterial(const kvoMaterialSpec& spec);
    kvoRenderMaterial(const kvoRenderMaterial& other);
    kvoRenderMaterial& operator=(const kvoRenderMaterial& other);
    ~kvoRenderMaterial() override;

    short CopyShaders(const kvoRenderMaterial& other);
    // Reads the library file into the material (its path recorded, empty slots filled with
    // defaults); 1 when the file was read, 0 for no path or a file that cannot be read.
    short kvoRenderMaterialInit(const char* path);
    void kvoRenderMaterialCleanup();

    kvoShader* GetShader(unsigned classId) const;
    kvoShader* GetShader(unsigned classId, const char* type, short& created);
    void* GetColorPtr() const { return m_color ? m_color->GetShPtr() : nullptr; }
    void* GetReflPtr() const { return m_refl ? m_refl->GetShPtr() : nullptr; }
    void* GetTransPtr() const { return m_trans ? m_trans->GetShPtr() : nullptr; }
    void* GetDisplPtr() const { return m_displ ? m_displ->GetShPtr() : nullptr; }
    void* GetTxSpacePtr() const { return m_txSpace ? m_txSpace->GetShPtr() : nullptr; }
    kvoShaderColor* Color() const { return m_color; }
    kvoShaderRefl* Refl() const { return m_refl; }
    kvoShaderTrans* Trans() const { return m_trans; }
    kvoShaderDispl* Displ() const { return m_displ; }
    kvoShaderTxSpace* TxSpace() const { return m_txSpace; }
    void* EngineMaterial() const { return m_material; }
    // Makes the engine material when there is none; 1 when there is one.
    short EnsureEngineMaterial();

    short _SetShader(unsigned classId, kvoShader* shader);
    // Chains a decal into the engine material over what it shows (decals stack in the order
    // added); null drops every decal, the material's own colour and reflectance back in place.
    // Defined with the decals.
    short AddDecal(kvoRenderDecal* decal);
    size_t DecalChainShaders() const { return m_decalChain.size(); }
    short SetShaderColor(kvoShaderColor* shader, kvoShaderColor** out = nullptr);
    short SetShaderRefl(kvoShaderRefl* shader, kvoShaderRefl** out = nullptr);
    short SetShaderTrans(kvoShaderTrans* shader, kvoShaderTrans** out = nullptr);
    short SetShaderDispl(kvoShaderDispl* shader, kvoShaderDispl** out = nullptr);
    short SetShaderTxSpace(kvoShaderTxSpace* shader, kvoShaderTxSpace** out = nullptr);
    short SetShader(kvoShader* shader, kvoShader** out = nullptr);
    short SetShader(unsigned classId, const char* type, kvoShader** out = nullptr);
    static kvoShader* AllocShader(unsigned classId, const char* type);
    // The classes a material has a slot for: colour, reflectance, transparency, displacement and
    // texture space (1 to 5).
    static bool _IsValidMatShaderClassId(unsigned classId) { return classId >= 1 && classId <= 5; }
    // The title (when given), then each present slot shader's argument dump (reflectance,
    // transparency, displacement, colour, texture space; the first without a title line, the
    // others under an empty one); _DebugDumpToMsgLog writes them as debug messages.
    std::vector<std::string> _DebugDumpLines(const char* title);
    void _DebugDumpToMsgLog(const char* title);

    short SetColor(RGB8 colour, short force);
    short SetColor(RGBFloat colour, short force);
    short UseEntityColor() const;
    short SetUseEntityColor(short on);

    short GetReflectivity(double& v) const;
    short GetTransparency(double& v) const;
    short GetRoughness(double& v) const;
    short GetScale(double& v) const;
    short GetTextureFile(char* buf, unsigned size) const;
    short SetReflectivity(double v);
    short SetTransparency(double v);
    short SetRoughness(double v);
    short SetScale(double v);
    short SetTextureFile(const char* name);
    const char* GetReflLabel() const;
    const char* GetTransLabel() const;
    const char* GetRoughLabel() const;
    const char* GetScaleLabel() const;
    const char* GetTextureLabel() const;

    _EditData& Edit(int i) { return m_edit[i]; }
    const _EditData& Edit(int i) const { return m_edit[i]; }
    short WholeEntity() const { return m_wholeEntity; }
    void SetWholeEntity(short on) { m_wholeEntity = on ? 1 : 0; }
    std::vector<int32_t>& FaceIds() { return m_faceIds; }
    const std::vector<int32_t>& FaceIds() const { return m_faceIds; }
    CPreviewSectionInfo& PreviewSettings() { return m_preview; }
    void SetPreviewShapeType(const char* shape) { m_preview.shape = shape ? shape : ""; }

    short Write(long file, char mode, short fileVersion);
    short Read(long file, char mode);

    short ReadSpecFile(const char* path) override;
    short WriteSpecFile(const char* path = nullptr, const char* category = nullptr,
                        const char* name = nullptr) override;
    void _kvoRenderMaterialPostFixup();

private:
    enum { kRefl, kTrans, kRough, kScale, kTexture };
    kvoShader* Target(int record, unsigned defaultClass) const;
    template <typename Fallback>
    short SetQuick(int record, unsigned defaultClass, unsigned fallbackClass,
                   const char* fallbackType, double value, Fallback fallback);
    // Puts a shader of the slot's class into its slot, destroying or handing out the old one.
    void Place(unsigned classId, kvoShader* shader, kvoShader** out);
    void CopySlots(const kvoRenderMaterial& other);

    _EditData m_edit[5];
    kvoShaderRefl* m_refl = nullptr;
    kvoShaderTrans* m_trans = nullptr;
    kvoShaderDispl* m_displ = nullptr;
    kvoShaderColor* m_color = nullptr;
    kvoShaderTxSpace* m_txSpace = nullptr;
    void* m_material = nullptr;
    unsigned char m_legacyFlag = 0;
    kvoShaderRefl* m_legacyRefl = nullptr;
    std::vector<int32_t> m_faceIds;
    short m_wholeEntity = 1;
    // What chained decals made: per decal an inner and a decal combiner (reflectance), the
    // colour the engine material shows, and the reflectance the first decal lies on.
    std::vector<std::unique_ptr<kvoShaderRefl>> m_decalChain;
    std::vector<std::unique_ptr<kvoShaderColor>> m_decalColours;
    std::unique_ptr<kvoShaderRefl> m_decalBaseRefl;
    CPreviewSectionInfo m_preview;
};
