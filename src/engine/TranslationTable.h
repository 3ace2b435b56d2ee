#pragma once

#include <span>

namespace L::detail {
struct TranslationPair
{
    const char* key;
    const char* english;
    // The English text used when the count is 1, for pairs that take a count; the count is the
    // singularCount-th "%d" of the text (0 the first).
    const char* singular = nullptr;
    int singularCount = 0;
};
std::span<const TranslationPair> translationPairs();
} // namespace L::detail
