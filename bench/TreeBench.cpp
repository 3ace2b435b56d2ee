#include "Bench.h"

#include <cstdio>

int benchTree(const std::vector<std::string>&)
{
    std::fprintf(stderr, "not built yet\n");
    return 1;
}
int benchStats(const std::vector<std::string>&)
{
    std::fprintf(stderr, "not built yet\n");
    return 1;
}
