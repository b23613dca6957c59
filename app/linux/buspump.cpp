/*
 * Drives the server's bus connection from three triggers, the readable socket, the writable socket
 * and a timer, which all lead to pump(). That handles one share of messages, then either queues
 * itself again or lets rearm() set the write watch and the timer from what sd-bus now waits for. A
 * broken connection stops all three.
 */
#include "buspump.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <poll.h>
#include <systemd/sd-bus.h>
#include <time.h>

namespace vantorel {

namespace {

// Messages handled before the event loop takes its turn again.
constexpr int kMessagesPerTurn = 64;

std::uint64_t nowUs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint64_t(now.tv_sec) * 1'000'000 + std::uint64_t(now.tv_nsec) / 1000;
}

} // namespace

BusPump::BusPump(InstanceServer& server, QObject* parent)
    : QObject(parent), server_(server), timeout_(new QTimer(this)) {
    const int fd = sd_bus_get_fd(server_.bus());
    readable_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    writable_ = new QSocketNotifier(fd, QSocketNotifier::Write, this);
    writable_->setEnabled(false);
    timeout_->setSingleShot(true);
    for (QSocketNotifier* notifier : {readable_, writable_})
        connect(notifier, &QSocketNotifier::activated, this, &BusPump::pump);
    connect(timeout_, &QTimer::timeout, this, &BusPump::pump);
    // What arrived while the launcher claimed the name is read already: it
    // is handled once the event loop runs.
    timeout_->start(0);
}

void BusPump::pump() {
    const int more = server_.process(kMessagesPerTurn);
    if (more < 0) {
        readable_->setEnabled(false);
        writable_->setEnabled(false);
        timeout_->stop();
        return;
    }
    if (more > 0) {
        timeout_->start(0);
        return;
    }
    rearm();
}

void BusPump::rearm() {
    const int events = sd_bus_get_events(server_.bus());
    // A socket is writable nearly all the time, so this watch stays off unless output is queued;
    // otherwise it would wake the loop without pause.
    writable_->setEnabled(events >= 0 && (events & POLLOUT));
    std::uint64_t until = 0;
    // The deadline is an absolute CLOCK_MONOTONIC time in microseconds, hence nowUs(); UINT64_MAX
    // means there is none.
    if (sd_bus_get_timeout(server_.bus(), &until) < 0 || until == UINT64_MAX) {
        timeout_->stop();
        return;
    }
    const std::uint64_t now = nowUs();
    // Rounds up: 1500 us left give 2 ms, since waking early would find nothing due. A passed
    // deadline gives 0.
    const std::uint64_t waitMs = until > now ? (until - now + 999) / 1000 : 0;
    // The cap of an hour keeps the value within int; waking early merely pumps and arms again.
    timeout_->start(int(std::min<std::uint64_t>(waitMs, 60 * 60 * 1000)));
}

} // namespace vantorel
