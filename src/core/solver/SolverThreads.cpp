#include "core/solver/SolverThreads.h"

#include <chrono>
#include <csignal>
#include <cstdlib>

#include <pthread.h>

#include "core/NumberText.h"

namespace fento {

int SolverThreadCount() {
    if (const char* text = std::getenv("FENTO_THREADS")) {
        int value = 0;
        if (TryParseInt(Trim(text), value) && value >= 1 && value <= 256) return value;
    }
    // Asking the system reads a file; the machine's count does not change while the program
    // runs, and the solver asks at every iteration.
    static const unsigned hardware = std::thread::hardware_concurrency();
    return hardware == 0 ? 1 : static_cast<int>(hardware);
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

ThreadPool& ThreadPool::Shared() {
    static ThreadPool pool;
    return pool;
}

// Spins while busy() holds, for at most about 50 µs.
template <class Busy>
void ThreadPool::SpinWhile(Busy busy) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
    for (int n = 0; busy(); ++n)
        if (n % 64 == 63 && std::chrono::steady_clock::now() > end) return;
}

void ThreadPool::Run(int count, const std::function<void(int)>& task) {
    if (count <= 1) {
        task(0);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Workers never take the process's stop signals (they inherit the mask of the thread
        // that starts them): a signal goes to the thread that acts on it, and its handler has
        // run before that thread goes on.
        sigset_t stopSignals, previous;
        sigemptyset(&stopSignals);
        for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stopSignals, signalNumber);
        pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);
        while (static_cast<int>(workers_.size()) < count - 1) {
            const int index = static_cast<int>(workers_.size()) + 1;
            workers_.emplace_back([this, index] { Work(index); });
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        task_ = &task;
        activeCount_ = count;
        pending_.store(count - 1);
        generation_.fetch_add(1);
    }
    wake_.notify_all();
    task(0);
    SpinWhile([this] { return pending_.load(std::memory_order_acquire) != 0; });
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return pending_.load() == 0; });
    task_ = nullptr;
}

void ThreadPool::Work(int index) {
    unsigned long seen = 0;
    for (;;) {
        const std::function<void(int)>* task = nullptr;
        SpinWhile([&] { return generation_.load(std::memory_order_acquire) == seen; });
        {
            std::unique_lock lock(mutex_);
            // A worker started during a job takes part in it from the generation it sees.
            wake_.wait(lock, [&] { return stopping_ || (generation_ != seen && index < activeCount_); });
            if (stopping_) return;
            seen = generation_.load();
            task = task_;
        }
        (*task)(index);
        {
            std::lock_guard lock(mutex_);
            if (pending_.fetch_sub(1) == 1) finished_.notify_one();
        }
    }
}

}  // namespace fento
