#pragma once
// The sound entity (type 29): a 20 x 20 pixel icon at a model point (its upper left corner) for
// a sound recorded into the drawing (subtype 1, its bytes carried in the record), a movie file
// (2) or a sound file (3). Copies share the recorded bytes, which go with their last holder.
// Playing does nothing.

#include "model/entities/entdata.h"
#include "platform/filemgr/filenamerec.h"

#include <memory>
#include <vector>

enum SoundSubType : unsigned char {
    kSoundRecorded = 1,
    kSoundMovie = 2,
    kSoundFile = 3,
};

class SoundClass : public EntData {
public:
    using SoundData = FileNameSpec;
    using Bytes = std::shared_ptr<const std::vector<unsigned char>>;

    SoundClass();
    SoundClass(Bytes data);
    explicit SoundClass(FileNameSpec const* file);
    ~SoundClass() override = default;
    SoundClass(SoundClass const&) = delete;
    SoundClass& operator=(SoundClass const&) = delete;

    short WriteOther(long file, char mode, short level) override;
    short ReadOther(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    short Modify(short mode, Matrix4 m, Pt3D* p) override;
    EntData* Copy(Matrix4 const& m) override;
    using EntData::Copy;
    short EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) override;
    void Draw(short mode) override;

    void SoundPlay() {}
    long DataLength() const { return m_data ? long(m_data->size()) : 0; }

    SoundData m_file;
    unsigned char m_flag = 0;
    Bytes m_data;
};

// A recorded sound longer than this is a damaged record.
inline constexpr long kSoundMaxBytes = 64L << 20;

// The icon's view side, installed by the shell: its square drawn for a mode, and a pick of it.
struct SoundViewHooks {
    void (*draw)(SoundClass* sound, short mode) = nullptr;
    short (*pick)(SoundClass* sound, SelectStruct const& request, double* box,
                  SelectInfoStruct* info) = nullptr;
};
void SOUND_SetViewHooks(SoundViewHooks const& hooks);

// The sound tool (kind 1 records a sound, 2 places a movie, 3 a sound file), installed by the
// shell so that the text palette's options can start it; 0 when none is installed.
using SoundToolHook = short (*)(short kind, FileNameSpec* file);
void SOUND_SetToolHook(SoundToolHook hook);
short SOUND_RunTool(short kind);
