// NamedValues::from_json on any text. FormatError is its one way to refuse; anything else
// it raises, or a crash (a stack overflow on deep nesting), ends the run. A record that
// reads writes text that reads back to an equal record, a copy of it is equal, and each of
// its values answers every typed get with a value or FormatError, never anything else.

#include <cstdlib>
#include <string_view>

#include "engine/core/errors.h"
#include "engine/data/named_values.h"

namespace {

// Every get on one value; only FormatError (the wrong type or range) may refuse.
void get_every_way(const engine::NamedValues& record, const std::string& name) {
    auto attempt = [](auto get) {
        try {
            get();
        } catch (const engine::FormatError&) {
        }
    };
    attempt([&] { (void)record.get_int32(name); });
    attempt([&] { (void)record.get_int64(name); });
    attempt([&] { (void)record.get_double(name); });
    attempt([&] { (void)record.get_bool(name); });
    attempt([&] { (void)record.get_string(name); });
    attempt([&] { (void)record.get_big_integer(name); });
    attempt([&] {
        engine::NamedValues inner = record.get_record(name);
        for (const std::string& inner_name : inner.names())
            (void)inner.contains(inner_name);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::NamedValues record;
    try {
        record = engine::NamedValues::from_json(
            std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const engine::FormatError&) {
        return 0;
    }
    const engine::NamedValues copy = record;
    if (!(copy == record) || !(engine::NamedValues::from_json(record.to_json()) == record))
        std::abort();
    for (const std::string& name : record.names())
        get_every_way(record, name);
    return 0;
}
