// Landlock rulesets through the raw system calls: the structure and the rights are declared here,
// so that the rights of newer kernels are used whatever version of the kernel headers built us.
#include "model/render/engine/confine.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The ruleset's attributes as the kernel reads them: one field more with each of versions 4
// and 6; older kernels are handed only the fields they know.
struct RulesetAttr {
    uint64_t handledFs = 0;
    uint64_t handledNet = 0;
    uint64_t scoped = 0;
};

struct PathBeneath {
    uint64_t allowed;
    int32_t parent;
} __attribute__((packed));

constexpr uint32_t kCreateVersion = 1u << 0;
constexpr int kRulePathBeneath = 1;

enum : uint64_t {
    kExecute = 1ull << 0,
    kWriteFile = 1ull << 1,
    kReadFile = 1ull << 2,
    kReadDir = 1ull << 3,
    kRemoveDir = 1ull << 4,
    kRemoveFile = 1ull << 5,
    kMakeChar = 1ull << 6,
    kMakeDir = 1ull << 7,
    kMakeReg = 1ull << 8,
    kMakeSock = 1ull << 9,
    kMakeFifo = 1ull << 10,
    kMakeBlock = 1ull << 11,
    kMakeSym = 1ull << 12,
    kRefer = 1ull << 13,    // version 2
    kTruncate = 1ull << 14, // version 3
    kIoctlDev = 1ull << 15, // version 5
};
// Network (version 4): binding and connecting TCP sockets; scopes (version 6): abstract Unix
// sockets and signals outside the child's own domain.
constexpr uint64_t kNetTcp = (1ull << 0) | (1ull << 1);
constexpr uint64_t kScopes = (1ull << 0) | (1ull << 1);

// The rights a file (not a folder) rule may hold.
constexpr uint64_t kFileRights = kExecute | kWriteFile | kReadFile | kTruncate | kIoctlDev;

long CreateRuleset(const RulesetAttr* attr, size_t size, uint32_t flags) {
    return syscall(SYS_landlock_create_ruleset, attr, size, flags);
}

// The file-system rights the kernel of that version knows.
uint64_t FsRights(int abi) {
    uint64_t rights = (1ull << 13) - 1;
    if (abi >= 2) rights |= kRefer;
    if (abi >= 3) rights |= kTruncate;
    if (abi >= 5) rights |= kIoctlDev;
    return rights;
}

// Adds the rule for path when it exists: the rights limited to what the ruleset handles and,
// for a file, to a file's rights.
void AddRule(int ruleset, const std::string& path, uint64_t rights, uint64_t handled) {
    if (path.empty()) return;
    const int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (fstat(fd, &st) == 0) {
        PathBeneath rule{rights & handled, fd};
        if (!S_ISDIR(st.st_mode)) rule.allowed &= kFileRights;
        if (rule.allowed) syscall(SYS_landlock_add_rule, ruleset, kRulePathBeneath, &rule, 0);
    }
    close(fd);
}

} // namespace

int LI_LandlockAbi() {
    const long abi = CreateRuleset(nullptr, 0, kCreateVersion);
    return abi > 0 ? int(abi) : 0;
}

int LI_MakeRuleset(const LiAccessRules& rules, std::string* unconfined) {
    const int abi = LI_LandlockAbi();
    std::string missing;
    if (abi < 1) {
        if (unconfined) *unconfined = "everything";
        return -1;
    }
    if (abi < 3) missing += ", cutting files short";
    if (abi < 4) missing += ", the network";
    if (abi < 5) missing += ", device controls";
    if (abi < 6) missing += ", signals and abstract sockets outside it";
    RulesetAttr attr;
    attr.handledFs = FsRights(abi);
    size_t size = sizeof attr.handledFs;
    if (abi >= 4) {
        attr.handledNet = kNetTcp;
        size += sizeof attr.handledNet;
    }
    if (abi >= 6) {
        attr.scoped = kScopes;
        size += sizeof attr.scoped;
    }
    const long ruleset = CreateRuleset(&attr, size, 0);
    if (ruleset < 0) {
        if (unconfined) *unconfined = "everything";
        return -1;
    }
    const uint64_t handled = attr.handledFs;
    const int fd = int(ruleset);
    for (const std::string& p : rules.read)
        AddRule(fd, p, kReadFile | kReadDir, handled);
    for (const std::string& p : rules.run)
        AddRule(fd, p, kReadFile | kReadDir | kExecute, handled);
    for (const std::string& p : rules.readWrite)
        AddRule(fd, p, kReadFile | kWriteFile | kTruncate, handled);
    // A work folder: all of a folder's use, but no devices, sockets, pipes or programs.
    for (const std::string& p : rules.write)
        AddRule(fd, p,
                kReadFile | kReadDir | kWriteFile | kTruncate | kRemoveDir | kRemoveFile |
                    kMakeDir | kMakeReg | kRefer,
                handled);
    if (unconfined) *unconfined = missing.empty() ? "" : missing.substr(2);
    return fd;
}

int LI_RestrictSelf(int ruleset) {
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return errno;
    if (syscall(SYS_landlock_restrict_self, ruleset, 0) != 0) return errno;
    return 0;
}
