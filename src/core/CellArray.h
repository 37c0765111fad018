#pragma once
// Per-cell array over the grid in force: (Nx+2)(Ny+2)(Nz+2) elements, cells (i, j, k) with
// i = 0..Nx+1, j = 0..Ny+1, k = 0..Nz+1 (index 0 and N+1 are the ghost layer), k fastest in memory.
// Arrays whose meaningful range is smaller (face conductances [0..N], capacities [1..N],
// flows [1..N+1]) use the same layout, so one index serves every array.

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <vector>

namespace fento {

template <class T>
class CellArray {
public:
    CellArray() = default;

    int Nx() const { return nx_; }
    int Ny() const { return ny_; }
    int Nz() const { return nz_; }
    bool Empty() const { return values_.empty(); }
    std::size_t Count() const { return values_.size(); }

    // Strides of the flat index: +1 in k, +StrideJ in j, +StrideI in i.
    std::size_t StrideJ() const { return static_cast<std::size_t>(nz_ + 2); }
    std::size_t StrideI() const { return static_cast<std::size_t>(ny_ + 2) * StrideJ(); }

    std::size_t Index(int i, int j, int k) const {
        assert(i >= 0 && i <= nx_ + 1 && j >= 0 && j <= ny_ + 1 && k >= 0 && k <= nz_ + 1);
        return static_cast<std::size_t>(i) * StrideI() + static_cast<std::size_t>(j) * StrideJ() +
               static_cast<std::size_t>(k);
    }
    T& operator()(int i, int j, int k) { return values_[Index(i, j, k)]; }
    const T& operator()(int i, int j, int k) const { return values_[Index(i, j, k)]; }
    T& operator[](std::size_t index) { return values_[index]; }
    const T& operator[](std::size_t index) const { return values_[index]; }
    T* Data() { return values_.data(); }
    const T* Data() const { return values_.data(); }

    void Fill(const T& value) { std::fill(values_.begin(), values_.end(), value); }

    // Sizes the array to a grid of nx × ny × nz cells. Values are zero, or, with keepValues,
    // carried over by (i, j, k) where the cell exists in both grids.
    void Resize(int nx, int ny, int nz, bool keepValues = false) {
        assert(nx >= 0 && ny >= 0 && nz >= 0);
        if (nx == nx_ && ny == ny_ && nz == nz_ && !values_.empty()) {
            if (!keepValues) Fill(T{});
            return;
        }
        CellArray resized;
        resized.nx_ = nx;
        resized.ny_ = ny;
        resized.nz_ = nz;
        resized.values_.assign(static_cast<std::size_t>(nx + 2) * (ny + 2) * (nz + 2), T{});
        if (keepValues && !values_.empty()) {
            const int imax = std::min(nx, nx_) + 1, jmax = std::min(ny, ny_) + 1,
                      kmax = std::min(nz, nz_) + 1;
            for (int i = 0; i <= imax; ++i)
                for (int j = 0; j <= jmax; ++j)
                    for (int k = 0; k <= kmax; ++k) resized(i, j, k) = (*this)(i, j, k);
        }
        *this = std::move(resized);
    }

    void Release() {
        values_.clear();
        values_.shrink_to_fit();
        nx_ = ny_ = nz_ = 0;
    }

private:
    int nx_ = 0, ny_ = 0, nz_ = 0;
    std::vector<T> values_;
};

}  // namespace fento
