#pragma once
// The thread the service's clients carry their requests on: jobs run one after the other in the
// order posted, and their answers wait, in order, for the owner's main thread to take them.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace record {

template <class Answer>
class AsyncWorker {
public:
    using Job = std::function<Answer()>;

    AsyncWorker() { thread_ = std::thread([this] { loop(); }); }
    // Finishes the job in flight and drops the ones not yet started.
    ~AsyncWorker() {
        close();
        join();
    }
    AsyncWorker(const AsyncWorker&) = delete;
    AsyncWorker& operator=(const AsyncWorker&) = delete;

    void post(Job job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        jobsReady_.notify_one();
    }
    // An answer from elsewhere (another thread of the owner), in line with the jobs' own.
    void deliver(Answer a) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            answers_.push_back(std::move(a));
        }
        answersReady_.notify_all();
    }
    // The answers arrived so far, oldest first.
    std::deque<Answer> take() {
        std::deque<Answer> ready;
        std::lock_guard<std::mutex> lock(mutex_);
        ready.swap(answers_);
        return ready;
    }
    // Until an answer is there to take; false when `deadline` came first.
    bool waitForAnswer(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock<std::mutex> lock(mutex_);
        return answersReady_.wait_until(lock, deadline, [this] { return !answers_.empty(); });
    }
    // No job starts after the one in flight (which the owner may cut short, then join()).
    void close() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            closed_ = true;
        }
        jobsReady_.notify_all();
    }
    void join() {
        if (thread_.joinable()) thread_.join();
    }

private:
    void loop() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                jobsReady_.wait(lock, [this] { return closed_ || !jobs_.empty(); });
                if (closed_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            deliver(job());
        }
    }

    std::mutex mutex_;
    std::condition_variable jobsReady_;
    std::condition_variable answersReady_;
    std::deque<Job> jobs_;
    std::deque<Answer> answers_;
    bool closed_ = false;
    std::thread thread_;  // last: starts once the rest is made
};

}  // namespace record
