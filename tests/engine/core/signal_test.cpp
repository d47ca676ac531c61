// Signals: slots in connection order, connections owned by the listener, either side dying first,
// changes to the slot list during a call, and a failing slot that stops no other.

#include "engine/core/signal.hpp"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/log.hpp"

using vandrel::engine::Connection;
using vandrel::engine::Signal;

namespace {

// A listener that keeps its connection as a member, as components do.
struct Listener {
  Listener(Signal<int>& signal, std::vector<std::string>& calls, std::string name)
      : link(signal.connect([&calls, name](int v) { calls.push_back(name + std::to_string(v)); })) {}
  Connection link;
};

}  // namespace

TEST(Signal, SlotsRunInConnectionOrderAndAReferenceArgumentCarriesTheirAnswer) {
  Signal<int> changed;
  std::vector<std::string> calls;
  Listener a(changed, calls, "a"), b(changed, calls, "b");
  changed(3);
  changed(4);
  EXPECT_EQ(calls, (std::vector<std::string>{"a3", "b3", "a4", "b4"}));

  Signal<bool&> asked;
  bool answer = false;
  Connection never = asked.connect([](bool&) {});
  Connection covers = asked.connect([](bool& covered) { covered = true; });
  asked(answer);
  EXPECT_TRUE(answer);
}

TEST(Signal, ASlotEndsWithItsConnectionWhetherDroppedMovedOrDisconnected) {
  Signal<int> changed;
  std::vector<std::string> calls;
  auto gone = std::make_unique<Listener>(changed, calls, "gone");
  Listener kept(changed, calls, "kept");
  gone.reset();
  changed(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"kept1"}));
  EXPECT_EQ(changed.slotCount(), 1u);

  Connection moved = std::move(kept.link);
  EXPECT_FALSE(kept.link.connected());
  EXPECT_TRUE(moved.connected());
  changed(2);
  moved.disconnect();
  changed(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"kept1", "kept2"}));

  Connection reassigned = changed.connect([&](int) { calls.push_back("first"); });
  reassigned = changed.connect([&](int) { calls.push_back("second"); });  // drops the first slot
  changed(4);
  EXPECT_EQ(calls.back(), "second");
  EXPECT_EQ(changed.slotCount(), 1u);
  EXPECT_FALSE(changed.connect(nullptr).connected());
}

TEST(Signal, AConnectionThatOutlivesItsSignalDoesNothing) {
  auto signal = std::make_unique<Signal<>>();
  int runs = 0;
  Connection link = signal->connect([&] { ++runs; });
  (*signal)();
  signal.reset();
  EXPECT_FALSE(link.connected());
  link.disconnect();  // no signal to leave: nothing happens
  EXPECT_EQ(runs, 1);
}

TEST(Signal, ChangesDuringACallTakeEffectAsTheyAreMade) {
  Signal<> fired;
  std::vector<std::string> calls;
  std::optional<Connection> late, victim, self;
  Connection first = fired.connect([&] {
    calls.push_back("first");
    if (!late) late = fired.connect([&] { calls.push_back("late"); });
    victim.reset();  // the slot after this one is gone before its turn
  });
  self = fired.connect([&] {
    calls.push_back("self");
    self.reset();  // a slot may end its own connection while it runs
  });
  victim = fired.connect([&] { calls.push_back("victim"); });
  fired();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "self"})) << "the slot connected meanwhile waits";
  calls.clear();
  fired();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
  calls.clear();

  auto owner = std::make_unique<Signal<>>();
  Connection destroysEmitter = owner->connect([&] { owner.reset(); });
  Connection after = owner->connect([&] { calls.push_back("after"); });
  (*owner)();  // the emitter dies in its own call: the call ends there, safely
  EXPECT_EQ(owner, nullptr);
  EXPECT_TRUE(calls.empty()) << "no slot runs for an emitter that is gone";
  EXPECT_FALSE(after.connected());
}

TEST(Signal, AFailingSlotIsLoggedAndTheOthersStillRun) {
  std::vector<std::string> errors;
  vandrel::base::Log::setStderrEnabled(false);
  int sink = vandrel::base::Log::addSink(
      [&](vandrel::base::LogLevel level, std::string_view, std::string_view message) {
        if (level == vandrel::base::LogLevel::Error) errors.emplace_back(message);
      });
  Signal<int> changed;
  int seen = 0;
  Connection fails = changed.connect([](int) { throw std::runtime_error("broken listener"); });
  Connection counts = changed.connect([&](int v) { seen = v; });
  changed(7);
  vandrel::base::Log::removeSink(sink);
  vandrel::base::Log::setStderrEnabled(true);
  EXPECT_EQ(seen, 7);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("broken listener"), std::string::npos);
}
