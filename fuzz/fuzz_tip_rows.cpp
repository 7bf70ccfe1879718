// Any bytes as a tip-row file: the reading rule, the evaluated list and the summary must
// hold their promises (item length, one entry per line) and never crash.
#include "viewer/evaluation.h"
#include "viewer/row_file_reader.h"
#include "viewer/summary.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto items = viewer::split_items(bytes);
    for (const auto& item : items) {
        if (item.size() > viewer::kMaxItemLength) {
            std::abort();
        }
    }
    // The first line doubles as the typed winning row, the second as the file name.
    std::string_view win = items.empty() ? std::string_view() : std::string_view(items[0]);
    viewer::Evaluation ev = viewer::evaluate(items, win);
    if (ev.entries.size() != items.size() || ev.winning_row.size() < 11 ||
        ev.winning_row.size() > 22) {
        std::abort();
    }
    for (size_t i = 4; i < items.size(); ++i) {
        int hits = viewer::CountHits(win, items[i]);
        if (hits < 0 || hits > 11) {
            std::abort();
        }
    }
    std::string_view name = items.size() > 1 ? std::string_view(items[1]) : bytes;
    viewer::Summary s = viewer::RefreshSummary(name, static_cast<long long>(items.size()));
    if (s.text1.size() != 2 || s.text2.size() != 2 || s.text3.size() != 2 || s.text4.size() != 11) {
        std::abort();
    }
    return 0;
}
