#pragma once
// A string table holding the given texts, installed as SS for the life of the object, for tests
// of code that shows messages by string id.

#include "foundation/strings/istring.h"
#include "model/filemgr/initable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

class TestStringTable {
public:
    explicit TestStringTable(std::map<int32_t, std::string> const& texts) {
        static int serial = 0;
        path_ =
            std::filesystem::temp_directory_path() / ("core_strings_" + std::to_string(::getpid()) +
                                                      "_" + std::to_string(++serial) + ".lng");
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        auto put = [f](int32_t v) {
            for (int i = 3; i >= 0; --i)
                std::fputc((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF, f);
        };
        // Entry k holds string id k + 1; the ids not given have no text.
        const int32_t last = texts.empty() ? 0 : texts.rbegin()->first;
        put(1);
        put(last);
        for (int32_t id = 1; id <= last; ++id) {
            auto it = texts.find(id);
            const std::string text = it == texts.end() ? std::string() : it->second;
            put(id);
            put(static_cast<int32_t>(text.size()));
            std::fwrite(text.data(), 1, text.size(), f);
        }
        std::fclose(f);
        // The table reads the user's Strings.ini as the shell's does.
        FILE_InstallStringsIni();
        table_ = std::make_unique<InternationalString>("English");
        EXPECT_EQ(table_->LoadFile(path_.string()), 1);
        saved_ = SS;
        SS = table_.get();
    }
    ~TestStringTable() {
        SS = saved_;
        std::filesystem::remove(path_);
    }
    TestStringTable(TestStringTable const&) = delete;
    TestStringTable& operator=(TestStringTable const&) = delete;

private:
    std::filesystem::path path_;
    std::unique_ptr<InternationalString> table_;
    InternationalString* saved_ = nullptr;
};
