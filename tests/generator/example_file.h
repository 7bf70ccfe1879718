// The worked example as bytes: matches 1-4 three-ways, the rest bankers on "1", 10 hits,
// nine rows; and the helper that writes file lines as the listings show them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// A line written as the file listings show it, "ÿ" standing for the fill byte 0xFF.
inline std::string ff(std::string_view shown) {
    std::string s(shown);
    for (size_t p; (p = s.find("\xC3\xBF")) != std::string::npos;) {
        s.replace(p, 2, 1, '\xFF');
    }
    return s;
}

// Lines as above, each ended by CR LF.
inline std::string lines(std::initializer_list<const char*> ls) {
    std::string f;
    for (const char* l : ls) {
        f += ff(l) + "\r\n";
    }
    return f;
}

inline const char* const kExampleSystem = "102 102 102 102 1 1 1 1 1 1 1";

inline const std::string kExampleHead = lines({
    "ÿÿÿÿToto-KZ. 1:    1  1  1  1  1  1  1  1  1  1  1",
    "ÿÿÿÿToto-KZ. 0:    0  0  0  0  -  -  -  -  -  -  -",
    "ÿÿÿÿToto-KZ. 2:    2  2  2  2  -  -  -  -  -  -  -",
    "==================================================",
});
inline const std::string kExampleRow1 =
    lines({"ÿÿ 1. Tipreihe:    1  1  1  1  1  1  1  1  1  1  1"});
inline const std::string kExampleFile = kExampleHead + kExampleRow1 +
                                        lines({
                                            "ÿÿ 2. Tipreihe:    1  0  0  0  1  1  1  1  1  1  1",
                                            "ÿÿ 3. Tipreihe:    1  2  2  2  1  1  1  1  1  1  1",
                                            "ÿÿ 4. Tipreihe:    0  1  0  2  1  1  1  1  1  1  1",
                                            "ÿÿ 5. Tipreihe:    0  0  2  1  1  1  1  1  1  1  1",
                                            "ÿÿ 6. Tipreihe:    0  2  1  0  1  1  1  1  1  1  1",
                                            "ÿÿ 7. Tipreihe:    2  1  2  0  1  1  1  1  1  1  1",
                                            "ÿÿ 8. Tipreihe:    2  0  1  2  1  1  1  1  1  1  1",
                                            "ÿÿ 9. Tipreihe:    2  2  0  1  1  1  1  1  1  1  1",
                                        });
