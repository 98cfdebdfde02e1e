#pragma once

#include <utility>
#include <variant>

#include "core/error.h"

namespace qb {

// What an entry point of a core returns: a value, or the error that stopped it.
// Callers must look at it; value() on an error rethrows that error.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        throwIfError();
        return std::get<0>(state_);
    }
    const T& value() const& {
        throwIfError();
        return std::get<0>(state_);
    }
    T&& value() && {
        throwIfError();
        return std::get<0>(std::move(state_));
    }
    // The value, or `fallback` on an error (as std::optional::value_or).
    T value_or(T fallback) const& { return ok() ? std::get<0>(state_) : std::move(fallback); }
    const Error& error() const { return std::get<1>(state_); }

private:
    void throwIfError() const {
        if (!ok()) throw std::get<1>(state_);
    }
    std::variant<T, Error> state_;
};

// Runs `work` and turns an Error it throws into a Result.
template <typename F>
auto catchError(F&& work) -> Result<decltype(work())> {
    try {
        return work();
    } catch (const Error& e) {
        return e;
    }
}

}  // namespace qb
