// Building and reading the fields of one 80-byte archive record.
//
// Columns (1-based): 1-2 week, 3 "/", 4-5 year, 9-11 12-15 17-19 21-22 the row in groups
// of 3-3-3-2, 25-30 hit picture, 33-37 / 38-47 winners and payout of 11 hits, 48-53 /
// 54-61 of 10 hits, 62-68 / 69-75 of 9 hits, 76-79 record number, 80 status.
#pragma once

#include <string>
#include <string_view>

namespace archive {

// What the entry forms hand over; every field as typed (blanks are removed on storing).
struct WeekFields {
    std::string row;
    std::string hit_picture;
    std::string winners11, payout11;
    std::string winners10, payout10;
    std::string winners9, payout9;
};

// A fresh record filling the free slot `record_number`: 79 blanks and the filled mark,
// then the draw, the row, the hit picture, winners, payouts and the record number.
std::string build_fresh(std::string_view week, std::string_view year, const WeekFields& fields,
                        int record_number);

// A corrected record: `base` as read from the file, columns 1-5 from `wwjj`, the row and
// the other fields as for a fresh record; status and record number stay as they were.
// Row groups keep their old characters where the row supplies nothing.
std::string build_correction(std::string_view base, std::string_view wwjj,
                             const WeekFields& fields);

// The winning row as readers take it: columns 9-22 without blanks.
std::string stored_row(std::string_view record);

// The archive browser's list line: columns 1-31 followed by the record number (76-79).
std::string list_line(std::string_view record);
// The record number written in characters 32-35 of a list line, or 0 when there is none.
int list_line_number(std::string_view line);

// What the archive browser shows of a record, each text as its field shows it.
struct RecordView {
    std::string wwjj;        // columns 1-5
    std::string row;         // blank before each of the first eleven row characters
    std::string hit_picture; // columns 25-30
    std::string winners11, payout11, winners10, payout10, winners9, payout9;
};
RecordView view_of(std::string_view record);

} // namespace archive
