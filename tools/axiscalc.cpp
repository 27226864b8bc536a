// axiscalc: the axis calculation for scripts.
//
// Reads JSON Lines on standard input, one axis per line:
//   {"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25",
//    "drive": "belt", "belt": 0, "beltText": "HTD-3M", "teeth": "16"}
// and answers each line with exactly one JSON line, flushed at once:
//   {"memo1": ["33.333 step/mm"], "memo2": ["Steps/Umdrehung: 1600.000", "mm/Umdrehung: 48.000"]}
//   {"error": "<message>", "cleared": <whether the result boxes were emptied>}
//   {"invalid": "<what is wrong with the line>"}
// Exit status 0 at the end of the input.

#include <iostream>
#include <string>

#include "batch.h"

int main() {
    std::ios::sync_with_stdio(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::cout << answerLine(line) << '\n' << std::flush;
    }
    return 0;
}
