#pragma once
// A value or the reason there is none. Small stand-in for std::expected,
// which C++20 does not have yet.

#include <cassert>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace talvero {

// A failed conversion: the message exactly as the user is to read it,
// without the full stop the error box adds.
struct Error {
    std::string message;
    friend bool operator==(const Error&, const Error&) = default;
};

// "'<text>'<tail>": the form of every message about a field's text.
inline Error quotedError(std::string_view text, std::string_view tail) {
    std::string message;
    message.reserve(text.size() + tail.size() + 2);
    message += '\'';
    message += text;
    message += '\'';
    message += tail;
    return Error{std::move(message)};
}

template <typename T, typename E = Error>
class Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}
    // The value made in place from its constructor's arguments.
    template <typename... Args>
    explicit Result(std::in_place_t, Args&&... args) : state_(std::in_place_index<0>, std::forward<Args>(args)...) {}

    [[nodiscard]] bool ok() const noexcept { return state_.index() == 0; }
    explicit operator bool() const noexcept { return ok(); }

    // Precondition: ok().
    [[nodiscard]] const T& value() const {
        assert(ok());
        return std::get<0>(state_);
    }
    // Precondition: !ok().
    [[nodiscard]] const E& error() const {
        assert(!ok());
        return std::get<1>(state_);
    }

private:
    std::variant<T, E> state_;
};

}  // namespace talvero
