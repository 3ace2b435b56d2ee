#pragma once

#include <atomic>
#include <initializer_list>
#include <memory>
#include <vector>

// A list whose copies share one storage until one of them is written: a smart scan's record and the
// records of each module's page hold the same items, and for a Trash of 100,000 entries a copy of its
// targets would be tens of megabytes. Reading through a const list never copies; any non-const access
// first makes the storage this list's own, as Qt's implicitly shared containers do.
//
// A list is used by one thread at a time; copies of it may live on other threads (a clean's items).
template <typename T> class SharedList
{
public:
    using value_type = T;
    using size_type = typename std::vector<T>::size_type;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;
    using reference = T&;
    using const_reference = const T&;

    SharedList() = default;
    SharedList(std::vector<T> values)
        : data_(values.empty() ? nullptr : std::make_shared<std::vector<T>>(std::move(values)))
    {
    }
    SharedList(std::initializer_list<T> values) : SharedList(std::vector<T>(values)) {}

    // Reads.
    const std::vector<T>& values() const { return data_ ? *data_ : none(); }
    operator const std::vector<T>&() const { return values(); }
    size_type size() const { return values().size(); }
    bool empty() const { return values().empty(); }
    const_iterator begin() const { return values().begin(); }
    const_iterator end() const { return values().end(); }
    const_iterator cbegin() const { return values().begin(); }
    const_iterator cend() const { return values().end(); }
    const T& operator[](size_type index) const { return values()[index]; }
    const T& front() const { return values().front(); }
    const T& back() const { return values().back(); }
    // Whether the two lists read the very same storage.
    bool sharesWith(const SharedList& other) const { return data_ && data_ == other.data_; }

    // Writes: the storage becomes this list's own first.
    std::vector<T>& edit()
    {
        if (!data_)
            data_ = std::make_shared<std::vector<T>>();
        else if (data_.use_count() > 1)
            data_ = std::make_shared<std::vector<T>>(*data_);
        else
            // The last other owner may have let go on another thread; its reads come before ours.
            std::atomic_thread_fence(std::memory_order_acquire);
        return *data_;
    }
    iterator begin() { return edit().begin(); }
    iterator end() { return edit().end(); }
    T& operator[](size_type index) { return edit()[index]; }
    T& front() { return edit().front(); }
    T& back() { return edit().back(); }
    void push_back(T value) { edit().push_back(std::move(value)); }
    template <typename... Args> T& emplace_back(Args&&... args)
    {
        return edit().emplace_back(std::forward<Args>(args)...);
    }
    void reserve(size_type count) { edit().reserve(count); }
    void clear() { data_.reset(); }

private:
    static const std::vector<T>& none()
    {
        static const std::vector<T> nothing;
        return nothing;
    }

    std::shared_ptr<std::vector<T>> data_;
};
