// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/data/CBackgroundRelease.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "types/core/CMeasureBlock.h"

namespace {

class CReleaseThread
{
public:
    ~CReleaseThread()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    void Add(std::vector<QSharedPointer<CMeasureBlock>>&& blocks,
             std::vector<QSharedPointer<CFieldIntensityResult>>&& samples)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_thread.joinable()) {
                m_thread = std::thread([this] { Run(); });
            }
            m_work.push_back(Work{std::move(blocks), std::move(samples)});
            ++m_added;
        }
        m_wake.notify_all();
    }

    void Drain()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const quint64 target = m_added;
        m_done.wait(lock, [this, target] { return m_released >= target || !m_thread.joinable(); });
    }

private:
    struct Work
    {
        std::vector<QSharedPointer<CMeasureBlock>> blocks;
        std::vector<QSharedPointer<CFieldIntensityResult>> samples;
    };

    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_work.empty(); });
            if (m_work.empty()) {
                return;  // stopped, nothing left
            }
            Work work = std::move(m_work.front());
            m_work.pop_front();
            lock.unlock();
            work.samples.clear();
            work.blocks.clear();
            lock.lock();
            ++m_released;
            m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Work> m_work;
    quint64 m_added = 0;
    quint64 m_released = 0;
    bool m_stop = false;
    std::thread m_thread;
};

CReleaseThread& Thread()
{
    static CReleaseThread thread;
    return thread;
}

}  // namespace

void CBackgroundRelease::Release(std::vector<QSharedPointer<CMeasureBlock>>&& blocks)
{
    if (!blocks.empty()) {
        Thread().Add(std::move(blocks), {});
    }
}

void CBackgroundRelease::Release(QSharedPointer<CMeasureBlock>&& block)
{
    if (block) {
        std::vector<QSharedPointer<CMeasureBlock>> blocks;
        blocks.push_back(std::move(block));
        Thread().Add(std::move(blocks), {});
    }
}

void CBackgroundRelease::Release(std::vector<QSharedPointer<CFieldIntensityResult>>&& samples)
{
    if (!samples.empty()) {
        Thread().Add({}, std::move(samples));
    }
}

void CBackgroundRelease::Drain() { Thread().Drain(); }
