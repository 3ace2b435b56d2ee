#include "Bench.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

int main(int argc, char** argv)
{
    const std::map<std::string, std::function<int(const std::vector<std::string>&)>> commands{
        {"tree", benchTree},     {"stats", benchStats}, {"memory", benchMemory},
        {"scan", benchScan},     {"home", benchHome},   {"figures", benchFigures},
        {"plist", benchPlist},   {"deep", benchDeep},   {"stall", benchStall},
        {"cancel", benchCancel}, {"sheet", benchSheet}, {"leftovers", benchLeftovers},
        {"page", benchPage},
    };
    if (argc < 2 || !commands.count(argv[1])) {
        std::fprintf(stderr,
                     "usage: brimlora-bench tree DIR N | stats DIR | memory | scan HOME | home DIR N | "
                     "figures N | plist LEVELS FANOUT | deep DIR LEVELS | stall HOME | cancel DIR | "
                     "sheet N [PNG [en|zh]] | leftovers N | page N\n");
        return 2;
    }
    return commands.at(argv[1])(std::vector<std::string>(argv + 2, argv + argc));
}
