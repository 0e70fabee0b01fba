// The coloured menus' own band gradient: n − 1 one-pixel bands, each channel stepping by
// |end − start| ÷ n (truncated) towards its end, the first band one step in, the last short of
// the end colour.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <vector>

namespace win {

inline std::vector<COLORREF> menuBandColours(COLORREF from, COLORREF to, int n) {
    std::vector<COLORREF> bands;
    if (n < 2) return bands;
    int c[3] = {GetRValue(from), GetGValue(from), GetBValue(from)};
    const int end[3] = {GetRValue(to), GetGValue(to), GetBValue(to)};
    int step[3];
    for (int k = 0; k < 3; ++k) step[k] = std::abs(end[k] - c[k]) / n;
    for (int i = 0; i < n - 1; ++i) {
        for (int k = 0; k < 3; ++k) c[k] += c[k] < end[k] ? step[k] : -step[k];
        bands.push_back(RGB(c[0], c[1], c[2]));
    }
    return bands;
}

}  // namespace win
