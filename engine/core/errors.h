#pragma once

// The engine's error types. Every failure the engine or the game raises is one of these
// exceptions; what() is exactly the message given, so callers and tests can match it.

#include <exception>
#include <string>
#include <utility>

namespace engine {

class Error : public std::exception {
public:
    explicit Error(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A bad argument; param_name() names the parameter when the raiser knows it.
class ArgumentError : public Error {
public:
    explicit ArgumentError(std::string message, std::string param_name = {})
        : Error(std::move(message)), param_name_(std::move(param_name)) {}
    const std::string& param_name() const noexcept { return param_name_; }

private:
    std::string param_name_;
};

// An argument that must be present was absent (null, none, empty handle).
class ArgumentAbsentError : public ArgumentError {
public:
    using ArgumentError::ArgumentError;
};

// A key that is already present was added again.
class DuplicateKeyError : public ArgumentError {
public:
    using ArgumentError::ArgumentError;
};

// Text that does not have the expected form.
class FormatError : public Error {
public:
    using Error::Error;
};

class ArithmeticError : public Error {
public:
    using Error::Error;
};

class OverflowError : public ArithmeticError {
public:
    using ArithmeticError::ArithmeticError;
};

class DivisionByZeroError : public ArithmeticError {
public:
    using ArithmeticError::ArithmeticError;
};

// A call that is not valid in the object's current state.
class InvalidOperationError : public Error {
public:
    using Error::Error;
};

// An index or key outside the collection.
class IndexError : public Error {
public:
    using Error::Error;
};

// A failure of the file system: a missing file or folder, denied access, a full disk.
class IoError : public Error {
public:
    using Error::Error;
};

}  // namespace engine
