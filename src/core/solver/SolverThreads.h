#pragma once
// A small persistent pool of worker threads for the solver kernels, and the thread count in
// force: the machine's hardware threads, or FENTO_THREADS when that is set to a positive number.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace fento {

// Threads the solver kernels use: FENTO_THREADS when it holds a number 1..256, else
// std::thread::hardware_concurrency() (at least 1), which is asked once per process.
int SolverThreadCount();

class ThreadPool {
public:
    ThreadPool() = default;
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Runs task(t) for t = 0..count−1, t = 0 on the calling thread, and returns when all are
    // done. Workers are started on first need and kept. Not reentrant. A solver calls this for
    // every sweep or step, one after the other: a worker that has finished watches for the next
    // job for a short while before it sleeps, and the caller for the end of the job, so that
    // neither waits for the system to wake a thread between them.
    void Run(int count, const std::function<void(int)>& task);

    // The pool the program's iterations use.
    static ThreadPool& Shared();

private:
    void Work(int index);
    template <class Busy>
    static void SpinWhile(Busy busy);

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::vector<std::thread> workers_;
    const std::function<void(int)>* task_ = nullptr;
    int activeCount_ = 0;                   // workers taking part in the present job
    std::atomic<int> pending_{0};           // workers of the present job still running
    std::atomic<unsigned long> generation_{0};
    bool stopping_ = false;
};

}  // namespace fento
