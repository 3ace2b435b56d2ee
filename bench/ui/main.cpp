#include "Bench.h"

#include <cstdio>
#include <functional>
#include <map>

// The benchmarks that build the window's parts. brimlora-bench hands these commands over, so that the
// walk and scan commands start without loading the widget libraries.
int main(int argc, char** argv)
{
    const std::map<std::string, std::function<int(const std::vector<std::string>&)>> commands{
        {"sheet", benchSheet},
        {"leftovers", benchLeftovers},
        {"page", benchPage},
        {"window", benchWindow},
    };
    if (argc < 2 || !commands.count(argv[1])) {
        std::fprintf(stderr,
                     "usage: brimlora-bench-ui sheet N [PNG [en|zh]] | leftovers N | page N | window N [--rescans K]\n");
        return 2;
    }
    return commands.at(argv[1])(std::vector<std::string>(argv + 2, argv + argc));
}
