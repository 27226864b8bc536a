#pragma once
// The driver's line loop against a scripted stream: the input arrives in
// pieces of at most a given size, the read or the write of a given number
// fails, and the stream notes what the loop did (answers written before
// each read, any call after a failure, any empty write). Shared by the
// driver's tests and its fuzz target.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch.h"

class ScriptedStream final : public talvero::BatchStream {
public:
    ScriptedStream(std::string input, std::size_t piece) : input_(std::move(input)), piece_(piece) {}

    std::ptrdiff_t read(char* buffer, std::size_t size) override {
        ++reads;
        calledAfterFailure = calledAfterFailure || failed_;
        linesWrittenAtRead.push_back(linesWritten_);
        if (reads == failingRead) {
            failed_ = true;
            return -1;
        }
        const auto n = std::min({size, piece_, input_.size() - at_});
        input_.copy(buffer, n, at_);
        at_ += n;
        return static_cast<std::ptrdiff_t>(n);
    }
    bool write(std::string_view bytes) override {
        ++writes;
        calledAfterFailure = calledAfterFailure || failed_;
        emptyWrite = emptyWrite || bytes.empty();
        if (writes == failingWrite) {
            failed_ = true;
            return false;
        }
        output += bytes;
        linesWritten_ += static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
        return true;
    }
    // Bytes of the input handed out so far.
    std::size_t served() const { return at_; }
    bool failed() const { return failed_; }

    std::string output;
    int reads = 0, writes = 0;
    int failingRead = 0, failingWrite = 0;  // 1-based; 0 for none
    std::vector<std::size_t> linesWrittenAtRead;
    bool calledAfterFailure = false;
    bool emptyWrite = false;

private:
    bool failed_ = false;
    std::string input_;
    std::size_t piece_;
    std::size_t at_ = 0;
    std::size_t linesWritten_ = 0;
};
