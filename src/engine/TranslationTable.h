#pragma once

#include <span>

namespace L::detail {
struct TranslationPair
{
    const char* key;
    const char* english;
};
std::span<const TranslationPair> translationPairs();
} // namespace L::detail
