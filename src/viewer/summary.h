// What the viewer window shows beside the list: the rank the file was generated for and
// the system's shape, both taken from the file's name, and the number of rows.
#pragma once

#include <string>
#include <string_view>

namespace viewer {

enum class RankOption {
    unchanged, // the name's first character is neither 2 nor 3
    second,    // select Option1, "2. Rang"
    third,     // select Option2, "3. Rang"
};

struct Summary {
    RankOption rank = RankOption::unchanged;
    std::string text1;   // bankers, right-aligned in two characters
    std::string text2;   // two-way matches
    std::string text3;   // three-way matches
    std::string text4;   // "nnn  Reihen"
    std::string caption; // "Toto ORB-Datei: " and the file name
};

// The summary for the selected file name and the number of list entries (header and
// separator included). The form applies it after every fill of its list.
Summary RefreshSummary(std::string_view selected_row_file, long long list_entries);

// The number value of a text the classic way: blanks and tabs anywhere are ignored, an
// optional sign, digits, an optional decimal point and digits, an optional exponent;
// parsing stops at the first other character; no number at all gives 0.
double classic_val(std::string_view text);

} // namespace viewer
