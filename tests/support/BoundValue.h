#pragma once

#include "ui/components/Binding.h"

#include <functional>
#include <utility>
#include <vector>

// A value that a view edits through a binding, as the store or a parent view would hold it. Keeps every write
// in order; afterWrite, when set, may change the value further (an owner that does more than store it).
template <typename T> struct BoundValue
{
    explicit BoundValue(T initial) : value(std::move(initial)) {}

    T value;
    std::vector<T> writes;
    std::function<void(T&)> afterWrite;

    Binding<T> binding()
    {
        return {[this] { return value; },
                [this](const T& written) {
                    value = written;
                    writes.push_back(written);
                    if (afterWrite)
                        afterWrite(value);
                }};
    }
};
