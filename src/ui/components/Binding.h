#pragma once

#include <functional>
#include <utility>

// A two-way connection to a value owned elsewhere (the store or a parent view): components read and write
// through it and never own the value.
template <typename T>
struct Binding
{
    std::function<T()> get;
    std::function<void(const T&)> set;

    T operator()() const { return get(); }
    void operator()(const T& value) const { set(value); }
};
