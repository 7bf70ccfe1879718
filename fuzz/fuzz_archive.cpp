// The archive readers on arbitrary file content: counting, record access, the searches,
// the listings, the comparison and a correction built on whatever record is found.
#include "archive/archive_file.h"
#include "archive/archive_record.h"
#include "archive/comparison.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const int count = archive::record_count(bytes);
    for (const char mark : {archive::kFilledMark, archive::kFreeMark}) {
        for (std::string_view week : {"01", "05", "52"}) {
            archive::Lookup l = archive::find_in(bytes, week, "95", mark);
            if (l.found()) {
                // A found number always names a complete record of the file.
                auto rec = archive::record_at(bytes, l.number);
                if (!rec || l.number != l.position || l.number > count) {
                    std::abort();
                }
                std::string fixed = archive::build_correction(*rec, "05/95", {});
                if (fixed.size() != archive::kRecordSize) {
                    std::abort();
                }
            }
        }
    }
    for (auto order : {archive::Order::first_to_last, archive::Order::last_to_first}) {
        for (const auto& w : archive::filled_in(bytes, order)) {
            std::string line = archive::list_line(w.record);
            if (line.size() != 35) {
                std::abort();
            }
            (void)archive::list_line_number(line);
            (void)archive::view_of(w.record);
        }
    }
    archive::TipGrid grid{};
    for (size_t i = 0; i < grid.size() && i < size; ++i) {
        grid[i] = data[i] & 1;
    }
    for (auto rank : {archive::Rank::first, archive::Rank::third}) {
        (void)archive::comparison_lines_in(bytes, grid, rank);
    }
    return 0;
}
