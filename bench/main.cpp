/*
 * Picks the benchmark named by the first argument and returns its exit status. Commands in the
 * table run in this process, while the window commands replace it with a sibling program. A new
 * command needs an entry in the table and in the usage text, and a window command must be
 * recognised before the table is searched, as it has no entry there.
 */
#include "Bench.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <unistd.h>

namespace {

bool isWindowCommand(const char* name)
{
    return std::strcmp(name, "sheet") == 0 || std::strcmp(name, "leftovers") == 0 ||
           std::strcmp(name, "page") == 0 || std::strcmp(name, "window") == 0;
}

// Looks beside the running executable, whatever the current folder is. If the link cannot be read,
// the bare name remains, which execv takes relative to the current folder, without searching PATH.
std::string siblingProgram(const char* name)
{
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path(name) : self.parent_path() / name).string();
}

} // namespace

int main(int argc, char** argv)
{
    const std::map<std::string, std::function<int(const std::vector<std::string>&)>> commands{
        {"tree", benchTree},       {"stats", benchStats},
        {"threads", benchThreads}, {"memory", benchMemory},
        {"scan", benchScan},       {"home", benchHome},
        {"trash", benchTrash},     {"figures", benchFigures},
        {"plist", benchPlist},     {"plist-text", benchPlistText},
        {"deep", benchDeep},       {"empty-trash", benchEmptyTrash},
        {"clean", benchClean},     {"stall", benchStall},
        {"cancel", benchCancel},
    };
    // The window benchmarks live in brimlora-bench-ui beside this program; the walks stay free of the
    // widget libraries, whose loading would otherwise be timed with every run.
    if (argc >= 2 && isWindowCommand(argv[1])) {
        // The arguments pass on unchanged, command name included. A successful execv does not
        // return, so the lines after it run only on failure.
        const std::string program = siblingProgram("brimlora-bench-ui");
        ::execv(program.c_str(), argv);
        std::perror(program.c_str());
        return 2;
    }
    // The count is tested first because argv[1] is null when no command is given.
    if (argc < 2 || !commands.count(argv[1])) {
        std::fprintf(stderr, "usage: brimlora-bench tree DIR N [bushy|small|flat|chain|comb] | stats DIR "
                             "[--peak] | threads DIR | memory | "
                             "scan HOME | home DIR N | trash HOME N | figures N | plist LEVELS FANOUT | "
                             "plist-text REFERENCES BYTES | deep DIR LEVELS | empty-trash DIR N [ROUNDS] | "
                             "clean HOME MODULE [all] | stall HOME | cancel DIR | "
                             "sheet N [PNG [en|zh]] | leftovers N | page N | window N [--rescans K]\n");
        return 2;
    }
    // Drops the program and command names: "tree DIR 100" passes DIR and 100.
    return commands.at(argv[1])(std::vector<std::string>(argv + 2, argv + argc));
}
