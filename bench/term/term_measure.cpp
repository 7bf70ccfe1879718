// Measures a program through the pseudo-terminal harness: time to the first full screen,
// bytes sent to the terminal for single keys, and CPU used while idle.
//
//   term_measure PROGRAM READY_TEXT [IDLE_SECONDS]
//
// READY_TEXT is a text the first full screen shows (for the main program "Ende").
#include "e2e/pty_terminal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// utime + stime of a process in seconds, from /proc/PID/stat.
double cpu_seconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t close = all.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) {
            utime = std::stol(field);
        } else if (i == 15) {
            stime = std::stol(field);
        }
    }
    return double(utime + stime) / double(::sysconf(_SC_CLK_TCK));
}

struct KeyStep {
    const char* name;
    void (*send)(e2e::PtyTerminal&);
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM READY_TEXT [IDLE_SECONDS]\n", argv[0]);
        return 2;
    }
    const std::string program = argv[1], ready = argv[2];
    const int idle_seconds = argc > 3 ? std::atoi(argv[3]) : 10;
    e2e::TempDir dir;

    // 1. Start to first full screen: from the fork until the ready text and the bottom row
    //    (drawn last) show.
    std::vector<double> starts;
    for (int i = 0; i < 20; ++i) {
        auto t0 = Clock::now();
        e2e::PtyTerminal term(program, dir.path());
        if (!term.wait_for([&] { return term.contains(ready) && !term.row(24).empty(); })) {
            std::fprintf(stderr, "the program never showed \"%s\"\n", ready.c_str());
            return 1;
        }
        auto t1 = Clock::now();
        starts.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(starts.begin(), starts.end());
    std::printf("start to first screen: median %.1f ms, max %.1f ms (20 runs)\n", starts[10],
                starts.back());

    // 2. Bytes sent for single keys, each after the screen has come to rest.
    e2e::PtyTerminal term(program, dir.path());
    term.wait_for_text(ready);
    term.settle(200ms);
    std::printf("first screen: %zu bytes\n", term.bytes_received());
    const KeyStep steps[] = {
        {"F10 (menu bar active)", [](e2e::PtyTerminal& t) { t.fkey(10); }},
        {"Right (next menu title)", [](e2e::PtyTerminal& t) { t.key(VTERM_KEY_RIGHT); }},
        {"Esc (menu bar off)", [](e2e::PtyTerminal& t) { t.key(VTERM_KEY_ESCAPE); }},
        {"Alt+O (open a menu)", [](e2e::PtyTerminal& t) { t.unichar('o', VTERM_MOD_ALT); }},
        {"Down (next item)", [](e2e::PtyTerminal& t) { t.key(VTERM_KEY_DOWN); }},
        {"Esc (close the menu)", [](e2e::PtyTerminal& t) { t.key(VTERM_KEY_ESCAPE); }},
        {"x (a letter)", [](e2e::PtyTerminal& t) { t.unichar('x'); }},
    };
    auto measure = [&term](const auto& list) {
        for (const KeyStep& s : list) {
            size_t before = term.bytes_received();
            s.send(term);
            term.settle(200ms);
            std::printf("bytes for %-26s %zu\n", s.name, term.bytes_received() - before);
        }
    };
    measure(steps);
    // Keys that change one control of a form: in the main program, the tip selection form.
    if (term.contains("ORB-Reihen")) {
        term.unichar('o', VTERM_MOD_ALT);
        term.settle(200ms);
        term.unichar('r');
        term.wait_for_text("Spiel 11");
        term.settle(200ms);
        const KeyStep form_steps[] = {
            {"Space (tick a box)", [](e2e::PtyTerminal& t) { t.unichar(' '); }},
            {"Tab (to the next box)", [](e2e::PtyTerminal& t) { t.key(VTERM_KEY_TAB); }},
            {"Space (tick it)", [](e2e::PtyTerminal& t) { t.unichar(' '); }},
        };
        measure(form_steps);
    }

    // 3. CPU while idle, scaled to a minute.
    term.settle(300ms);
    double c0 = cpu_seconds(term.pid());
    auto t0 = Clock::now();
    while (Clock::now() - t0 < std::chrono::seconds(idle_seconds)) {
        term.pump(200);
    }
    double c1 = cpu_seconds(term.pid());
    std::printf("idle CPU: %.3f s over %d s, %.3f s per minute\n", c1 - c0, idle_seconds,
                (c1 - c0) * 60.0 / idle_seconds);
    return 0;
}
