#pragma once

#include <mutex>
#include <pthread.h>

/// A recursive lock, since locked operations call each other. Hold it with a std::lock_guard.
///
/// Locks are taken in the order slots, pattern, bus set, bus.
class mutex {
public:
    mutex() = default;
    mutex(const mutex&) = delete;
    mutex& operator=(const mutex&) = delete;
    ~mutex() { pthread_mutex_destroy(&m_mutex); }

    void lock() { pthread_mutex_lock(&m_mutex); }
    void unlock() { pthread_mutex_unlock(&m_mutex); }

protected:
    pthread_mutex_t* handle() { return &m_mutex; }

private:
    static constexpr pthread_mutex_t recmutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
    pthread_mutex_t m_mutex = recmutex;
};

/// A lock together with a condition to wait for.
class condition_var : public mutex {
public:
    ~condition_var() { pthread_cond_destroy(&m_condition); }

    /// The caller holds the lock exactly once. May return without a signal.
    void wait() { pthread_cond_wait(&m_condition, handle()); }
    void signal() { pthread_cond_signal(&m_condition); }

private:
    static constexpr pthread_cond_t cond = PTHREAD_COND_INITIALIZER;
    pthread_cond_t m_condition = cond;
};
