// Answers the machine's requesters from the host side while it lives, one
// by one in the order they appear, with scripted buttons, and keeps their
// texts. A requester stays listed until its task has seen the answer, so
// each is taken once, by its id.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "intuition/easy_request.h"

class RequesterAnswers {
public:
    // `answers` are buttons as AnswerRequester takes them (0 the rightmost);
    // the last one answers every further requester. `before` runs ahead of
    // the answer to the requester with that number, from 0.
    explicit RequesterAnswers(std::vector<LONG> answers, std::function<void(size_t)> before = {})
        : answers_(std::move(answers)), before_(std::move(before)), thread_([this] { Run(); }) {}
    ~RequesterAnswers() {
        stop_ = true;
        thread_.join();
    }
    std::vector<std::string> Texts() {
        std::lock_guard<std::mutex> guard(mutex_);
        return texts_;
    }

private:
    void Run() {
        std::set<ULONG> answered;
        while (!stop_) {
            for (const auto& open : intui::ListRequesters()) {
                if (!answered.insert(open.id).second) continue;
                size_t number;
                {
                    std::lock_guard<std::mutex> guard(mutex_);
                    number = texts_.size();
                    texts_.push_back(open.text);
                }
                if (before_) before_(number);
                intui::AnswerRequester(open.id, answers_[std::min(number, answers_.size() - 1)]);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::vector<LONG> answers_;
    std::function<void(size_t)> before_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> texts_;
    std::thread thread_;
};
