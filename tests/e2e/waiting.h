// Waiting for a condition with a generous bound: a slow machine only makes
// the wait longer, never the test fail.
#ifndef SHOOTER_TESTS_E2E_WAITING_H
#define SHOOTER_TESTS_E2E_WAITING_H

#include <chrono>
#include <thread>

// Seconds since some fixed moment, for measuring spans.
inline double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Checks `condition` every `interval` seconds until it holds (true) or
// `seconds` have passed (false). It is always checked once more at the end.
template <class Condition>
bool WaitFor(Condition condition, double seconds, double interval = 0.02)
{
    double deadline = Now() + seconds;
    for (;;) {
        if (condition()) {
            return true;
        }
        if (Now() >= deadline) {
            return condition();
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(interval));
    }
}

#endif
