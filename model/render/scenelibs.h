#pragma once
// The render library items of the drawing's scene (background, foreground, environment map)
// and of decals, with their libraries. The scene kinds apply to the drawing's render settings
// with undo, not to objects; a decal library item only says whether an object can take a decal.

#include "model/render/renderlibitem.h"
#include "model/render/renderlibrary.h"

class IniFile;
class kvoLwEnvMap;

class kvoBackgroundSpec : public kvoRenderSpec {
public:
    explicit kvoBackgroundSpec(const char* path = nullptr);
    // Clears the default-background flag, then sets the drawing's background with undo.
    short Apply(EntData* entity) override;
    short Apply(EntSelection*, kvoRenderSpec*) override { return 0; }
};

class kvoForegroundSpec : public kvoRenderSpec {
public:
    explicit kvoForegroundSpec(const char* path = nullptr);
    short Apply(EntData* entity) override;
    short Apply(EntSelection*, kvoRenderSpec*) override { return 0; }
};

class kvoDecalSpec : public kvoRenderSpec {
public:
    explicit kvoDecalSpec(const char* path = nullptr);
    // 1 when the entity is selected, shown and of a kind that carries render properties.
    short Apply(EntData* entity) override;
    using kvoRenderSpec::Apply;
    short Apply(EntSelection* selection, kvoDecalSpec* spec) {
        return kvoRenderSpec::Apply(selection, spec);
    }
};

class kvoEnvMapSpec : public kvoRenderSpec {
public:
    explicit kvoEnvMapSpec(const char* path = nullptr);
    // Readies the entity (or a group's members) for reflections, then sets the drawing's
    // environment map with undo; 1 when the map was set.
    short Apply(EntData* entity) override;
    short Apply(EntSelection*, kvoRenderSpec*) override { return 0; }
    // The map's arguments from the library file's "EnvironmentMap" section; 1 when read.
    short InitLwEnvMap(IniFile& ini, kvoLwEnvMap& map);
};

class kvoBackgroundSpecDB : public kvoRenderSpecDB {
public:
    explicit kvoBackgroundSpecDB(short load);
    ~kvoBackgroundSpecDB() override { ResetDB(); }
    std::unique_ptr<kvoRenderSpec> AllocSpec(const char* path) override;
};

class kvoForegroundSpecDB : public kvoRenderSpecDB {
public:
    explicit kvoForegroundSpecDB(short load);
    ~kvoForegroundSpecDB() override { ResetDB(); }
    std::unique_ptr<kvoRenderSpec> AllocSpec(const char* path) override;
};

class kvoDecalSpecDB : public kvoRenderSpecDB {
public:
    explicit kvoDecalSpecDB(short load);
    ~kvoDecalSpecDB() override { ResetDB(); }
    std::unique_ptr<kvoRenderSpec> AllocSpec(const char* path) override;
};

class kvoEnvMapSpecDB : public kvoRenderSpecDB {
public:
    explicit kvoEnvMapSpecDB(short load);
    ~kvoEnvMapSpecDB() override { ResetDB(); }
    std::unique_ptr<kvoRenderSpec> AllocSpec(const char* path) override;
};

// The drawing's background or foreground from a library item, with undo when asked: an item
// of category "<None>" (or none) removes it. An item whose shader section or engine type
// cannot be read changes nothing: 0.
short RENU_SetBackground(kvoBackgroundSpec* spec, short undo);
short RENU_SetForeground(kvoForegroundSpec* spec, short undo);
// The drawing's environment map from a library item, switched on; the user is asked whether
// the environment is also the background. 0 for none or "<None>".
short RENU_SetLwEnvMap(kvoEnvMapSpec* spec, short undo);

// A group's members (nested groups too) or the one entity readied for reflections: a selected
// surface, mesh, solid or modeler surface without a material gets the default material.
short RENU_SetUseEnvironmentMapFlag(EntData* entity);
short RENU_SetUseEnvironmentMapFlagForSingleObject(EntData* entity);
