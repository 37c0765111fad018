#pragma once
// A fixed-size table indexed from Lo to Hi inclusive, as the problem tables are (most from 1).
// Indices are checked by assertion in debug builds.

#include <array>
#include <cassert>
#include <cstddef>

namespace fento {

template <class T, int Lo, int Hi>
struct IndexedArray {
    static_assert(Hi >= Lo);
    static constexpr int Low = Lo;
    static constexpr int High = Hi;
    static constexpr std::size_t Size = static_cast<std::size_t>(Hi - Lo + 1);

    std::array<T, Size> Items{};

    T& operator[](int index) {
        assert(index >= Lo && index <= Hi);
        return Items[static_cast<std::size_t>(index - Lo)];
    }
    const T& operator[](int index) const {
        assert(index >= Lo && index <= Hi);
        return Items[static_cast<std::size_t>(index - Lo)];
    }
    static constexpr bool InRange(int index) { return index >= Lo && index <= Hi; }
    void Fill(const T& value) { Items.fill(value); }
    T* begin() { return Items.data(); }
    T* end() { return Items.data() + Size; }
    const T* begin() const { return Items.data(); }
    const T* end() const { return Items.data() + Size; }
    bool operator==(const IndexedArray&) const = default;
};

}  // namespace fento
