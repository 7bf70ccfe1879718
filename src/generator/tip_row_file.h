// The tip-row file: three head lines (the chosen tips per tip digit), a separator and one
// numbered line per row, every line 50 characters of code page 437 plus CR LF. The
// generator writes it as ORBREIH.TMP and, when the player agrees, renames it to a name
// made of the guarantee and the shape of the system.
#pragma once

#include "fileio/fileio.h"
#include "generator/generate_rows.h"

#include <optional>
#include <string>

namespace generator {

constexpr int kLineLength = 50;
constexpr char kFill = '\xFF'; // shows as a blank, but readers do not drop it
inline constexpr const char* kTempFileName = "ORBREIH.TMP";

// The lines without their CR LF.
// Head line of code 1..3: "ÿÿÿÿToto-KZ. 1:  " and per match "  1" when chosen, else "  -".
std::string head_line(const TipTable& tips, int code);
std::string separator_line();
// "ÿÿ 1. Tipreihe:  " and per match "  " plus the row's tip digit.
std::string row_line(int n, const Row& row);
// The four head lines, each with CR LF.
std::string file_head(const TipTable& tips);

struct SystemCounts {
    int bankers = 0;
    int two_ways = 0;
    int three_ways = 0;
};
// Matches with one, two and three chosen tips; a match without a tip counts nowhere.
SystemCounts count_system(const TipTable& tips);

// A count as the form shows it: the last two characters of the number with a leading blank.
std::string count_text(int n);

// The name of the stored file: "2" (target 10) or "3" (target 9), the three counts as the
// form shows them, ".ORB", every blank then made "0" ("2070004.ORB").
std::string tip_row_file_name(int target, const SystemCounts& counts);

// The running row count as the form shows it: right-aligned in 7 characters.
std::string row_count_text(int n);

// The save question after a complete generation, as code page 437 text: the message
// (two lines joined by CR LF, ending in the file name and "  ?") and its title.
std::string save_question_text(const std::string& file_name);
std::string save_question_title();

// Writes ORBREIH.TMP line by line, each line reaching the file at once.
class TempFileWriter {
public:
    // Creates or empties ORBREIH.TMP (found without regard to case in the current folder)
    // and writes the head.
    std::optional<fileio::Error> open(const TipTable& tips);
    std::optional<fileio::Error> write_row(int n, const Row& row);
    std::optional<fileio::Error> close();
    const std::string& name() const { return file_.name(); }

private:
    fileio::OutputFile file_;
};

// Gives ORBREIH.TMP the name `target_name` in one rename over an existing file of that
// name (found without regard to case), so a failure leaves the old file as it was.
std::optional<fileio::Error> store_temp_file(const std::string& target_name);

// A whole generation into ORBREIH.TMP: the head, every row as it is found, closed at the
// end whatever the outcome. `on_row` (may be empty) sees every stored row's number after
// its line is written, e.g. to show the running count. Does not rename.
GenerateResult generate_to_temp_file(const TipTable& tips, int target, const PollFn& poll,
                                     const std::function<void(int n)>& on_row = {});

} // namespace generator
