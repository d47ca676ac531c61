#pragma once
// Whether the internet can be reached. The answer is the probe's unless something forced it:
// the "device.reachability" setting, or the headless runner's "reachability on|off".

#include <optional>

namespace vandrel::platform {

class Reachability {
 public:
  virtual ~Reachability() = default;
  bool isReachable() const { return forced_ ? *forced_ : probe(); }
  // none: ask the probe again.
  void force(std::optional<bool> reachable) { forced_ = reachable; }
  std::optional<bool> forced() const { return forced_; }

 protected:
  virtual bool probe() const = 0;

 private:
  std::optional<bool> forced_;
};

// The desktop answer: some network interface other than loopback is up, running and has an
// IPv4 or IPv6 address.
class InterfaceReachability final : public Reachability {
 protected:
  bool probe() const override;
};

class FakeReachability final : public Reachability {
 public:
  explicit FakeReachability(bool reachable = true) : reachable_(reachable) {}
  void set(bool reachable) { reachable_ = reachable; }

 protected:
  bool probe() const override { return reachable_; }

 private:
  bool reachable_;
};

}  // namespace vandrel::platform
