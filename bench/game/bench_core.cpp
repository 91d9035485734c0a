// The engine core's hot paths: a bus publication against calling the same handlers
// directly, a named send, and one frame of a scene of ten thousand components.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "framework/foundations/message_manager.h"
#include "framework/bus/message_bus.h"
#include "game/tools/messages.h"

namespace {

using MessageBus::Messages::BMUpdateProgress;
using Sender = std::optional<std::string>;
using Handler = MessageBus::IBusMessageHandler<BMUpdateProgress>;

// Handlers with a body the optimiser has to keep.
std::vector<Handler> make_handlers(int count, float& sink) {
    std::vector<Handler> handlers;
    for (int i = 0; i < count; ++i) {
        // Each handler keeps a reference to the caller's sink, so the sink has to outlive the
        // handlers. The index is the weight: at a Progress of 0.5, handlers 0, 1 and 2 add 0, 0.5
        // and 1.
        handlers.emplace_back([&sink, i](const BMUpdateProgress& msg, const Sender&) {
            sink += msg.Progress * static_cast<float>(i);
            benchmark::DoNotOptimize(sink);
        });
    }
    return handlers;
}

// Takes the count read just before the timed loop and has the library divide the growth by the
// iterations: 300 more allocations over 100 iterations reports 3. Whatever allocates between that
// reading and this call is charged to the loop.
void report_allocations(benchmark::State& state, std::size_t before) {
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(bench::allocations() - before), benchmark::Counter::kAvgIterations);
}

// The baseline for the bus: the same handlers with the same message, called in a plain loop, so
// the difference from BM_BusPublish is the bus's own work.
void BM_DirectCall(benchmark::State& state) {
    float sink = 0.0f;
    std::vector<Handler> handlers = make_handlers(static_cast<int>(state.range(0)), sink);
    BMUpdateProgress msg(0.5f);
    const Sender sender = std::nullopt;
    std::size_t before = bench::allocations();
    for (auto _ : state) {
        for (const Handler& h : handlers)
            h(msg, sender);
        benchmark::ClobberMemory();
    }
    report_allocations(state, before);
}
BENCHMARK(BM_DirectCall)->Arg(1)->Arg(10)->Arg(100);

// Publishes to the receivers already subscribed, once warm, and leaves the bus empty.
void time_publications(benchmark::State& state, MessageBus::MessageBus& bus) {
    BMUpdateProgress msg(0.5f);
    const Sender sender = std::nullopt;
    bus.Publish(msg, sender);  // warm the snapshot buffer
    // Read after the warm-up publication, so that its one-off allocations stay out of the average.
    std::size_t before = bench::allocations();
    for (auto _ : state) {
        bus.Publish(msg, sender);
        benchmark::ClobberMemory();
    }
    report_allocations(state, before);
    // The bus is shared by the whole process, while the handlers refer to a sink local to the
    // calling benchmark. They must be gone before that function returns.
    bus.UnsubscribeAll<BMUpdateProgress>();
}

void BM_BusPublish(benchmark::State& state) {
    auto& bus = MessageBus::MessageBus::Instance();
    bus.UnsubscribeAll<BMUpdateProgress>();
    float sink = 0.0f;
    std::vector<Handler> handlers = make_handlers(static_cast<int>(state.range(0)), sink);
    // Only the addresses matter, as distinct receiver identities. The vector gets its full size at
    // once, so no address moves after it is subscribed.
    std::vector<int> receivers(handlers.size());
    for (std::size_t i = 0; i < handlers.size(); ++i)
        bus.Subscribe<BMUpdateProgress>(&receivers[i], handlers[i]);
    time_publications(state, bus);
}
BENCHMARK(BM_BusPublish)->Arg(1)->Arg(10)->Arg(100);

// Receivers that are components, watched through handles, as in the game.
struct Receiver : engine::Component {};

void BM_BusPublishComponents(benchmark::State& state) {
    engine::Log::set_echo(false);
    // Declared before the runtime that is given its address, so it is destroyed after it.
    engine::ManualClock clock;
    engine::Runtime runtime({&clock});
    auto& bus = MessageBus::MessageBus::Instance();
    bus.UnsubscribeAll<BMUpdateProgress>();
    float sink = 0.0f;
    for (const Handler& h : make_handlers(static_cast<int>(state.range(0)), sink)) {
        auto& receiver = engine::SceneObject::create("receiver").add_component<Receiver>();
        bus.Subscribe<BMUpdateProgress>(&receiver, h);
    }
    time_publications(state, bus);
}
BENCHMARK(BM_BusPublishComponents)->Arg(1)->Arg(10)->Arg(100);

// Listeners of a named message: a member function each, with a body that must stay.
struct NamedListener {
    float* sink = nullptr;
    float weight = 0.0f;
    // Reads param without a null check, so a sender must supply one. With the single-element
    // vector sent below, each call adds exactly the weight.
    void OnMessage(const Message::MessageBody& body) {
        *sink += weight * static_cast<float>(body.param->size());
        benchmark::DoNotOptimize(*sink);
    }
};

void BM_NamedSend(benchmark::State& state) {
    Message::MessageManager manager;
    float sink = 0.0f;
    // Sized once and never grown, because each delegate is built from an element's address and a
    // reallocation would leave it dangling.
    std::vector<NamedListener> listeners(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        listeners[i] = {&sink, static_cast<float>(i)};
        manager.RegisterMessage(Message::MessageName::CashChangedAction,
                                Message::MessageDelegate(&listeners[i], &NamedListener::OnMessage));
    }
    // Built once ahead of the count, so the sends share one vector and its allocation isn't
    // charged to them.
    auto param = std::make_shared<std::vector<std::any>>(1, std::any(42));
    std::size_t before = bench::allocations();
    for (auto _ : state) {
        manager.SendMessage(Message::MessageName::CashChangedAction, param);
        benchmark::ClobberMemory();
    }
    report_allocations(state, before);
}
BENCHMARK(BM_NamedSend)->Arg(1)->Arg(10)->Arg(100);

// Overrides both callbacks with empty bodies, so that a frame's time is the engine's cost of
// reaching the components and not work done in them.
struct Idle : engine::Component {
protected:
    void on_frame() override {}
    void on_physics_step() override {}
};

void BM_EmptyFrame(benchmark::State& state) {
    engine::Log::set_echo(false);
    engine::ManualClock clock;
    engine::Runtime runtime({&clock});
    for (int i = 0; i < state.range(0); ++i)
        engine::SceneObject::create("idle").add_component<Idle>();
    clock.advance(1.0 / 60.0);
    runtime.frame();  // first frames out of the way
    std::size_t before = bench::allocations();
    for (auto _ : state) {
        // Moves the clock by the same sixtieth of a second before each frame, so the simulated
        // step doesn't depend on how fast the machine runs the loop.
        clock.advance(1.0 / 60.0);
        runtime.frame();
    }
    report_allocations(state, before);
}
BENCHMARK(BM_EmptyFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
