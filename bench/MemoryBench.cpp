#include "Bench.h"

#include <cstdio>

int benchMemory(const std::vector<std::string>&)
{
    std::fprintf(stderr, "not built yet\n");
    return 1;
}
