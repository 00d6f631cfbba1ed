#pragma once
// The render properties of an object (entity type 34): one render material for the whole
// object or for faces of a solid, and the primitive flags handed to the renderer. A child of
// its owner by a link of kind 87; invisible, with nothing to draw or pick.

#include "model/entities/entdata.h"

class kvoRenderMaterial;
class kvoShaderTxSpace;

class kvoRenderProps : public EntData {
public:
    explicit kvoRenderProps(kvoRenderMaterial* material = nullptr, long faceId = -1);
    kvoRenderProps(const kvoRenderProps& other);
    kvoRenderProps& operator=(const kvoRenderProps& other);
    ~kvoRenderProps() override;

    void SetMaterial(kvoRenderMaterial* material);
    kvoRenderMaterial* GetMaterial(kvoRenderMaterial** out = nullptr) const;
    short SetTxSpace(kvoShaderTxSpace* space);
    kvoShaderTxSpace* GetTxSpace(kvoShaderTxSpace** out = nullptr) const;
    void SetFaceId(long id) { m_faceId = id; }
    long GetFaceId() const { return m_faceId; }

    short Write(long file, char mode, short fileVersion);
    short Read(long file, char mode, short version, long end);
    short WriteOther(long file, char mode, short flavour) override;
    short ReadOther(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    EntData* Copy(Matrix4 const& m) override;
    using EntData::Copy;
    char* GetSubName(char* buf, short len, short full) override;

    short m_edited = 0;
    short m_shadowCast = 1;
    short m_shadowReceive = 1;
    short m_doubleSided = 0;
    short m_backdrop = 0;
    short m_legacy = 0;

private:
    long m_faceId = -1;
    kvoRenderMaterial* m_material = nullptr;
};

// The record version written for a drawing-file version.
short RENPROPS_RecordVersion(short fileVersion);
// Makes the drawing reader rebuild render properties from their records.
void RENPROPS_RegisterReader();
