// The music macro language of the alarm tune, turned into a list of tones.
//
// Commands (letters in either case, blanks ignored):
//   A-G     a note; '#' or '+' raises it, '-' lowers it a semitone; a length may follow
//           (C8 is an eighth), then dots, each making it half as long again
//   N n     note number 0-84 (0 is a rest; 1 is C in octave 0, 49 is middle C), dots
//   O n     octave 0-6 (octave 4 starts at middle C, A4 = 440 Hz); '<' and '>' step it
//   L n     default length 1-64 (1/n of a whole note)
//   T n     tempo 32-255 quarter notes per minute
//   P n, R n  a rest of length n (default L), dots
//   MN MS ML  normal (7/8 sounding), staccato (3/4), legato (full)
//   MF MB   play in the foreground / background
// Numbers out of range are clamped; characters without a meaning are skipped.
#pragma once

#include <string_view>
#include <vector>

namespace accessories {

// The alarm tune of the clock.
inline constexpr std::string_view kAlarmTune =
    "MBT255L16O6CO4GEDCBT255L16O6CO4GEDCBT255L16O6CO4GEDC";

struct ToneEvent {
    double frequency_hz = 0; // 0 for a rest
    double sound_ms = 0;     // how long the tone sounds
    double silence_ms = 0;   // the silence after it (articulation, or the whole rest)
};

struct Tune {
    std::vector<ToneEvent> events;
    bool background = false; // MB seen last (MF switches back)
};

Tune parse_tune(std::string_view mml);

// The frequency of note number n (1-84) in equal temperament, A4 (n = 58) = 440 Hz.
double note_frequency(int note_number);

} // namespace accessories
