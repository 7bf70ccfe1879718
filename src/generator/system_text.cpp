#include "generator/system_text.h"

#include <vector>

namespace generator {

namespace {

int code_of(char digit) {
    switch (digit) {
    case '1':
        return 1;
    case '0':
        return 2;
    case '2':
        return 3;
    default:
        return 0;
    }
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::optional<std::string> parse_system(std::string_view text, TipTable& tips) {
    std::vector<std::string_view> groups;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i])) {
            ++i;
        }
        size_t start = i;
        while (i < text.size() && !is_blank(text[i])) {
            ++i;
        }
        if (i > start) {
            groups.push_back(text.substr(start, i - start));
        }
    }
    if (groups.size() != static_cast<size_t>(kMatches)) {
        return "expected 11 groups of tips (one per match), got " + std::to_string(groups.size());
    }
    TipTable t{};
    for (int m = 0; m < kMatches; ++m) {
        const std::string match = "match " + std::to_string(m + 1);
        for (char d : groups[static_cast<size_t>(m)]) {
            const int code = code_of(d);
            if (code == 0) {
                return match + ": '" + std::string(1, d) + "' is not a tip (only 1, 0 and 2)";
            }
            if (t[m][code - 1]) {
                return match + ": tip '" + std::string(1, d) + "' given twice";
            }
            t[m][code - 1] = true;
        }
    }
    tips = t;
    return std::nullopt;
}

std::string system_text(const TipTable& tips) {
    std::string s;
    for (int m = 0; m < kMatches; ++m) {
        if (m > 0) {
            s += ' ';
        }
        size_t before = s.size();
        for (int k = 1; k <= 3; ++k) {
            if (tips[m][k - 1]) {
                s += tip_digit(k);
            }
        }
        if (s.size() == before) {
            s += '-';
        }
    }
    return s;
}

} // namespace generator
