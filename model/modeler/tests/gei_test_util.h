#pragma once
// Shared by the modeler interface's tests: one running session for the test program (with the
// console kept, since the session sends it to log files), the application state, a string table
// with the alert texts, a scripted message box, a key and new-option hook, and small helpers.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_save.h"
#include "foundation/kernel/kernapi.h"
#include "foundation/strings/istring.h"
#include "model/globals/globals.h"
#include "model/modeler/attrib_kvoid.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_session.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf_regen.h"
#include "platform/dialogs/msgbox.h"

namespace gei_test {

// The folder of this test run; the data, temporary and string files live in it.
inline std::string& RunFolder() {
    static std::string dir;
    return dir;
}

// Starts the session as the shell does, keeping standard output and error on the console; the
// surfaces' construction routines are installed first, as the shell installs them.
inline short StartSessionKeepingConsole() {
    SURFU_InstallConstructionRoutines();
    std::fflush(stdout);
    std::fflush(stderr);
    const int out = dup(1), err = dup(2);
    const short on = GEI_Init();
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(out, 1);
    dup2(err, 2);
    close(out);
    close(err);
    return on;
}

// A string table file of the given texts (version 1, count, then id, length, bytes; 32-bit
// big-endian integers).
inline void WriteStringFile(const std::string& path,
                            const std::vector<std::pair<int32_t, std::string>>& texts) {
    std::ofstream f(path, std::ios::binary);
    auto put = [&](int32_t v) {
        const unsigned char b[4] = {
            static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
            static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
        f.write(reinterpret_cast<const char*>(b), 4);
    };
    put(1);
    put(static_cast<int32_t>(texts.size()));
    for (const auto& [id, text] : texts) {
        put(id);
        put(static_cast<int32_t>(text.size()));
        f.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
}

class Environment : public ::testing::Environment {
public:
    void SetUp() override {
        namespace fs = std::filesystem;
        RunFolder() =
            (fs::temp_directory_path() / ("gei_test_" + std::to_string(getpid()))).string();
        fs::create_directories(RunFolder() + "/data");
        fs::create_directories(RunFolder() + "/run");
        setenv("XDG_DATA_HOME", (RunFolder() + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (RunFolder() + "/data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (RunFolder() + "/run").c_str(), 1);
        globals = new GlobalClass();
        table_ = std::make_unique<InternationalString>("None");
        const std::string path = RunFolder() + "/strings.lng";
        // The table finds a text by its position, so every id up to the last one is written.
        std::vector<std::pair<int32_t, std::string>> texts;
        for (int32_t id = 1; id <= 5300; ++id)
            texts.emplace_back(id, "");
        texts[1 - 1].second = "Modeler Error";
        texts[14 - 1].second = "Stop the modeler operation?";
        texts[15 - 1].second = "Interrupt";
        texts[21 - 1].second = "Bad parameter range";
        texts[23 - 1].second = "Vertex off curve";
        texts[25 - 1].second = "Warning";
        texts[5000 - 1].second = "made by";
        texts[39 - 1].second = "The profile crosses the axis";
        texts[40 - 1].second = "Revolve";
        texts[5269 - 1].second = "The curves enclose no area";
        WriteStringFile(path, texts);
        table_->LoadFile(path);
        SS = table_.get();
        ASSERT_EQ(StartSessionKeepingConsole(), 1);
    }
    void TearDown() override {
        GEI_CleanUp();
        SS = nullptr;
        table_.reset();
        delete globals;
        globals = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(RunFolder(), ignored);
    }

private:
    std::unique_ptr<InternationalString> table_;
};

// One message box as the scripted responder saw it.
struct Box {
    std::string message, title;
    short code;
};

// What every test starts from: no boxes answered yet, no key pending, interrupts allowed, ids
// from 1, alerts on.
class GeiTest : public ::testing::Test {
protected:
    void SetUp() override {
        boxes.clear();
        answer = 0;
        key = 0;
        keyCalls = 0;
        newOption = 0;
        DLG_MessageBoxResponderSlot() = [this](const char* m, const char* t, short c) {
            boxes.push_back(Box{m ? m : "", t ? t : "", c});
            return answer;
        };
        GEI_SetSessionHooks(GEI_SessionHooks{&KeyHit, &newOption});
        globals->m_interruptOn = 1;
        globals->m_menuItem = 3;
        globals->m_errorCode = 0;
        globals->m_modelerInterrupt = 0;
        globals->m_modelerDisplay = 1;
        GEI_SetShowErrorDialog(1);
        GEI_ResetACISId();
        self() = this;
    }
    void TearDown() override {
        DLG_MessageBoxResponderSlot() = nullptr;
        GEI_SetSessionHooks(GEI_SessionHooks{});
        self() = nullptr;
        for (EntData* e : owned_) {
            if (GEI_GetEntity(e) && (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_ASURF))
                GEI_Delete(e);
            delete e;
        }
        owned_.clear();
    }

    // Calls the interrupt check (with nothing pending) until its next call is a real check.
    void SyncInterruptCheck() {
        const char saved = key;
        key = 0;
        const long before = keyCalls;
        for (int i = 0; i < 75 && keyCalls == before; ++i)
            ACISCheckInterrupt(nullptr);
        ASSERT_EQ(keyCalls, before + 1);
        key = saved;
    }

    template <class T> T* Make() {
        T* e = new T();
        owned_.push_back(e);
        return e;
    }
    SolidClass* MakeSolid(const char* name, BODY* body = nullptr) {
        SolidClass* s = Make<SolidClass>();
        s->SetName(name);
        if (body) GEI_AssignBody(s, body, 0);
        return s;
    }

    static char KeyHit() {
        ++self()->keyCalls;
        return self()->key;
    }
    static GeiTest*& self() {
        static GeiTest* t = nullptr;
        return t;
    }

    std::vector<Box> boxes;
    short answer = 0;
    char key = 0;
    long keyCalls = 0;
    short newOption = 0;

private:
    std::vector<EntData*> owned_;
};

// Bodies and their lists.
inline BODY* Block(double x, double y, double z) {
    BODY* b = nullptr;
    EXPECT_TRUE(api_make_cuboid(x, y, z, b).ok());
    return b;
}
// The cuboid with the sense of its second face turned against the others: a body the check
// refuses and a repair heals (written as SAT, the one sense flipped, read back).
inline BODY* CuboidWithATurnedFace(double x, double y, double z) {
    BODY* block = Block(x, y, z);
    ENTITY_LIST list;
    list.add(block);
    std::vector<unsigned char> data;
    EXPECT_TRUE(api_save_entity_list_sat(list, false, data).ok());
    api_del_entity(block);
    std::string text(data.begin(), data.end());
    const size_t face = text.find(" face ", text.find(" face ") + 1);
    const size_t sense = face == std::string::npos ? face : text.find("forward", face);
    if (sense == std::string::npos) return nullptr;
    text.replace(sense, 7, "reversed");
    ENTITY_LIST back;
    if (!api_restore_entity_list(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                                 back)
             .ok() ||
        back.count() != 1)
        return nullptr;
    return static_cast<BODY*>(back[0]);
}
// A cylinder of radius r along z from z0 to z1.
inline BODY* Cylinder(double r, double z0, double z1) {
    BODY* b = nullptr;
    EXPECT_TRUE(
        api_solid_cylinder_cone(SPAposition(0, 0, z0), SPAposition(0, 0, z1), r, r, r, nullptr, b)
            .ok());
    return b;
}
inline std::vector<ENTITY*> Listed(outcome (*lister)(ENTITY*, ENTITY_LIST&), ENTITY* e) {
    ENTITY_LIST list;
    EXPECT_TRUE(lister(e, list).ok());
    std::vector<ENTITY*> out;
    for (int i = 0; i < list.count(); ++i)
        out.push_back(list[i]);
    return out;
}
inline std::vector<ENTITY*> Faces(ENTITY* e) {
    return Listed(api_get_faces, e);
}
inline std::vector<ENTITY*> Edges(ENTITY* e) {
    return Listed(api_get_edges, e);
}
inline std::vector<long> Ids(const std::vector<ENTITY*>& es) {
    std::vector<long> out;
    for (ENTITY* e : es)
        out.push_back(GEI_GetId(e));
    return out;
}
// Gives the elements these ids (-1: none).
inline void SetIds(const std::vector<ENTITY*>& es, const std::vector<long>& ids) {
    for (size_t i = 0; i < es.size() && i < ids.size(); ++i) {
        if (ids[i] != -1) GEI_SetId(es[i], ids[i]);
    }
}
// Whether the entity is still alive (the layer answers DELETED_ENTITY for one that is gone).
inline bool Alive(ENTITY* e) {
    ENTITY_LIST list;
    return api_get_faces(e, list).error_number() != DELETED_ENTITY;
}
inline double Volume(BODY* b) {
    mass_props p;
    EXPECT_TRUE(api_body_mass_pr(b, SPAposition(), SPAunit_vector(0, 0, 1), 2, 0.0, p).ok());
    return p.volume;
}
// An id list (records of one int32_t).
inline std::unique_ptr<kvoList> IdList(const std::vector<int32_t>& ids) {
    auto list = std::make_unique<kvoList>(static_cast<long>(sizeof(int32_t)), 10);
    for (int32_t id : ids)
        list->Add(&id);
    return list;
}
inline std::vector<int32_t> IdsOf(const kvoList& list) {
    std::vector<int32_t> out;
    for (long i = 0; i < list.Qty(); ++i)
        out.push_back(*static_cast<const int32_t*>(list.Data(i)));
    return out;
}

} // namespace gei_test
