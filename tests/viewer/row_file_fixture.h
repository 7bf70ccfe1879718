// Tip-row files as the generator writes them, for the viewer's tests.
#pragma once

#include <string>
#include <vector>

namespace viewer_test {

inline const std::string kFill2 = "\xFF\xFF";

// "  d" cells for the characters of `tips`.
inline std::string cells(const std::string& tips) {
    std::string s;
    for (char c : tips) {
        s += "  ";
        s += c;
    }
    return s;
}

// A file line of row n as stored (50 characters).
inline std::string row_line(int n, const std::string& tips) {
    std::string num = std::string(4, '\xFF') + " " + std::to_string(n);
    return num.substr(num.size() - 4) + ". Tipreihe:  " + cells(tips);
}

inline std::vector<std::string> head_lines() {
    return {std::string(4, '\xFF') + "Toto-KZ. 1:  " + cells("11111111111"),
            std::string(4, '\xFF') + "Toto-KZ. 0:  " + cells("0000-------"),
            std::string(4, '\xFF') + "Toto-KZ. 2:  " + cells("2222-------"), std::string(50, '=')};
}

// The whole file (CR LF after every line) with `rows` rows, row k having the tips
// `tips_of(k)`.
template <class F> std::string file_bytes(int rows, F tips_of) {
    std::string out;
    for (const auto& l : head_lines()) {
        out += l + "\r\n";
    }
    for (int k = 1; k <= rows; ++k) {
        out += row_line(k, tips_of(k)) + "\r\n";
    }
    return out;
}

} // namespace viewer_test
