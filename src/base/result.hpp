#pragma once
// The one way a call reports failure: a Result holds the value, or an Error whose message says
// what went wrong, for the log or for the caller to show. Failures are values; they never cross a
// component or layer boundary as exceptions (docs/architecture.md, "Failures").
//
//   Result<Image> readPng(const std::string& path);   // return image;  or  return fail("...");
//   Result<void> writeReport(...);                     // return ok();   or  return fail("...");
//
// The failing side is always built with fail(): a bare text would be the value of a
// Result<std::string>. Reading the side a Result does not hold is a programmer error and asserts.

#include <cassert>
#include <concepts>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace vandrel {

struct Error {
  std::string message;
};

// The failing side of any Result.
inline Error fail(std::string message) {
  return Error{std::move(message)};
}

template <typename T>
class Result;

namespace detail {
// What a Result<T> takes as its value: anything T is made from, but not an Error or a Result.
template <typename U, typename T>
concept MakesValueOf = std::constructible_from<T, U&&> && !std::same_as<std::remove_cvref_t<U>, Error> &&
                       !std::same_as<std::remove_cvref_t<U>, Result<T>>;
}  // namespace detail

template <typename T>
class [[nodiscard]] Result {
  static_assert(!std::is_reference_v<T> && !std::is_same_v<std::remove_cv_t<T>, Error>,
                "a Result holds a value, not a reference or an Error");

 public:
  // The value, or anything it is made from (a derived pointer, std::nullopt, a text).
  template <detail::MakesValueOf<T> U = T>
  explicit(!std::is_convertible_v<U&&, T>) Result(U&& value)  // NOLINT: a value converts implicitly
      : state_(std::in_place_index<0>, std::forward<U>(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT: likewise

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(checked(true)); }
  const T& value() const& { return std::get<0>(checked(true)); }
  // Moves the value out; by value, so a loop over `f().value()` holds no dangling reference.
  T value() && { return std::move(std::get<0>(checked(true))); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const std::string& error() const& { return std::get<1>(checked(false)).message; }
  std::string error() && { return std::move(std::get<1>(checked(false)).message); }

 private:
  std::variant<T, Error>& checked([[maybe_unused]] bool wantValue) {
    assert(ok() == wantValue && "read the side a Result does not hold");
    return state_;
  }
  const std::variant<T, Error>& checked([[maybe_unused]] bool wantValue) const {
    assert(ok() == wantValue && "read the side a Result does not hold");
    return state_;
  }

  std::variant<T, Error> state_;
};

// A call that yields nothing but can fail. It has no test as a bool: it takes the place of the
// optional<string> "error or nothing", where a true value meant failure, so `if (r)` would read
// either way; write r.ok().
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}  // NOLINT: implicit, like a value above

  bool ok() const { return !error_; }
  explicit operator bool() const = delete;

  const std::string& error() const& {
    assert(error_ && "read the error of a Result that succeeded");
    return error_ ? error_->message : none();
  }
  std::string error() && {
    assert(error_ && "read the error of a Result that succeeded");
    return error_ ? std::move(error_->message) : std::string();
  }

 private:
  static const std::string& none() {
    static const std::string empty;
    return empty;
  }
  std::optional<Error> error_;
};

// The success of a Result<void>.
inline Result<void> ok() {
  return {};
}

}  // namespace vandrel
