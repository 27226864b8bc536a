#pragma once
// The batch driver's answer to one input line (see axiscalc.cpp for the
// format). Never throws: every line, however broken, gets one JSON answer
// (without line break).

#include <string>

std::string answerLine(const std::string& line);
