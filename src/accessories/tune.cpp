#include "accessories/tune.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace accessories {

double note_frequency(int note_number) {
    return 440.0 * std::pow(2.0, (note_number - 58) / 12.0);
}

namespace {

class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}

    void skip_blanks() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) {
            ++pos_;
        }
    }
    bool done() {
        skip_blanks();
        return pos_ >= s_.size();
    }
    char next() { return static_cast<char>(std::toupper(static_cast<unsigned char>(s_[pos_++]))); }
    char peek() {
        skip_blanks();
        return pos_ < s_.size()
                   ? static_cast<char>(std::toupper(static_cast<unsigned char>(s_[pos_])))
                   : '\0';
    }
    // An unsigned number if one follows; values are capped so they cannot overflow.
    bool number(int& out) {
        skip_blanks();
        if (pos_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
            return false;
        }
        long v = 0;
        while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
            v = std::min(v * 10 + (s_[pos_] - '0'), 100000L);
            ++pos_;
        }
        out = static_cast<int>(v);
        return true;
    }
    int dots() {
        int n = 0;
        while (peek() == '.') {
            ++pos_;
            ++n;
        }
        return n;
    }

private:
    std::string_view s_;
    std::size_t pos_ = 0;
};

} // namespace

Tune parse_tune(std::string_view mml) {
    Tune tune;
    int octave = 4;
    int length = 4;
    int tempo = 120;
    double articulation = 7.0 / 8.0;
    Reader r(mml);

    auto duration_ms = [&](int len, int dots) {
        double ms = 240000.0 / (static_cast<double>(tempo) * len);
        for (int i = 0; i < dots; ++i) {
            ms *= 1.5;
        }
        return ms;
    };
    auto add_note = [&](int note_number, int len, int dots) {
        const double ms = duration_ms(len, dots);
        if (note_number <= 0) {
            tune.events.push_back({0.0, 0.0, ms});
            return;
        }
        const double sound = ms * articulation;
        tune.events.push_back({note_frequency(note_number), sound, ms - sound});
    };

    static const int semitone[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    while (!r.done()) {
        const char c = r.next();
        int n = 0;
        switch (c) {
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'E':
        case 'F':
        case 'G': {
            int note = octave * 12 + semitone[c - 'A'] + 1;
            const char acc = r.peek();
            if (acc == '#' || acc == '+') {
                r.next();
                ++note;
            } else if (acc == '-') {
                r.next();
                --note;
            }
            int len = length;
            if (r.number(n)) {
                len = std::clamp(n, 1, 64);
            }
            add_note(std::clamp(note, 1, 84), len, r.dots());
            break;
        }
        case 'N':
            if (r.number(n)) {
                add_note(std::clamp(n, 0, 84), length, r.dots());
            }
            break;
        case 'O':
            if (r.number(n)) {
                octave = std::clamp(n, 0, 6);
            }
            break;
        case '<':
            octave = std::max(octave - 1, 0);
            break;
        case '>':
            octave = std::min(octave + 1, 6);
            break;
        case 'L':
            if (r.number(n)) {
                length = std::clamp(n, 1, 64);
            }
            break;
        case 'T':
            if (r.number(n)) {
                tempo = std::clamp(n, 32, 255);
            }
            break;
        case 'P':
        case 'R': {
            int len = length;
            if (r.number(n)) {
                len = std::clamp(n, 1, 64);
            }
            add_note(0, len, r.dots());
            break;
        }
        case 'M': {
            const char m = r.peek();
            if (m == 'N' || m == 'L' || m == 'S' || m == 'F' || m == 'B') {
                r.next();
            }
            if (m == 'N') {
                articulation = 7.0 / 8.0;
            } else if (m == 'L') {
                articulation = 1.0;
            } else if (m == 'S') {
                articulation = 3.0 / 4.0;
            } else if (m == 'F') {
                tune.background = false;
            } else if (m == 'B') {
                tune.background = true;
            }
            break;
        }
        default:
            break; // nothing to play
        }
    }
    return tune;
}

} // namespace accessories
