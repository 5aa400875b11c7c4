#pragma once
// What a load gives back: the value, or a message saying what is wrong and where
// ("Scenes/GameScene.json: GameManager: component \"Mover\": field \"speed\": expected a number").

#include <optional>
#include <string>
#include <utility>

namespace engine {

// The failure side of a LoadResult; `return LoadFailure{"message"};` from any LoadResult function.
struct LoadFailure {
    std::string message;
};

template <class T = void>
class [[nodiscard]] LoadResult {
public:
    LoadResult(T value) : value_(std::move(value)) {}
    LoadResult(LoadFailure failure) : error_(std::move(failure.message)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    // Empty when the load worked.
    const std::string& error() const { return error_; }

private:
    std::optional<T> value_;
    std::string error_;
};

template <>
class [[nodiscard]] LoadResult<void> {
public:
    LoadResult() = default;
    LoadResult(LoadFailure failure) : failed_(true), error_(std::move(failure.message)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    bool failed_ = false;
    std::string error_;
};

} // namespace engine
