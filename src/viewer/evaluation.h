// Win determination: the normalisation of the draw entry fields when the focus leaves
// them, the hit count of a tip row against a winning row, and the evaluated list.
//
// The winning row reaches the evaluation as a parameter: either typed by the user
// (txttotrei) or looked up in the results archive by week and year. The form decides
// which (evaluation_source) and fetches the archive's row itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace viewer {

// ---- the draw entry fields ------------------------------------------------------------

// txtjahr on leaving: empty stays empty, otherwise padded to two characters and kept
// when they are two digits (00 to 99), emptied when not.
std::string leave_year(std::string_view typed);
// txtwoche on leaving: blanks removed, "00" put in front, the last two characters kept.
std::string leave_week(std::string_view typed);
// txttotrei on leaving: blanks removed, then every character followed by one blank.
std::string leave_winning_row(std::string_view typed);

// Where the winning row of an evaluation comes from, judged from the three fields.
enum class Source {
    typed_row,  // txttotrei is not empty: it is the winning row
    archive,    // look week/year up in the archive
    focus_year, // txtjahr is empty: move the focus there and stop
    focus_week, // txtwoche is empty: move the focus there and stop
};
Source evaluation_source(std::string_view jahr, std::string_view woche, std::string_view totrei);

// ---- hits and marks ---------------------------------------------------------------------

// Positions 1 to 11 compared; a position past the end of a text is the empty text
// there, so two texts that both end before it count a hit.
int CountHits(std::string_view winning_row, std::string_view row);

// The mark after an evaluated row: "    11-er", "    10-er", "     9-er", or for 0 to 8
// hits five blanks, "( n)" and two blanks.
std::string hit_mark(int hits);

// Every run of blanks reduced to one blank.
std::string reduce_blanks(std::string_view text);

// ---- the evaluated list ---------------------------------------------------------------

// The entry that replaces file line `line_number` (1-based): header lines 1-3 get
// characters 1-18 and characters 18-50 with their blank runs reduced; line 4 stays as it
// is; every later line is a tip row and gets in addition two blanks and its hit mark.
// `winning_digits` is the winning row without blanks.
std::string evaluated_entry(std::string_view line, size_t line_number,
                            std::string_view winning_digits);

struct Evaluation {
    std::string winning_row;          // txttotrei afterwards: 11 characters each + blank
    std::vector<std::string> entries; // the new contents of Liste1
};

// Evaluates the file's lines (as read by ReadRowFile) against a winning row as typed or
// as stored in the archive (blanks anywhere allowed).
Evaluation evaluate(const std::vector<std::string>& lines, std::string_view winning_row);

} // namespace viewer
