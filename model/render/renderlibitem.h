#pragma once
// A render library item: a named, categorised library file of one kind (material, background,
// foreground, decal, environment map) with its cached preview picture, kept as a BMP file in
// the "pwi/" subfolder of its kind's folder.

#include "model/render/renderimage.h"

class EntData;
class EntSelection;

class kvoRenderSpec {
public:
    kvoRenderSpec(long kindFolderId, const char* path, const char* infoSection);
    kvoRenderSpec(const kvoRenderSpec& other);
    kvoRenderSpec& operator=(const kvoRenderSpec& other);
    virtual ~kvoRenderSpec() = default;

    virtual short ReadSpecFile(const char* path);
    virtual short WriteSpecFile(const char* path = nullptr, const char* category = nullptr,
                                const char* name = nullptr);
    virtual short Apply(EntData*) { return 0; }
    // Applies library item (this library item when null) to the selection, one entity at a time; a
    // material with apply-to-faces set dresses the picked faces of solids (facematerial.cpp).
    virtual short Apply(EntSelection* selection, kvoRenderSpec* spec);
    virtual bool IsValidSpec() const;
    virtual bool IsRenderableEnt(unsigned char type, unsigned char subtype) const;

    // The preview picture: the held image, else the cached file.
    const kvoRenderImage& GetPreviewImg();
    // Replaces the held preview picture (a new render of it; an empty image reads the cache
    // again next time).
    void SetPreviewImg(kvoRenderImage image) { m_preview = std::move(image); }
    // Deletes the cached preview file; 0 when it was deleted.
    int ClrPreviewImg();
    // The file's fixed preview picture ("Preview"/"ImgFile") as last looked up, possibly empty;
    // "@@NILFILE@@" until it has been.
    const char* PreviewImgFile() const { return m_imgFile; }
    void SetPreviewImgFile(const char* name);

    const char* GetInfoSection() const { return m_infoSection[0] ? m_infoSection : "Info"; }
    const char* Category(char* buf = nullptr, unsigned short len = 0) const;
    const char* Name(char* buf = nullptr, unsigned short len = 0) const;
    const char* FullName(char* buf = nullptr, unsigned short len = 0) const;
    const char* FileName() const { return m_path; }
    void SetFileName(const char* path);
    bool IsNoneCat() const;
    bool IsNoneName() const;
    void SetSysDefined(short on) { m_sysDefined = on ? 1 : 0; }
    short IsSysDefined() const { return m_sysDefined; }
    void SetImgAllowed(short on) { m_imgAllowed = on ? 1 : 0; }
    short ImgAllowed() const { return m_imgAllowed; }
    long KindFolderId() const { return m_kindFolder; }
    // Set by the render library before a material is applied; a copy starts without it.
    void SetApplyToFaces(short on) { m_applyToFaces = on ? 1 : 0; }
    short ApplyToFaces() const { return m_applyToFaces; }

    const char* _MakeName(short full, char* buf, unsigned short len, const char* separator) const;
    // A file of the library item in a subfolder of its kind's folder, named by category and name. A
    // name that would leave that folder ("/" or "..") has no such file: null.
    const char* _MakeFileName(const char* extension, const char* subfolder,
                              const char* base = nullptr, char* buf = nullptr,
                              unsigned short len = 0) const;
    const char* _MakeFileNameForWriting(const char* extension, const char* subfolder,
                                        const char* base = nullptr, char* buf = nullptr,
                                        unsigned short len = 0) const;

    static constexpr int _PrevImgWidth = 64;
    static constexpr int _PrevImgHeight = 64;

protected:
    char m_path[256] = "";
    char m_imgFile[256] = "@@NILFILE@@";
    char m_category[32] = "";
    char m_name[64] = "<None>";
    short m_sysDefined = 0;
    short m_imgAllowed = 1;
    char m_infoSection[32] = "Info";
    long m_kindFolder = -1;
    kvoRenderImage m_preview;
    short m_applyToFaces = 0;

private:
    const char* MakeFile(const char* extension, const char* subfolder, const char* base, char* buf,
                         unsigned short len, bool forWriting) const;
};

class kvoMaterialSpec : public kvoRenderSpec {
public:
    explicit kvoMaterialSpec(const char* path = nullptr);
    // Gives one entity the material of this library item with undo (a solid: its history
    // container).
    short Apply(EntData* entity) override;
    using kvoRenderSpec::Apply;
};
