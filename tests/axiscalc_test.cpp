// The batch driver through its process: one answer per input line, in
// order, whatever the line holds.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> runDriver(const std::string& input) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("axiscalc_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    const auto in = dir / "in.jsonl";
    const auto out = dir / "out.jsonl";
    std::ofstream(in, std::ios::binary) << input;
    // Redirection first and double quotes: read alike by sh and by cmd.exe,
    // which would strip the quotes around a command that starts with one.
    const std::string command =
        "< \"" + in.string() + "\" \"" + std::string(AXISCALC_PATH) + "\" > \"" + out.string() + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::vector<std::string> lines;
    {
        std::ifstream result(out, std::ios::binary);  // closed before removal: Windows keeps open files
        for (std::string line; std::getline(result, line);) lines.push_back(line);
    }
    std::filesystem::remove_all(dir);
    return lines;
}

const std::string kStartup =
    R"({"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": 0, "beltText": "HTD-3M", "teeth": "16"})";

TEST(AxisCalcDriver, AnswersEveryLineInOrder) {
    const std::string input =
        kStartup + "\n" +
        R"({"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "screw", "belt": 0, "beltText": "HTD-3M", "teeth": "16"})"
        "\n" +
        R"({"steps": "200", "micro": 3, "microText": "8x", "pitch": "1,25", "drive": "belt", "belt": 0, "beltText": "HTD-3M", "teeth": "16"})"
        "\n" +
        R"({"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": -1, "beltText": "Zähne", "teeth": "16"})"
        "\n" +
        "{not json\n" + "\n" +
        R"({"steps": 200, "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": 0, "beltText": "", "teeth": "16"})"
        "\n" +
        R"({"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": 0, "beltText": ""})"
        "\n" +
        R"({"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "chain", "belt": 0, "beltText": "", "teeth": "16"})"
        "\n" +
        R"({"steps": "20\u0000", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": 0, "beltText": "", "teeth": "16"})"
        "\n" +
        "{\"steps\": \"\xff\"}\n" + "[1, 2]\n" + kStartup;  // no final newline

    const auto lines = runDriver(input);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], R"({"memo1":["33.333 step/mm"],"memo2":["Steps/Umdrehung: 1600.000","mm/Umdrehung: 48.000"]})");
    EXPECT_EQ(lines[1],
              R"({"memo1":["1280.000 step/mm"],"memo2":["Steps/Umdrehung: 1600.000","mm/Umdrehung: 1.250"]})");
    EXPECT_EQ(lines[2], R"({"error":"'1,25' ist kein gültiger Gleitkommawert","cleared":false})");
    EXPECT_EQ(lines[3], R"({"error":"'Zähne' ist kein gültiges Riemenprofil","cleared":true})");
    EXPECT_EQ(lines[4].rfind(R"({"invalid":"not valid JSON)", 0), 0u) << lines[4];
    EXPECT_EQ(lines[5].rfind(R"({"invalid":"not valid JSON)", 0), 0u) << lines[5];
    EXPECT_EQ(lines[6], R"({"invalid":"field 'steps' must be a string"})");
    EXPECT_EQ(lines[7], R"({"invalid":"missing field 'teeth'"})");
    EXPECT_EQ(lines[8], R"({"invalid":"field 'drive' must be \"screw\" or \"belt\""})");
    EXPECT_EQ(lines[9], R"({"error":"'20\u0000' ist kein gültiger Integerwert","cleared":false})");
    EXPECT_EQ(lines[10].rfind(R"({"invalid":"not valid JSON)", 0), 0u) << lines[10];
    EXPECT_EQ(lines[11], R"({"invalid":"line is not a JSON object"})");
    EXPECT_EQ(lines[12], lines[0]);
}

TEST(AxisCalcDriver, NeverStopsEarly) {
    using namespace std::string_literals;
    // A megabyte field, raw NUL bytes, control characters and a lone
    // surrogate escape: each line still gets its one answer, in order.
    const std::string big(1 << 20, '7');
    std::string input;
    input +=
        R"({"steps": ")" + big +
        R"(", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": 0, "beltText": "", "teeth": "16"})"
        "\n";
    input += "{\"steps\": \"2\0\"}\n"s;
    input += "\0\0\0\n"s;
    input += R"({"steps": "\ud800"})"
             "\n";
    input += "\r\n";
    input += kStartup + "\n";
    const auto lines = runDriver(input);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], R"({"error":"')" + big + R"(' ist kein gültiger Integerwert","cleared":false})");
    for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(lines[i].rfind(R"({"invalid":)", 0), 0u) << i << ": " << lines[i];
    EXPECT_EQ(lines[5], R"({"memo1":["33.333 step/mm"],"memo2":["Steps/Umdrehung: 1600.000","mm/Umdrehung: 48.000"]})");
}

TEST(AxisCalcDriver, IndexOutsideIntMeansNoEntry) {
    const auto lines = runDriver(
        R"({"steps": "200", "micro": 99999999999, "microText": "64x", "pitch": "1", "drive": "screw", "belt": 0, "beltText": "", "teeth": "16"})"
        "\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              R"({"memo1":["12800.000 step/mm"],"memo2":["Steps/Umdrehung: 12800.000","mm/Umdrehung: 1.000"]})");
}

}  // namespace
