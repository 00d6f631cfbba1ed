// The DXF export: the drawing written in every version and unit, read by ezdxf with a clean
// audit and by our own import with the same entities; names, colours and texts; a failed write
// leaves the old file alone.

#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/core/layers.h"
#include "modeling/cad_entities/core/pwapi.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/misc/poly.h"
#include "modeling/cad_entities/misc/symbol.h"
#include "modeling/cad_entities/misc/text.h"
#include "modeling/files/dxfread.h"
#include "modeling/files/dxfwrite.h"
#include "modeling/files/tests/filter_fixture.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Facts = std::multimap<std::string, std::string>;

Facts Audit(const std::string& path) {
    Facts facts;
    const std::string cmd = std::string("/usr/bin/python3 ") + QM_DXF_AUDIT + " " + path;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char line[1024];
        while (std::fgets(line, sizeof line, p)) {
            std::string s(line);
            if (!s.empty() && s.back() == '\n') s.pop_back();
            const size_t sp = s.find(' ');
            facts.emplace(s.substr(0, sp), sp == std::string::npos ? "" : s.substr(sp + 1));
        }
        ::pclose(p);
    }
    return facts;
}

std::string Fact(const Facts& f, const std::string& key) {
    auto it = f.find(key);
    return it == f.end() ? std::string("<none>") : it->second;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "dxfwrite_" + std::to_string(::getpid()) + "_" + name;
}

} // namespace
